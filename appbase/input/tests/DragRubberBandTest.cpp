// The rubber band painted through the snap harness's recording renderer.

#include "DragRubberBand.h"

#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "PvSnapHarness.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The snap harness's graphics with ten screen pixels to the drawing unit.
class RubberBandTestGraphics : public FakeSnapGraphics
{
public:
    // Ignores the view, so a world coordinate of 1.05 lands at 10.5 pixels whichever view asks.
    // The pixel values expected below all follow from this factor.
    KtGeMatrix3d worldToDeviceMatrix(const ITavoGsView *) const override
    {
        return KtGeMatrix3d::scaling(10.0);
    }

    // Compares by address: only the harness's shortView has a viewport, and the fixture's
    // otherView gets null.
    const ITavoViewport *getTavoViewport(const ITavoGsView *which) const override
    {
        return which == &shortView ? activeTavoViewport() : nullptr;
    }
};

// A viewport whose ACS cannot be reached.
class RubberBandNoAcsViewport : public TavoViewport
{
public:
    bool wcs2acs(const KtGePoint3d &, KtGePoint3d &) const override { return false; }
};

// Puts the ten-pixel graphics in the place of the harness's own, so that a band drawn without a
// view or viewport finds them through the document's view.
class DragRubberBandTest : public PvSnapHarness
{
public:
    void SetUp() override
    {
        PvSnapHarness::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this test the
        // lines below would go on to use a document that may not be there.
        if (HasFatalFailure())
            return;
        bandGraphics.database = db();
        doc->view->graphics = &bandGraphics;
    }

    RubberBandTestGraphics bandGraphics;
    FakeSnapShortTermView otherView;
};

} // namespace

TEST_F(DragRubberBandTest, LineFromBaseToDragPointInTheBandColourWithTheRendererRestored)
{
    DragRubberBand band;
    // A band has a viewport from the start, taken from the active view, before any point is set.
    EXPECT_EQ(band.viewport(), &bandGraphics.shortView);
    band.setBasePoint(KtGePoint3d(1.05, 2.04, 0));
    band.setDragPoint(KtGePoint3d(-0.35, 0.76, 0));
    RecordingScreenRenderer &renderer = bandGraphics.renderer;
    // Taken before drawing, as it is the reference both for the restored renderer and for the draw
    // mode of the line.
    const RecordingScreenRenderer::State before = renderer.state();

    // No view nor viewport given: the active view and its viewport.
    EXPECT_EQ(band.draw(nullptr, nullptr, &renderer), 2);
    EXPECT_TRUE(renderer.state() == before);
    ASSERT_EQ(renderer.strokes.size(), 1u);
    // The size assertion above makes index 0 valid. The reference holds only while no further
    // stroke is recorded.
    const RecordingScreenRenderer::Stroke &line = renderer.strokes[0];
    EXPECT_FALSE(line.polygon);
    ASSERT_EQ(line.points.size(), 2u);
    // 10.5 and -3.5 round away from zero.
    EXPECT_EQ(line.points[0].x, 11);
    // The y values are not halves and go to the nearest pixel: 2.04 gives 20.4 and so 20, while
    // 0.76 gives 7.6 and so 8.
    EXPECT_EQ(line.points[0].y, 20);
    EXPECT_EQ(line.points[1].x, -4);
    EXPECT_EQ(line.points[1].y, 8);
    EXPECT_EQ(line.colour, DragRubberBand::s_MSColor);
    EXPECT_EQ(line.width, 1);
    EXPECT_EQ(line.lineType, 0);
    // The line is drawn in the mode the renderer already had, not in one of the band's own.
    EXPECT_EQ(line.drawMode, before.drawMode);
}

