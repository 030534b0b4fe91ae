// The workbench: its modes and their main windows, the settings each mode keeps, the menus
// while no drawing is open, and closing the main window.
#include "PVUIActionsManager.h"
#include "PVUIEnvironmentInterface.h"
#include "PvSettingsPath.h"
#include "PvShellTestSupport.h"
#include "PvUiDescriptionFixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "MainWindow.h"
#include "MultiDocTemplate.h"
#include "Services.h"
#include "Workbench.h"

using PVUI::Workbench;

namespace {

// Builds real workbenches on description files and a settings store of the test's own, and
// compares what they show and store with fixed expectations. The fixture writes the files and
// names their folder to the services before a test builds its first workbench, since both the
// folder and the quit hook are program-wide. Most tests then switch modes, open or close
// something, and reduce the menus to a MenuState that is compared as a whole. The settings store
// is the link between one workbench and the next: a mode stored under this group decides which
// main window a later start makes.
const QString kGroup = QStringLiteral("2017/en-US/Profiles/UI/");

// The enabled flags of the menus in their order. Comparing whole lists also checks how many menus
// and File entries there are, so a lost or extra entry fails like a wrong flag.
struct MenuState
{
    QList<bool> menus;      // the menu action of every top-level menu
    QList<bool> firstItems; // every action of the first menu
    // Stays false when there is no recent-files submenu at all, so absent and disabled look the
    // same here.
    bool recentSubmenu = false;

    bool operator==(const MenuState &other) const
    {
        return menus == other.menus && firstItems == other.firstItems
               && recentSubmenu == other.recentSubmenu;
    }
};

// The menus of the test's own description files: File with a recent-files submenu at index 4
// and an item the description disables at index 5, then View and Tools.
const char kMenus[] = R"(<Controls><Control type="WdUi::RibbonWidget"><Menus>
  <Menu name="MENU_FILE" text="File" visible="true">
    <Item action="ID_OPEN" visible="true"/>
    <Item action="ID_CLOSE" visible="true"/>
    <Item action="ID_SAVEAS" visible="true"/>
    <Item action="ID_PLOT" visible="true"/>
    <Menu name="OpenRecentFilesPull" text="Recent Files" visible="true"/>
    <Item action="ID_PAGESETUP" visible="true" enabled="false"/>
    <Item action="ID_EXIT" visible="true"/>
  </Menu>
  <Menu name="MENU_VIEW" text="View" visible="true"><Item action="ID_ZOOM" visible="true"/></Menu>
  <Menu name="MENU_TOOLS" text="Tools" visible="true"/>
</Menus></Control></Controls>)";

// One action for each item kMenus names. The recent-files entry there is a menu and not an item,
// so it has none here.
const char kActions[] = R"(<Actions>
  <Action name="ID_OPEN" type="button"><Text><Menu>Open</Menu></Text><Script>^C^Copen</Script></Action>
  <Action name="ID_CLOSE" type="button"><Text><Menu>Close</Menu></Text><Script>^C^Cclose</Script></Action>
  <Action name="ID_SAVEAS" type="button"><Text><Menu>Save As</Menu></Text><Script>^C^Csaveas</Script></Action>
  <Action name="ID_PLOT" type="button"><Text><Menu>Plot</Menu></Text><Script>^C^Cplot</Script></Action>
  <Action name="ID_PAGESETUP" type="button"><Text><Menu>Page Setup</Menu></Text><Script>^C^Cpagesetup</Script></Action>
  <Action name="ID_EXIT" type="button"><Text><Menu>Exit</Menu></Text><Script>^C^Cexit</Script></Action>
  <Action name="ID_ZOOM" type="button"><Text><Menu>Zoom</Menu></Text><Script>^C^Czoom</Script></Action>
</Actions>)";

class PvWorkbenchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.ok);
        // The hook captures the fixture, so it must not outlive it; TearDown clears it.
        PVUI::MainWindow::setQuitHook([this] { ++quits; });
        // The chain stops at the first file that cannot be written, and the folder is handed over
        // only once all of them are there.
        ASSERT_TRUE(ui.ok && ui.writeSettings() && ui.write("Action/File.ktui", kActions)
                    && ui.write("Environment-0/Controls/Menus.ktui", kMenus));
        PVUI::Services::setResourcesFolder(ui.resources.root());
    }

    // Runs even when an assertion ended SetUp early, so the program-wide folder and hook never
    // leak into the next test.
    void TearDown() override
    {
        PVUI::Services::setResourcesFolder(QString());
        PVUI::MainWindow::setQuitHook(nullptr);
    }

    static QList<QMenu *> menusOf(const Workbench &workbench)
    {
        return workbench.core()->environment()->globalMenu();
    }

    // Reads the live menus each time, so a test may call it before and after a change and compare
    // the two results.
    static MenuState menuState(const Workbench &workbench)
    {
        const QList<QMenu *> menus = menusOf(workbench);
        MenuState state;
        for (QMenu *menu : menus)
            state.menus.append(menu->menuAction()->isEnabled());
        // Without menus there is no first one to read; the empty state returned equals neither the
        // closed nor the open one.
        if (menus.isEmpty())
            return state;
        // A submenu counts through its own action, so File gives seven flags, with the
        // recent-files submenu at index 4.
        for (QAction *action : menus.first()->actions())
            state.firstItems.append(action->isEnabled());
        // Asked of the environment and not looked up in File, so the submenu's own state is
        // checked besides the flag of its action.
        QMenu *recent = workbench.core()->environment()->recentFileMenu();
        state.recentSubmenu = recent && recent->isEnabled();
        return state;
    }

    // The menus while no drawing is open: only the first three items of File.
    static MenuState closedMenus()
    {
        // File stays enabled while View and Tools do not. Within File, Open, Close and Save As are
        // on; Plot, the recent files, Page Setup and Exit are off.
        return {{true, false, false}, {true, true, true, false, false, false, false}, false};
    }

    PvUiDescription ui;
    PvShellSettingsStore settings;
    // Calls of the quit hook. Each test gets a new fixture, so the count starts at 0.
    int quits = 0;
};

TEST_F(PvWorkbenchTest, AFreshStoreStartsDockedWithATabbedMdiArea)
{
    // The braces matter: with QString() in their place the line would declare a function instead
    // of a workbench.
    Workbench workbench(QString{});
    // Runs what the constructor left to the event loop, so that the checks see the settled window.
    QCoreApplication::processEvents();
    EXPECT_EQ(workbench.mode(), Workbench::DockedMode);
    PVUI::MainWindow *window = workbench.mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("MainWindow_mode2"));
    EXPECT_TRUE(window->isVisible());
    auto *area = qobject_cast<QMdiArea *>(window->centralWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area, window->mdiArea());
    EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
    ASSERT_NE(window->tabBar(), nullptr);
    // With autoHide on, Qt would hide the bar whenever it holds fewer than two tabs.
    EXPECT_FALSE(window->tabBar()->autoHide());
    EXPECT_GE(window->width(), 750);
    EXPECT_GE(window->height(), 500);
    EXPECT_EQ(window->menuBar(), workbench.menuBar());
    // The start itself writes the mode it fell back to, although the store held none. The number
    // is the one that ends the window's object name.
    EXPECT_EQ(PvShellSettingsStore::store()->value(kGroup + QStringLiteral("currentMode")).toInt(),
              2);
    EXPECT_TRUE(menuState(workbench) == closedMenus());
}

TEST_F(PvWorkbenchTest, TheStoredModeChoosesTheMainWindow)
{
    struct Case
    {
        const char *name;
        // A variant, because one case stores a word where a number belongs.
        QVariant stored;
        Workbench::UIMode mode;
    } const cases[] = {
            {"top-level", 1, Workbench::TopLevelMode},
            {"docked", 2, Workbench::DockedMode},
            {"translucent", 3, Workbench::TranslucentMode},
            {"neutral is unknown", 0, Workbench::DockedMode},
            {"out of range", 7, Workbench::DockedMode},
            {"not a number", QStringLiteral("floating"), Workbench::DockedMode},
    };

    // The cases share one store, and each round overwrites the mode before it builds its
    // workbench. The values 0, 7 and "floating" all end in the docked mode, so an unusable entry
    // still gives a main window.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvShellSettingsStore::store()->setValue(kGroup + QStringLiteral("currentMode"), c.stored);
        Workbench workbench(QString{});
        EXPECT_EQ(workbench.mode(), c.mode);
        ASSERT_NE(workbench.mainWindow(), nullptr);
        // The name carries the mode's number: a stored 7 falls back to docked and so gives
        // MainWindow_mode2.
        EXPECT_EQ(workbench.mainWindow()->objectName(),
                  QStringLiteral("MainWindow_mode") + QString::number(c.mode));
        // Compares two truth values, so it fails both when the top-level window has an MDI area
        // and when one of the others lacks it.
        EXPECT_EQ(workbench.mainWindow()->mdiArea() == nullptr, c.mode == Workbench::TopLevelMode);
        EXPECT_TRUE(menuState(workbench) == closedMenus());
    }
}

