// Outlines and joints of wide segments, the wide-arc ring, the prism face list and the
// flushing of thin segments.

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbPolyline.h"
#include "KtDbPredefinedClasses.h"
#include "KtGeCircArc2d.h"
#include "KtGeCurve3d.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg2d.h"
#include "KtGePoint2d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvGiContextImpl.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiPlineHelper.h"
#include "PvGiPolyline.h"
#include "PvGiPolylineAction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace PVGI_PLINE_HELPER;

namespace {

// Coordinates are compared one by one with an absolute tolerance of 1e-9. A failure is reported at
// these lines and not at the caller's, so callers that loop over cases name the case with
// SCOPED_TRACE.
void expectPoint(const KtGePoint3d &p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

/// An open lightweight polyline through points with one constant width (or per-vertex
/// widths when given).
struct Lw
{
    // Lists shorter than the points are allowed: a missing bulge reads as 0, a straight segment,
    // and a missing width pair as 0 at both ends.
    Lw(std::vector<KtGePoint2d> points, double width, bool closed = false,
       std::vector<std::pair<double, double>> widths = {}, std::vector<double> bulges = {})
    {
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double bulge = i < bulges.size() ? bulges[i] : 0.0;
            const double sw = i < widths.size() ? widths[i].first : 0.0;
            const double ew = i < widths.size() ? widths[i].second : 0.0;
            (void)polyline.addVertexAt(static_cast<unsigned int>(i), points[i], bulge, sw, ew);
        }
        // The constant width applies only when no per-vertex list is given, so a width passed
        // along with such a list is ignored.
        if (widths.empty() && width > 0.0)
            (void)polyline.setConstantWidth(width);
        polyline.setClosed(closed);
    }

    // The adapters in the tests are built on the address of this member, so the Lw must outlive
    // the adapter made from it.
    KtDbPolyline polyline;
};

/// The runtime with the database classes: without them a 2D polyline refuses every vertex it is
/// given, and reads as empty.
void initDatabaseClasses()
{
    // The runtime is started only if no other test in the process has done so. The classes are
    // registered next, and the hierarchy is built last because it links what has been registered.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    ktrxBuildClassHierarchy();
}

} // namespace

TEST(PvGiWideSegment, OutlineOfATaperedSegmentAtItsElevation)
{
    KtArray<KtGePoint3d> points;
    // Widths 2 and 4 put the corners 1 and 2 away from the axis. The order is start right, start
    // left, end left, end right as seen along the segment, and the joint tests rely on it: indexes
    // 2 and 3 are the end that a joint moves.
    getPlineSegmentPoints(KtGeLineSeg2d(KtGePoint2d(0, 0), KtGePoint2d(10, 0)), 2, 4, 5, points);
    ASSERT_EQ(points.length(), 4);
    expectPoint(points[0], 0, -1, 5);
    expectPoint(points[1], 0, 1, 5);
    expectPoint(points[2], 10, 2, 5);
    expectPoint(points[3], 10, -2, 5);

    // Without a width the array keeps what it had.
    KtArray<KtGePoint3d> kept;
    // A marker point that no outline would produce, so both clearing and appending would show.
    kept.append(KtGePoint3d(7, 7, 7));
    getPlineSegmentPoints(KtGeLineSeg2d(KtGePoint2d(0, 0), KtGePoint2d(10, 0)), 0, 0, 5, kept);
    ASSERT_EQ(kept.length(), 1);
    expectPoint(kept[0], 7, 7, 7);
}

TEST(PvGiWideSegment, PointOnSegmentRunsAlongTheMainAxis)
{
    EXPECT_TRUE(isPointOnSegment({-5, 0, 0}, {5, 0, 0}, KtGePoint2d(2, 1e-12)));
    // The ends may come in either order and count as on the segment. The point lies 3 off the line
    // and still passes, because only the coordinate along the longer direction is compared.
    EXPECT_TRUE(isPointOnSegment({5, 0, 0}, {-5, 0, 0}, KtGePoint2d(-5, 3)));
    EXPECT_FALSE(isPointOnSegment({-5, 0, 0}, {5, 0, 0}, KtGePoint2d(6, 0)));
    // A vertical segment is tested along y.
    EXPECT_TRUE(isPointOnSegment({1, 0, 0}, {1, 4, 0}, KtGePoint2d(9, 2)));
    // The x matches exactly, but y = 5 is past the end at 4. The pair with the line before shows
    // that x plays no part for a vertical segment.
    EXPECT_FALSE(isPointOnSegment({1, 0, 0}, {1, 4, 0}, KtGePoint2d(1, 5)));
}

