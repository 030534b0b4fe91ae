// The page-setup choice of the plot data manager (listing, applying, creating), the previous plot
// settings, printing with the plot stamp, and the name dialog of a new page setup, driven as a
// person meets it: buttons clicked and text typed while the dialog runs modally.
#include "KtDbUcsConversion.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGsDevice.h"
#include "PvGrAlphaFillRectRenderer.h"
#include "PvGsDeviceImpl.h"
#include "PvGsModelTestManager.h"
#include "PvInputHarness.h"
#include "PvNewNamePlotSettingsDlg.h"
#include "PvPlotDataManager.h"
#include "PvPrintTestSupport.h"
#include "TavoMemory.h"
#include "TavoVariant.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CPlotStamp.h"
#include "MorvaConfig.h"
#include "QPvMessageCenter.h"

namespace {

/// What the message boxes showed while a test ran; each is answered with OK.
std::vector<std::wstring> &pageSetupMessages()
{
    static std::vector<std::wstring> messages;
    return messages;
}

int pageSetupRecordMessage(LPCWSTR text, UINT)
{
    pageSetupMessages().push_back(text ? text : L"");
    return IDOK;
}

/// Answers every message box of its lifetime, recording the texts.
class PvPageSetupMessageRecorder
{
public:
    PvPageSetupMessageRecorder()
    {
        pageSetupMessages().clear();
        m_previous = PvSetMessageBoxAnswerHook(&pageSetupRecordMessage);
    }

    ~PvPageSetupMessageRecorder() { (void)PvSetMessageBoxAnswerHook(m_previous); }

    PvPageSetupMessageRecorder(const PvPageSetupMessageRecorder &) = delete;
    PvPageSetupMessageRecorder &operator=(const PvPageSetupMessageRecorder &) = delete;

    const std::vector<std::wstring> &texts() const { return pageSetupMessages(); }

private:
    PvMessageBoxAnswerHook m_previous = nullptr;
};

/// One turn of the user in the name dialog: the text typed into the line edit, then OK (or
/// Cancel).
struct PvPageSetupNameTurn
{
    QString typed;
    bool ok = true;
};

/// Plays the turns, one for each time the name dialog comes up modally; a dialog beyond the
/// turns is cancelled, so that a test never hangs.
class PvPageSetupNamePlayer
{
public:
    explicit PvPageSetupNamePlayer(std::vector<PvPageSetupNameTurn> turns)
        : m_turns(std::move(turns))
    {
        schedule();
    }

    PvPageSetupNamePlayer(const PvPageSetupNamePlayer &) = delete;
    PvPageSetupNamePlayer &operator=(const PvPageSetupNamePlayer &) = delete;

    /// How many times the dialog came up.
    int shown() const { return m_shown; }

private:
    void schedule()
    {
        // Bound to the player: a turn still pending when it goes is dropped with it.
        QTimer::singleShot(0, &m_lifetime, [this] { play(); });
    }

