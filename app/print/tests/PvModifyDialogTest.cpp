// The page setup modify dialog driven as a user meets it: a named page setup of the active
// drawing shown in the controls, edits through clicks and keys, OK writing the edits back and
// Cancel leaving the page setup as it was, and the dialogs out of the way during a window pick.

#include "PvModifyDialog.h"

#include "KtDbFunctions.h"
#include "PvInputHarness.h"
#include "PvPageSetupMrgDlg.h"
#include "PvPrintTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QPvMessageCenter.h"

namespace {

/// What a page setup keeps of the values the dialog edits.
struct ModifyDialogPageSetupState
{
    std::wstring name;
    std::wstring device;
    std::wstring paper;
    double originX = 0.0;
    double originY = 0.0;
    int rotation = 0;
    int plotType = 0;
    bool centered = false;
    bool scaleLineweights = false;

    bool operator==(const ModifyDialogPageSetupState &other) const
    {
        return name == other.name && device == other.device && paper == other.paper
               && originX == other.originX && originY == other.originY && rotation == other.rotation
               && plotType == other.plotType && centered == other.centered
               && scaleLineweights == other.scaleLineweights;
    }
};

/// Answers every message box with Cancel while it lives, keeping the texts asked; a test that
/// expects none checks that the list stays empty.
class ModifyDialogBoxes
{
public:
    ModifyDialogBoxes() : m_former(PvSetMessageBoxAnswerHook(&answer)) { asked().clear(); }

    ~ModifyDialogBoxes() { (void)PvSetMessageBoxAnswerHook(m_former); }

    ModifyDialogBoxes(const ModifyDialogBoxes &) = delete;
    ModifyDialogBoxes &operator=(const ModifyDialogBoxes &) = delete;

    static std::vector<std::wstring> &asked()
    {
        static std::vector<std::wstring> texts;
        return texts;
    }

private:
    static int answer(LPCWSTR text, UINT)
    {
        asked().push_back(text ? text : L"");
        return IDCANCEL;
    }

    PvMessageBoxAnswerHook m_former;
};

template <class T> T *modifyDialogControl(const QWidget &dialog, const char *name)
{
    T *control = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

/// Presses and releases the mouse over control, as a user's click: on the indicator of a check
/// box or radio button (a stretched one answers only near its text), else in the middle.
void modifyDialogClick(QWidget *control)
{
    ASSERT_NE(control, nullptr);
    const bool indicator =
            qobject_cast<QCheckBox *>(control) || qobject_cast<QRadioButton *>(control);
    const QPoint where = indicator ? QPoint(6, control->height() / 2) : control->rect().center();
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, where);
}

/// Replaces the text of box by typed, key by key, and leaves the field with Tab.
void modifyDialogType(QDoubleSpinBox *box, const QString &typed)
{
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Tab);
}

class PvModifyDialogTest : public PvPrintDocumentTest
{
protected:
    void SetUp() override
    {
        PvPrintDocumentTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(context, nullptr);
        // The default printer offers A4, whose size the page setups' paper has.
        printers.addPrinter(QStringLiteral("office"), QStringLiteral("Room 12"),
                            QStringLiteral("Office Laser"));
    }

    PvFakePrintSystem printers;
    ModifyDialogBoxes boxes;

    /// A paper-space page setup name on the PDF configuration, upright A4 in millimetres,
    /// rotated by rotation, with the plot origin (x, y), not centred.
    KtDbObjectId addOffsetPageSetup(double x, double y, int rotation = 0,
                                    const wchar_t *name = L"ps1")
    {
        PvPlotConfigData data =
                plotData(L"DWG to PDF.pc5", L"ISO_A4_(210.00_x_297.00_MM)", 210, 297, rotation, 5);
        data.offsetX = x;
        data.offsetY = y;
        data.plotType = 5;
        return addPageSetup(name, false, data);
    }

