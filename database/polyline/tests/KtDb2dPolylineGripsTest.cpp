// The 2D polyline's grips, grip moves, spline refit, object snaps and transforms.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbEntityDrawHooks.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolylineTransfer.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Thickness, polyline type, spline fitting, graphics markers and vertex post-processing are
// reached here through the implementation object, so most tests go through this helper. The cast
// is unchecked: it relies on the object behind a 2D polyline being a KtDb2dPolylineImp.
KtDb2dPolylineImp *poly2dGripsTestImp(KtDb2dPolyline *polyline)
{
    return static_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(polyline));
}

KtDb2dVertexImp *poly2dGripsTestVertexImp(KtDb2dVertex *vertex)
{
    return static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex));
}

// The constructor call takes position and bulge, so the vertex type is set afterwards on the
// implementation object. The vertex comes back as a raw pointer, and every caller hands it
// straight on to appendVertex.
KtDb2dVertex *poly2dGripsTestVertex(double x, double y, double bulge = 0.0,
                                    KtDb::Vertex2dType type = KtDb::kSimpleVertex2d)
{
    auto *vertex = new KtDb2dVertex(KtGePoint3d(x, y, 0), bulge);
    poly2dGripsTestVertexImp(vertex)->setVertexType(type);
    return vertex;
}

/// An in-memory polyline through the points with the bulges.
std::unique_ptr<KtDb2dPolyline> poly2dGripsTestPolyline(const std::vector<KtGePoint2d> &points,
                                                        const std::vector<double> &bulges,
                                                        bool closed)
{
    auto polyline = std::make_unique<KtDb2dPolyline>();
    // The bulge list may be shorter than the point list; points without an entry get 0, a straight
    // segment. With the square and {1.0}, the first side becomes a half circle and the other three
    // stay lines.
    for (std::size_t i = 0; i < points.size(); ++i)
        (void)polyline->appendVertex(poly2dGripsTestVertex(points[i].x, points[i].y,
                                                           i < bulges.size() ? bulges[i] : 0.0));
    if (closed)
        (void)polyline->makeClosed();
    return polyline;
}

// Reads the vertices through entity(), which suits polylines that live outside a database. Tests
// with a resident polyline open each vertex by its id instead. The pointers still belong to the
// polyline, so they must not be used after it is gone.
std::vector<KtDb2dVertex *> poly2dGripsTestVertices(const KtDb2dPolyline &polyline)
{
    std::vector<KtDb2dVertex *> vertices;
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step())
        vertices.push_back(KtDb2dVertex::cast(it->entity()));
    return vertices;
}

KtArray<int> poly2dGripsTestIndices(std::initializer_list<int> values)
{
    KtArray<int> indices;
    for (int v : values)
        indices.append(v);
    return indices;
}

KtArray<KtGePoint3d> poly2dGripsTestGrips(const KtDb2dPolyline &polyline)
{
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes, ids;
    // An EXPECT, since a fatal ASSERT returns without a value and cannot be used in a function
    // that returns an array.
    EXPECT_EQ(polyline.getGripPoints(grips, modes, ids), Tavo::eOk);
    return grips;
}

void expectPoly2dGripsPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_TRUE(actual.distanceTo(expected) < 1e-9)
            << "(" << actual.x << "," << actual.y << "," << actual.z << ")";
}

/// Whether p lies on the circle of the segment from a to b with the bulge.
bool poly2dGripsTestOnArc(const KtGePoint2d &a, const KtGePoint2d &b, double bulge,
                          const KtGePoint2d &p)
{
    // The test is against the full circle, not the drawn part of it, so a point on the opposite
    // side would pass as well. Callers must check the sign of the bulge separately. For (0,0) to
    // (2,0) with bulge 1 the centre is (1,0) and the radius 1, so (1,-1) passes.
    const KtGeCircArc2d arc(a, b, bulge, false);
    return std::fabs((p - arc.center()).length() - arc.radius()) < 1e-9;
}

// Runs counter-clockwise from the origin with side 4. With this direction a positive bulge pushes
// an arc out of the square, and the expected grip positions depend on that.
const std::vector<KtGePoint2d> kPoly2dGripsSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

} // namespace

class KtDb2dPolylineGripsTest : public PvEntityDatabaseTest
{};

