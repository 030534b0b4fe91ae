// The plot options tab of the print dialog, driven through its real controls with mouse clicks
// and typed keys: what it writes into the plot data manager, what it shows of it, and which
// keystrokes its number fields take.

#include "PvPrintPanelAccessory.h"

#include "PvNewNamePlotSettingsDlg.h"
#include "PvPlotDataManager.h"
#include "PvPrintTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Finds a control by its object name anywhere below the tab. A wrong name and a wrong Control type
// both give null and a recorded failure, but the test goes on: a caller that goes on to use the
// pointer needs its own ASSERT first.
template <typename Control>
Control *accessoryOutlet(const PrintPanelAccessoryController &view, const char *name)
{
    auto *control = view.findChild<Control *>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Gathers the entries in display order, so that one comparison with the manager's QStringList
// checks number, order and text together.
QStringList accessoryItems(const QComboBox *choice)
{
    QStringList items;
    for (int i = 0; i < choice->count(); ++i)
        items << choice->itemText(i);
    return items;
}

/// A click where a person clicks a check box: on its box.
void accessoryClickBox(QCheckBox *box)
{
    // Where the box lies depends on the style, so the style is asked for the indicator's
    // rectangle. A plain mouseClick aims at the widget's middle, which in a wide check box can lie
    // past both box and label.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, mark.center());
}

/// Empties a field the way a person does: select all, then delete.
void accessoryEmptyField(QLineEdit *field)
{
    // Real keys, not clear(): the deletion passes the field's validator and counts as a user's
    // edit, which QLineEdit reports through textEdited; setText and clear do not send that signal.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
}

/// A manager state with something in every list, field and flag the tab shows.
void accessoryFillManager(PvPlotDataManager &manager)
{
    manager.m_pageSetupList =
            QStringList{QStringLiteral("<None>"), QStringLiteral("<Previous Plot>"),
                        QStringLiteral("ps1"), QStringLiteral("Import...")};
    manager.m_plotAreaList =
            QStringList{QStringLiteral("Display"), QStringLiteral("Extents"),
                        QStringLiteral("Limits"), QStringLiteral("View"), QStringLiteral("Window")};
    manager.m_scaleList = QStringList{QStringLiteral("Custom"), QStringLiteral("1:1"),
                                      QStringLiteral("1:2"), QStringLiteral("1:4")};
    manager.m_viewList = QStringList{QStringLiteral("front"), QStringLiteral("top")};
    // The indexes point into the lists above: "<None>", "Extents", "1:2" and "top". Paper 1 and
    // drawing 2 agree with the scale 1:2. Tests that expect a choice to change rely on these
    // starting points, so a change here moves their expected indexes too.
    manager.m_nPageSetupIndex = 0;
    manager.m_nPlotAreaIndex = 1;
    manager.m_nScaleIndex = 2;
    manager.m_nUnitIndex = 0;
    manager.m_nViewIndex = 1;
    manager.m_strPaperUnits = QStringLiteral("1");
    manager.m_strDrawingUnits = QStringLiteral("2");
    // Several tests use this 0.5 as a marker: they put "99" in the manager afterwards, and a field
    // that still shows 0.5 proves that the tab was not refreshed.
    manager.m_strOffsetX = QStringLiteral("0.5");
    manager.m_strOffsetY = QStringLiteral("-3");
    manager.m_strUnitLabel = QStringLiteral("Millimeter");
    manager.m_bFitToPaper = false;
    manager.m_bCenterPlot = false;
    manager.m_bScaleLineweights = false;
    // Everything starts enabled, since a disabled control takes no clicks or keys. The window
    // button and the view list start hidden; a test that works with them has to show them first.
    manager.m_bScaleChoiceEnabled = true;
    manager.m_bUnitNumbersEnabled = true;
    manager.m_bUnitChoiceEnabled = true;
    manager.m_bOffsetEnabled = true;
    manager.m_bFitEnabled = true;
    manager.m_bCenterEnabled = true;
    manager.m_bLineweightScalingEnabled = true;
    manager.m_bWindowButtonShown = false;
    manager.m_bViewListShown = false;
}

/// The tab over a manager without a document: its operations return at once, so what the
/// manager holds afterwards is exactly what the tab wrote.
class PrintPanelAccessoryControllerTest : public ::testing::Test
{
protected:
    // The manager is filled before the tab gets it, so the controls start with these values and no
    // test has to call updateViewDisplay first.
    void SetUp() override
    {
        accessoryFillManager(manager);
        // The filled state hides the view list, but the test of the choices sends a key to it.
        manager.m_bViewListShown = true;
        view.setPlotDataManager(&manager);
        view.show();
    }

    // Declared before the tab, which keeps a pointer to it: members are destroyed in reverse
    // order, so the tab goes first and its manager outlives it. The tests with local objects keep
    // the same order.
    PvPlotDataManager manager;
    PrintPanelAccessoryController view;
};

} // namespace

