/*
 * Checks how a record's points are judged against a selection area, first through the record
 * helpers and then on the 2D shapes themselves. A test builds a link from a selection type, a mode
 * and vertices, then passes it with a matrix and points to a helper that answers selected or not.
 * Some shapes come in a plain and an enhanced variant, and a global mode bit is switched to
 * compare them. That bit is shared state, so it is changed through a scope object that restores
 * it.
 */
#include "PvDoHitTest.h"

#include "PvDoSelectorLink.h"
#include "PvGsEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Sel = PvDoSelectionMethod;
using HitInt = PvDoRecordSelection<int, PvGrPoint2d<int>>;
using HitDouble = PvDoRecordSelection<double, PvGrPoint2d<double>>;
using Hit3d = PvDoRecordSelection<double, KtGePoint3d>;

// Sets the enhancement mode for one test and puts the old value back.
class EnhancementScope
{
public:
    explicit EnhancementScope(bool on) : m_saved(g_sEnhancementMode)
    {
        // The mode is the lowest bit of a global short. Only that bit is set or cleared; the
        // others keep their values.
        g_sEnhancementMode = on ? short(m_saved | 1) : short(m_saved & ~1);
    }

    // Runs on every way out of the block, so a test that stops early does not leave its mode to
    // the next one.
    ~EnhancementScope() { g_sEnhancementMode = m_saved; }

private:
    // Holds the whole old value and not just the one bit, so scopes opened one after another or
    // nested each restore what they found.
    short m_saved;
};

PvDoSelectorLink makeLink(Sel::SelectionType type, Sel::SelectionMode mode,
                          std::vector<KtGePoint3d> vertices)
{
    PvDoSelectorLink link;
    // The link is filled through the last argument. A refused setup is reported here, but the link
    // is still returned and the test goes on.
    EXPECT_TRUE(PvDoSelectorLink::initSelectorEx(type, mode, unsigned(vertices.size()),
                                                 vertices.data(), nullptr, link));
    return link;
}

// The square from (0, 0) to (10, 10), against which the point lists in the tests below are laid
// out.
PvDoSelectorLink window(Sel::SelectionMode mode)
{
    return makeLink(Sel::kWindow, mode, {{0, 0, 0}, {10, 10, 0}});
}

// Gives a braced list a type, so points can be written inline in case tables and calls.
std::vector<PvGrPoint2d<double>> pts(std::initializer_list<PvGrPoint2d<double>> list)
{
    return std::vector<PvGrPoint2d<double>>(list);
}

// A record without points still hands over an array.
const PvGrPoint2d<double> *data(const std::vector<PvGrPoint2d<double>> &points)
{
    // An empty vector may return a null pointer, and the helpers refuse null in every mode, while
    // an empty record must count as selected in outside mode. The dummy keeps the two cases apart;
    // it is static so that its address stays valid after the return.
    static const PvGrPoint2d<double> none{0, 0};
    return points.empty() ? &none : points.data();
}

bool polyline(const PvDoSelectorLink &link, const std::vector<PvGrPoint2d<double>> &points,
              const PvGrMatrix3d &m = PvGrMatrix3d())
{
    return HitDouble::selectPolylineRecordHelper(link, m, data(points), int(points.size()));
}

} // namespace

