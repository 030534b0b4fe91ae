// The main windows and the settings helper: default placement per mode, the framework's
// messages, tiling, drawing frames without an MDI area, and visibility restored from the store.
#include "PvShellTestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "DrawingFrame.h"
#include "DrawingWindow.h"
#include "MainWindow.h"
#include "MainWindowPrivate.h"
#include "MdiArea.h"
#include "MultiDocTemplate.h"
#include "QPvMsgEvent.h"
#include "Services.h"
#include "Settings.h"
#include "SettingsHelper.h"
#include "TabButton.h"
#include "Workbench.h"

using PVUI::Workbench;

namespace {

// Drives main windows, MDI areas and the settings helper with hand-made Qt events and direct
// calls, then reads the outcome back from widgets, signal spies and the settings store. The
// fixture holds a settings store and a resources folder for each test, and SetUp installs the
// folder and an empty quit hook before the body runs. Both setters are static, so TearDown has to
// undo them or they would reach into later tests. Most tests build a Workbench and work on the
// main window it hands out. Where an effect arrives through the event queue, the test calls
// processEvents before it looks.
class PvMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the rest of SetUp and the test body, but TearDown still runs,
        // so TearDown must also work when neither the folder nor the hook was set.
        ASSERT_TRUE(settings.ok);
        // Description files of the test's own that describe no menus.
        ASSERT_TRUE(resources.ok);
        PVUI::Services::setResourcesFolder(resources.root());
        PVUI::MainWindow::setQuitHook([] {});
    }

    void TearDown() override
    {
        PVUI::MainWindow::setQuitHook(nullptr);
        // TearDown runs before the fixture's members are destroyed, so the path is withdrawn while
        // resources still exists.
        PVUI::Services::setResourcesFolder(QString());
    }

    // Some tests declare a local SettingsHelper that is also called settings and hides this
    // member. The store lives as long as the fixture all the same.
    PvShellSettingsStore settings;
    PvShellResources resources;
};

