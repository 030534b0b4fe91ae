// Splitting, sub-polylines, reversing and the area of 2D polylines; the spline of a control
// polygon and the arc of a bulged segment.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineCurves.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbObjectIterator.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// Builds small polylines from brace lists, runs an operation on them and compares the vertices,
// bulges, widths and areas with values worked out by hand. Split results go through
// pl2dEditTestPieces, which takes ownership, and are read back with pl2dEditTestVertices. Curve
// parameters count segments: the whole part picks the segment and the fraction the place on it. A
// bulge is the tangent of a quarter of the arc's angle, positive when the arc runs
// counter-clockwise. The spline and arc tests work on bare points, and the last test uses a
// polyline that lives in the database.
constexpr double kPl2dEditTestPi = 3.14159265358979323846;

// An aggregate, so a test can write {x, y} and leave the rest to the defaults. The order of the
// fields matters: {0, 0, 0.0, 0.0, 2.0} means bulge 0, start width 0 and end width 2. Bulge and
// widths describe the segment that starts at this vertex.
struct Pl2dEditTestVertex
{
    double x, y;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    KtDb::Vertex2dType type = KtDb::kSimpleVertex2d;
};

std::unique_ptr<KtDb2dPolyline>
pl2dEditTestPolyline(std::initializer_list<Pl2dEditTestVertex> vertices, bool closed = false)
{
    auto polyline = std::make_unique<KtDb2dPolyline>();
    for (const Pl2dEditTestVertex &v : vertices) {
        auto *vertex =
                new KtDb2dVertex(KtGePoint3d(v.x, v.y, 0), v.bulge, v.startWidth, v.endWidth);
        // The vertex type is not a constructor argument, so it is set through the implementation
        // object before the vertex joins the polyline.
        static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))
                ->setVertexType(v.type);
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and does not
        // compile in a function that returns one.
        EXPECT_EQ(polyline->appendVertex(vertex), Tavo::eOk);
    }
    if (closed) {
        EXPECT_EQ(polyline->makeClosed(), Tavo::eOk);
    }
    return polyline;
}

// Walks the polyline's own iterator and hands out bare pointers in iteration order, spline control
// vertices included. Treat them as borrowed: they are for use while the polyline is alive. It
// relies on the iterator giving entities directly, so the tests use it on polylines outside the
// database.
std::vector<KtDb2dVertex *> pl2dEditTestVertices(const KtDb2dPolyline &polyline)
{
    std::vector<KtDb2dVertex *> vertices;
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step())
        vertices.push_back(KtDb2dVertex::cast(it->entity()));
    return vertices;
}

// Lets expected knots and control points be written as a brace list and compared with a KtArray by
// ==.
template <class T> KtArray<T> pl2dEditTestArray(std::initializer_list<T> values)
{
    KtArray<T> array;
    for (const T &value : values)
        array.append(value);
    return array;
}

/// Takes the pieces a split made, so that they are deleted.
std::vector<std::unique_ptr<KtDb2dPolyline>> pl2dEditTestPieces(KtArray<void *> &curves)
{
    std::vector<std::unique_ptr<KtDb2dPolyline>> pieces;
    for (int i = 0; i < curves.length(); ++i)
        pieces.emplace_back(static_cast<KtDb2dPolyline *>(static_cast<KtDbCurve *>(curves[i])));
    // The pieces now belong to the unique_ptrs. Emptying the array drops the second set of
    // pointers, lets the next split reuse it, and gives the later isEmpty checks a known start.
    curves.setLogicalLength(0);
    return pieces;
}

::testing::AssertionResult pl2dEditTestAt(const KtDb2dVertex *vertex, double x, double y)
{
    const KtGePoint3d p = vertex->position();
    if (std::hypot(p.x - x, p.y - y) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << p.x << ", " << p.y << ") instead of (" << x << ", " << y << ")";
}

} // namespace

class KtDb2dPolylineEditTest : public PvEntityDatabaseTest
{};

