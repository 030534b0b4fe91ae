// The page setup manager over a drawing of the test's own: what it lists in model and paper
// space, its buttons and details, Set Current, Delete, Rename and New, driven through its
// controls as a user does.

#include "PvPageSetupMrgDlg.h"

#include "KtDbObjectPointer.h"
#include "PvModifyDialog.h"
#include "PvNewPsDlg.h"
#include "PvPrintTestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QPvMessageCenter.h"

namespace {

/// The texts of the message boxes shown while installed; each is answered OK.
std::vector<std::wstring> g_psmMessages;

// The hook is a plain function pointer and can carry no state, which is why the texts go to a
// global vector.
int psmRecordMessage(LPCWSTR text, UINT)
{
    // Building a std::wstring from a null pointer is undefined, so a null text is kept as an empty
    // entry and still counts as one message.
    g_psmMessages.emplace_back(text ? text : L"");
    return IDOK;
}

/// Acts on the first modal window that act accepts (act answers true), looking every 10 ms.
void psmWhenModal(const std::function<bool(QWidget *)> &act, int triesLeft = 300)
{
    // Arm this before the click that opens the window: a modal run blocks the caller, and the
    // timer then fires inside the window's own event loop. With triesLeft at 300 there are 301
    // looks, about three seconds, before the test is marked as failed.
    QTimer::singleShot(10, [act, triesLeft] {
        QWidget *modal = QApplication::activeModalWidget();
        // An act that answers false has met some other window, so the wait goes on. Because act
        // runs inside the timer call, whatever it expects next has to be armed before it returns.
        if (modal && act(modal))
            return;
        if (triesLeft > 0)
            psmWhenModal(act, triesLeft - 1);
        else
            ADD_FAILURE() << "the awaited modal window did not come up";
    });
}

/// Answers the next modify dialog with Cancel, counting it.
void psmCancelModify(int *count)
{
    // The counter is written through its pointer when the timer fires, so it must outlive the
    // click that leads to the modify dialog.
    psmWhenModal([count](QWidget *modal) {
        auto *modify = qobject_cast<PvModifyDialog *>(modal);
        // The New dialog may still be the active modal window at the first look; answering false
        // leaves it alone and keeps waiting.
        if (!modify)
            return false;
        ++*count;
        modify->reject();
        return true;
    });
}

// The keys come in the order of entryKeys(), and the tests use a key's index as its list row and
// as its index into entryIds().
QStringList psmKeys(const PvPageSetupMrgDlg &dialog)
{
    QStringList keys;
    for (const CStdStr<wchar_t> &key : dialog.entryKeys())
        keys << QString::fromWCharArray(key.c_str());
    return keys;
}

QString psmText(const PvPageSetupMrgDlg &dialog, const char *label)
{
    // A label that is not found yields a text such as "<no where>", so the comparison fails with
    // the label's name in the output instead of a crash on null.
    auto *widget = dialog.findChild<QLabel *>(QString::fromLatin1(label));
    return widget ? widget->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(label));
}

QPushButton *psmButton(const PvPageSetupMrgDlg &dialog, const char *name)
{
    // The name has to be that of an existing button, since the callers use the result without a
    // check.
    return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
}

/// "SCRD" from the enabled states of Set Current, Rename, Delete and Modify; "-" for off.
std::string psmButtons(const PvPageSetupMrgDlg &dialog)
{
    // The letters stand in the fixed order S, R, D, M: "---M" is a row that can just be modified,
    // "SRDM" one that allows all four actions.
    std::string states;
    states += psmButton(dialog, "setCur")->isEnabled() ? 'S' : '-';
    states += psmButton(dialog, "rename")->isEnabled() ? 'R' : '-';
    states += psmButton(dialog, "deleteBtn")->isEnabled() ? 'D' : '-';
    states += psmButton(dialog, "modify")->isEnabled() ? 'M' : '-';
    return states;
}

QListWidget *psmList(const PvPageSetupMrgDlg &dialog)
{
    return dialog.findChild<QListWidget *>(QStringLiteral("psList"));
}