// Vertex grips, one middle grip per bulge and, when thick, the same lifted by the thickness.
TEST_F(KtDb2dPolylineGripsTest, GripPointsOfASquare)
{
    auto square = poly2dGripsTestPolyline(kPoly2dGripsSquare, {}, true);
    EXPECT_EQ(poly2dGripsTestGrips(*square).length(), 4);

    // One bulge for four sides: four vertex grips and a single middle grip make five, since
    // straight sides contribute none.
    auto bulged = poly2dGripsTestPolyline(kPoly2dGripsSquare, {1.0}, true);
    KtArray<KtGePoint3d> grips = poly2dGripsTestGrips(*bulged);
    ASSERT_EQ(grips.length(), 5);
    // The height of an arc over its chord is bulge times half the chord, here 1.0 * 4 / 2 = 2. A
    // positive bulge lies to the right of the direction of travel, so the middle is 2 below (2,0).
    expectPoly2dGripsPoint(grips[4], KtGePoint3d(2, -2, 0));

    poly2dGripsTestImp(bulged.get())->setEDThickness(2.0);
    grips = poly2dGripsTestGrips(*bulged);
    ASSERT_EQ(grips.length(), 10);
    // All base grips come first, then their lifted copies in the same order. Grip i therefore has
    // its twin at i + 5, the number of base grips, and not at the next index.
    for (int i = 0; i < 5; ++i)
        expectPoly2dGripsPoint(grips[i + 5], grips[i] + KtGeVector3d(0, 0, 2));

    // A polyline without vertices reports degenerate geometry and leaves the caller's array as it
    // was; the one point put in beforehand is still its sole entry.
    KtDb2dPolyline empty;
    KtArray<KtGePoint3d> kept;
    kept.append(KtGePoint3d(9, 9, 9));
    KtArray<int> modes, ids;
    EXPECT_EQ(empty.getGripPoints(kept, modes, ids), Tavo::eDegenerateGeometry);
    EXPECT_EQ(kept.length(), 1);
}

// Naming every base grip, directly or by its upper twin, moves the whole polyline.
TEST_F(KtDb2dPolylineGripsTest, AllGripsTranslate)
{
    const KtGeVector3d offset(1, 2, 0);
    for (const bool thick : {false, true}) {
        SCOPED_TRACE(thick);
        auto square = poly2dGripsTestPolyline(kPoly2dGripsSquare, {}, true);
        if (thick)
            poly2dGripsTestImp(square.get())->setEDThickness(3.0);
        // With four base grips the upper twins have the indices 4 to 7, so the thick run names no
        // base grip at all. Both runs must give the same result: the vertices move by the offset
        // in x and y and stay at z = 0.
        const KtArray<int> indices =
                thick ? poly2dGripsTestIndices({4, 5, 6, 7}) : poly2dGripsTestIndices({0, 1, 2, 3});
        ASSERT_EQ(square->moveGripPointsAt(indices, offset), Tavo::eOk);
        const std::vector<KtDb2dVertex *> vertices = poly2dGripsTestVertices(*square);
        for (std::size_t i = 0; i < vertices.size(); ++i)
            expectPoly2dGripsPoint(
                    vertices[i]->position(),
                    KtGePoint3d(kPoly2dGripsSquare[i].x + 1, kPoly2dGripsSquare[i].y + 2, 0));
    }
    // An empty index list and a zero offset are both refused with eInvalidInput, not accepted as a
    // move that changes nothing.
    auto square = poly2dGripsTestPolyline(kPoly2dGripsSquare, {}, true);
    EXPECT_EQ(square->moveGripPointsAt(KtArray<int>(), offset), Tavo::eInvalidInput);
    EXPECT_EQ(square->moveGripPointsAt(poly2dGripsTestIndices({0}), KtGeVector3d()),
              Tavo::eInvalidInput);
}