// Both validators judge a whole text, not a single character. An offset may be negative, zero, or
// just a sign or point; a unit number must be above zero, so "-12.5", "0" and "." pass as offsets
// but not as unit numbers. Blanks beside or between digits pass in both, and so does an empty
// text, while a text of blanks alone passes in neither.
TEST(DecimalValueFormatter, TakesTheWholeTextOfAnOffsetOrAUnitNumber)
{
    const struct
    {
        const char *text;
        bool offset;
        bool unit;
    } cases[] = {
            {"", true, true},
            {"-", true, false},
            {"-.", true, false},
            {".", true, false},
            {"-12.5", true, false},
            {" 12", true, true},
            {"1 2", true, true},
            {"12 ", true, true},
            {"5.2", true, true},
            {"5.", true, true},
            {"0", true, false},
            {"0.0", true, false},
            {"0.00000000000000000000000000000000000000000000001", true, false},
            {"1e5", false, false},
            {"+1", false, false},
            {"1,5", false, false},
            {"1-", false, false},
            {"1.2.3", false, false},
            {"--1", false, false},
            {"   ", false, false},
            {"x", false, false},
    };

    DecimalValueFormatter offset;
    UnitNumberFormatter unit;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // validate takes text and position by reference and may change them, so each case builds
        // its own copies, with the cursor at the end as after typing.
        QString text = QString::fromLatin1(c.text);
        int position = text.size();
        EXPECT_EQ(offset.validate(text, position) == QValidator::Acceptable, c.offset);
        // Together with the line above this rules out Intermediate for the offset. QLineEdit lets
        // an Intermediate text be typed but does not send returnPressed for it, so a lone "-" has
        // to be Acceptable if Return is to work on it. For the unit number the test leaves open
        // which kind of refusal it gets.
        EXPECT_EQ(offset.validate(text, position) == QValidator::Invalid, !c.offset);
        EXPECT_EQ(unit.validate(text, position) == QValidator::Acceptable, c.unit);
    }
    // Longer than any number the manager reads.
    QString tooLong(512, QLatin1Char('0'));
    int position = 0;
    EXPECT_EQ(offset.validate(tooLong, position), QValidator::Invalid);
    // One character less is the longest text taken: 512 zeros are refused, 511 are accepted.
    tooLong.chop(1);
    EXPECT_EQ(offset.validate(tooLong, position), QValidator::Acceptable);
}

