// The tracking marks and traces drawn into a recording renderer through a viewport that moves
// display points by (1000, 2000) on the screen, so that a missing conversion shows.
#include "TavoAutoOSnapDrawables.h"

#include "ITavoViewport.h"
#include "PvSnapHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each conversion adds its own offset, (1000, 2000) for display points and (100, 200) for UCS
// points, so the coordinates of a recorded stroke tell which of the two a drawable used. Neither
// turns y round, so a direction that comes out reversed was turned by the drawable itself.
class TavoAutoOSnapDrawablesViewport : public ITavoViewport
{
public:
    KtGePoint3d dcs2scs(const KtGePoint3d &point) const override
    {
        return KtGePoint3d(point.x + 1000, point.y + 2000, 0);
    }

    KtGePoint3d ucs2scs(const KtGePoint3d &point) const override
    {
        return KtGePoint3d(point.x + 100, point.y + 200, 0);
    }
};

// Two views, because a drawable is bound to one view and is asked to draw in one: the tests bind
// to view, and other stands for a mismatch.
struct TavoAutoOSnapDrawablesFixture
{
    FakeSnapShortTermView view;
    FakeSnapShortTermView other;
    TavoAutoOSnapDrawablesViewport viewport;
    RecordingScreenRenderer renderer;
};

// The pairs compare exactly and in order, so the expected lists fix the path of the pen as well as
// the corners it touches.
std::vector<std::pair<int, int>> drawablesPoints(const RecordingScreenRenderer::Stroke &stroke)
{
    std::vector<std::pair<int, int>> points;
    for (const tagPOINT &p : stroke.points)
        points.emplace_back(int(p.x), int(p.y));
    return points;
}

} // namespace

TEST(TavoAutoOSnapDrawables, MarksDrawTheirFigureInTheirStateAndPutTheRendererBack)
{
    TavoAutoOSnapDrawablesFixture f;
    TavoAutoOSnapMarkCrossDrawable plus;
    TavoAutoOSnapMarkXDrawable x;
    EXPECT_EQ(plus.size(), 5);
    EXPECT_EQ(plus.color(), 0x59C6EEu);
    EXPECT_EQ(x.size(), 6);
    EXPECT_EQ(x.color(), 0xFFFFFFu);
    EXPECT_FALSE(x.isShown());

    // Unbound, bound to another view, or without renderer: nothing is drawn.
    plus.setPoint(KtGePoint3d(1.9, 2.9, 0));
    EXPECT_EQ(plus.draw(&f.view, &f.viewport, &f.renderer), 0);
    plus.setView(&f.other);
    EXPECT_EQ(plus.draw(&f.view, &f.viewport, &f.renderer), 0);
    plus.setView(&f.view);
    // The result 2 tells that the views match, not that anything was painted: a null renderer
    // still gives 2, while an unbound mark or one bound to another view gives 0.
    EXPECT_EQ(plus.draw(&f.view, &f.viewport, nullptr), 2);
    EXPECT_TRUE(f.renderer.strokes.empty());

    const RecordingScreenRenderer::State before = f.renderer.state();
    EXPECT_EQ(plus.draw(&f.view, &f.viewport, &f.renderer), 2);
    EXPECT_TRUE(f.renderer.state() == before);
    // The x of size 6 and width 2, around a display point.
    x.setView(&f.view);
    // Through dcs2scs this becomes (1010.5, 2020.5), truncated to (1010, 2020); the arms of size 6
    // then end at x 1004 and 1016 and at y 2014 and 2026.
    x.setPoint(KtGePoint3d(10.5, 20.5, 0));
    x.setSize(6);
    x.setLineWidth(2);
    x.generate();
    EXPECT_EQ(x.draw(&f.view, &f.viewport, &f.renderer), 2);
    EXPECT_TRUE(f.renderer.state() == before);
    EXPECT_EQ(x.color(), 0xFFFFFFu);
    EXPECT_EQ(x.lineWidth(), 2);

    // One stroke for each mark: the figure is a single polyline that returns to the centre between
    // its arms and ends where it began. The plus of size 5 around (101, 202) spans 96 to 106 and
    // 197 to 207.
    ASSERT_EQ(f.renderer.strokes.size(), 2u);
    // The UCS point (1.9, 2.9) is (101.9, 202.9) on the screen, truncated.
    const std::vector<std::pair<int, int>> plusFigure = {{96, 202},  {101, 202}, {101, 207},
                                                         {101, 202}, {106, 202}, {101, 202},
                                                         {101, 197}, {101, 202}, {96, 202}};
    EXPECT_EQ(drawablesPoints(f.renderer.strokes[0]), plusFigure);
    EXPECT_EQ(f.renderer.strokes[0].colour, 0x59C6EEu);
    EXPECT_EQ(f.renderer.strokes[0].width, 1);
    EXPECT_EQ(f.renderer.strokes[0].lineType, 0);
    EXPECT_EQ(f.renderer.strokes[0].drawMode, 8u);
    const std::vector<std::pair<int, int>> xFigure = {{1004, 2026}, {1010, 2020}, {1016, 2026},
                                                      {1010, 2020}, {1016, 2014}, {1010, 2020},
                                                      {1004, 2014}, {1010, 2020}, {1004, 2026}};
    EXPECT_EQ(drawablesPoints(f.renderer.strokes[1]), xFigure);
    EXPECT_EQ(f.renderer.strokes[1].width, 2);
}