TEST_F(PvMainWindowTest, AWidgetWithNothingStoredTakesItsDefaultPlace)
{
    PVUI::Services services;
    PVUI::SettingsHelper settings(&services);
    QPushButton placed(QStringLiteral("A button has a size hint"));
    placed.setObjectName(QStringLiteral("placed"));
    settings.saveVisible(&placed); // stored hidden, so the platform does not move it
    // A null rectangle gives no default place, so the widget goes to the origin with its size hint
    // as its size.
    settings.restoreGeometry(&placed, QRect());
    EXPECT_EQ(placed.geometry(), QRect(QPoint(0, 0), placed.sizeHint()));
    EXPECT_FALSE(placed.isVisible());

    // Bytes that are no saved geometry count as nothing stored.
    QPushButton corrupt(QStringLiteral("Corrupt"));
    corrupt.setObjectName(QStringLiteral("corrupt"));
    settings.saveVisible(&corrupt);
    // The key is the object name, a slash and "geometry", so a widget needs its object name before
    // the helper can find anything for it.
    settings.setValue(QStringLiteral("corrupt/geometry"), QByteArray("not a geometry"));
    settings.restoreGeometry(&corrupt, QRect(40, 50, 300, 200));
    EXPECT_EQ(corrupt.geometry(), QRect(40, 50, 300, 200));

    QWidget largest;
    largest.setObjectName(QStringLiteral("largest"));
    // A default rectangle of the largest widget size is taken as a request to maximize. The window
    // state is a set of flags, hence the test of a single bit.
    settings.restoreGeometry(&largest, QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_TRUE(largest.windowState() & Qt::WindowMaximized);
}

TEST_F(PvMainWindowTest, RestoreVisibleFollowsTheStore)
{
    PVUI::Services services;
    PVUI::SettingsHelper settings(&services);
    QWidget shown;
    shown.setObjectName(QStringLiteral("panel"));
    settings.restoreVisible(&shown); // nothing stored: visible
    EXPECT_TRUE(shown.isVisible());
    shown.hide();
    settings.saveVisible(&shown);
    // A second widget with the same object name reads what the first one saved, because entries
    // are found by name. It is shown first so that ending up hidden can only come from the store.
    QWidget again;
    again.setObjectName(QStringLiteral("panel"));
    again.show();
    settings.restoreVisible(&again);
    EXPECT_TRUE(again.isHidden());
    // Nothing in this test sets a mode, so 2 is what the helper reports by default.
    EXPECT_EQ(settings.uiMode(), 2);
}

TEST_F(PvMainWindowTest, TheDefaultRectangleDependsOnTheMode)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    PVUI::Services services;
    const PVUI::SettingsHelper settings(&services);
    {
        // The braces matter: with QString() in their place the line would declare a function
        // instead of a workbench. Each block has its own workbench, destroyed before the next mode
        // is tried.
        Workbench workbench(QString{});
        workbench.switchToTopLevelMode();
        PVUI::MainWindow *window = workbench.mainWindow();
        window->showNormal();
        window->restoreSettings(settings, &workbench);
        // A strip along the top: the minimum size still holds it at 500 pixels.
        EXPECT_EQ(window->normalGeometry().topLeft(), available.topLeft());
        EXPECT_GE(window->normalGeometry().width(), 750);
        EXPECT_EQ(window->mdiArea(), nullptr);
    }
    {
        Workbench workbench(QString{});
        workbench.switchToTranslucentMode();
        PVUI::MainWindow *window = workbench.mainWindow();
        window->restoreSettings(settings, &workbench);
        // Here the default covers the whole available area, unlike the strip of the top-level
        // mode, and the window does have an MDI area.
        EXPECT_EQ(window->normalGeometry(), available);
        EXPECT_TRUE(window->mdiArea()->testOption(QMdiArea::DontMaximizeSubWindowOnActivation));
    }
    {
        // The docked window opens over most of the screen, not at its minimum size.
        Workbench workbench(QString{});
        workbench.switchToDockedMode();
        PVUI::MainWindow *window = workbench.mainWindow();
        window->showNormal();
        window->restoreSettings(settings, &workbench);
        const QRect placed = window->normalGeometry();
        EXPECT_TRUE(available.contains(placed));
        // The multiplication comes first because 8 / 10 alone is 0 in integers. A width of 1920
        // gives 15360 / 10 = 1536 as the lower bound.
        EXPECT_GE(placed.width(), available.width() * 8 / 10);
        EXPECT_GE(placed.height(), available.height() * 8 / 10);
    }
}

TEST_F(PvMainWindowTest, FrameworkMessagesReachTheWorkbench)
{
    Workbench workbench(QString{});
    // Runs what was queued while the workbench was built, so that it cannot add to the count of
    // the spy created below.
    QCoreApplication::processEvents();
    PVUI::MainWindow *window = workbench.mainWindow();
    // The open runs through the template's open dialog and ends with a refreshed status bar.
    QSignalSpy opened(&workbench, &Workbench::statusBarChanged);
    QPvMsgEvent open(273, 57601, 0);
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &open));
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(workbench.drawingWindows().isEmpty());
    QPvMsgEvent other(273, 4242, 0);
    // sendEvent returns what the receiver's handler returned, so a command number without any
    // visible effect still counts as handled.
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &other));

    // Close-all closes the open tabs, but only as a command.
    ASSERT_NE(window->addDrawingFrame(new QWidget), nullptr);
    // This has the same second number as closeAll below and differs in the first one only. The tab
    // must survive it.
    QPvMsgEvent notACommand(15, 10751, 0);
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &notACommand));
    EXPECT_EQ(window->mdiArea()->subWindowList().size(), 1);
    QPvMsgEvent closeAll(273, 10751, 0);
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &closeAll));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->mdiArea()->subWindowList().isEmpty());
    // The close message stores the window's settings.
    QPvMsgEvent close(16, 0, 0);
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &close));
    // A separate Settings object reads the entry, so the test sees what was stored and not what
    // the window holds. The end of the key carries the mode, 2 here.
    PVUI::Settings stored;
    EXPECT_FALSE(stored.value(QStringLiteral("MainWindowState_mode2")).toByteArray().isEmpty());
}

TEST_F(PvMainWindowTest, TheMainWindowOpensNoContextMenu)
{
    Workbench workbench(QString{});
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10));
    EXPECT_TRUE(QCoreApplication::sendEvent(workbench.mainWindow(), &event));
}

