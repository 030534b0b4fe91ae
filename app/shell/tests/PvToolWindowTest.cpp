// The tool windows: the four the workbench makes, their containers in each mode, the stored
// visibility of the containers, and the content widgets, which outlive every container.
#include "PVUIToolBar.h"
#include "PVUIWidget.h"
#include "PvCcLayerManager.h"
#include "PvSettingsPath.h"
#include "PvShellTestSupport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDockWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

#include "CommandLineToolBar.h"
#include "CommandLineWidget.h"
#include "MainWindow.h"
#include "RibbonWidget.h"
#include "Services.h"
#include "ToolWindow.h"
#include "Workbench.h"

using PVUI::ToolWindow;
using PVUI::Workbench;

namespace {

// Ends in a slash because the tests append the rest as plain text: kGroup plus "Layer
// Manager_dock/visible" is a whole key.
const QString kGroup = QStringLiteral("2017/en-US/Profiles/UI/");

// The workbench's tool windows, in the order it made them.
QList<ToolWindow *> toolWindowsOf(const Workbench &workbench)
{
    // Only direct children count, so a tool window nested deeper would not shift the list. Callers
    // pick by position, which is not the kind: position 1 holds kind 2 and position 2 holds kind
    // 3. The pointers stay owned by the workbench.
    return workbench.findChildren<ToolWindow *>(QString(), Qt::FindDirectChildrenOnly);
}

// A main window that tells how many slots listen to its signals.
class ListenedMainWindow : public PVUI::MainWindow
{
public:
    using PVUI::MainWindow::MainWindow;

    // receivers() is protected in QObject, hence the subclass. It counts connections from anyone,
    // so a test has to compare with a count taken earlier rather than with zero.
    int geometryListeners() const { return receivers(SIGNAL(geometryChanged())); }

    int stateListeners() const { return receivers(SIGNAL(stateChanged())); }
};

// The two members are constructed before SetUp() and destroyed after TearDown(), so the store and
// the resource folder exist for as long as a test body runs.
class PvToolWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no workbench runs against a
        // store that failed to open. TearDown() still runs, and therefore has to work when nothing
        // was set.
        ASSERT_TRUE(settings.ok);
        // No description files: the workbench starts with no menus of its own.
        PVUI::Services::setResourcesFolder(resources.root());
        // A hook that does nothing, so that closing main windows in a test has no effect on the
        // test process through it.
        PVUI::MainWindow::setQuitHook([] {});
    }

    void TearDown() override
    {
        // Both settings are static and would leak into the next test. They are cleared while
        // `resources` still exists, so the folder path is dropped before its owner goes.
        PVUI::Services::setResourcesFolder(QString());
        PVUI::MainWindow::setQuitHook(nullptr);
    }

    // Declared before `resources` and so destroyed after it. The constructor cannot use ASSERT,
    // which is why SetUp() checks `ok`.
    PvShellSettingsStore settings;
    PvShellResources resources;
};

TEST_F(PvToolWindowTest, OnlyTheFourInternalKindsMakeAToolWindow)
{
    // The braces matter: `workbench(QString())` would declare a function, not an object.
    Workbench workbench(QString{});
    // Together with the accepted kinds 0, 2, 3 and 4 this covers -1 to 11 without a gap, including
    // the hole at 1 and both sides of the range.
    for (int kind : {-1, 1, 5, 6, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(ToolWindow::createInternalToolWindow(kind, &workbench), nullptr);
    }
    // Kind 0 is a valid one, so the null result here comes from the missing workbench alone.
    EXPECT_EQ(ToolWindow::createInternalToolWindow(0, nullptr), nullptr);

    const QList<ToolWindow *> windows = toolWindowsOf(workbench);
    // Fatal, because the code below calls at(0) to at(3), which must not run on a shorter list.
    ASSERT_EQ(windows.size(), 4);

    // Rows follow the order of creation, so row i is compared with windows.at(i).
    struct Expected
    {
        int kind;
        const char *name;
        Qt::Orientation orientation;
    } const expected[] = {
            {0, "ribbonWidget", Qt::Vertical},
            {2, "Layer Manager", Qt::Vertical},
            {3, "commandLine", Qt::Horizontal},
            {4, "toolControls", Qt::Horizontal},
    };

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        ToolWindow *window = windows.at(i);
        EXPECT_EQ(window->kind(), expected[i].kind);
        EXPECT_EQ(window->parent(), &workbench);
        EXPECT_EQ(window->orientation(), expected[i].orientation);
        ASSERT_NE(window->widget(), nullptr);
        EXPECT_EQ(window->widget()->objectName(), QLatin1String(expected[i].name));
        EXPECT_EQ(window->widget()->windowTitle(), QLatin1String(expected[i].name));
        // Until the first attach the widget has no parent to delete it; its lifetime hangs on the
        // tool window alone.
        EXPECT_EQ(window->widget()->parent(), nullptr);
        EXPECT_EQ(window->container(), nullptr);
    }
    // qobject_cast gives null for a different class, so these lines check the real type behind
    // each position and not just the object name.
    EXPECT_NE(qobject_cast<PVUI::RibbonWidget *>(windows.at(0)->widget()), nullptr);
    EXPECT_NE(qobject_cast<PvCc::LayerManager *>(windows.at(1)->widget()), nullptr);
    EXPECT_NE(qobject_cast<PVUI::CommandLineWidget *>(windows.at(2)->widget()), nullptr);
    // Equal minimum and maximum heights pin the widget at 20 pixels, whatever a layout offers it.
    EXPECT_EQ(windows.at(3)->widget()->height(), 20);
    EXPECT_EQ(windows.at(3)->widget()->minimumHeight(), 20);
    EXPECT_EQ(windows.at(3)->widget()->maximumHeight(), 20);
}