TEST(TavoAutoOSnapDrawables, TracesByStyle)
{
    TavoAutoOSnapDrawablesFixture f;

    // With a view diagonal of 100 the ray runs 100 pixels from (1010, 2010): 100 / sqrt(2) is
    // 70.71, which gives (1080.71, 1939.29), truncated to (1080, 1939). The full line goes 100
    // each way, from 910 to 1110. The segment does not depend on the diagonal and stops at 1020.7,
    // truncated to 1020.
    struct Case
    {
        const char *name;
        int style;
        KtGePoint3d second;
        std::vector<std::pair<int, int>> points; ///< empty: nothing drawn
    } const cases[] = {
            // Screen y grows downwards: the display direction (1, 1) goes up on the screen.
            {"ray to the border",
             TavoAutoOSnapTraceLinesDrawable::kRay,
             {20, 20, 0},
             {{1010, 2010}, {1080, 1939}}},
            {"full line both ways",
             TavoAutoOSnapTraceLinesDrawable::kLine,
             {20, 10, 0},
             {{910, 2010}, {1110, 2010}}},
            {"segment",
             TavoAutoOSnapTraceLinesDrawable::kSegment,
             {20.7, 10, 0},
             {{1010, 2010}, {1020, 2010}}},
            {"ray on its own point", TavoAutoOSnapTraceLinesDrawable::kRay, {10, 10, 0}, {}},
            {"line on its own point", TavoAutoOSnapTraceLinesDrawable::kLine, {10, 10, 0}, {}},
            {"no style", 0, {20, 10, 0}, {}},
    };

    const RecordingScreenRenderer::State before = f.renderer.state();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TavoAutoOSnapTraceLinesDrawable trace;
        trace.setView(&f.view);
        trace.setViewDiagonal(100);
        trace.setStyle(c.style);
        trace.setFirstPoint(KtGePoint3d(10, 10, 0));
        trace.setSecondPoint(c.second);
        f.renderer.clear();
        // A trace without length or without a style still returns 2; it just leaves no stroke.
        EXPECT_EQ(trace.draw(&f.view, &f.viewport, &f.renderer), 2);
        EXPECT_TRUE(f.renderer.state() == before);
        if (c.points.empty()) {
            EXPECT_TRUE(f.renderer.strokes.empty());
            continue;
        }
        ASSERT_EQ(f.renderer.strokes.size(), 1u);
        EXPECT_EQ(drawablesPoints(f.renderer.strokes[0]), c.points);
        EXPECT_EQ(f.renderer.strokes[0].lineType, 2);
        EXPECT_EQ(f.renderer.strokes[0].colour, 0xFFFFFFu);
        EXPECT_EQ(f.renderer.strokes[0].drawMode, 8u);
    }

    // An arc trace follows its ellipse between the two angles.
    TavoAutoOSnapTraceLinesDrawable arc;
    arc.setView(&f.view);
    arc.setStyle(TavoAutoOSnapTraceLinesDrawable::kArc);
    arc.setEllipse(KtGeEllipArc3d(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis,
                                  50, 50));
    // A quarter turn of radius 50 from (50, 0) to (0, 50), which dcs2scs moves to (1050, 2000) and
    // (1000, 2050). Unlike the ray's direction, the arc's points keep the sense of y that the
    // viewport gives them.
    arc.setAngles(0, 1.5707963267948966);
    f.renderer.clear();
    EXPECT_EQ(arc.draw(&f.view, &f.viewport, &f.renderer), 2);
    ASSERT_EQ(f.renderer.strokes.size(), 1u);
    const std::vector<std::pair<int, int>> points = drawablesPoints(f.renderer.strokes[0]);
    // A third point tells a curve from its bare chord.
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.front(), std::make_pair(1050, 2000));
    EXPECT_EQ(points.back(), std::make_pair(1000, 2050));
    EXPECT_TRUE(f.renderer.state() == before);
    EXPECT_EQ(arc.draw(&f.other, &f.viewport, &f.renderer), 0);
}
