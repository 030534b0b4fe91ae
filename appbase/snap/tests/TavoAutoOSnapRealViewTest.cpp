// The tracked point's x and a dotted trace painted onto a real view's window, offscreen.
#include "PvSnapRealView.h"
#include "TavoAutoOSnapDrawables.h"

#include <gtest/gtest.h>

TEST_F(PvSnapRealView, TrackingMarksAndTracesPaintPixels)
{
    if (!load("dxf/ezdxf/examples__edgeminer__3_us_main.dxf"))
        GTEST_SKIP() << "no corpus";
    ASSERT_TRUE(scene->renderer->clear());
    scene->buffer->repairFrontBuffer();
    KtGsView *view = real.activeGsView();
    real.paintOnDevice = true;
    // The viewport's display points are screen pixels here (it converts nothing from display
    // to screen), so the figures land where they are asked for.
    const std::uint32_t background = scene->frontPixel(600, 600);

    TavoAutoOSnapMarkXDrawable x;
    x.setPoint(KtGePoint3d(200, 200, 0));
    x.setView(real.shortTermView(view));
    EXPECT_EQ(real.drawShortTermDrawable(view, &x), 2);
    EXPECT_EQ(scene->frontPixel(200, 200), 0xFFFFFFu);
    EXPECT_EQ(scene->frontPixel(194, 206), 0xFFFFFFu);
    EXPECT_EQ(scene->frontPixel(206, 194), 0xFFFFFFu);
    EXPECT_EQ(scene->frontPixel(200, 203), background);

    TavoAutoOSnapTraceLinesDrawable trace;
    trace.setStyle(TavoAutoOSnapTraceLinesDrawable::kSegment);
    trace.setFirstPoint(KtGePoint3d(100, 300, 0));
    trace.setSecondPoint(KtGePoint3d(300, 300, 0));
    trace.setView(real.shortTermView(view));
    EXPECT_EQ(real.drawShortTermDrawable(view, &trace), 2);
    // The segment's pixels are painted, none beside it.
    int painted = 0;
    for (int px = 100; px <= 300; ++px)
        painted += scene->frontPixel(px, 300) == 0xFFFFFFu ? 1 : 0;
    EXPECT_GT(painted, 20);
    EXPECT_EQ(scene->frontPixel(200, 304), background);
    EXPECT_EQ(scene->frontPixel(99, 300), background);
}