TEST_F(PvMainWindowTest, TileTypesArrangeTheSubWindows)
{
    Workbench workbench(QString{});
    PVUI::MainWindow *window = workbench.mainWindow();
    QMdiArea *area = window->mdiArea();
    ASSERT_NE(area, nullptr);
    // In the tabbed view the active sub-window fills the area, so the arrangement could not be
    // read from the rectangles.
    area->setViewMode(QMdiArea::SubWindowView);
    for (int i = 0; i < 2; ++i)
        area->addSubWindow(new QWidget)->show();
    QCoreApplication::processEvents();
    ASSERT_GT(area->viewport()->width(), 300);
    // Returns copies of the rectangles, so a later tiling cannot change an earlier result. The
    // list comes in creation order, which keeps two snapshots comparable entry by entry.
    const auto places = [area] {
        QList<QRect> rects;
        for (QMdiSubWindow *sub : area->subWindowList())
            rects.append(sub->geometry());
        return rects;
    };
    window->setMDITileType(1);
    const QList<QRect> tiled = places();
    window->setMDITileType(0);
    const QList<QRect> cascaded = places();
    EXPECT_NE(cascaded, tiled);
    // Type 5 arranges nothing, so the cascade stays as it was. Type 2 then has to give the same
    // rectangles as type 1.
    window->setMDITileType(5);
    EXPECT_EQ(places(), cascaded);
    window->setMDITileType(2);
    EXPECT_EQ(places(), tiled);
}

TEST_F(PvMainWindowTest, WithoutAnMdiAreaAFrameIsAWindowOfItsOwn)
{
    Workbench workbench(QString{});
    workbench.switchToTopLevelMode();
    PVUI::MainWindow *window = workbench.mainWindow();
    auto *frame = new QWidget;
    // Without an area the frame is not wrapped: the same pointer comes back. It becomes a child of
    // the main window, which would delete it, yet stays a top-level window.
    EXPECT_EQ(window->addDrawingFrame(frame), frame);
    EXPECT_EQ(frame->parentWidget(), window);
    EXPECT_TRUE(frame->isWindow());
    // After the removal the frame has no parent, so it belongs to the caller and has to be deleted
    // by hand.
    window->revmoveDrawingFrame(frame);
    EXPECT_EQ(frame->parentWidget(), nullptr);
    EXPECT_TRUE(frame->isWindow());
    delete frame;
}

TEST_F(PvMainWindowTest, RemovingADrawingWindowActivatesItsNeighbour)
{
    Workbench workbench(QString{});
    QList<PVUI::DrawingWindow *> windows;
    for (int i = 0; i < 3; ++i) {
        windows.append(new PVUI::DrawingWindow(nullptr, &workbench));
        workbench.addDrawingWindow(windows.last());
    }
    // Created after the three windows were added, so the final count of 3 covers only the activate
    // call and the removals.
    QSignalSpy layouts(&workbench, &Workbench::layoutItemsChanged);
    windows.at(0)->activate(true);
    // The list goes from 0, 1, 2 to 0, 2, and window 2 now sits at the freed index 1. It becomes
    // current although window 0 was the one activated last. Removing it leaves index 1 past the
    // end, so the choice falls back to index 0.
    workbench.removeDrawingWindow(windows.at(1)); // the one after it moves up
    EXPECT_EQ(workbench.currentDrawingWindow(), windows.at(2));
    workbench.removeDrawingWindow(windows.at(2)); // the last: the new last one
    EXPECT_EQ(workbench.currentDrawingWindow(), windows.at(0));
    workbench.removeDrawingWindow(windows.at(2)); // not listed any more: nothing
    EXPECT_EQ(workbench.drawingWindows(), QList<PVUI::DrawingWindow *>{windows.at(0)});
    EXPECT_EQ(layouts.count(), 3);
    // Removal only takes a window off the list and does not delete it, which is why window 2 could
    // be passed a second time. These windows have no parent, so the test deletes them.
    delete windows.at(1);
    delete windows.at(2);
}