TEST_F(PvToolWindowTest, DockedContainersAreNamedAfterTheirWidgetsAndSitInTheirAreas)
{
    Workbench workbench(QString{});
    PVUI::MainWindow *main = workbench.mainWindow();
    ASSERT_NE(main, nullptr);
    workbench.attachToolWindows(); // what a successful opening does
    const QList<ToolWindow *> windows = toolWindowsOf(workbench);
    ASSERT_EQ(windows.size(), 4);

    // The suffix tells the container type: only the layer manager gets a dock widget, the other
    // three get tool bars. The same names form the settings keys, as in
    // "commandLine_toolbar/visible".
    const char *const names[] = {"ribbonWidget_toolbar", "Layer Manager_dock",
                                 "commandLine_toolbar", "toolControls_toolbar"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        ToolWindow *window = windows.at(i);
        QWidget *container = window->container();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->objectName(), QLatin1String(names[i]));
        EXPECT_EQ(container->windowTitle(), window->widget()->windowTitle());
        EXPECT_EQ(window->mainwindow(), main);
        // The container takes no focus by click or tab, and focus given to it in code is passed on
        // to the central widget.
        EXPECT_EQ(container->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(container->focusProxy(), main->centralWidget());
        // Tests ancestry and not the direct parent, since a container may put widgets of its own
        // in between.
        EXPECT_TRUE(container->isAncestorOf(window->widget()));
    }

    auto *ribbon = qobject_cast<PVUI::RibbonToolBar *>(windows.at(0)->container());
    ASSERT_NE(ribbon, nullptr);
    EXPECT_EQ(main->toolBarArea(ribbon), Qt::LeftToolBarArea);
    // The current area and the allowed areas are separate properties: the ribbon starts on the
    // left but may be dragged to the right.
    EXPECT_EQ(ribbon->allowedAreas(), Qt::LeftToolBarArea | Qt::RightToolBarArea);

    auto *dock = qobject_cast<QDockWidget *>(windows.at(1)->container());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->widget(), windows.at(1)->widget());
    EXPECT_EQ(main->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_EQ(dock->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

    auto *commandLine = qobject_cast<PVUI::CommandLineToolBar *>(windows.at(2)->container());
    ASSERT_NE(commandLine, nullptr);
    EXPECT_EQ(main->toolBarArea(commandLine), Qt::BottomToolBarArea);
    EXPECT_EQ(commandLine->allowedAreas(), Qt::BottomToolBarArea);

    auto *options = qobject_cast<QToolBar *>(windows.at(3)->container());
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(main->toolBarArea(options), Qt::BottomToolBarArea);
    EXPECT_EQ(options->allowedAreas(), Qt::BottomToolBarArea);
    // Unlike the ribbon, this bar cannot be dragged at all.
    EXPECT_FALSE(options->isMovable());

    // The layer manager comes up hidden, the bars shown.
    EXPECT_FALSE(ribbon->isHidden());
    // isHidden() reads the widget's own flag. isVisible() would also depend on whether the main
    // window is on screen.
    EXPECT_TRUE(dock->isHidden());
    EXPECT_FALSE(commandLine->isHidden());
    EXPECT_FALSE(options->isHidden());

    // A second attach builds no second container.
    windows.at(0)->attachTo(main, Workbench::DockedMode);
    EXPECT_EQ(windows.at(0)->container(), ribbon);
    // The search is recursive, so a second bar anywhere below the main window would raise the
    // count to 2.
    EXPECT_EQ(main->findChildren<PVUI::RibbonToolBar *>().size(), 1);
}

TEST_F(PvToolWindowTest, TheLayerDockIsHiddenAfterEveryStart)
{
    // The second round starts on the store the first one left. The workbench lives inside the loop
    // body, so it is gone before the next start.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // Whatever the last run left: here the dock was shown when it ended.
        PvShellSettingsStore::store()->setValue(
                kGroup + QStringLiteral("Layer Manager_dock/visible"), true);
        Workbench workbench(QString{});
        workbench.attachToolWindows();
        // value() returns null when the position does not exist, which the next check turns into a
        // plain failure; at() would go out of range.
        ToolWindow *layers = toolWindowsOf(workbench).value(1);
        ASSERT_NE(layers, nullptr);
        ASSERT_NE(layers->container(), nullptr);
        EXPECT_TRUE(layers->container()->isHidden());

        workbench.slotShowLayerManager();
        EXPECT_FALSE(layers->container()->isHidden());
        // Leaving the mode stores the shown dock; the next start hides it again all the same.
        workbench.switchToNeutralMode();
        EXPECT_TRUE(PvShellSettingsStore::store()
                            ->value(kGroup + QStringLiteral("Layer Manager_dock/visible"))
                            .toBool());
    }
}