// Inside mode needs every point in the window, with points on the edge counted as in. Crossing
// needs one point or segment to touch it, and outside needs none to. A record without points is
// outside, but not inside.
TEST(PvDoRecordSelection, WindowAnswersEachModeFromPointsThenSegments)
{
    struct Case
    {
        const char *name;
        Sel::SelectionMode mode;
        std::vector<PvGrPoint2d<double>> points;
        bool selected;
    };

    // Two rows turn on the corner (0, 10). The segment (-1, 5)-(5, 11) reaches x = 0 at y = 6 and
    // cuts through the window although both ends are out. The segment (-1, 9)-(1, 12) is at y =
    // 10.5 there and passes above.
    const Case cases[] = {
            {"crossing through a segment", Sel::kCrossing, pts({{-5, 5}, {15, 5}}), true},
            {"crossing, far away", Sel::kCrossing, pts({{20, 20}, {30, 30}}), false},
            {"outside, far away", Sel::kOutside, pts({{20, 20}, {30, 30}}), true},
            {"outside, segment crosses", Sel::kOutside, pts({{-5, 5}, {15, 5}}), false},
            {"outside, a point inside", Sel::kOutside, pts({{5, 5}, {30, 30}}), false},
            {"inside, all points in", Sel::kInside, pts({{1, 1}, {9, 9}}), true},
            {"inside, one point out", Sel::kInside, pts({{1, 1}, {11, 9}}), false},
            {"inside, point on the edge", Sel::kInside, pts({{0, 5}, {10, 10}}), true},
            {"crossing, corner to corner outside", Sel::kCrossing, pts({{-1, 5}, {5, 11}}), true},
            {"crossing, misses the corner", Sel::kCrossing, pts({{-1, 9}, {1, 12}}), false},
            {"no points, outside", Sel::kOutside, pts({}), true},
            {"no points, crossing", Sel::kCrossing, pts({}), false},
            {"no points, inside", Sel::kInside, pts({}), false},
    };
    // The enhanced arithmetic must not change any of these answers, so each row runs with the mode
    // off and on.
    for (bool enhanced : {false, true}) {
        EnhancementScope scope(enhanced);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (enhanced ? " (enhanced)" : ""));
            EXPECT_EQ(polyline(window(c.mode), c.points), c.selected);
        }
    }
}

TEST(PvDoRecordSelection, PointTypeSelectsOnlyInOutsideMode)
{
    // The pick point (5, 5) lies exactly on this line, yet crossing says no and outside says yes:
    // the helper does not measure distance for the point type.
    const auto points = pts({{0, 0}, {10, 10}});
    EXPECT_FALSE(polyline(makeLink(Sel::kPoint, Sel::kInside, {{5, 5, 0}}), points));
    EXPECT_FALSE(polyline(makeLink(Sel::kPoint, Sel::kCrossing, {{5, 5, 0}}), points));
    EXPECT_TRUE(polyline(makeLink(Sel::kPoint, Sel::kOutside, {{5, 5, 0}}), points));
}

// A segment is caught if the point on it nearest the centre lies within the radius, even when both
// ends are outside.
TEST(PvDoRecordSelection, CircleCatchesSegmentsThroughTheirFootPoint)
{
    const auto circle = [](Sel::SelectionMode mode) {
        return makeLink(Sel::kCircle, mode, {{0, 0, 0}, {5, 0, 0}});
    };
    // The ends are more than 10 from the centre, but the foot point (0, 3) is only 3 away, inside
    // the radius of 5. At y = 6 the foot is 6 away and the segment misses.
    EXPECT_TRUE(polyline(circle(Sel::kCrossing), pts({{-10, 3}, {10, 3}})));
    EXPECT_FALSE(polyline(circle(Sel::kCrossing), pts({{-10, 6}, {10, 6}})));
    EXPECT_FALSE(polyline(circle(Sel::kOutside), pts({{-10, 3}, {10, 3}})));
    EXPECT_TRUE(polyline(circle(Sel::kOutside), pts({{-10, 6}, {10, 6}})));
    EXPECT_TRUE(polyline(circle(Sel::kInside), pts({{-3, 0}, {3, 0}})));
    EXPECT_FALSE(polyline(circle(Sel::kInside), pts({{-3, 0}, {6, 0}})));
    // A circle needs its radius vertex.
    PvDoSelectorLink bare;
    bare.setSelectionType(Sel::kCircle);
    // Without vertices there is no radius to compare with, and the answer is false.
    EXPECT_FALSE(polyline(bare, pts({{0, 0}, {1, 1}})));
}