TEST_F(PvWorkbenchTest, EachModeKeepsItsOwnGeometry)
{
    // The two rectangles differ in all four numbers, so a mix-up of the modes cannot pass
    // unnoticed.
    const QRect docked(20, 30, 760, 520);
    const QRect topLevel(0, 0, 790, 510);
    Workbench workbench(QString{});
    // Leaves the maximised state first, so that the rectangle set next becomes the normal
    // geometry, which is compared at the end.
    workbench.mainWindow()->showNormal();
    workbench.mainWindow()->setGeometry(docked);
    QCoreApplication::processEvents();

    // The round from docked through top-level and translucent back to docked leaves each of the
    // three modes once, which is what makes the stored state of all three available below.
    workbench.switchToTopLevelMode();
    ASSERT_EQ(workbench.mode(), Workbench::TopLevelMode);
    workbench.mainWindow()->setGeometry(topLevel);
    QCoreApplication::processEvents();
    workbench.switchToTranslucentMode();
    ASSERT_EQ(workbench.mode(), Workbench::TranslucentMode);
    EXPECT_TRUE(workbench.mainWindow()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(workbench.mainWindow()->windowFlags() & Qt::FramelessWindowHint);
    workbench.switchToDockedMode();
    ASSERT_EQ(workbench.mode(), Workbench::DockedMode);
    QCoreApplication::processEvents();

    auto settings = PvShellSettingsStore::store();
    // The state is expected for all three modes, the geometry only for modes 1 and 2.
    for (const char *key :
         {"MainWindowState_mode2", "MainWindowState_mode1", "MainWindowState_mode3",
          "MainWindow_mode1/geometry", "MainWindow_mode2/geometry"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(settings->value(kGroup + QLatin1String(key)).toByteArray().isEmpty());
    }
    EXPECT_NE(settings->value(kGroup + QStringLiteral("MainWindow_mode1/geometry")),
              settings->value(kGroup + QStringLiteral("MainWindow_mode2/geometry")));
    EXPECT_EQ(settings->value(kGroup + QStringLiteral("currentMode")).toInt(), 2);
    // Only the docked mode reads its geometry back, and it is its own, not the top-level one.
    // (The offscreen platform keeps every main window maximised, so the normal geometry shows it.)
    EXPECT_EQ(workbench.mainWindow()->normalGeometry(), docked);
    EXPECT_TRUE(menuState(workbench) == closedMenus());

    // A later start takes the last mode and its geometry.
    workbench.switchToTopLevelMode();
    // The first workbench is still alive, so the mode has to be in the store since the switch and
    // cannot wait for a shutdown.
    Workbench again(QString{});
    EXPECT_EQ(again.mode(), Workbench::TopLevelMode);
}

TEST_F(PvWorkbenchTest, SwitchingModesWithNoDrawingKeepsTheMenusTheDescriptionGives)
{
    Workbench workbench(QString{});
    // Both switches happen while the menus are disabled. Were that closed state taken for the
    // described one, the opening below would enable too little.
    workbench.switchToTopLevelMode();
    workbench.switchToDockedMode();
    workbench.attachToolWindows(); // what a successful opening does
    // Page Setup at index 5 stays off even with a drawing open, because its description says
    // enabled="false"; opening must not simply enable everything.
    const MenuState open{{true, true, true}, {true, true, true, true, true, false, true}, true};
    EXPECT_TRUE(menuState(workbench) == open);
    workbench.removeAllWindow(); // the last drawing closed
    EXPECT_TRUE(menuState(workbench) == closedMenus());
    EXPECT_EQ(workbench.mainWindow()->windowFilePath(), QStringLiteral("MORVA Viewer"));
}

TEST_F(PvWorkbenchTest, FileNewChangesNothing)
{
    Workbench workbench(QString{});
    QCoreApplication::processEvents();
    PVUI::MainWindow *window = workbench.mainWindow();
    const QRect geometry = window->geometry();
    const MenuState menusBefore = menuState(workbench);
    QMap<QString, QVariant> before;
    for (const QString &key : PvShellSettingsStore::store()->allKeys())
        before.insert(key, PvShellSettingsStore::store()->value(key));

    // Made after the start has settled, so it counts only signals that the new-file request
    // causes.
    QSignalSpy opened(&workbench, &Workbench::statusBarChanged);
    workbench.OnPvFileNew();
    // A change that the request merely queued would show only after this pass.
    QCoreApplication::processEvents();

    EXPECT_EQ(workbench.mode(), Workbench::DockedMode);
    EXPECT_EQ(workbench.mainWindow(), window);
    EXPECT_EQ(window->geometry(), geometry);
    EXPECT_TRUE(menuState(workbench) == menusBefore);
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    EXPECT_EQ(opened.count(), 0);
    EXPECT_TRUE(workbench.GetTavoDocTemplate()->queue().IsEmpty());
    QMap<QString, QVariant> after;
    for (const QString &key : PvShellSettingsStore::store()->allKeys())
        after.insert(key, PvShellSettingsStore::store()->value(key));
    // The maps compare keys and values, so an added, removed or altered setting fails.
    EXPECT_EQ(after, before);
}

TEST_F(PvWorkbenchTest, ARequestedDrawingThatFailsToOpenLeavesTheMenusDisabled)
{
    const QString path = QStringLiteral("/no/such/folder/plan.dwg");
    Workbench workbench(path);
    // Connecting after the constructor is still in time, because the opening has not run yet, as
    // the count of 0 shows.
    QSignalSpy opened(&workbench, &Workbench::statusBarChanged);
    // The opening waits for the event loop.
    EXPECT_EQ(opened.count(), 0);
    QCoreApplication::processEvents();
    // The signal comes once even though the folder does not exist, so it does not tell a
    // successful opening from a failed one.
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(menuState(workbench) == closedMenus());
    // The window the template made for the drawing went with the failed opening.
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    EXPECT_EQ(workbench.currentDrawingWindow(), nullptr);
    ASSERT_NE(workbench.mainWindow(), nullptr);
    EXPECT_TRUE(workbench.mainWindow()->isVisible());
    // The requested path is kept although it could not be opened.
    EXPECT_EQ(workbench.requestFile(), path);
}

TEST_F(PvWorkbenchTest, ClosingTheMainWindowExitsAndQuits)
{
    Workbench workbench(QString{});
    QCoreApplication::processEvents();
    // One open drawing, shown as a tab.
    ASSERT_NE(workbench.createDrawingDoc(), nullptr);
    PVUI::MainWindow *window = workbench.mainWindow();
    // Makes the empty list after closing meaningful: there was one subwindow to close.
    ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);

    // close returns true only if the window accepted the request. The window object itself must
    // survive it, since the checks below still use the pointer.
    EXPECT_TRUE(window->close());
    // One quit for the whole exit, although an open drawing is closed along with the window.
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(window->isVisible());
    // The drawings closed on the way out.
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    EXPECT_EQ(workbench.currentDrawingWindow(), nullptr);
    // The exit stored the window's settings on the way out.
    auto settings = PvShellSettingsStore::store();
    EXPECT_FALSE(settings->value(kGroup + QStringLiteral("MainWindowState_mode2"))
                         .toByteArray()
                         .isEmpty());
    EXPECT_FALSE(settings->value(kGroup + QStringLiteral("MainWindow_mode2/geometry"))
                         .toByteArray()
                         .isEmpty());
}

TEST_F(PvWorkbenchTest, TheActionsManagersRequestsArriveInALaterPass)
{
    Workbench workbench(QString{});
    QCoreApplication::processEvents();
    PVUI::ActionsManager *actions = PVUI::ActionsManager::instance(&workbench, nullptr);
    ASSERT_EQ(actions->parent(), &workbench);

    // A request reaches the main window of the mode in use, not the one the start made.
    workbench.switchToTopLevelMode();
    PVUI::MainWindow *window = workbench.mainWindow();
    emit actions->SigWindowMinimize();
    // The state is unchanged right after the signal, which shows that the request is queued and
    // not carried out inside emit.
    EXPECT_FALSE(window->windowState() & Qt::WindowMinimized);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);

    // Quitting stores the main window's settings and ends the event loop with code 0.
    workbench.switchToDockedMode();
    const QString geometry = kGroup + QStringLiteral("MainWindow_mode2/geometry");
    // The key is taken away after the switch, so that finding it again proves the quitting wrote
    // it and not an earlier step.
    PvShellSettingsStore::store()->remove(geometry);
    emit actions->SigExitApp();
    EXPECT_FALSE(PvShellSettingsStore::store()->contains(geometry));
    QTimer guard; // a request that never arrives fails instead of hanging
    guard.setSingleShot(true);
    // Code 7 differs from the expected 0, so a timeout shows up as a failed comparison.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(5000);
    // The queued request must arrive inside exec, because an exit asked for while no event loop
    // runs has no effect. That is why no processEvents comes between the signal and this line.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(PvShellSettingsStore::store()->value(geometry).toByteArray().isEmpty());
}

