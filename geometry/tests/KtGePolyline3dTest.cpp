/*
 * Checks a 3D polyline whose parameter is the length travelled along its straight segments. Most
 * tests use an L-shaped path with legs of 3 and 4, so a parameter maps to a point by simple
 * subtraction. The implementation class is exercised directly for evaluation, area, planarity,
 * splitting and intersection, and the last test goes through the public 2D and 3D wrappers.
 * Vertices and the lengths derived from them must change together, which the transform and reverse
 * test verifies.
 */
#include "KtGePolyline3d.h"

#include "KtGeCurveIntData.h"
#include "KtGeInterval.h"
#include "KtGeKnotVector.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlaneImp.h"
#include "KtGePolyline2d.h"
#include "KtGePolyline3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An initializer list cannot be passed where a KtArray is expected, so this copies the points in
// order, repeated ones included.
KtArray<KtGePoint3d> points(std::initializer_list<KtGePoint3d> list)
{
    KtArray<KtGePoint3d> result;
    for (const KtGePoint3d &p : list)
        result.append(p);
    return result;
}

// (0,0,0) -> (3,0,0) -> (3,4,0): segment lengths 3 and 4.
KtGePolyline3dImp ell()
{
    return KtGePolyline3dImp(points({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}));
}

} // namespace

TEST(KtGePolyline3d, EvaluatesByArcLength)
{
    const KtGePolyline3dImp poly = ell();
    KtGeInterval range;
    poly.getInterval(range);
    EXPECT_NEAR(range.lowerBound(), 0.0, kPvGeTestTol);
    EXPECT_NEAR(range.upperBound(), 7.0, kPvGeTestTol);

    struct Case
    {
        const char *name;
        double t;
        KtGePoint3d expected;
    };

    // Parameter 5 lies 2 along the second leg. Clearly outside the range the answer is the origin
    // and not the nearest end, as parameter 8 shows; the start vertex is itself the origin, so
    // parameter -1 cannot tell the two apart. An excess of 1e-11 still counts as the end.
    const Case cases[] = {
            {"inside second segment", 5.0, {3, 2, 0}},
            {"on the inner vertex", 3.0, {3, 0, 0}},
            {"before the start", -1.0, {0, 0, 0}},
            {"past the end", 8.0, {0, 0, 0}},
            {"end within tolerance", 7.0 + 1e-11, {3, 4, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectPointNear(poly.evalPoint(c.t), c.expected, kPvGeTestTol);
    }
    int segment = -1;
    // Parameter 3 ends segment 0 and starts segment 1, and the earlier segment wins. Starting from
    // -1 proves that the call writes the index.
    poly.evalPointSeg(3.0, segment);
    EXPECT_EQ(segment, 0);
}

TEST(KtGePolyline3d, DerivativesAreUnitSegmentDirections)
{
    const KtGePolyline3dImp poly = ell();
    KtArray<KtGeVector3d> derivs;
    expectPointNear(poly.evalPoint(5.0, 2, derivs), {3, 2, 0}, kPvGeTestTol);
    // The array holds derivatives only, so entry 0 is the first derivative and not the point. The
    // second is zero because the segments are straight.
    ASSERT_EQ(derivs.logicalLength(), 2);
    EXPECT_TRUE(derivs[0].isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_TRUE(derivs[1].isZeroLength());

    // An inner vertex takes the direction of the segment that ends there.
    expectPointNear(poly.evalPoint(3.0, 1, derivs), {3, 0, 0}, kPvGeTestTol);
    EXPECT_TRUE(derivs[0].isEqualTo(KtGeVector3d(1, 0, 0)));
    expectPointNear(poly.evalPoint(7.0, 1, derivs), {3, 4, 0}, kPvGeTestTol);
    EXPECT_TRUE(derivs[0].isEqualTo(KtGeVector3d(0, 1, 0)));
}

TEST(KtGePolyline3d, RepeatedVertexStaysFinite)
{
    // The middle segment has length 0, and dividing by it would give NaN. The vertices lie at
    // parameters 0, 1, 1 and 3, so parameter 2 is halfway along the last leg.
    const KtGePolyline3dImp poly(points({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 2, 0}}));
    expectPointNear(poly.evalPoint(1.0), {1, 0, 0}, kPvGeTestTol);
    KtArray<KtGeVector3d> derivs;
    expectPointNear(poly.evalPoint(2.0, 1, derivs), {1, 1, 0}, kPvGeTestTol);
    EXPECT_TRUE(derivs[0].isEqualTo(KtGeVector3d(0, 1, 0)));
}

TEST(KtGePolyline3d, ParameterLengthAndParamAtLength)
{
    const KtGePolyline3dImp poly = ell();
    // The nearest point on the path is (3,1,0), at 3 + 1 = 4. Unlike an exact inversion, this
    // accepts points that are off the path.
    EXPECT_NEAR(poly.paramOf(KtGePoint3d(4, 1, 0)), 4.0, kPvGeTestTol);
    EXPECT_NEAR(poly.paramOf(KtGePoint3d(1, -2, 0)), 1.0, kPvGeTestTol);
    EXPECT_NEAR(poly.length(1.0, 6.0), 5.0, kPvGeTestTol);
    // With false the length is taken backwards, 2 - 3 = -1. The result is not limited to the range
    // from 0 to 7.
    EXPECT_NEAR(poly.paramAtLength(2.0, 3.0, false), -1.0, kPvGeTestTol);
    EXPECT_NEAR(poly.paramAtLength(2.0, 3.0, true), 5.0, kPvGeTestTol);
}

TEST(KtGePolyline3d, SamplesVerticesWithinRange)
{
    const KtGePolyline3dImp poly = ell();
    KtArray<KtGePoint3d> pts;
    pts.append(KtGePoint3d(9, 9, 9)); // appending keeps what is there
    KtArray<double> params;
    poly.appendSamplePoints(1.0, 5.0, 0.1, pts, &params);
    // One point was there already and three are added: both range ends and the inner vertex.
    // Straight legs need no points in between, and params receives only the three new values.
    ASSERT_EQ(pts.logicalLength(), 4);
    expectPointNear(pts[1], {1, 0, 0}, kPvGeTestTol);
    expectPointNear(pts[2], {3, 0, 0}, kPvGeTestTol);
    expectPointNear(pts[3], {3, 2, 0}, kPvGeTestTol);
    ASSERT_EQ(params.logicalLength(), 3);
    EXPECT_NEAR(params[0], 1.0, kPvGeTestTol);
    EXPECT_NEAR(params[1], 3.0, kPvGeTestTol);
    EXPECT_NEAR(params[2], 5.0, kPvGeTestTol);
}

TEST(KtGePolyline3d, AreaOfPlanarOutline)
{
    const KtGePolyline3dImp ccw(points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    const KtGePolyline3dImp cw(points({{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}}));
    const KtGePolyline3dImp closed(points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
    for (const KtGePolyline3dImp *poly : {&ccw, &cw, &closed}) {
        double value = -1.0;
        // Equal bounds select the whole outline. An open outline is closed by a straight line, and
        // the value is positive for either direction.
        ASSERT_TRUE(poly->area(0.0, 0.0, value));
        EXPECT_NEAR(value, 1.0, kPvGeTestTol);
    }
    // A part of the outline: (0.5,0,0), (1,0,0), (1,1,0), (0.5,1,0) encloses half the square.
    double half = -1.0;
    ASSERT_TRUE(ccw.area(0.5, 2.5, half));
    EXPECT_NEAR(half, 0.5, kPvGeTestTol);

    const KtGePolyline3dImp bent(points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}));
    double untouched = 42.0;
    // The fourth vertex lies off the plane of the others, so no area exists and the output keeps
    // its old value.
    EXPECT_FALSE(bent.area(0.0, 0.0, untouched));
    EXPECT_EQ(untouched, 42.0);
}

TEST(KtGePolyline3d, Planarity)
{
    KtGePlaneImp plane;
    const KtGePolyline3dImp line(points({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}));
    ASSERT_TRUE(line.isPlanar(plane));
    // Many planes contain a straight line, so only what they have in common is checked: the normal
    // is perpendicular to the line.
    EXPECT_NEAR(plane.normal().dotProduct(KtGeVector3d(1, 1, 0)), 0.0, kPvGeTestTol);
    EXPECT_TRUE(plane.isOn(KtGePoint3d(2, 2, 0)));

    const KtGePolyline3dImp single(points({{1, 2, 3}}));
    ASSERT_TRUE(single.isPlanar(plane));
    // A single point does not fix a plane either; here the choice is the one with the Z axis as
    // normal, z = 3.
    EXPECT_TRUE(plane.normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(plane.isOn(KtGePoint3d(5, 5, 3)));

    const KtGePolyline3dImp lifted(points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5}}));
    EXPECT_FALSE(lifted.isPlanar(plane));
    // Without a vertex there is nothing to place a plane on, so the answer is false.
    EXPECT_FALSE(KtGePolyline3dImp().isPlanar(plane));
}