    void play()
    {
        auto *dialog = qobject_cast<PvNewNamePlotSettingsDlg *>(QApplication::activeModalWidget());
        if (!dialog) {
            schedule();
            return;
        }
        const PvPageSetupNameTurn turn = m_shown < int(m_turns.size())
                                                 ? m_turns[size_t(m_shown)]
                                                 : PvPageSetupNameTurn{QString(), false};
        ++m_shown;
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("newEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!edit || !buttons) {
            dialog->reject();
            return;
        }
        edit->setText(turn.typed);
        QPushButton *button =
                buttons->button(turn.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        // The next dialog appears only after this one has ended.
        schedule();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::vector<PvPageSetupNameTurn> m_turns;
    int m_shown = 0;
    QObject m_lifetime;
};

QStringList pageSetupFixedEntries()
{
    return {QStringLiteral("<None>"), QStringLiteral("<Previous Plot>"),
            QStringLiteral("Import...")};
}

std::wstring pageSetupInvalidNameMessage(const std::wstring &name)
{
    return L"Invalid characters in page setup name:" + name
           + L".\nThe following characters are not valid in page setup names:  <>/\\\\\"\":;?*|,=`";
}

class PvPlotPageSetupsTest : public PvPrintDocumentTest
{
protected:
    void SetUp() override
    {
        PvPrintDocumentTest::SetUp();
        manager.m_pPlotConfigContext = context;
    }

    /// The names of the drawing's plot-settings dictionary, in dictionary order.
    std::vector<std::wstring> dictionaryNames()
    {
        std::vector<std::wstring> names;
        KtDbDictionary *dict = nullptr;
        if (ktdbOpenObjectAs(db->plotSettingsDictionaryId(), dict, KtDb::kForRead) != Tavo::eOk)
            return names;
        KtDbDictionaryIterator *it = dict->newIterator();
        for (; it && !it->done(); it->next())
            names.push_back(it->name());
        delete it;
        (void)dict->close();
        return names;
    }

    /// Stores the device name of the previous plot of a space, as the plot manager does.
    static void storePreviousDevice(bool modelSpace, const wchar_t *device)
    {
        const std::wstring item =
                std::wstring(modelSpace ? L"Config\\Previous plot settings\\Model"
                                        : L"Config\\Previous plot settings\\Layout")
                + L"\\plotConfig";
        const std::size_t bytes = (std::wcslen(device) + 1) * sizeof(wchar_t);
        TavoVariant value;
        value.type = TavoVariant::kWideString;
        value.data = _pvMalloc(4 + bytes);
        const auto total = std::int32_t(4 + bytes);
        std::memcpy(value.data, &total, 4);
        std::memcpy(static_cast<char *>(value.data) + 4, device, bytes);
        ASSERT_EQ(tavoConfig()->setValue(MorvaConfig::PathCurrentProfile, item.c_str(), value), 0);
        _pvFree(value.data);
    }

    PvPlotDataManager manager;
};

} // namespace

TEST(PvNewNamePlotSettingsDlg, FormHasTheTitleSizeAndControls)
{
    PvNewNamePlotSettingsDlg dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("NewNamePsDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Page Setup"));
    EXPECT_EQ(dialog.size(), QSize(187, 100));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("newEdit"));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("New Page Setup"));
    EXPECT_EQ(edit->maximumWidth(), 135);
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(dialog.name().empty());
}

TEST(PvNewNamePlotSettingsDlg, OkHandsOnTheTextAsTypedAndCancelKeepsTheName)
{
    const struct
    {
        const char *name;
        QString typed;
        bool ok;
        int result;
        std::wstring name2;
    } cases[] = {
            {"blanks reach the caller", QStringLiteral("  Plot A "), true, 1, L"  Plot A "},
            {"empty is accepted", QString(), true, 1, L""},
            {"cancel keeps the name", QStringLiteral("other"), false, 0, L"kept"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvNewNamePlotSettingsDlg dialog;
        if (!c.ok) {
            // A name from an earlier OK stays after Cancel.
            dialog.findChild<QLineEdit *>(QStringLiteral("newEdit"))->setText("kept");
            dialog.OnOK();
        }
        PvPageSetupNamePlayer player({{c.typed, c.ok}});
        EXPECT_EQ(dialog.exec(), c.result);
        EXPECT_EQ(player.shown(), 1);
        EXPECT_EQ(std::wstring(dialog.name().c_str()), c.name2);
    }
}

TEST(PvNewNamePlotSettingsDlg, NameLongerThanItsLimitIsRefusedWhole)
{
    PvPageSetupMessageRecorder messages;
    PvNewNamePlotSettingsDlg dialog;
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("newEdit"));
    edit->setText(QString(PvNewNamePlotSettingsDlg::kMaxNameLength, QLatin1Char('n')));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name().length(), PvNewNamePlotSettingsDlg::kMaxNameLength);
    EXPECT_TRUE(messages.texts().empty());

    dialog.setResult(QDialog::Rejected);
    edit->setText(QString(PvNewNamePlotSettingsDlg::kMaxNameLength + 1, QLatin1Char('m')));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts()[0].find(L"too long"), std::wstring::npos);
    // Neither cut nor taken: the name is the one of the OK before.
    EXPECT_EQ(dialog.name().length(), PvNewNamePlotSettingsDlg::kMaxNameLength);
    EXPECT_EQ(dialog.name()[0], L'n');
}