/// Clicks the row as a user does.
void psmClickRow(const PvPageSetupMrgDlg &dialog, int row)
{
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the list itself. The dialog has to be shown first for the row to have its place on the
    // screen.
    QListWidget *list = psmList(dialog);
    const QRect box = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// Adds to the print document fixture the recording of message boxes and helpers that read the
// drawing directly, so that the tests can compare what the manager shows with what is stored.
class PvPageSetupMrgDlgTest : public PvPrintDocumentTest
{
protected:
    void SetUp() override
    {
        // The base comes first here and last in TearDown, so the recording hook is in place just
        // for the time in between.
        PvPrintDocumentTest::SetUp();
        // The vector is global and would otherwise carry the messages of an earlier test in the
        // same process into this one.
        g_psmMessages.clear();
        // Installing a hook hands back the one before it, which TearDown needs to restore.
        formerHook = PvSetMessageBoxAnswerHook(&psmRecordMessage);
    }

    void TearDown() override
    {
        (void)PvSetMessageBoxAnswerHook(formerHook);
        PvPrintDocumentTest::TearDown();
    }

    /// Layout1 set up on A4 and made current, as a user who has opened it once has it.
    void useLayout1()
    {
        // Call this before the manager is built. An ASSERT in a helper leaves the helper alone:
        // the test is marked as failed, but its body runs on.
        ASSERT_TRUE(setLayoutPlotSettings(L"Layout1", plotData(L"None", L"ISO_A4", 210, 297)));
        ASSERT_TRUE(setCurrentLayout(L"Layout1"));
    }

    /// The page setup of that name in the plot-settings dictionary, looked up by its key.
    bool hasKey(const wchar_t *key)
    {
        KtDbDictionary *dict = nullptr;
        if (db->getPlotSettingsDictionary(dict, KtDb::kForRead) != Tavo::eOk)
            return false;
        // The answer is taken before the dictionary is closed, and the close has to happen on this
        // path because the pointer is a plain one that closes nothing by itself.
        const bool has = dict->has(key);
        (void)dict->close();
        return has;
    }

    /// The page-setup names in the dictionary, in its order.
    QStringList pageSetupNames()
    {
        QStringList names;
        KtDbDictionary *dict = nullptr;
        if (db->getPlotSettingsDictionary(dict, KtDb::kForRead) != Tavo::eOk)
            return names;
        // newIterator() hands over ownership, hence the unique_ptr.
        std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
        for (; !it->done(); it->next()) {
            KtDbObject *object = nullptr;
            // An entry that cannot be opened is left out of the list and needs no close.
            if (it->getObject(object, KtDb::kForRead) != Tavo::eOk)
                continue;
            // The name is read from the object, not from the dictionary key. Together with hasKey
            // this shows whether a rename changed both.
            const wchar_t *name = nullptr;
            (void)KtDbPlotSettings::cast(object)->getPlotSettingsName(name);
            // The text is turned into a QString while the object it belongs to is still open.
            names << QString::fromWCharArray(name);
            (void)object->close();
        }
        // The iterator is released by hand because the dictionary it walks is closed on the next
        // line, before the unique_ptr would run out of scope.
        it.reset();
        (void)dict->close();
        return names;
    }

    QString layoutPageSetup(const wchar_t *layoutName)
    {
        // Filled inside the callback, while the layout is open; it stays empty when the callback
        // does not run or the layout carries no page setup.
        QString name;
        (void)editLayout(layoutName, [&name](KtDbLayout &layout) {
            const wchar_t *text = nullptr;
            (void)layout.getPlotSettingsName(text);
            name = QString::fromWCharArray(text);
        });
        return name;
    }

    // The hook that was in place before the test, put back by TearDown.
    PvMessageBoxAnswerHook formerHook = nullptr;
};

TEST_F(PvPageSetupMrgDlgTest, HiddenForAWindowPickTheManagerKeepsItsModalRun)
{
    PvPageSetupMrgDlg dialog(nullptr);
    bool hidden = false;
    bool stillRunning = false;
    // A shot of 0 ms waits for an event loop, so this body first runs once exec() below has
    // started. With the dialog as context, the shot is dropped if the dialog is gone.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.hideBeforeChooseWindow();
        hidden = !dialog.isVisible();
        // The pick's own events go by while the manager is away; then it comes back.
        QCoreApplication::processEvents();
        dialog.show();
        // Hiding a plain QDialog ends its exec(). Looking again from a later turn of the loop
        // tells whether the modal run outlived the hiding; if it had ended, stillRunning would
        // stay false.
        QTimer::singleShot(0, &dialog, [&] {
            stillRunning = QApplication::activeModalWidget() == &dialog;
            dialog.reject();
        });
    });
    // Rejected is also what a run ended early by hiding would return, so this line alone proves
    // little; stillRunning carries the proof.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(stillRunning);
}

