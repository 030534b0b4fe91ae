// The workbench: its modes and their main windows, the settings each mode keeps, the menus
// while no drawing is open, and closing the main window.
#include "PvEnvironmentHooks.h"
#include "PvSettingsPath.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "MainWindow.h"
#include "MultiDocTemplate.h"
#include "Workbench.h"

using PVUI::Workbench;

namespace {

const QString kGroup = QStringLiteral("2017/en-US/Profiles/UI/");

std::unique_ptr<QSettings> store()
{
    return std::unique_ptr<QSettings>(pvuinfo::newUserSettings());
}

struct MenuState
{
    QList<bool> menus;      // the menu action of every top-level menu
    QList<bool> firstItems; // every action of the first menu
    bool recentSubmenu = false;

    bool operator==(const MenuState &other) const
    {
        return menus == other.menus && firstItems == other.firstItems
               && recentSubmenu == other.recentSubmenu;
    }
};

// The menus the description files would give: File with a recent-files submenu at index 4 and
// an item the description disables at index 5, then View and Tools.
class PvWorkbenchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A store of the test's own, wherever the program runs: never the user's.
        ASSERT_TRUE(config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        store()->clear();
        PVUI::MainWindow::setQuitHook([this] { ++quits; });
        auto &hooks = PVUI::environmentHooks();
        hooks = PVUI::EnvironmentHooks();
        hooks.globalMenuBar = [this](PVUI::EnvironmentInterface *) {
            auto *bar = new QMenuBar;
            QMenu *file = bar->addMenu(QStringLiteral("File"));
            for (const char *text : {"Open", "Close", "Save As", "Plot"})
                file->addAction(QString::fromLatin1(text))->setData(true);
            recent = file->addMenu(QStringLiteral("OpenRecentFilesPull"));
            recent->menuAction()->setData(true);
            QAction *off = file->addAction(QStringLiteral("Page Setup"));
            off->setData(false);
            off->setEnabled(false);
            file->addAction(QStringLiteral("Exit"))->setData(true);
            menus = {file, bar->addMenu(QStringLiteral("View")),
                     bar->addMenu(QStringLiteral("Tools"))};
            return bar;
        };
        hooks.globalMenu = [this](PVUI::EnvironmentInterface *) { return menus; };
    }