TEST(PvGiWideSegment, MitreOfTwoLines)
{
    struct Case
    {
        const char *name;
        KtGePoint2d third;
        bool mitred;
    };

    // The third point is about (0.60, 3.42), which from the corner at (10, 0) points 160 degrees
    // away from the incoming direction, so the second line nearly folds back over the first.
    const double a = 20.0 * M_PI / 180.0;
    const Case cases[] = {
            {"right angle", KtGePoint2d(10, 10), true},
            {"160 degree turn", KtGePoint2d(10 - 10 * std::cos(a), 10 * std::sin(a)), false},
            {"straight on", KtGePoint2d(20, 0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Lw lw({KtGePoint2d(0, 0), KtGePoint2d(10, 0), c.third}, 1.0);
        const PvGiPolylineImpl adapter(&lw.polyline);
        KtArray<KtGePoint3d> points;
        // The result tells only whether the end was mitred. The four outline points are delivered
        // either way, so a caller can draw them without looking at it.
        EXPECT_EQ(jointLineWithLine(adapter, 0, 1, points), c.mitred);
        ASSERT_EQ(points.length(), 4);
        if (c.mitred) {
            const KtGePoint3d vertex(10, 0, 0);
            // With a half width of 0.5 and a right angle, the corner lies 0.5 / sin 45° = 0.7071
            // from the vertex, on the inner side at (9.5, 0.5) and on the outer side at (10.5,
            // -0.5).
            EXPECT_NEAR(points[2].distanceTo(vertex), std::sqrt(2.0) / 2.0, 1e-9);
            EXPECT_NEAR(points[3].distanceTo(vertex), std::sqrt(2.0) / 2.0, 1e-9);
            expectPoint(points[2], 9.5, 0.5, 0);
            expectPoint(points[3], 10.5, -0.5, 0);
        } else {
            // The square end of the plain outline.
            expectPoint(points[2], 10, 0.5, 0);
            expectPoint(points[3], 10, -0.5, 0);
        }
    }
}

TEST(PvGiWideSegment, TaperedLineIsCutAtTheArcButTheArcDoesNotJoinIt)
{
    // (0,0)-(10,0) tapering 0 to 2, then a half circle of width 2 up to (10,10).
    Lw lw({KtGePoint2d(0, 0), KtGePoint2d(10, 0), KtGePoint2d(10, 10), KtGePoint2d(0, 10)}, 0.0,
          false, {{0, 2}, {2, 2}, {2, 2}, {0, 0}}, {0, 1, 0, 0});
    // Bulge 1 is a half circle run counterclockwise, here about (10, 5), so its radius at (10, 0)
    // is vertical. The line reaches width 2 there, and its edges meet that radius at y = 1 and y =
    // -1.
    const PvGiPolylineImpl adapter(&lw.polyline);
    KtArray<KtGePoint3d> points;
    EXPECT_TRUE(jointLineWithArc(adapter, 0, 1, points));
    ASSERT_EQ(points.length(), 4);
    // The start radius of the arc is the line x = 10.
    expectPoint(points[2], 10, 1, 0);
    expectPoint(points[3], 10, -1, 0);

    KtGeCircArc2d arc;
    KtGePoint3d right;
    KtGePoint3d left;
    // The tapered line as the one after an arc: no joint.
    Lw back({KtGePoint2d(10, 10), KtGePoint2d(10, 0), KtGePoint2d(0, 0)}, 0.0, false,
            {{2, 2}, {2, 0}, {0, 0}}, {1, 0, 0});
    const PvGiPolylineImpl backAdapter(&back.polyline);
    // This arc runs from (10, 10) to (10, 0) about the same centre (10, 5), so its end radius is
    // also the line x = 10. The joint takes the arc as an argument, so it has to be read first.
    backAdapter.getArcSegAt(0, arc);
    EXPECT_FALSE(jointArcWithLine(backAdapter, arc, 0, 1, right, left));
    // With the same width at both ends the line's start is cut along the arc's end radius.
    Lw even({KtGePoint2d(10, 10), KtGePoint2d(10, 0), KtGePoint2d(0, 0)}, 2.0, false, {},
            {1, 0, 0});
    const PvGiPolylineImpl evenAdapter(&even.polyline);
    evenAdapter.getArcSegAt(0, arc);
    EXPECT_TRUE(jointArcWithLine(evenAdapter, arc, 0, 1, right, left));
    // The line leaves towards negative x, which puts its right side at positive y.
    expectPoint(right, 10, 1, 0);
    expectPoint(left, 10, -1, 0);
}

TEST(PvGiWideSegment, ArcRingAndPrismFaces)
{
    KtArray<KtGePoint3d> samples;
    samples.append(KtGePoint3d(2, 0, 0));
    samples.append(KtGePoint3d(0, 2, 0));
    samples.append(KtGePoint3d(-2, 0, 0));
    // The samples lie on a circle of radius 2 about the origin. Half the start width over the
    // radius is 0.5 / 2 = 0.25; the half width grows by 1 over two steps, which adds 0.5 / 2 =
    // 0.25 at each sample.
    const PvGiArcWidthEval width(1.0, 3.0, 2.0, samples, KtGePoint3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(width.startRatio(), 0.25);
    EXPECT_DOUBLE_EQ(width.ratioStep(), 0.25);
    // The ratios 0.25, 0.5 and 0.75 move each sample out and in along its radius: 2 becomes 2.5
    // and 1.5, then 3 and 1, then 3.5 and 0.5. The inner side comes back in reverse, so the six
    // points form one ring.
    extendWidth(samples, width);
    ASSERT_EQ(samples.length(), 6);
    // Outer 0, 1, 2, then inner 2, 1, 0; the width grows from 1 to 3.
    expectPoint(samples[0], 2.5, 0, 0);
    expectPoint(samples[1], 0, 3, 0);
    expectPoint(samples[2], -3.5, 0, 0);
    expectPoint(samples[3], -0.5, 0, 0);
    expectPoint(samples[4], 0, 1, 0);
    expectPoint(samples[5], 1.5, 0, 0);

    // A zero radius keeps the ratios finite.
    const PvGiArcWidthEval degenerate(1.0, 3.0, 0.0, samples, KtGePoint3d(0, 0, 0));
    EXPECT_DOUBLE_EQ(degenerate.startRatio(), 1.0);
    EXPECT_DOUBLE_EQ(degenerate.ratioStep(), 1.0);

    KtArray<int> faces;
    // Each face is its corner count followed by its indexes, six faces of five numbers for eight
    // points. Points 0 to 3 are one end and 4 to 7 the other, listed backwards, so that two faces
    // sharing an edge run along it in opposite directions.
    buildSolid(8, faces);
    const std::vector<int> expected = {4, 0, 1, 2, 3, 4, 7, 6, 5, 4, 4, 1, 0, 4, 5,
                                       4, 2, 1, 5, 6, 4, 3, 2, 6, 7, 4, 0, 3, 7, 4};
    EXPECT_EQ(std::vector<int>(faces.begin(), faces.end()), expected);
}

namespace {

/// Keeps what reaches the polyline stage.
class PolylineRecorder : public PvGiWorldDrawImpl
{
public:
    // Answers false, and the flush test still expects no plain polyline to follow, so the flush
    // must not take this answer as a request to draw again.
    bool polylineLtypeDraw(int count, const KtGePoint3d *, const KtGeVector3d *,
                           const KtGeVector3d *, std::int64_t) override
    {
        linetyped.push_back(count);
        return false;
    }

    std::vector<int> linetyped;

    // The points are copied because the flush empties its array after drawing. Of the extrusion
    // only its presence is kept.
    bool polylineDraw(int count, const KtGePoint3d *points, const KtGeVector3d *,
                      const KtGeVector3d *extrusion, std::int64_t marker) override
    {
        calls.push_back(
                {std::vector<KtGePoint3d>(points, points + count), marker, extrusion != nullptr});
        return true;
    }

    struct Call
    {
        std::vector<KtGePoint3d> points;
        std::int64_t marker;
        bool extruded;
    };

    std::vector<Call> calls;
};

/// Keeps the curves the linetype engine is given.
class EngineRecorder : public PvGiLinetypeEngineImpl
{
public:
    using PvGiLinetypeEngineImpl::tessellate;

    // Only the two ends of the curve are kept, which is enough to tell a segment from a polyline
    // through all points. The using declaration above keeps this override from hiding other
    // overloads of the base.
    bool tessellate(const KtGeCurve3d &curve, const KtGeVector3d *, double width,
                    PvGiWorldDrawImpl *, const KtDbLinetypeTableRecord *, double scale) override
    {
        KtGeInterval interval;
        curve.getInterval(interval);
        ends.push_back(
                {curve.evalPoint(interval.lowerBound()), curve.evalPoint(interval.upperBound())});
        widths.push_back(width);
        scales.push_back(scale);
        return answer;
    }

    // What tessellate returns: true for a pattern the engine has drawn, false for one it declines.
    bool answer = true;
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> ends;
    std::vector<double> widths;
    std::vector<double> scales;
};

// An L with its corner at (1, 0), so the second pair is known by starting at x = 1 and ending at y
// = 1.
KtArray<KtGePoint3d> threePoints()
{
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(0, 0, 0));
    points.append(KtGePoint3d(1, 0, 0));
    points.append(KtGePoint3d(1, 1, 0));
    return points;
}

} // namespace

TEST(PvGiWideSegment, ThinSegmentsFlushWholeOrPairByPair)
{
    PolylineRecorder draw;
    KtGeVector3d up(0, 0, 2);
    KtArray<KtGePoint3d> points = threePoints();
    // Not pair by pair: the three points arrive as one polyline with marker and extrusion, and the
    // array is emptied so that the next batch starts fresh.
    flushThinLineSegs(&draw, points, nullptr, &up, false, 7);
    EXPECT_TRUE(points.isEmpty());
    ASSERT_EQ(draw.calls.size(), 1u);
    EXPECT_EQ(draw.calls[0].points.size(), 3u);
    EXPECT_EQ(draw.calls[0].marker, 7);
    EXPECT_TRUE(draw.calls[0].extruded);

    draw.calls.clear();
    points = threePoints();
    // Pair by pair, three points make two calls, (0,0)-(1,0) and (1,0)-(1,1), with the middle
    // point used twice.
    flushThinLineSegs(&draw, points, nullptr, nullptr, true, -1);
    ASSERT_EQ(draw.calls.size(), 2u);
    EXPECT_EQ(draw.calls[1].points[0].x, 1.0);
    EXPECT_EQ(draw.calls[1].points[1].y, 1.0);

    points = threePoints();
    // With nothing to draw into, the points stay in the array, and the next step flushes these
    // same three.
    flushThinLineSegs(nullptr, points, nullptr, nullptr, false, -1);
    EXPECT_EQ(points.length(), 3);

    // A 2D polyline whose linetype runs on across vertices: one linetype drawing with its
    // segment records, which are used up.
    draw.calls.clear();
    PvGiPlineDataWithLtype data;
    data.push_back(new PlineSegData);
    draw.setLinetypePolylineData(&data);
    flushThinLineSegs(&draw, points, nullptr, nullptr, false, -1);
    // The data is a local that goes away before the recorder does, so the pointer to it is taken
    // back.
    draw.setLinetypePolylineData(nullptr);
    EXPECT_TRUE(draw.calls.empty());
    EXPECT_EQ(draw.linetyped, std::vector<int>{3});
    EXPECT_EQ(data.length(), 0);
    EXPECT_TRUE(points.isEmpty());
}

TEST(PvGiWideSegment, VertexJointsReadTheWidthsOfTheStartVertices)
{
    // A polyline outside a database whose widths vary, so the joint reads the vertices given.
    initDatabaseClasses();
    KtDb2dPolyline polyline;
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 10, 0)})
        ASSERT_EQ(polyline.appendVertex(new KtDb2dVertex(p, 0.0, p.y, 2.0)), Tavo::eOk);
    // The vertices in the polyline get p.y as one width, which is 0, 0 and 10, so there is no
    // constant width and the adapter reports 0. Widths then have to come from the vertices passed
    // in.
    const PvGi2dPolylineImpl adapter(&polyline);
    ASSERT_EQ(adapter.numVerts(), 3u);
    ASSERT_EQ(adapter.getConstantWidth(), 0.0);
    KtDb2dVertex a(KtGePoint3d(0, 0, 0), 0.0, 1.0, 1.0);
    KtDb2dVertex b(KtGePoint3d(10, 0, 0), 0.0, 1.0, 1.0);
    KtDb2dVertex c(KtGePoint3d(10, 10, 0), 0.0, 0.0, 0.0);
    KtArray<KtGePoint3d> points;
    // The middle vertex is passed twice, as the end of the first segment and the start of the
    // second. Width 1 at a right angle gives the same corners as in the mitre test.
    EXPECT_TRUE(jointLineWithLine(adapter, &a, &b, &b, &c, &polyline, points));
    ASSERT_EQ(points.length(), 4);
    expectPoint(points[2], 9.5, 0.5, 0);
    expectPoint(points[3], 10.5, -0.5, 0);
    // A next segment starting without width keeps the square end.
    ASSERT_EQ(b.setStartWidth(0.0), Tavo::eOk);
    EXPECT_FALSE(jointLineWithLine(adapter, &a, &b, &b, &c, &polyline, points));
}