// Moving a vertex between two arcs keeps both arcs through their old middles.
TEST_F(KtDb2dPolylineGripsTest, VertexMoveKeepsArcMiddles)
{
    // Two half circles of radius 1 below the x axis, centred at (1,0) and (3,0). Their middles
    // (1,-1) and (3,-1) are the points that must stay on the arcs after the move.
    auto polyline = poly2dGripsTestPolyline({{0, 0}, {2, 0}, {4, 0}}, {1.0, 1.0}, false);
    const KtGePoint2d firstMiddle(1, -1), secondMiddle(3, -1);
    // Grip 1 is the shared vertex: it ends the first arc and starts the second. A bulge is stored
    // at the start of its segment, so moving this one vertex has to rewrite the bulges of both
    // v[0] and v[1].
    ASSERT_EQ(polyline->moveGripPointsAt(poly2dGripsTestIndices({1}), KtGeVector3d(0, 0.5, 0)),
              Tavo::eOk);
    const std::vector<KtDb2dVertex *> v = poly2dGripsTestVertices(*polyline);
    expectPoly2dGripsPoint(v[1]->position(), KtGePoint3d(2, 0.5, 0));
    EXPECT_NE(v[0]->bulge(), 1.0);
    EXPECT_NE(v[1]->bulge(), 1.0);
    EXPECT_TRUE(poly2dGripsTestOnArc({0, 0}, {2, 0.5}, v[0]->bulge(), firstMiddle));
    EXPECT_TRUE(poly2dGripsTestOnArc({2, 0.5}, {4, 0}, v[1]->bulge(), secondMiddle));
    // The circle check above accepts either side of the chord. The sign shows that the arcs still
    // bend the same way as before.
    EXPECT_GT(v[0]->bulge(), 0.0);
    EXPECT_GT(v[1]->bulge(), 0.0);
}

// The middle grip of a semicircle: outwards it bends more; onto the chord's end nothing
// changes.
TEST_F(KtDb2dPolylineGripsTest, MiddleGripBendsTheArc)
{
    // The arc middle starts at (1,-1) and is dragged to (1,-2). An arc through that point rises 2
    // over a half chord of 1, which would be a bulge of 2; the test asks for no more than an
    // increase over 1.
    auto polyline = poly2dGripsTestPolyline({{0, 0}, {2, 0}}, {1.0}, false);
    // Grips: vertex 0, vertex 1, the last vertex's (ignored) bulge none, the arc middle at 2.
    ASSERT_EQ(polyline->moveGripPointsAt(poly2dGripsTestIndices({2}), KtGeVector3d(0, -1, 0)),
              Tavo::eOk);
    EXPECT_GT(poly2dGripsTestVertices(*polyline)[0]->bulge(), 1.0);

    // The offset (1,1) takes the middle from (1,-1) to (2,0), exactly onto the end vertex. Two of
    // the three points then coincide and determine no circle, so the old bulge has to survive. The
    // comparison is exact since the value must not be recomputed.
    auto onEnd = poly2dGripsTestPolyline({{0, 0}, {2, 0}}, {1.0}, false);
    ASSERT_EQ(onEnd->moveGripPointsAt(poly2dGripsTestIndices({2}), KtGeVector3d(1, 1, 0)),
              Tavo::eOk);
    EXPECT_EQ(poly2dGripsTestVertices(*onEnd)[0]->bulge(), 1.0);
}

// Grip 0 re-bends the closing arc of a closed polyline only.
TEST_F(KtDb2dPolylineGripsTest, FirstGripAndTheClosingArc)
{
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed);
        // The 0.5 sits on the last vertex, (0,4), and bends the segment back to (0,0). That
        // segment exists in the closed run; in the open run the value is stored but shapes
        // nothing.
        auto polyline = poly2dGripsTestPolyline(kPoly2dGripsSquare, {0, 0, 0, 0.5}, closed);
        // Moving vertex 0 to (-1,0) changes the chord of the closing arc, whose bulge is kept
        // three vertices further on. When closed, the move must therefore reach back from the
        // first vertex to the last one.
        ASSERT_EQ(polyline->moveGripPointsAt(poly2dGripsTestIndices({0}), KtGeVector3d(-1, 0, 0)),
                  Tavo::eOk);
        const std::vector<KtDb2dVertex *> v = poly2dGripsTestVertices(*polyline);
        expectPoly2dGripsPoint(v[0]->position(), KtGePoint3d(-1, 0, 0));
        if (closed)
            EXPECT_NE(v[3]->bulge(), 0.5);
        else
            EXPECT_EQ(v[3]->bulge(), 0.5);
    }
}