    /// The page setup's state, read through an open for read.
    ModifyDialogPageSetupState pageSetupState(KtDbObjectId id)
    {
        ModifyDialogPageSetupState state;
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead, KtDbPlotSettings::desc()),
                  Tavo::eOk);
        auto *setup = static_cast<KtDbPlotSettings *>(object);
        if (!setup)
            return state;
        const wchar_t *text = nullptr;
        if (setup->getPlotSettingsName(text) == Tavo::eOk && text)
            state.name = text;
        if (setup->getPlotCfgName(text) == Tavo::eOk && text)
            state.device = text;
        if (setup->getCanonicalMediaName(text) == Tavo::eOk && text)
            state.paper = text;
        (void)setup->getPlotOrigin(state.originX, state.originY);
        state.rotation = static_cast<int>(setup->plotRotation());
        state.plotType = static_cast<int>(setup->plotType());
        state.centered = setup->plotCentered();
        state.scaleLineweights = setup->scaleLineweights();
        (void)setup->close();
        return state;
    }

    /// Runs dialog modally; act runs in the modal loop and ends it, at once or through timers
    /// of its own. The dialog's result.
    static int runModal(PvModifyDialog &dialog, const std::function<void()> &act)
    {
        QTimer::singleShot(0, &dialog, [&dialog, act] {
            EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
            act();
            // After act's own timers: a step that failed must not leave the loop running.
            QTimer::singleShot(0, &dialog, [&dialog] {
                if (dialog.isVisible())
                    dialog.done(-1);
            });
        });
        return dialog.exec();
    }

    static QPushButton *button(const PvModifyDialog &dialog, QDialogButtonBox::StandardButton which)
    {
        auto *box = modifyDialogControl<QDialogButtonBox>(dialog, "buttonBox");
        return box ? box->button(which) : nullptr;
    }
};