TEST_F(PvWorkbenchTest, MagicalParentAndFlagsFollowTheMode)
{
    Workbench workbench(QString{});
    QWidget frame;
    // The frame starts with both flags, and each case expects just one of them, so returning the
    // flags unchanged would fail in every mode.
    frame.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    struct Case
    {
        const char *name;
        void (Workbench::*switchTo)();
        // The top-level mode is expected to keep the window flag without the frameless one; the
        // other modes the reverse.
        Qt::WindowFlags flags;
    } const cases[] = {
            {"top-level", &Workbench::switchToTopLevelMode, Qt::Window},
            {"docked", &Workbench::switchToDockedMode, Qt::FramelessWindowHint},
            {"translucent", &Workbench::switchToTranslucentMode, Qt::FramelessWindowHint},
            {"neutral", &Workbench::switchToNeutralMode, Qt::FramelessWindowHint},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (workbench.*c.switchTo)();
        // Null in the last round, as the neutral mode has no main window; none of the branches
        // below uses it then.
        PVUI::MainWindow *window = workbench.mainWindow();
        // Stays null for the neutral mode, which no branch covers.
        QWidget *parent = nullptr;
        if (workbench.mode() == Workbench::TopLevelMode)
            parent = window;
        else if (workbench.mode() == Workbench::DockedMode)
            parent = window->centralWidget();
        else if (workbench.mode() == Workbench::TranslucentMode)
            parent = window->mdiArea();
        EXPECT_EQ(workbench.magicalParent(&frame), parent);
        EXPECT_EQ(workbench.magicalWindowFlags(&frame), c.flags);
    }
    // Relies on the neutral case being the last row of the table.
    EXPECT_EQ(workbench.mode(), Workbench::NeutralMode);
    EXPECT_EQ(workbench.mainWindow(), nullptr);
    EXPECT_EQ(workbench.magicalParent(&frame), nullptr);
}

