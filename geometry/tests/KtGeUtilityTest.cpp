/*
 * Checks the geometry helpers that build axis matrices, fit planes and normals, compute bulges and
 * project points, by comparing their results with values worked out by hand. Outputs are often
 * filled with a marker such as (7, 7, 7) before a call, so a test can tell a result that was
 * written from one that was left alone. The curve tests wrap a small circle implementation in a
 * KtGeCurve3d, whose overridden methods supply the points, plane and complementary curves the
 * helpers ask for. The tests share no mutable state and do not depend on their order.
 */
#include "KtGeUtility.h"

#include "KtGeConvert.h"
#include "KtGeCurve3d.h"
#include "KtGeCurveIntData.h"
#include "KtGeFakeCurveImp.h"
#include "KtGeLineSeg3d.h"
#include "KtGePlane.h"
#include "KtGePlaneImp.h"
#include "KtGeScale3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Compares rows 0 to 2 of one column with v, within an absolute 1e-12. Row 3 is not looked at, so
// a test that cares about the projective row has to check it itself.
void expectColumn(const KtGeMatrix3d &m, int col, const KtGeVector3d &v)
{
    EXPECT_NEAR(m(0, col), v.x, 1e-12) << "column " << col;
    EXPECT_NEAR(m(1, col), v.y, 1e-12) << "column " << col;
    EXPECT_NEAR(m(2, col), v.z, 1e-12) << "column " << col;
}

// The unit circle in the XY plane: planar but not straight.
class CircleCurveImp : public KtGeFakeCurveImp
{
public:
    // The base receives a point, a direction and the parameter range 0 to 2 pi; the circular shape
    // comes from the evalPoint overrides below.
    CircleCurveImp() : KtGeFakeCurveImp(KtGePoint3d(), KtGeVector3d::kXAxis, 0.0, 2.0 * kPi) {}

    // Copies as the derived type, so the circle overrides survive a copy made through a base
    // pointer. The result is allocated with new and belongs to the caller.
    KtGeImpEntity3d *copy() const override { return new CircleCurveImp(*this); }

    KtGePoint3d evalPoint(double t) const override
    {
        return KtGePoint3d(std::cos(t), std::sin(t), 0.0);
    }

    // Returns the point and fills derivs with derivatives 1 to n, where derivs[0] is the first.
    // With n = 0 the array comes back empty.
    KtGePoint3d evalPoint(double t, int n, KtArray<KtGeVector3d> &derivs) const override
    {
        // Clears results of an earlier call; without this the appended derivatives would start at
        // the wrong index.
        derivs.setLogicalLength(0);
        for (int i = 1; i <= n; ++i) {
            // The derivatives of (cos, sin) cycle with period four.
            const double c = std::cos(t + i * kPi / 2.0);
            // Adding i quarter turns to the angle differentiates i times. At t = 0, i = 1 gives
            // (0, 1) and i = 2 gives (-1, 0).
            const double s = std::sin(t + i * kPi / 2.0);
            derivs.append(KtGeVector3d(c, s, 0.0));
        }
        return evalPoint(t);
    }

    // Ignores the tolerance and the flag and returns 65 samples at 64 equal parameter steps, both
    // ends included. Points and params stay parallel: params[i] is the parameter of points[i].
    void getSamplePoints(double from, double to, double, KtArray<KtGePoint3d> &points,
                         KtArray<double> &params, bool) const override
    {
        points.setLogicalLength(0);
        params.setLogicalLength(0);
        for (int i = 0; i <= 64; ++i) {
            const double t = from + (to - from) * i / 64.0;
            points.append(evalPoint(t));
            params.append(t);
        }
    }

    // Succeeds for any tolerance, because each point evalPoint returns has z = 0.
    bool isPlanar(KtGePlaneImp &plane, const KtGeTol &) const override
    {
        plane = KtGePlaneImp::kXYPlane;
        return true;
    }

    // Returns false without writing the linear entity, so a caller must not read that argument
    // afterwards.
    bool isLinear(KtGeLinearEnt3dImp &, const KtGeTol &) const override { return false; }