// The final text is rounded, not cut: 1.12345678 to six digits gives 1.123457, and 2.123456 to
// five gives 2.12346. Blanks and trailing zeros go, and a value that rounds to zero loses its
// minus sign, so -0.0000001 becomes 0. A lone "-." also counts as 0, while an empty text stays
// empty and a text that is no plain number, such as 1e5, comes back unchanged.
TEST(DecimalValueFormatter, FinalTextIsTheNumberToItsFractionDigits)
{
    const struct
    {
        const char *text;
        int digits;
        const char *shown;
    } cases[] = {
            {"1 2", 6, "12"},
            {" 12.50 ", 6, "12.5"},
            {"1.12345678", 6, "1.123457"},
            {"2.123456", 5, "2.12346"},
            {"-.", 6, "0"},
            {"-0.0000001", 6, "0"},
            {"-7", 6, "-7"},
            {"", 6, ""},
            {"1e5", 6, "1e5"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A new formatter for each case, so that the digit limit of one case cannot carry over to
        // the next.
        DecimalValueFormatter formatter;
        formatter.setMaximumFractionDigits(c.digits);
        EXPECT_EQ(formatter.finalText(QString::fromLatin1(c.text)), QString::fromLatin1(c.shown));
    }
}

TEST_F(PrintPanelAccessoryControllerTest, NumberFieldsRefuseKeystrokesAsTheyAreTyped)
{
    struct Keys
    {
        const char *field;
        const char *typed;
        /// Keys after the typed text, then a space: a blank put before or into the number.
        Qt::Key thenSpaceAt;
        const char *shown;
    };

    const Keys cases[] = {
            {"tfXpels", "-", Qt::Key_unknown, "-"},
            {"tfXpels", "-.", Qt::Key_unknown, "-."},
            {"tfXpels", ".", Qt::Key_unknown, "."},
            {"tfXpels", "-12.5", Qt::Key_unknown, "-12.5"},
            {"tfXpels", "12", Qt::Key_Home, " 12"},
            {"tfYpels", "12", Qt::Key_Left, "1 2"},
            {"tfYpels", "1e5", Qt::Key_unknown, "15"},
            {"tfYpels", "+1", Qt::Key_unknown, "1"},
            {"tfYpels", "1,5", Qt::Key_unknown, "15"},
            {"tfYpels", "1-", Qt::Key_unknown, "1"},
            {"tfYpels", "1.2.3", Qt::Key_unknown, "1.23"},
            {"paperUnitNum", "0", Qt::Key_unknown, ""},
            {"paperUnitNum", ".", Qt::Key_unknown, ""},
            {"paperUnitNum", "-", Qt::Key_unknown, ""},
            {"paperUnitNum", "0.0", Qt::Key_unknown, ""},
            {"drawingUnitNum", "5.2", Qt::Key_unknown, "5.2"},
            {"drawingUnitNum", "-5", Qt::Key_unknown, "5"},
    };
    for (const Keys &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        auto *field = accessoryOutlet<QLineEdit>(view, c.field);
        ASSERT_NE(field, nullptr);
        accessoryEmptyField(field);
        // This holds for the unit fields too because their validator accepts an empty text; if it
        // did not, the deletion would be refused and the old number would mix with the typed one.
        EXPECT_TRUE(field->text().isEmpty());
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        // Key_unknown marks a case without further keys. Otherwise the key moves the cursor first:
        // after 12, Home puts the blank in front (" 12") and Left puts it between the digits ("1
        // 2").
        if (c.thenSpaceAt != Qt::Key_unknown) {
            QTest::keyClick(field, c.thenSpaceAt);
            QTest::keyClick(field, Qt::Key_Space);
        }
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
    }
}

TEST_F(PrintPanelAccessoryControllerTest, ReturnHandsTheFieldsNumberToTheManager)
{
    const struct
    {
        const char *field;
        const char *typed;
        // A pointer to the manager's string that belongs to the field, so one loop also catches a
        // field that writes into another field's value.
        QString PvPlotDataManager::*text;
        const char *handed;
    } cases[] = {
            {"tfXpels", "1.12345678", &PvPlotDataManager::m_strOffsetX, "1.123457"},
            {"tfYpels", "-2.5", &PvPlotDataManager::m_strOffsetY, "-2.5"},
            {"paperUnitNum", "2.123456", &PvPlotDataManager::m_strPaperUnits, "2.12346"},
            {"drawingUnitNum", "25.4", &PvPlotDataManager::m_strDrawingUnits, "25.4"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        auto *field = accessoryOutlet<QLineEdit>(view, c.field);
        ASSERT_NE(field, nullptr);
        accessoryEmptyField(field);
        QTest::keyClicks(field, QString::fromLatin1(c.typed));
        // Set apart from the typed text so that the refresh after the action shows.
        manager.m_strUnitLabel = QStringLiteral("Inch");
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(manager.*c.text, QString::fromLatin1(c.handed));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.handed));
        EXPECT_EQ(accessoryOutlet<QLabel>(view, "tfPrintUnit2")->text(), QStringLiteral("Inch"));
        manager.m_strUnitLabel = QStringLiteral("Millimeter");
    }

    // A blank between digits is read as one number, as the manager reads it.
    auto *offsetY = accessoryOutlet<QLineEdit>(view, "tfYpels");
    accessoryEmptyField(offsetY);
    QTest::keyClicks(offsetY, QStringLiteral("12"));
    // The field holds "1 2" when Return is pressed; the blank is removed on the way to the
    // manager, which gets "12".
    QTest::keyClick(offsetY, Qt::Key_Left);
    QTest::keyClick(offsetY, Qt::Key_Space);
    QTest::keyClick(offsetY, Qt::Key_Return);
    EXPECT_EQ(manager.m_strOffsetY, QStringLiteral("12"));
}