TEST(PvGiWideSegment, LinetypeFlushGoesThroughTheEngine)
{
    PolylineRecorder draw;
    EngineRecorder engine;
    KtDbLinetypeTableRecord record;
    const CPlineLineTypeData data{nullptr, &record, 2.5};

    KtArray<KtGePoint3d> points = threePoints();
    // Pair by pair, the engine gets each segment as a curve of its own, with the width 0.5 and the
    // scale 2.5 from the data. Since it accepts them, nothing may reach polylineDraw.
    fushLineSegsLineType(&draw, points, &engine, data, 0.5, true);
    EXPECT_TRUE(points.isEmpty());
    ASSERT_EQ(engine.ends.size(), 2u);
    EXPECT_EQ(engine.ends[1].first.x, 1.0);
    EXPECT_EQ(engine.ends[1].second.y, 1.0);
    EXPECT_EQ(engine.widths[0], 0.5);
    EXPECT_EQ(engine.scales[0], 2.5);
    EXPECT_TRUE(draw.calls.empty());

    // One polyline through all points; a declined pattern is drawn plainly.
    engine.ends.clear();
    // From here the engine declines, so the same points must come out once more as a plain
    // polyline instead of being lost.
    engine.answer = false;
    points = threePoints();
    fushLineSegsLineType(&draw, points, &engine, data, 0.5, false);
    ASSERT_EQ(engine.ends.size(), 1u);
    EXPECT_EQ(engine.ends[0].second.y, 1.0);
    ASSERT_EQ(draw.calls.size(), 1u);
    EXPECT_EQ(draw.calls[0].points.size(), 3u);

    // A single point, or no record, stays.
    KtArray<KtGePoint3d> one;
    one.append(KtGePoint3d(4, 4, 0));
    fushLineSegsLineType(&draw, one, &engine, data, 0.5, false);
    EXPECT_EQ(one.length(), 1);
    points = threePoints();
    // Value-initialised data has a null record, so there is no pattern to apply and the points are
    // left for the caller.
    fushLineSegsLineType(&draw, points, &engine, CPlineLineTypeData{}, 0.5, false);
    EXPECT_EQ(points.length(), 3);
}