    // Appends one segment that continues outwards along X: (-1, 0, 0) to (-2, 0, 0) for the start
    // side, (1, 0, 0) to (2, 0, 0) otherwise. The array is not cleared first, and the caller has
    // to delete the segment.
    void getComplementaryCurves(KtArray<KtGeCurve3d *> &curves,
                                ESideToComplement side) const override
    {
        const double x = side == kComplementAtStart ? -1.0 : 1.0;
        curves.append(new KtGeLineSeg3d(KtGePoint3d(x, 0, 0), KtGePoint3d(2 * x, 0, 0)));
    }
};

} // namespace

TEST(KtGeUtility, ArbitraryAxisMatrices)
{
    // Along +Z the world frame is kept, whatever the length of the normal.
    for (const KtGeVector3d &n : {KtGeVector3d(0, 0, 1), KtGeVector3d(0, 0, 5)}) {
        // Starts from a translation rather than the identity, so a function that returned without
        // writing its matrix would fail the check.
        KtGeMatrix3d toWcs = KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3));
        ktgeArbitaryToWcsMatrix(toWcs, n);
        EXPECT_TRUE(toWcs.isEqualTo(KtGeMatrix3d::kIdentity));
        KtGeMatrix3d fromWcs = KtGeMatrix3d::translation(KtGeVector3d(1, 2, 3));
        ktgeWcsToArbitaryMatrix(fromWcs, n);
        EXPECT_TRUE(fromWcs.isEqualTo(KtGeMatrix3d::kIdentity));
    }

    KtGeMatrix3d down;
    // Here X is the world Y axis crossed with the normal, (0, 1, 0) x (0, 0, -1) = (-1, 0, 0), and
    // Y is the normal crossed with X. The frame stays right-handed although Z points down.
    ktgeArbitaryToWcsMatrix(down, KtGeVector3d(0, 0, -1));
    expectColumn(down, 0, KtGeVector3d(-1, 0, 0));
    expectColumn(down, 1, KtGeVector3d(0, 1, 0));
    expectColumn(down, 2, KtGeVector3d(0, 0, -1));

    // A general normal: the Z column is the normal as given, the pair of matrices are inverses.
    const KtGeVector3d n(1, 2, 3);
    KtGeMatrix3d toWcs;
    ktgeArbitaryToWcsMatrix(toWcs, n);
    KtGeMatrix3d fromWcs;
    ktgeWcsToArbitaryMatrix(fromWcs, n);
    // The normal is not scaled to unit length: the Z column keeps length sqrt(14), about 3.74,
    // while X and Y are unit vectors.
    expectColumn(toWcs, 2, n);
    expectColumn(toWcs, 3, KtGeVector3d(0, 0, 0));
    const KtGeVector3d xAxis = KtGeUtility::getCsXAxis(toWcs);
    const KtGeVector3d yAxis = KtGeUtility::getCsYAxis(toWcs);
    EXPECT_NEAR(xAxis.length(), 1.0, 1e-12);
    EXPECT_NEAR(yAxis.length(), 1.0, 1e-12);
    EXPECT_NEAR(xAxis.dotProduct(n), 0.0, 1e-12);
    EXPECT_NEAR(yAxis.dotProduct(xAxis), 0.0, 1e-12);
    // With a Z column of length sqrt(14) the inverse is not simply the transpose, which would give
    // 14 instead of 1 on the diagonal. The product shows that the scale is undone as well.
    EXPECT_TRUE((toWcs * fromWcs).isEqualTo(KtGeMatrix3d::kIdentity));
    EXPECT_TRUE(KtGeUtility::getCsZAxis(toWcs).isEqualTo(n));
}