TEST_F(PrintPanelAccessoryControllerTest, LeavingAFieldHandsItOverOnlyAfterTyping)
{
    // Keyboard focus belongs to the active window. Without this the setFocus calls below might not
    // send the focus-in and focus-out events on which the handing over depends.
    QApplication::setActiveWindow(&view);
    auto *paper = accessoryOutlet<QLineEdit>(view, "paperUnitNum");
    auto *drawing = accessoryOutlet<QLineEdit>(view, "drawingUnitNum");
    ASSERT_NE(paper, nullptr);
    ASSERT_NE(drawing, nullptr);

    // The manager's own value moved on since the display: passing through must not bring back
    // the shown "1" (that would turn the scale into Custom for nothing).
    manager.m_strPaperUnits = QStringLiteral("9");
    paper->setFocus();
    drawing->setFocus();
    EXPECT_EQ(manager.m_strPaperUnits, QStringLiteral("9"));

    paper->setFocus();
    // End drops any selection and puts the cursor behind the shown "1", so the typed 0 makes 10.
    // The result comes from the field's text, not from the 9 the manager holds by now.
    QTest::keyClick(paper, Qt::Key_End);
    QTest::keyClicks(paper, QStringLiteral("0"));
    drawing->setFocus();
    EXPECT_EQ(manager.m_strPaperUnits, QStringLiteral("10"));

    // An edit still open when the tab refreshes is handed over first, not overwritten.
    QTest::keyClicks(drawing, QStringLiteral("5"));
    // Needed for the check to mean anything: a field that had already lost the focus would have
    // handed its text over before the refresh. The shown 2 with the typed 5 makes 25, and a
    // refresh that wrote first would put the 2 back.
    ASSERT_TRUE(drawing->hasFocus());
    view.updateViewDisplay();
    EXPECT_EQ(manager.m_strDrawingUnits, QStringLiteral("25"));
    EXPECT_EQ(drawing->text(), QStringLiteral("25"));
}

// Fitting to the paper takes the scale choice and both unit numbers out of the user's hands, and
// centring does the same with both offsets. A second click has to give them back, so each box is
// clicked twice and the manager's flags are checked along with the controls.
TEST_F(PrintPanelAccessoryControllerTest, CheckBoxesWriteTheirFlagsAndTheControlsTheyRule)
{
    auto *fit = accessoryOutlet<QCheckBox>(view, "btnFitPaper");
    auto *scale = accessoryOutlet<QComboBox>(view, "pBtnPrintScale");
    auto *paper = accessoryOutlet<QLineEdit>(view, "paperUnitNum");
    auto *drawing = accessoryOutlet<QLineEdit>(view, "drawingUnitNum");
    ASSERT_TRUE(fit && scale && paper && drawing);
    accessoryClickBox(fit);
    EXPECT_TRUE(manager.m_bFitToPaper);
    EXPECT_FALSE(manager.m_bScaleChoiceEnabled);
    EXPECT_FALSE(manager.m_bUnitNumbersEnabled);
    EXPECT_FALSE(scale->isEnabled());
    EXPECT_FALSE(paper->isEnabled());
    EXPECT_FALSE(drawing->isEnabled());
    accessoryClickBox(fit);
    EXPECT_FALSE(manager.m_bFitToPaper);
    EXPECT_TRUE(scale->isEnabled());
    EXPECT_TRUE(paper->isEnabled());
    EXPECT_TRUE(drawing->isEnabled());

    auto *centre = accessoryOutlet<QCheckBox>(view, "btnCenterOnPaper");
    auto *offsetX = accessoryOutlet<QLineEdit>(view, "tfXpels");
    auto *offsetY = accessoryOutlet<QLineEdit>(view, "tfYpels");
    ASSERT_TRUE(centre && offsetX && offsetY);
    accessoryClickBox(centre);
    EXPECT_TRUE(manager.m_bCenterPlot);
    EXPECT_FALSE(manager.m_bOffsetEnabled);
    EXPECT_FALSE(offsetX->isEnabled());
    EXPECT_FALSE(offsetY->isEnabled());
    accessoryClickBox(centre);
    EXPECT_FALSE(manager.m_bCenterPlot);
    EXPECT_TRUE(offsetX->isEnabled());
    EXPECT_TRUE(offsetY->isEnabled());

    // Lineweight scaling changes nothing else the tab shows, so it does not refresh.
    auto *weights = accessoryOutlet<QCheckBox>(view, "btnLineWeights");
    ASSERT_NE(weights, nullptr);
    // A value the field does not show yet: a refresh after the click would replace its 0.5 with
    // 99.
    manager.m_strOffsetX = QStringLiteral("99");
    accessoryClickBox(weights);
    EXPECT_TRUE(manager.m_bScaleLineweights);
    EXPECT_EQ(offsetX->text(), QStringLiteral("0.5"));
}