TEST_F(PvPlotPageSetupsTest, ChoiceListsThePageSetupsOfTheCurrentSpaceOnly)
{
    manager.m_nPageSetupIndex = 4;
    manager.initPlotSettingsCB();
    EXPECT_EQ(manager.m_pageSetupList, pageSetupFixedEntries());
    EXPECT_EQ(manager.m_pageSetupNames.length(), 0);
    EXPECT_EQ(manager.m_nPageSetupIndex, 0);

    ASSERT_FALSE(addPageSetup(L"Paper A", false).isNull());
    ASSERT_FALSE(addPageSetup(L"Model A", true).isNull());
    ASSERT_FALSE(addPageSetup(L"Paper B", false).isNull());

    ASSERT_TRUE(setCurrentLayout(L"Model"));
    manager.initPlotSettingsCB();
    EXPECT_EQ(manager.m_pageSetupList, pageSetupFixedEntries() << QStringLiteral("Model A"));
    ASSERT_EQ(manager.m_pageSetupNames.length(), 1);
    EXPECT_EQ(std::wstring(manager.m_pageSetupNames[0].c_str()), L"Model A");

    ASSERT_TRUE(setCurrentLayout(L"Layout1"));
    manager.initPlotSettingsCB();
    EXPECT_EQ(manager.m_pageSetupList,
              pageSetupFixedEntries() << QStringLiteral("Paper A") << QStringLiteral("Paper B"));
    EXPECT_EQ(manager.m_pageSetupNames.length(), 2);
}

TEST_F(PvPlotPageSetupsTest, NewPageSetupIsTrimmedStoredAndChosen)
{
    ASSERT_TRUE(setCurrentLayout(L"Layout1"));
    manager.initPlotSettingsCB();
    record().plotType = 4;
    record().winMaxX = 40;
    record().winMaxY = 30;

    PvPageSetupMessageRecorder messages;
    {
        PvPageSetupNamePlayer player({{QStringLiteral(" A "), true}});
        manager.OnNewPlotSettings();
        EXPECT_EQ(player.shown(), 1);
    }
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(dictionaryNames(), std::vector<std::wstring>{L"A"});
    EXPECT_EQ(manager.m_pageSetupList, pageSetupFixedEntries() << QStringLiteral("A"));
    EXPECT_EQ(manager.m_nPageSetupIndex, 3);

    // The page setup carries the record's settings under its name, in the space it was made.
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(db->plotSettingsDictionaryId(), dict, KtDb::kForRead), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(dict->getAt(L"A", object, KtDb::kForRead), Tavo::eOk);
    (void)dict->close();
    KtDbPlotSettings *setup = KtDbPlotSettings::cast(object);
    ASSERT_NE(setup, nullptr);
    const wchar_t *name = nullptr;
    ASSERT_EQ(setup->getPlotSettingsName(name), Tavo::eOk);
    EXPECT_EQ(std::wstring(name), L"A");
    EXPECT_FALSE(setup->modelType());
    PvPlotConfigData copy;
    EXPECT_TRUE(copy.updateFromPlotSettings(setup));
    (void)setup->close();
    EXPECT_EQ(copy.plotType, 4);
    EXPECT_DOUBLE_EQ(copy.winMaxX, 40.0);

    // A fresh list of the layout shows it too.
    manager.initPlotSettingsCB();
    EXPECT_EQ(manager.m_pageSetupList, pageSetupFixedEntries() << QStringLiteral("A"));
}

TEST_F(PvPlotPageSetupsTest, UnusableNamesAreRefusedAndAskedAgain)
{
    ASSERT_TRUE(setCurrentLayout(L"Layout1"));
    ASSERT_FALSE(addPageSetup(L"A", false).isNull());
    manager.initPlotSettingsCB();

    PvPageSetupMessageRecorder messages;
    {
        // A name of the list in another case, one with a hyphen, one of blanks only; then
        // Cancel.
        PvPageSetupNamePlayer player({{QStringLiteral("a"), true},
                                      {QStringLiteral("x-y"), true},
                                      {QStringLiteral("   "), true},
                                      {QStringLiteral("B"), false}});
        manager.OnNewPlotSettings();
        EXPECT_EQ(player.shown(), 4);
    }
    ASSERT_EQ(messages.texts().size(), 3u);
    EXPECT_EQ(messages.texts()[0], L"a  The page setup already existed!");
    EXPECT_EQ(messages.texts()[1], pageSetupInvalidNameMessage(L"x-y"));
    EXPECT_EQ(messages.texts()[2], pageSetupInvalidNameMessage(L""));
    // Cancel creates nothing.
    EXPECT_EQ(dictionaryNames(), std::vector<std::wstring>{L"A"});
    EXPECT_EQ(manager.m_pageSetupList, pageSetupFixedEntries() << QStringLiteral("A"));
    EXPECT_EQ(manager.m_nPageSetupIndex, 0);
}