TEST(KtGePolyline3d, LinearThroughEndVertices)
{
    KtGeLinearEnt3dImp line;
    EXPECT_TRUE(KtGePolyline3dImp(points({{0, 0, 0}, {1, 1, 1}, {3, 3, 3}})).isLinear(line));
    // The result is an unbounded line, so it also contains points far outside the vertices.
    EXPECT_TRUE(line.isOn(KtGePoint3d(-5, -5, -5)));
    EXPECT_FALSE(ell().isLinear(line));
}

TEST(KtGePolyline3d, EqualityFollowsVertices)
{
    const KtGePolyline3dImp a = ell();
    KtGePolyline3dImp b = ell();
    EXPECT_TRUE(a.isEqualTo(b));
    b.setFitPointAt(2, KtGePoint3d(3, 4, 1e-6));
    EXPECT_FALSE(a.isEqualTo(b));
    // The shorter path matches the first two vertices, so the number of vertices has to be
    // compared as well.
    EXPECT_FALSE(a.isEqualTo(KtGePolyline3dImp(points({{0, 0, 0}, {3, 0, 0}}))));
}

TEST(KtGePolyline3d, ExplodeClipsToRange)
{
    const KtGePolyline3dImp poly(points({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}));
    KtArray<void *> pieces;
    KtArray<int> owned;
    const KtGeInterval range(1.0, 3.0);
    // The legs cover parameters 0 to 2 and 2 to 4, so the range from 1 to 3 keeps the second half
    // of the first and the first half of the second.
    ASSERT_TRUE(poly.explode(pieces, owned, &range));
    ASSERT_EQ(pieces.logicalLength(), 2);
    const KtGePoint3d ends[2][2] = {{{1, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {2, 1, 0}}};
    for (int i = 0; i < 2; ++i) {
        // The pieces arrive as untyped pointers and belong to the caller, as the flag of 1 says.
        // They have to be cast back before deletion, because deleting through void * is undefined.
        std::unique_ptr<KtGeCurve3dImp> piece(static_cast<KtGeCurve3dImp *>(pieces[i]));
        EXPECT_EQ(owned[i], 1);
        expectPointNear(piece->evalPoint(0.0), ends[i][0], kPvGeTestTol);
        expectPointNear(piece->evalPoint(1.0), ends[i][1], kPvGeTestTol);
    }
}

TEST(KtGePolyline3d, IntersectsSegmentBySegment)
{
    const KtGePolyline3dImp poly(points({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}));
    KtGeCurveIntData crossing;
    ASSERT_TRUE(poly.intersectWith(KtGeLineSeg3dImp(KtGePoint3d(1, 1, 0), KtGePoint3d(3, 1, 0)),
                                   KtGeVector3d::kIdentity, crossing));
    // At least one point is asked for, not exactly one, so the test does not depend on a crossing
    // being reported only once.
    ASSERT_GE(crossing.m_points.logicalLength(), 1);
    EXPECT_NEAR(crossing.m_points[0].x, 2.0, kPvGeTestTol);
    EXPECT_NEAR(crossing.m_points[0].y, 1.0, kPvGeTestTol);

    KtGeCurveIntData apart;
    EXPECT_FALSE(poly.intersectWith(KtGeLineSeg3dImp(KtGePoint3d(5, 5, 0), KtGePoint3d(6, 6, 0)),
                                    KtGeVector3d::kIdentity, apart));
}

TEST(KtGePolyline3d, EveryConstructorKeepsThePoints)
{
    const KtGePoint3d raw[] = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
    const KtGeKnotVector knots;
    const KtGePolyline3dImp fromKnots(knots, points({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}));
    const KtGePolyline3dImp fromCount(3, raw);
    // The source is a temporary that is gone after this statement, so the new polyline must not
    // refer to it later.
    const KtGePolyline3dImp fromCurve(ell(), 0.01);
    for (const KtGePolyline3dImp *poly : {&fromKnots, &fromCount, &fromCurve}) {
        EXPECT_EQ(poly->numFitPoints(), 3);
        EXPECT_TRUE(poly->isEqualTo(ell()));
        EXPECT_NEAR(poly->endParam(), 7.0, kPvGeTestTol);
    }
    // A negative count or a null array gives an empty polyline, and the array is not read.
    EXPECT_EQ(KtGePolyline3dImp(-2, raw).numFitPoints(), 0);
    EXPECT_EQ(KtGePolyline3dImp(3, nullptr).numFitPoints(), 0);
}

TEST(KtGePolyline3d, EmptyPolylineAnswersSafely)
{
    const KtGePolyline3dImp empty;
    KtGeInterval range;
    empty.getInterval(range);
    EXPECT_FALSE(range.isBounded());
    KtGePoint3d p;
    EXPECT_FALSE(empty.hasStartPoint(p));
    expectPointNear(empty.evalPoint(0.0), {0, 0, 0}, kPvGeTestTol);
    KtArray<KtGePoint3d> pts;
    // The parameter array is optional, so null must be accepted here.
    empty.appendSamplePoints(0.0, 1.0, 0.1, pts, nullptr);
    EXPECT_EQ(pts.logicalLength(), 0);
    // An index without a vertex answers the origin.
    EXPECT_EQ(empty.fitPointAt(0), KtGePoint3d::kOrigin);
}

TEST(KtGePolyline3d, TransformAndReverseKeepLengthsInStep)
{
    KtGePolyline3dImp poly = ell();
    KtGeMatrix3d scale;
    scale.setToScaling(2.0);
    poly.transformBy(scale);
    // The legs now measure 6 and 8. With the old lengths the end would still be 7, and parameter
    // 10 would fall outside the range.
    EXPECT_NEAR(poly.endParam(), 14.0, kPvGeTestTol);
    expectPointNear(poly.evalPoint(10.0), {6, 4, 0}, kPvGeTestTol);

    poly.reverseParam();
    expectPointNear(poly.startPoint(), {6, 8, 0}, kPvGeTestTol);
    // After the reversal the leg of 8 comes first, so parameter 8 is the corner.
    expectPointNear(poly.evalPoint(8.0), {6, 0, 0}, kPvGeTestTol);
}

TEST(KtGePolyline3d, FacadesBindTheirTypes)
{
    KtArray<KtGePoint2d> flat;
    flat.append(KtGePoint2d(0, 0));
    flat.append(KtGePoint2d(3, 0));
    flat.append(KtGePoint2d(3, 4));
    const KtGePolyline2d poly2d(flat);
    EXPECT_EQ(poly2d.type(), KtGe::kPolyline2d);
    // The kind test follows the base types of the wrapper's own dimension, so the 3D polyline type
    // does not match.
    EXPECT_TRUE(poly2d.isKindOf(KtGe::kSplineEnt2d));
    EXPECT_FALSE(poly2d.isKindOf(KtGe::kPolyline3d));
    EXPECT_EQ(poly2d.numFitPoints(), 3);
    EXPECT_EQ(poly2d.fitPointAt(2), KtGePoint2d(3, 4));
    EXPECT_EQ(poly2d.endPoint(), KtGePoint2d(3, 4));

    KtGePolyline3d poly3d(points({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}));
    const KtGePolyline3d copy(poly3d);
    poly3d.setFitPointAt(0, KtGePoint3d(1, 1, 1));
    EXPECT_EQ(copy.type(), KtGe::kPolyline3d);
    // The vertex was changed after the copy was made, so the copy must hold its own points and
    // keep its length of 7.
    EXPECT_EQ(copy.fitPointAt(0), KtGePoint3d(0, 0, 0));
    EXPECT_NEAR(copy.endParam(), 7.0, kPvGeTestTol);
}
