// The 2D polyline's curve queries: parameters over the drawn vertices, distances, derivatives,
// projection and its spline.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineCurvePE.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexAccess.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbObjectIterator.h"
#include "KtDbSpline.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kPl2dQueryTestPi = 3.14159265358979323846;

// Returns void so that ASSERT_EQ can be used inside; a failure there leaves this helper, while the
// calling test goes on. The vertex type is set before the vertex is handed over to the polyline.
void pl2dQueryTestAppend(KtDb2dPolyline &polyline, double x, double y, double bulge = 0.0,
                         KtDb::Vertex2dType type = KtDb::kSimpleVertex2d)
{
    auto *vertex = new KtDb2dVertex(KtGePoint3d(x, y, 0), bulge);
    static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))->setVertexType(type);
    ASSERT_EQ(polyline.appendVertex(vertex), Tavo::eOk);
}

/// (0,0) → (2,0) as a half circle below the chord, (2,0) → (4,0), (4,0) → (4,3).
void pl2dQueryTestArcLineLine(KtDb2dPolyline &polyline)
{
    // The bulge belongs to the segment that starts at its vertex, so 1.0 on the first vertex bends
    // (0,0) to (2,0) and leaves the other segments straight.
    pl2dQueryTestAppend(polyline, 0, 0, 1.0);
    pl2dQueryTestAppend(polyline, 2, 0);
    pl2dQueryTestAppend(polyline, 4, 0);
    pl2dQueryTestAppend(polyline, 4, 3);
}