TEST_F(PvPlotPageSetupsTest, ImportWhoseFileDialogFailsLeavesEverything)
{
    // The document has no input object, so no file dialog may be shown.
    manager.initPlotSettingsCB();
    ASSERT_FALSE(addPageSetup(L"Later", true).isNull());
    manager.m_nPageSetupIndex = 2;
    manager.m_nUnitIndex = 1;
    manager.OnSelChangePlotSettings();
    EXPECT_EQ(manager.m_pageSetupList, pageSetupFixedEntries());
    EXPECT_EQ(manager.m_nPageSetupIndex, 2);
    EXPECT_EQ(manager.m_nUnitIndex, 1);
}

TEST_F(PvPlotPageSetupsTest, PreviousPlotWithoutStoredSettingsSaysNoDataAndReturnsToNone)
{
    manager.initPlotSettingsCB();
    manager.m_nPageSetupIndex = 1;
    PvPageSetupMessageRecorder messages;
    manager.OnSelChangePlotSettings();
    EXPECT_EQ(messages.texts(), std::vector<std::wstring>{L"No data"});
    EXPECT_EQ(manager.m_nPageSetupIndex, 0);
}

TEST_F(PvPlotPageSetupsTest, ChoiceReturnsToNoneWhenThePreviousPlotUsedAnotherDevice)
{
    ASSERT_TRUE(setCurrentLayout(L"Layout1"));

    const struct
    {
        const char *name;
        const wchar_t *stored; // null: nothing stored
        int expected;
    } cases[] = {
            {"nothing stored keeps the choice", nullptr, 3},
            {"the same device keeps it", L"DWG to PDF.pc5", 3},
            {"another case is another device", L"dwg to pdf.pc5", 0},
            {"another device", L"printer-1", 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored)
            storePreviousDevice(false, c.stored);
        // Model space keeps a previous plot of its own, which a layout does not read.
        storePreviousDevice(true, L"model-printer");
        manager.m_nPageSetupIndex = 3;
        manager.updatePsCombox(L"DWG to PDF.pc5");
        EXPECT_EQ(manager.m_nPageSetupIndex, c.expected);
    }
}

TEST_F(PvPlotPageSetupsTest, NamedPageSetupIsAppliedToTheRecord)
{
    ASSERT_TRUE(setCurrentLayout(L"Layout1"));
    PvPlotConfigData data = plotData(L"None", L"ISO_A3_(420.00_x_297.00_MM)", 420, 297);
    data.plotType = 4;
    data.winMinX = 1;
    data.winMinY = 2;
    data.winMaxX = 30;
    data.winMaxY = 40;
    ASSERT_FALSE(addPageSetup(L"Window A3", false, data).isNull());
    manager.initPlotSettingsCB();
    ASSERT_EQ(manager.m_pageSetupList.size(), 4);

    manager.m_nPageSetupIndex = 3;
    manager.OnSelChangePlotSettings();
    EXPECT_EQ(record().plotType, 4);
    EXPECT_DOUBLE_EQ(record().winMaxX, 30.0);
    EXPECT_DOUBLE_EQ(record().winMaxY, 40.0);
    EXPECT_EQ(manager.m_nUnitIndex, 0);
    EXPECT_EQ(manager.m_strPaperId, QStringLiteral("ISO_A3_(420.00_x_297.00_MM)"));

    // A page setup that left the drawing changes nothing.
    manager.m_pageSetupList[3] = QStringLiteral("Gone");
    record().plotType = 1;
    manager.m_nUnitIndex = 1;
    manager.OnSelChangePlotSettings();
    EXPECT_EQ(record().plotType, 1);
    EXPECT_EQ(manager.m_nUnitIndex, 1);
}

