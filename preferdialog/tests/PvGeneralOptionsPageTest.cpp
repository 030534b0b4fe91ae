// The General page: what it shows of its settings, what apply() writes back, and the ranges
// its fields take.

#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "PvGsTestFakes.h"
#include "PvPreferDialog.h"
#include "PvPreferencesTestSupport.h"
#include "PvTestActiveDocument.h"
#include "TavoGraphics.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

// Drives a General page without its dialog: a test stores settings, has the page create and fill
// its widget, edits the controls by hand, calls apply() and reads the settings back. The fixture
// holds the settings scope, the parent widget and one page, and its helper collects the controls
// by object name. Filling happens while the widget is created, so a stored value has to be in
// place before that call. Tests that need a fresh reading make a second page under the same
// parent. The tool bar boxes are checked through these three keys, the other fields through system
// and registry variables or the configuration-data manager.
const QString kToolSetsKey = QStringLiteral("ribbonWidget_toolbar/visible");
const QString kCommandLineKey = QStringLiteral("commandLine_toolbar/visible");
const QString kStatusBarKey = QStringLiteral("toolControls_toolbar/visible");

// Graphics whose active view the test sets.
class ShownViewGraphics : public TavoGraphics
{
public:
    // Null until a test sets the pointer, which then stands for no active view.
    KtGsView *activeGsView() const override { return view; }

    // Not owned: the test keeps the view alive for as long as these graphics are in use.
    PvGsViewImpl *view = nullptr;
};

// Members are destroyed in reverse order: the page goes first, then the parent with the widgets
// under it, and the settings scope last, so the settings outlive the page that uses them.
class PvGeneralOptionsPageTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs on settings that did
    // not start.
    void SetUp() override { ASSERT_TRUE(scope.started()); }

    // The page's widget, made and filled under a parent as the dialog does it, and its controls
    // by their names.
    struct Controls
    {
        // These pointers belong to the page's widget tree and dangle once that widget is deleted.
        // Each member bears the object name it is looked up by.
        QCheckBox *m_DisToolSetsCheckBox;
        QCheckBox *m_DisCmdLineCheckBox;
        QCheckBox *m_DisSatBarCheckBox;
        QLineEdit *m_ArcAndCirSmoothLineEdit;
        QCheckBox *m_PanAndZoomRasteImageCheckBox;
        QCheckBox *m_NotDisHatZoomCheckBox;
        QLineEdit *m_CrosshairSizeLineEdit;
        QComboBox *m_CrosshairColorComboBox;
        QLabel *label_5;
        QLineEdit *m_ObjSelOfGripLineEdit;
        QLineEdit *m_NumOfRecFilesLineEdit;
    };

    // Static and given its page, so that a test can also fill a page other than the fixture's own.
    static Controls controlsOf(PvGeneralOptionsPage &filled, QWidget *parent)
    {
        QWidget *widget = filled.createPage(parent);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return one.
        EXPECT_NE(widget, nullptr);
        const auto child = [widget](auto *&control, const char *name) {
            // The child's type is taken from the member it is stored in: for a QCheckBox * member
            // this is findChild<QCheckBox *>. A control of the right name but another class
            // therefore comes back null and fails the check below.
            control = widget->findChild<std::remove_reference_t<decltype(control)>>(
                    QLatin1String(name));
            EXPECT_NE(control, nullptr) << name;
        };
        Controls c{};
        child(c.m_DisToolSetsCheckBox, "m_DisToolSetsCheckBox");
        child(c.m_DisCmdLineCheckBox, "m_DisCmdLineCheckBox");
        child(c.m_DisSatBarCheckBox, "m_DisSatBarCheckBox");
        child(c.m_ArcAndCirSmoothLineEdit, "m_ArcAndCirSmoothLineEdit");
        child(c.m_PanAndZoomRasteImageCheckBox, "m_PanAndZoomRasteImageCheckBox");
        child(c.m_NotDisHatZoomCheckBox, "m_NotDisHatZoomCheckBox");
        child(c.m_CrosshairSizeLineEdit, "m_CrosshairSizeLineEdit");
        child(c.m_CrosshairColorComboBox, "m_CrosshairColorComboBox");
        child(c.label_5, "label_5");
        child(c.m_ObjSelOfGripLineEdit, "m_ObjSelOfGripLineEdit");
        child(c.m_NumOfRecFilesLineEdit, "m_NumOfRecFilesLineEdit");
        return c;
    }

    Controls createPage() { return controlsOf(page, &parent); }

    PvPreferencesTestScope scope;
    QWidget parent;
    PvGeneralOptionsPage page;
};

} // namespace