TEST_F(PvToolWindowTest, AHiddenBarStaysHiddenAcrossAModeSwitch)
{
    Workbench workbench(QString{});
    workbench.attachToolWindows();
    ToolWindow *commandLine = toolWindowsOf(workbench).value(2);
    ASSERT_NE(commandLine, nullptr);
    ASSERT_NE(commandLine->container(), nullptr);
    // Must come before detach(), which stores the visibility and drops the container.
    commandLine->container()->hide();

    commandLine->detach();
    EXPECT_EQ(commandLine->container(), nullptr);
    // The default is true, so a missing entry would fail the check. Only a stored false passes.
    EXPECT_FALSE(PvShellSettingsStore::store()
                         ->value(kGroup + QStringLiteral("commandLine_toolbar/visible"), true)
                         .toBool());
    // The old bar is gone and the mode is another one, so the hidden state has to reach the new
    // bar through the stored entry.
    commandLine->attachTo(workbench.mainWindow(), Workbench::TranslucentMode);
    ASSERT_NE(commandLine->container(), nullptr);
    EXPECT_TRUE(commandLine->container()->isHidden());
}

TEST_F(PvToolWindowTest, AModeSwitchKeepsEachContentWidget)
{
    Workbench workbench(QString{});
    // Before any opening the tool windows are detached, and a switch leaves them so.
    workbench.switchToTranslucentMode();
    for (ToolWindow *window : toolWindowsOf(workbench))
        EXPECT_EQ(window->container(), nullptr);
    // The switch alone attaches nothing here. attachToolWindows() has to follow, so that the later
    // switches have attached windows to carry over.
    workbench.switchToDockedMode();
    workbench.attachToolWindows();
    const QList<ToolWindow *> windows = toolWindowsOf(workbench);
    ASSERT_EQ(windows.size(), 4);
    // A QPointer turns null when its object is deleted, so a widget that was destroyed and rebuilt
    // during a switch is noticed instead of leaving a dangling pointer.
    QList<QPointer<QWidget>> widgets;
    for (ToolWindow *window : windows)
        widgets.append(window->widget());

    // Each switch detaches every tool window first and attaches it again to the new main
    // window in its mode.
    for (Workbench::UIMode mode : {Workbench::TopLevelMode, Workbench::DockedMode}) {
        SCOPED_TRACE(mode);
        if (mode == Workbench::TopLevelMode)
            workbench.switchToTopLevelMode();
        else
            workbench.switchToDockedMode();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            ToolWindow *window = windows.at(i);
            ASSERT_FALSE(widgets.at(i).isNull());
            EXPECT_EQ(window->widget(), widgets.at(i).data());
            // The main window is asked for anew after each switch, because a pointer kept from
            // before would refer to the previous one.
            EXPECT_EQ(window->mainwindow(), workbench.mainWindow());
            ASSERT_NE(window->container(), nullptr);
            EXPECT_EQ(window->uiMode(), mode);
            EXPECT_TRUE(window->container()->isAncestorOf(widgets.at(i)));
            // The cast serves twice: it proves that only the top-level mode uses frameless
            // windows, and it selects the extra checks below.
            auto *frameless = qobject_cast<PVUI::Widget *>(window->container());
            EXPECT_EQ(frameless != nullptr, mode == Workbench::TopLevelMode);
            if (frameless) {
                EXPECT_EQ(frameless->wrappedWidget(), widgets.at(i).data());
                EXPECT_EQ(frameless->parent(), workbench.mainWindow());
                // QBoxLayout is the base of both the vertical and the horizontal box, so the cast
                // fits either. The ribbon and the layer manager stack top to bottom, the other two
                // run left to right.
                auto *box = qobject_cast<QBoxLayout *>(frameless->layout());
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->direction(), window->orientation() == Qt::Vertical
                                                    ? QBoxLayout::TopToBottom
                                                    : QBoxLayout::LeftToRight);
                // The frameless window has no name: every tool window keeps its visibility
                // in the one entry "visible".
                EXPECT_TRUE(frameless->objectName().isEmpty());
            }
        }
    }
    const char *const names[] = {"ribbonWidget_toolbar", "Layer Manager_dock",
                                 "commandLine_toolbar", "toolControls_toolbar"};
    // The round trip ended in the docked mode, so the containers carry their docked names again.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(windows.at(i)->container()->objectName(), QLatin1String(names[i]));
    // With an empty object name the key shrinks to the group plus "visible". Only its presence is
    // checked, since four windows share the entry and the last one to write decides the value.
    EXPECT_TRUE(PvShellSettingsStore::store()->contains(kGroup + QStringLiteral("visible")));
}