// End points of the picked segment, the closing one included; middles of every segment.
TEST_F(KtDb2dPolylineGripsTest, EndAndMidSnaps)
{
    auto triangle = poly2dGripsTestPolyline({{0, 0}, {4, 0}, {0, 4}}, {}, true);
    // The same default-constructed pick point, last point and view matrix go into every snap call,
    // so the cases differ in marker, mode, closed state and thickness alone.
    const KtGePoint3d pick, last;
    const KtGeMatrix3d view;

    struct Case
    {
        // Segments are numbered from 1: marker 1 is (0,0) to (4,0), and marker 3 is the closing
        // segment from (0,4) to (0,0).
        long long marker;
        bool closed;
        int points;
    };

    // Marker 3 finds two points when the triangle is closed and none when it is open, as an open
    // triangle has two segments. Markers 0, 4 and -1 name no segment. None of this is an error:
    // the call returns eOk and adds no points.
    for (const Case c : {Case{3, true, 2}, Case{1, true, 2}, Case{3, false, 0}, Case{0, true, 0},
                         Case{4, true, 0}, Case{-1, true, 0}}) {
        SCOPED_TRACE(c.marker);
        // All cases share one triangle, so each sets its closed state itself and does not depend
        // on the case before it.
        ASSERT_EQ(c.closed ? triangle->makeClosed() : triangle->makeOpen(), Tavo::eOk);
        KtArray<KtGePoint3d> points;
        ASSERT_EQ(triangle->getOsnapPoints(KtDb::kOsModeEnd, c.marker, pick, last, view, points),
                  Tavo::eOk);
        ASSERT_EQ(points.length(), c.points);
        // The points come in the direction of the segment, start vertex before end vertex.
        if (c.marker == 3 && c.points == 2) {
            expectPoly2dGripsPoint(points[0], KtGePoint3d(0, 4, 0));
            expectPoly2dGripsPoint(points[1], KtGePoint3d(0, 0, 0));
        }
    }
    ASSERT_EQ(triangle->makeClosed(), Tavo::eOk);
    // Thickness doubles the middles: three segments give six points. Here each base point is
    // followed directly by its lifted copy, so segment k, counted from 0, owns the entries 2k and
    // 2k + 1. Grips are ordered differently, with all base points ahead of all lifted ones.
    poly2dGripsTestImp(triangle.get())->setEDThickness(1.0);
    KtArray<KtGePoint3d> middles;
    ASSERT_EQ(triangle->getOsnapPoints(KtDb::kOsModeMid, 1, pick, last, view, middles), Tavo::eOk);
    ASSERT_EQ(middles.length(), 6);
    expectPoly2dGripsPoint(middles[0], KtGePoint3d(2, 0, 0));
    expectPoly2dGripsPoint(middles[1], KtGePoint3d(2, 0, 1));
    // Entry 4 is the base middle of the third segment, the closing one from (0,4) to (0,0).
    expectPoly2dGripsPoint(middles[4], KtGePoint3d(0, 2, 0));
    KtArray<KtGePoint3d> none;
    // Centre snaps on straight segments and a middle snap with marker 0 both succeed with nothing
    // added. Marker 1 above yielded the middles of all three segments, so for this mode the marker
    // has to be valid but does not select one of them.
    EXPECT_EQ(triangle->getOsnapPoints(KtDb::kOsModeCen, 1, pick, last, view, none), Tavo::eOk);
    EXPECT_EQ(triangle->getOsnapPoints(KtDb::kOsModeMid, 0, pick, last, view, none), Tavo::eOk);
    EXPECT_EQ(none.length(), 0);
}