// A missing key counts as visible. apply() then stores all three states, though no box was
// touched, so the keys exist afterwards.
TEST_F(PvGeneralOptionsPageTest, WithoutToolBarKeysTheBoxesStartCheckedAndAreWrittenTrue)
{
    EXPECT_EQ(page.name(), QStringLiteral("General"));
    const Controls ui = createPage();
    EXPECT_TRUE(ui.m_DisToolSetsCheckBox->isChecked());
    EXPECT_TRUE(ui.m_DisCmdLineCheckBox->isChecked());
    EXPECT_TRUE(ui.m_DisSatBarCheckBox->isChecked());

    page.apply();
    for (const QString &key : {kToolSetsKey, kCommandLineKey, kStatusBarKey}) {
        SCOPED_TRACE(key.toStdString());
        const QVariant value = PvPreferencesTestScope::uiValue(key);
        // An invalid QVariant also converts to false, so this check tells a key that was not
        // written from one written as false.
        ASSERT_TRUE(value.isValid());
        EXPECT_TRUE(value.toBool());
    }
}

TEST_F(PvGeneralOptionsPageTest, ToolBarBoxesShowTheirKeysAndWriteTheirState)
{
    // One key alone is stored, so the other two boxes show the default beside it.
    PvPreferencesTestScope::setUiValue(kCommandLineKey, false);
    const Controls ui = createPage();
    EXPECT_TRUE(ui.m_DisToolSetsCheckBox->isChecked());
    EXPECT_FALSE(ui.m_DisCmdLineCheckBox->isChecked());
    EXPECT_TRUE(ui.m_DisSatBarCheckBox->isChecked());

    ui.m_DisToolSetsCheckBox->setChecked(false);
    ui.m_DisCmdLineCheckBox->setChecked(true);
    page.apply();
    EXPECT_FALSE(PvPreferencesTestScope::uiValue(kToolSetsKey).toBool());
    EXPECT_TRUE(PvPreferencesTestScope::uiValue(kCommandLineKey).toBool());
    // This box was not touched and had no key; true here shows that apply() stored it along with
    // the changed ones.
    EXPECT_TRUE(PvPreferencesTestScope::uiValue(kStatusBarKey).toBool());
}

// The box is the inverse of the variable: 0 shows checked, and a cleared box is written as 1.
TEST_F(PvGeneralOptionsPageTest, RasterDisplayZeroShowsCheckedAndClearingItWritesOne)
{
    ASSERT_TRUE(PvPreferencesTestScope::setShortSysvar(L"RTDISPLAY", 0));
    const Controls ui = createPage();
    EXPECT_TRUE(ui.m_PanAndZoomRasteImageCheckBox->isChecked());

    ui.m_PanAndZoomRasteImageCheckBox->setChecked(false);
    page.apply();
    EXPECT_EQ(PvPreferencesTestScope::shortSysvar(L"RTDISPLAY"), 1);

    // And back: a page filled from 1 shows the box clear, and checking it writes 0.
    PvGeneralOptionsPage second;
    // Both widgets now hang under the same parent with the same child names. The lookup starts at
    // the new page's own widget, so it cannot pick up a control of the first.
    const Controls secondUi = controlsOf(second, &parent);
    EXPECT_FALSE(secondUi.m_PanAndZoomRasteImageCheckBox->isChecked());
    secondUi.m_PanAndZoomRasteImageCheckBox->setChecked(true);
    second.apply();
    EXPECT_EQ(PvPreferencesTestScope::shortSysvar(L"RTDISPLAY"), 0);
}

