// The 3D polyline's curve queries: parameters, points, distances, derivatives, plane and area.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtGePlane.h"
#include "PvPolylineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Appends the list in order, so an index into the array is also the vertex index and, on a simple
// polyline, the parameter of that point.
KtArray<KtGePoint3d> poly3dQueryPoints(std::initializer_list<KtGePoint3d> points)
{
    KtArray<KtGePoint3d> array;
    for (const KtGePoint3d &p : points)
        array.append(p);
    return array;
}

// Two sides of length 10 with a right angle at (10, 0, 0). Open, the length is 20; closed, the
// diagonal back to the start adds 10 x sqrt(2) and the triangle encloses 50. The expected numbers
// below are worked out from these coordinates, so moving a point invalidates them.
const KtArray<KtGePoint3d> kPoly3dQueryCorner =
        poly3dQueryPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 10, 0)});

} // namespace

// The polylines here are stack objects outside any database. The whole part of a parameter names a
// vertex and its fraction runs linearly along the segment that follows, while a distance is
// measured from the start along the segments. Results come back through reference arguments beside
// a returned status.
class KtDb3dPolylineQueriesTest : public PvPolylineRxTest
{};

TEST_F(KtDb3dPolylineQueriesTest, OpenPolylineParametersPointsAndDistances)
{
    KtDb3dPolyline polyline(KtDb::kSimplePoly3d, kPoly3dQueryCorner, false);
    double value = -1.0;
    ASSERT_EQ(polyline.getStartParam(value), Tavo::eOk);
    EXPECT_EQ(value, 0.0);
    ASSERT_EQ(polyline.getEndParam(value), Tavo::eOk);
    // Three vertices make two open segments, so the last parameter is 3 - 1 = 2.
    EXPECT_EQ(value, 2.0);
    KtGePoint3d point;
    // The whole part 1 picks the segment from (10, 0, 0) to (10, 10, 0), and 0.5 goes halfway
    // along it.
    ASSERT_EQ(polyline.getPointAtParam(1.5, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(10, 5, 0)));
    EXPECT_EQ(polyline.getPointAtParam(2.5, point), Tavo::eInvalidInput);
    EXPECT_EQ(polyline.getPointAtParam(-0.5, point), Tavo::eInvalidInput);
    // The full first segment, 10, plus half of the second, 5. getParamAtDist has to undo this and
    // give 1.5 back.
    ASSERT_EQ(polyline.getDistAtParam(1.5, value), Tavo::eOk);
    EXPECT_DOUBLE_EQ(value, 15.0);
    ASSERT_EQ(polyline.getParamAtDist(15.0, value), Tavo::eOk);
    EXPECT_DOUBLE_EQ(value, 1.5);
    // The open length is 20, so a distance of 25 is refused rather than clamped to the end.
    EXPECT_EQ(polyline.getParamAtDist(25.0, value), Tavo::eInvalidInput);
    ASSERT_EQ(polyline.getParamAtPoint(KtGePoint3d(5, 0, 0), value), Tavo::eOk);
    EXPECT_DOUBLE_EQ(value, 0.5);
    // The reset proves that the failing call still writes its result: (5, 1, 0) is one unit off
    // the curve, yet the parameter of the nearest point, 0.5, is delivered beside the error.
    value = -1.0;
    EXPECT_EQ(polyline.getParamAtPoint(KtGePoint3d(5, 1, 0), value), Tavo::eInvalidInput);
    EXPECT_DOUBLE_EQ(value, 0.5);
    ASSERT_EQ(polyline.getStartPoint(point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(0, 0, 0)));
    ASSERT_EQ(polyline.getEndPoint(point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(10, 10, 0)));
    KtGeVector3d deriv;
    // The derivative is taken per unit of parameter, which is one whole segment, so it is the
    // segment's vector and not a unit direction.
    ASSERT_EQ(polyline.getFirstDeriv(1.2, deriv), Tavo::eOk);
    EXPECT_TRUE(deriv.isEqualTo(KtGeVector3d(0, 10, 0)));
    // Straight segments have a zero second derivative, and this query accepts 7.0 although the
    // polyline ends at 2.
    ASSERT_EQ(polyline.getSecondDeriv(7.0, deriv), Tavo::eOk);
    EXPECT_TRUE(deriv.isZeroLength());
    EXPECT_EQ(polyline.getArea(value), Tavo::eInvalidInput);
}