// The fence is the segment x = 0 from y = -5 to 5. A parallel piece at x = 1 never meets it, yet
// counts as a hit when the enhancement mode is on.
TEST(PvDoRecordSelection, FenceCountsParallelPiecesOnlyWithTheEnhancementMode)
{
    const PvDoSelectorLink fence = makeLink(Sel::kFence, Sel::kCrossing, {{0, -5, 0}, {0, 5, 0}});
    const auto crossing = pts({{-1, 0}, {1, 0}});
    const auto parallel = pts({{1, -5}, {1, 5}});
    {
        EnhancementScope scope(false);
        EXPECT_TRUE(polyline(fence, crossing));
        EXPECT_FALSE(polyline(fence, parallel));
        // A single point forms no segment, so a fence has nothing to cross.
        EXPECT_FALSE(polyline(fence, pts({{3, 3}})));
    }
    {
        EnhancementScope scope(true);
        EXPECT_TRUE(polyline(fence, crossing));
        EXPECT_TRUE(polyline(fence, parallel));
    }
    PvDoSelectorLink outside = fence;
    outside.setSelectionMode(Sel::kOutside);
    // The scopes above have ended and restored the old value, so the mode is switched off again
    // for the outside checks.
    EnhancementScope scope(false);
    EXPECT_FALSE(polyline(outside, crossing));
    EXPECT_TRUE(polyline(outside, parallel));
    // Points on their own are never tested: one point is "outside" whatever its place.
    EXPECT_TRUE(polyline(outside, pts({{0, 0}})));
}

TEST(PvDoRecordSelection, PolygonSelectionInEachMode)
{
    // Four corners without repeating the first; the selection polygon is closed by the test.
    const std::vector<KtGePoint3d> square = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    for (bool enhanced : {false, true}) {
        EnhancementScope scope(enhanced);
        SCOPED_TRACE(enhanced ? "enhanced" : "plain");
        // Inside mode needs all points in the polygon and no segment crossing its border, so
        // checking the points alone would not be enough.
        EXPECT_TRUE(polyline(makeLink(Sel::kPolygon, Sel::kInside, square), pts({{1, 1}, {9, 9}})));
        EXPECT_FALSE(
                polyline(makeLink(Sel::kPolygon, Sel::kInside, square), pts({{1, 1}, {12, 5}})));
        // Starts inside, leaves and comes back: a segment crosses an edge.
        EXPECT_FALSE(polyline(makeLink(Sel::kPolygon, Sel::kInside, square),
                              pts({{1, 1}, {15, 5}, {9, 9}})));
        EXPECT_TRUE(
                polyline(makeLink(Sel::kPolygon, Sel::kCrossing, square), pts({{-5, 5}, {15, 5}})));
        EXPECT_FALSE(polyline(makeLink(Sel::kPolygon, Sel::kCrossing, square),
                              pts({{20, 20}, {30, 25}})));
        EXPECT_TRUE(polyline(makeLink(Sel::kPolygon, Sel::kOutside, square),
                             pts({{20, 20}, {30, 25}})));
        EXPECT_FALSE(
                polyline(makeLink(Sel::kPolygon, Sel::kOutside, square), pts({{-5, 5}, {15, 5}})));
    }
    PvDoSelectorLink noVertices;
    noVertices.setSelectionType(Sel::kPolygon);
    // A polygon selection without vertices encloses nothing and selects nothing.
    EXPECT_FALSE(polyline(noVertices, pts({{1, 1}, {2, 2}})));
}

TEST(PvDoRecordSelection, MatrixTakesTheRecordIntoSelectionSpace)
{
    KtGeMatrix3d shift;
    shift(0, 3) = 100.0;
    const PvGrMatrix3d m(shift);
    const auto record = pts({{-95, 5}, {-92, 6}}); // at (5, 5)-(8, 6) after the shift
    // Without the matrix the record lies around x = -95, far left of the window.
    EXPECT_FALSE(polyline(window(Sel::kInside), record));
    EXPECT_TRUE(polyline(window(Sel::kInside), record, m));

    const KtGePoint3d record3d[] = {{-95, 5, 7}, {-92, 6, -3}};
    // The z values 7 and -3 do not matter: the window is compared in x and y only.
    EXPECT_TRUE(Hit3d::selectPolylineRecordHelper(window(Sel::kInside), m, record3d, 2));
}