TEST_F(KtDb2dPolylineEditTest, SplittingCutsArcsAndWidthsInProportion)
{
    // A half circle cut at its middle: two quarter circles of bulge tan(π/8).
    auto semicircle = pl2dEditTestPolyline({{0, 0, 1.0}, {2, 0}});
    // Parameter 0.5 is the middle of the first segment; the same list serves the tapered polyline
    // further down.
    KtArray<double> params;
    params.append(0.5);
    KtArray<void *> curves;
    ASSERT_EQ(semicircle->getSplitCurves(params, curves), Tavo::eOk);
    auto pieces = pl2dEditTestPieces(curves);
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto &piece : pieces) {
        const auto vertices = pl2dEditTestVertices(*piece);
        ASSERT_EQ(vertices.size(), 2u);
        // A half circle has bulge tan(π/4) = 1. Cutting its angle in two halves the argument, not
        // the bulge, so a quarter circle has tan(π/8), about 0.414, and not 0.5.
        EXPECT_NEAR(vertices[0]->bulge(), std::tan(kPl2dEditTestPi / 8), 1e-12);
        // The last vertex of an open piece starts no segment, so it carries no bulge.
        EXPECT_DOUBLE_EQ(vertices[1]->bulge(), 0.0);
        EXPECT_FALSE(piece->isClosed());
    }
    // A positive bulge runs counter-clockwise from (0, 0) to (2, 0) and so passes below the chord.
    // The middle of that arc is (1, -1), where the first piece ends and the second starts.
    EXPECT_TRUE(pl2dEditTestAt(pl2dEditTestVertices(*pieces[0])[1], 1, -1));
    EXPECT_TRUE(pl2dEditTestAt(pl2dEditTestVertices(*pieces[1])[0], 1, -1));
    EXPECT_TRUE(pl2dEditTestAt(pl2dEditTestVertices(*pieces[1])[1], 2, 0));

    // The same cut by a point on the curve; a point off it is refused.
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(1, -1, 0));
    ASSERT_EQ(semicircle->getSplitCurves(points, curves), Tavo::eOk);
    EXPECT_EQ(pl2dEditTestPieces(curves).size(), 2u);
    // (1, 1) lies on the same full circle but on the half that the polyline does not cover, so
    // testing the distance to the centre alone would wrongly accept it.
    points[0] = KtGePoint3d(1, 1, 0);
    EXPECT_EQ(semicircle->getSplitCurves(points, curves), Tavo::eInvalidInput);
    // The array was emptied when the previous pieces were taken over, so this shows that a refused
    // split adds nothing.
    EXPECT_TRUE(curves.isEmpty());

    // Widths 0 → 2 cut halfway meet at 1.
    auto tapered = pl2dEditTestPolyline({{0, 0, 0.0, 0.0, 2.0}, {2, 0}});
    ASSERT_EQ(tapered->getSplitCurves(params, curves), Tavo::eOk);
    pieces = pl2dEditTestPieces(curves);
    ASSERT_EQ(pieces.size(), 2u);
    // Width grows linearly with the parameter: 0 + 0.5 * (2 - 0) = 1. Both pieces must carry that
    // value at the cut, or the outline would show a step there.
    EXPECT_DOUBLE_EQ(pl2dEditTestVertices(*pieces[0])[0]->startWidth(), 0.0);
    EXPECT_DOUBLE_EQ(pl2dEditTestVertices(*pieces[0])[0]->endWidth(), 1.0);
    EXPECT_DOUBLE_EQ(pl2dEditTestVertices(*pieces[1])[0]->startWidth(), 1.0);
    EXPECT_DOUBLE_EQ(pl2dEditTestVertices(*pieces[1])[0]->endWidth(), 2.0);
}