::testing::AssertionResult pl2dQueryTestNear(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    // The distance is absolute, which is precise enough for coordinates of a few units. On failure
    // both points are printed, as a bare comparison would not show them.
    if (actual.distanceTo(expected) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

} // namespace

class KtDb2dPolylineQueriesTest : public PvEntityDatabaseTest
{};

// Each segment covers one unit of the parameter whatever its length. The lengths are pi, 2 and 3,
// so parameter and distance run at different rates and cannot be mistaken for each other.
TEST_F(KtDb2dPolylineQueriesTest, PointsAndDistancesAlongArcAndLineSegments)
{
    KtDb2dPolyline polyline;
    pl2dQueryTestArcLineLine(polyline);
    double end = 0.0;
    ASSERT_EQ(polyline.getEndParam(end), Tavo::eOk);
    // Four vertices of an open polyline bound three segments, hence an end parameter of 3.
    EXPECT_DOUBLE_EQ(end, 3.0);

    // Half the circumference of a circle with radius 1, as the chord of the half circle is 2 long.
    const double arcLength = kPl2dQueryTestPi;

    // Every row is used in both directions: parameter to point and to distance, then distance and
    // point back to the parameter. No point in the table occurs twice on the open curve, which the
    // way back from a point needs.
    const struct
    {
        const char *name;
        double param;
        KtGePoint3d point;
        double dist;
    } cases[] = {
            {"start", 0.0, {0, 0, 0}, 0.0},
            {"quarter turn of the half circle", 0.5, {1, -1, 0}, arcLength / 2},
            {"vertex", 1.0, {2, 0, 0}, arcLength},
            {"middle of a line", 1.5, {3, 0, 0}, arcLength + 1},
            {"end", 3.0, {4, 3, 0}, arcLength + 5},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtGePoint3d point;
        ASSERT_EQ(polyline.getPointAtParam(c.param, point), Tavo::eOk);
        EXPECT_TRUE(pl2dQueryTestNear(point, c.point));
        // Starts at -1, a value no row expects, so a call that returns eOk without writing a
        // result cannot pass; in the first row the right answer is 0.
        double dist = -1.0;
        ASSERT_EQ(polyline.getDistAtParam(c.param, dist), Tavo::eOk);
        EXPECT_NEAR(dist, c.dist, 1e-9);
        double param = -1.0;
        ASSERT_EQ(polyline.getParamAtDist(c.dist, param), Tavo::eOk);
        EXPECT_NEAR(param, c.param, 1e-9);
        ASSERT_EQ(polyline.getParamAtPoint(c.point, param), Tavo::eOk);
        EXPECT_NEAR(param, c.param, 1e-9);
    }

    KtGePoint3d point;
    double value = 0.0;
    // The valid parameters run from 0 to 3 and the valid distances from 0 to pi + 5. Values
    // outside are refused and not clamped to the nearer end.
    EXPECT_EQ(polyline.getPointAtParam(-0.1, point), Tavo::eInvalidInput);
    EXPECT_EQ(polyline.getPointAtParam(3.5, point), Tavo::eInvalidInput);
    EXPECT_EQ(polyline.getDistAtParam(3.5, value), Tavo::eInvalidInput);
    EXPECT_EQ(polyline.getParamAtDist(arcLength + 5.1, value), Tavo::eInvalidInput);
    EXPECT_EQ(polyline.getParamAtDist(-1.0, value), Tavo::eInvalidInput);

    // A point off the curve: the nearest parameter comes back with eInvalidInput.
    EXPECT_EQ(polyline.getParamAtPoint(KtGePoint3d(3, 1, 0), value), Tavo::eInvalidInput);
    // (3,1) is as far from (3,0) on the first line as from (4,1) on the last one. The expected 1.5
    // belongs to the earlier segment, so a change in how ties are resolved would show here.
    EXPECT_NEAR(value, 1.5, 1e-9);
    EXPECT_EQ(polyline.getParamAtPoint(KtGePoint3d(1, -1.5, 0), value), Tavo::eInvalidInput);
    // Straight below the centre (1,0), the nearest point of the arc is (1,-1), half way along the
    // first segment.
    EXPECT_NEAR(value, 0.5, 1e-9);

    // Closed, the closing segment (4,3) → (0,0) adds a parameter and 5 units.
    ASSERT_EQ(polyline.makeClosed(), Tavo::eOk);
    ASSERT_EQ(polyline.getEndParam(end), Tavo::eOk);
    EXPECT_DOUBLE_EQ(end, 4.0);
    ASSERT_EQ(polyline.getPointAtParam(3.5, point), Tavo::eOk);
    // The closing segment starts at parameter 3, so 3.5 is the middle between (4,3) and (0,0).
    EXPECT_TRUE(pl2dQueryTestNear(point, KtGePoint3d(2, 1.5, 0)));
    // The end parameter names no vertex of its own, even though the curve ends at its start.
    point.set(9, 9, 9);
    EXPECT_EQ(polyline.getPointAtParam(4.0, point), Tavo::eInvalidInput);
    // The refused call must leave the output alone, so the 9s set before it are still there.
    EXPECT_EQ(point, KtGePoint3d(9, 9, 9));
    // Unlike the point query, the distance query accepts the end parameter of a closed curve and
    // returns the whole length: pi + 2 + 3 + 5.
    ASSERT_EQ(polyline.getDistAtParam(4.0, value), Tavo::eOk);
    EXPECT_NEAR(value, arcLength + 10, 1e-9);
    // To get the point where a closed curve ends, ask for the end point; it is the start vertex.
    ASSERT_EQ(polyline.getEndPoint(point), Tavo::eOk);
    EXPECT_TRUE(pl2dQueryTestNear(point, KtGePoint3d(0, 0, 0)));
    ASSERT_EQ(polyline.getParamAtPoint(KtGePoint3d(2, 1.5, 0), value), Tavo::eOk);
    EXPECT_NEAR(value, 3.5, 1e-9);
}

// Grip editing reads points through vertices it collected once; control vertices end no segment.
TEST_F(KtDb2dPolylineQueriesTest, PointAtParamOverCollectedVertices)
{
    KtDb2dPolyline polyline;
    pl2dQueryTestAppend(polyline, 0, 0, 1.0);
    pl2dQueryTestAppend(polyline, 9, 9, 0.0, KtDb::kSplineCtlVertex2d);
    pl2dQueryTestAppend(polyline, 2, 0);
    pl2dQueryTestAppend(polyline, 4, 0);
    // The array holds every vertex, control vertices included, and the parameter counts positions
    // in it. That differs from the query without an array, which counts the vertices of the curve.
    KtArray<KtDb2dVertex *> vertices;
    std::unique_ptr<KtDbObjectIterator> it(polyline.vertexIterator());
    for (it->start(); !it->done(); it->step())
        vertices.append(KtDb2dVertex::cast(it->entity()));
    ASSERT_EQ(vertices.length(), 4);
    const auto *imp =
            static_cast<const KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(&polyline));

    // At 0.5 the arc starts at entry 0 and ends at entry 2, skipping the control vertex at entry
    // 1, so its middle is (1,-1). The parameter 1.0 would start at that control vertex and is
    // refused. At 3.5 the closed curve runs from (4,0) back to (0,0), with the middle at (2,0).
    const struct
    {
        const char *name;
        double param;
        bool closed;
        Tavo::ErrorStatus status;
        KtGePoint3d point;
    } cases[] = {
            {"vertex", 0.0, false, Tavo::eOk, {0, 0, 0}},
            {"arc past the control vertex", 0.5, false, Tavo::eOk, {1, -1, 0}},
            {"line", 2.5, false, Tavo::eOk, {3, 0, 0}},
            {"control vertex", 1.0, false, Tavo::eInvalidInput, {}},
            {"past the open end", 3.5, false, Tavo::eInvalidInput, {}},
            {"closing segment", 3.5, true, Tavo::eOk, {2, 0, 0}},
            {"negative", -0.5, false, Tavo::eInvalidInput, {}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one polyline, so its closed state is set anew for each of them.
        ASSERT_EQ(c.closed ? polyline.makeClosed() : polyline.makeOpen(), Tavo::eOk);
        KtGePoint3d point;
        ASSERT_EQ(imp->getPointAtParam(c.param, point, vertices), c.status);
        // Rows that expect an error leave the point empty in the table, so there is nothing to
        // compare.
        if (c.status == Tavo::eOk) {
            EXPECT_TRUE(pl2dQueryTestNear(point, c.point));
        }
    }
}

TEST_F(KtDb2dPolylineQueriesTest, DerivativesOnArcsAndLines)
{
    KtDb2dPolyline polyline;
    pl2dQueryTestArcLineLine(polyline);
    KtGeVector3d first;
    KtGeVector3d second;
    // At the bottom of the counter-clockwise half circle the curve runs along +x and turns
    // towards the centre (1,0).
    ASSERT_EQ(polyline.getFirstDeriv(0.5, first), Tavo::eOk);
    // On the arc the expected vector has the length 1, not the pi that a derivative over the
    // segment's unit of parameter would have.
    EXPECT_TRUE(first.isEqualTo(KtGeVector3d(1, 0, 0)));
    ASSERT_EQ(polyline.getSecondDeriv(0.5, second), Tavo::eOk);
    EXPECT_TRUE(second.isEqualTo(KtGeVector3d(0, 1, 0)));
    ASSERT_EQ(polyline.getFirstDeriv(2.5, first), Tavo::eOk);
    // On a line the derivative is the whole segment as a vector, here (4,0) to (4,3), and not a
    // unit direction.
    EXPECT_TRUE(first.isEqualTo(KtGeVector3d(0, 3, 0)));
    ASSERT_EQ(polyline.getSecondDeriv(2.5, second), Tavo::eOk);
    // A straight segment does not turn, so its second derivative is zero.
    EXPECT_TRUE(second.isZeroLength());
    // The end parameter takes the last segment.
    ASSERT_EQ(polyline.getFirstDeriv(3.0, first), Tavo::eOk);
    EXPECT_TRUE(first.isEqualTo(KtGeVector3d(0, 3, 0)));
    EXPECT_EQ(polyline.getFirstDeriv(3.5, first), Tavo::eInvalidInput);
    EXPECT_EQ(polyline.getSecondDeriv(-1.0, second), Tavo::eInvalidInput);

    // A clockwise arc turns the other way; a normal other than Z maps to world.
    KtDb2dPolyline clockwise;
    // With bulge -1 the half circle lies above the chord. At its top, (1,1), the curve still runs
    // along +x, but the centre (1,0) is now below, so the second derivative points to -y.
    pl2dQueryTestAppend(clockwise, 0, 0, -1.0);
    pl2dQueryTestAppend(clockwise, 2, 0);
    ASSERT_EQ(clockwise.getFirstDeriv(0.5, first), Tavo::eOk);
    EXPECT_TRUE(first.isEqualTo(KtGeVector3d(1, 0, 0)));
    ASSERT_EQ(clockwise.getSecondDeriv(0.5, second), Tavo::eOk);
    EXPECT_TRUE(second.isEqualTo(KtGeVector3d(0, -1, 0)));
    ASSERT_EQ(clockwise.setNormal(KtGeVector3d::kXAxis), Tavo::eOk);
    ASSERT_EQ(clockwise.getSecondDeriv(0.5, second), Tavo::eOk);
    // The vertices keep their coordinates in the polyline's own plane, so the result is the
    // earlier vector (0,-1,0) taken from that plane to world coordinates.
    KtGeVector3d expected(0, -1, 0);
    expected.transformBy(KtGeMatrix3d::planeToWorld(KtGeVector3d::kXAxis));
    EXPECT_TRUE(second.isEqualTo(expected));
}

// The queries do not agree on one error for an empty polyline. End parameter, start point, end
// point and distance report degenerate geometry; point, derivative and spline report invalid
// input. Callers that tell the codes apart depend on this split.
TEST_F(KtDb2dPolylineQueriesTest, DegenerateChains)
{
    KtDb2dPolyline empty;
    double value = 0.0;
    KtGePoint3d point;
    KtGeVector3d deriv;
    EXPECT_EQ(empty.getEndParam(value), Tavo::eDegenerateGeometry);
    EXPECT_EQ(empty.getStartPoint(point), Tavo::eDegenerateGeometry);
    EXPECT_EQ(empty.getEndPoint(point), Tavo::eDegenerateGeometry);
    EXPECT_EQ(empty.getDistAtParam(0.0, value), Tavo::eDegenerateGeometry);
    EXPECT_EQ(empty.getPointAtParam(0.0, point), Tavo::eInvalidInput);
    EXPECT_EQ(empty.getFirstDeriv(0.0, deriv), Tavo::eInvalidInput);
    KtDbSpline *spline = nullptr;
    EXPECT_EQ(empty.getSpline(spline), Tavo::eInvalidInput);

    KtDb2dPolyline single;
    pl2dQueryTestAppend(single, 1, 2);
    // One vertex makes no segment and so no end parameter, but the distance at parameter 0 and the
    // end point are still defined: 0 and the vertex itself.
    EXPECT_EQ(single.getEndParam(value), Tavo::eDegenerateGeometry);
    ASSERT_EQ(single.getDistAtParam(0.0, value), Tavo::eOk);
    EXPECT_DOUBLE_EQ(value, 0.0);
    ASSERT_EQ(single.getEndPoint(point), Tavo::eOk);
    EXPECT_TRUE(pl2dQueryTestNear(point, KtGePoint3d(1, 2, 0)));
}

// The control frame of a spline-fit polyline is not part of its curve: parameters, end points
// and lengths count only the generated vertices.
TEST_F(KtDb2dPolylineQueriesTest, SplineFitCountsOnlyFitVertices)
{
    // Control vertices stand before and after the fit vertices, so they have to be recognised by
    // type and cannot be skipped by position. The curve consists of (0,0), (1,1) and (2,0.5); the
    // frame is (0,0), (1,3) and (3,0).
    KtDb2dPolyline polyline;
    pl2dQueryTestAppend(polyline, 0, 0, 0.0, KtDb::kSplineCtlVertex2d);
    pl2dQueryTestAppend(polyline, 0, 0, 0.0, KtDb::kSplineFitVertex2d);
    pl2dQueryTestAppend(polyline, 1, 1, 0.0, KtDb::kSplineFitVertex2d);
    pl2dQueryTestAppend(polyline, 2, 0.5, 0.0, KtDb::kSplineFitVertex2d);
    pl2dQueryTestAppend(polyline, 1, 3, 0.0, KtDb::kSplineCtlVertex2d);
    pl2dQueryTestAppend(polyline, 3, 0, 0.0, KtDb::kSplineCtlVertex2d);
    ASSERT_EQ(polyline.setPolyType(KtDb::kCubicSplinePoly2d), Tavo::eOk);

    double value = 0.0;
    ASSERT_EQ(polyline.getEndParam(value), Tavo::eOk);
    // Three fit vertices give two segments; counting all six vertices would give 5.
    EXPECT_DOUBLE_EQ(value, 2.0);
    KtGePoint3d point;
    ASSERT_EQ(polyline.getPointAtParam(1.0, point), Tavo::eOk);
    EXPECT_TRUE(pl2dQueryTestNear(point, KtGePoint3d(1, 1, 0)));
    ASSERT_EQ(polyline.getEndPoint(point), Tavo::eOk);
    EXPECT_TRUE(pl2dQueryTestNear(point, KtGePoint3d(2, 0.5, 0)));
    ASSERT_EQ(polyline.getDistAtParam(2.0, value), Tavo::eOk);
    // The two segments are (1,1) and (1,-0.5) as vectors, with lengths sqrt(1 + 1) and sqrt(1 +
    // 0.25).
    EXPECT_NEAR(value, std::sqrt(2.0) + std::sqrt(1.25), 1e-12);
    KtGeVector3d deriv;
    ASSERT_EQ(polyline.getFirstDeriv(1.5, deriv), Tavo::eOk);
    // Parameter 1.5 lies in the second segment, from (1,1) to (2,0.5).
    EXPECT_TRUE(deriv.isEqualTo(KtGeVector3d(1, -0.5, 0)));

    // Its spline comes from the control vertices alone.
    KtDbSpline *raw = nullptr;
    ASSERT_EQ(polyline.getSpline(raw), Tavo::eOk);
    // The caller owns the spline that getSpline creates, so it goes into a smart pointer at once.
    std::unique_ptr<KtDbSpline> spline(raw);
    EXPECT_EQ(spline->degree(), 3);
    ASSERT_EQ(spline->numControlPoints(), 4); // three points, the middle one doubled
    KtGePoint3d control;
    // Doubling the middle point moves the last control vertex from index 2 to index 3. A cubic
    // needs at least four control points, and the frame has three.
    ASSERT_EQ(spline->getControlPointAt(3, control), Tavo::eOk);
    EXPECT_TRUE(pl2dQueryTestNear(control, KtGePoint3d(3, 0, 0)));
}

TEST_F(KtDb2dPolylineQueriesTest, QueriesOpenVerticesOfAResidentPolyline)
{
    auto *polyline = new KtDb2dPolyline;
    KtDbObjectId polylineId;
    ASSERT_EQ(db->addKtDbObject(polylineId, polyline), Tavo::eOk);
    for (const KtGePoint3d &at :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(3, 0, 0), KtGePoint3d(3, 4, 0)}) {
        auto *vertex = new KtDb2dVertex(at);
        KtDbObjectId id;
        ASSERT_EQ(polyline->appendVertex(id, vertex), Tavo::eOk);
        // The vertices are closed before any query runs, so the queries have to open them on their
        // own.
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }
    ASSERT_EQ(polyline->makeClosed(), Tavo::eOk);
    double value = 0.0;
    ASSERT_EQ(polyline->getDistAtParam(3.0, value), Tavo::eOk);
    // The sides are 3, 4 and 5 long. The closing side is counted, as parameter 3 is the end of the
    // closed triangle.
    EXPECT_NEAR(value, 12.0, 1e-12);
    KtGePoint3d point;
    ASSERT_EQ(polyline->getPointAtParam(2.5, point), Tavo::eOk);
    // Half way along the closing side from (3,4) to (0,0).
    EXPECT_TRUE(pl2dQueryTestNear(point, KtGePoint3d(1.5, 2, 0)));
    EXPECT_EQ(polyline->close(), Tavo::eOk);
}