    void TearDown() override
    {
        PVUI::environmentHooks() = PVUI::EnvironmentHooks();
        PVUI::MainWindow::setQuitHook(nullptr);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    MenuState menuState() const
    {
        MenuState state;
        for (QMenu *menu : menus)
            state.menus.append(menu->menuAction()->isEnabled());
        for (QAction *action : menus.first()->actions())
            state.firstItems.append(action->isEnabled());
        state.recentSubmenu = recent->isEnabled();
        return state;
    }

    // The menus while no drawing is open: only the first three items of File.
    static MenuState closedMenus()
    {
        return {{true, false, false}, {true, true, true, false, false, false, false}, false};
    }

    QTemporaryDir config;
    QList<QMenu *> menus;
    QMenu *recent = nullptr;
    int quits = 0;
};

TEST_F(PvWorkbenchTest, AFreshStoreStartsDockedWithATabbedMdiArea)
{
    Workbench workbench(QString{});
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
    EXPECT_FALSE(window->tabBar()->autoHide());
    EXPECT_GE(window->width(), 750);
    EXPECT_GE(window->height(), 500);
    EXPECT_EQ(window->menuBar(), workbench.menuBar());
    EXPECT_EQ(store()->value(kGroup + QStringLiteral("currentMode")).toInt(), 2);
    EXPECT_TRUE(menuState() == closedMenus());
}

TEST_F(PvWorkbenchTest, TheStoredModeChoosesTheMainWindow)
{
    struct Case
    {
        const char *name;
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

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store()->setValue(kGroup + QStringLiteral("currentMode"), c.stored);
        Workbench workbench(QString{});
        EXPECT_EQ(workbench.mode(), c.mode);
        ASSERT_NE(workbench.mainWindow(), nullptr);
        EXPECT_EQ(workbench.mainWindow()->objectName(),
                  QStringLiteral("MainWindow_mode") + QString::number(c.mode));
        EXPECT_EQ(workbench.mainWindow()->mdiArea() == nullptr, c.mode == Workbench::TopLevelMode);
        EXPECT_TRUE(menuState() == closedMenus());
    }
}

TEST_F(PvWorkbenchTest, EachModeKeepsItsOwnGeometry)
{
    const QRect docked(20, 30, 760, 520);
    const QRect topLevel(0, 0, 790, 510);
    Workbench workbench(QString{});
    workbench.mainWindow()->showNormal();
    workbench.mainWindow()->setGeometry(docked);
    QCoreApplication::processEvents();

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

    auto settings = store();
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
    EXPECT_TRUE(menuState() == closedMenus());

    // A later start takes the last mode and its geometry.
    workbench.switchToTopLevelMode();
    Workbench again(QString{});
    EXPECT_EQ(again.mode(), Workbench::TopLevelMode);
}

TEST_F(PvWorkbenchTest, SwitchingModesWithNoDrawingKeepsTheMenusTheDescriptionGives)
{
    Workbench workbench(QString{});
    workbench.switchToTopLevelMode();
    workbench.switchToDockedMode();
    workbench.attachToolWindows(); // what a successful opening does
    const MenuState open{{true, true, true}, {true, true, true, true, true, false, true}, true};
    EXPECT_TRUE(menuState() == open);
    workbench.removeAllWindow(); // the last drawing closed
    EXPECT_TRUE(menuState() == closedMenus());
    EXPECT_EQ(workbench.mainWindow()->windowFilePath(), QStringLiteral("MORVA Viewer"));
}

TEST_F(PvWorkbenchTest, FileNewChangesNothing)
{
    Workbench workbench(QString{});
    QCoreApplication::processEvents();
    PVUI::MainWindow *window = workbench.mainWindow();
    const QRect geometry = window->geometry();
    const MenuState menusBefore = menuState();
    QMap<QString, QVariant> before;
    for (const QString &key : store()->allKeys())
        before.insert(key, store()->value(key));

    QSignalSpy opened(&workbench, &Workbench::statusBarChanged);
    workbench.OnPvFileNew();
    QCoreApplication::processEvents();

    EXPECT_EQ(workbench.mode(), Workbench::DockedMode);
    EXPECT_EQ(workbench.mainWindow(), window);
    EXPECT_EQ(window->geometry(), geometry);
    EXPECT_TRUE(menuState() == menusBefore);
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    EXPECT_EQ(opened.count(), 0);
    EXPECT_TRUE(workbench.GetTavoDocTemplate()->queue().IsEmpty());
    QMap<QString, QVariant> after;
    for (const QString &key : store()->allKeys())
        after.insert(key, store()->value(key));
    EXPECT_EQ(after, before);
}

TEST_F(PvWorkbenchTest, ARequestedDrawingThatFailsToOpenLeavesTheMenusDisabled)
{
    const QString path = QStringLiteral("/no/such/folder/plan.dwg");
    Workbench workbench(path);
    QSignalSpy opened(&workbench, &Workbench::statusBarChanged);
    // The opening waits for the event loop.
    EXPECT_EQ(opened.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(menuState() == closedMenus());
    // The window the template made for the drawing went with the failed opening.
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    EXPECT_EQ(workbench.currentDrawingWindow(), nullptr);
    ASSERT_NE(workbench.mainWindow(), nullptr);
    EXPECT_TRUE(workbench.mainWindow()->isVisible());
    EXPECT_EQ(workbench.requestFile(), path);
}

TEST_F(PvWorkbenchTest, ClosingTheMainWindowExitsAndQuits)
{
    Workbench workbench(QString{});
    QCoreApplication::processEvents();
    // One open drawing, shown as a tab.
    ASSERT_NE(workbench.createDrawingDoc(), nullptr);
    PVUI::MainWindow *window = workbench.mainWindow();
    ASSERT_NE(window->addDrawingFrame(new QWidget), nullptr);
    ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);

    EXPECT_TRUE(window->close());
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(window->isVisible());
    // The drawings closed on the way out.
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    EXPECT_EQ(workbench.currentDrawingWindow(), nullptr);
    // The exit stored the window's settings on the way out.
    auto settings = store();
    EXPECT_FALSE(settings->value(kGroup + QStringLiteral("MainWindowState_mode2"))
                         .toByteArray()
                         .isEmpty());
    EXPECT_FALSE(settings->value(kGroup + QStringLiteral("MainWindow_mode2/geometry"))
                         .toByteArray()
                         .isEmpty());
}

QStringList g_traces;

void recordTrace(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_traces.append(text);
}

TEST_F(PvWorkbenchTest, WithoutDescribedMenusTheMenuBarHoldsOnlyAbout)
{
    PVUI::environmentHooks() = PVUI::EnvironmentHooks();
    menus.clear();
    g_traces.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordTrace);
    Workbench workbench(QString{});
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_traces.contains(QStringLiteral("menu creation failed!")));
    QMenuBar *bar = workbench.menuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("global menu"));
    ASSERT_EQ(bar->actions().size(), 1);
    QMenu *about = bar->actions().first()->menu();
    ASSERT_NE(about, nullptr);
    ASSERT_EQ(about->actions().size(), 1);
    EXPECT_EQ(about->actions().first()->menuRole(), QAction::AboutRole);
}

} // namespace