// The box is the variable the graphics read while a real-time zoom runs: checked hides hatches
// (ZOOMDISPHATCH 0).
TEST_F(PvGeneralOptionsPageTest, HatchWhileZoomingBoxShowsAndTogglesZoomDisplayHatch)
{
    // Both directions in one loop: stored 0 shows checked, is cleared and gives 1; stored 1 shows
    // clear, is checked and gives 0. Hence the expected 1 - stored.
    for (const int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        ASSERT_TRUE(PvPreferencesTestScope::setShortSysvar(L"ZOOMDISPHATCH", stored));
        PvGeneralOptionsPage shown;
        const Controls ui = controlsOf(shown, &parent);
        EXPECT_EQ(ui.m_NotDisHatZoomCheckBox->isChecked(), stored == 0);
        ui.m_NotDisHatZoomCheckBox->setChecked(stored != 0);
        shown.apply();
        EXPECT_EQ(PvPreferencesTestScope::shortSysvar(L"ZOOMDISPHATCH"), 1 - stored);
    }
}

TEST_F(PvGeneralOptionsPageTest, FieldsShowTheirVariablesAndApplyWritesTheirNumbers)
{
    // Values are stored before the page is created, since that is when the fields are filled. The
    // recent-file count goes through the registry variable helpers, the other two through the
    // short system variable helpers.
    ASSERT_TRUE(PvPreferencesTestScope::setShortSysvar(L"CURSORSIZE", 20));
    ASSERT_TRUE(PvPreferencesTestScope::setShortSysvar(L"GRIPOBJLIMIT", 300));
    ASSERT_TRUE(PvPreferencesTestScope::setRegVar(L"MRUFILECNT", 5));
    const Controls ui = createPage();
    EXPECT_EQ(ui.m_CrosshairSizeLineEdit->text(), QStringLiteral("20"));
    EXPECT_EQ(ui.m_ObjSelOfGripLineEdit->text(), QStringLiteral("300"));
    EXPECT_EQ(ui.m_NumOfRecFilesLineEdit->text(), QStringLiteral("5"));
    // No drawing view is active: the configuration-data manager answers its default percent.
    EXPECT_EQ(ui.m_ArcAndCirSmoothLineEdit->text(), QStringLiteral("1000"));
    // isHidden() and not !isVisible(): the parent is never shown, so no child is visible anyway,
    // and isHidden() alone tells that this control was hidden on purpose.
    EXPECT_TRUE(ui.m_CrosshairColorComboBox->isHidden());
    EXPECT_TRUE(ui.label_5->isHidden());

    ui.m_CrosshairSizeLineEdit->setText(QStringLiteral("50"));
    ui.m_ObjSelOfGripLineEdit->setText(QStringLiteral("250"));
    // Zero is a valid count and has to be written, not taken for an empty field.
    ui.m_NumOfRecFilesLineEdit->setText(QStringLiteral("0"));
    page.apply();
    EXPECT_EQ(PvPreferencesTestScope::shortSysvar(L"CURSORSIZE"), 50);
    EXPECT_EQ(PvPreferencesTestScope::shortSysvar(L"GRIPOBJLIMIT"), 250);
    EXPECT_EQ(PvPreferencesTestScope::regVar(L"MRUFILECNT"), 0);

    // 70000 can stand in the grip field while it is typed; its low 16 bits (4464) are within
    // GRIPOBJLIMIT's range, so it must not be written.
    ui.m_ObjSelOfGripLineEdit->setText(QStringLiteral("70000"));
    // setText() does not run the validator, so the number reaches apply() as it stands. Both
    // variables must keep the 250 and 50 written by the previous apply().
    ui.m_CrosshairSizeLineEdit->setText(QStringLiteral("65566")); // low 16 bits: 30
    page.apply();
    EXPECT_EQ(PvPreferencesTestScope::shortSysvar(L"GRIPOBJLIMIT"), 250);
    EXPECT_EQ(PvPreferencesTestScope::shortSysvar(L"CURSORSIZE"), 50);
}