TEST_F(KtDb2dPolylineQueriesTest, ProjectionLandsInTheTargetPlane)
{
    KtDb2dPolyline polyline;
    pl2dQueryTestArcLineLine(polyline);
    ASSERT_EQ(polyline.makeClosed(), Tavo::eOk);
    // Set so that the projected copy can be checked for carrying over the default width as well as
    // the shape.
    ASSERT_EQ(polyline.setDefaultStartWidth(0.25), Tavo::eOk);

    // Onto z = 5 along -z: the same shape, raised.
    KtDbCurve *raw = nullptr;
    const KtGePlane raised(KtGePoint3d(0, 0, 5), KtGeVector3d::kZAxis);
    ASSERT_EQ(polyline.getOrthoProjectedCurve(raised, raw), Tavo::eOk);
    std::unique_ptr<KtDbCurve> projected(raw);
    // The result must again be a 2D polyline and not another kind of curve. The cast adds no
    // ownership: flat points into the object held by projected and must not be used once that is
    // reset.
    auto *flat = KtDb2dPolyline::cast(projected.get());
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(flat->isClosed());
    EXPECT_DOUBLE_EQ(flat->defaultStartWidth(), 0.25);
    KtGePoint3d point;
    ASSERT_EQ(flat->getPointAtParam(0.5, point), Tavo::eOk);
    // The target plane is parallel to the polyline's, so the half circle keeps its shape, and its
    // lowest point (1,-1) is raised to z = 5.
    EXPECT_TRUE(pl2dQueryTestNear(point, KtGePoint3d(1, -1, 5)));

    // Onto the plane x = 1 along -x: every vertex keeps its y and z, x becomes 1.
    const KtGePlane side(KtGePoint3d(1, 0, 0), KtGeVector3d::kXAxis);
    ASSERT_EQ(polyline.getProjectedCurve(side, KtGeVector3d(-1, 0, 0), raw), Tavo::eOk);
    // Frees the first projection, which ends the use of flat above.
    projected.reset(raw);
    ASSERT_EQ(projected->getPointAtParam(3.0, point), Tavo::eOk);
    // Parameter 3 names the fourth vertex, (4,3,0), which slides along x to (1,3,0).
    EXPECT_TRUE(pl2dQueryTestNear(point, KtGePoint3d(1, 3, 0)));
    ASSERT_EQ(projected->getStartPoint(point), Tavo::eOk);
    EXPECT_TRUE(pl2dQueryTestNear(point, KtGePoint3d(1, 0, 0)));
    // The direction lies within the plane x = 1, so moving along it never reaches the plane and no
    // projection exists.
    EXPECT_EQ(polyline.getProjectedCurve(side, KtGeVector3d(0, 1, 0), raw), Tavo::eInvalidInput);
}