TEST_F(PvPageSetupMrgDlgTest, ModelSpaceListsTheModelRowAndTheModelPageSetups)
{
    // The flag tells model space from paper space: ps1 belongs to model space and must be listed,
    // "paper" is the counterexample that must stay out.
    ASSERT_FALSE(addPageSetup(L"ps1", true, plotData(L"None", L"ISO_A4", 210, 297)).isNull());
    ASSERT_FALSE(addPageSetup(L"paper", false).isNull());
    PvPageSetupMrgDlg dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("PsMrgDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Page Setup Manager"));
    EXPECT_EQ(psmKeys(dialog), (QStringList{"*Model*", "ps1"}));
    EXPECT_EQ(psmText(dialog, "curLabel"), QStringLiteral("Model"));
    EXPECT_EQ(psmList(dialog)->currentRow(), 0);
    EXPECT_EQ(psmButtons(dialog), "---M");
    // The model row cannot be renamed, a page setup can.
    EXPECT_FALSE(psmList(dialog)->item(0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(psmList(dialog)->item(1)->flags() & Qt::ItemIsEditable);

    dialog.show();
    psmClickRow(dialog, 1);
    EXPECT_EQ(psmButtons(dialog), "SRDM");
    EXPECT_EQ(psmText(dialog, "paperSize"), QStringLiteral("210.0 x 297.0 Millimeter(Portrait)"));
    EXPECT_EQ(psmText(dialog, "plotName"), QStringLiteral("None"));
    EXPECT_EQ(psmText(dialog, "where"), QStringLiteral("Not applicable"));
}

TEST_F(PvPageSetupMrgDlgTest, PaperSpaceListsSetUpLayoutsAndSetCurrentAndDeleteChangeTheLayout)
{
    useLayout1();
    ASSERT_FALSE(addPageSetup(L"ps1", false, plotData(L"None", L"ISO_A3", 297, 420)).isNull());
    ASSERT_FALSE(addPageSetup(L"modelOnly", true).isNull());
    PvPageSetupMrgDlg dialog;
    dialog.show();
    // Layout2 was never opened: it is not listed.
    EXPECT_EQ(psmKeys(dialog), (QStringList{"*Layout1*", "ps1"}));
    EXPECT_EQ(psmText(dialog, "curLabel"), QStringLiteral("Layout1"));
    EXPECT_EQ(psmButtons(dialog), "---M");

    psmClickRow(dialog, 1);
    // Set Current gives the layout's row a new key, "*Layout1*(ps1)", and adds no row, so ps1
    // stays at row 1 for the delete below.
    QTest::mouseClick(psmButton(dialog, "setCur"), Qt::LeftButton);
    EXPECT_EQ(psmKeys(dialog), (QStringList{"*Layout1*(ps1)", "ps1"}));
    EXPECT_EQ(layoutPageSetup(L"Layout1"), QStringLiteral("ps1"));
    psmClickRow(dialog, 0);
    EXPECT_EQ(psmButtons(dialog), "---M");
    // The layout was set up on 210 x 297; it now shows the 297 x 420 of ps1, so Set Current copied
    // the settings and not just the name.
    EXPECT_EQ(psmText(dialog, "paperSize"), QStringLiteral("297.0 x 420.0 Millimeter(Portrait)"));

    // Deleting the page setup the layout carries clears the layout's name; row 0 is current.
    psmClickRow(dialog, 1);
    QTest::mouseClick(psmButton(dialog, "deleteBtn"), Qt::LeftButton);
    EXPECT_EQ(psmKeys(dialog), (QStringList{"*Layout1*"}));
    // Qt treats a null QString and an empty one as equal, so this holds for either form of "no
    // page setup".
    EXPECT_EQ(layoutPageSetup(L"Layout1"), QString());
    EXPECT_EQ(psmList(dialog)->currentRow(), 0);
    // The model-space setup was not listed by the manager, yet it is still in the dictionary:
    // Delete removed the selected entry alone.
    EXPECT_EQ(pageSetupNames(), (QStringList{"modelOnly"}));
    EXPECT_TRUE(g_psmMessages.empty());
}

TEST_F(PvPageSetupMrgDlgTest, ThePlotSizeTellsPaperUnitsAndOrientation)
{
    // Width and height are given in millimetres even for inches: 215.9 / 25.4 = 8.5 and 279.4 /
    // 25.4 = 11. Rotation leaves the printed size as it is and swaps the orientation word: 210 x
    // 297 becomes Landscape with 1, and 297 x 210 becomes Portrait with 3. A size of 0 x 0 falls
    // back to 210 x 297 or 8.5 x 11 by unit.
    const struct
    {
        const wchar_t *name;
        double width, height;
        int units, rotation;
        const char *shown;
    } cases[] = {
            {L"a4", 210, 297, 1, 0, "210.0 x 297.0 Millimeter(Portrait)"},
            {L"a4turned", 210, 297, 1, 1, "210.0 x 297.0 Millimeter(Landscape)"},
            {L"wide", 297, 210, 1, 3, "297.0 x 210.0 Millimeter(Portrait)"},
            {L"letter", 215.9, 279.4, 0, 0, "8.5 x 11.0 Inch(Portrait)"},
            {L"emptyMm", 0, 0, 1, 0, "210.0 x 297.0 Millimeter(Portrait)"},
            {L"emptyIn", 0, 0, 0, 1, "8.5 x 11.0 Inch(Landscape)"},
    };

    for (const auto &c : cases) {
        PvPlotConfigData data = plotData(L"None", L"paper", c.width, c.height, c.rotation);
        data.plotPaperUnits = c.units;
        ASSERT_FALSE(addPageSetup(c.name, true, data).isNull());
    }
    PvPageSetupMrgDlg dialog;
    dialog.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.name).toStdString());
        // The row is looked up by key, so the test does not depend on the order in which the
        // manager lists the cases.
        const int row = psmKeys(dialog).indexOf(QString::fromWCharArray(c.name));
        // Greater than 0 rules out two things at once: -1 for a key that is not listed, and row 0,
        // which is the model row.
        ASSERT_GT(row, 0);
        psmClickRow(dialog, row);
        EXPECT_EQ(psmText(dialog, "paperSize").toStdString(), c.shown);
    }
}