TEST_F(PvPlotPageSetupsTest, PrintingLeavesThePlotStampSettingAsItWas)
{
    MorvaConfig *config = tavoConfig();
    const wchar_t *key = L"Config\\PlotStampOn";
    for (int before : {1, 0}) {
        SCOPED_TRACE(before);
        CPlotStamp::SetPlotStampStatas(before);
        manager.DoPrint(L"DWG to PDF.pc5");
        EXPECT_EQ(CPlotStamp::IsPrintPlotStamp(), before != 0);
    }
    // Without a stored setting there is none afterwards either.
    ASSERT_EQ(config->removeValue(MorvaConfig::PathCurrentProfile, key), 0);
    manager.DoPrint(L"DWG to PDF.pc5");
    TavoVariant value;
    EXPECT_EQ(config->getValue(MorvaConfig::PathCurrentProfile, key, value), 1);
}

namespace {

/// The manager of a dialog that counts how often it is taken away and brought back around a
/// pick, as the print and modify dialogs do their own.
class PvCountingPlotDataManager : public PvPlotDataManager
{
public:
    using PvPlotDataManager::PvPlotDataManager;

    void hideWindowBeforeChooseWindow() override { ++hidden; }

    void showWindowAfterChooseWindow() override { ++shown; }

    int hidden = 0;
    int shown = 0;
};

/// A window pick of the active document answered by points typed at its command line; the
/// harness's viewport shows drawing units as they are.
class PvPlotWindowPickTest : public PvInputHarness
{
protected:
    void SetUp() override
    {
        PvInputHarness::SetUp();
        if (HasFatalFailure())
            return;
        manager.m_pPlotConfigContext = context->getOrCreatePlotConfigContext();
        ASSERT_NE(manager.m_pPlotConfigContext, nullptr);
        manager.m_pDialog = &owner;
        record = manager.m_pPlotConfigContext->getPlotConfigData();
        ASSERT_NE(record, nullptr);
    }

    /// Runs the pick on the document's fiber and types the replies; whether it ended.
    bool pick(const std::wstring &replies, bool hideOwner = true)
    {
        return run([this, hideOwner] { manager.OnBtChooseWindow(hideOwner); }, replies);
    }

    QDialog owner;
    PvCountingPlotDataManager manager{&owner};
    PvPlotConfigData *record = nullptr;
};

} // namespace

TEST_F(PvPlotWindowPickTest, TwoCornersBecomeThePlotWindowInEitherOrder)
{
    record->plotType = 4;
    ASSERT_TRUE(pick(L"10,20\r0,5\r"));
    EXPECT_DOUBLE_EQ(record->winMinX, 0.0);
    EXPECT_DOUBLE_EQ(record->winMinY, 5.0);
    EXPECT_DOUBLE_EQ(record->winMaxX, 10.0);
    EXPECT_DOUBLE_EQ(record->winMaxY, 20.0);
    EXPECT_DOUBLE_EQ(record->pickWinMinX, 0.0);
    EXPECT_DOUBLE_EQ(record->pickWinMinY, 5.0);
    EXPECT_DOUBLE_EQ(record->pickWinMaxX, 10.0);
    EXPECT_DOUBLE_EQ(record->pickWinMaxY, 20.0);
    EXPECT_EQ(manager.hidden, 1);
    EXPECT_EQ(manager.shown, 1);
    // Fitting and centring stay offered for a window plot.
    EXPECT_TRUE(manager.m_bFitEnabled);
    EXPECT_TRUE(manager.m_bCenterEnabled);
    const std::wstring shown = takeCommandLine();
    EXPECT_NE(shown.find(L"Select the first corner of window:"), std::wstring::npos);
    EXPECT_NE(shown.find(L"Select the second corner of window:"), std::wstring::npos);

    // The next pick starts from the window of this one, and the owner stays when not asked.
    record->winMinX = record->winMaxX = 0;
    ASSERT_TRUE(pick(L"\x1b", false));
    EXPECT_DOUBLE_EQ(record->winMaxX, 10.0);
    EXPECT_DOUBLE_EQ(record->winMaxY, 20.0);
    EXPECT_EQ(manager.hidden, 1);
    EXPECT_EQ(manager.shown, 2);
}