TEST_F(KtDb2dPolylineQueriesTest, SplineOfAPlainPolylineAndMissingExtension)
{
    KtDb2dPolyline polyline;
    pl2dQueryTestAppend(polyline, 0, 0);
    pl2dQueryTestAppend(polyline, 1, 1);
    pl2dQueryTestAppend(polyline, 2, 0);
    pl2dQueryTestAppend(polyline, 3, 1);
    KtDbSpline *raw = nullptr;
    ASSERT_EQ(polyline.getSpline(raw), Tavo::eOk);
    std::unique_ptr<KtDbSpline> spline(raw);
    EXPECT_EQ(spline->degree(), 3); // no database: cubic
    // Without control vertices the plain vertices take their place, and four of them are enough
    // for a cubic, so none is doubled.
    EXPECT_EQ(spline->numControlPoints(), 4);

    // The control points keep each vertex's own z, not the polyline's elevation.
    ASSERT_EQ(polyline.setElevation(5.0), Tavo::eOk);
    // Given a z of 2, unlike the other vertices at 0 and the elevation of 5, so the source of each
    // height can be told from the result.
    auto *lifted = new KtDb2dVertex(KtGePoint3d(4, 0, 2), 0.0);
    ASSERT_EQ(polyline.appendVertex(lifted), Tavo::eOk);
    ASSERT_EQ(polyline.getSpline(raw), Tavo::eOk);
    spline.reset(raw);
    KtGePoint3d control;
    ASSERT_EQ(spline->getControlPointAt(0, control), Tavo::eOk);
    EXPECT_NEAR(control.z, 0.0, 1e-12);
    // The appended vertex is the fifth, so it is control point 4, and it must have its own z of 2.
    ASSERT_EQ(spline->getControlPointAt(4, control), Tavo::eOk);
    EXPECT_TRUE(pl2dQueryTestNear(control, KtGePoint3d(4, 0, 2)));

    // Without the curve extension attached, offsets and extending do not apply.
    KtRxObject *attached = KtDb2dPolyline::desc()->delX(KtDb2dPolylineCurvePE::desc());
    // The extension hangs on the class description, not on this one polyline, so removing it
    // affects every 2D polyline in the program. It is put back at the end, and the checks until
    // then are EXPECTs that cannot leave the test early.
    KtArray<void *> curves;
    EXPECT_EQ(polyline.getOffsetCurves(1.0, curves), Tavo::eNotApplicable);
    EXPECT_EQ(polyline.extend(true, KtGePoint3d(-1, -1, 0)), Tavo::eNotApplicable);
    EXPECT_TRUE(curves.isEmpty());
    // If no extension was attached when the test began, there is nothing to put back.
    if (attached)
        (void)KtDb2dPolyline::desc()->addX(KtDb2dPolylineCurvePE::desc(), attached);
}