TEST_F(PvWorkbenchTest, TheServicesOwnTheirEnvironment)
{
    auto services = std::make_unique<PVUI::Services>();
    ASSERT_NE(services->settingsManager(), nullptr);
    // A QPointer turns null when its object is destroyed, which lets the test watch the
    // environment's lifetime without owning it.
    const QPointer<QObject> made = services->environment();
    EXPECT_NE(dynamic_cast<PVUI::ToolEnvironment *>(made.data()), nullptr);
    const QPointer<QObject> replacement = new PVUI::ToolEnvironment(ui.resources.root());
    services->setEnvironment(qobject_cast<PVUI::EnvironmentInterface *>(replacement.data()));
    // No event loop runs in between, so the former environment must be deleted within
    // setEnvironment; a deleteLater would leave the pointer set.
    EXPECT_TRUE(made.isNull());
    services.reset();
    // Ownership of the replacement passed to the services with the call, so the test must not
    // delete it.
    EXPECT_TRUE(replacement.isNull());
}

// Global because a Qt message handler is a plain function and cannot capture a list of the test's.
QStringList g_traces;

// Does not pass messages on, so whatever is logged while it is installed appears only in the list.
void recordTrace(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_traces.append(text);
}

TEST_F(PvWorkbenchTest, WithoutDescribedMenusTheMenuBarHoldsOnlyAbout)
{
    // A resources folder that holds no description of the environment.
    const PvShellResources empty;
    ASSERT_TRUE(empty.ok);
    // Replaces the folder SetUp named, and has to come before the workbench is built.
    PVUI::Services::setResourcesFolder(empty.root());
    g_traces.clear();
    // Installed only around the constructor, so the list holds the messages of the start, and the
    // former handler is back before any check runs.
    const QtMessageHandler previous = qInstallMessageHandler(recordTrace);
    Workbench workbench(QString{});
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_traces.contains(QStringLiteral("menu creation failed!")));
    QMenuBar *bar = workbench.menuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("global menu"));
    // An assertion, because first() on an empty list is not allowed.
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu *about = bar->actions().first()->menu();
    ASSERT_NE(about, nullptr);
    ASSERT_EQ(about->actions().size(), 1);
    // Identified by its role and not its text, so the check does not depend on the wording.
    EXPECT_EQ(about->actions().first()->menuRole(), QAction::AboutRole);
}

} // namespace
