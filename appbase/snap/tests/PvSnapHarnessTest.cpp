// The snap harness's graphics: the engines it owns, the view's snap settings and the recording
// of short-term drawables.
#include "PvSnapHarness.h"

#include "TavoDocContext.h"

#include <gtest/gtest.h>

namespace {

/// Draws one stroke in its own colour, width and line type, and puts the renderer back.
class PvSnapHarnessStroke : public ITavoShortTermDrawable
{
public:
    int draw(const ITavoGsView *view, const ITavoViewport *, ITavoScreenRenderer *r) override
    {
        seen = view;
        // Each setter returns the value it replaces, so these locals hold the caller's state;
        // polyline must run before they are put back, because the recorder copies the state in
        // force at that call.
        const unsigned int colour = r->setStrockColor(0x000000FF);
        const int width = r->setStrockLineWidth(2);
        const int type = r->setStrockLineType(0);
        const unsigned int mode = r->setDrawMode(8);
        tagPOINT points[2] = {{1, 2}, {3, 4}};
        (void)r->polyline(points, 2);
        (void)r->setDrawMode(mode);
        (void)r->setStrockLineType(type);
        (void)r->setStrockLineWidth(width);
        (void)r->setStrockColor(colour);
        // Non-zero, so a drawable that ran can be told from the 0 that drawShortTermDrawable gives
        // when it skips the draw.
        return 2;
    }

    const ITavoGsView *seen = nullptr;
};

} // namespace

TEST_F(PvSnapHarness, IsTheActiveGraphicsAndOwnsTheEngines)
{
    TavoGraphics *active = tavoGetActiveGraphics();
    // Fatal on mismatch, since active is dereferenced from here on.
    ASSERT_EQ(active, &graphics);
    EXPECT_EQ(active->osnapManager(), &graphics.osnap);
    EXPECT_EQ(active->autoSnapManager(), &graphics.autoSnap);
    EXPECT_EQ(active->gridSnapManager(), &graphics.gridSnap);

    graphics.snapStyleValue = 1;
    graphics.snapBaseValue = KtGePoint2d(1, 2);
    // Unequal x and y, so that swapped coordinates would fail the comparison below.
    graphics.snapUnitValue = KtGePoint2d(10, 6);
    KtGsView *view = active->activeGsView();
    EXPECT_EQ(active->snapStyle(view), 1);
    EXPECT_EQ(active->snapBase(view), KtGePoint2d(1, 2));
    EXPECT_EQ(active->snapUnit(view), KtGePoint2d(10, 6));
}

TEST_F(PvSnapHarness, PaintsShortTermDrawablesIntoTheRecordingRenderer)
{
    PvSnapHarnessStroke stroke;
    const RecordingScreenRenderer::State before = graphics.renderer.state();

    EXPECT_EQ(graphics.drawShortTermDrawable(graphics.activeGsView(), &stroke), 2);
    EXPECT_EQ(stroke.seen, &graphics.shortView);
    // Swaps the list out of the renderer, leaving it empty, so the emptiness check at the end sees
    // only strokes made after this point.
    const std::vector<RecordingScreenRenderer::Stroke> strokes = takeStrokes();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].colour, 0x000000FFu);
    EXPECT_EQ(strokes[0].width, 2);
    EXPECT_EQ(strokes[0].lineType, 0);
    EXPECT_EQ(strokes[0].drawMode, 8u);
    ASSERT_EQ(strokes[0].points.size(), 2u);
    EXPECT_EQ(strokes[0].points[1].x, 3);
    EXPECT_TRUE(graphics.renderer.state() == before);

    // No view, another view or bypassed drawing paint nothing.
    FakeGsView other;
    EXPECT_EQ(graphics.drawShortTermDrawable(nullptr, &stroke), 0);
    EXPECT_EQ(graphics.drawShortTermDrawable(&other, &stroke), 0);
    graphics.bypassShortTermGiDrawable(true);
    // The view is the active one again, so the bypass flag alone accounts for the 0.
    EXPECT_EQ(graphics.drawShortTermDrawable(graphics.activeGsView(), &stroke), 0);
    EXPECT_TRUE(takeStrokes().empty());
    // The log gets an entry even when nothing is painted, and takeStrokes leaves it alone: one
    // painted call plus three that gave 0 make 4.
    EXPECT_EQ(graphics.shortTermDraws.size(), 4u);
}