// Pins the status codes: 0 for points on one plane, 1 for a fit that some point lies off, 2 for no
// points or collinear points, 3 when all points coincide.
TEST(KtGeUtility, GeCalculatePlaneStatuses)
{
    // A plane that none of the inputs would produce, used to show that a failed call leaves its
    // output alone.
    const KtGePlane untouched(KtGePoint3d(9, 9, 9), KtGeVector3d(1, 0, 0));

    struct Case
    {
        const char *name;
        std::vector<KtGePoint3d> points;
        int status;
    };

    const Case cases[] = {
            {"no points", {}, 2},
            {"single point", {{1, 2, 3}}, 3},
            {"coincident points", {{1, 2, 3}, {1, 2, 3}}, 3},
            {"collinear", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}, 2},
            {"coplanar", {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}}, 0},
            {"square and one above",
             {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}},
             1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtGePlane plane = untouched;
        // The empty case passes a null pointer together with a count of 0, so the count has to be
        // tested before the points are read.
        const int status =
                KtGeUtility::geCalculatePlane(c.points.empty() ? nullptr : c.points.data(),
                                              static_cast<unsigned int>(c.points.size()), plane);
        EXPECT_EQ(status, c.status);
        // Statuses 0 and 1 both deliver a plane; from 2 upwards there is none and the argument
        // must keep its old value.
        if (status >= 2) {
            EXPECT_TRUE(plane.isEqualTo(untouched));
        }
    }

    // The plane of the coplanar set passes through the midpoint of the X extremes (extent 4).
    const KtGePoint3d pts[] = {{0, 0, 5}, {4, 0, 5}, {4, 2, 5}, {0, 2, 5}};
    KtGePlane plane;
    ASSERT_EQ(KtGeUtility::geCalculatePlane(pts, 4, plane), 0);
    EXPECT_TRUE(plane.pointOnPlane().isEqualTo(KtGePoint3d(2, 0, 5)));
    // Accepts either direction of the normal, since isParallelTo is also true for opposite
    // vectors.
    EXPECT_TRUE(plane.normal().isParallelTo(KtGeVector3d::kZAxis));
    // A count of 0 gives 2 even when the pointer is valid.
    EXPECT_EQ(KtGeUtility::geCalculatePlane(pts, 0, plane), 2);
}

// A fitted normal that is almost +Z becomes exactly (0, 0, 1), while one that is almost -Z keeps
// its tiny deviation. Both point sets lie on the plane z = -1e-14 * x; they differ in which side
// the normal is expected to face.
TEST(KtGeUtility, GeCalculateNormalSnapsOnlyPositiveZ)
{
    // Tilted by 1e-14: the fitted normal is off +Z (or -Z) by that much in x.
    const KtGePoint3d up[] = {{0, 0, 0}, {-1, 0, 1e-14}, {0, 1, 0}, {-1, 1, 1e-14}};
    KtGeVector3d n(7, 7, 7);
    ASSERT_EQ(KtGeUtility::geCalculateNormal(up, 4, &n), 0);
    // Exact comparison is deliberate: a tolerance of 1e-12 would also accept the unsnapped x of
    // about 1e-14.
    EXPECT_EQ(n.x, 0.0);
    EXPECT_EQ(n.y, 0.0);
    EXPECT_EQ(n.z, 1.0);

    const KtGePoint3d down[] = {{0, 0, 0}, {1, 0, -1e-14}, {0, 1, 0}, {1, 1, -1e-14}};
    ASSERT_EQ(KtGeUtility::geCalculateNormal(down, 4, &n), 0);
    EXPECT_NEAR(n.z, -1.0, 1e-12);
    // The remaining x component, about 1e-14 in size, shows that no snapping took place.
    EXPECT_NE(n.x, 0.0);

    // The output pointer may be null when just the status is wanted.
    EXPECT_EQ(KtGeUtility::geCalculateNormal(up, 4, nullptr), 0);
    const KtGePoint3d line[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Restores the marker, because n still holds the result of the downward fit.
    n.set(7, 7, 7);
    EXPECT_EQ(KtGeUtility::geCalculateNormal(line, 3, &n), 2);
    EXPECT_EQ(n, KtGeVector3d(7, 7, 7));
}

// The two kinds of failure differ in their output: coincident points leave the normal as it was,
// while distinct points on one line set it to the Z axis. Callers therefore have to look at the
// return value and not at the vector.
TEST(KtGeUtility, CalculateNormalOfThreePoints)
{
    KtGeVector3d n(7, 7, 7);
    EXPECT_FALSE(KtGeUtility::calculateNormal(n, KtGePoint3d(1, 1, 1), KtGePoint3d(1, 1, 1),
                                              KtGePoint3d(2, 3, 4)));
    EXPECT_EQ(n, KtGeVector3d(7, 7, 7));

    EXPECT_FALSE(KtGeUtility::calculateNormal(n, KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0),
                                              KtGePoint3d(3, 3, 0)));
    EXPECT_EQ(n, KtGeVector3d::kZAxis);

    // (0, 3, 0) x (2, 0, 0) = (0, 0, -6), which scales to (0, 0, -1): points running clockwise as
    // seen from +Z give a downward normal.
    ASSERT_TRUE(KtGeUtility::calculateNormal(n, KtGePoint3d(0, 0, 0), KtGePoint3d(0, 3, 0),
                                             KtGePoint3d(2, 0, 0)));
    EXPECT_TRUE(n.isEqualTo(KtGeVector3d(0, 0, -1)));
}