TEST_F(PvPageSetupMrgDlgTest, SelectingAPageSetupOfAMissingDeviceShowsTheDefaultPaperAndKeepsItsOwn)
{
    ASSERT_FALSE(addPageSetup(L"gone", true, plotData(L"Vanished Plotter", L"ISO_A3", 297, 420))
                         .isNull());
    PvPageSetupMrgDlg dialog;
    dialog.show();
    psmClickRow(dialog, 1);
    // The stored device is not to be found, so the details show "None" and its 210 x 297 paper in
    // place of the stored 297 x 420.
    EXPECT_EQ(psmText(dialog, "plotName"), QStringLiteral("None"));
    EXPECT_EQ(psmText(dialog, "plot"), QStringLiteral("None"));
    EXPECT_EQ(psmText(dialog, "paperSize"), QStringLiteral("210.0 x 297.0 Millimeter(Portrait)"));
    EXPECT_EQ(psmText(dialog, "where"), QStringLiteral("Not applicable"));
    EXPECT_EQ(psmText(dialog, "layoutDes"), QStringLiteral("The layout will not be plotted"));

    // Read back from the drawing, past the dialog's labels: the fallback is for display, and
    // selecting a row must not write it into the page setup.
    KtDbObjectPointer<KtDbPlotSettings> kept(dialog.entryIds().at(1), KtDb::kForRead);
    ASSERT_EQ(kept.openStatus(), Tavo::eOk);
    double width = 0, height = 0;
    (void)kept->getPlotPaperSize(width, height);
    EXPECT_DOUBLE_EQ(width, 297.0);
    EXPECT_DOUBLE_EQ(height, 420.0);
}