// Each key moves one box from its filled index: page setup from 0 down to 1, plot area from 1 to
// the first, scale from 2 to the last, unit from 0 to 1, view from 1 up to 0. The plot area goes
// to "Display" and not to "Window", because choosing the window ends the dialog's run and the
// count of stopModal signals must stay at zero.
TEST_F(PrintPanelAccessoryControllerTest, AChoiceWritesItsIndexAndRefreshes)
{
    const struct
    {
        const char *choice;
        Qt::Key key;
        int PvPlotDataManager::*index;
        int chosen;
    } cases[] = {
            {"popBtnPageSetup", Qt::Key_Down, &PvPlotDataManager::m_nPageSetupIndex, 1},
            {"pBtnPlotArea", Qt::Key_Home, &PvPlotDataManager::m_nPlotAreaIndex, 0},
            {"pBtnPrintScale", Qt::Key_End, &PvPlotDataManager::m_nScaleIndex, 3},
            {"pBtnUnit", Qt::Key_Down, &PvPlotDataManager::m_nUnitIndex, 1},
            {"pBtnSaveView", Qt::Key_Up, &PvPlotDataManager::m_nViewIndex, 0},
    };

    QSignalSpy stops(&view, &PrintPanelAccessoryController::stopModal);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.choice);
        auto *choice = accessoryOutlet<QComboBox>(view, c.choice);
        ASSERT_NE(choice, nullptr);
        manager.m_strUnitLabel = QStringLiteral("Inch");
        // A key acts as a user's choice, for which QComboBox sends activated; setCurrentIndex
        // alone does not send it.
        QTest::keyClick(choice, c.key);
        EXPECT_EQ(manager.*c.index, c.chosen);
        EXPECT_EQ(accessoryOutlet<QLabel>(view, "tfPrintUnit1")->text(), QStringLiteral("Inch"));
        manager.m_strUnitLabel = QStringLiteral("Millimeter");
    }
    EXPECT_EQ(stops.count(), 0);
}

