// The options dialog: its tabs and buttons, the roads of OK, Cancel and Escape, and the
// ownership of its pages.

#include "PvPreferDialog.h"
#include "PvPreferencesTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the recording pages saw, in order.
struct Journal
{
    std::vector<std::string> entries;
    // Raised by the page destructor, while the count below is raised by the destroyed signal of
    // the page's widget. Both write here during teardown, so a journal must be declared before the
    // dialog that uses it.
    int pagesDeleted = 0;
    int widgetsDeleted = 0;
};

// MRUFILECNT as the configuration store holds it, "-" before it was ever saved.
std::string storedRecentFiles()
{
    std::int32_t value = 0;
    // The "-" keeps a variable that was never saved apart from one saved as 0.
    return PvPreferencesTestScope::storedRegVar(L"MRUFILECNT", value) ? std::to_string(value)
                                                                      : std::string("-");
}

// A page that writes down each call, with the configuration store's MRUFILECNT at that moment.
class RecordingPage : public PvOptionsPageInterface
{
public:
    // An empty onApply is allowed: apply tests it before calling.
    RecordingPage(const char *title, Journal &journal, std::function<void()> onApply = {})
        : m_title(title), m_journal(journal), m_onApply(std::move(onApply))
    {}

    ~RecordingPage() override { ++m_journal.pagesDeleted; }

    QString name() const override { return QString::fromLatin1(m_title.c_str()); }

    QWidget *createPage(QWidget *parent) override
    {
        m_journal.entries.push_back("create " + m_title);
        auto *widget = new QWidget(parent);
        // The slot captures the journal's address and not the page, so it stays valid when the
        // widget is destroyed after its page.
        Journal *journal = &m_journal;
        QObject::connect(widget, &QObject::destroyed, [journal] { ++journal->widgetsDeleted; });
        return widget;
    }

    void apply() override
    {
        // The change comes before the entry, so the entry would show it if setting the variable
        // alone wrote to the store. "apply General -" therefore means that the 7 has not been
        // saved yet.
        if (m_onApply)
            m_onApply();
        m_journal.entries.push_back("apply " + m_title + " " + storedRecentFiles());
    }

    void finish() override
    {
        // The store is read at the moment of the call, so the number tells whether the save came
        // before this finish.
        m_journal.entries.push_back("finish " + m_title + " " + storedRecentFiles());
    }

private:
    std::string m_title;
    Journal &m_journal;
    std::function<void()> m_onApply;
};

// The dialog over two recording pages; the first changes MRUFILECNT to 7 when it applies.
class RecordingDialog : public PvPreferencesdialog
{
public:
    // Hands the base a factory in place of its own pages. The pages are created with plain new and
    // the dialog deletes them; the journal is held by reference and must outlive it.
    explicit RecordingDialog(Journal &journal)
        : PvPreferencesdialog(nullptr, [&journal] {
              return PageList{new RecordingPage("General", journal,
                                                [] {
                                                    // A failed ASSERT_TRUE returns from this lambda
                                                    // only; the page still writes its entry and the
                                                    // dialog goes on.
                                                    ASSERT_TRUE(PvPreferencesTestScope::setRegVar(
                                                            L"MRUFILECNT", 7));
                                                }),
                              new RecordingPage("Files", journal)};
          })
    {}

    using PvPreferencesdialog::pages;
};

QDialogButtonBox *buttonBox(QDialog &dialog)
{
    // Searches by object name through the whole widget tree and gives null when no button box has
    // that name.
    return dialog.findChild<QDialogButtonBox *>(QStringLiteral("m_dialogButtonBox"));
}

// Runs the dialog modally; act does what the user does once it shows. A dialog that is not the
// active modal widget ends at once with -1.
int runDialog(QDialog &dialog, const std::function<void(QDialog &)> &act)
{
    // Queued before exec blocks, so it fires inside the dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        // The -1 differs from both Accepted (1) and Rejected (0), so a caller's comparison fails
        // and the test does not hang in exec.
        if (QApplication::activeModalWidget() != &dialog) {
            dialog.done(-1);
            return;
        }
        act(dialog);
    });
    return dialog.exec();
}