TEST_F(PvPageSetupMrgDlgTest, NamesAreTakenByPageSetupsAndLayoutsIgnoringCase)
{
    ASSERT_FALSE(addPageSetup(L"Setup", true).isNull());
    // The check is static and works on the host's working database, so no dialog is needed here.
    EXPECT_TRUE(PvPageSetupMrgDlg::IsReduplicateName(L"setup"));
    EXPECT_TRUE(PvPageSetupMrgDlg::IsReduplicateName(L"LAYOUT1"));
    EXPECT_FALSE(PvPageSetupMrgDlg::IsReduplicateName(L"Setup2"));
    // Without a drawing nothing may be stored, so every name counts as taken.
    host->setWorkingDatabase(nullptr);
    EXPECT_TRUE(PvPageSetupMrgDlg::IsReduplicateName(L"Setup2"));
    // The drawing is made current again at once, so that whatever follows in the fixture finds it
    // in place.
    host->setWorkingDatabase(db.get());
}

TEST_F(PvPageSetupMrgDlgTest, RenameMovesTheKeySoALaterPageSetupOfTheOldNameKeepsBoth)
{
    ASSERT_FALSE(addPageSetup(L"ps1", true).isNull());
    ASSERT_FALSE(addPageSetup(L"ps2", true).isNull());
    PvPageSetupMrgDlg dialog;
    dialog.show();
    QListWidget *list = psmList(dialog);
    psmClickRow(dialog, 1);
    QTest::mouseClick(psmButton(dialog, "rename"), Qt::LeftButton);
    // Rename opens the list's in-place editor, a line edit that exists as a child of the list just
    // while the row is being edited.
    auto *editor = list->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // With everything selected, the typed text replaces "ps1" instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral(" Renamed"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate queues the commit that Return triggers, so the new name is taken over
    // when the events are processed, not within keyClick.
    QApplication::processEvents();

    // The leading blank goes; name and key change together.
    EXPECT_EQ(psmKeys(dialog), (QStringList{"*Model*", "ps2", "Renamed"}));
    EXPECT_TRUE(hasKey(L"Renamed"));
    EXPECT_FALSE(hasKey(L"ps1"));
    EXPECT_TRUE(g_psmMessages.empty());

    // New under the old name: the proposal is "setting1", typed over with "ps1".
    int modifies = 0;
    // The click on New below returns after both dialogs are closed, so the test gets no turn
    // between them. The answer to the modify dialog is therefore armed here, before OK.
    psmWhenModal([&modifies](QWidget *modal) {
        auto *newDialog = qobject_cast<PvNewPsDlg *>(modal);
        if (!newDialog)
            return false;
        auto *name = newDialog->findChild<QLineEdit *>(QStringLiteral("PsEdit"));
        name->setText(QStringLiteral("ps1"));
        psmCancelModify(&modifies);
        QTest::mouseClick(newDialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(psmButton(dialog, "newBtn"), Qt::LeftButton);
    EXPECT_EQ(modifies, 1);
    // A dictionary holds one object per key. Had the renamed setup stayed under "ps1", the new one
    // would have claimed the same key and three names could not stand here.
    EXPECT_EQ(pageSetupNames(), (QStringList{"ps1", "ps2", "Renamed"}));
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("ps1"));
}

TEST_F(PvPageSetupMrgDlgTest, RenameRefusesTakenAndInvalidNamesAndIgnoresACaseChange)
{
    ASSERT_FALSE(addPageSetup(L"ps1", true).isNull());
    ASSERT_FALSE(addPageSetup(L"ps2", true).isNull());
    PvPageSetupMrgDlg dialog;
    dialog.show();
    QListWidget *list = psmList(dialog);
    psmClickRow(dialog, 1);

    // "PS2" is taken by ps2 whatever the case, "Layout1" by a layout, and "a b" has a blank
    // inside. "PS1" is the row's own name in another case: no message, and no rename either.
    const struct
    {
        const char *typed;
        const wchar_t *message;
    } cases[] = {
            {"PS2", L"plot settingPS2already exist!"},
            {"Layout1", L"plot settingLayout1already exist!"},
            {"a b", L"Invalid characters in page setup name:a b.\nThe following characters are "
                    L"not valid in page setup names:  <>/\\\"\":;?*|,=`"},
            {"PS1", nullptr},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        g_psmMessages.clear();
        // Setting the item's text raises the same change signal as a finished edit, which spares
        // opening the editor for each case.
        list->currentItem()->setText(QString::fromLatin1(c.typed));
        if (c.message) {
            ASSERT_EQ(g_psmMessages.size(), 1u);
            EXPECT_EQ(g_psmMessages.front(), c.message);
        } else {
            EXPECT_TRUE(g_psmMessages.empty());
        }
        EXPECT_EQ(pageSetupNames(), (QStringList{"ps1", "ps2"}));
        // Puts the row back for the next case. A message raised by this step would not count
        // there, as the loop clears the list first.
        list->currentItem()->setText(QStringLiteral("ps1"));
    }
}

TEST_F(PvPageSetupMrgDlgTest, NewProposesTheFirstFreeNameAndRefusesBadOnesUntilAGoodOne)
{
    ASSERT_FALSE(
            addPageSetup(L"setting1", true, plotData(L"DWG to PDF.pc5", L"A4", 210, 297)).isNull());
    ASSERT_FALSE(addPageSetup(L"setting3", true).isNull());
    PvPageSetupMrgDlg dialog;
    dialog.show();

    QString proposed;
    QStringList rows;
    int currentRow = -1;
    int shown = 0;
    int modifies = 0;
    std::vector<std::wstring> messages;
    // One name per showing of the New dialog: the first has a blank inside, the second is taken by
    // setting3 ignoring case, the third is good once trimmed.
    const char *const typed[] = {" a b ", "SETTING3", " copy "};
    // A std::function, not auto, because the lambda passes itself on to wait for the next showing.
    // It is captured by reference and stays alive until the click on New returns.
    std::function<bool(QWidget *)> answer = [&](QWidget *modal) {
        auto *newDialog = qobject_cast<PvNewPsDlg *>(modal);
        if (!newDialog)
            return false;
        auto *name = newDialog->findChild<QLineEdit *>(QStringLiteral("PsEdit"));
        auto *list = newDialog->findChild<QListWidget *>(QStringLiteral("listBox"));
        // The proposal, the rows and the starting selection are read at the first showing, before
        // the test changes anything.
        if (shown == 0) {
            proposed = name->text();
            for (int i = 0; i < list->count(); ++i)
                rows << list->item(i)->text();
            currentRow = list->currentRow();
            // Start with "setting1", after the three fixed rows and the model row.
            list->setCurrentRow(4);
        }
        // The index stays within the three names, since after the third showing this lambda is not
        // armed again.
        name->setText(QString::fromLatin1(typed[shown]));
        // What the two refused names were told; the modify dialog that follows has its own say.
        messages = g_psmMessages;
        // After showings 1 and 2 the dialog is expected again, as their names are refused; after
        // the third, shown is 3 and the modify dialog comes next.
        if (++shown < 3)
            psmWhenModal(answer);
        else
            psmCancelModify(&modifies);
        // A refusal's message box is answered by the hook at once, so it opens no window that
        // would hold up this click.
        QTest::mouseClick(newDialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        return true;
    };
    psmWhenModal(answer);
    QTest::mouseClick(psmButton(dialog, "newBtn"), Qt::LeftButton);

    // setting1 and setting3 exist, so the first gap is 2.
    EXPECT_EQ(proposed, QStringLiteral("setting2"));
    EXPECT_EQ(rows, (QStringList{"<None>", "<Default Output Device>", "<Previous plot>", "*Model*",
                                 "setting1", "setting3"}));
    // Rows 0 to 2 are fixed, 3 is the model row, 4 is setting1 and 5 is setting3: the dialog
    // starts on the last row.
    EXPECT_EQ(currentRow, 5);
    EXPECT_EQ(shown, 3);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
              L"page setup nameThe following characters are not valid in page setup names: a b."
              L"\nInvalid characters in page setup name:  <>/\\\"\":;?*|,=`");
    EXPECT_EQ(messages[1], L"SETTING3already exist!");
    // The new page setup is trimmed, copied from setting1, current, and opened for modifying.
    EXPECT_EQ(modifies, 1);
    EXPECT_EQ(psmList(dialog)->currentItem()->text(), QStringLiteral("copy"));
    const int row = psmList(dialog)->currentRow();
    KtDbObjectPointer<KtDbPlotSettings> created(dialog.entryIds().at(row), KtDb::kForRead);
    ASSERT_EQ(created.openStatus(), Tavo::eOk);
    const wchar_t *device = nullptr;
    (void)created->getPlotCfgName(device);
    // The device can come from setting1 alone, so the row chosen at the first showing was still in
    // force after two refusals.
    EXPECT_EQ(std::wstring(device), L"DWG to PDF.pc5");
    EXPECT_TRUE(created->modelType());
}

TEST_F(PvPageSetupMrgDlgTest, NewInPaperSpaceMakesAPaperSpacePageSetupAndCancelAddsNothing)
{
    useLayout1();
    PvPageSetupMrgDlg dialog;
    dialog.show();
    QStringList rows;
    // First round: read the rows, then cancel. The empty dictionary checked afterwards shows that
    // nothing was stored on the way.
    psmWhenModal([&rows](QWidget *modal) {
        auto *newDialog = qobject_cast<PvNewPsDlg *>(modal);
        if (!newDialog)
            return false;
        auto *list = newDialog->findChild<QListWidget *>(QStringLiteral("listBox"));
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        newDialog->reject();
        return true;
    });
    QTest::mouseClick(psmButton(dialog, "newBtn"), Qt::LeftButton);
    // Every layout but Model is offered, also the one never opened.
    EXPECT_EQ(rows, (QStringList{"<None>", "<Default Output Device>", "<Previous plot>",
                                 "*Layout1*", "*Layout2*"}));
    EXPECT_TRUE(pageSetupNames().isEmpty());

    int modifies = 0;
    psmWhenModal([&modifies](QWidget *modal) {
        auto *newDialog = qobject_cast<PvNewPsDlg *>(modal);
        if (!newDialog)
            return false;
        // "<None>": the constructor's defaults.
        newDialog->findChild<QListWidget *>(QStringLiteral("listBox"))->setCurrentRow(0);
        // Armed before OK, as the modify dialog follows without the test getting a turn.
        psmCancelModify(&modifies);
        newDialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        return true;
    });
    QTest::mouseClick(psmButton(dialog, "newBtn"), Qt::LeftButton);
    EXPECT_EQ(modifies, 1);
    // Cancelling the modify dialog does not undo New: the page setup is already stored and listed,
    // under the first free name of an empty dictionary.
    EXPECT_EQ(psmKeys(dialog), (QStringList{"*Layout1*", "setting1"}));
    KtDbObjectPointer<KtDbPlotSettings> created(dialog.entryIds().at(1), KtDb::kForRead);
    ASSERT_EQ(created.openStatus(), Tavo::eOk);
    // No space is chosen in the New dialog; the new setup belongs to paper space because Layout1
    // is current.
    EXPECT_FALSE(created->modelType());
}

TEST_F(PvPageSetupMrgDlgTest, AnAcceptedModifyCarriesTheChangeBetweenTheLayoutAndItsPageSetup)
{
    useLayout1();
    const KtDbObjectId ps1 = addPageSetup(L"ps1", false, plotData(L"None", L"ISO_A3", 297, 420));
    ASSERT_FALSE(ps1.isNull());
    PvPageSetupMrgDlg dialog;
    dialog.show();
    psmClickRow(dialog, 1);
    // Ties the layout to ps1 by name and gives it the 297 x 420 paper, the starting point of the
    // widths checked below.
    QTest::mouseClick(psmButton(dialog, "setCur"), Qt::LeftButton);
    ASSERT_EQ(psmKeys(dialog), (QStringList{"*Layout1*(ps1)", "ps1"}));

    auto width = [](KtDbObjectId id) {
        // The object is closed again when the lambda ends, so it is not held open when the manager
        // has to write to it.
        KtDbObjectPointer<KtDbPlotSettings> settings(id, KtDb::kForRead);
        double w = 0, h = 0;
        (void)settings->getPlotPaperSize(w, h);
        return w;
    };
    auto resize = [](KtDbObjectId id, double w, double h) {
        // Writes straight to the drawing, standing in for a change made in the modify dialog, so
        // the test need not work that dialog's controls.
        KtDbObjectPointer<KtDbPlotSettings> settings(id, KtDb::kForWrite);
        PvPlotConfigData data = plotData(L"None", L"paper", w, h);
        copyPlotDataToPlotSettings(&data, settings.object());
    };
    const KtDbObjectId layout1 = dialog.entryIds().at(0);
    // Answers the modify dialog, made over the manager, with OK or Cancel.
    auto modify = [&dialog](int row, bool accept) {
        // Captured by reference in the timer's lambda, which is sound because the click on Modify
        // returns after the dialog has been answered.
        bool overTheManager = false;
        psmWhenModal([accept, &overTheManager, &dialog](QWidget *modal) {
            auto *modifyDialog = qobject_cast<PvModifyDialog *>(modal);
            if (!modifyDialog)
                return false;
            overTheManager = modifyDialog->parentWidget() == &dialog;
            accept ? modifyDialog->accept() : modifyDialog->reject();
            return true;
        });
        psmClickRow(dialog, row);
        QTest::mouseClick(psmButton(dialog, "modify"), Qt::LeftButton);
        EXPECT_TRUE(overTheManager);
    };

    // The page setup the layout carries: its change reaches the layout on OK only.
    resize(ps1, 210, 297);
    modify(1, false);
    // ps1 is already 210 wide here, but the layout keeps the 297 it got from Set Current until the
    // dialog is accepted.
    EXPECT_DOUBLE_EQ(width(layout1), 297.0);
    modify(1, true);
    EXPECT_DOUBLE_EQ(width(layout1), 210.0);

    // The layout: its change reaches the page setup of its name.
    resize(layout1, 500, 700);
    modify(0, true);
    // The other direction: 500 was written to the layout alone, and accepting its modify dialog
    // brings it to ps1.
    EXPECT_DOUBLE_EQ(width(ps1), 500.0);
    EXPECT_EQ(psmList(dialog)->currentRow(), 0);
}

TEST_F(PvPageSetupMrgDlgTest, AnInstalledPrinterIsFoundByItsNameOrTheLastPartOfANetworkPath)
{
    // Declared before the manager, so the printers are there when it looks for devices and go away
    // after it.
    PvFakePrintSystem printers;
    printers.addPrinter(QStringLiteral("office_laser"), QStringLiteral("Second floor"),
                        QStringLiteral("Office Laser"));
    printers.addPrinter(QStringLiteral("hall_jet"), QStringLiteral("Hall"),
                        QStringLiteral("Hall Jet"));
    ASSERT_FALSE(
            addPageSetup(L"byName", true, plotData(L"office laser", L"A4", 210, 297)).isNull());
    // The path's last part, "Hall Jet", is what has to match. No rotation is given, so 297 x 210
    // is Landscape by its shape.
    ASSERT_FALSE(addPageSetup(L"byPath", true, plotData(L"\\\\server\\Hall Jet", L"A4", 297, 210))
                         .isNull());
    PvPageSetupMrgDlg dialog;
    dialog.show();

    // The first setup differs from "Office Laser" in case alone and is still found. plotName shows
    // the device name, without the server part for a path, while plot shows the printer's system
    // name and where its location.
    const struct
    {
        int row;
        const char *device, *printer, *where, *size;
    } cases[] = {
            {1, "office laser", "office_laser", "Second floor",
             "210.0 x 297.0 Millimeter(Portrait)"},
            {2, "Hall Jet", "hall_jet", "Hall", "297.0 x 210.0 Millimeter(Landscape)"},
    };

    ASSERT_EQ(psmKeys(dialog), (QStringList{"*Model*", "byName", "byPath"}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.device);
        psmClickRow(dialog, c.row);
        EXPECT_EQ(psmText(dialog, "plotName").toStdString(), c.device);
        EXPECT_EQ(psmText(dialog, "plot").toStdString(), c.printer);
        EXPECT_EQ(psmText(dialog, "where").toStdString(), c.where);
        // A device that was found has no description, unlike "None", which says that the layout
        // will not be plotted.
        EXPECT_EQ(psmText(dialog, "layoutDes"), QString());
        EXPECT_EQ(psmText(dialog, "paperSize").toStdString(), c.size);
    }
}

} // namespace
