// Spheres: parameterisation and its inverse, patch membership, normal sense, closest points,
// line intersection and transformation.
#include "KtGeSphere.h"

#include "KtGeInterval.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeSphereImp.h"
#include "KtGeSurfaceTestUtil.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KtGeSurfaceTest;

namespace {

// A sphere away from the origin whose axes are not the world's.
KtGeSphere tiltedSphere()
{
    // The reference direction is derived from the north axis, so the two are perpendicular. The
    // angle ranges cover the whole sphere, which lets any latitude and longitude be used.
    const KtGeVector3d north = KtGeVector3d(0.3, 1.0, -0.2).normal();
    const KtGeVector3d ref = north.perpVector();
    return KtGeSphere(2.5, KtGePoint3d(1.0, -2.0, 3.0), north, ref, -kPi / 2, kPi / 2, -kPi, kPi);
}

} // namespace

TEST(KtGeSphere, EvaluatesLatitudeAndLongitude)
{
    // The default sphere has radius 1, its centre at the origin, north along +Y and the reference
    // direction along +X. The first parameter is the latitude from the equator, the second the
    // longitude from the reference. At a pole the longitude has no effect, which is why the south
    // pole case can use 1.0.
    const KtGeSphere sphere;
    EXPECT_EQ(sphere.type(), KtGe::kSphere);

    struct Case
    {
        const char *name;
        double u, v;
        KtGePoint3d expected;
    };

    // Longitude pi/2 lies along N × R = -E, with E = R × N = +Z for the default axes.
    const Case cases[] = {
            {"reference point", 0.0, 0.0, {1, 0, 0}},
            {"quarter turn in longitude", 0.0, kPi / 2, {0, 0, -1}},
            {"north pole", kPi / 2, 0.0, {0, 1, 0}},
            {"south pole", -kPi / 2, 1.0, {0, -1, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectPointNear(sphere.evalPoint(KtGePoint2d(c.u, c.v)), c.expected, kPvGeTestTol);
    }
}

TEST(KtGeSphere, ParamOfInvertsEvalPointAndIsOnAcceptsTheSurface)
{
    const KtGeSphere sphere = tiltedSphere();

    struct Case
    {
        const char *name;
        double u, v;
    };

    // The values stay within the ranges paramOf reports, so they come back unchanged. Longitude pi
    // must return as +pi and not -pi. At latitude 1.5 the circle of latitude still has about 0.07
    // of the radius, enough to recover the longitude.
    const Case cases[] = {
            {"equator at the reference", 0.0, 0.0},
            {"northern, positive longitude", 0.7, 2.0},
            {"southern, negative longitude", -1.2, -2.9},
            {"meridian opposite the reference", 0.3, kPi},
            {"near the north pole", 1.5, -0.4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGePoint3d p = sphere.evalPoint(KtGePoint2d(c.u, c.v));
        const KtGePoint2d param = sphere.paramOf(p);
        EXPECT_NEAR(param.x, c.u, kPvGeTestTol);
        EXPECT_NEAR(param.y, c.v, kPvGeTestTol);
        EXPECT_TRUE(sphere.isOn(p));

        // The point is moved outwards along the radius by 1e-6, which the default tolerance must
        // already reject.
        const KtGePoint3d outside = p + (p - sphere.center()).normal() * 1e-6;
        EXPECT_FALSE(sphere.isOn(outside));
    }
}

TEST(KtGeSphere, ParamOfSpecialPoints)
{
    const KtGeSphere sphere;

    struct Case
    {
        const char *name;
        KtGePoint3d point;
        double u, v;
    };

    // These points have no unique answer or lie at a limit of the range. The far side could be -pi
    // or +pi, and a pole fits every longitude. The centre has no direction; it is treated as +Z,
    // and since -Z is at longitude pi/2, +Z is at -pi/2.
    const Case cases[] = {
            {"quarter turn", {0, 0, -1}, 0.0, kPi / 2},
            {"far side gives +pi", {-1, 0, 0}, 0.0, kPi},
            {"pole gives longitude 0", {0, 1, 0}, kPi / 2, 0.0},
            {"centre normalises to +Z", {0, 0, 0}, 0.0, -kPi / 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGePoint2d param = sphere.paramOf(c.point);
        EXPECT_NEAR(param.x, c.u, kPvGeTestTol);
        EXPECT_NEAR(param.y, c.v, kPvGeTestTol);
    }
}

TEST(KtGeSphere, IsOnRespectsThePatch)
{
    // Northern hemisphere, longitudes from pi/2 to 3 pi/2: the patch straddles the +-pi seam that
    // paramOf reports longitudes around.
    const KtGeSphere patch(1.0, KtGePoint3d::kOrigin, KtGeVector3d::kYAxis, KtGeVector3d::kXAxis,
                           0.0, kPi / 2, kPi / 2, 3 * kPi / 2);
    KtGePoint2d param;
    const KtGePoint3d acrossSeam = patch.evalPoint(KtGePoint2d(0.4, 5 * kPi / 4));
    // For this point paramOf gives -3 pi/4, outside the patch range. isOn has to add a full turn
    // before it tests the range, and it must hand back the shifted longitude 5 pi/4, not the raw
    // one.
    ASSERT_TRUE(patch.isOn(acrossSeam, param));
    EXPECT_NEAR(param.x, 0.4, kPvGeTestTol);
    EXPECT_NEAR(param.y, 5 * kPi / 4, kPvGeTestTol);

    // evalPoint does not clip to the patch, so it can supply points of the full sphere that isOn
    // then has to refuse.
    EXPECT_FALSE(patch.isOn(patch.evalPoint(KtGePoint2d(0.4, 0.2))));  // longitude outside
    EXPECT_FALSE(patch.isOn(patch.evalPoint(KtGePoint2d(-0.4, kPi)))); // southern
    // paramOf gives the pole longitude 0, outside the range, yet the pole belongs to the patch.
    EXPECT_TRUE(patch.isOn(KtGePoint3d(0, 1, 0)));
    // This is a corner, with both parameters at their lower limits, so the limits count as inside.
    EXPECT_TRUE(patch.isOn(patch.evalPoint(KtGePoint2d(0.0, kPi / 2)))); // on the boundary
}

TEST(KtGeSphere, RadiusSignIsTheNormalSense)
{
    KtGeSphere sphere(3.0, KtGePoint3d(1, 1, 1));
    EXPECT_TRUE(sphere.isOuterNormal());
    // Reversing the normal flips the sign of the radius and nothing else. The poles are found from
    // its absolute value, 1 + 3 = 4 and 1 - 3 = -2 in y; with the signed value they would change
    // places.
    sphere.reverseNormal();
    EXPECT_DOUBLE_EQ(sphere.radius(), -3.0);
    EXPECT_FALSE(sphere.isOuterNormal());
    expectPointNear(sphere.northPole(), KtGePoint3d(1, 4, 1), kPvGeTestTol);
    expectPointNear(sphere.southPole(), KtGePoint3d(1, -2, 1), kPvGeTestTol);

    const KtGeSphere inward(-2.0, KtGePoint3d::kOrigin);
    EXPECT_FALSE(inward.isOuterNormal());
    KtArray<KtGeVector3d> derivs;
    // A stale entry goes in first, so the empty list afterwards shows that the call clears it.
    derivs.append(KtGeVector3d(9, 9, 9));
    KtGeVector3d normal;
    const KtGePoint3d p = inward.evalPoint(KtGePoint2d(0, 0), 1, derivs, normal);
    // The point uses the absolute radius 2 along the reference direction, while the normal points
    // back to the centre.
    expectPointNear(p, KtGePoint3d(2, 0, 0), kPvGeTestTol);
    EXPECT_NEAR(normal.x, -1.0, kPvGeTestTol);
    EXPECT_EQ(derivs.length(), 0);

    // The sign takes part in equality: same point set, opposite normals.
    EXPECT_FALSE(KtGeSphere(2.0, KtGePoint3d::kOrigin).isEqualTo(inward));
    // Copying keeps the negative radius.
    EXPECT_TRUE(KtGeSphere(inward).isEqualTo(inward));
}

TEST(KtGeSphere, ClosedOnlyInLongitude)
{
    KtGeSphere sphere;
    EXPECT_TRUE(sphere.isClosed());
    EXPECT_TRUE(sphere.isClosedInV());
    EXPECT_FALSE(sphere.isClosedInU());
    // Half a turn leaves the longitude open, and latitude never closes the surface, so the sphere
    // is no longer closed.
    sphere.setAnglesInV(0.0, kPi);
    EXPECT_FALSE(sphere.isClosed());

    KtGeInterval u, v;
    sphere.getEnvelope(u, v);
    EXPECT_DOUBLE_EQ(u.lowerBound(), -kPi / 2);
    EXPECT_DOUBLE_EQ(v.upperBound(), kPi);
}

TEST(KtGeSphere, IntersectsLinesRaysAndSegments)
{
    const KtGeSphere sphere;
    // Output points start with this value, so a case can show that the call left them alone.
    const KtGePoint3d untouched(7, 7, 7);

    struct Case
    {
        const char *name;
        // The base type is held by value. The segment cases rely on this copy keeping the ends of
        // the segment, or they would count two crossings like a full line.
        KtGeLinearEnt3d line;
        int count;
        KtGePoint3d p1, p2;
    };

    // The first point is the crossing farther along the line's direction, so reversing the line
    // swaps the two. With one crossing inside a segment, the first point is that crossing and the
    // second is still written with the near crossing, even when it lies outside the segment. A
    // tangent leaves the second point untouched, and a miss leaves both.
    const Case cases[] = {
            {"through the centre",
             KtGeLine3d(KtGePoint3d(-5, 0, 0), KtGeVector3d(1, 0, 0)),
             2,
             {1, 0, 0},
             {-1, 0, 0}},
            {"reversed direction",
             KtGeLine3d(KtGePoint3d(5, 0, 0), KtGeVector3d(-1, 0, 0)),
             2,
             {-1, 0, 0},
             {1, 0, 0}},
            {"tangent",
             KtGeLine3d(KtGePoint3d(3, 1, 0), KtGeVector3d(1, 0, 0)),
             1,
             {0, 1, 0},
             untouched},
            {"segment reaching the far crossing",
             KtGeLineSeg3d(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0)),
             1,
             {1, 0, 0},
             {-1, 0, 0}},
            {"segment reaching the near crossing only",
             KtGeLineSeg3d(KtGePoint3d(-2, 0, 0), KtGePoint3d(0, 0, 0)),
             1,
             {-1, 0, 0},
             {-1, 0, 0}},
            {"missing", KtGeLine3d(KtGePoint3d(0, 2, 0), KtGeVector3d(1, 0, 0)), 0, untouched,
             untouched},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from -1 shows that the count is written even when nothing is hit.
        int count = -1;
        KtGePoint3d p1 = untouched, p2 = untouched;
        EXPECT_EQ(sphere.intersectWith(c.line, count, p1, p2), c.count > 0);
        EXPECT_EQ(count, c.count);
        expectPointNear(p1, c.p1, kPvGeTestTol);
        expectPointNear(p2, c.p2, kPvGeTestTol);
    }
}

TEST(KtGeSphere, ClosestPointIsTheNearestOfThePatch)
{
    const KtGeSphere whole(2.0, KtGePoint3d(1, 0, 0));
    expectPointNear(whole.closestPointTo(KtGePoint3d(1, 5, 0)), KtGePoint3d(1, 2, 0), kPvGeTestTol);
    // The query is inside the sphere, 0.5 from the centre, so the distance is 2 - 0.5 = 1.5 and
    // stays positive.
    EXPECT_NEAR(whole.distanceTo(KtGePoint3d(1, 0, -0.5)), 1.5, kPvGeTestTol);

    // A patch seen from points beside it, over it and behind it: the answer must lie on the
    // patch and be no farther than any point of a dense grid.
    const KtGeSphere patch(1.5, KtGePoint3d(0, 0, 1), KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                           -0.3, 1.0, 0.5, 2.5);
    // The second query is above the pole, beyond the upper latitude of 1.0. The third is at
    // longitude -3 pi/4, outside 0.5 to 2.5. The fourth is inside the sphere, about 0.24 from its
    // centre.
    const KtGePoint3d queries[] = {{3, 0, 1},       {0, 0, 5},  {-2, -2, 0},
                                   {0.2, 0.1, 1.1}, {0, 3, -2}, {-1, 4, 1.5}};
    for (const KtGePoint3d &q : queries) {
        SCOPED_TRACE(testing::Message() << "query " << q.x << ", " << q.y << ", " << q.z);
        // The grid points belong to the patch, so their smallest distance can only be equal to or
        // above the true one. The exact answer may be lower than this reference but not higher.
        expectNearestOfPatch(patch, q, bruteForceDistance(patch, q), KtGeTol());
    }
}

TEST(KtGeSphere, TransformByMovesTheSurfaceWithItsParameters)
{
    const KtGeSphere original(1.5, KtGePoint3d(1, 2, 3), KtGeVector3d(0, 0, 1),
                              KtGeVector3d(1, 0, 0), -0.5, 1.0, 0.2, 2.0);
    // The rightmost factor acts first: scaling, then rotation, then translation. The uniform
    // factor 2 turns the radius 1.5 into 3.
    const KtGeMatrix3d motion = KtGeMatrix3d::translation(KtGeVector3d(-4, 1, 2))
                                * KtGeMatrix3d::rotation(0.7, KtGeVector3d(1, 1, 0))
                                * KtGeMatrix3d::scaling(2.0);
    KtGeSphere moved(original);
    moved.transformBy(motion);
    EXPECT_NEAR(moved.radius(), 3.0, kPvGeTestTol);
    const KtGePoint2d params[] = {{0, 0.2}, {0.4, 1.1}, {-0.5, 2.0}};
    for (const KtGePoint2d &q : params)
        expectPointNear(moved.evalPoint(q), motion * original.evalPoint(q), kPvGeTestTol);

    // A reflection keeps the point set and the patch, with longitudes mirrored.
    KtGeSphere mirrored(original);
    const KtGeMatrix3d mirror =
            KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d(0, 1, 0), KtGeVector3d(1, 1, 0)));
    mirrored.transformBy(mirror);
    EXPECT_TRUE(mirrored.isOuterNormal());
    // Only membership is compared here, because mirrored longitudes mean that the same parameters
    // no longer give the mirrored point.
    for (const KtGePoint2d &q : params)
        EXPECT_TRUE(mirrored.isOn(mirror * original.evalPoint(q)));
    // Longitude -1.0 is outside the original range of 0.2 to 2.0, so its image must be off the
    // mirrored patch. This shows that the limits moved too.
    EXPECT_FALSE(mirrored.isOn(mirror * original.evalPoint(KtGePoint2d(0.3, -1.0))));

    // A non-uniform scaling cannot keep a sphere; the object stays as it was.
    KtGeSphere squashed(original);
    KtGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    squashed.transformBy(stretch);
    EXPECT_TRUE(squashed.isEqualTo(original));
}