// The workbench of each mode, started as a stored mode makes it, with the tool windows attached
// to its own main window as an opening does, and then gone as at the end of a run: the real
// content widgets sit in the containers of the mode and each is deleted exactly once.
TEST_F(PvToolWindowTest, TheWorkbenchOfEachModeHoldsTheWidgetsInItsContainersAndGoesCleanly)
{
    for (Workbench::UIMode mode :
         {Workbench::TopLevelMode, Workbench::DockedMode, Workbench::TranslucentMode}) {
        SCOPED_TRACE(mode);
        // Has to be stored before the workbench is constructed: the constructor picks the mode
        // from it, and mode() is checked right after.
        PvShellSettingsStore::store()->setValue(kGroup + QStringLiteral("currentMode"), int(mode));
        // Both lists live outside the inner block, so they can be read after the workbench is
        // destroyed.
        QList<QPointer<QWidget>> widgets;
        QList<QPointer<QWidget>> containers;
        {
            Workbench workbench(QString{});
            PVUI::MainWindow *main = workbench.mainWindow();
            ASSERT_NE(main, nullptr);
            ASSERT_EQ(workbench.mode(), mode);
            workbench.attachToolWindows();
            const QList<ToolWindow *> windows = toolWindowsOf(workbench);
            ASSERT_EQ(windows.size(), 4);
            EXPECT_NE(qobject_cast<PVUI::RibbonWidget *>(windows.at(0)->widget()), nullptr);
            EXPECT_NE(qobject_cast<PvCc::LayerManager *>(windows.at(1)->widget()), nullptr);
            EXPECT_NE(qobject_cast<PVUI::CommandLineWidget *>(windows.at(2)->widget()), nullptr);
            for (ToolWindow *window : windows) {
                SCOPED_TRACE(window->kind());
                QWidget *container = window->container();
                ASSERT_NE(container, nullptr);
                EXPECT_EQ(window->mainwindow(), main);
                EXPECT_TRUE(container->isAncestorOf(window->widget()));
                if (mode == Workbench::TopLevelMode) {
                    EXPECT_NE(qobject_cast<PVUI::Widget *>(container), nullptr);
                    // The container is a window of its own on screen and still a child of the main
                    // window, which therefore deletes it.
                    EXPECT_TRUE(container->isWindow());
                    EXPECT_EQ(container->parent(), main);
                } else if (window->kind() == 2) {
                    // The docked and the translucent mode share this branch and the next: kind 2
                    // sits in a dock on the right in both.
                    auto *dock = qobject_cast<QDockWidget *>(container);
                    ASSERT_NE(dock, nullptr);
                    EXPECT_EQ(main->dockWidgetArea(dock), Qt::RightDockWidgetArea);
                } else {
                    auto *bar = qobject_cast<QToolBar *>(container);
                    ASSERT_NE(bar, nullptr);
                    // Kind 0 goes to the left; kinds 3 and 4 go to the bottom.
                    EXPECT_EQ(main->toolBarArea(bar),
                              window->kind() == 0 ? Qt::LeftToolBarArea : Qt::BottomToolBarArea);
                    EXPECT_FALSE(bar->isHidden());
                }
                widgets.append(window->widget());
                containers.append(container);
            }
            // Lets pending events reach the containers while they still exist, so that the
            // teardown starts from a window that has settled.
            QCoreApplication::processEvents();
        }
        // The lists were filled in pairs, so one index serves both. A null pointer shows that the
        // object was destroyed with the workbench.
        for (int i = 0; i < widgets.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(widgets.at(i).isNull());
            EXPECT_TRUE(containers.at(i).isNull());
        }
    }
}

