// The screen-renderer adapter of short-term drawables.

#include "PvGrScreenRenderer.h"

#include "PvGrBaseRenderer.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtRenderTestSupport.h"
#include "PvGsTestFakes.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CGrPolygonRegion.h"

namespace {

// Keeps the clip region, GDI flag and pen it is given, and notes begin and end.
class PvScrRecordingRenderer : public PvGrBaseRenderer
{
public:
    std::vector<std::string> calls;
    bool clipped = false;
    CGrDCRect clipBox{0, 0, -1, -1};
    bool gdi = false;
    unsigned int penColor = 0;
    int penWidth = 0;
    int penStyle = -1;
    int penPattern = -1;
    unsigned int modeAtBegin = 0;

    void beginDraw(KtGsView *) override
    {
        calls.push_back("beginDraw");
        modeAtBegin = m_drawMode;
    }

    void endDraw() override { calls.push_back("endDraw"); }

    void setClipRgn(CGrPolygonRegion *region) override
    {
        clipped = region && !region->isNull();
        if (clipped)
            region->getRegionBox(clipBox);
    }

    bool useGDI(bool use) override
    {
        const bool previous = gdi;
        gdi = use;
        return previous;
    }

    bool setPen(unsigned int color, int width, int style, int pattern) override
    {
        calls.push_back("setPen");
        penColor = color;
        penWidth = width;
        penStyle = style;
        penPattern = pattern;
        return true;
    }

    unsigned int setPenColor(unsigned int color) override
    {
        const unsigned int previous = penColor;
        penColor = color;
        return previous;
    }

    int setPenWidth(int width) override
    {
        const int previous = penWidth;
        penWidth = width;
        return previous;
    }

