// The actions manager: macros typed into the active document's input object and read back by
// the document's fiber, the fixed macros and their signals and dialogs, the road of a hot key
// from the keyboard file to the document, and the product page's address check.

#include "PVUIActionsManager.h"

#include "ITavoCoreUserIO.h"
#include "PVUIKeyboard.h"
#include "PvDbTestHost.h"
#include "PvPageSetupMrgDlg.h"
#include "PvPreferencesTestSupport.h"
#include "PvPreferencesdialog.h"
#include "PvSettingsPath.h"
#include "PvShellTestSupport.h"
#include "PvTypedRecordFixture.h"
#include "PvWhenModal.h"
#include "TavoDocContext.h"
#include "TavoRuntimeContext.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WdCsAction.h"
#include "WdCsActionPool.h"

namespace {

// A host that keeps the text shown on the command line, joined.
class DisplayHost : public PvDbTestHost
{
public:
    // Appends exactly length characters, so text need not end in a null, and the pieces of a
    // message shown in several calls read as one string.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

// Every signal of the actions manager, by name.
struct SignalSpies
{
    // Builds one spy per row of the table. Counting starts here, so a signal emitted before
    // construction is not seen.
    explicit SignalSpies(PVUI::ActionsManager *manager)
    {
        const struct
        {
            const char *name;
            // One pointer type fits the whole table because all the signals listed take no
            // arguments and return nothing.
            void (PVUI::ActionsManager::*signal)();
        } signals_[] = {
                {"SigNewFile", &PVUI::ActionsManager::SigNewFile},
                {"SigOpenFile", &PVUI::ActionsManager::SigOpenFile},
                {"SigSaveFile", &PVUI::ActionsManager::SigSaveFile},
                {"SigCloseFile", &PVUI::ActionsManager::SigCloseFile},
                {"SigCustomizedClicked", &PVUI::ActionsManager::SigCustomizedClicked},
                {"SigExitApp", &PVUI::ActionsManager::SigExitApp},
                {"SigWindowMinimize", &PVUI::ActionsManager::SigWindowMinimize},
                {"SigWindowMaximum", &PVUI::ActionsManager::SigWindowMaximum},
                {"SigNewPlotDlg", &PVUI::ActionsManager::SigNewPlotDlg},
                {"SigUpdateDiaplay", &PVUI::ActionsManager::SigUpdateDiaplay},
                {"SigShowLayerManager", &PVUI::ActionsManager::SigShowLayerManager},
        };

        // Both vectors grow together, so names[i] belongs to spies[i]; emitted() relies on that.
        // The spies are held by pointer because a QSignalSpy, being a QObject, cannot be copied or
        // moved into a vector.
        for (const auto &s : signals_) {
            names.push_back(s.name);
            spies.emplace_back(new QSignalSpy(manager, s.signal));
        }
    }

    // The names of the signals emitted, once per emission.
    std::vector<std::string> emitted() const
    {
        // The result follows the order of the table, not the order of emission: SigExitApp
        // followed by SigNewFile would be listed as SigNewFile, SigExitApp. A signal emitted twice
        // appears twice, so comparing with a one-element vector also catches a repeated signal.
        std::vector<std::string> result;
        for (std::size_t i = 0; i < spies.size(); ++i) {
            for (int n = 0; n < spies[i]->count(); ++n)
                result.push_back(names[i]);
        }
        return result;
    }

    std::vector<std::string> names;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

// An active document of the test shell whose input object is the user-input module's, with the
// actions manager of a stand-in workbench.
class PVUIActionsManagerTest : public PvTypedRecordFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base class returns from that function alone, so it has to be
        // asked for before the manager is made.
        PvTypedRecordFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The null pool is enough for tests that hand a macro straight to ExecuteAction; the
        // hot-key test replaces this manager with one that has a pool.
        manager = PVUI::ActionsManager::instance(&workbench, nullptr);
    }