// Mirroring negates every bulge; a uniform scale scales widths and thickness.
TEST_F(KtDb2dPolylineGripsTest, TransformsCarryVerticesAlong)
{
    // Both signs are present, so negation can be told apart from forcing one sign. Changing a sign
    // loses no precision, which is why the bulges are compared exactly.
    auto polyline = poly2dGripsTestPolyline({{0, 0}, {2, 0}, {2, 2}}, {0.5, -0.25, 1.0}, true);
    ASSERT_EQ(polyline->transformBy(KtGeMatrix3d::mirroring(KtGePlane::kYZPlane)), Tavo::eOk);
    std::vector<KtDb2dVertex *> v = poly2dGripsTestVertices(*polyline);
    EXPECT_EQ(v[0]->bulge(), -0.5);
    EXPECT_EQ(v[1]->bulge(), 0.25);
    EXPECT_EQ(v[2]->bulge(), -1.0);
    // The mirrored polyline lies where the mirror puts it, seen from either side.
    KtArray<KtGePoint3d> grips = poly2dGripsTestGrips(*polyline);
    // Vertex grips precede the arc middles, so entries 1 and 2 are the second and third vertex:
    // (2,0) and (2,2) with x negated.
    expectPoly2dGripsPoint(grips[1], KtGePoint3d(-2, 0, 0));
    expectPoly2dGripsPoint(grips[2], KtGePoint3d(-2, 2, 0));

    auto wide = poly2dGripsTestPolyline({{0, 0}, {1, 0}}, {}, false);
    ASSERT_EQ(wide->setDefaultStartWidth(1.0), Tavo::eOk);
    ASSERT_EQ(wide->setDefaultEndWidth(2.0), Tavo::eOk);
    // Thickness, the two default widths and a width on a single vertex are stored in different
    // places. Giving each its own value shows that the scale by 3 reaches all of them: 1.5 to 4.5,
    // 1 to 3, 2 to 6 and 0.5 to 1.5.
    poly2dGripsTestImp(wide.get())->setEDThickness(1.5);
    (void)poly2dGripsTestVertices(*wide)[0]->setStartWidth(0.5);
    ASSERT_EQ(wide->transformBy(KtGeMatrix3d::scaling(3.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(wide->defaultStartWidth(), 3.0);
    EXPECT_DOUBLE_EQ(wide->defaultEndWidth(), 6.0);
    EXPECT_DOUBLE_EQ(poly2dGripsTestImp(wide.get())->getEDThickness(), 4.5);
    EXPECT_DOUBLE_EQ(poly2dGripsTestVertices(*wide)[0]->startWidth(), 1.5);
    expectPoly2dGripsPoint(poly2dGripsTestVertices(*wide)[1]->position(), KtGePoint3d(3, 0, 0));

    KtGeMatrix3d stretch;
    // Changing this one element makes x scale unlike y and z. Widths and bulges cannot follow such
    // a scale, so the transform must be refused.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(wide->transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // Still 3.0 and not 6.0: the refused transform left the width as the earlier scale set it.
    EXPECT_DOUBLE_EQ(wide->defaultStartWidth(), 3.0);
}

// The refit places the fit vertices on the B-spline of the control vertices, the second of
// three doubled for a cubic.
TEST_F(KtDb2dPolylineGripsTest, NewSplineFitRepositionsFitVertices)
{
    ASSERT_EQ(db->setSplinetype(6), Tavo::eOk);
    // The three control points, with the middle one doubled, give a single cubic span. Cut into
    // eight pieces it has nine sample points, which matches the nine fit vertices appended below.
    ASSERT_EQ(db->setSplinesegs(8), Tavo::eOk);
    auto *polyline = new KtDb2dPolyline;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
    polyline->setDatabaseDefaults(db.get());
    // Each vertex is closed straight after it is appended, as later steps open it again by its id.
    // An ASSERT that fails in here leaves the lambda, not the whole test.
    auto append = [&](KtDb2dVertex *vertex) {
        KtDbObjectId vertexId;
        ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
        ASSERT_EQ(vertex->close(), Tavo::eOk);
    };
    for (const KtGePoint2d &p : {KtGePoint2d(0, 0), KtGePoint2d(4, 4), KtGePoint2d(8, 0)})
        append(poly2dGripsTestVertex(p.x, p.y, 0.0, KtDb::kSplineCtlVertex2d));
    // The fit vertices start at (100,100), far from the frame, so one that the refit does not move
    // is bound to show up in the checks.
    for (int i = 0; i < 9; ++i)
        append(poly2dGripsTestVertex(100, 100, 0.5, KtDb::kSplineFitVertex2d));
    ASSERT_EQ(poly2dGripsTestImp(polyline)->setPolyType(KtDb::kCubicSplinePoly2d), Tavo::eOk);

    ASSERT_EQ(poly2dGripsTestImp(polyline)->newSplineFit(), Tavo::eOk);
    std::vector<KtGePoint3d> fits;
    std::unique_ptr<KtDbObjectIterator> it(polyline->vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        // The vertices of a resident polyline are opened by id and closed again after reading,
        // unlike those of the in-memory polylines in the other tests.
        KtDb2dVertex *vertex = nullptr;
        ASSERT_EQ(polyline->openVertex(vertex, it->objectId(), KtDb::kForRead), Tavo::eOk);
        if (vertex->vertexType() == KtDb::kSplineFitVertex2d)
            fits.push_back(vertex->position());
        (void)vertex->close();
    }
    ASSERT_EQ(fits.size(), 9u);
    expectPoly2dGripsPoint(fits.front(), KtGePoint3d(0, 0, 0));
    expectPoly2dGripsPoint(fits.back(), KtGePoint3d(8, 0, 0));
    // Symmetric control points: the middle sample is on the axis of symmetry, under the apex.
    EXPECT_NEAR(fits[4].x, 4.0, 1e-9);
    // With control points (0,0), (4,4), (4,4), (8,0) and weights 1/8, 3/8, 3/8, 1/8, the middle
    // sample is (4,3). The bounds leave room around that value.
    EXPECT_GT(fits[4].y, 0.0);
    EXPECT_LT(fits[4].y, 4.0);

    // Moving control grip 1 refits.
    ASSERT_EQ(polyline->moveGripPointsAt(poly2dGripsTestIndices({1}), KtGeVector3d(0, 4, 0)),
              Tavo::eOk);
    KtDb2dVertex *middle = nullptr;
    // The same iterator is started again. Three control vertices come first, so seven steps lead
    // to index 7 = 3 + 4, the fit vertex that was read as fits[4] before the move.
    it->start();
    for (int i = 0; i < 7; ++i)
        it->step();
    ASSERT_EQ(polyline->openVertex(middle, it->objectId(), KtDb::kForRead), Tavo::eOk);
    // The apex went from (4,4) to (4,8), which lifts the middle sample from about 3 to about 6.
    // The grip move itself has to trigger the refit, as nothing here calls newSplineFit again.
    EXPECT_GT(middle->position().y, fits[4].y);
    (void)middle->close();

    // The types 5 and 6 are the ones used for fits in these tests; 7 must be rejected with an
    // error before a curve is built.
    ASSERT_EQ(db->setSplinetype(7), Tavo::eOk);
    EXPECT_EQ(poly2dGripsTestImp(polyline)->newSplineFit(), Tavo::eInvalidInput);
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

// A closed frame wraps its first control points around: every sample lies inside the frame's
// triangle.
TEST_F(KtDb2dPolylineGripsTest, NewSplineFitOfAClosedFrame)
{
    ASSERT_EQ(db->setSplinetype(6), Tavo::eOk);
    ASSERT_EQ(db->setSplinesegs(4), Tavo::eOk);
    auto *polyline = new KtDb2dPolyline;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
    polyline->setDatabaseDefaults(db.get());
    // The ids are collected while appending, so the check below can go straight to the fit
    // vertices without looking at vertex types.
    std::vector<KtDbObjectId> fitIds;
    auto append = [&](KtDb2dVertex *vertex, bool fit) {
        KtDbObjectId vertexId;
        ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
        ASSERT_EQ(vertex->close(), Tavo::eOk);
        if (fit)
            fitIds.push_back(vertexId);
    };
    for (const KtGePoint2d &p : {KtGePoint2d(0, 0), KtGePoint2d(6, 0), KtGePoint2d(0, 6)})
        append(poly2dGripsTestVertex(p.x, p.y, 0.0, KtDb::kSplineCtlVertex2d), false);
    // Three spans of a closed curve at four pieces each make twelve. The starting position
    // (100,100) lies far outside the triangle and so counts as not inside until the refit moves
    // it.
    for (int i = 0; i < 12; ++i)
        append(poly2dGripsTestVertex(100, 100, 0.0, KtDb::kSplineFitVertex2d), true);
    ASSERT_EQ(poly2dGripsTestImp(polyline)->setPolyType(KtDb::kCubicSplinePoly2d), Tavo::eOk);
    // The polyline must be closed before the refit, because the closed state decides whether the
    // control points wrap around.
    ASSERT_EQ(polyline->makeClosed(), Tavo::eOk);
    ASSERT_EQ(poly2dGripsTestImp(polyline)->newSplineFit(), Tavo::eOk);
    int inside = 0;
    for (const KtDbObjectId &fitId : fitIds) {
        KtDb2dVertex *vertex = nullptr;
        ASSERT_EQ(polyline->openVertex(vertex, fitId, KtDb::kForRead), Tavo::eOk);
        const KtGePoint3d p = vertex->position();
        // The triangle (0,0), (6,0), (0,6) is the set x >= 0, y >= 0, x + y <= 6. A B-spline stays
        // within the hull of its control points, so each sample must meet all three conditions,
        // give or take rounding.
        if (p.x >= -1e-9 && p.y >= -1e-9 && p.x + p.y <= 6 + 1e-9)
            ++inside;
        (void)vertex->close();
    }
    // The last one stays where it was only when the sampled curve closes on itself.
    EXPECT_GE(inside, 11);
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

// With fewer fit vertices than samples the refit reads none past the last one and fits anew.
TEST_F(KtDb2dPolylineGripsTest, NewSplineFitWithOtherSegmentCountFitsAnew)
{
    ASSERT_EQ(db->setSplinetype(5), Tavo::eOk);
    ASSERT_EQ(db->setSplinesegs(8), Tavo::eOk);
    // Two polylines are built alike; one goes through newSplineFit and the other through
    // splineFit. Equal results show that the first falls back on the second when the fit vertices
    // do not match.
    KtDb2dPolyline *polylines[2] = {new KtDb2dPolyline, new KtDb2dPolyline};
    Tavo::ErrorStatus results[2];
    for (int k = 0; k < 2; ++k) {
        KtDb2dPolyline *polyline = polylines[k];
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
        polyline->setDatabaseDefaults(db.get());
        for (int i = 0; i < 4; ++i) {
            KtDb2dVertex *vertex = poly2dGripsTestVertex(i, i % 2, 0.0, KtDb::kSplineCtlVertex2d);
            KtDbObjectId vertexId;
            ASSERT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
            ASSERT_EQ(vertex->close(), Tavo::eOk);
        }
        // One fit vertex stands against the many samples that eight segments call for, so
        // repositioning in place would run out of vertices.
        KtDb2dVertex *fit = poly2dGripsTestVertex(0, 0, 0.0, KtDb::kSplineFitVertex2d);
        KtDbObjectId fitId;
        ASSERT_EQ(polyline->appendVertex(fitId, fit), Tavo::eOk);
        ASSERT_EQ(fit->close(), Tavo::eOk);
        ASSERT_EQ(poly2dGripsTestImp(polyline)->setPolyType(KtDb::kQuadSplinePoly2d), Tavo::eOk);
    }
    results[0] = poly2dGripsTestImp(polylines[0])->newSplineFit();
    results[1] = poly2dGripsTestImp(polylines[1])->splineFit();
    // What is compared is the returned status, not the vertices that the two calls produce.
    EXPECT_EQ(results[0], results[1]);
    for (KtDb2dPolyline *polyline : polylines)
        EXPECT_EQ(polyline->close(), Tavo::eOk);
}

// Markers of vertices, defaults for negative widths, and the transfer helpers.
TEST_F(KtDb2dPolylineGripsTest, MarkersDefaultsAndTransfer)
{
    auto *polyline = new KtDb2dPolyline;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
    polyline->setDatabaseDefaults(db.get());
    ASSERT_EQ(polyline->setDefaultStartWidth(0.25), Tavo::eOk);
    ASSERT_EQ(polyline->setDefaultEndWidth(0.75), Tavo::eOk);
    KtDbObjectId ids[2];
    for (int i = 0; i < 2; ++i) {
        // A negative width stands for the polyline's default. The first vertex leaves both widths
        // to it, the second sets its start width to 2.0 and leaves the end width.
        auto *vertex = new KtDb2dVertex(KtGePoint3d(i, 0, 0), 0.0, i == 0 ? -1.0 : 2.0, -1.0);
        ASSERT_EQ(polyline->appendVertex(ids[i], vertex), Tavo::eOk);
        ASSERT_EQ(vertex->close(), Tavo::eOk);
    }
    KtDb2dPolylineImp *imp = poly2dGripsTestImp(polyline);
    // A vertex's marker is its position counted from 1. The polyline's own id belongs to no vertex
    // and yields 0.
    EXPECT_EQ(imp->getGsMarkerBySubEnt(ids[0]), 1);
    EXPECT_EQ(imp->getGsMarkerBySubEnt(ids[1]), 2);
    EXPECT_EQ(imp->getGsMarkerBySubEnt(id), 0);
    ASSERT_EQ(imp->postProcessVertices(), Tavo::eOk);
    // Post-processing writes the defaults 0.25 and 0.75 into the negative widths and keeps the
    // explicit 2.0.
    const double expected[2][2] = {{0.25, 0.75}, {2.0, 0.75}};
    for (int i = 0; i < 2; ++i) {
        KtDb2dVertex *vertex = nullptr;
        ASSERT_EQ(polyline->openVertex(vertex, ids[i], KtDb::kForRead), Tavo::eOk);
        EXPECT_EQ(vertex->startWidth(), expected[i][0]);
        EXPECT_EQ(vertex->endWidth(), expected[i][1]);
        (void)vertex->close();
    }
    EXPECT_EQ(polyline->close(), Tavo::eOk);

    // Extents come from the graphics module; here a stand-in answers the line's end points.
    PvDbEntityDrawHooks hooks = PvDbEntityDrawHooks::current();
    hooks.extents = [](const KtDbEntity *entity, KtDbDatabase *, KtDbExtents &extents) {
        const auto *line = KtDbLine::cast(entity);
        if (!line)
            return false;
        extents = KtDbExtents(line->startPoint(), line->endPoint());
        return true;
    };
    const PvDbEntityDrawHooks former = PvDbEntityDrawHooks::install(&hooks);
    KtDbLine far(KtGePoint3d(20000, 0, 0), KtGePoint3d(20010, 5, 0));
    bool shifted = false;
    const auto *farImp =
            static_cast<const KtDbEntityImp *>(KtDbSystemInternals::getImpObject(&far));
    // The extents run from (20000,0,0) to (20010,5,0) with the middle at (20005,2.5,0). The
    // transfer vector is that middle negated, so it brings the entity to the origin.
    EXPECT_TRUE(getTransferVec(shifted, farImp).isEqualTo(KtGeVector3d(-20005, -2.5, 0)));
    EXPECT_TRUE(shifted);
    KtDbLine near(KtGePoint3d(-10000, 0, 0), KtGePoint3d(10, 5, 0));
    // The flag is still true from the first line and has to be cleared, or the check below would
    // say nothing about this call.
    shifted = false;
    const auto *nearImp =
            static_cast<const KtDbEntityImp *>(KtDbSystemInternals::getImpObject(&near));
    // One end is as far out as -10000, yet the middle is at (-4995,2.5,0), and no shift is
    // expected.
    EXPECT_TRUE(getTransferVec(shifted, nearImp).isZeroLength());
    EXPECT_FALSE(shifted);
    (void)PvDbEntityDrawHooks::install(&former);

    KtGeMatrix3d matrix;
    EXPECT_TRUE(getTransMatrix(matrix, KtGeVector3d::kZAxis, KtGeVector3d(1, 2, 3)));
    // The part of (1,2,3) along the normal, the 3, is dropped and the rest is negated, so the
    // matrix moves within the plane and keeps the height.
    EXPECT_TRUE(matrix.translation().isEqualTo(KtGeVector3d(-1, -2, 0)));
}

TEST_F(KtDb2dPolylineGripsTest, IntersectionsWalkTheSegments)
{
    // A line and an arc segment: (0,0) → (10,0) straight, (10,0) → (10,10) as a half circle
    // bulging to +x around (10,5).
    const std::unique_ptr<KtDb2dPolyline> polyline =
            poly2dGripsTestPolyline({{0, 0}, {10, 0}, {10, 10}}, {0.0, 1.0}, false);

    // The half circle has centre (10,5) and radius 5, so the line at y = 5 meets it at x = 15.
    // Extended to the left, that line would meet the full circle again at x = 5, but that half is
    // not part of the segment, so one point is expected. The line at y = 20 passes above
    // everything.
    const struct
    {
        const char *name;
        KtGePoint3d from;
        KtGePoint3d to;
        KtDb::Intersect kind;
        std::vector<KtGePoint3d> expected;
    } cases[] = {
            {"crosses the line", {5, -5, 0}, {5, 5, 0}, KtDb::kExtendNeither, {{5, 0, 0}}},
            {"crosses the arc", {12, 5, 0}, {20, 5, 0}, KtDb::kExtendArgument, {{15, 5, 0}}},
            {"misses", {-5, 20, 0}, {5, 20, 0}, KtDb::kExtendNeither, {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbLine line(c.from, c.to);
        KtArray<KtGePoint3d> points;
        ASSERT_EQ(polyline->intersectWith(&line, c.kind, points), Tavo::eOk);
        // The count is asserted first, since the loop uses the same index for the expected points.
        ASSERT_EQ(points.length(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < points.length(); ++i)
            EXPECT_TRUE(points[i].isEqualTo(c.expected[static_cast<std::size_t>(i)])) << i;
        // The polyline and the lines already lie in the XY plane, so projecting onto it must find
        // the same number of points.
        KtArray<KtGePoint3d> projected;
        ASSERT_EQ(polyline->intersectWith(&line, c.kind, KtGePlane::kXYPlane, projected),
                  Tavo::eOk);
        EXPECT_EQ(projected.length(), points.length());
    }
}