TEST_F(PrintPanelAccessoryControllerTest, NewPageSetupShowsTheManagersListAgain)
{
    // The manager's list grows after the tab has shown it: index 3 is now "ps2", where the tab
    // still has "Import...". Finding the new list and index in the box later proves that they were
    // read from the manager again.
    manager.m_pageSetupList =
            QStringList{QStringLiteral("<None>"), QStringLiteral("<Previous Plot>"),
                        QStringLiteral("ps1"), QStringLiteral("ps2"), QStringLiteral("Import...")};
    manager.m_nPageSetupIndex = 3;
    manager.m_strOffsetX = QStringLiteral("99");
    auto *add = accessoryOutlet<QPushButton>(view, "btnNew");
    auto *setups = accessoryOutlet<QComboBox>(view, "popBtnPageSetup");
    ASSERT_TRUE(add && setups);
    // The name is asked for in a dialog of its own; without a drawing nothing is stored.
    int asked = 0;
    // Set up before the click, because the click returns only after the name dialog has closed.
    // The answer is false for any other modal window and true once the name dialog has been dealt
    // with.
    pvPrintWhenModal([&asked](QWidget *modal) {
        auto *dialog = qobject_cast<PvNewNamePlotSettingsDlg *>(modal);
        if (!dialog)
            return false;
        ++asked;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("newEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!name || !buttons) {
            // Without its field or buttons the dialog still has to be closed, or the click that
            // opened it would not return.
            dialog->reject();
            return true;
        }
        QTest::keyClicks(name, QStringLiteral("ps3"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return true;
    });
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    // The typed ps3 is missing from the expected list on purpose: the box shows what the manager
    // holds, not what was entered.
    EXPECT_EQ(accessoryItems(setups), manager.m_pageSetupList);
    EXPECT_EQ(setups->currentIndex(), 3);
    // Only the page-setup choice is shown again.
    EXPECT_EQ(accessoryOutlet<QLineEdit>(view, "tfXpels")->text(), QStringLiteral("0.5"));
}

// A tab that has been given no manager must get through a click, typing, Return and both refresh
// calls without using one. The typed "1e" ends as "1", since the e is refused, and no refresh
// empties the field.
TEST(PrintPanelAccessoryController, WithoutAManagerTheControlsStayAsTheFormHasThem)
{
    PrintPanelAccessoryController view;
    view.show();
    auto *areas = accessoryOutlet<QComboBox>(view, "pBtnPlotArea");
    auto *offsetX = accessoryOutlet<QLineEdit>(view, "tfXpels");
    auto *fit = accessoryOutlet<QCheckBox>(view, "btnFitPaper");
    ASSERT_TRUE(areas && offsetX && fit);
    EXPECT_EQ(areas->count(), 0);
    QSignalSpy stops(&view, &PrintPanelAccessoryController::stopModal);
    accessoryClickBox(fit);
    QTest::keyClicks(offsetX, QStringLiteral("1e"));
    QTest::keyClick(offsetX, Qt::Key_Return);
    view.updateViewDisplay();
    view.updatePageSetupUI();
    // The validators are on all the same.
    EXPECT_EQ(offsetX->text(), QStringLiteral("1"));
    EXPECT_EQ(stops.count(), 0);
}

/// The tab over a manager bound to an active drawing document.
class PrintPanelAccessoryDocumentTest : public PvPrintDocumentTest
{};

TEST_F(PrintPanelAccessoryDocumentTest, ShowsTheManagersListsChoicesTextsAndStates)
{
    PvPlotDataManager manager;
    (void)manager.initPlotData();
    // Filled after initPlotData, so that whatever the document supplied is replaced by the known
    // lists and values.
    accessoryFillManager(manager);
    // The page setup chosen before a window pick stays chosen when the tab comes back.
    manager.m_nPageSetupIndex = 2;
    // Neither this index nor the page setup's is 0, the index a combo box takes by itself when its
    // first entry is added, so the checks below show that the manager's choice was applied.
    manager.m_nUnitIndex = 1;
    PrintPanelAccessoryController view;
    view.setPlotDataManager(&manager);
    view.show();

    const struct
    {
        const char *name;
        QStringList items;
        int current;
    } choices[] = {
            {"popBtnPageSetup", manager.m_pageSetupList, 2},
            {"pBtnPlotArea", manager.m_plotAreaList, 1},
            {"pBtnPrintScale", manager.m_scaleList, 2},
            {"pBtnUnit", {QStringLiteral("Millimeter"), QStringLiteral("Inch")}, 1},
            {"pBtnSaveView", manager.m_viewList, 1},
    };

    for (const auto &c : choices) {
        SCOPED_TRACE(c.name);
        auto *choice = accessoryOutlet<QComboBox>(view, c.name);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(accessoryItems(choice), c.items);
        EXPECT_EQ(choice->currentIndex(), c.current);
    }

    const struct
    {
        const char *name;
        const char *text;
    } texts[] = {
            {"paperUnitNum", "1"}, {"drawingUnitNum", "2"}, {"tfXpels", "0.5"}, {"tfYpels", "-3"}};

    for (const auto &t : texts)
        EXPECT_EQ(accessoryOutlet<QLineEdit>(view, t.name)->text(), QString::fromLatin1(t.text))
                << t.name;
    // Both labels follow the manager's unit label and not the unit box, which stands on "Inch"
    // here.
    EXPECT_EQ(accessoryOutlet<QLabel>(view, "tfPrintUnit1")->text(), QStringLiteral("Millimeter"));
    EXPECT_EQ(accessoryOutlet<QLabel>(view, "tfPrintUnit2")->text(), QStringLiteral("Millimeter"));

    // Each flag of the manager rules its control, in both states.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        manager.m_bUnitChoiceEnabled = manager.m_bScaleChoiceEnabled = on;
        manager.m_bUnitNumbersEnabled = manager.m_bLineweightScalingEnabled = on;
        manager.m_bFitEnabled = manager.m_bOffsetEnabled = manager.m_bCenterEnabled = on;
        // In the on pass fit is checked while the scale stays enabled, a combination that a click
        // on the box would not leave. The display has to take each flag as it stands and not work
        // one out from another.
        manager.m_bScaleLineweights = manager.m_bFitToPaper = manager.m_bCenterPlot = on;
        manager.m_bWindowButtonShown = manager.m_bViewListShown = on;
        // The flags were written straight into the manager, so the controls follow only with this
        // call.
        view.updateViewDisplay();
        for (const char *name :
             {"pBtnUnit", "pBtnPrintScale", "paperUnitNum", "drawingUnitNum", "btnLineWeights",
              "btnFitPaper", "tfXpels", "tfYpels", "btnCenterOnPaper"})
            EXPECT_EQ(accessoryOutlet<QWidget>(view, name)->isEnabled(), on) << name;
        for (const char *name : {"btnLineWeights", "btnFitPaper", "btnCenterOnPaper"})
            EXPECT_EQ(accessoryOutlet<QCheckBox>(view, name)->isChecked(), on) << name;
        // isHidden tells the control's own state; isVisible would also depend on whether its
        // parents are shown.
        EXPECT_EQ(accessoryOutlet<QPushButton>(view, "btnChooseWindow")->isHidden(), !on);
        EXPECT_EQ(accessoryOutlet<QComboBox>(view, "pBtnSaveView")->isHidden(), !on);
    }
}

// Both ways to a window pick are tried, the list entry and the button. Each must send stopModal
// once, so the count goes from 1 to 2, while the record's plot type stays what it was before.
TEST_F(PrintPanelAccessoryDocumentTest, WindowEndsTheRunForThePickAndLeavesTheAreaToTheDialog)
{
    PvPlotDataManager manager;
    (void)manager.initPlotData();
    accessoryFillManager(manager);
    manager.m_bWindowButtonShown = true;
    PrintPanelAccessoryController view;
    view.setPlotDataManager(&manager);
    view.show();
    const int plotType = record().plotType;
    QSignalSpy stops(&view, &PrintPanelAccessoryController::stopModal);

    // "Window" (the last plot area) picked from the open list with the mouse.
    auto *areas = accessoryOutlet<QComboBox>(view, "pBtnPlotArea");
    ASSERT_NE(areas, nullptr);
    // A marker again: the field must still show 0.5 after the choice, unlike after the other plot
    // areas, which refresh the tab.
    manager.m_strOffsetX = QStringLiteral("99");
    QTest::mouseClick(areas, Qt::LeftButton);
    QAbstractItemView *list = areas->view();
    ASSERT_TRUE(list->isVisible());
    // The list ignores a release that comes as fast as the second click of a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // The item's row; its width may run past the list's, so aim at the list's middle.
    const QPoint window(list->viewport()->width() / 2,
                        list->visualRect(list->model()->index(4, 0)).center().y());
    // The open list marks the row under the pointer and takes the marked row on release, so the
    // pointer is brought onto "Window" before the click.
    QTest::mouseMove(list->viewport(), window);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, window);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(manager.m_nPlotAreaIndex, 4);
    EXPECT_EQ(stops.count(), 1);
    // The area is not applied here (the dialog applies it once the run has ended), and the tab
    // is not refreshed.
    EXPECT_EQ(record().plotType, plotType);
    EXPECT_EQ(accessoryOutlet<QLineEdit>(view, "tfXpels")->text(), QStringLiteral("0.5"));

    auto *pick = accessoryOutlet<QPushButton>(view, "btnChooseWindow");
    ASSERT_NE(pick, nullptr);
    // The button asks for a new pick while "Window" is already chosen, so the index stays at 4 and
    // just the signal is added.
    QTest::mouseClick(pick, Qt::LeftButton);
    EXPECT_EQ(stops.count(), 2);
    EXPECT_EQ(manager.m_nPlotAreaIndex, 4);
    EXPECT_EQ(record().plotType, plotType);
}