// Each case runs thin and wide, since both forms have to give up before they touch the renderer.
// The expected result is 0 when there is no band to show and 1 when there is no renderer to show
// it on.
TEST_F(DragRubberBandTest, NothingIsDrawnWhereTheBandHasNothingToShow)
{
    struct Case
    {
        const char *name;
        KtGePoint3d drag;
        bool otherView;
        bool withRenderer;
        int result;
    };

    const Case cases[] = {
            {"base on the drag point", KtGePoint3d(3, 4, 0), false, true, 0},
            {"within the tolerance", KtGePoint3d(3, 4, 1e-12), false, true, 0},
            {"another view than the active one", KtGePoint3d(9, 4, 0), true, true, 0},
            {"no renderer", KtGePoint3d(9, 4, 0), false, false, 1},
    };
    RubberBandNoAcsViewport noAcs;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool wide : {false, true}) {
            SCOPED_TRACE(wide ? "wide" : "thin");
            DragRubberBand band;
            band.setDrawWithWidth(wide);
            band.setBasePoint(KtGePoint3d(3, 4, 0));
            band.setDragPoint(c.drag);
            const ITavoGsView *view = c.otherView ? &otherView : &bandGraphics.shortView;
            // Even when null is passed, the checks below still look at the harness's renderer,
            // which shows that the band did not fetch it by itself.
            RecordingScreenRenderer *renderer = c.withRenderer ? &bandGraphics.renderer : nullptr;
            EXPECT_EQ(band.draw(view, nullptr, renderer), c.result);
            EXPECT_TRUE(bandGraphics.renderer.strokes.empty());
            // Stricter than comparing states: a setter called and then undone would be counted
            // here.
            EXPECT_EQ(bandGraphics.renderer.setterCalls, 0);
        }
    }

    // The wide form whose points do not convert draws nothing, and leaves the renderer alone.
    DragRubberBand band;
    band.setDragPoint(KtGePoint3d(9, 4, 0));
    band.setDrawWithWidth(true);
    const RecordingScreenRenderer::State before = bandGraphics.renderer.state();
    // This view and renderer would do for a drawing; the failing wcs2acs of the viewport passed in
    // is what turns the result into 1.
    EXPECT_EQ(band.draw(&bandGraphics.shortView, &noAcs, &bandGraphics.renderer), 1);
    EXPECT_TRUE(bandGraphics.renderer.strokes.empty());
    EXPECT_TRUE(bandGraphics.renderer.state() == before);
}

TEST_F(DragRubberBandTest, WideBandIsAFilledBandOfItsHalfWidthsOnEachSide)
{
    DragRubberBand band;
    band.setBasePoint(KtGePoint3d(0, 0, 0));
    band.setDragPoint(KtGePoint3d(10, 0, 0));
    band.setDrawWithWidth(true);
    RecordingScreenRenderer &renderer = bandGraphics.renderer;
    const RecordingScreenRenderer::State before = renderer.state();
    const unsigned int fillBefore = renderer.fillColour;

    // The default half-widths of 0.5 make a band one drawing unit (ten pixels) across.
    EXPECT_EQ(band.draw(&bandGraphics.shortView, nullptr, &renderer), 2);
    // The first half-width belongs to the base point and the second to the drag point, so the band
    // widens from 10 to 40 pixels along its length.
    band.setHalfWidths(0.5, 2.0);
    EXPECT_EQ(band.draw(&bandGraphics.shortView, nullptr, &renderer), 2);
    EXPECT_TRUE(renderer.state() == before);
    EXPECT_EQ(renderer.fillColour, fillBefore);

    // Indexed by stroke, corner and then x or y. The half-widths scale as 0.5 * 10 = 5 and 2.0 *
    // 10 = 20, and the drag point as 10 * 10 = 100. The fifth corner repeats the first to close
    // the outline.
    const long expected[2][5][2] = {
            {{0, 5}, {0, -5}, {100, -5}, {100, 5}, {0, 5}},
            {{0, 5}, {0, -5}, {100, -20}, {100, 20}, {0, 5}},
    };
    ASSERT_EQ(renderer.strokes.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const RecordingScreenRenderer::Stroke &stroke = renderer.strokes[i];
        EXPECT_TRUE(stroke.polygon);
        EXPECT_EQ(stroke.colour, DragRubberBand::s_MSColor);
        ASSERT_EQ(stroke.points.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(stroke.points[k].x, expected[i][k][0]);
            EXPECT_EQ(stroke.points[k].y, expected[i][k][1]);
        }
    }
}

TEST_F(DragRubberBandTest, PaperSpaceLayoutDrawsWithThePaperColour)
{
    // The band takes its colour from the drawing's header, so the test switches the tile mode
    // there and not on the band.
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db())->headerVar();
    ASSERT_EQ(header.setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    EXPECT_EQ(DragRubberBand::bandColor(), DragRubberBand::s_PSColor);
    DragRubberBand band;
    band.setDragPoint(KtGePoint3d(5, 5, 0));
    EXPECT_EQ(band.draw(&bandGraphics.shortView, nullptr, &bandGraphics.renderer), 2);
    ASSERT_EQ(bandGraphics.renderer.strokes.size(), 1u);
    EXPECT_EQ(bandGraphics.renderer.strokes[0].colour, 0u);
    // Switching back changes the colour at once, so bandColor has to read the header at each call
    // and not keep an earlier answer.
    ASSERT_EQ(header.setTilemodeOnlyDbValue(true, false), Tavo::eOk);
    EXPECT_EQ(DragRubberBand::bandColor(), DragRubberBand::s_MSColor);
}