TEST_F(KtDb3dPolylineQueriesTest, ClosedPolylineAddsTheClosingSegment)
{
    KtDb3dPolyline polyline(KtDb::kSimplePoly3d, kPoly3dQueryCorner, true);
    double value = -1.0;
    ASSERT_EQ(polyline.getEndParam(value), Tavo::eOk);
    // The side from the last vertex back to the first counts as a third segment.
    EXPECT_EQ(value, 3.0);
    KtGePoint3d point;
    // Segment 2 is the closing one from (10, 10, 0) to (0, 0, 0); its middle is (5, 5, 0).
    ASSERT_EQ(polyline.getPointAtParam(2.5, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(5, 5, 0)));
    ASSERT_EQ(polyline.getDistAtParam(3.0, value), Tavo::eOk);
    EXPECT_NEAR(value, 20.0 + 10.0 * std::sqrt(2.0), 1e-9);
    ASSERT_EQ(polyline.getEndPoint(point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(0, 0, 0)));
    ASSERT_EQ(polyline.getArea(value), Tavo::eOk);
    EXPECT_NEAR(value, 50.0, 1e-9);
    KtGeVector3d deriv;
    // At the end of a closed polyline the derivative wraps round to the first segment, (10, 0, 0),
    // instead of giving the closing one, (-10, -10, 0).
    ASSERT_EQ(polyline.getFirstDeriv(3.0, deriv), Tavo::eOk);
    EXPECT_TRUE(deriv.isEqualTo(KtGeVector3d(10, 0, 0)));
    // The end parameter and the whole perimeter come back to the start.
    ASSERT_EQ(polyline.getPointAtParam(3.0, point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(0, 0, 0)));
    ASSERT_EQ(polyline.getPointAtDist(20.0 + 10.0 * std::sqrt(2.0), point), Tavo::eOk);
    EXPECT_TRUE(point.isEqualTo(KtGePoint3d(0, 0, 0)));
    EXPECT_EQ(polyline.getPointAtParam(3.5, point), Tavo::eInvalidInput);

    // One vertex: closed it has end parameter 1, open it is degenerate.
    const KtArray<KtGePoint3d> one = poly3dQueryPoints({KtGePoint3d(1, 1, 1)});
    // The single closing segment runs from the vertex to itself, which is enough for an end
    // parameter of 1.
    KtDb3dPolyline loop(KtDb::kSimplePoly3d, one, true);
    ASSERT_EQ(loop.getEndParam(value), Tavo::eOk);
    EXPECT_EQ(value, 1.0);
    KtDb3dPolyline dot(KtDb::kSimplePoly3d, one, false);
    EXPECT_EQ(dot.getEndParam(value), Tavo::eDegenerateGeometry);
    KtDb3dPolyline empty;
    // With no vertices the status depends on the query: the start point and the distance report
    // degenerate geometry, while a point by parameter reports invalid input.
    EXPECT_EQ(empty.getStartPoint(point), Tavo::eDegenerateGeometry);
    EXPECT_EQ(empty.getDistAtParam(0.0, value), Tavo::eDegenerateGeometry);
    EXPECT_EQ(empty.getPointAtParam(0.0, point), Tavo::eInvalidInput);
}