void clickOk(QDialog &dialog)
{
    buttonBox(dialog)->button(QDialogButtonBox::Ok)->click();
}

void clickCancel(QDialog &dialog)
{
    buttonBox(dialog)->button(QDialogButtonBox::Cancel)->click();
}

void pressEscape(QDialog &dialog)
{
    // The key goes to the dialog itself, where QDialog turns Escape into reject() without a click
    // on the Cancel button.
    QTest::keyClick(&dialog, Qt::Key_Escape);
}

class PvPreferencesdialogTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without its services.
    void SetUp() override { ASSERT_TRUE(scope.started()); }

    // Built anew for each test, so each one starts from an emptied store, and destroyed after the
    // dialogs local to the test body.
    PvPreferencesTestScope scope;
};

} // namespace

TEST_F(PvPreferencesdialogTest, ShowsTheGeneralAndFilesTabsAboveOkAndCancel)
{
    PvPreferencesdialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Application Preferences"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);

    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("m_optionTabWidget"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Files"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The cast gives null for another class, so this checks which page sits under the title.
    EXPECT_NE(qobject_cast<PvGeneralOptionsWidget *>(tabs->widget(0)), nullptr);
    EXPECT_NE(qobject_cast<PvFilesOptionsWidget *>(tabs->widget(1)), nullptr);

    EXPECT_EQ(buttonBox(dialog)->standardButtons(),
              QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The flags above cover standard buttons; the count also rules out an added custom one.
    EXPECT_EQ(buttonBox(dialog)->buttons().size(), 2);
    EXPECT_EQ(dialog.applyButton(), nullptr);
    EXPECT_EQ(dialog.helpButton(), nullptr);
}

TEST_F(PvPreferencesdialogTest, OkAppliesInOrderThenSavesThenFinishes)
{
    Journal journal;
    RecordingDialog dialog(journal);
    EXPECT_EQ(runDialog(dialog, clickOk), QDialog::Accepted);

    // The variable General changed reaches the store after both pages applied and before
    // either finishes.
    const std::vector<std::string> expected = {"create General",   "create Files",
                                               "apply General -",  "apply Files -",
                                               "finish General 7", "finish Files 7"};
    EXPECT_EQ(journal.entries, expected);
}

TEST_F(PvPreferencesdialogTest, CancelAndEscapeApplyNothing)
{
    const struct
    {
        const char *name;
        void (*act)(QDialog &);
        // The calls expected after the two creations. Both roads return Rejected, but Cancel
        // finishes the pages while Escape makes no page call; the "-" shows that Cancel saved
        // nothing.
        std::vector<std::string> calls;
    } cases[] = {
            {"Cancel", clickCancel, {"finish General -", "finish Files -"}},
            {"Escape", pressEscape, {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Journal journal;
        RecordingDialog dialog(journal);
        EXPECT_EQ(runDialog(dialog, c.act), QDialog::Rejected);
        std::vector<std::string> expected = {"create General", "create Files"};
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(journal.entries, expected);
    }
}

TEST_F(PvPreferencesdialogTest, OkWritesTheGeneralPageToBothStoresAndCancelWritesNothing)
{
    // Cancel must come first: the store is emptied once per test and not between cases, so values
    // saved by OK would still be found by a later Cancel.
    const struct
    {
        const char *name;
        void (*act)(QDialog &);
        int result;
        bool written;
    } cases[] = {
            {"Cancel", clickCancel, QDialog::Rejected, false},
            {"OK", clickOk, QDialog::Accepted, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvPreferencesdialog dialog;
        auto *recent = dialog.findChild<QLineEdit *>(QStringLiteral("m_NumOfRecFilesLineEdit"));
        ASSERT_NE(recent, nullptr);
        recent->setText(QStringLiteral("3"));
        auto *tree = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        ASSERT_NE(tree, nullptr);
        QTreeWidgetItem *searchPath = tree->topLevelItem(0);
        ASSERT_NE(searchPath, nullptr);
        // Even an empty search path shows one entry, the "Empty" placeholder, so there is a first
        // child to edit.
        ASSERT_GT(searchPath->childCount(), 0);
        searchPath->child(0)->setText(0, QStringLiteral("/edited/support"));

        EXPECT_EQ(runDialog(dialog, c.act), c.result);
        std::int32_t stored = 0;
        EXPECT_EQ(PvPreferencesTestScope::storedRegVar(L"MRUFILECNT", stored), c.written);
        if (c.written) {
            EXPECT_EQ(stored, 3);
        }
        EXPECT_EQ(PvPreferencesTestScope::uiValue(QStringLiteral("commandLine_toolbar/visible"))
                          .isValid(),
                  c.written);
        // The Files tab's search path, its first folder edited, reaches the configuration store.
        std::wstring storedPath;
        const bool pathStored =
                PvPreferencesTestScope::storedRegText(L"MORVASEARCHPATH", storedPath);
        // Searching backwards from position 0 makes rfind a prefix test. The ";" belongs to the
        // prefix, so "/edited/support2;" would not match. After Cancel a stored path may exist, as
        // long as it lacks the edit.
        EXPECT_EQ(pathStored && storedPath.rfind(L"/edited/support;", 0) == 0, c.written)
                << QString::fromStdWString(storedPath).toStdString();
    }
}

TEST_F(PvPreferencesdialogTest, ApplyOnItsOwnLeavesTheDialogOpen)
{
    Journal journal;
    RecordingDialog dialog(journal);
    // Shown without exec, so that the visibility check below can notice a slotApply that closes
    // the dialog.
    dialog.show();
    dialog.slotApply();
    EXPECT_TRUE(dialog.isVisible());
    const std::vector<std::string> expected = {"create General", "create Files", "apply General -",
                                               "apply Files -"};
    EXPECT_EQ(journal.entries, expected);
    // The save belongs to applying: the 7 is in the store although no page was finished.
    EXPECT_EQ(storedRecentFiles(), "7");
}

TEST_F(PvPreferencesdialogTest, UiModeChangedDisablesAndEnablesEveryControl)
{
    PvPreferencesdialog dialog;
    QWidget *ok = buttonBox(dialog)->button(QDialogButtonBox::Ok);
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("m_DisToolSetsCheckBox"));
    ASSERT_NE(box, nullptr);

    dialog.slotUiModeChanged(true);
    EXPECT_FALSE(dialog.isEnabled());
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(box->isEnabled());

    dialog.slotUiModeChanged(false);
    // Qt reports a child as enabled only while its ancestors are enabled too, so this also proves
    // that the dialog itself is enabled again.
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(box->isEnabled());
}

TEST_F(PvPreferencesdialogTest, HelpShowsItsFixedBox)
{
    PvPreferencesdialog dialog;
    QString title;
    QString text;
    // slotHelp blocks in its modal box, so the reader has to be queued first and runs in the box's
    // event loop. If the active modal widget is no message box, the texts stay empty and the
    // comparisons fail.
    QTimer::singleShot(0, &dialog, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        // Ends the box so that slotHelp returns; the texts are copied before that.
        box->done(0);
    });
    dialog.slotHelp();
    EXPECT_EQ(title, QStringLiteral("help"));
    EXPECT_EQ(text, QStringLiteral("MORVA help  doc!"));
}

TEST_F(PvPreferencesdialogTest, DestroyingTheDialogDeletesEachPageAndWidgetOnce)
{
    Journal journal;
    auto dialog = std::make_unique<RecordingDialog>(journal);
    EXPECT_EQ(dialog->pages().size(), 2);
    dialog.reset();
    // An exact 2 fails on a page left undeleted as well as on a destructor run twice.
    EXPECT_EQ(journal.pagesDeleted, 2);
    EXPECT_EQ(journal.widgetsDeleted, 2);
}
