// Planes and planar entities: setters, parameters, tests, intersections and projections.
#include "KtGePlane.h"

#include "KtGeBoundedPlane.h"
#include "KtGeBoundedPlaneImp.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3dImp.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlaneImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include "AuxiGefun.h"

namespace {

constexpr double kPlaneTol = 1e-12;

// Coefficients of a x + b y + c z + d = 0.
struct Coefficients
{
    double a, b, c, d;
};

// Wraps the four output arguments in one value, so a test can read them by name. It takes the
// common planar base and thus serves other planar entities too.
Coefficients coefficientsOf(const KtGePlanarEnt &plane)
{
    Coefficients k{};
    plane.getCoefficients(k.a, k.b, k.c, k.d);
    return k;
}

} // namespace

TEST(KtGePlane, ConstructionForms)
{
    KtGePoint3d o;
    KtGeVector3d u, v;

    KtGePlane xy;
    EXPECT_EQ(xy.type(), KtGe::kPlane);
    xy.get(o, u, v);
    expectVectorNear(u, KtGeVector3d(1, 0, 0), kPlaneTol);
    expectVectorNear(v, KtGeVector3d(0, 1, 0), kPlaneTol);
    Coefficients k = coefficientsOf(xy);
    EXPECT_NEAR(k.c, 1.0, kPlaneTol);
    EXPECT_NEAR(k.d, 0.0, kPlaneTol);

    // z = 2 from coefficients: unit normal, v axis carries the length of the given normal.
    KtGePlane z2(0.0, 0.0, 2.0, -4.0);
    z2.get(o, u, v);
    expectPointNear(o, KtGePoint3d(0, 0, 2), kPlaneTol);
    expectVectorNear(z2.normal(), KtGeVector3d(0, 0, 1), kPlaneTol);
    EXPECT_NEAR(v.length(), 2.0, kPlaneTol);
    // The coefficients come back for the unit normal: 2z - 4 = 0 is reported as z - 2 = 0.
    k = coefficientsOf(z2);
    EXPECT_NEAR(k.c, 1.0, kPlaneTol);
    EXPECT_NEAR(k.d, -2.0, kPlaneTol);

    // Collinear points report nothing and fall back to the Z axis.
    KtGePlane collinear(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 1), KtGePoint3d(2, 2, 2));
    expectVectorNear(collinear.normal(), KtGeVector3d(0, 0, 1), kPlaneTol);

    // Three points give back the same three points.
    const KtGePoint3d p1(3, 0, 1), p2(1, 1, 1), p3(1, 4, 2);
    KtGePlane three(p1, p2, p3);
    KtGePoint3d q1, q2, q3;
    three.get(q1, q2, q3);
    expectPointNear(q1, p1, kPlaneTol);
    expectPointNear(q2, p2, kPlaneTol);
    expectPointNear(q3, p3, kPlaneTol);
}

TEST(KtGePlane, ConstantsDifferInParameterisationOnly)
{
    // The facade's constant runs its u axis along -X and the implementation's along +Z. They share
    // a normal, so they are interchangeable for geometry but not for parameters.
    expectPointNear(KtGePlane::kZXPlane.evalPoint(KtGePoint2d(1, 0)), KtGePoint3d(-1, 0, 0),
                    kPlaneTol);
    expectPointNear(KtGePlaneImp::kZXPlane.evalPoint(KtGePoint2d(1, 0)), KtGePoint3d(0, 0, 1),
                    kPlaneTol);
    expectVectorNear(KtGePlane::kZXPlane.normal(), KtGePlaneImp::kZXPlane.normal(), kPlaneTol);
    expectVectorNear(KtGePlane::kYZPlane.normal(), KtGeVector3d(1, 0, 0), kPlaneTol);
}