// Cuts that fall exactly on a vertex must reuse it and not leave a zero-length segment beside it;
// the vertex counts check this.
TEST_F(KtDb2dPolylineEditTest, SplittingAtVerticesAndThroughTheClosingVertex)
{
    auto open = pl2dEditTestPolyline({{0, 0}, {1, 0}, {1, 1}});
    KtArray<double> params;
    params.append(1.0);
    KtArray<void *> curves;
    ASSERT_EQ(open->getSplitCurves(params, curves), Tavo::eOk);
    auto pieces = pl2dEditTestPieces(curves);
    ASSERT_EQ(pieces.size(), 2u);
    auto second = pl2dEditTestVertices(*pieces[1]);
    // The cut at 1.0 gives vertices 0 and 1 to the first piece, and 1 and 2 to the second, so the
    // shared vertex appears once in each.
    ASSERT_EQ(pl2dEditTestVertices(*pieces[0]).size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(pl2dEditTestAt(second[0], 1, 0));
    EXPECT_TRUE(pl2dEditTestAt(second[1], 1, 1));

    // A closed square cut at 1 and 3: 1 → 3 and 3 → 1 through vertex 0.
    auto square = pl2dEditTestPolyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    // The list is now 1.0 and 3.0. A closed curve has no loose ends, so two cuts give two pieces,
    // where an open curve cut twice inside would give three.
    params.append(3.0);
    ASSERT_EQ(square->getSplitCurves(params, curves), Tavo::eOk);
    pieces = pl2dEditTestPieces(curves);
    ASSERT_EQ(pieces.size(), 2u);
    const auto forward = pl2dEditTestVertices(*pieces[0]);
    const auto wrapped = pl2dEditTestVertices(*pieces[1]);
    // The first piece runs over vertices 1, 2, 3 and the second over 3, 0, 1, so both have three
    // vertices and the second one crosses the closing segment.
    ASSERT_EQ(forward.size(), 3u);
    ASSERT_EQ(wrapped.size(), 3u);
    EXPECT_TRUE(pl2dEditTestAt(forward[0], 1, 0));
    EXPECT_TRUE(pl2dEditTestAt(forward[2], 0, 1));
    EXPECT_TRUE(pl2dEditTestAt(wrapped[0], 0, 1));
    EXPECT_TRUE(pl2dEditTestAt(wrapped[1], 0, 0));
    EXPECT_TRUE(pl2dEditTestAt(wrapped[2], 1, 0));

    // Bad lists: empty, or a parameter past the end.
    KtArray<double> none;
    EXPECT_EQ(open->getSplitCurves(none, curves), Tavo::eInvalidInput);
    params.setLogicalLength(0);
    // An open polyline of three vertices has two segments, so its parameters end at 2.0 and 2.5 is
    // out of range. The old entries are cleared first, because the 3.0 among them would cause the
    // refusal by itself.
    params.append(2.5);
    EXPECT_EQ(open->getSplitCurves(params, curves), Tavo::eInvalidInput);
    EXPECT_TRUE(curves.isEmpty());
}

// A start parameter greater than the end parameter asks for the piece walked the other way. The
// vertex list is passed in beside the polyline, in the polyline's own order.
TEST_F(KtDb2dPolylineEditTest, SubPolylineBackwardsIsReversed)
{
    auto open = pl2dEditTestPolyline({{0, 0}, {2, 0, 1.0}, {4, 0}, {6, 0}});
    const auto all = pl2dEditTestVertices(*open);
    KtArray<KtDb2dVertex *> vertices;
    for (KtDb2dVertex *vertex : all)
        vertices.append(vertex);
    KtDb2dPolyline *raw = nullptr;
    ASSERT_TRUE(getSub2dPolyline(open.get(), vertices, 2.0, 1.0, raw));
    std::unique_ptr<KtDb2dPolyline> piece(raw);
    const auto reversed = pl2dEditTestVertices(*piece);
    ASSERT_EQ(reversed.size(), 2u);
    EXPECT_TRUE(pl2dEditTestAt(reversed[0], 4, 0));
    EXPECT_TRUE(pl2dEditTestAt(reversed[1], 2, 0));
    // The arc's bulge of 1 was stored at (2, 0), where the segment used to start. Walked backwards
    // the segment starts at (4, 0), so the bulge moves there and changes sign to keep the same
    // shape.
    EXPECT_DOUBLE_EQ(reversed[0]->bulge(), -1.0);

    // A piece inside one segment, and the refusals.
    ASSERT_TRUE(getSub2dPolyline(open.get(), vertices, 2.25, 2.75, raw));
    // Deletes the first piece, so the pointers in reversed must not be used after this line.
    piece.reset(raw);
    const auto inner = pl2dEditTestVertices(*piece);
    ASSERT_EQ(inner.size(), 2u);
    // Segment 2 runs from x = 4 to x = 6, so 2.25 gives 4 + 0.25 * 2 = 4.5 and 2.75 gives 5.5.
    EXPECT_TRUE(pl2dEditTestAt(inner[0], 4.5, 0));
    EXPECT_TRUE(pl2dEditTestAt(inner[1], 5.5, 0));
    // The piece owns the object now. Clearing raw lets the last check show that the refused calls
    // leave the output pointer alone.
    raw = nullptr;
    // The three refusals are an empty range, an end beyond the last parameter 3.0, and a null
    // polyline.
    EXPECT_FALSE(getSub2dPolyline(open.get(), vertices, 1.0, 1.0, raw));
    EXPECT_FALSE(getSub2dPolyline(open.get(), vertices, 1.0, 7.0, raw));
    EXPECT_FALSE(getSub2dPolyline(nullptr, vertices, 0.0, 1.0, raw));
    EXPECT_EQ(raw, nullptr);
}

// Bulge and widths belong to the segment that starts at a vertex, so reversing cannot simply
// reverse the list of vertices: the data of each segment has to move to its other end, with the
// bulge negated and the two widths swapped.
TEST_F(KtDb2dPolylineEditTest, ReverseWalksEverySegmentBackwards)
{
    auto polyline = pl2dEditTestPolyline({{0, 0, 0.1, 1, 2},
                                          {1, 0, 0.2, 3, 4},
                                          {1, 1, 0.3, 5, 6},
                                          {5, 5, 0.0, 0, 0, KtDb::kSplineCtlVertex2d}});
    ASSERT_TRUE(Reverse2dPoly(polyline.get()));
    const auto vertices = pl2dEditTestVertices(*polyline);

    const struct
    {
        // Segment (1, 0) to (1, 1) had bulge 0.2 and widths 3 to 4; it now comes first, starting
        // at (1, 1) with -0.2 and 4 to 3. The data of the old last curve vertex, 0.3 and 5 to 6,
        // describes the closing segment and ends up at (0, 0). The control vertex (5, 5) keeps its
        // place and its values.
        double x, y, bulge, startWidth, endWidth;
    } expected[] = {{1, 1, -0.2, 4, 3}, {1, 0, -0.1, 2, 1}, {0, 0, -0.3, 6, 5}, {5, 5, 0, 0, 0}};

    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pl2dEditTestAt(vertices[i], expected[i].x, expected[i].y));
        EXPECT_DOUBLE_EQ(vertices[i]->bulge(), expected[i].bulge);
        EXPECT_DOUBLE_EQ(vertices[i]->startWidth(), expected[i].startWidth);
        EXPECT_DOUBLE_EQ(vertices[i]->endWidth(), expected[i].endWidth);
    }
    KtDb2dPolyline empty;
    // Reversing a polyline without vertices counts as success.
    EXPECT_TRUE(Reverse2dPoly(&empty));
}