// Compares the two forms with each other and not with fixed answers, so it shows that they agree,
// not that either is right.
TEST(PvDoRecordSelection, IntegerFormAnswersAsTheDoubleForm)
{
    const std::vector<std::vector<PvGrPoint2d<int>>> records = {{{-5, 5}, {15, 5}},
                                                                {{20, 20}, {30, 30}},
                                                                {{1, 1}, {9, 9}},
                                                                {{0, 10}, {10, 0}},
                                                                {{3, 3}}};
    const PvDoSelectorLink links[] = {
            window(Sel::kInside),
            window(Sel::kCrossing),
            window(Sel::kOutside),
            makeLink(Sel::kCircle, Sel::kCrossing, {{0, 0, 0}, {5, 0, 0}}),
            makeLink(Sel::kFence, Sel::kCrossing, {{0, -5, 0}, {0, 15, 0}}),
            makeLink(Sel::kPolygon, Sel::kCrossing, {{2, 2, 0}, {8, 2, 0}, {5, 8, 0}})};
    const PvGrMatrix3d identity;
    for (const PvDoSelectorLink &link : links) {
        for (const auto &record : records) {
            std::vector<PvGrPoint2d<double>> asDouble;
            // Small integers convert to double exactly, so any difference must come from the
            // arithmetic of the helpers.
            for (const auto &p : record)
                asDouble.push_back({double(p.x), double(p.y)});
            EXPECT_EQ(HitInt::selectPolylineRecordHelper(link, identity, record.data(),
                                                         int(record.size())),
                      polyline(link, asDouble));
            // The polygon helper takes the count before the points, the other way round from the
            // polyline helper.
            EXPECT_EQ(HitInt::selectPolygonRecordHelper(link, identity, int(record.size()),
                                                        record.data()),
                      HitDouble::selectPolygonRecordHelper(link, identity, int(asDouble.size()),
                                                           asDouble.data()));
        }
    }
}

TEST(PvDoRecordSelection, NullPointsAreNeverSelected)
{
    const PvGrMatrix3d identity;
    // Outside mode is the telling one, since an empty but non-null record is selected there. Null
    // points give false instead, whatever the count says.
    const PvDoSelectorLink outside = window(Sel::kOutside);
    EXPECT_FALSE(HitDouble::selectPolylineRecordHelper(outside, identity, nullptr, 3));
    EXPECT_FALSE(HitDouble::selectClosedPolylineRecordHelper(outside, identity, nullptr, 3));
    EXPECT_FALSE(HitDouble::selectPolygonRecordHelper(outside, identity, 3, nullptr));
}

// A polygon's outline is its chain plus the closing edge, tested as a segment like the others.
TEST(PvDoRecordSelection, ClosedOutlineTestsTheClosingEdgeAsASegment)
{
    // Two first edges miss the window; the closing edge (-2, 12)-(12, -2) crosses it.
    const auto triangle = pts({{12, -2}, {30, 30}, {-2, 12}});
    // As an open chain the triangle has no segment in the window, so crossing fails and outside
    // succeeds. With the closing edge both answers turn round.
    EXPECT_FALSE(polyline(window(Sel::kCrossing), triangle));
    EXPECT_TRUE(polyline(window(Sel::kOutside), triangle));
    const PvGrMatrix3d identity;
    const auto closed = [&](const PvDoSelectorLink &link,
                            const std::vector<PvGrPoint2d<double>> &points) {
        return HitDouble::selectClosedPolylineRecordHelper(link, identity, points.data(),
                                                           int(points.size()));
    };
    for (bool enhanced : {false, true}) {
        EnhancementScope scope(enhanced);
        EXPECT_TRUE(closed(window(Sel::kCrossing), triangle));
        EXPECT_FALSE(closed(window(Sel::kOutside), triangle));
        // The closing edge lies on x + y = 10 and meets this fence at (5, 5). The circle below is
        // centred on that same point and the polygon after it contains it.
        EXPECT_TRUE(
                closed(makeLink(Sel::kFence, Sel::kCrossing, {{0, 0, 0}, {10, 10, 0}}), triangle));
        EXPECT_TRUE(
                closed(makeLink(Sel::kCircle, Sel::kCrossing, {{5, 5, 0}, {1, 0, 0}}), triangle));
        EXPECT_TRUE(closed(makeLink(Sel::kPolygon, Sel::kCrossing,
                                    {{2, 2, 0}, {9, 2, 0}, {9, 9, 0}, {2, 9, 0}}),
                           triangle));
    }
    // First and last point inside, so the closing edge is inside; the outline is not.
    const auto leaving = pts({{1, 1}, {20, 5}, {1, 9}});
    // The middle point (20, 5) is out, so the record is not inside even though the closing edge
    // from (1, 9) to (1, 1) is.
    EXPECT_FALSE(closed(window(Sel::kInside), leaving));
    EXPECT_TRUE(closed(window(Sel::kInside), pts({{1, 1}, {9, 5}, {1, 9}})));
    // Fewer than three points have no closing edge of their own.
    EXPECT_EQ(closed(window(Sel::kOutside), pts({{20, 20}, {30, 30}})), true);
    // A lone point is judged by its position, and (5, 5) lies in the window.
    EXPECT_EQ(closed(window(Sel::kCrossing), pts({{5, 5}})), true);
}