TEST_F(PvPlotWindowPickTest, PickOfALayoutPlotSwitchesFittingAndCentringOff)
{
    record->plotType = 5;
    record->offsetX = 3;
    record->offsetY = 4;
    record->plotLayoutFlag = 4;
    manager.m_bFitToPaper = true;
    manager.m_bCenterPlot = true;
    ASSERT_TRUE(pick(L"0,0\r30,40\r"));
    EXPECT_FALSE(manager.m_bFitToPaper);
    EXPECT_EQ(manager.m_nScaleIndex, 1);
    EXPECT_FALSE(manager.m_bCenterPlot);
    EXPECT_DOUBLE_EQ(record->offsetX, 0.0);
    EXPECT_DOUBLE_EQ(record->offsetY, 0.0);
    EXPECT_EQ(record->plotLayoutFlag & 4, 0);
    EXPECT_FALSE(manager.m_bFitEnabled);
    EXPECT_FALSE(manager.m_bCenterEnabled);
    EXPECT_TRUE(manager.m_bOffsetEnabled);
    EXPECT_TRUE(manager.m_bUnitNumbersEnabled);
    EXPECT_TRUE(manager.m_bUnitChoiceEnabled);
    EXPECT_TRUE(manager.m_bScaleChoiceEnabled);
}