// A container that goes with its main window may take the widget with it (a dock widget, a
// frameless window) or give it back (a tool bar); either way it is deleted exactly once.
TEST_F(PvToolWindowTest, AContainerDestroyedWithItsMainWindowLeavesNothingToDeleteTwice)
{
    Workbench workbench(QString{});

    // `widgetSurvives` says whether the content widget is still alive once the main window has
    // deleted the container.
    struct Case
    {
        const char *name;
        int kind;
        Workbench::UIMode mode;
        bool widgetSurvives;
    } const cases[] = {
            {"dock widget", 2, Workbench::DockedMode, false},
            {"tool bar", 4, Workbench::DockedMode, true},
            {"command-line tool bar", 3, Workbench::TranslucentMode, true},
            {"frameless window", 0, Workbench::TopLevelMode, false},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Owned here although a workbench is passed in. A QObject deleted early leaves its
        // parent's list of children, so a parent would not delete it again.
        std::unique_ptr<ToolWindow> window(
                ToolWindow::createInternalToolWindow(c.kind, &workbench));
        ASSERT_NE(window, nullptr);
        QPointer<QWidget> widget = window->widget();
        auto main = std::make_unique<QMainWindow>();
        // The main window owns this widget. The tool window's container uses the central widget as
        // its focus proxy.
        main->setCentralWidget(new QWidget);
        main->show();
        window->attachTo(main.get(), c.mode);
        ASSERT_NE(window->container(), nullptr);
        // Destroys the container from outside, while the tool window is still attached and has not
        // been told to detach.
        main.reset();
        EXPECT_EQ(window->container(), nullptr);
        EXPECT_EQ(window->mainwindow(), nullptr);
        EXPECT_EQ(!widget.isNull(), c.widgetSurvives);
        // Covers both outcomes: for the dock widget both sides are null, for the tool bar both are
        // the same living widget. A stale pointer in the tool window would fail.
        EXPECT_EQ(window->widget(), widget.data());
        if (widget) {
            EXPECT_EQ(widget->parent(), nullptr);
        }
        // Detaching from a window that is gone does nothing.
        window->detach();
        // Deletes the widget that survived, as with the tool bar, and must not touch one that is
        // already gone, as with the dock widget.
        window.reset();
        EXPECT_TRUE(widget.isNull());
    }
}

TEST_F(PvToolWindowTest, ADetachedWidgetHasNoParentAndGoesWithItsToolWindow)
{
    Workbench workbench(QString{});
    QMainWindow main;
    main.setCentralWidget(new QWidget);
    main.show();
    for (int kind : {0, 2, 3, 4}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<ToolWindow> window(ToolWindow::createInternalToolWindow(kind, &workbench));
        ASSERT_NE(window, nullptr);
        QPointer<QWidget> widget = window->widget();
        window->attachTo(&main, Workbench::DockedMode);
        QPointer<QWidget> container = window->container();
        ASSERT_FALSE(container.isNull());
        window->detach();
        // No event loop has run since detach(), so the container is deleted at once and not put
        // off until later.
        EXPECT_TRUE(container.isNull());
        ASSERT_FALSE(widget.isNull());
        EXPECT_EQ(widget->parent(), nullptr);
        // Deleted while attached, the tool window takes its container along too.
        window->attachTo(&main, Workbench::DockedMode);
        // The second attach made a new container, so the pointer has to be taken again.
        container = window->container();
        window.reset();
        EXPECT_TRUE(widget.isNull());
        EXPECT_TRUE(container.isNull());
    }
    // One main window served four kinds with two attaches each; none of the eight containers may
    // be left behind.
    EXPECT_TRUE(main.findChildren<QToolBar *>().isEmpty());
    EXPECT_TRUE(main.findChildren<QDockWidget *>().isEmpty());
}