// The polygon helper asks whether the centre of the link's rectangle lies in the record's polygon.
// The border is not treated evenly: for the square, a centre on the right or bottom edge is in and
// one on the left edge is out.
TEST(PvDoRecordSelection, PolygonHelperFindsTheRectangleCentre)
{
    struct Case
    {
        const char *name;
        std::vector<PvGrPoint2d<double>> polygon;
        KtGePoint2d center;
        bool inside;
    };

    const auto square = pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // In the ray rows a line to the right from (2, 5) meets a vertex at (10, 5). In the triangle
    // that vertex must count as one crossing; in the notched shape it must not upset the count,
    // since the ray leaves only at x = 20.
    const Case cases[] = {
            {"centre", square, {5, 5}, true},
            {"right of it", square, {15, 5}, false},
            {"on the right edge", square, {10, 5}, true},
            {"on the left edge", square, {0, 5}, false},
            {"on a corner", square, {10, 10}, true},
            {"on the bottom edge", square, {5, 0}, true},
            {"ray through a vertex", pts({{0, 0}, {10, 5}, {0, 10}}), {2, 5}, true},
            {"ray touching a vertex",
             pts({{0, 0}, {10, 5}, {20, 0}, {20, 10}, {0, 10}}),
             {2, 5},
             true},
            {"on a slanted edge", pts({{0, 0}, {10, 10}, {0, 10}}), {5, 5}, true},
            {"beyond a slanted edge", pts({{0, 0}, {10, 10}, {0, 10}}), {6, 5}, false},
    };
    const PvGrMatrix3d identity;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoSelectorLink link;
        // Builds a rectangle one unit either way round the wanted centre. Its size does not count:
        // for (6, 5) the corner (5, 6) lies in the polygon, yet the answer is no.
        link.setExtents(KtGePoint2d(c.center.x - 1, c.center.y - 1),
                        KtGePoint2d(c.center.x + 1, c.center.y + 1));
        EXPECT_EQ(HitDouble::selectPolygonRecordHelper(link, identity, int(c.polygon.size()),
                                                       c.polygon.data()),
                  c.inside);
    }
    // A link never filled has no rectangle: no centre to find, and windows select only in
    // outside mode.
    PvDoSelectorLink empty;
    EXPECT_FALSE(HitDouble::selectPolygonRecordHelper(empty, identity, int(square.size()),
                                                      square.data()));
    EXPECT_FALSE(polyline(empty, square));
    empty.setSelectionMode(Sel::kOutside);
    // With no rectangle there is nothing to touch, so outside mode accepts the record.
    EXPECT_TRUE(polyline(empty, square));
}

