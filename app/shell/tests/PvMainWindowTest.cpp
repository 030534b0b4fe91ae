// The main windows and the settings helper: default placement per mode, the framework's
// messages, tiling, drawing frames without an MDI area, and visibility restored from the store.
#include "PvShellTestSupport.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "DrawingWindow.h"
#include "MainWindow.h"
#include "MultiDocTemplate.h"
#include "QPvMsgEvent.h"
#include "Services.h"
#include "Settings.h"
#include "SettingsHelper.h"
#include "Workbench.h"

using PVUI::Workbench;

namespace {

class PvMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        // Description files of the test's own that describe no menus.
        ASSERT_TRUE(resources.ok);
        PVUI::Services::setResourcesFolder(resources.root());
        PVUI::MainWindow::setQuitHook([] {});
    }

    void TearDown() override
    {
        PVUI::MainWindow::setQuitHook(nullptr);
        PVUI::Services::setResourcesFolder(QString());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    QTemporaryDir config;
    PvShellResources resources;
};

TEST_F(PvMainWindowTest, AWidgetWithNothingStoredTakesItsDefaultPlace)
{
    PVUI::Services services;
    PVUI::SettingsHelper settings(&services);
    QPushButton placed(QStringLiteral("A button has a size hint"));
    placed.setObjectName(QStringLiteral("placed"));
    settings.saveVisible(&placed); // stored hidden, so the platform does not move it
    settings.restoreGeometry(&placed, QRect());
    EXPECT_EQ(placed.geometry(), QRect(QPoint(0, 0), placed.sizeHint()));
    EXPECT_FALSE(placed.isVisible());

    // Bytes that are no saved geometry count as nothing stored.
    QPushButton corrupt(QStringLiteral("Corrupt"));
    corrupt.setObjectName(QStringLiteral("corrupt"));
    settings.saveVisible(&corrupt);
    settings.setValue(QStringLiteral("corrupt/geometry"), QByteArray("not a geometry"));
    settings.restoreGeometry(&corrupt, QRect(40, 50, 300, 200));
    EXPECT_EQ(corrupt.geometry(), QRect(40, 50, 300, 200));

    QWidget largest;
    largest.setObjectName(QStringLiteral("largest"));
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
    QWidget again;
    again.setObjectName(QStringLiteral("panel"));
    again.show();
    settings.restoreVisible(&again);
    EXPECT_TRUE(again.isHidden());
    EXPECT_EQ(settings.uiMode(), 2);
}

TEST_F(PvMainWindowTest, TheDefaultRectangleDependsOnTheMode)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    PVUI::Services services;
    const PVUI::SettingsHelper settings(&services);
    {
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
        EXPECT_EQ(window->normalGeometry(), available);
        EXPECT_TRUE(window->mdiArea()->testOption(QMdiArea::DontMaximizeSubWindowOnActivation));
    }
}

TEST_F(PvMainWindowTest, FrameworkMessagesReachTheWorkbench)
{
    Workbench workbench(QString{});
    QCoreApplication::processEvents();
    PVUI::MainWindow *window = workbench.mainWindow();
    QPvMsgEvent open(273, 57601, 0);
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &open));
    EXPECT_EQ(workbench.GetTavoDocTemplate()->requestedNames(), QStringList{QString()});
    QPvMsgEvent other(273, 4242, 0);
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &other));
    // The close message stores the window's settings.
    QPvMsgEvent close(16, 0, 0);
    EXPECT_TRUE(QCoreApplication::sendEvent(window, &close));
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
    area->setViewMode(QMdiArea::SubWindowView);
    for (int i = 0; i < 2; ++i)
        area->addSubWindow(new QWidget)->show();
    QCoreApplication::processEvents();
    ASSERT_GT(area->viewport()->width(), 300);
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
    EXPECT_EQ(window->addDrawingFrame(frame), frame);
    EXPECT_EQ(frame->parentWidget(), window);
    EXPECT_TRUE(frame->isWindow());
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
    QSignalSpy layouts(&workbench, &Workbench::layoutItemsChanged);
    windows.at(0)->activate(true);
    workbench.removeDrawingWindow(windows.at(1)); // the one after it moves up
    EXPECT_EQ(workbench.currentDrawingWindow(), windows.at(2));
    workbench.removeDrawingWindow(windows.at(2)); // the last: the new last one
    EXPECT_EQ(workbench.currentDrawingWindow(), windows.at(0));
    workbench.removeDrawingWindow(windows.at(2)); // not listed any more: nothing
    EXPECT_EQ(workbench.drawingWindows(), QList<PVUI::DrawingWindow *>{windows.at(0)});
    EXPECT_EQ(layouts.count(), 3);
    delete windows.at(1);
    delete windows.at(2);
}

} // namespace
