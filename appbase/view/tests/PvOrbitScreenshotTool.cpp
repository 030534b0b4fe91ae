// A window of its own that shows a real drawing orbited in 3D with the orbit arcball and the
// axis tripod of the UCS icon over it, and saves what the window system shows of it. It runs only when asked for an output file:
//
//   PV_ORBIT_SCREENSHOT=out.png QT_QPA_PLATFORM=xcb xvfb-run -s "-screen 0 1400x1100x24" \
//       build/bin/PvAppBaseViewTests --gtest_filter='PvOrbitScreenshot.*'
#include "KtGi3dOrbitBase.h"
#include "PvExUcsIcon.h"
#include "PvSnapRealView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// The drawing view of the tool: paints the front image of the device's buffer.
class OrbitShotWindow : public QWidget
{
public:
    explicit OrbitShotWindow(PvGrQtDoubleBufferImage *buffer) : m_buffer(buffer) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (const QImage *front = m_buffer ? m_buffer->frontImage() : nullptr)
            painter.drawImage(0, 0, *front);
    }

private:
    PvGrQtDoubleBufferImage *m_buffer;
};

// Lets the window system deliver what is pending for a while.
void orbitShotPump(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

TEST(PvOrbitScreenshot, TheOrbitedDrawingWithTheArcballInARealWindow)
{
    const char *output = std::getenv("PV_ORBIT_SCREENSHOT");
    if (!output || !*output)
        GTEST_SKIP() << "set PV_ORBIT_SCREENSHOT to the picture to write";
    static int argc = 1;
    static char name[] = "PvOrbitScreenshot";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        GTEST_SKIP() << "another test made an application without widgets";
    const std::string path = pvCorpusPath("dxf/ezdxf/examples__edgeminer__3_us_main.dxf");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus drawing " << path;

    PvSnapRealScene scene;
    std::string message;
    ASSERT_TRUE(scene.load(path, message)) << message;
    // White lines on a dark sheet, the first colours as their indices name them.
    unsigned char palette[256 * 4] = {};
    for (int i = 0; i < 256; ++i)
        palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = 0xFF;
    const unsigned char named[6][3] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},
                                       {0, 255, 255}, {0, 0, 255},   {255, 0, 255}};
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c)
            palette[4 * i + c] = named[i][c];
    palette[4 * 255] = 33;
    palette[4 * 255 + 1] = 40;
    palette[4 * 255 + 2] = 48;
    scene.device->setLogicalPalette(palette, 256);

    // Turned about the target as a free-orbit drag would: tilted back and round.
    scene.view->orbit(0.0, -0.9);
    scene.view->orbit(0.5, 0.0);
    scene.view->zoom(0.8);
    // The limit space follows the new camera, as a regeneration builds it.
    scene.view->recalVirtualBoundary();
    (void)scene.view->wcsTo2dLimitMatrix(true);
    (void)scene.view->limit2dToWcsMatrix(true);

    const Tavo3dOrbit::Arcball ball = Tavo3dOrbit::arcball(*scene.view);
    KtGi3dOrbitBase circles[5];
    const Tavo3dOrbit::Circle *placed[5] = {&ball.free, &ball.top, &ball.bottom, &ball.right,
                                            &ball.left};
    for (int i = 0; i < 5; ++i) {
        circles[i].setCircleCenter(placed[i]->center);
        circles[i].setCircleRadius(placed[i]->radius);
        ASSERT_TRUE(scene.view->addFront(&circles[i], scene.model.get()));
    }

    // UCSICON on, in the lower-left corner, as the axis tripod of the world UCS.
    std::unique_ptr<PvExUcsIcon> icon(
            PvExUcsIcon::createObject(PvExUcsIcon::k3dModel, PvExUcsIcon::kNoMotion, 15, 7, 1));
    ASSERT_NE(icon, nullptr);
    {
        const KtGeVector3d yAxis = scene.view->upVector().normal();
        const KtGeVector3d zAxis = (scene.view->position() - scene.view->target()).normal();
        KtGeMatrix3d frame;
        frame.setCoordSystem(scene.view->getDbViewportTarget(), yAxis.crossProduct(zAxis), yAxis,
                             zAxis);
        const KtGeMatrix3d deviceToFrame =
                frame.inverse() * scene.view->worldToDeviceMatrix().inverse();
        icon->setVisibleArea(
                deviceToFrame * KtGePoint3d(0.0, double(PvSnapRealScene::kHeight), 0.0),
                deviceToFrame * KtGePoint3d(double(PvSnapRealScene::kWidth), 0.0, 0.0));
        icon->setAtOriginRequested(false);
    }
    ASSERT_TRUE(scene.view->add(icon.get(), scene.model.get()));

    OrbitShotWindow window(scene.buffer);
    scene.buffer->setDestinationWidget(&window);
    window.setWindowTitle(QStringLiteral("3D orbit"));
    window.setFixedSize(PvSnapRealScene::kWidth, PvSnapRealScene::kHeight);
    (void)scene.renderer->clear();
    scene.view->setRealtimeMotions(0);
    scene.view->invalidateCachedViewportGeometry();
    scene.view->invalidate();
    scene.view->updateGsView();
    scene.buffer->repairFrontBuffer();
    window.show();
    orbitShotPump(1500);
    window.update();
    orbitShotPump(500);

    QScreen *screen = window.screen();
    ASSERT_NE(screen, nullptr);
    const QPixmap shot = screen->grabWindow(window.winId());
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromLocal8Bit(output), "PNG")) << output;

    for (KtGi3dOrbitBase &circle : circles)
        (void)scene.view->erase(&circle);
    (void)scene.view->erase(icon.get());
    scene.buffer->setDestinationWidget(nullptr);
}