TEST_F(PvModifyDialogTest, FormHasTheControlsTheCodeRelyOnWithTheirTexts)
{
    PvModifyDialog dialog(KtDbObjectId::kNull, nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("ModifyPsDlg"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Page Setup"));
    EXPECT_EQ(dialog.size(), QSize(471, 474));
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);

    struct Text
    {
        const char *name;
        const char *text;
    };

    const Text labels[] = {
            {"label", "Page Setup Name:"},
            {"psName", "Model"},
            {"label_2", "Printer:"},
            {"label_3", "Paper Size:"},
            {"label_4", "Orientation:"},
            {"label_5", "What to plot:"},
            {"label_12", "Scale:"},
            {"label_15", "="},
            {"label_14", "Units"},
            {"label_8", "X:"},
            {"label_9", "Y:"},
    };
    for (const Text &label : labels) {
        SCOPED_TRACE(label.name);
        if (auto *control = modifyDialogControl<QLabel>(dialog, label.name)) {
            EXPECT_EQ(control->text(), QString::fromUtf8(label.text));
        }
    }
    const Text buttons[] = {
            {"portrait", "portrait"},
            {"landscape", "landscape"},
            {"chooseWindow", "Select Print Area[<]"},
            {"chkFitPaper", "Fit to paper"},
            {"zoomlinewidth", "Scale lineweights"},
            {"chkCenterPrint", "Center on paper"},
    };
    for (const Text &entry : buttons) {
        SCOPED_TRACE(entry.name);
        if (auto *control = modifyDialogControl<QAbstractButton>(dialog, entry.name)) {
            EXPECT_EQ(control->text(), QString::fromUtf8(entry.text));
        }
    }
    for (const char *name : {"plotCB", "paperSizeCB", "plotarea", "printscale", "unitComBox"})
        (void)modifyDialogControl<QComboBox>(dialog, name);
    EXPECT_EQ(modifyDialogControl<QGroupBox>(dialog, "groupBox_3")->title(),
              QStringLiteral("Scale"));
    EXPECT_EQ(modifyDialogControl<QGroupBox>(dialog, "plotOffset")->title(),
              QStringLiteral("Plot offset"));
    auto *ok = button(dialog, QDialogButtonBox::Ok);
    auto *cancel = button(dialog, QDialogButtonBox::Cancel);
    EXPECT_NE(ok, nullptr);
    EXPECT_NE(cancel, nullptr);

    // The numbers the manager hands over: units from just above 0, offsets of any sign and
    // size, each at its own number of decimals.
    auto *paperUnits = modifyDialogControl<QDoubleSpinBox>(dialog, "paperUnitNum");
    auto *drawingUnits = modifyDialogControl<QDoubleSpinBox>(dialog, "drawingUnitNum");
    auto *y = modifyDialogControl<QDoubleSpinBox>(dialog, "ypels");
    auto *x = modifyDialogControl<QDoubleSpinBox>(dialog, "xpels");
    ASSERT_TRUE(paperUnits && drawingUnits && x && y);
    EXPECT_DOUBLE_EQ(paperUnits->minimum(), 0.00001);
    EXPECT_DOUBLE_EQ(drawingUnits->minimum(), 0.00001);
    EXPECT_EQ(paperUnits->decimals(), 5);
    EXPECT_EQ(y->decimals(), 6);
    for (QDoubleSpinBox *offset : {x, y}) {
        offset->setValue(-1.0e9);
        EXPECT_DOUBLE_EQ(offset->value(), -1.0e9);
        offset->setValue(1.0e9);
        EXPECT_DOUBLE_EQ(offset->value(), 1.0e9);
    }
}

TEST_F(PvModifyDialogTest, ShowsThePageSetupNameAndNoneForADeviceNoPrinterHas)
{
    const KtDbObjectId id = addOffsetPageSetup(0, 0);
    ASSERT_FALSE(id.isNull());
    PvModifyDialog dialog(id, nullptr);
    EXPECT_EQ(modifyDialogControl<QLabel>(dialog, "psName")->text(), QStringLiteral("ps1"));
    auto *printers = modifyDialogControl<QComboBox>(dialog, "plotCB");
    ASSERT_NE(printers, nullptr);
    ASSERT_GE(printers->count(), 1);
    EXPECT_EQ(printers->itemText(0), QStringLiteral("None"));
    EXPECT_EQ(printers->currentText(), QStringLiteral("None"));

    // No page setup: the label keeps the form's text.
    PvModifyDialog nothing(KtDbObjectId::kNull, nullptr);
    EXPECT_EQ(modifyDialogControl<QLabel>(nothing, "psName")->text(), QStringLiteral("Model"));
    // An object that is no page setup is not taken for one.
    PvModifyDialog notAPageSetup(db->layerTableId(), nullptr);
    EXPECT_EQ(modifyDialogControl<QLabel>(notAPageSetup, "psName")->text(),
              QStringLiteral("Model"));
}

TEST_F(PvModifyDialogTest, PrintersAndPapersOfTheSystemAreListedForReference)
{
    auto texts = [](const QComboBox *list) {
        QStringList items;
        for (int i = 0; list && i < list->count(); ++i)
            items.append(list->itemText(i));
        return items;
    };
    printers.printerList.clear();
    printers.paperLists.clear();
    printers.defaultPrinterId.clear();
    {
        PvModifyDialog dialog(addOffsetPageSetup(0, 0, 0, L"none"), nullptr);
        EXPECT_EQ(texts(modifyDialogControl<QComboBox>(dialog, "plotCB")),
                  QStringList{QStringLiteral("None")});
        EXPECT_TRUE(texts(modifyDialogControl<QComboBox>(dialog, "paperSizeCB")).isEmpty());
    }

    PvPrintSystem::Paper letter = PvFakePrintSystem::letter();
    PvPrintSystem::Paper a3 = PvFakePrintSystem::a3();
    a3.localizedName = QStringLiteral("a3");
    PvPrintSystem::Paper b5{QStringLiteral("iso-b5"), QStringLiteral("B5"), QSizeF(498.9, 708.66),
                            QMarginsF(18, 18, 18, 18)};
    printers.addPrinter(QStringLiteral("laser_1"), QStringLiteral("Room 2"),
                        QStringLiteral("Laser One"), {letter, a3, b5, PvFakePrintSystem::a4()});
    printers.addPrinter(QStringLiteral("ink"), QString(), QStringLiteral("Ink Jet"), {letter});

    struct Case
    {
        const wchar_t *pageSetup;
        const wchar_t *device;
        const char *shown;
    };

    const Case cases[] = {
            {L"pdf", L"DWG to PDF.pc5", "None"},
            // The page setup names the printer by its identifier.
            {L"laser", L"laser_1", "Laser One"},
            {L"ink", L"ink", "Ink Jet"},
            {L"gone", L"Gone Printer", "None"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        PvModifyDialog dialog(
                addPageSetup(c.pageSetup, false, plotData(c.device, L"iso-a4", 210, 297)), nullptr);
        auto *printerList = modifyDialogControl<QComboBox>(dialog, "plotCB");
        auto *paperList = modifyDialogControl<QComboBox>(dialog, "paperSizeCB");
        ASSERT_TRUE(printerList && paperList);
        EXPECT_EQ(texts(printerList),
                  (QStringList{QStringLiteral("None"), QStringLiteral("Laser One"),
                               QStringLiteral("Ink Jet")}));
        EXPECT_EQ(printerList->currentText(), QString::fromLatin1(c.shown));
        // The default printer's papers, whatever the page setup's device, sorted ignoring case.
        EXPECT_EQ(texts(paperList), (QStringList{QStringLiteral("a3"), QStringLiteral("A4"),
                                                 QStringLiteral("B5"), QStringLiteral("Letter")}));
        EXPECT_EQ(paperList->currentText(), QStringLiteral("A4"));
    }

    // Without an "A4" the first paper stays chosen.
    printers.defaultPrinterId = QStringLiteral("ink");
    PvModifyDialog dialog(addOffsetPageSetup(0, 0, 0, L"letter"), nullptr);
    EXPECT_EQ(modifyDialogControl<QComboBox>(dialog, "paperSizeCB")->currentText(),
              QStringLiteral("Letter"));
}

TEST_F(PvModifyDialogTest, ReverseLandscapeShowsAsLandscapeAndPortraitStoresCodeOne)
{
    PvModifyDialog dialog(addOffsetPageSetup(0, 0), nullptr);
    dialog.show();
    auto *portrait = modifyDialogControl<QRadioButton>(dialog, "portrait");
    auto *landscape = modifyDialogControl<QRadioButton>(dialog, "landscape");
    ASSERT_TRUE(portrait && landscape);

    struct Case
    {
        int code;
        bool portraitOn;
    };

    const Case cases[] = {{1, true}, {2, false}, {3, true}, {4, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        dialog.m_nOrientationCode = c.code;
        dialog.UpdateDisplay();
        EXPECT_EQ(portrait->isChecked(), c.portraitOn);
        EXPECT_EQ(landscape->isChecked(), !c.portraitOn);
    }
    // A code outside 1 to 4 leaves the buttons as they are.
    dialog.m_nOrientationCode = 0;
    dialog.UpdateDisplay();
    EXPECT_TRUE(landscape->isChecked());

    dialog.m_nOrientationCode = 4;
    dialog.UpdateDisplay();
    modifyDialogClick(portrait);
    EXPECT_TRUE(portrait->isChecked());
    EXPECT_EQ(dialog.m_nOrientationCode, 1);
    modifyDialogClick(landscape);
    EXPECT_EQ(dialog.m_nOrientationCode, 2);
}

TEST_F(PvModifyDialogTest, PageSetupTurnedReverseLandscapeShowsLandscape)
{
    // Upright A4 turned by 270 degrees is the reverse landscape code.
    PvModifyDialog dialog(addOffsetPageSetup(0, 0, 3), nullptr);
    EXPECT_EQ(dialog.m_nOrientationCode, 4);
    EXPECT_TRUE(modifyDialogControl<QRadioButton>(dialog, "landscape")->isChecked());
    EXPECT_FALSE(modifyDialogControl<QRadioButton>(dialog, "portrait")->isChecked());
    PvModifyDialog upright(addOffsetPageSetup(0, 0, 0, L"upright"), nullptr);
    EXPECT_TRUE(modifyDialogControl<QRadioButton>(upright, "portrait")->isChecked());
}

TEST_F(PvModifyDialogTest, FittingAndCentringSwitchTheControlsTheyGovern)
{
    PvModifyDialog dialog(addOffsetPageSetup(0, 0), nullptr);
    dialog.show();
    auto *fit = modifyDialogControl<QCheckBox>(dialog, "chkFitPaper");
    auto *centre = modifyDialogControl<QCheckBox>(dialog, "chkCenterPrint");
    auto *scale = modifyDialogControl<QComboBox>(dialog, "printscale");
    auto *paperUnits = modifyDialogControl<QDoubleSpinBox>(dialog, "paperUnitNum");
    auto *drawingUnits = modifyDialogControl<QDoubleSpinBox>(dialog, "drawingUnitNum");
    auto *x = modifyDialogControl<QDoubleSpinBox>(dialog, "xpels");
    auto *y = modifyDialogControl<QDoubleSpinBox>(dialog, "ypels");
    ASSERT_TRUE(fit && centre && scale && paperUnits && drawingUnits && x && y);

    dialog.m_bFitEnabled = true;
    dialog.m_bFitToPaper = true;
    dialog.m_bCenterEnabled = true;
    dialog.m_bCenterPlot = false;
    dialog.m_bOffsetEnabled = true;
    dialog.UpdateDisplay();
    ASSERT_TRUE(fit->isChecked());
    ASSERT_TRUE(x->isEnabled());

    modifyDialogClick(fit);
    EXPECT_FALSE(dialog.m_bFitToPaper);
    EXPECT_TRUE(scale->isEnabled());
    EXPECT_TRUE(paperUnits->isEnabled());
    EXPECT_TRUE(drawingUnits->isEnabled());
    modifyDialogClick(fit);
    EXPECT_TRUE(dialog.m_bFitToPaper);
    EXPECT_FALSE(scale->isEnabled());
    EXPECT_FALSE(paperUnits->isEnabled());

    modifyDialogClick(centre);
    EXPECT_TRUE(dialog.m_bCenterPlot);
    EXPECT_FALSE(x->isEnabled());
    EXPECT_FALSE(y->isEnabled());
    modifyDialogClick(centre);
    EXPECT_FALSE(dialog.m_bCenterPlot);
    EXPECT_TRUE(y->isEnabled());

    // Lineweight scaling: ticked by the page setup's switch, enabled by its own flag only.
    dialog.m_bScaleLineweights = true;
    dialog.m_bLineweightScalingEnabled = false;
    dialog.UpdateDisplay();
    auto *lineweights = modifyDialogControl<QCheckBox>(dialog, "zoomlinewidth");
    ASSERT_NE(lineweights, nullptr);
    EXPECT_TRUE(lineweights->isChecked());
    EXPECT_FALSE(lineweights->isEnabled());
    dialog.m_bLineweightScalingEnabled = true;
    dialog.UpdateDisplay();
    modifyDialogClick(lineweights);
    EXPECT_FALSE(dialog.m_bScaleLineweights);

    // The window button follows the manager.
    auto *window = modifyDialogControl<QPushButton>(dialog, "chooseWindow");
    ASSERT_NE(window, nullptr);
    dialog.m_bWindowButtonShown = false;
    dialog.UpdateDisplay();
    EXPECT_FALSE(window->isVisible());
    dialog.m_bWindowButtonShown = true;
    dialog.UpdateDisplay();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PvModifyDialogTest, TypedNumbersReachTheManagerAsTheFieldsRenderThem)
{
    PvModifyDialog dialog(addOffsetPageSetup(0, 0), nullptr);
    dialog.m_bOffsetEnabled = true;
    dialog.m_bUnitNumbersEnabled = true;
    dialog.UpdateDisplay();
    dialog.show();
    // Tab moves the focus only in the active window.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *y = modifyDialogControl<QDoubleSpinBox>(dialog, "ypels");
    auto *paperUnits = modifyDialogControl<QDoubleSpinBox>(dialog, "paperUnitNum");
    // Each key that makes a number hands the field's text over and the field shows the
    // manager's number; typing goes on undisturbed, and leaving the field shows the number at
    // the field's decimals.
    modifyDialogType(y, QStringLiteral("-5"));
    EXPECT_DOUBLE_EQ(dialog.m_strOffsetY.toDouble(), -5.0);
    EXPECT_EQ(y->text(), QStringLiteral("-5.000000"));
    modifyDialogType(y, QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(dialog.m_strOffsetY.toDouble(), 150.0);
    EXPECT_DOUBLE_EQ(y->value(), 150.0);
    modifyDialogType(paperUnits, QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(dialog.m_strPaperUnits.toDouble(), 2.5);
    EXPECT_EQ(paperUnits->text(), QStringLiteral("2.50000"));
    // A number the manager rewrites is shown at once.
    dialog.m_strOffsetY = QStringLiteral("0.750000");
    dialog.UpdateDisplay();
    EXPECT_EQ(y->text(), QStringLiteral("0.750000"));
}

TEST_F(PvModifyDialogTest, OffsetsOutsideTheFormsRangeShowAndComeBackUnchangedOnOk)
{
    struct Case
    {
        const wchar_t *name;
        double y;
    };

    const Case cases[] = {{L"negative", -5.0}, {L"above 100", 150.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        const KtDbObjectId id = addOffsetPageSetup(12.5, c.y, 0, c.name);
        ASSERT_FALSE(id.isNull());
        const ModifyDialogPageSetupState before = pageSetupState(id);
        ASSERT_DOUBLE_EQ(before.originY, c.y);

        PvModifyDialog dialog(id, nullptr);
        ASSERT_EQ(dialog.m_pPlotConfigContext, context);
        EXPECT_DOUBLE_EQ(record().offsetY, c.y);
        auto *y = modifyDialogControl<QDoubleSpinBox>(dialog, "ypels");
        ASSERT_NE(y, nullptr);
        EXPECT_DOUBLE_EQ(y->value(), c.y);
        EXPECT_TRUE(y->isEnabled());

        EXPECT_EQ(runModal(dialog,
                           [&dialog] { modifyDialogClick(button(dialog, QDialogButtonBox::Ok)); }),
                  QDialog::Accepted);
        // The manager matches the paper with those of the current layout's device, which may
        // name it differently; everything else comes back as it was.
        ModifyDialogPageSetupState after = pageSetupState(id);
        EXPECT_DOUBLE_EQ(after.originY, c.y);
        after.paper = before.paper;
        EXPECT_EQ(after, before);
    }
    EXPECT_TRUE(boxes.asked().empty())
            << (boxes.asked().empty()
                        ? std::string()
                        : QString::fromStdWString(boxes.asked().front()).toStdString());
}

TEST_F(PvModifyDialogTest, OkWritesTheEditsIntoThePageSetup)
{
    // A typed offset.
    const KtDbObjectId typed = addOffsetPageSetup(12.5, -5, 0, L"typed");
    PvModifyDialog offsets(typed, nullptr);
    EXPECT_EQ(runModal(offsets,
                       [&offsets] {
                           offsets.activateWindow();
                           modifyDialogType(modifyDialogControl<QDoubleSpinBox>(offsets, "ypels"),
                                            QStringLiteral("-7.5"));
                           modifyDialogClick(button(offsets, QDialogButtonBox::Ok));
                       }),
              QDialog::Accepted);
    ModifyDialogPageSetupState after = pageSetupState(typed);
    EXPECT_EQ(after.name, L"typed");
    EXPECT_DOUBLE_EQ(after.originX, 12.5);
    EXPECT_DOUBLE_EQ(after.originY, -7.5);

    // Portrait for a sheet turned reverse landscape: an upright sheet without rotation.
    const KtDbObjectId turned = addOffsetPageSetup(12.5, -5, 3, L"turned");
    PvModifyDialog orientation(turned, nullptr);
    EXPECT_EQ(runModal(orientation,
                       [&orientation] {
                           modifyDialogClick(
                                   modifyDialogControl<QRadioButton>(orientation, "portrait"));
                           modifyDialogClick(button(orientation, QDialogButtonBox::Ok));
                       }),
              QDialog::Accepted);
    after = pageSetupState(turned);
    EXPECT_EQ(after.name, L"turned");
    EXPECT_EQ(after.rotation, 0);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(PvModifyDialogTest, CancelAfterEditsLeavesThePageSetupAsItWas)
{
    struct Case
    {
        const char *name;
        std::function<void(PvModifyDialog &)> cancel;
    };

    const Case cases[] = {
            {"Cancel button",
             [](PvModifyDialog &dialog) {
                 modifyDialogClick(button(dialog, QDialogButtonBox::Cancel));
             }},
            {"Escape key",
             [](PvModifyDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }},
    };
    const wchar_t *names[] = {L"ps1", L"ps2"};
    for (size_t i = 0; i < 2; ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const KtDbObjectId id = addOffsetPageSetup(12.5, -5, 3, names[i]);
        const ModifyDialogPageSetupState before = pageSetupState(id);
        PvModifyDialog dialog(id, nullptr);
        const int result = runModal(dialog, [&dialog, &c] {
            dialog.activateWindow();
            modifyDialogType(modifyDialogControl<QDoubleSpinBox>(dialog, "ypels"),
                             QStringLiteral("150"));
            modifyDialogClick(modifyDialogControl<QCheckBox>(dialog, "chkCenterPrint"));
            modifyDialogClick(modifyDialogControl<QRadioButton>(dialog, "portrait"));
            c.cancel(dialog);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(pageSetupState(id), before);
        // The record the edits went to is back at its defaults.
        EXPECT_TRUE(record().plotConfig.IsEmpty());
        EXPECT_DOUBLE_EQ(record().offsetY, 0.0);
    }
}

TEST_F(PvModifyDialogTest, WindowPickHidesBothDialogsAndTheModalRunGoesOn)
{
    PvPageSetupMrgDlg manager;
    manager.show();
    auto *dialog = new PvModifyDialog(addOffsetPageSetup(0, 0), &manager);
    bool hidden = false;
    bool managerHidden = false;
    bool shownAgain = false;
    bool managerShownAgain = false;
    bool stillModal = false;
    const int result = runModal(*dialog, [&] {
        dialog->hideWindowBeforeChooseWindow();
        hidden = !dialog->isVisible();
        managerHidden = !manager.isVisible();
        // The pick's own input arrives while both are hidden.
        QCoreApplication::processEvents();
        dialog->showWindowAfterChooseWindow();
        shownAgain = dialog->isVisible();
        managerShownAgain = manager.isVisible();
        // The user goes on in the dialog after the pick has returned to its modal run.
        QTimer::singleShot(0, dialog, [&] {
            stillModal = QApplication::activeModalWidget() == dialog;
            modifyDialogClick(button(*dialog, QDialogButtonBox::Ok));
        });
    });
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(managerHidden);
    EXPECT_TRUE(shownAgain);
    EXPECT_TRUE(managerShownAgain);
    // Hiding for the pick must not have ended the run: OK still accepts.
    EXPECT_TRUE(stillModal);
    EXPECT_EQ(result, QDialog::Accepted);
    delete dialog;

    // A parent that is no dialog is neither hidden nor shown.
    QWidget plain;
    plain.show();
    PvModifyDialog child(KtDbObjectId::kNull, &plain);
    child.show();
    child.hideWindowBeforeChooseWindow();
    EXPECT_TRUE(plain.isVisible());
    EXPECT_FALSE(child.isVisible());
    child.showWindowAfterChooseWindow();
    EXPECT_TRUE(child.isVisible());
}

/// A window pick of the active document answered by points typed at its command line.
class PvModifyDialogPickTest : public PvInputHarness
{
protected:
    PvFakePrintSystem printers;
    ModifyDialogBoxes boxes;
};

TEST_F(PvModifyDialogPickTest, SelectPrintAreaPicksTheWindowWithBothDialogsOutOfSight)
{
    PvPageSetupMrgDlg manager;
    manager.show();
    PvModifyDialog dialog(KtDbObjectId::kNull, &manager);
    if (!dialog.m_pPlotConfigContext)
        dialog.m_pPlotConfigContext = context->getOrCreatePlotConfigContext();
    PvPlotConfigData *record = dialog.m_pPlotConfigContext->getPlotConfigData();
    ASSERT_NE(record, nullptr);
    record->plotType = 4;
    dialog.m_bWindowButtonShown = true;
    dialog.UpdateDisplay();
    dialog.show();
    auto *chooseWindow = modifyDialogControl<QPushButton>(dialog, "chooseWindow");
    ASSERT_NE(chooseWindow, nullptr);
    ASSERT_TRUE(chooseWindow->isVisible());

    start([chooseWindow] { modifyDialogClick(chooseWindow); });
    type(L"10,20\r");
    ASSERT_FALSE(finished());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(manager.isVisible());
    type(L"0,5\r");
    ASSERT_TRUE(finished());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(manager.isVisible());
    EXPECT_DOUBLE_EQ(record->winMinX, 0.0);
    EXPECT_DOUBLE_EQ(record->winMinY, 5.0);
    EXPECT_DOUBLE_EQ(record->winMaxX, 10.0);
    EXPECT_DOUBLE_EQ(record->winMaxY, 20.0);

    // A cancelled pick brings both back too.
    ASSERT_TRUE(run([chooseWindow] { modifyDialogClick(chooseWindow); }, L"\x1b"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(manager.isVisible());
}

} // namespace