TEST_F(PvToolWindowTest, TheHistoryFollowsTheMainWindowOnlyWhileTheCommandLineIsAttached)
{
    Workbench workbench(QString{});
    ListenedMainWindow main(&workbench);
    main.show();
    // Taken before the attach, because the main window may already have listeners. What follows is
    // measured against these counts.
    const int geometry = main.geometryListeners();
    const int state = main.stateListeners();
    ToolWindow *commandLine = toolWindowsOf(workbench).value(2);
    ASSERT_NE(commandLine, nullptr);
    ASSERT_EQ(commandLine->kind(), 3);

    commandLine->attachTo(&main, Workbench::DockedMode);
    // Attaching adds exactly one listener to each signal.
    EXPECT_EQ(main.geometryListeners(), geometry + 1);
    EXPECT_EQ(main.stateListeners(), state + 1);
    // A second attach is no second connection.
    commandLine->attachTo(&main, Workbench::DockedMode);
    EXPECT_EQ(main.geometryListeners(), geometry + 1);
    commandLine->detach();
    // Back at the starting count: detaching drops the connection, so the history no longer reacts
    // to a window it has left.
    EXPECT_EQ(main.geometryListeners(), geometry);
    EXPECT_EQ(main.stateListeners(), state);
    commandLine->attachTo(&main, Workbench::TopLevelMode);
    EXPECT_EQ(main.geometryListeners(), geometry + 1);
    // `main` was declared after the workbench and is destroyed first, so the command line lets go
    // of it here.
    commandLine->detach();
}

// A press far from the handle, then a drag off the bar: only a bar that takes the press as one
// on its handle comes loose.
TEST(PvQuickAccessBarTest, APressAnywhereDragsTheBar)
{
    struct Case
    {
        const char *name;
        bool quickAccess;
        bool floats;
    } const cases[] = {{"quick-access bar", true, true}, {"plain tool bar", false, false}};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMainWindow main;
        main.setCentralWidget(new QWidget);
        // Created without a parent; addToolBar() below hands the bar to the main window, which
        // deletes it.
        QToolBar *bar = c.quickAccess ? new PVUI::ToolBar : new QToolBar;
        // Six items make the bar wide enough to put its far end well away from the handle.
        for (int i = 0; i < 6; ++i)
            bar->addAction(QStringLiteral("item %1").arg(i));
        main.addToolBar(Qt::TopToolBarArea, bar);
        main.resize(600, 400);
        main.show();
        // The layout has to be done before the points below are worked out from the bar's width
        // and height.
        QCoreApplication::processEvents();
        // The bar must start docked, or the check after the drag would prove nothing.
        ASSERT_FALSE(bar->isWindow());

        // Four pixels from the right edge at half height; in a left-to-right layout the handle is
        // at the other end.
        const QPoint far(bar->width() - 4, bar->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, far, bar->mapToGlobal(far), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // Sent straight to the bar and handled before the call returns, so a button lying under
        // that point does not take the press.
        QApplication::sendEvent(bar, &press);
        // Well below the bar: for a height of 30 the point lies at y = 110, far enough to count as
        // a drag out of the tool bar area.
        const QPoint off(bar->width() / 2, bar->height() + 80);
        // A move has no button of its own, hence NoButton; the second argument says that the left
        // one is still held.
        QMouseEvent move(QEvent::MouseMove, off, bar->mapToGlobal(off), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        // Checked while the button is down, since the release may dock the bar again.
        EXPECT_EQ(bar->isWindow(), c.floats);
        // Ends the drag before the main window and its bar are destroyed at the end of the round.
        QMouseEvent release(QEvent::MouseButtonRelease, off, bar->mapToGlobal(off), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &release);
    }
}

} // namespace