// Keys are sent one by one, so the validator judges each intermediate text. For "12" in a 0 to 9
// field the "1" is accepted and the "2" refused, leaving "1"; for "-5" the sign is refused because
// the range starts at 0, leaving "5".
TEST_F(PvGeneralOptionsPageTest, TypedInputStaysInEachFieldsRange)
{
    const Controls ui = createPage();

    // A number of no more digits than the top is still being typed (intermediate): it stays in
    // the field but is not acceptable input; one digit more is refused.
    const struct
    {
        const char *name;
        QLineEdit *edit;
        int bottom;
        int top;
        const char *typed;
        const char *shown;
        // What hasAcceptableInput() answers for the text that is left: "150" may stand in the
        // crosshair field but is above 100, so it is false.
        bool acceptable;
    } cases[] = {
            {"recent files take one digit", ui.m_NumOfRecFilesLineEdit, 0, 9, "12", "1", true},
            {"no recent files", ui.m_NumOfRecFilesLineEdit, 0, 9, "0", "0", true},
            {"crosshair at its top", ui.m_CrosshairSizeLineEdit, 1, 100, "100", "100", true},
            {"crosshair above it", ui.m_CrosshairSizeLineEdit, 1, 100, "150", "150", false},
            {"crosshair too long", ui.m_CrosshairSizeLineEdit, 1, 100, "1500", "150", false},
            {"grip limit too long", ui.m_ObjSelOfGripLineEdit, 0, 32767, "400000", "40000", false},
            {"smoothness at its top", ui.m_ArcAndCirSmoothLineEdit, 0, 65535, "65535", "65535",
             true},
            {"smoothness above 16 bits", ui.m_ArcAndCirSmoothLineEdit, 0, 65535, "70000", "70000",
             false},
            {"smoothness too long", ui.m_ArcAndCirSmoothLineEdit, 0, 65535, "700000", "70000",
             false},
            {"smoothness not negative", ui.m_ArcAndCirSmoothLineEdit, 0, 65535, "-5", "5", true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto *validator = qobject_cast<const QIntValidator *>(c.edit->validator());
        ASSERT_NE(validator, nullptr);
        EXPECT_EQ(validator->bottom(), c.bottom);
        EXPECT_EQ(validator->top(), c.top);
        // The validators are children of the page's widget and are deleted along with it.
        EXPECT_EQ(validator->parent(), page.widget());
        // Drops the text the page was filled with; otherwise the keys would be added to it and the
        // digit limit reached too early.
        c.edit->clear();
        QTest::keyClicks(c.edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(c.edit->hasAcceptableInput(), c.acceptable);
    }
}

// Calls the focus-loss checks directly instead of moving the focus. The text is put in with
// setText(), which passes by the validator, so numbers such as 10 or -1 that typing would not
// leave in the field can reach the check.
TEST_F(PvGeneralOptionsPageTest, RangeChecksWarnOutsideTheirRange)
{
    const Controls ui = createPage();
    PvGeneralOptionsWidget *widget = page.widget();

    const struct
    {
        const char *name;
        // A pointer to member, so that one loop can call a different check for each case.
        void (PvGeneralOptionsWidget::*slot)();
        QLineEdit *edit;
        const char *text;
        const char *warning; // empty: none
    } cases[] = {
            {"nine files", &PvGeneralOptionsWidget::OnKillfocusRecentFileNum,
             ui.m_NumOfRecFilesLineEdit, "9", ""},
            {"ten files", &PvGeneralOptionsWidget::OnKillfocusRecentFileNum,
             ui.m_NumOfRecFilesLineEdit, "10", "Please enter an interger between 0 to 9."},
            {"negative count", &PvGeneralOptionsWidget::OnKillfocusRecentFileNum,
             ui.m_NumOfRecFilesLineEdit, "-1", "Please enter an interger between 0 to 9."},
            {"grip limit at top", &PvGeneralOptionsWidget::OnKillfocusGripObjLimit,
             ui.m_ObjSelOfGripLineEdit, "32767", ""},
            {"grip limit above", &PvGeneralOptionsWidget::OnKillfocusGripObjLimit,
             ui.m_ObjSelOfGripLineEdit, "32768", "Please enter an interger between 0 to 32767."},
            {"crosshair zero", &PvGeneralOptionsWidget::OnKillfocusCrosshairSize,
             ui.m_CrosshairSizeLineEdit, "0", ""},
            {"crosshair above", &PvGeneralOptionsWidget::OnKillfocusCrosshairSize,
             ui.m_CrosshairSizeLineEdit, "101", "Please enter an interger between 0 to 100."},
            {"not a number", &PvGeneralOptionsWidget::OnKillfocusCrosshairSize,
             ui.m_CrosshairSizeLineEdit, "abc", ""},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.edit->setText(QString::fromLatin1(c.text));
        QString shown = QStringLiteral("(none)");
        // Queued before the call because a warning blocks in its own event loop: the timer fires
        // inside that loop, notes the box's text and closes it. Without it the check would not
        // return.
        QTimer::singleShot(0, widget, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Copied before the box is closed; the lambda writes to a local of this loop pass, so
            // the timer has to fire before the pass ends.
            shown = box->text();
            EXPECT_TRUE(box->windowTitle().isEmpty());
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            box->done(QMessageBox::Ok);
        });
        (widget->*c.slot)();
        QCoreApplication::processEvents(); // the timer of a check that showed nothing
        // An empty warning text stands for no box, in which case the placeholder must still be
        // there.
        EXPECT_EQ(shown, *c.warning ? QString::fromLatin1(c.warning) : QStringLiteral("(none)"));
    }
}

TEST_F(PvGeneralOptionsPageTest, WithoutItsWidgetThePageReadsAndWritesNothing)
{
    // No widget has been created yet: filling reports false, and apply() must leave the keys
    // absent rather than write defaults.
    EXPECT_FALSE(page.OnInitDialog());
    page.apply();
    EXPECT_FALSE(PvPreferencesTestScope::uiValue(kToolSetsKey).isValid());

    auto *owner = new QWidget;
    page.createPage(owner);
    // The parent deletes the page's widget while the page lives on. The page has to notice this
    // and answer null, or the calls below would use a deleted widget.
    delete owner;
    EXPECT_EQ(page.widget(), nullptr);
    EXPECT_FALSE(page.OnInitDialog());
    page.apply();
    EXPECT_FALSE(PvPreferencesTestScope::uiValue(kToolSetsKey).isValid());
}

TEST_F(PvGeneralOptionsPageTest, SmoothnessIsThePercentOfTheShownViewportAndKeepsItsValue)
{
    // A viewport record of the model space, shown by the active document's view.
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(scope.database()->getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbViewportTableRecord;
    ASSERT_EQ(record->setName(L"PvSmoothness"), Tavo::eOk);
    record->setCircleSides(250);
    KtDbObjectId recordId;
    // The record is added to the table first, which yields the id, and both are closed before the
    // view is told to show that id.
    ASSERT_EQ(table->add(recordId, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();
    PvFakeGsView view;
    view.setShownObject(recordId);
    ShownViewGraphics graphics;
    graphics.view = &view;
    PvTestActiveDocument document;
    // The chain runs from document to graphics to view to record. The locals are declared in the
    // opposite order, so the document is destroyed before the graphics and view it refers to.
    document.activeGraphics = &graphics;
    ITavoConfigDataManager *config = getConfigDataManager();

    const Controls ui = createPage();
    // The field shows the 250 circle sides of the record, not the 1000 it shows when no view is
    // active.
    EXPECT_EQ(ui.m_ArcAndCirSmoothLineEdit->text(), QStringLiteral("250"));

    const struct
    {
        const char *name;
        const char *text;
        // The percent expected after apply(). The cases share one page and one record, so a
        // refused text leaves the 400 of the first case in place.
        int percent;
    } cases[] = {
            {"a percent", "400", 400},
            // Its low 16 bits would be 4464: a number that does not fit is not written.
            {"above 16 bits", "70000", 400},
            {"16 bits and above", "65536", 400},
            {"negative", "-1", 400},
            {"the manager's own range", "500", 500},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui.m_ArcAndCirSmoothLineEdit->setText(QString::fromLatin1(c.text));
        page.apply();
        EXPECT_EQ(config->getZoomPercent(), c.percent);
    }
}