TEST_F(PvPlotWindowPickTest, OwnerComesBackAfterEveryPickThatStoresNothing)
{
    record->pickWinMaxX = 8;
    record->pickWinMaxY = 9;

    const struct
    {
        const char *name;
        std::wstring replies;
    } cases[] = {
            {"first corner cancelled", L"\x1b"},
            {"second corner cancelled", L"1,1\r\x1b"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        manager.hidden = manager.shown = 0;
        ASSERT_TRUE(pick(c.replies));
        EXPECT_EQ(manager.hidden, 1);
        EXPECT_EQ(manager.shown, 1);
        EXPECT_DOUBLE_EQ(record->winMaxX, 8.0);
        EXPECT_DOUBLE_EQ(record->pickWinMaxY, 9.0);
    }
}

TEST_F(PvPlotWindowPickTest, OwnerComesBackWhenTheViewportIsGoneBeforeTheCornersAreConverted)
{
    // The second corner is asked for while the viewport is there; it goes (the view closed)
    // before the typed corner is read, so the corners cannot be converted.
    start([this] { manager.OnBtChooseWindow(true); });
    type(L"1,2\r");
    ASSERT_FALSE(finished());
    graphics.hasViewport = false;
    type(L"3,4\r");
    graphics.hasViewport = true;
    ASSERT_TRUE(finished());
    EXPECT_EQ(graphics.windowEnds, 1);
    EXPECT_EQ(manager.hidden, 1);
    EXPECT_EQ(manager.shown, 1);
    EXPECT_DOUBLE_EQ(record->pickWinMaxX, 0.0);
}

TEST_F(PvPlotWindowPickTest, CancelWithInputPendingRejectsTheOwner)
{
    // Without pending input a cancel leaves the owner alone.
    owner.show();
    owner.setResult(QDialog::Accepted);
    manager.checkAndApplyCancelPlot(-5002);
    EXPECT_TRUE(owner.isVisible());
    EXPECT_EQ(owner.result(), QDialog::Accepted);

    // Escape ends the pick while the "L" typed after it still waits.
    ASSERT_TRUE(pick(L"\x1bL"));
    EXPECT_FALSE(owner.isVisible());
    EXPECT_EQ(owner.result(), QDialog::Rejected);
    EXPECT_EQ(manager.shown, 1);
}

TEST(PvGsDeviceAlphaFill, RectangleIsKeptInTheDevicesPropertiesAndHidingKeepsItsCorners)
{
    PvGsDeviceImpl device;
    KtGsDevice &base = device;
    // Hiding on a device without the data makes it, with no view.
    EXPECT_TRUE(base.setAlphaFillRect(nullptr, KtGePoint3d(1, 2, 0), KtGePoint3d(3, 4, 0), false));
    auto *data = dynamic_cast<PvGrAlphaFillRectData *>(device.properties().getAt(L"AlphaFillData"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_pGsView, nullptr);
    EXPECT_FALSE(data->m_bModelSpace);

    FakeGsView view;
    EXPECT_TRUE(base.setAlphaFillRect(&view, KtGePoint3d(1, 2, 0), KtGePoint3d(3, 4, 0), true));
    EXPECT_EQ(device.properties().getAt(L"AlphaFillData"), data);
    EXPECT_EQ(data->m_pGsView, &view);
    EXPECT_TRUE(data->m_ptSecond.isEqualTo(KtGePoint3d(3, 4, 0)));
    EXPECT_TRUE(data->m_bModelSpace);

    EXPECT_TRUE(base.setAlphaFillRect(nullptr, KtGePoint3d(), KtGePoint3d(), true));
    EXPECT_EQ(data->m_pGsView, nullptr);
    EXPECT_TRUE(data->m_ptFirst.isEqualTo(KtGePoint3d(1, 2, 0)));
}

namespace {

/// A view whose camera looks down the Z axis with Y up.
class PvUprightGsView : public FakeGsView
{
public:
    KtGeVector3d upVector() const override { return KtGeVector3d(0, 2, 0); }
};

/// Graphics of the drawing view with a manager whose screen device the test gives.
class PvAlphaFillGraphics : public TavoGraphics
{
public:
    PvAlphaFillGraphics() { gsManager = &manager; }

    // The manager is the test's, not the graphics' to release.
    ~PvAlphaFillGraphics() override { gsManager = nullptr; }

    PvGsModelTestManager manager;
};

class PvPlotAlphaFillTest : public PvPrintDocumentTest
{
protected:
    void SetUp() override
    {
        PvPrintDocumentTest::SetUp();
        doc->view->graphics = &graphics;
        graphics.manager.guiDevice = &device;
    }

    void TearDown() override
    {
        graphics.manager.guiDevice = nullptr;
        doc->view->graphics = nullptr;
        PvPrintDocumentTest::TearDown();
    }

    /// Gives model space's current viewport record the view (null: none) and target.
    void showActive(KtGsView *view, const KtGePoint3d &target)
    {
        KtDbViewportTableRecord *active = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(ktdbGetCurVportTableRecordId(db.get()), active, KtDb::kForWrite),
                  Tavo::eOk);
        active->setGsView(view);
        active->setTarget(target);
        (void)active->close();
    }

    PvGrAlphaFillRectData *published()
    {
        return dynamic_cast<PvGrAlphaFillRectData *>(device.properties().getAt(L"AlphaFillData"));
    }

    PvGsDeviceImpl device;
    PvAlphaFillGraphics graphics;
    PvUprightGsView view;
};

} // namespace

TEST_F(PvPlotAlphaFillTest, CornersOfTheViewBecomeWorldPointsOnTheScreenDevice)
{
    showActive(&view, KtGePoint3d(5, 6, 0));
    const double first[2] = {1, 2};
    const double second[2] = {10, 20};
    ASSERT_EQ(setAlphaFillRect(first, second, true), 5100);
    PvGrAlphaFillRectData *data = published();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_pGsView, &view);
    EXPECT_TRUE(data->m_bModelSpace);
    // The view's plane has its origin at the target, X to the right and Y up.
    EXPECT_TRUE(data->m_ptFirst.isEqualTo(KtGePoint3d(6, 8, 0))) << data->m_ptFirst.x;
    EXPECT_TRUE(data->m_ptSecond.isEqualTo(KtGePoint3d(15, 26, 0))) << data->m_ptSecond.x;

    // Hiding keeps the data with no view.
    ASSERT_EQ(setAlphaFillRect(nullptr, nullptr, false), 5100);
    EXPECT_EQ(published(), data);
    EXPECT_EQ(data->m_pGsView, nullptr);
}

TEST_F(PvPlotAlphaFillTest, NothingIsPublishedWithoutAViewDeviceOrManager)
{
    const double first[2] = {0, 0};
    const double second[2] = {1, 1};
    // The viewport record has no graphics view.
    showActive(nullptr, KtGePoint3d());
    EXPECT_EQ(setAlphaFillRect(first, second, true), -5001);
    showActive(&view, KtGePoint3d());
    graphics.manager.guiDevice = nullptr;
    EXPECT_EQ(setAlphaFillRect(first, second, true), -5001);
    doc->view->graphics = nullptr;
    EXPECT_EQ(setAlphaFillRect(first, second, true), -5001);
    EXPECT_EQ(published(), nullptr);
}