// The closest point goes through the exploded segments: the foot on a line, the point of an arc
// in the direction of its centre.
TEST_F(KtDb2dPolylineQueriesTest, ClosestPointOnLineAndArcSegments)
{
    KtDb2dPolyline polyline;
    pl2dQueryTestArcLineLine(polyline);

    // The inner point is 0.5 from the centre (1,0) at 45 degrees below +x, as 0.25 * sqrt(2) is
    // 0.5 * cos(45°). The nearest point of the arc is in the same direction at the radius of 1.
    // The point off the plane shows that its height is dropped along with the offset to the line.
    const struct
    {
        const char *name;
        KtGePoint3d given;
        KtGePoint3d closest;
    } cases[] = {
            {"below the half circle", {1, -3, 0}, {1, -1, 0}},
            {"inside the half circle",
             {1 + 0.25 * std::sqrt(2.0), -0.25 * std::sqrt(2.0), 0},
             {1 + 0.5 * std::sqrt(2.0), -0.5 * std::sqrt(2.0), 0}},
            {"above the first line", {3, 1, 0}, {3, 0, 0}},
            {"beside the last line", {5, 1.5, 0}, {4, 1.5, 0}},
            {"off the plane", {3, -0.5, 2}, {3, 0, 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtGePoint3d closest;
        ASSERT_EQ(polyline.getClosestPointTo(c.given, closest, false), Tavo::eOk);
        EXPECT_TRUE(pl2dQueryTestNear(closest, c.closest));
    }
}

TEST_F(KtDb2dPolylineQueriesTest, SegmentWalksCountVerticesOrFitVertices)
{
    // The open and the closed polyline have the same vertices, so the rows differ only through the
    // closing segment.
    KtDb2dPolyline open;
    for (double x : {0.0, 1.0, 2.0})
        pl2dQueryTestAppend(open, x, 0);
    KtDb2dPolyline closed;
    for (double x : {0.0, 1.0, 2.0})
        pl2dQueryTestAppend(closed, x, 0);
    ASSERT_EQ(closed.makeClosed(), Tavo::eOk);
    // Control vertices around and between the fit vertices (0,5), (1,5) and (2,5).
    KtDb2dPolyline fitted;
    pl2dQueryTestAppend(fitted, 9, 9, 0.0, KtDb::kSplineCtlVertex2d);
    pl2dQueryTestAppend(fitted, 0, 5, 0.0, KtDb::kSplineFitVertex2d);
    pl2dQueryTestAppend(fitted, 8, 8, 0.0, KtDb::kSplineCtlVertex2d);
    pl2dQueryTestAppend(fitted, 1, 5, 0.0, KtDb::kSplineFitVertex2d);
    pl2dQueryTestAppend(fitted, 2, 5, 0.0, KtDb::kSplineFitVertex2d);
    pl2dQueryTestAppend(fitted, 7, 7, 0.0, KtDb::kSplineCtlVertex2d);
    ASSERT_EQ(fitted.setPolyType(KtDb::kCubicSplinePoly2d), Tavo::eOk);
    auto *resident = new KtDb2dPolyline;
    KtDbObjectId residentId;
    ASSERT_EQ(db->addKtDbObject(residentId, resident), Tavo::eOk);
    for (double x : {0.0, 3.0}) {
        auto *vertex = new KtDb2dVertex(KtGePoint3d(x, 1, 0));
        KtDbObjectId id;
        ASSERT_EQ(resident->appendVertex(id, vertex), Tavo::eOk);
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }

    // Stands for no point in the table. No vertex here has a negative coordinate, so it cannot be
    // mistaken for a real result.
    const KtGePoint3d none(-1, -1, -1);

    const struct
    {
        const char *name;
        KtDb2dPolyline *polyline;
        // The segment number counts from 0, and for a fitted polyline it counts fit vertices. On
        // three vertices, k = 2 still has a start but an end only when closed, since the walk then
        // wraps to the first vertex. A closed walk also allows k = 3, which starts over at the
        // first segment, but not k = 4.
        int k;
        KtGePoint3d start; ///< none: eInvalidInput
        KtGePoint3d end;   ///< none: eInvalidInput
    } cases[] = {
            {"open, first segment", &open, 0, {0, 0, 0}, {1, 0, 0}},
            {"open, second segment", &open, 1, {1, 0, 0}, {2, 0, 0}},
            {"open, past the last vertex", &open, 2, {2, 0, 0}, none},
            {"open, beyond the chain", &open, 3, none, none},
            {"closed, closing segment", &closed, 2, {2, 0, 0}, {0, 0, 0}},
            {"closed, starts over", &closed, 3, {0, 0, 0}, {1, 0, 0}},
            {"closed, runs out early", &closed, 4, none, none},
            {"fit vertices, first", &fitted, 0, {0, 5, 0}, {1, 5, 0}},
            {"fit vertices, second", &fitted, 1, {1, 5, 0}, {2, 5, 0}},
            {"fit vertices, past the last", &fitted, 2, {2, 5, 0}, none},
            {"resident", resident, 0, {0, 1, 0}, {3, 1, 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto *imp = static_cast<const KtDb2dPolylineImp *>(
                KtDbSystemInternals::getImpObject(c.polyline));
        // Each row needs a fresh iterator, because finding the start moves it forward.
        std::unique_ptr<KtDbObjectIterator> it(imp->vertexIterator(true));
        ASSERT_NE(it, nullptr);
        KtGePoint3d point;
        const Tavo::ErrorStatus start =
                KtDb2dPolylineSegments::getStartSegmentPoint(*imp, point, *it, c.k);
        // Without a start vertex the iterator has no segment to continue from, so the end is not
        // asked for.
        if (c.start == none) {
            EXPECT_EQ(start, Tavo::eInvalidInput);
            continue;
        }
        ASSERT_EQ(start, Tavo::eOk);
        EXPECT_TRUE(pl2dQueryTestNear(point, c.start));
        // Goes on from where the start call left the iterator, so the two calls must come in this
        // order on the same iterator.
        const Tavo::ErrorStatus end = KtDb2dPolylineSegments::getEndSegmentPoint(*imp, point, *it);
        if (c.end == none) {
            EXPECT_EQ(end, Tavo::eInvalidInput);
            continue;
        }
        ASSERT_EQ(end, Tavo::eOk);
        EXPECT_TRUE(pl2dQueryTestNear(point, c.end));
    }

    // The last segment is the one that ends the chain, in its direction.
    const struct
    {
        KtDb2dPolyline *polyline;
        KtGePoint3d start;
        // The fitted chain ends at (2,5), although a control vertex at (7,7) comes after it.
        KtGePoint3d end;
    } lasts[] = {{&open, {1, 0, 0}, {2, 0, 0}}, {&fitted, {1, 5, 0}, {2, 5, 0}}};

    for (const auto &c : lasts) {
        const auto *imp = static_cast<const KtDb2dPolylineImp *>(
                KtDbSystemInternals::getImpObject(c.polyline));
        std::unique_ptr<KtDbObjectIterator> it(imp->vertexIterator(true));
        KtGePoint3d start;
        KtGePoint3d end;
        ASSERT_EQ(KtDb2dPolylineSegments::getLastSegment(*imp, start, end, *it), Tavo::eOk);
        EXPECT_TRUE(pl2dQueryTestNear(start, c.start));
        EXPECT_TRUE(pl2dQueryTestNear(end, c.end));
    }
    // A single vertex has no segment to return, so asking for the last one is an error.
    KtDb2dPolyline single;
    pl2dQueryTestAppend(single, 0, 0);
    const auto *singleImp =
            static_cast<const KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(&single));
    std::unique_ptr<KtDbObjectIterator> it(singleImp->vertexIterator(true));
    KtGePoint3d start;
    KtGePoint3d end;
    EXPECT_EQ(KtDb2dPolylineSegments::getLastSegment(*singleImp, start, end, *it),
              Tavo::eInvalidInput);
    // The resident polyline belongs to the database, so it is closed here, while the other
    // polylines are local objects that end with the test.
    EXPECT_EQ(resident->close(), Tavo::eOk);
}