TEST(KtGePlane, ParamOfUsesSeparateAxisProjections)
{
    KtGePlane oblique(KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 0), KtGeVector3d(1, 1, 0));
    // Each parameter is a dot product divided by the squared axis length: 1 / 1 and 2 / 2. The
    // exact combination would be (0, 1), so paramOf undoes evalPoint only when the axes are
    // perpendicular.
    const KtGePoint2d param = oblique.paramOf(KtGePoint3d(1, 1, 0));
    EXPECT_NEAR(param.x, 1.0, kPlaneTol);
    EXPECT_NEAR(param.y, 1.0, kPlaneTol);

    // A planar entity with zero axes has no parameters rather than 0 / 0.
    KtGePlanarEntImp bare(KtGePoint3d(1, 2, 3), KtGeVector3d(0, 0, 1));
    const KtGePoint2d none = bare.paramOf(KtGePoint3d(5, 5, 5));
    EXPECT_EQ(none, KtGePoint2d(0.0, 0.0));
}

TEST(KtGePlane, ReversedNormalSurvivesTransformation)
{
    KtGePlane plane(KtGePoint3d(0, 0, 1), KtGeVector3d(0, 0, 1));
    plane.reverseNormal();
    EXPECT_TRUE(plane.isNormalReversed());
    expectVectorNear(plane.normal(), KtGeVector3d(0, 0, -1), kPlaneTol);
    // The point is 2 above the plane, but the reversed normal points down, so the sign flips.
    EXPECT_NEAR(plane.signedDistanceTo(KtGePoint3d(0, 0, 3)), -2.0, kPlaneTol);

    // Even an identity transformation must carry the reversal flag along with the axes.
    plane.transformBy(KtGeMatrix3d::kIdentity);
    EXPECT_TRUE(plane.isNormalReversed());
    expectVectorNear(plane.normal(), KtGeVector3d(0, 0, -1), kPlaneTol);

    plane.transformBy(KtGeMatrix3d::translation(KtGeVector3d(0, 0, 5)));
    EXPECT_TRUE(plane.isNormalReversed());
    // The plane is now at z = 6 with its normal still down, so a point at z = 3 lies 3 on the
    // positive side.
    EXPECT_NEAR(plane.signedDistanceTo(KtGePoint3d(0, 0, 3)), 3.0, kPlaneTol);

    plane.reverseNormal();
    EXPECT_FALSE(plane.isNormalReversed());
}

TEST(KtGePlane, PlanePlaneRelations)
{
    const KtGePlane base(KtGePoint3d::kOrigin, KtGeVector3d(0, 0, 1));
    // The opposite normal shows that parallelism ignores the sense of the normals; the height of 3
    // is what rules out coplanarity.
    const KtGePlane lifted(KtGePoint3d(0, 0, 3), KtGeVector3d(0, 0, -1));
    const KtGePlane wall(KtGePoint3d(2, 0, 0), KtGeVector3d(1, 0, 0));

    EXPECT_TRUE(base.isParallelTo(lifted));
    EXPECT_FALSE(base.isCoplanarTo(lifted));
    EXPECT_TRUE(base.isCoplanarTo(KtGePlane(KtGePoint3d(5, 5, 0), KtGeVector3d(0, 0, 2))));
    EXPECT_TRUE(base.isPerpendicularTo(wall));
    EXPECT_FALSE(base.isPerpendicularTo(lifted));

    // Parallel planes: the other origin projected onto this plane.
    KtGePoint3d onOther;
    expectPointNear(base.closestPointToPlanarEnt(lifted, onOther), KtGePoint3d(0, 0, 0), kPlaneTol);
    expectPointNear(onOther, KtGePoint3d(0, 0, 3), kPlaneTol);

    // Crossing planes: the point of the common line nearest the world origin.
    const KtGePoint3d meet = base.closestPointToPlanarEnt(wall, onOther);
    // The planes z = 0 and x = 2 meet in a line along Y, whose point closest to the origin is (2,
    // 0, 0). Both results coincide there.
    expectPointNear(meet, KtGePoint3d(2, 0, 0), kPlaneTol);
    expectPointNear(onOther, meet, kPlaneTol);

    KtGeLinearEnt3dImp line;
    const KtGePlaneImp a;
    KtGePlaneImp b(KtGePoint3d(2, 0, 0), KtGeVector3d(1, 0, 0));
    // The qualified name calls the planar base version directly, without virtual dispatch and
    // regardless of overloads declared in KtGePlaneImp.
    EXPECT_TRUE(a.KtGePlanarEntImp::intersectWith(b, line));
    EXPECT_TRUE(a.isOn(line.pointOnLine()));
    EXPECT_TRUE(b.isOn(line.pointOnLine()));
    // Parallelism is tested because the sense of the common line is left open.
    EXPECT_TRUE(line.direction().isParallelTo(KtGeVector3d(0, 1, 0)));

    // Recognisable values show that a failed intersection does not write to the line.
    KtGeLinearEnt3dImp untouched(KtGePoint3d(9, 9, 9), KtGeVector3d(1, 0, 0), false, false);
    KtGePlaneImp same(KtGePoint3d(0, 0, 4), KtGeVector3d(0, 0, 1));
    EXPECT_FALSE(a.KtGePlanarEntImp::intersectWith(same, untouched));
    EXPECT_EQ(untouched.pointOnLine(), KtGePoint3d(9, 9, 9));
}