// A bulge is the tangent of a quarter of the arc's included angle, positive for counter-clockwise
// arcs. Flag 1 selects counter-clockwise and flag 0 clockwise, so the same end points and centre
// can give the minor or the major arc.
TEST(KtGeUtility, GetBulge)
{
    const double origin[2] = {0, 0};
    const double east[2] = {1, 0};
    const double north[2] = {0, 1};
    const double west[2] = {-1, 0};
    const double corner[2] = {1, 1};
    // Lies 0.0005 from east, close enough for the chord to count as degenerate and the bulge to be
    // 0.
    const double nearEast[2] = {1.0005, 0};
    // Quarter circle: tan(90 / 4 degrees), about 0.4142. The remaining 270 degrees give tan(67.5
    // degrees), about 2.4142, which equals 1 / q.
    const double q = std::tan(kPi / 8.0);

    struct Case
    {
        const char *name;
        const double *p1;
        const double *p2;
        double radius;
        const double *center;
        int flag;
        double bulge;
    };

    // In the radius case half the chord is 1, so no circle of radius 0.5 passes through both
    // points. The call still returns a finite 0.5, not the 1.0 of a half circle.
    const Case cases[] = {
            {"quarter, counter-clockwise", east, north, 1.0, origin, 1, q},
            {"quarter, clockwise major", east, north, 1.0, origin, 0, -1.0 / q},
            {"quarter about (1, 1), clockwise minor", east, north, 1.0, corner, 0, -q},
            {"half circle, counter-clockwise", east, west, 1.0, origin, 1, 1.0},
            {"half circle, clockwise", east, west, 1.0, origin, 0, -1.0},
            {"radius below half chord", east, west, 0.5, north, 1, 0.5},
            {"chord too short", east, nearEast, 1.0, origin, 1, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ktgeGetBulge(c.p1, c.p2, c.radius, c.center, c.flag), c.bulge, 1e-12);
    }
}