TEST_F(KtDb3dPolylineQueriesTest, SplineFitPolylineCountsItsFitVertices)
{
    const KtArray<KtGePoint3d> frame =
            poly3dQueryPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0),
                               KtGePoint3d(0, 4, 0)});
    // The cubic fit has (4 - 3) x 8 + 1 = 9 fit vertices and so eight segments; the control
    // vertices take no part in the parameters.
    KtDb3dPolyline open(KtDb::kCubicSplinePoly3d, frame, false);
    double value = 0.0;
    ASSERT_EQ(open.getEndParam(value), Tavo::eOk);
    EXPECT_EQ(value, 8.0);
    // Four closed spans of eight make 32 fit vertices, and the closing segment brings the end
    // parameter to 32 rather than 31.
    KtDb3dPolyline closed(KtDb::kCubicSplinePoly3d, frame, true);
    ASSERT_EQ(closed.getEndParam(value), Tavo::eOk);
    EXPECT_EQ(value, 32.0);
    // The start of a closed one is its first fit vertex, not the first control vertex.
    KtGePoint3d start;
    ASSERT_EQ(closed.getStartPoint(start), Tavo::eOk);
    KtGePoint3d first;
    ASSERT_EQ(closed.getPointAtParam(0.0, first), Tavo::eOk);
    EXPECT_TRUE(start.isEqualTo(first));
    EXPECT_FALSE(start.isEqualTo(frame[0]));

    // A closed quadratic fit runs through the middle of each side, once per span, and does not
    // repeat its start at the end: the closing segment gets there.
    KtDb3dPolyline loop(KtDb::kQuadSplinePoly3d, frame, true);
    ASSERT_EQ(loop.getEndParam(value), Tavo::eOk);
    EXPECT_EQ(value, 32.0);
    KtGePoint3d point;
    for (int span = 0; span < 4; ++span) {
        ASSERT_EQ(loop.getPointAtParam(8.0 * span, point), Tavo::eOk);
        const KtGePoint3d &a = frame[span];
        // The modulo pairs the last control point with the first: span 3 runs from (0, 4, 0) to
        // (0, 0, 0), with its middle at (0, 2, 0).
        const KtGePoint3d &b = frame[(span + 1) % 4];
        EXPECT_TRUE(point.isEqualTo(a + 0.5 * (b - a))) << span;
    }
    // Parameter 31 is the last of the fit vertices 0 to 31, still short of the start at (2, 0, 0).
    ASSERT_EQ(loop.getPointAtParam(31.0, point), Tavo::eOk);
    EXPECT_FALSE(point.isEqualTo(KtGePoint3d(2, 0, 0)));
}

TEST_F(KtDb3dPolylineQueriesTest, DuplicateVerticesAndThePlane)
{
    // Segment 0 has no length, so (2, 0, 0) is found halfway along segment 1, at parameter 1.5.
    KtDb3dPolyline doubled(
            KtDb::kSimplePoly3d,
            poly3dQueryPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0)}),
            false);
    double param = 0.0;
    ASSERT_EQ(doubled.getParamAtPoint(KtGePoint3d(2, 0, 0), param), Tavo::eOk);
    EXPECT_DOUBLE_EQ(param, 1.5);

    KtGePlane plane;
    KtDb::Planarity planarity = KtDb::kNonPlanar;
    KtDb3dPolyline flat(KtDb::kSimplePoly3d, kPoly3dQueryCorner, false);
    EXPECT_EQ(flat.getPlane(plane, planarity), Tavo::eOk);
    EXPECT_EQ(planarity, KtDb::kPlanar);
    EXPECT_TRUE(flat.isPlanar());
    // Points on one line lie in many planes, so no plane can be chosen; the planarity argument is
    // still set, to linear.
    EXPECT_EQ(doubled.getPlane(plane, planarity), Tavo::eDegenerateGeometry);
    EXPECT_EQ(planarity, KtDb::kLinear);
    // The first three points fix the plane z = 0 and the fourth, at z = 1, leaves it.
    KtDb3dPolyline twisted(KtDb::kSimplePoly3d,
                           poly3dQueryPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0),
                                              KtGePoint3d(1, 1, 0), KtGePoint3d(0, 1, 1)}),
                           false);
    EXPECT_EQ(twisted.getPlane(plane, planarity), Tavo::eNonCoplanarGeometry);
    EXPECT_FALSE(twisted.isPlanar());
}