// Counter-clockwise loops give a positive signed area and clockwise ones a negative one, while
// getArea reports the magnitude. Bulged segments add or remove the area between arc and chord,
// which for a circle of two half circles is the whole area, as its two chords enclose nothing.
TEST_F(KtDb2dPolylineEditTest, SignedAreaFollowsTheDirection)
{
    const struct
    {
        const char *name;
        std::unique_ptr<KtDb2dPolyline> polyline;
        double signedArea;
    } cases[] = {
            {"clockwise unit square", pl2dEditTestPolyline({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true),
             -1.0},
            {"circle of two bulges 1", pl2dEditTestPolyline({{0, 0, 1.0}, {2, 0, 1.0}}, true),
             kPl2dEditTestPi},
            {"circle of two bulges -1", pl2dEditTestPolyline({{0, 0, -1.0}, {2, 0, -1.0}}, true),
             -kPl2dEditTestPi},
            {"open half circle and its chord", pl2dEditTestPolyline({{0, 0, 1.0}, {2, 0}}),
             kPl2dEditTestPi / 2},
            {"single vertex", pl2dEditTestPolyline({{3, 3}}), 0.0},
            // The spline frame is not part of the curve: only the fit triangle counts.
            {"spline-fit",
             pl2dEditTestPolyline({{-5, -5, 0, 0, 0, KtDb::kSplineCtlVertex2d},
                                   {0, 0, 0, 0, 0, KtDb::kSplineFitVertex2d},
                                   {2, 0, 0, 0, 0, KtDb::kSplineFitVertex2d},
                                   {0, 2, 0, 0, 0, KtDb::kSplineFitVertex2d},
                                   {9, 9, 0, 0, 0, KtDb::kSplineCtlVertex2d}},
                                  true),
             2.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *imp = static_cast<KtDb2dPolylineImp *>(
                KtDbSystemInternals::getImpObject(c.polyline.get()));
        EXPECT_NEAR(imp->GetSignArea(), c.signedArea, 1e-9);
        // Starts at a value that is not a possible area, so an output left unset would fail the
        // comparison.
        double area = -1.0;
        ASSERT_EQ(c.polyline->getArea(area), Tavo::eOk);
        EXPECT_NEAR(area, std::fabs(c.signedArea), 1e-9);
    }
}

TEST_F(KtDb2dPolylineEditTest, SplinesOfControlPolygons)
{
    KtArray<double> knots;
    // Five control points of degree 2 need 5 + 2 + 1 = 8 knots. The open form repeats each end
    // knot degree + 1 = 3 times, so the curve starts and ends on its outer control points.
    ASSERT_EQ(getKnots(knots, 5, 2, false), Tavo::eOk);
    EXPECT_EQ(knots, pl2dEditTestArray<double>({0, 0, 0, 1, 2, 3, 3, 3}));
    // The closed form is uniform and starts at minus the degree, so the usable range begins at 0:
    // for four points of degree 3 it is 0 to 1. The array still held the open knots, so the match
    // also shows that the call replaces the contents.
    ASSERT_EQ(getKnots(knots, 4, 3, true), Tavo::eOk);
    EXPECT_EQ(knots, pl2dEditTestArray<double>({-3, -2, -1, 0, 1, 2, 3, 4}));

    // Three points of a cubic: the middle one doubled, one Bezier span.
    KtArray<KtGePoint3d> points = pl2dEditTestArray<KtGePoint3d>(
            {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(2, 0, 0)});
    KtDbSpline *raw = nullptr;
    ASSERT_EQ(createSplineFromCtrlPoints(raw, points, false, 3), Tavo::eOk);
    std::unique_ptr<KtDbSpline> spline(raw);
    int degree = 0;
    bool rational = true, closed = true, periodic = true;
    KtArray<KtGePoint3d> controls;
    KtArray<double> weights;
    double cpTol = 0.0, knotTol = 0.0;
    ASSERT_EQ(spline->getNurbsData(degree, rational, closed, periodic, controls, knots, weights,
                                   cpTol, knotTol),
              Tavo::eOk);
    EXPECT_EQ(degree, 3);
    EXPECT_FALSE(rational);
    // A cubic needs at least four control points. Doubling the middle of three gives exactly four,
    // and 4 + 3 + 1 = 8 knots, all of them at the two ends.
    EXPECT_EQ(controls.length(), 4);
    EXPECT_EQ(knots, pl2dEditTestArray<double>({0, 0, 0, 0, 1, 1, 1, 1}));

    // Two points make a line; a single point no curve.
    KtArray<KtGePoint3d> two =
            pl2dEditTestArray<KtGePoint3d>({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)});
    ASSERT_EQ(createSplineFromCtrlPoints(raw, two, false, 3), Tavo::eOk);
    spline.reset(raw);
    // The requested degree 3 drops to 1 when there are only two points.
    EXPECT_EQ(spline->degree(), 1);
    KtArray<KtGePoint3d> one = pl2dEditTestArray<KtGePoint3d>({KtGePoint3d(0, 0, 0)});
    EXPECT_EQ(createSplineFromCtrlPoints(raw, one, false, 3), Tavo::eInvalidInput);
    KtArray<KtGePoint3d> none;
    EXPECT_EQ(createSplineFromCtrlPoints(raw, none, false, 3), Tavo::eInvalidInput);

    // A closed polygon wraps by the degree.
    KtArray<KtGePoint3d> square = pl2dEditTestArray<KtGePoint3d>(
            {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(0, 1, 0),
             KtGePoint3d(0, 0, 0)});
    ASSERT_EQ(createSplineFromCtrlPoints(raw, square, true, 3), Tavo::eOk);
    spline.reset(raw);
    // The call changes the caller's array. The four distinct corners are followed by the first
    // three again, one for each degree, which makes 4 + 3 = 7 points, the last being the third
    // corner (1, 1).
    EXPECT_EQ(square.length(), 7);
    EXPECT_TRUE(square[6].isEqualTo(KtGePoint3d(1, 1, 0)));
}

TEST_F(KtDb2dPolylineEditTest, ArcOfABulgeAndTheGuardedArctangent)
{
    const double p0[3] = {0, 0, 0};
    const double p1[3] = {2, 0, 0};
    double centre[3] = {};
    double radius = 0.0, start = 0.0, end = 0.0;
    // The angles describe a counter-clockwise arc about the centre. Seen from (1, 0), p0 lies at π
    // and p1 at 0, so the arc runs from π through the bottom to p1.
    ASSERT_EQ(pv_bulge2arc(p0, p1, 1.0, centre, radius, start, end), 0);
    EXPECT_NEAR(centre[0], 1.0, 1e-12);
    EXPECT_NEAR(centre[1], 0.0, 1e-12);
    EXPECT_NEAR(radius, 1.0, 1e-12);
    EXPECT_NEAR(start, kPl2dEditTestPi, 1e-12);
    EXPECT_NEAR(end, 0.0, 1e-12);
    ASSERT_EQ(pv_bulge2arc(p0, p1, -1.0, centre, radius, start, end), 0);
    // A negative bulge runs clockwise from p0 to p1, so the counter-clockwise description starts
    // at p1, at angle 0, and ends at p0, at π.
    EXPECT_NEAR(start, 0.0, 1e-12);
    EXPECT_NEAR(end, kPl2dEditTestPi, 1e-12);
    // A quarter bulge puts the centre left of the chord.
    ASSERT_EQ(pv_bulge2arc(p0, p1, std::tan(kPl2dEditTestPi / 8), centre, radius, start, end), 0);
    EXPECT_NEAR(centre[1], 1.0, 1e-12);

    const double raised[3] = {2, 0, 1};
    const double same[3] = {0, 0, 0};
    // The return codes tell the cases apart: 1 for a bulge too flat to make an arc, -1 for
    // coincident ends and -2 for ends at different heights.
    EXPECT_EQ(pv_bulge2arc(p0, p1, 1e-11, centre, radius, start, end), 1);
    EXPECT_EQ(pv_bulge2arc(p0, same, 1.0, centre, radius, start, end), -1);
    EXPECT_EQ(pv_bulge2arc(p0, raised, 1.0, centre, radius, start, end), -2);

    const struct
    {
        // The order is y before x, as in atan2. The pair 1e200 and 1e-150 has a quotient of 1e350,
        // beyond the range of a double, and must still give π/2; the pair of zeros must give 0.
        double y, x, angle;
    } angles[] = {{1, 0, kPl2dEditTestPi / 2},        {0, -1, kPl2dEditTestPi},
                  {-1, 0, -kPl2dEditTestPi / 2},      {0, 0, 0},
                  {-1, -1, -3 * kPl2dEditTestPi / 4}, {1e200, 1e-150, kPl2dEditTestPi / 2}};

    for (const auto &a : angles) {
        SCOPED_TRACE(a.angle);
        EXPECT_NEAR(pv_atan2(a.y, a.x), a.angle, 1e-12);
    }
}

// A resident polyline's vertices are opened by id and closed again: reversing writes through
// them and the pieces of a split are copies outside the database.
TEST_F(KtDb2dPolylineEditTest, ResidentPolylineOpensItsVerticesById)
{
    auto *polyline = new KtDb2dPolyline;
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
    for (const KtGePoint3d &at :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(1, 0, 0)}) {
        auto *vertex = new KtDb2dVertex(at);
        KtDbObjectId id;
        ASSERT_EQ(polyline->appendVertex(id, vertex), Tavo::eOk);
        // The vertex is closed right after it is appended, so that the later operations can open
        // it by its id.
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }
    ASSERT_EQ(polyline->makeClosed(), Tavo::eOk);
    auto *imp = static_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
    EXPECT_NEAR(imp->GetSignArea(), -1.0, 1e-12);
    ASSERT_TRUE(Reverse2dPoly(polyline));
    // The corners were added clockwise, hence -1 before; reversing turns the sign. The same
    // implementation object is asked twice, so the second answer must come from the changed
    // vertices.
    EXPECT_NEAR(imp->GetSignArea(), 1.0, 1e-12);

    KtArray<double> params;
    params.append(2.0);
    KtArray<void *> curves;
    ASSERT_EQ(polyline->getSplitCurves(params, curves), Tavo::eOk);
    auto pieces = pl2dEditTestPieces(curves);
    ASSERT_EQ(pieces.size(), 1u); // 2 → 2 round the closing vertex
    const auto vertices = pl2dEditTestVertices(*pieces[0]);
    // A single cut opens the loop without dividing it. Starting at vertex 2 the piece visits 2, 3,
    // 0, 1 and 2 again, so the cut point appears at both ends.
    ASSERT_EQ(vertices.size(), 5u);
    EXPECT_TRUE(pl2dEditTestAt(vertices[0], 0, 1)); // reversed: (1,0), (1,1), (0,1), (0,0)
    EXPECT_TRUE(pl2dEditTestAt(vertices[4], 0, 1));
    EXPECT_TRUE(pieces[0]->objectId().isNull());
    EXPECT_TRUE(pieces[0]->isClosed()); // it ends where it starts
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}