    using PvGrBaseRenderer::setClipRgn;
};

// A view whose viewport boundary gives a clip region of its own.
class PvScrClippedView : public PvFakeGsView
{
public:
    bool buildClipBoundary() override
    {
        m_clipRegion.createFromRect(5, 5, 50, 40, kPolygonRegion);
        return true;
    }
};

TEST(PvGrScreenRenderer, StrokeLineTypeSetsThePenAndAnswersThePreviousType)
{
    PvScrRecordingRenderer renderer;
    PvGrScreenRenderer adapter(&renderer);
    EXPECT_EQ(adapter.strokeColor(), 0xFFFFFFu);
    EXPECT_EQ(adapter.fillColor(), 0xFFFFFFu);
    EXPECT_EQ(adapter.strokeWidth(), 1);

    (void)adapter.setStrockColor(0x0000FF);
    (void)adapter.setStrockLineWidth(3);
    EXPECT_EQ(adapter.setStrockLineType(2), 0); // solid before
    EXPECT_EQ(renderer.penColor, 0x0000FFu);
    EXPECT_EQ(renderer.penWidth, 3);
    EXPECT_EQ(renderer.penStyle, 2);
    EXPECT_EQ(renderer.penPattern, 0);

    // A caller putting back the type it was given leaves the renderer solid again.
    EXPECT_EQ(adapter.setStrockLineType(0), 2);
    EXPECT_EQ(renderer.penStyle, 0);
    EXPECT_EQ(adapter.strokeLineType(), 0);
}

TEST(PvGrScreenRenderer, StrokeSettersAnswerTheRenderersPenSoThatPuttingThemBackRestoresIt)
{
    // The view drew with a dotted blue pen three pixels wide before the adapter was made.
    pvGrEnsureQtApp();
    PvFakeGsDevice device;
    PvFakeGsView view;
    PvGrImageQtRenderer renderer(20, 20);
    renderer.setDevice(&device);
    view.setDevice(&device);
    view.setViewport(0, 0, 20, 20);
    view.setField(20, 20);
    renderer.beginDraw(&view);
    (void)renderer.setPen(0xFF0000, 3, 2, 0);

    PvGrScreenRenderer adapter(&renderer);
    const unsigned int colour = adapter.setStrockColor(0xFFFFFF);
    const int type = adapter.setStrockLineType(0);
    const int width = adapter.setStrockLineWidth(1);
    EXPECT_EQ(colour, 0xFF0000u);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(renderer.getPenColor(), 0xFFFFFFu);
    EXPECT_EQ(renderer.penStyle(), 0);
    EXPECT_EQ(renderer.penWidth(), 1);

    // Put back in another order than they were set.
    (void)adapter.setStrockLineType(type);
    (void)adapter.setStrockColor(colour);
    (void)adapter.setStrockLineWidth(width);
    EXPECT_EQ(renderer.getPenColor(), 0xFF0000u);
    EXPECT_EQ(renderer.penStyle(), 2);
    EXPECT_EQ(renderer.penWidth(), 3);
}

TEST(PvGrScreenRenderer, EndDrawGivesBackDrawModeAndNoClip)
{
    struct Case
    {
        const char *name;
        bool clippedView;
        CGrDCRect clipDuringDraw;
    };

    const Case cases[] = {
            {"view without clip region gets its viewport", false, {10, 20, 110, 220}},
            {"view with a clip boundary keeps it", true, {5, 5, 50, 40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFakeGsDevice device;
        PvScrRecordingRenderer renderer;
        PvFakeGsView plainView;
        PvScrClippedView clippedView;
        PvFakeGsView &view = c.clippedView ? clippedView : plainView;
        view.setDevice(&device);
        view.setViewport(10, 20, 110, 220);
        (void)renderer.setDrawMode(3);
        renderer.gdi = true;

        PvGrScreenRenderer adapter(&renderer);
        EXPECT_TRUE(adapter.beginDraw(&view));
        EXPECT_EQ(renderer.modeAtBegin, PvGrScreenRenderer::kFrontBufferMode);
        EXPECT_EQ(adapter.drawMode(), PvGrScreenRenderer::kFrontBufferMode);
        ASSERT_TRUE(renderer.clipped);
        EXPECT_EQ(renderer.clipBox.left, c.clipDuringDraw.left);
        EXPECT_EQ(renderer.clipBox.top, c.clipDuringDraw.top);
        EXPECT_EQ(renderer.clipBox.right, c.clipDuringDraw.right);
        EXPECT_EQ(renderer.clipBox.bottom, c.clipDuringDraw.bottom);
        EXPECT_TRUE(renderer.gdi);

        EXPECT_EQ(adapter.endDraw(), PvGrScreenRenderer::kFrontBufferMode);
        EXPECT_EQ(renderer.getDrawMode(), 3u);
        EXPECT_FALSE(renderer.clipped);
        // The flag kept by beginDraw: what useGDI answered for a clipped view, else false.
        EXPECT_EQ(renderer.gdi, c.clippedView);
        EXPECT_EQ(renderer.calls, (std::vector<std::string>{"beginDraw", "endDraw"}));
    }
}

TEST(PvGrScreenRenderer, DrawsThroughThePixelForms)
{
    PvScrRecordingRenderer renderer;
    PvGrScreenRenderer adapter(&renderer);
    const tagPOINT line[2] = {{0, 0}, {5, 5}};
    // The base renderer draws nothing: every answer is the renderer's own false.
    EXPECT_FALSE(adapter.polyline(line, 2));
    EXPECT_FALSE(adapter.point(line[0]));
    EXPECT_FALSE(adapter.rasterImage(0x1234, 0, 0, 4, 4, 0, 0, 4, 4, 0, 0xCC0020));
    EXPECT_TRUE(adapter.beginDraw(nullptr));
    EXPECT_EQ(adapter.setDrawMode(1), PvGrScreenRenderer::kFrontBufferMode);
    (void)adapter.endDraw();
    EXPECT_EQ(renderer.getDrawMode(), 0u);
}

// A stroke line type painted by the window's own renderer onto the front image, as a
// short-term drawable does it: draw mode 8 and the stroke state set through the adapter.
TEST(PvGrScreenRenderer, StrokeLineTypesPaintOnTheFrontImage)
{
    pvGrEnsureQtApp();

    struct Case
    {
        const char *name;
        int type;
        int width;
        int painted; // of the 60 pixels from x 20 to x 79 on row 10, -1 for any
    };

    const Case cases[] = {{"solid", 0, 1, 60}, {"dotted", 2, 1, 20}, {"dotted, wide", 2, 2, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGrQtDoubleBufferImage *buffer = new PvGrQtDoubleBufferImage(nullptr);
        PvGrQtPainterBufferRenderer renderer(buffer);
        PvFakeGsDevice device;
        unsigned char palette[256 * 4] = {};
        device.setLogicalPalette(palette, 256);
        device.setSize(100, 40);
        device.setRenderer(&renderer);
        renderer.setDevice(&device);
        ASSERT_TRUE(renderer.create(100, 40, buffer->getHPalette()));
        PvFakeGsView view;
        view.setDevice(&device);
        view.setViewport(0, 0, 100, 40);
        view.setField(100, 40);
        ASSERT_TRUE(renderer.clear());
        buffer->repairFrontBuffer();

        PvGrScreenRenderer adapter(&renderer);
        EXPECT_TRUE(adapter.beginDraw(&view));
        const unsigned int mode = adapter.drawMode();
        adapter.setDrawMode(8);
        const unsigned int color = adapter.setStrockColor(0xFFFFFF);
        const int type = adapter.setStrockLineType(c.type);
        const int width = adapter.setStrockLineWidth(c.width);
        const tagPOINT line[2] = {{20, 10}, {79, 10}};
        EXPECT_TRUE(adapter.polyline(line, 2));
        adapter.setDrawMode(mode);
        adapter.setStrockColor(color);
        adapter.setStrockLineWidth(width);
        adapter.setStrockLineType(type);
        (void)adapter.endDraw();

        const QImage *front = buffer->frontImage();
        ASSERT_NE(front, nullptr);
        int painted = 0, gapsInRun = 0;
        bool last = true;
        for (int x = 20; x <= 79; ++x) {
            const bool on = (front->pixel(x, 10) & 0x00FFFFFFu) == 0x00FFFFFFu;
            painted += on ? 1 : 0;
            gapsInRun += (last && !on) ? 1 : 0;
            last = on;
        }
        if (c.painted >= 0) {
            EXPECT_EQ(painted, c.painted);
        }
        if (c.type == 2) {
            // Dots with gaps between them, whatever the width: never one solid run.
            EXPECT_GT(gapsInRun, 5);
            EXPECT_GT(painted, 5);
        }
        EXPECT_EQ(front->pixel(50, 20) & 0x00FFFFFFu, 0u);
    }
}

} // namespace
