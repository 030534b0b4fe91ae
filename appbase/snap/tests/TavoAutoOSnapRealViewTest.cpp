// The tracked point's x and a dotted trace painted onto a real view's window, offscreen.
#include "PvSnapRealView.h"
#include "TavoAutoOSnapDrawables.h"

#include <gtest/gtest.h>

TEST_F(PvSnapRealView, TrackingMarksAndTracesPaintPixels)
{
    if (!load("dxf/ezdxf/examples__edgeminer__3_us_main.dxf"))
        GTEST_SKIP() << "no corpus";
    // The scene's palette is white, the window colour (index 256) as well, and so are the marks
    // and traces: a black window shows what they paint.
    unsigned char palette[256 * 4];
    for (int i = 0; i < 256 * 4; ++i)
        palette[i] = i < 255 * 4 ? 0xFF : 0;
    scene->device->setLogicalPalette(palette, 256);
    ASSERT_TRUE(scene->renderer->clear());
    scene->buffer->repairFrontBuffer();
    KtGsView *view = real.activeGsView();
    real.paintOnDevice = true;
    const std::uint32_t background = scene->frontPixel(600, 600);
    ASSERT_EQ(background, 0u);
    // The figures are asked for in display coordinates; the viewport takes them to the pixels
    // (their centres, since the drawables truncate).
    const auto display = [&](double x, double y) {
        return scene->viewport.scs2dcs(KtGePoint3d(x + 0.5, y + 0.5, 0));
    };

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