    // The values the fiber read, each checked to be a typed key without modifiers.
    std::vector<int> takeTyped()
    {
        // Empties read as it goes, so the next call returns just what was typed since this one.
        // The checks on kind and modifiers are non-fatal: a wrong record is reported with its
        // value and the rest are still collected.
        std::vector<int> values;
        for (const PvTypedRecord &record : read) {
            EXPECT_EQ(record.kind, TavoCoreUIO::kTypedKey) << "value " << record.value;
            EXPECT_EQ(record.modifiers, 0) << "value " << record.value;
            values.push_back(record.value);
        }
        read.clear();
        return values;
    }

    std::wstring takeShown()
    {
        // Takes the text out of the host, so a message of one case cannot turn up in the next.
        std::wstring text = host.host.shown;
        host.host.shown.clear();
        return text;
    }

    // Declared before workbench and so destroyed after it: the host is still there while the
    // workbench deletes the manager.
    PvDbTestHostScopeWith<DisplayHost> host;
    // The actions manager's parent; it takes the manager with it.
    QObject workbench;
    // Not owned here. A test that deletes it must set it again before using it.
    PVUI::ActionsManager *manager = nullptr;
};

std::vector<int> chars(const char *text)
{
    // Gives the values expected from typing text, one per byte: "new" becomes 110, 101, 119. The
    // cast keeps bytes above 127 from turning negative where char is signed.
    std::vector<int> values;
    for (const char *c = text; *c; ++c)
        values.push_back(static_cast<unsigned char>(*c));
    return values;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int> &b)
{
    // The left operand is a copy, so constants such as kCancels can start a chain: kCancels +
    // chars("new") + kBlank gives 27, 27, 110, 101, 119, 32.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Receives the addresses the desktop services would hand to the browser.
class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:

    // Has to stay a slot with this name and a QUrl parameter, because the desktop services call it
    // by the name "open" given to setUrlHandler.
    void open(const QUrl &address) { opened.push_back(address.toString().toStdString()); }

public:
    std::vector<std::string> opened;
};

// The recorder stands for every program the addresses of the test could reach.
struct UrlHandlersScope
{
    // Handlers hold for the whole process, so they must be unset again before the recorder goes.
    UrlHandlersScope()
    {
        for (const char *scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }

    ~UrlHandlersScope()
    {
        // The destructor body runs before the members are destroyed, so no handler is left
        // pointing at a dead recorder.
        for (const char *scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // Includes the schemes the test expects to be refused. If one of them did get through, it
    // would be recorded and fail the comparison instead of starting a program.
    static constexpr const char *kSchemes[] = {"http",       "https",  "file", "ftp",
                                               "javascript", "mailto", "data"};
    UrlRecorder recorder;
};

// The values expected for a ^C^C prefix, one 27 for each ^C.
const std::vector<int> kCancels = {27, 27};
const std::vector<int> kBlank = {32};

} // namespace

TEST_F(PVUIActionsManagerTest, TypesTheMacroAfterItsPrefixAndRunsTheDocumentFiber)
{
    // In "^C_^Xzoom ^C;_e" the leading ^C gives 27, the underscore and ^X give nothing, and from
    // the z on all is typed as it stands, the second ^C included. A closing blank is added unless
    // the macro has one: "_.line" and "_.line " give the same values. A macro with nothing after
    // its prefix, such as "^C^C", gets no blank and is reported on the command line.
    const struct
    {
        const char *name;
        // A QString rather than a char pointer, since one row holds a character outside Latin-1
        // that takes two QChars and must arrive as the single value 0x1D538.
        QString macro;
        std::vector<int> typed;
        std::wstring shown;
    } cases[] = {
            {"cancels", QStringLiteral("^C^Cline"), kCancels + chars("line") + kBlank, L""},
            {"lower-case c cancels nothing", QStringLiteral("^c^cline"), chars("line") + kBlank,
             L""},
            {"underscore", QStringLiteral("_.line"), chars(".line") + kBlank, L""},
            {"ends in a blank", QStringLiteral("_.line "), chars(".line") + kBlank, L""},
            {"fixed macro and a blank", QStringLiteral("^C^Cnew "),
             kCancels + chars("new") + kBlank, L""},
            {"about and a blank", QStringLiteral("'_about "), chars("'_about "), L""},
            {"nothing translated inside", QStringLiteral("^C_^Xzoom ^C;_e"),
             std::vector<int>{27} + chars("zoom ^C;_e") + kBlank, L""},
            {"a toggle's state", QStringLiteral("^C^CquitOff"),
             kCancels + chars("quitOff") + kBlank, L""},
            {"beyond 16 bits", QString::fromUcs4(U"^C\U0001D538"), {27, 0x1D538, 32}, L""},
            {"prefix only", QStringLiteral("^C^C"), kCancels, L"\nUnsupport command: ^C^C.\n"},
            {"empty", QString(), {}, L"\nUnsupport command: .\n"},
            {"caret at the end", QStringLiteral("_^C^"), {27}, L"\nUnsupport command: _^C^.\n"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SignalSpies spies(manager);
        // Set back for each row, so that the check below counts the switches of this macro alone.
        switches = 0;
        manager->ExecuteAction(c.macro);
        EXPECT_EQ(switches, 1);
        // Typed, not handled: not even a macro one blank away from a fixed one.
        EXPECT_TRUE(spies.emitted().empty());
        // Also clears what was read, which the next row depends on.
        EXPECT_EQ(takeTyped(), c.typed);
        EXPECT_EQ(takeShown(), c.shown);
        // The fiber must have read all of the input; anything left would be put in front of the
        // next row's values.
        EXPECT_FALSE(input->hasPendingEvents());
    }
}

TEST_F(PVUIActionsManagerTest, AMacroTheQueueCannotHoldIsNotEndedByABlank)
{
    // Ending a cut-off macro would run the part that fitted as a command of its own.
    const int capacity = TavoCoreUIO::InputQueue::kCapacity;
    // The macro stands for capacity + 11 values: one 27 and capacity + 10 letters. The queue keeps
    // the first capacity of them, the 27 and capacity - 1 letters.
    manager->ExecuteAction(QStringLiteral("^C") + QString(capacity + 10, QLatin1Char('a')));
    EXPECT_EQ(switches, 1);
    const std::vector<int> typed = takeTyped();
    // Fatal, because front() and back() below are undefined on an empty vector.
    ASSERT_EQ(typed.size(), static_cast<std::size_t>(capacity));
    EXPECT_EQ(typed.front(), 27);
    // A letter in last place shows that no blank was put in to end the macro.
    EXPECT_EQ(typed.back(), 'a');

    // The queue takes the next macro whole.
    manager->ExecuteAction(QStringLiteral("^C^Cline"));
    EXPECT_EQ(takeTyped(), kCancels + chars("line") + kBlank);
}

TEST_F(PVUIActionsManagerTest, FixedMacrosSignalTheWorkbenchAndTypeNothing)
{
    // The macros are matched whole: "^C^Cnew" signals, while "^C^Cnew " with a blank is typed into
    // the document, as the test of typed macros expects.
    const struct
    {
        const char *macro;
        const char *signal;
    } cases[] = {
            {"^C^Cnew", "SigNewFile"},
            {"^C^Copen", "SigOpenFile"},
            {"^C^Cplot", "SigNewPlotDlg"},
            {"^C^Cclose", "SigCloseFile"},
            {"^C^Cquit", "SigExitApp"},
            {"^C^CCusConfigure", "SigCustomizedClicked"},
            {"^C^CQtMinimize", "SigWindowMinimize"},
            {"^C^CQtMaximum", "SigWindowMaximum"},
            {"^C^Clayer", "SigShowLayerManager"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.macro);
        SignalSpies spies(manager);
        switches = 0;
        manager->ExecuteAction(QString::fromLatin1(c.macro));
        // Comparing the whole list rules out a missing signal, a second emission and any other
        // signal in the table.
        EXPECT_EQ(spies.emitted(), std::vector<std::string>{c.signal});
        EXPECT_EQ(switches, 0);
        // Looked at directly, not through takeTyped(), since there must be no record of any kind.
        EXPECT_TRUE(read.empty());
        EXPECT_FALSE(input->hasPendingEvents());
        EXPECT_EQ(takeShown(), L"");
    }
}

TEST_F(PVUIActionsManagerTest, TheSlotsOnlyEmitTheirSignals)
{
    const struct
    {
        // Called through member pointers, so the slots are tested without a macro or a connected
        // sender.
        void (PVUI::ActionsManager::*slot)();
        const char *signal;
    } cases[] = {
            {&PVUI::ActionsManager::SlotNewFile, "SigNewFile"},
            {&PVUI::ActionsManager::SlotOpenFile, "SigOpenFile"},
            {&PVUI::ActionsManager::SlotSaveFile, "SigSaveFile"},
            {&PVUI::ActionsManager::SlosCloseFile, "SigCloseFile"},
            {&PVUI::ActionsManager::SlotCustomizedCfg, "SigCustomizedClicked"},
            {&PVUI::ActionsManager::SlotExitApp, "SigExitApp"},
            {&PVUI::ActionsManager::SlotPlotDialog, "SigNewPlotDlg"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.signal);
        SignalSpies spies(manager);
        (manager->*c.slot)();
        EXPECT_EQ(spies.emitted(), std::vector<std::string>{c.signal});
    }
}

TEST_F(PVUIActionsManagerTest, DialogMacrosRunTheirDialogModallyWithoutParent)
{
    const struct
    {
        const char *macro;
        const char *objectName;
        const char *title;
    } cases[] = {
            {"'_about", "CAboutDlg", "About MORVA Viewer"},
            {"^C^Cpagesetup", "PsMrgDialog", "Page Setup Manager"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.macro);
        SignalSpies spies(manager);
        // These outlive the callback, which fills them by reference while ExecuteAction is still
        // running.
        QString objectName;
        QString title;
        // Starts as false, so the check below also fails if no dialog appears.
        bool parentless = false;
        // Has to be set up before the macro runs: ExecuteAction returns only after the modal
        // dialog is closed, and it is this callback that closes it.
        pvWhenModal([&](QWidget *modal) {
            objectName = modal->objectName();
            title = modal->windowTitle();
            parentless = modal->parentWidget() == nullptr;
            // Ends the dialog's event loop. The cast relies on the modal widget being a QDialog.
            static_cast<QDialog *>(modal)->reject();
        });
        switches = 0;
        manager->ExecuteAction(QString::fromLatin1(c.macro));
        EXPECT_EQ(objectName, QString::fromLatin1(c.objectName));
        EXPECT_EQ(title, QString::fromLatin1(c.title));
        EXPECT_TRUE(parentless);
        EXPECT_TRUE(spies.emitted().empty());
        EXPECT_EQ(switches, 0);
        // The dialog is gone once the macro has run.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(PVUIActionsManagerTest, TheAboutBoxHasItsFixedSizeTextsAndOneOkButton)
{
    // A default QSize is invalid, so the size checks fail if the callback does not run.
    QSize minimum, maximum;
    QString heading;
    bool notices = false;
    bool okOnly = false;
    pvWhenModal([&](QWidget *modal) {
        minimum = modal->minimumSize();
        maximum = modal->maximumSize();
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("label_2")))
            heading = label->text();
        if (auto *browser = modal->findChild<QTextBrowser *>(QStringLiteral("textBrowser")))
            notices = browser->toPlainText().contains(QStringLiteral("Qt 5"));
        if (auto *box = modal->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))) {
            // Equality, not a test for the flag: a further standard button beside Ok would make
            // this false.
            okOnly = box->standardButtons() == QDialogButtonBox::Ok;
            // Closes the box the way a user does, which is what makes execAboutDialog() return
            // Accepted.
            box->button(QDialogButtonBox::Ok)->click();
        }
    });
    EXPECT_EQ(PVUI::ActionsManager::execAboutDialog(), QDialog::Accepted);
    // Equal minimum and maximum sizes are what keep the box from being resized.
    EXPECT_EQ(minimum, QSize(560, 401));
    EXPECT_EQ(maximum, QSize(560, 401));
    EXPECT_EQ(heading, QStringLiteral("MORVA Viewer"));
    EXPECT_TRUE(notices);
    EXPECT_TRUE(okOnly);
}

TEST_F(PVUIActionsManagerTest, AHotKeyRunsItsActionsMacroInTheDocument)
{
    // The road tested here is: keyboard file to hot key, hot key to action name, action name to
    // macro, and macro to the document's input. The files must be written before the pool and the
    // keyboard table are made from them.
    PvShellResources resources;
    ASSERT_TRUE(resources.ok);
    ASSERT_TRUE(resources.write(QStringLiteral("Settings/Default/Action/Draw.ktui"), R"(
<Actions>
  <Action name="ID_LINE" type="command">
    <Text><Ribbon>Line</Ribbon><Menu>&amp;Line</Menu></Text>
    <Script>^C^Cline</Script>
  </Action>
  <Action name="ID_QUITTOGGLE" type="toggle"><Script>^C^Cquit</Script></Action>
</Actions>)"));
    ASSERT_TRUE(resources.write(QStringLiteral("Settings/Default/Keyboard.ktui"), R"(
<Keyboard><Item hotkey="Ctrl+L" action="ID_LINE"/></Keyboard>)"));

    // The filter is static and outlasts this pool, so it is set back right after the load.
    WdCs::ActionPool::setActionFilter([](const QString &) { return false; });
    WdCs::ActionPool pool;
    // Kept in a variable and asserted after the filter is reset; asserting here would leave the
    // test with the filter still set.
    const bool loaded =
            pool.load(resources.root() + QStringLiteral("/Settings/Default/Action/Draw.ktui"));
    WdCs::ActionPool::setActionFilter(nullptr);
    ASSERT_TRUE(loaded);
    PVUI::Keyboard keyboard(resources.root() + QStringLiteral("/Settings/Default/Keyboard.ktui"));

    // A menu item that names its action by macro finds the action as one named by ID_ does;
    // a key that does not begin with "ID_" is only ever a macro.
    WdCs::Action *line = pool.action(QStringLiteral("^C^Cline"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->name(), QStringLiteral("ID_LINE"));
    // The same pointer, so finding an action by macro or by name leads to one object and not to
    // two equal ones.
    EXPECT_EQ(pool.action(QStringLiteral("ID_LINE")), line);
    EXPECT_EQ(pool.action(QStringLiteral("id_LINE")), nullptr);

    // Another manager was made by the fixture: this one takes over with the pool.
    delete manager;
    manager = PVUI::ActionsManager::instance(&workbench, &pool);
    // While a manager exists, instance() hands it back and ignores its arguments: the null parent
    // given here does not replace the workbench, as the next check shows.
    EXPECT_EQ(PVUI::ActionsManager::instance(nullptr, nullptr), manager);
    EXPECT_EQ(manager->parent(), &workbench);

    QMenu menu;
    QAction *item = line->clone(&menu, 0);
    ASSERT_NE(item, nullptr);
    // The table is asked by action name, not by macro; the name is what joins the keyboard file to
    // the action file.
    const QString hotkey = keyboard.hotkey(line->name());
    EXPECT_EQ(hotkey, QStringLiteral("Ctrl+L"));
    item->setShortcut(QKeySequence::fromString(hotkey, QKeySequence::NativeText));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));

    // The macro runs from the event loop, after the trigger has returned.
    item->trigger();
    // Still 0 right after the trigger: the macro waits for processEvents() below.
    EXPECT_EQ(switches, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(takeTyped(), kCancels + chars("line") + kBlank);

    // A toggle's state goes with its macro, so a toggle never runs a fixed macro.
    SignalSpies spies(manager);
    // The script of this toggle is "^C^Cquit", which would emit SigExitApp if it ran as it stands.
    WdCs::Action *toggle = pool.action(QStringLiteral("ID_QUITTOGGLE"));
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    QCoreApplication::processEvents();
    const std::vector<int> typed = takeTyped();
    // The test does not depend on which state the toggle starts in, so either ending is accepted.
    EXPECT_TRUE(typed == kCancels + chars("quitOn") + kBlank
                || typed == kCancels + chars("quitOff") + kBlank);
    EXPECT_TRUE(spies.emitted().empty());
}

TEST(PVUIActionsManagerNoDocumentTest, TypedMacrosAreDroppedAndFixedOnesStillWork)
{
    PvDbTestHostScopeWith<DisplayHost> host;
    // A document left active by an earlier test would take the macros, so its absence is checked
    // first.
    ASSERT_EQ(GetTavoAppCtxActiveRTContext(), nullptr);
    QObject workbench;
    PVUI::ActionsManager *manager = PVUI::ActionsManager::instance(&workbench, nullptr);
    SignalSpies spies(manager);
    // A command, a bare prefix and an empty macro. With a document the last two show a message;
    // without one nothing is shown.
    for (const char *macro : {"^C^Cline", "^C^C", ""})
        manager->ExecuteAction(QString::fromLatin1(macro));
    EXPECT_EQ(host.host.shown, L"");
    manager->ExecuteAction(QStringLiteral("^C^Cquit"));
    // The spies were made before the loop above, so this also shows that the dropped macros
    // emitted nothing.
    EXPECT_EQ(spies.emitted(), std::vector<std::string>{"SigExitApp"});
}

TEST(PVUIActionsManagerOptionsTest, TheOptionsDialogAcceptedUpdatesTheDisplay)
{
    PvPreferencesTestScope scope;
    ASSERT_TRUE(scope.started());
    QObject workbench;
    PVUI::ActionsManager *manager = PVUI::ActionsManager::instance(&workbench, nullptr);
    for (const int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        SCOPED_TRACE(result);
        // New for each result. With shared spies the signal of the accepted run would still be
        // counted in the rejected one.
        SignalSpies spies(manager);
        bool options = false;
        pvWhenModal([&](QWidget *modal) {
            // True only for the options dialog itself shown without a parent; any other modal
            // widget gives a null cast.
            options = qobject_cast<PvPreferencesdialog *>(modal) && !modal->parentWidget();
            // Ends the dialog with the result under test, as if the user had accepted or cancelled
            // it.
            static_cast<QDialog *>(modal)->done(result);
        });
        manager->ExecuteAction(QStringLiteral("^C^Coptions"));
        EXPECT_TRUE(options);
        EXPECT_EQ(spies.emitted(), result == QDialog::Accepted
                                           ? std::vector<std::string>{"SigUpdateDiaplay"}
                                           : std::vector<std::string>{});
    }
}

TEST(PVUIActionsManagerMoreProductTest, OpensOnlyWebAddressesFromTheSettings)
{
    const struct
    {
        const char *name;
        const char *stored; // null: nothing stored
        const char *opened; // null: refused
    } cases[] = {
            {"the product page", nullptr, "https://belnik.example/morva-viewer"},
            {"blank", "  ", "https://belnik.example/morva-viewer"},
            {"https", "https://example.org/viewer?x=1", "https://example.org/viewer?x=1"},
            {"http in capitals", "HTTP://Example.org/", "http://example.org/"},
            {"a file", "file:///usr/bin/xterm", nullptr},
            {"a script", "javascript:alert(1)", nullptr},
            {"data", "data:text/html,<b>x</b>", nullptr},
            {"ftp", "ftp://example.org/", nullptr},
            {"mail", "mailto:someone@example.org", nullptr},
            {"https without host", "https:///etc/passwd", nullptr},
            {"not an address", "http://exa mple.org/", nullptr},
    };

    QObject workbench;
    PVUI::ActionsManager *manager = PVUI::ActionsManager::instance(&workbench, nullptr);
    const QString key =
            pvuinfo::settingsKey(QString::fromLatin1(PVUI::ActionsManager::moreProductKey()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The block ends before the macro runs, because destroying a QSettings writes its
            // pending changes; the manager then finds the value of this row.
            std::unique_ptr<QSettings> settings(pvuinfo::newUserSettings());
            if (c.stored)
                settings->setValue(key, QString::fromLatin1(c.stored));
            else
                settings->remove(key);
        }
        // Made for each row, so the recorder starts empty and holds the addresses of one macro.
        UrlHandlersScope handlers;
        manager->ExecuteAction(QStringLiteral("^C^CMoreProduct"));
        // For a refused address the list must be empty: nothing reached a handler, not even the
        // default product page.
        const std::vector<std::string> expected =
                c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{};
        EXPECT_EQ(handlers.recorder.opened, expected);
    }
    // The last row leaves its address in the store; it is removed so that later tests find nothing
    // stored.
    std::unique_ptr<QSettings> settings(pvuinfo::newUserSettings());
    settings->remove(key);
}

#include "PVUIActionsManagerTest.moc"