TEST(KtGePlane, LineIntersectionAndProjection)
{
    const KtGePlaneImp plane(KtGePoint3d(0, 0, 1), KtGeVector3d(0, 0, 1));

    KtGePoint3d hit(7, 7, 7);
    // A slope of 1e-11 counts as parallel under the default tolerance, although an exact solution
    // would exist very far away. The hit point is then left alone.
    const KtGeLinearEnt3dImp parallel(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 1e-11), false,
                                      false);
    EXPECT_FALSE(plane.intersectWith(parallel, hit));
    EXPECT_EQ(hit, KtGePoint3d(7, 7, 7));

    // The segment from z = 2 to z = 3 stays above the plane; the point is still written.
    const KtGeLineSeg3dImp segment(KtGePoint3d(1, 1, 2), KtGePoint3d(1, 1, 3));
    EXPECT_FALSE(plane.intersectWith(segment, hit));
    // Unlike the parallel case, a miss by a bounded segment still stores where its carrier line
    // meets the plane, so false alone does not mean that hit is unchanged.
    expectPointNear(hit, KtGePoint3d(1, 1, 1), kPlaneTol);

    const KtGeLinearEnt3dImp through(KtGePoint3d(1, 1, 2), KtGeVector3d(1, 0, -1), false, false);
    EXPECT_TRUE(plane.intersectWith(through, hit));
    // One step along (1, 0, -1) brings z from 2 to 1 and moves x from 1 to 2.
    expectPointNear(hit, KtGePoint3d(2, 1, 1), kPlaneTol);

    // Closest point to a segment that misses: the segment end nearer the plane, projected.
    KtGePoint3d onLine;
    expectPointNear(plane.closestPointToLinearEnt(segment, onLine), KtGePoint3d(1, 1, 1),
                    kPlaneTol);
    // The return value lies on the plane and the output argument on the segment, one unit apart.
    expectPointNear(onLine, KtGePoint3d(1, 1, 2), kPlaneTol);

    KtGePoint3d projected(5, 5, 5);
    // The direction is practically parallel to the plane, so the projection is refused and the
    // output kept.
    EXPECT_FALSE(plane.project(KtGePoint3d(0, 0, 4), KtGeVector3d(1, 0, 1e-13), projected));
    EXPECT_EQ(projected, KtGePoint3d(5, 5, 5));
    EXPECT_TRUE(plane.project(KtGePoint3d(0, 0, 4), KtGeVector3d(1, 0, -1), projected));
    expectPointNear(projected, KtGePoint3d(3, 0, 1), kPlaneTol);

    // A vector projected along a slanted direction keeps its in-plane part and gains the shift.
    KtGeVector3d image(9, 9, 9);
    EXPECT_TRUE(AUXI_GE_FUN::ProjectVector(plane, KtGeVector3d(0, 0, 2), KtGeVector3d(1, 0, -1),
                                           image));
    // Two steps of the direction cancel the height 2 and add 2 in x. The plane's position at z = 1
    // plays no part, since a vector has no location.
    expectVectorNear(image, KtGeVector3d(2, 0, 0), kPlaneTol);
    image.set(9, 9, 9);
    EXPECT_FALSE(
            AUXI_GE_FUN::ProjectVector(plane, KtGeVector3d(0, 0, 2), KtGeVector3d(1, 0, 0), image));
    EXPECT_EQ(image, KtGeVector3d(9, 9, 9));
}