TEST_F(PvMainWindowTest, DrawingFramesBecomeTabsWithOneTabButton)
{
    Workbench workbench(QString{});
    PVUI::MainWindow *window = workbench.mainWindow();
    QMdiArea *area = window->mdiArea();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->tabsClosable());
    EXPECT_TRUE(area->documentMode());
    EXPECT_EQ(area->frameShape(), QFrame::Panel);
    EXPECT_EQ(area->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(window->dockOptions(), QMainWindow::AnimatedDocks);
    ASSERT_NE(window->tabBar(), nullptr);
    auto *plan = new PVUI::DrawingFrame;
    plan->setWidget(new QWidget);
    auto *section = new PVUI::DrawingFrame;
    section->setWidget(new QWidget);
    EXPECT_EQ(window->addDrawingFrame(plan), plan);
    EXPECT_EQ(window->addDrawingFrame(section), section);
    // Two frames share a single button: it belongs to the tab bar and not to each tab.
    EXPECT_EQ(window->findChildren<PVUI::TabButton *>().size(), 1);
    EXPECT_EQ(window->tabBar()->elideMode(), Qt::ElideRight);
    ASSERT_EQ(window->tabBar()->count(), 2);
    for (int i = 0; i < window->tabBar()->count(); ++i)
        EXPECT_TRUE(window->tabBar()->tabIcon(i).isNull()) << i;

    // The activation arrives queued: the frame takes the focus, names the window and is told.
    QSignalSpy told(section, &PVUI::DrawingFrame::activated);
    // The title has to be set before the activation is delivered, because the window's file path
    // is built from it at that moment.
    section->setWindowTitle(QStringLiteral("section.dwg"));
    area->setActiveSubWindow(section);
    EXPECT_EQ(told.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->focusProxy(), section);
    EXPECT_EQ(area->focusProxy(), section);
    EXPECT_EQ(window->windowFilePath(), QStringLiteral("MORVA Viewer -section.dwg"));
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.first().first().toBool(), true);
    // Asked through the derived type here and through the base interface below. Both must agree,
    // so the derived method has to override the base one and not just hide it.
    EXPECT_EQ(window->mainframe()->MDIGetActive(), section);
    // The framework asks through its own main-frame interface.
    EXPECT_EQ(static_cast<CTavoMainFrame *>(window->mainframe())->MDIGetActive(), section);

    // Not the current one, or a frame out of the area: nothing changes.
    window->activateMdiSubWindow(plan);
    window->activateMdiSubWindow(nullptr);
    EXPECT_EQ(window->windowFilePath(), QStringLiteral("MORVA Viewer -section.dwg"));
    EXPECT_EQ(told.count(), 1);

    window->revmoveDrawingFrame(plan);
    EXPECT_EQ(area->subWindowList(), QList<QMdiSubWindow *>{section});
    delete plan;
}

TEST_F(PvMainWindowTest, TheLastTabComesBackWithItsText)
{
    Workbench workbench(QString{});
    PVUI::MainWindow *window = workbench.mainWindow();
    QTabBar *bar = window->tabBar();
    ASSERT_NE(bar, nullptr);
    window->removeLastTab(); // no tab: nothing to remember
    for (const char *title : {"plan.dwg", "site.dwg"}) {
        auto *frame = new PVUI::DrawingFrame;
        frame->setWidget(new QWidget);
        frame->setWindowTitle(QLatin1String(title));
        window->addDrawingFrame(frame);
    }
    ASSERT_EQ(bar->count(), 2);
    // Selecting the first tab means the removed tab is not the current one, so the index 1 seen at
    // the end must come from addLastTab.
    bar->setCurrentIndex(0);
    window->removeLastTab();
    ASSERT_EQ(bar->count(), 1);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("plan.dwg"));
    window->addLastTab();
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(bar->tabText(1), QStringLiteral("site.dwg"));
    EXPECT_EQ(bar->currentIndex(), 1);

    // The top-level mode has no tab bar: both do nothing.
    workbench.switchToTopLevelMode();
    // The main window is fetched again after the switch. The pointer taken before it belongs to
    // the earlier mode and is not used any more.
    workbench.mainWindow()->removeLastTab();
    workbench.mainWindow()->addLastTab();
    EXPECT_EQ(workbench.mainWindow()->tabBar(), nullptr);
}