// When start is greater than end the arc runs through angle 0: from 6.0 to 0.5 it contains 6.2 and
// 0.1 but not 3.0. The ends have a small tolerance: 0.9e-6 outside still counts, 2e-6 does not.
TEST(KtGeUtility, OnArc)
{
    struct Case
    {
        double angle, start, end;
        bool on;
    };

    const Case cases[] = {
            {1.0, 0.5, 2.0, true},         {0.5 - 0.9e-6, 0.5, 2.0, true}, {0.4, 0.5, 2.0, false},
            {0.1, 6.0, 0.5, true},         {6.2, 6.0, 0.5, true},          {3.0, 6.0, 0.5, false},
            {2.0 + 2e-6, 0.5, 2.0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ktgeOnArc(c.angle, c.start, c.end), c.on)
                << c.angle << " on [" << c.start << ", " << c.end << "]";
}

TEST(KtGeUtility, NormalizeBy)
{
    double out[3] = {7, 7, 7};
    // Length 1e-11 is treated as zero: the call returns false and out keeps its marker.
    const double tiny[3] = {1e-11, 0, 0};
    EXPECT_FALSE(normalizeBy(out, tiny));
    EXPECT_EQ(out[0], 7.0);

    // Length 5, so the components become 3/5, 0 and -4/5.
    const double v[3] = {3, 0, -4};
    ASSERT_TRUE(normalizeBy(out, v));
    EXPECT_DOUBLE_EQ(out[0], 0.6);
    EXPECT_DOUBLE_EQ(out[1], 0.0);
    EXPECT_DOUBLE_EQ(out[2], -0.8);
}

TEST(KtGeUtility, ProjectionPointAlongDirection)
{
    const KtGePlane plane(KtGePoint3d(0, 0, 2), KtGeVector3d(0, 0, 1));
    KtGePoint3d out;
    // The point has to drop from z = 5 to z = 2, which takes 3 times the direction: (1, 1, 5) + 3
    // * (1, 0, -1) = (4, 1, 2).
    ASSERT_TRUE(ktgeGetProjectionPoint(out, KtGePoint3d(1, 1, 5), KtGeVector3d(1, 0, -1), plane));
    EXPECT_TRUE(out.isEqualTo(KtGePoint3d(4, 1, 2)));

    // The direction runs parallel to the plane, so there is no intersection. The output is still
    // written: it changes from (4, 1, 2) to the input point.
    EXPECT_FALSE(ktgeGetProjectionPoint(out, KtGePoint3d(1, 1, 5), KtGeVector3d(1, 1, 0), plane));
    EXPECT_EQ(out, KtGePoint3d(1, 1, 5));
}

TEST(KtGeUtility, MatrixHelpers)
{
    // Scales about (1, 1, 1), which therefore stays fixed. For (2, 2, 2) the offset (1, 1, 1)
    // grows to (2, 3, 4), giving (3, 4, 5).
    const KtGeMatrix3d s = KtGeUtility::ktgeScaling(KtGeScale3d(2, 3, 4), KtGePoint3d(1, 1, 1));
    EXPECT_TRUE((s * KtGePoint3d(1, 1, 1)).isEqualTo(KtGePoint3d(1, 1, 1)));
    EXPECT_TRUE((s * KtGePoint3d(2, 2, 2)).isEqualTo(KtGePoint3d(3, 4, 5)));

    KtGeMatrix3d m;
    m(3, 1) = 0.5; // row 3 is not part of the column that is replaced
    KtGeUtility::modifyMatrix(m, KtGeVector3d(7, 8, 9), 1);
    expectColumn(m, 1, KtGeVector3d(7, 8, 9));
    EXPECT_EQ(m(3, 1), 0.5);
    KtGeUtility::modifyMatrix(m, KtGeVector3d(1, 2, 3), 3);
    expectColumn(m, 3, KtGeVector3d(1, 2, 3));

    // An index outside the four columns changes nothing.
    const KtGeMatrix3d before = m;
    KtGeUtility::modifyMatrix(m, KtGeVector3d(5, 5, 5), 4);
    KtGeUtility::modifyMatrix(m, KtGeVector3d(5, 5, 5), -1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m(r, c), before(r, c));

    KtGeVector3d xAxis, yAxis;
    // Both axes are pure outputs: the world X and Y axes turned by the angle about the given axis.
    KtGeUtility::rotateAxis(kPi / 2.0, KtGeVector3d::kZAxis, xAxis, yAxis);
    EXPECT_TRUE(xAxis.isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_TRUE(yAxis.isEqualTo(KtGeVector3d(-1, 0, 0)));

    // The length neither overflows nor underflows.
    EXPECT_NEAR(ktgeVec3dLength(KtGeVector3d(3e200, 4e200, 0)) / 5e200, 1.0, 1e-15);
}

TEST(KtGeUtility, TracePointBackOntoPlanarCurves)
{
    // Across the plane of a curve: the point where the sight line meets that plane.
    CircleCurveImp circle;
    const KtGeCurve3d circleCurve(circle, 0);
    KtGeCurveIntData data;
    // The sight line runs along Z and meets z = 0 at (0.6, 0.8, 0), which is on the circle because
    // 0.36 + 0.64 = 1.
    ASSERT_TRUE(KtGeUtility::TracePointBackToSimpleCrv(KtGePoint3d(0.6, 0.8, 5),
                                                       KtGeVector3d(0, 0, 1), circleCurve, data));
    ASSERT_EQ(data.m_points.length(), 1);
    EXPECT_TRUE(data.m_points[0].isEqualTo(KtGePoint3d(0.6, 0.8, 0)));
    // Starts at -1 so that the zeros expected below must have been written by getIntParams.
    double p1 = -1, p2 = -1;
    data.getIntParams(0, p1, p2);
    EXPECT_EQ(p1, 0.0);
    EXPECT_EQ(p2, 0.0);

    // A segment seen along a direction in its own plane: the line's fallback plane.
    const KtGeLineSeg3d seg(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    KtGeCurveIntData segData;
    ASSERT_TRUE(KtGeUtility::TracePointBackToSimpleCrv(KtGePoint3d(3, 0, 5), KtGeVector3d(0, 0, 1),
                                                       seg, segData));
    ASSERT_EQ(segData.m_points.length(), 1);
    EXPECT_TRUE(segData.m_points[0].isEqualTo(KtGePoint3d(3, 0, 0)))
            << segData.m_points[0].x << ", " << segData.m_points[0].y << ", "
            << segData.m_points[0].z;
}

TEST(KtGeUtility, TracePointBackOntoEdgeOnCurvedCurve)
{
    // The sight line runs in the circle's plane; the circle has no line direction to fall back
    // on and must not be read as a linear entity.
    CircleCurveImp circle;
    const KtGeCurve3d curve(circle, 0);
    KtGeCurveIntData data;
    // The line x = 0 crosses the circle at y = -1 and at y = 1, and either may be recorded. That
    // is why the checks below cover x and z but leave y open.
    ASSERT_TRUE(KtGeUtility::TracePointBackToSimpleCrv(KtGePoint3d(0, -5, 0), KtGeVector3d(0, 1, 0),
                                                       curve, data));
    ASSERT_EQ(data.m_points.length(), 1);
    // The recorded point lies on the sight line.
    EXPECT_NEAR(data.m_points[0].x, 0.0, 1e-6);
    EXPECT_NEAR(data.m_points[0].z, 0.0, 1e-9);
}

// A default-constructed curve has to be handled without a crash: tracing returns false and records
// no point, and the complementary curves stay empty.
TEST(KtGeUtility, CurveWithoutImplementation)
{
    const KtGeCurve3d empty;
    KtGeCurveIntData data;
    EXPECT_FALSE(KtGeUtility::TracePointBackToSimpleCrv(KtGePoint3d(), KtGeVector3d::kZAxis, empty,
                                                        data));
    EXPECT_EQ(data.m_points.length(), 0);
    KtArray<KtGeCurve3d *> curves;
    KtGeUtility::ktgeGetComplementaryCurves(empty, curves, kComplementAtEnd);
    EXPECT_EQ(curves.length(), 0);
}

TEST(KtGeUtility, ComplementaryCurvesComeFromTheCurve)
{
    CircleCurveImp circle;
    const KtGeCurve3d curve(circle, 0);
    KtArray<KtGeCurve3d *> curves;
    KtGeUtility::ktgeGetComplementaryCurves(curve, curves, kComplementAtStart);
    ASSERT_EQ(curves.length(), 1);
    KtGePoint3d start;
    ASSERT_TRUE(curves[0]->hasStartPoint(start));
    EXPECT_TRUE(start.isEqualTo(KtGePoint3d(-1, 0, 0)));
    // The segment was created with new in getComplementaryCurves and ownership came with the
    // pointer, so the test frees it.
    delete curves[0];
}