TEST_F(KtDb3dPolylineQueriesTest, ZeroLengthSegmentsAndTheEndDerivative)
{
    // (0,0,0) twice, then (4,0,0) twice, then (4,3,0): segments 0 and 2 have no length.
    KtDb3dPolyline polyline(
            KtDb::kSimplePoly3d,
            poly3dQueryPoints({KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0),
                               KtGePoint3d(4, 0, 0), KtGePoint3d(4, 3, 0)}),
            false);

    struct Case
    {
        double dist;
        double param;
    };

    // The lengths are 0, 4, 0 and 3. Distance 0 answers 1.0, past the empty segment 0; distance 4
    // answers 2.0, the end of segment 1, not 3.0 beyond the empty segment 2; 5.5 is 1.5 into the
    // last segment of 3, hence 3.5.
    const Case cases[] = {{0.0, 1.0}, {2.0, 1.5}, {4.0, 2.0}, {5.5, 3.5}, {7.0, 4.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dist);
        double param = -1.0;
        ASSERT_EQ(polyline.getParamAtDist(c.dist, param), Tavo::eOk);
        EXPECT_TRUE(std::isfinite(param));
        EXPECT_DOUBLE_EQ(param, c.param);
        KtGePoint3d point;
        ASSERT_EQ(polyline.getPointAtParam(param, point), Tavo::eOk);
        double back = -1.0;
        // Several parameters can share one distance here, so the round trip is checked from
        // distance to distance.
        ASSERT_EQ(polyline.getDistAtParam(param, back), Tavo::eOk);
        EXPECT_NEAR(back, c.dist, 1e-12);
    }
    double param = -1.0;
    EXPECT_EQ(polyline.getParamAtDist(7.5, param), Tavo::eInvalidInput);

    // Nothing but one point twice: no distance to find, no division by zero.
    KtDb3dPolyline dot(KtDb::kSimplePoly3d,
                       poly3dQueryPoints({KtGePoint3d(1, 1, 1), KtGePoint3d(1, 1, 1)}), false);
    ASSERT_EQ(dot.getParamAtDist(0.0, param), Tavo::eOk);
    EXPECT_TRUE(std::isfinite(param));

    // At the end parameter an open polyline answers its last segment, not the first reversed.
    KtDb3dPolyline corner(KtDb::kSimplePoly3d, kPoly3dQueryCorner, false);
    KtGeVector3d deriv;
    ASSERT_EQ(corner.getFirstDeriv(2.0, deriv), Tavo::eOk);
    EXPECT_TRUE(deriv.isEqualTo(KtGeVector3d(0, 10, 0)));
    ASSERT_EQ(corner.getFirstDeriv(0.0, deriv), Tavo::eOk);
    EXPECT_TRUE(deriv.isEqualTo(KtGeVector3d(10, 0, 0)));
    // Unlike the second derivative, the first one checks its range, since it has to pick a
    // segment.
    EXPECT_EQ(corner.getFirstDeriv(2.5, deriv), Tavo::eInvalidInput);
    EXPECT_EQ(corner.getFirstDeriv(-0.5, deriv), Tavo::eInvalidInput);
    // Parameters that are not numbers, or far too large to count vertices with.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    KtGePoint3d point;
    for (const double bad : {nan, 1e300}) {
        EXPECT_EQ(corner.getFirstDeriv(bad, deriv), Tavo::eInvalidInput);
        EXPECT_EQ(corner.getPointAtParam(bad, point), Tavo::eInvalidInput);
        EXPECT_EQ(corner.getDistAtParam(bad, param), Tavo::eInvalidInput);
        EXPECT_EQ(corner.getParamAtDist(bad, param), Tavo::eInvalidInput);
    }
}