TEST_F(PvMainWindowTest, MovesResizesAndStateChangesAreAnnounced)
{
    Workbench workbench(QString{});
    PVUI::MainWindow *window = workbench.mainWindow();
    QSignalSpy state(window, &PVUI::MainWindow::stateChanged);
    QSignalSpy geometry(window, &PVUI::MainWindow::geometryChanged);
    // The events are built by hand and sent directly, so the handlers run at once and the counts
    // are exact. Move and resize raise both signals, giving 2 and 2. The state change and the
    // close raise only stateChanged, giving 4 and 2.
    QMoveEvent move(QPoint(5, 5), QPoint(0, 0));
    QCoreApplication::sendEvent(window, &move);
    QResizeEvent resize(QSize(800, 600), QSize(760, 520));
    QCoreApplication::sendEvent(window, &resize);
    EXPECT_EQ(state.count(), 2);
    EXPECT_EQ(geometry.count(), 2);
    QWindowStateChangeEvent changed(Qt::WindowNoState);
    QCoreApplication::sendEvent(window, &changed);
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
    EXPECT_EQ(state.count(), 4);
    EXPECT_EQ(geometry.count(), 2);
}

TEST_F(PvMainWindowTest, TheMainFrameKeepsTheCoordinatesAndTheNextDocument)
{
    Workbench workbench(QString{});
    PVUI::MainWindow *window = workbench.mainWindow();
    PVUI::MainWindowPrivate *frame = window->mainframe();
    ASSERT_NE(frame, nullptr);
    // Wide text is UTF-32 here: a character beyond the BMP becomes a surrogate pair.
    frame->setCoordText(L"12.5000, -3.2500 \U0001D465");
    EXPECT_EQ(window->coordText(),
              QStringLiteral("12.5000, -3.2500 ") + QString::fromUcs4(U"\U0001D465"));
    // The size counts UTF-16 units: 17 for the plain text with its trailing space, and 2 for the
    // surrogate pair.
    EXPECT_EQ(window->coordText().size(), 19);
    EXPECT_EQ(frame->GetSafeHwnd(), quintptr(window->winId()));
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    EXPECT_EQ(frame->GetNextDoc2BActivate(), nullptr);
    // The workbench's address merely serves as a distinct pointer value. It is not a document, so
    // the frame may store and return it but must not dereference it, and it is cleared again
    // before the test ends.
    auto *doc = reinterpret_cast<KtApDocument *>(&workbench);
    frame->SetNextDoc2BActivate(doc);
    EXPECT_EQ(frame->GetNextDoc2BActivate(), doc);
    frame->SetNextDoc2BActivate(nullptr);
}

TEST_F(PvMainWindowTest, TheMdiAreaAnnouncesThatItClosedEverything)
{
    PVUI::MdiArea area;
    QList<QMdiSubWindow *> windows;
    for (int i = 0; i < 2; ++i)
        windows.append(area.addSubWindow(new QWidget));
    area.show();
    area.slotSetCurrentWindow(windows.at(0));
    EXPECT_EQ(area.activeSubWindow(), windows.at(0));
    // One signal is expected for two windows, and it is counted before processEvents, so it has to
    // be emitted within slotCloseAll itself.
    QSignalSpy closed(&area, &PVUI::MdiArea::closeAllWindows);
    area.slotCloseAll();
    EXPECT_EQ(closed.count(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(PvMainWindowTest, TheTranslucentAreaPaintsNoBackground)
{
    // Renders the area over an image filled with red and returns the pixel in the middle of 120 by
    // 90. Only children are drawn, so the colour comes from the viewport and not from the window
    // background.
    const auto centre = [](QWidget &area) {
        area.resize(120, 90);
        QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        area.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixelColor(60, 45);
    };
    PVUI::TranslucentMdiArea translucent;
    PVUI::MdiArea plain;
    // Alpha 0 means the red was cleared: an area that drew nothing at all would leave opaque red
    // with alpha 255. For the same reason the plain area is also checked for not being red.
    EXPECT_EQ(centre(translucent).alpha(), 0);
    EXPECT_EQ(centre(plain).alpha(), 255);
    EXPECT_NE(centre(plain), QColor(Qt::red));
}

} // namespace