TEST(PvDoPrimitives2d, PolygonPointTestOnTheLineOfAHorizontalEdge)
{
    // Flat x, y pairs for (10, 5), (5, 0) and (0, 5); the 3 passed below counts points, not
    // numbers.
    const double triangle[] = {10, 5, 5, 0, 0, 5};
    const PV2D::CPolygon2D<double> plain(triangle, 3);
    const PV2DUSEDOUBLE::CPolygon2D enhanced(triangle, 3);
    // The point is left of the triangle at the height of its top edge, so a ray to the right runs
    // along that whole edge. It must not be taken for inside.
    EXPECT_FALSE(plain.isIntersected(-3.0, 5.0));
    EXPECT_TRUE(plain.isIntersected(5.0, 3.0));
    EXPECT_TRUE(plain.isIntersected(4.0, 5.0)); // on the horizontal edge
    EXPECT_FALSE(enhanced.isIntersected(-3.0, 5.0));
    EXPECT_TRUE(enhanced.isIntersected(5.0, 3.0));
    // Only the enhanced variant widens a horizontal edge's extent by its tolerance.
    EXPECT_TRUE(enhanced.isIntersected(10.0 + 5e-11, 5.0));
    EXPECT_FALSE(plain.isIntersected(10.0 + 5e-11, 5.0));
}

// The two variants are not interchangeable: the enhanced chain also tests the piece from last
// point to first and counts parallel segments as hits, and the plain one does neither.
TEST(PvDoPrimitives2d, ChainSegmentTestsDifferInClosingAndParallelPieces)
{
    const double chain[] = {0, 0, 10, 0, 10, 10};
    const PV2D::CLinepieces2D<double> plain(chain, 3);
    const PV2DUSEDOUBLE::CLinepieces2D enhanced(chain, 3);
    // Crosses only the piece from the last point back to the first.
    EXPECT_FALSE(plain.isIntersected(0.0, 5.0, 4.0, 1.0));
    // The closing piece runs along y = x and meets this segment at (2.5, 2.5). The segment ends at
    // (4, 1), before it would reach the bottom piece.
    EXPECT_TRUE(enhanced.isIntersected(0.0, 5.0, 4.0, 1.0));
    // Parallel to the first piece, far away.
    EXPECT_FALSE(plain.isIntersected(0.0, 50.0, 5.0, 50.0));
    EXPECT_TRUE(enhanced.isIntersected(0.0, 50.0, 5.0, 50.0));
    EXPECT_TRUE(plain.isIntersected(5.0, -1.0, 5.0, 1.0));
    // With two arguments the chain is tested against a point: (5, 0) lies on the first piece, (5,
    // 1) is one unit off it.
    EXPECT_TRUE(plain.isIntersected(5.0, 0.0));
    EXPECT_FALSE(plain.isIntersected(5.0, 1.0));
}

TEST(PvDoPrimitives2d, RectangleAndCircleEdgesAreIncluded)
{
    const PV2D::CRect2D<double> rect(0, 0, 10, 10);
    EXPECT_TRUE(rect.isIntersected(10.0, 0.0));
    // The edge is included without a margin, so a millionth beyond it is already out.
    EXPECT_FALSE(rect.isIntersected(10.000001, 0.0));
    EXPECT_TRUE(rect.isIntersected(-5.0, 5.0, 5.0, 15.0)); // through the corner (0, 10)
    // Raised by 0.5, the segment is at y = 10.5 when it reaches x = 0 and passes the corner.
    EXPECT_FALSE(rect.isIntersected(-5.0, 5.5, 5.0, 15.5));
    EXPECT_TRUE(rect.isIntersected(5.0, -5.0, 5.0, 15.0)); // vertical, both ends outside
    const PV2DUSEDOUBLE::CCircle2D circle(0, 0, 5);
    // Exactly on the circle, as 9 + 16 = 25. With 4.01 the sum is 25.0801 and the point is out.
    EXPECT_TRUE(circle.isIntersected(3.0, 4.0));
    EXPECT_FALSE(circle.isIntersected(3.0, 4.01));
    // The line through the segment passes the centre, but the nearest point of the segment itself
    // is its end at distance 6.
    EXPECT_FALSE(circle.isIntersected(6.0, 0.0, 9.0, 0.0)); // the foot lies off the segment
    // A segment without length gives no direction to drop a foot point on, so its one position has
    // to decide, here about 1.41 from the centre.
    EXPECT_TRUE(circle.isIntersected(1.0, 1.0, 1.0, 1.0));  // a point-long segment
}
