// The tracked point's x and a dotted trace painted onto a real view's window, offscreen.
#include "PvSnapRealView.h"
#include "TavoAutoOSnapDrawables.h"

#include <gtest/gtest.h>

namespace {

/// The real view over a loaded drawing, its window cleared to black and painted on.
class TavoTrackRealView : public PvSnapRealView
{
public:
    /// False (the test skips) without the corpus drawing.
    bool paintable()
    {
        if (!load("dxf/ezdxf/examples__edgeminer__3_us_main.dxf"))
            return false;
        // The scene's palette is white, the window colour (index 256) as well, and so are the
        // marks and traces: a black window shows what they paint.
        unsigned char palette[256 * 4];
        for (int i = 0; i < 256 * 4; ++i)
            palette[i] = i < 255 * 4 ? 0xFF : 0;
        scene->device->setLogicalPalette(palette, 256);
        EXPECT_TRUE(scene->renderer->clear());
        scene->buffer->repairFrontBuffer();
        real.paintOnDevice = true;
        return true;
    }

    /// A screen pixel's centre in display coordinates, where the drawables take their points.
    KtGePoint3d display(double x, double y) const
    {
        return scene->viewport.scs2dcs(KtGePoint3d(x + 0.5, y + 0.5, 0));
    }

    /// The painted pixels of row y from x0 to x1.
    int paintedIn(int y, int x0, int x1) const
    {
        int painted = 0;
        for (int x = x0; x <= x1; ++x)
            painted += scene->frontPixel(x, y) == 0xFFFFFFu ? 1 : 0;
        return painted;
    }
};

} // namespace

TEST_F(TavoTrackRealView, TrackingMarksAndTracesPaintPixels)
{
    if (!paintable())
        GTEST_SKIP() << "no corpus";
    KtGsView *view = real.activeGsView();
    const std::uint32_t background = scene->frontPixel(600, 600);
    ASSERT_EQ(background, 0u);

    TavoAutoOSnapMarkXDrawable x;
    x.setPoint(display(200, 200));
    x.setView(real.shortTermView(view));
    EXPECT_EQ(real.drawShortTermDrawable(view, &x), 2);
    EXPECT_EQ(scene->frontPixel(200, 200), 0xFFFFFFu);
    EXPECT_EQ(scene->frontPixel(194, 206), 0xFFFFFFu);
    EXPECT_EQ(scene->frontPixel(206, 194), 0xFFFFFFu);
    EXPECT_EQ(scene->frontPixel(200, 203), background);

    TavoAutoOSnapTraceLinesDrawable trace;
    trace.setStyle(TavoAutoOSnapTraceLinesDrawable::kSegment);
    trace.setFirstPoint(display(100, 300));
    trace.setSecondPoint(display(300, 300));
    trace.setView(real.shortTermView(view));
    EXPECT_EQ(real.drawShortTermDrawable(view, &trace), 2);
    // The segment is dotted: every third pixel is painted, with gaps between the dots, and
    // nothing beside it.
    int painted = 0, gaps = 0;
    bool previous = true;
    for (int px = 100; px <= 300; ++px) {
        const bool on = scene->frontPixel(px, 300) == 0xFFFFFFu;
        painted += on ? 1 : 0;
        gaps += previous && !on ? 1 : 0;
        previous = on;
    }
    EXPECT_NEAR(painted, 67, 2);
    EXPECT_GT(gaps, 60);
    EXPECT_EQ(scene->frontPixel(200, 304), background);
    EXPECT_EQ(scene->frontPixel(99, 300), background);
}

TEST_F(TavoTrackRealView, FullLineTraceReachesBothBordersOfTheView)
{
    if (!paintable())
        GTEST_SKIP() << "no corpus";
    KtGsView *view = real.activeGsView();
    TavoAutoSnapContext &ctx = real.autoSnap.context();
    ctx.trace1.setShown(true);
    ctx.trace1.setStyle(TavoAutoOSnapTraceLinesDrawable::kLine);
    ctx.trace1.setFirstPoint(display(640, 500));
    ctx.trace1.setSecondPoint(display(700, 500));
    real.autoSnap.drawOsnapTrackMarks(view);
    ctx.trace1.setShown(false);
    // Dots at both ends of the row, the window being 1280 pixels wide, and on the row only.
    EXPECT_GT(paintedIn(500, 0, 5), 0);
    EXPECT_GT(paintedIn(500, 1274, 1279), 0);
    EXPECT_NEAR(paintedIn(500, 0, 1279), 1280 / 3, 3);
    EXPECT_EQ(paintedIn(503, 0, 1279), 0);
}
