// Blips and the rubber band painted by the graphics system's own screen renderer into an image,
// offscreen: the pixels they leave and the pen and draw mode they leave behind.

#include "PvGrQtPainterRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGrScreenRenderer.h"
#include "PvGsTestFakes.h"
#include "PvQtPainterWrapper.h"
#include "TavoBlipMarkerManager.h"
#include "TavoViewport.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "DragRubberBand.h"

namespace {

// The Qt renderer painting into its own image, black at the start.
class OverlayImageRenderer : public PvGrQtPainterRenderer
{
public:
    OverlayImageRenderer(int width, int height)
        : PvGrQtPainterRenderer(nullptr), image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(0xFF000000u);
        wrapper.setWrappedDevice(&image);
    }

    ~OverlayImageRenderer() override { endDraw(); }

    PvQtPainterWrapper *getPainter() override { return &wrapper; }

    QImage image;
    PvQtPainterWrapper wrapper;
};

// A view of the fake device showing the image's pixels one to one, as a view paints a
// short-term drawable: the screen renderer around it, begun and ended on the view.
struct OverlayPixelFixture
{
    OverlayPixelFixture() : renderer(60, 40)
    {
        pvGrEnsureQtApp();
        renderer.setDevice(&device);
        view.setDevice(&device);
        view.setViewport(0, 0, 60, 40);
        view.setField(60, 40);
        renderer.beginDraw(&view);
        // A pen and draw mode of the view's own drawing, which an overlay must leave alone.
        (void)renderer.setPen(0x0000FF, 3, 2, 0);
        (void)renderer.setDrawMode(0);
    }

    // Paints drawable as the view does; the renderer's pen and draw mode afterwards, with
    // what draw answered.
    int paint(ITavoShortTermDrawable &drawable)
    {
        PvGrScreenRenderer screen(&renderer);
        (void)screen.beginDraw(&view);
        const unsigned int modeInDraw = renderer.getDrawMode();
        const int result = drawable.draw(&view, &viewport, &screen);
        EXPECT_EQ(renderer.getDrawMode(), modeInDraw);
        EXPECT_EQ(renderer.getPenColor(), 0x0000FFu);
        EXPECT_EQ(renderer.penWidth(), 3);
        EXPECT_EQ(renderer.penStyle(), 2);
        (void)screen.endDraw();
        EXPECT_EQ(renderer.getDrawMode(), 0u);
        renderer.endDraw();
        return result;
    }

    QColor pixel(int x, int y) const { return QColor(renderer.image.pixel(x, y)); }

    PvFakeGsDevice device;
    PvFakeGsView view;
    TavoViewport viewport;
    OverlayImageRenderer renderer;
};

} // namespace

TEST(TavoScreenOverlayPixel, BlipCrossIsWhiteOnTheBlackImage)
{
    OverlayPixelFixture f;
    TavoBlipMarker marker;
    marker.setView(&f.view);
    marker.setPoint(KtGePoint3d(20.7, 15.2, 0));
    EXPECT_EQ(f.paint(marker), 2);

    const QColor white(255, 255, 255);
    EXPECT_EQ(f.pixel(17, 15), white);
    EXPECT_EQ(f.pixel(23, 15), white);
    EXPECT_EQ(f.pixel(20, 12), white);
    EXPECT_EQ(f.pixel(20, 18), white);
    EXPECT_EQ(f.pixel(20, 15), white);
    // Nothing off the two strokes.
    EXPECT_EQ(f.pixel(22, 13), QColor(0, 0, 0));
    EXPECT_EQ(f.pixel(25, 15), QColor(0, 0, 0));
}

TEST(TavoScreenOverlayPixel, RubberBandIsALineInTheBandColour)
{
    OverlayPixelFixture f;
    DragRubberBand band;
    band.setBasePoint(KtGePoint3d(5, 30, 0));
    band.setDragPoint(KtGePoint3d(45, 30, 0));
    EXPECT_EQ(f.paint(band), 2);

    const std::uint32_t colour = DragRubberBand::s_MSColor;
    const QColor expected(int(colour & 0xFF), int((colour >> 8) & 0xFF),
                          int((colour >> 16) & 0xFF));
    EXPECT_EQ(f.pixel(25, 30), expected);
    EXPECT_EQ(f.pixel(25, 28), QColor(0, 0, 0));
    EXPECT_EQ(f.pixel(50, 30), QColor(0, 0, 0));
}
