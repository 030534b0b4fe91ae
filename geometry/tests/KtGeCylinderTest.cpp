// Cylinders: parameters, the patch limits, normals, closest points, transformation and line
// intersection.
#include "KtGeCylinder.h"

#include "KtGeCylinderImp.h"
#include "KtGeInterval.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeRay3d.h"
#include "KtGeSurfaceTestUtil.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KtGeSurfaceTest;

namespace {

// Gives the tests access to setters and queries of the implementation that the facade does not
// offer. The cast is unchecked and relies on the entity being a cylinder. The reference points at
// the object the cylinder itself uses, so a change made through it is visible through the facade.
KtGeCylinderImp &cylinderImp(KtGeCylinder &cylinder)
{
    return *static_cast<KtGeCylinderImp *>(
            KtGeImpEntity3d::getImpl(static_cast<KtGeEntity3d *>(&cylinder)));
}

/// Radius 2 about the Z axis through the origin, reference X, heights [-5, 5], full turn.
KtGeCylinder zCylinder(double startAngle = -kPi, double endAngle = kPi,
                       const KtGeInterval &height = KtGeInterval(-5.0, 5.0))
{
    return KtGeCylinder(2.0, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis, KtGeVector3d::kXAxis,
                        height, startAngle, endAngle);
}

// With the default radius the point lies on the surface of zCylinder(); another radius gives a
// point at the same angle and height but off the surface.
KtGePoint3d atAngle(double angle, double z, double radius = 2.0)
{
    return KtGePoint3d(radius * std::cos(angle), radius * std::sin(angle), z);
}

} // namespace

TEST(KtGeCylinder, DefaultCylinder)
{
    KtGeCylinder cylinder;
    EXPECT_EQ(cylinder.type(), KtGe::kCylinder);
    EXPECT_DOUBLE_EQ(cylinder.radius(), 2.0);
    expectVectorNear(cylinder.axisOfSymmetry(), KtGeVector3d(0, 1, 0), 1e-12);
    expectVectorNear(cylinder.refAxis(), KtGeVector3d(1, 0, 0), 1e-12);
    double start = 0.0, end = 0.0;
    cylinder.getAngles(start, end);
    EXPECT_DOUBLE_EQ(start, -kPi);
    EXPECT_DOUBLE_EQ(end, kPi);
    KtGeInterval height;
    cylinder.getHeight(height);
    EXPECT_TRUE(height.isUnBounded());
    // W = Y x X = -Z, so a quarter turn goes to -Z.
    expectPointNear(cylinder.evalPoint(KtGePoint2d(0, 0)), KtGePoint3d(2, 0, 0), 1e-12);
    // The first parameter is the height divided by the radius, the second the angle. Here u = 1
    // gives a height of 1 * 2 = 2 along the Y axis, and the quarter turn supplies z = -2.
    expectPointNear(cylinder.evalPoint(KtGePoint2d(1, kPi / 2)), KtGePoint3d(0, 2, -2), 1e-12);
    EXPECT_DOUBLE_EQ(cylinder.heightAt(1.5), 3.0);
    // The angles -pi to pi make a full turn, which closes the surface in V. U runs along the axis,
    // so the surface stays open in that direction.
    EXPECT_TRUE(cylinder.isClosed());
    EXPECT_TRUE(cylinder.isClosedInV());
    EXPECT_FALSE(cylinder.isClosedInU());
}

TEST(KtGeCylinder, PointsFromOwnParametersAreOnAndInvertBack)
{
    // A tilted cylinder with a negative radius field: parameters use the absolute radius.
    KtGeCylinder cylinder(3.0, KtGePoint3d(1, -2, 4), KtGeVector3d(1, 1, 1), KtGeVector3d(1, -1, 0),
                          KtGeInterval(-6.0, 9.0), -kPi, kPi);
    // Makes the stored radius negative, while radius() goes on reporting the absolute value 3.
    cylinderImp(cylinder).setIsOuterNormal(false);
    EXPECT_DOUBLE_EQ(cylinder.radius(), 3.0);

    // Heights [-6, 9] over radius 3 give u in [-2, 3], so the last two cases sit on the upper and
    // lower height bound. The case at angle pi checks that the inverse answers pi there and not
    // -pi.
    const struct
    {
        const char *name;
        double u, v;
    } cases[] = {
            {"origin ring", 0.0, 0.0},    {"quarter turn up", 1.5, kPi / 2},
            {"below origin", -1.9, -2.0}, {"far side gives pi", 2.0, kPi},
            {"upper bound", 3.0, 0.3},    {"lower bound", -2.0, -kPi / 2},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGePoint3d p = cylinder.evalPoint(KtGePoint2d(c.u, c.v));
        // Starts far outside the parameter range, so an output that was not written fails the
        // comparison below.
        KtGePoint2d param(99, 99);
        EXPECT_TRUE(cylinder.isOn(p));
        EXPECT_TRUE(cylinder.isOn(p, param));
        EXPECT_NEAR(param.x, c.u, 1e-12);
        EXPECT_NEAR(param.y, c.v, 1e-12);
        const KtGePoint2d back = cylinder.paramOf(p);
        EXPECT_NEAR(back.x, c.u, 1e-12);
        EXPECT_NEAR(back.y, c.v, 1e-12);
        // heightAt() must turn u back into a length: the result is compared with the distance from
        // the origin measured along the axis, for example 1.5 * 3 = 4.5 for the second case.
        EXPECT_NEAR(cylinder.heightAt(back.x),
                    (p - cylinder.origin()).dotProduct(cylinder.axisOfSymmetry()), 1e-12);

        const KtGeVector3d normal = normalAt(cylinder, KtGePoint2d(c.u, c.v));
        // The default tolerance lies between the two offsets: 1e-6 off the surface is rejected,
        // 1e-11 is accepted.
        EXPECT_FALSE(cylinder.isOn(p + 1e-6 * normal));
        EXPECT_TRUE(cylinder.isOn(p + 1e-11 * normal));
    }

    // Beyond the height bounds.
    EXPECT_FALSE(cylinder.isOn(cylinder.evalPoint(KtGePoint2d(3.01, 0.0))));
    // The height here is -2.01 * 3 = -6.03, just under the bound of -6; the check before it
    // reaches 9.03 against a bound of 9.
    EXPECT_FALSE(cylinder.isOn(cylinder.evalPoint(KtGePoint2d(-2.01, 0.0))));
    // A point on the axis has angle 0.
    EXPECT_DOUBLE_EQ(cylinder.paramOf(cylinder.origin()).y, 0.0);
}

TEST(KtGeCylinder, AngularRangeOfThePatch)
{
    // The reported angle has to lie in the patch's own range, not in the range atan2 would give.
    // For [0, 2pi] an angle of -pi/2 comes back as 3pi/2. For [pi/2, 3pi/2], -2.0 becomes about
    // 4.28 and is inside, while 0.2 becomes about 6.48 and stays outside even after the added
    // turn.
    const struct
    {
        const char *name;
        double start, end, angle;
        bool on;
        double param;
    } cases[] = {
            {"inside quarter", 0.0, kPi / 2, 0.5, true, 0.5},
            {"before start", 0.0, kPi / 2, -0.01, false, 0},
            {"after end", 0.0, kPi / 2, kPi / 2 + 0.01, false, 0},
            // Ranges outside (-pi, pi]: the angle is taken a whole turn on.
            {"second half of [0, 2pi]", 0.0, 2 * kPi, -kPi / 2, true, 3 * kPi / 2},
            {"lower left of [pi/2, 3pi/2]", kPi / 2, 3 * kPi / 2, -2.0, true, 2 * kPi - 2.0},
            {"right of [pi/2, 3pi/2]", kPi / 2, 3 * kPi / 2, 0.2, false, 0},
            {"-pi names pi", -kPi, 0.0, kPi, true, -kPi},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeCylinder cylinder = zCylinder(c.start, c.end);
        KtGePoint2d param(0, 0);
        EXPECT_EQ(cylinder.isOn(atAngle(c.angle, 1.0), param), c.on);
        if (c.on) {
            EXPECT_NEAR(param.y, c.param, 1e-12);
            // Evaluating the shifted angle must lead back to the same point, since a whole turn
            // changes nothing in space.
            expectPointNear(cylinder.evalPoint(param), atAngle(c.angle, 1.0), 1e-12);
        }
    }
}

TEST(KtGeCylinder, SettersKeepSenseAndOrder)
{
    KtGeCylinder cylinder;
    // The sign of the argument is dropped and the sense of the normal is kept: -5 on an outward
    // cylinder leaves it outward, and 7 on an inward one below leaves it inward.
    cylinder.setRadius(-5);
    EXPECT_TRUE(cylinder.isOuterNormal());
    EXPECT_DOUBLE_EQ(cylinder.radius(), 5.0);
    cylinderImp(cylinder).setIsOuterNormal(false);
    cylinder.setRadius(7);
    EXPECT_FALSE(cylinder.isOuterNormal());
    EXPECT_DOUBLE_EQ(cylinder.radius(), 7.0);
    // isOuterNormal() combines the sign of the radius with the reversal flag, so reversing a
    // cylinder with a negative radius makes it outward again.
    cylinder.reverseNormal();
    EXPECT_TRUE(cylinder.isOuterNormal());

    // Angles given in falling order are stored in rising order; setHeight() below treats [4, -2]
    // in the same way. Code that reads them back can rely on start <= end.
    cylinder.setAngles(1, -1);
    double start = 0.0, end = 0.0;
    cylinder.getAngles(start, end);
    EXPECT_DOUBLE_EQ(start, -1.0);
    EXPECT_DOUBLE_EQ(end, 1.0);
    EXPECT_FALSE(cylinder.isClosed());

    cylinder.setHeight(KtGeInterval(4.0, -2.0));
    KtGeInterval height;
    cylinder.getHeight(height);
    EXPECT_DOUBLE_EQ(height.lowerBound(), -2.0);
    EXPECT_DOUBLE_EQ(height.upperBound(), 4.0);

    // A value constructor stores a non-negative radius whatever the sign passed.
    EXPECT_TRUE(KtGeCylinder(-3.0, KtGePoint3d::kOrigin, KtGeVector3d::kZAxis).isOuterNormal());
}

TEST(KtGeCylinder, FullSetKeepsTheReferenceAxis)
{
    KtGeCylinder cylinder;
    // The two directions are not perpendicular. The reference axis is kept and normalised, and the
    // axis of symmetry gives way: (1, 0, 1) without its part along X is (0, 0, 1).
    cylinder.set(1.0, KtGePoint3d::kOrigin, KtGeVector3d(1, 0, 1), KtGeVector3d(2, 0, 0),
                 KtGeInterval(), 0.0, 1.0);
    expectVectorNear(cylinder.refAxis(), KtGeVector3d(1, 0, 0), 1e-12);
    expectVectorNear(cylinder.axisOfSymmetry(), KtGeVector3d(0, 0, 1), 1e-12);

    // The axis is parallel to the reference axis, so removing the common part leaves nothing. The
    // axis of symmetry then becomes a perpendicular of the reference axis.
    cylinder.set(1.0, KtGePoint3d::kOrigin, KtGeVector3d(0, 3, 0), KtGeVector3d(0, 1, 0),
                 KtGeInterval(), 0.0, 1.0);
    expectVectorNear(cylinder.refAxis(), KtGeVector3d(0, 1, 0), 1e-12);
    expectVectorNear(cylinder.axisOfSymmetry(), KtGeVector3d(0, 1, 0).perpVector(), 1e-12);
}

// The radius sign and the reversal flag each turn the normal round once, so having both cancels
// out. At angle pi/2 the outward direction is +Y, which makes the four expected vectors plain
// signs of Y.
TEST(KtGeCylinder, NormalFollowsRadiusSignAndFlag)
{
    const struct
    {
        const char *name;
        bool outer, reversed;
        KtGeVector3d expected;
    } cases[] = {
            {"outer", true, false, {0, 1, 0}},
            {"inner field", false, false, {0, -1, 0}},
            {"outer reversed", true, true, {0, -1, 0}},
            {"inner reversed", false, true, {0, 1, 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCylinder cylinder = zCylinder();
        cylinderImp(cylinder).setIsOuterNormal(c.outer);
        if (c.reversed)
            cylinder.reverseNormal();
        KtArray<KtGeVector3d> derivs;
        // Although one derivative is requested, this overload must leave the array as it came in,
        // so a recognisable entry is placed in it and looked for afterwards.
        derivs.append(KtGeVector3d(7, 8, 9));
        KtGeVector3d normal;
        expectPointNear(cylinder.evalPoint(KtGePoint2d(0.5, kPi / 2), 1, derivs, normal),
                        KtGePoint3d(0, 2, 1), 1e-12);
        expectVectorNear(normal, c.expected, 1e-12);
        ASSERT_EQ(derivs.length(), 1);
        expectVectorNear(derivs[0], KtGeVector3d(7, 8, 9), 1e-12);
    }
}

TEST(KtGeCylinder, EnvelopeAndRadialProjection)
{
    const KtGeCylinder cylinder = zCylinder(0.0, 1.0, KtGeInterval(-4.0, 6.0));
    KtGeInterval u, v;
    cylinder.getEnvelope(u, v);
    // The envelope is given in parameters, not lengths: heights [-4, 6] divided by radius 2 become
    // [-2, 3]. The angles pass through unchanged.
    EXPECT_DOUBLE_EQ(u.lowerBound(), -2.0);
    EXPECT_DOUBLE_EQ(u.upperBound(), 3.0);
    EXPECT_DOUBLE_EQ(v.lowerBound(), 0.0);
    EXPECT_DOUBLE_EQ(v.upperBound(), 1.0);
    zCylinder(0.0, 1.0, KtGeInterval()).getEnvelope(u, v);
    EXPECT_TRUE(u.isUnBounded());

    const auto &imp = cylinderImp(const_cast<KtGeCylinder &>(cylinder));
    KtGePoint3d projected;
    // The angular range is not consulted.
    ASSERT_TRUE(imp.project(KtGePoint3d(0, -5, 2), projected));
    // The query keeps its height and moves radially from distance 5 to distance 2 from the axis.
    expectPointNear(projected, KtGePoint3d(0, -2, 2), 1e-12);
    // A point on the axis has no radial direction to move along, so there is no projection. The
    // next query fails for another reason: its height of 7 lies beyond the bound of 6.
    EXPECT_FALSE(imp.project(KtGePoint3d(0, 0, 2), projected));
    EXPECT_FALSE(imp.project(KtGePoint3d(3, 0, 7), projected));
}

TEST(KtGeCylinder, ClosestPointOfThePatch)
{
    // A quarter patch with both directions bounded, so the nearest point may lie inside, on an
    // edge or at a corner.
    const KtGeCylinder patch = zCylinder(0.0, kPi / 2, KtGeInterval(-1.0, 3.0));

    // Height and angle are clamped separately: a query at height 7 goes to 3, and one at angle
    // -0.4 goes to 0. For the query across the axis at pi + 0.7, about 3.84, the gap to the end
    // pi/2 is about 2.27 and the gap to the start, taken round the other way, about 2.44, so the
    // end is chosen.
    const struct
    {
        const char *name;
        KtGePoint3d query;
        KtGePoint3d expected;
    } cases[] = {
            {"outside, in range", atAngle(0.3, 1.0, 5.0), atAngle(0.3, 1.0)},
            {"inside, in range", atAngle(1.2, 2.0, 0.5), atAngle(1.2, 2.0)},
            {"above the top", atAngle(0.3, 7.0, 3.0), atAngle(0.3, 3.0)},
            {"before the start angle", atAngle(-0.4, 0.0), KtGePoint3d(2, 0, 0)},
            // Seen from across the axis the nearer end of the range wins.
            {"across the axis", atAngle(kPi + 0.7, 0.0, 4.0), atAngle(kPi / 2, 0.0)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectPointNear(patch.closestPointTo(c.query), c.expected, 1e-12);
        EXPECT_NEAR(patch.distanceTo(c.query), c.query.distanceTo(c.expected), 1e-12);
    }

    // Against a dense sample of the patch: never farther than the best sample.
    const KtGePoint3d queries[] = {{-3, -1, 5}, {0.4, 3, -2}, {1, 1, 1}, {-0.5, 0.2, 0}};
    for (const KtGePoint3d &q : queries) {
        SCOPED_TRACE(testing::Message() << "query " << q.x << ", " << q.y << ", " << q.z);
        // The sampled u range [-0.5, 1.5] is the height range [-1, 3] divided by the radius 2; it
        // has to change together with the patch above.
        expectNearestOfPatch(patch, q, sampledDistance(patch, q, -0.5, 1.5, 0.0, kPi / 2));
    }
}

TEST(KtGeCylinder, IntersectWithLinesRaysAndSegments)
{
    const KtGeCylinder cylinder = zCylinder();
    // Each case holds the expected count followed by up to two points. The slanted line satisfies
    // z = x and therefore meets the surface at x = -2 and x = 2. A line lying along the surface
    // has no isolated crossing, so the points where it passes the height bounds -5 and 5 are
    // expected instead; the segment from z = 0 to z = 9 passes just one of them. With an offset of
    // 3e-11 the squared distance exceeds 4 by about 1.2e-10.
    const LineCase cases[] = {
            {"through the axis",
             KtGeLine3d(KtGePoint3d(5, 0, 1), KtGeVector3d(-1, 0, 0)),
             2,
             {2, 0, 1},
             {-2, 0, 1}},
            {"slanted",
             KtGeLine3d(KtGePoint3d(-4, 0, -4), KtGePoint3d(4, 0, 4)),
             2,
             {-2, 0, -2},
             {2, 0, 2}},
            {"tangent", KtGeLine3d(KtGePoint3d(2, -3, 0), KtGeVector3d(0, 1, 0)), 1, {2, 0, 0}, {}},
            {"missing", KtGeLine3d(KtGePoint3d(2.5, -3, 0), KtGeVector3d(0, 1, 0)), 0, {}, {}},
            {"beyond the height",
             KtGeLine3d(KtGePoint3d(5, 0, 6), KtGeVector3d(1, 0, 0)),
             0,
             {},
             {}},
            {"segment ending inside",
             KtGeLineSeg3d(KtGePoint3d(5, 0, 1), KtGePoint3d(0, 0, 1)),
             1,
             {2, 0, 1},
             {}},
            {"ray from inside",
             KtGeRay3d(KtGePoint3d(0, 0, 1), KtGeVector3d(0, -1, 0)),
             1,
             {0, -2, 1},
             {}},
            {"parallel on the surface",
             KtGeLine3d(KtGePoint3d(0, 2, 0), KtGeVector3d(0, 0, 1)),
             2,
             {0, 2, -5},
             {0, 2, 5}},
            // A squared-distance equality fails here although the line is within tolerance.
            {"parallel within tolerance",
             KtGeLine3d(KtGePoint3d(2 + 3e-11, 0, 0), KtGeVector3d(0, 0, -1)),
             2,
             {2 + 3e-11, 0, -5},
             {2 + 3e-11, 0, 5}},
            {"parallel segment covering one bound",
             KtGeLineSeg3d(KtGePoint3d(0, -2, 0), KtGePoint3d(0, -2, 9)),
             1,
             {0, -2, 5},
             {}},
            {"parallel inside", KtGeLine3d(KtGePoint3d(1, 0, 0), KtGeVector3d(0, 0, 1)), 0, {}, {}},
            {"parallel just outside",
             KtGeLine3d(KtGePoint3d(2 + 1e-8, 0, 0), KtGeVector3d(0, 0, 1)),
             0,
             {},
             {}},
    };
    expectLineIntersections(cylinder, cases);

    // A line on the surface of a cylinder without height bounds has no isolated points.
    int count = -1;
    // The count starts at -1 so that the zero below shows it was written although the call answers
    // false.
    KtGePoint3d p1, p2;
    EXPECT_FALSE(zCylinder(-kPi, kPi, KtGeInterval())
                         .intersectWith(KtGeLine3d(KtGePoint3d(0, 2, 0), KtGeVector3d(0, 0, 1)),
                                        count, p1, p2));
    EXPECT_EQ(count, 0);
}

TEST(KtGeCylinder, IntersectionAngleFilterBounds)
{
    // Each bound of the angular range, approached from inside and from outside, by a line
    // crossing the axis and by a line along the axis.
    const struct
    {
        const char *name;
        // The angle is moved 1e-3 to either side of a bound, far more than the tolerance. For the
        // range [pi/2, 3pi/2], -pi/2 - 1e-3 plus a whole turn is 3pi/2 - 1e-3 and counts as
        // inside.
        double start, end, angle;
        bool hit;
    } cases[] = {
            {"start, inside", 0.0, kPi / 2, 1e-3, true},
            {"start, outside", 0.0, kPi / 2, -1e-3, false},
            {"end, inside", 0.0, kPi / 2, kPi / 2 - 1e-3, true},
            {"end, outside", 0.0, kPi / 2, kPi / 2 + 1e-3, false},
            {"range past pi, inside", kPi / 2, 3 * kPi / 2, -kPi / 2 - 1e-3, true},
            {"range past pi, outside", kPi / 2, 3 * kPi / 2, -kPi / 2 + 1e-3, false},
            {"start -pi, angle pi", -kPi, 0.0, kPi, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeCylinder cylinder = zCylinder(c.start, c.end);
        const KtGePoint3d target = atAngle(c.angle, 1.0);
        int count = -1;
        KtGePoint3d p1, p2;
        // From far outside through the target towards the axis: the first crossing is it.
        const KtGeLineSeg3d radial(atAngle(c.angle, 1.0, 6.0), KtGePoint3d(0, 0, 1));
        EXPECT_EQ(cylinder.intersectWith(radial, count, p1, p2), c.hit);
        if (c.hit)
            expectPointNear(p1, target, 1e-9);

        // A line lying on the surface meets both height bounds, so it counts two points when its
        // angle is in range and none otherwise. This takes a different route from the radial
        // crossing and needs the same angle filter.
        const KtGeLine3d along(target, KtGeVector3d(0, 0, 1));
        EXPECT_EQ(cylinder.intersectWith(along, count, p1, p2), c.hit);
        EXPECT_EQ(count, c.hit ? 2 : 0);
    }
}

TEST(KtGeCylinder, EqualityCopyAndTransformation)
{
    KtGeCylinder cylinder = zCylinder(0.0, 2.0, KtGeInterval(-1.0, 3.0));
    KtGeCylinder copy(cylinder);
    EXPECT_TRUE(copy.isEqualTo(cylinder));
    copy.reverseNormal();
    EXPECT_TRUE(copy.isEqualTo(cylinder)); // the flag is not compared
    EXPECT_FALSE(copy.isNormalReversed() == cylinder.isNormalReversed());
    // The sign of the radius is part of the comparison, unlike the flag reversed above.
    cylinderImp(copy).setIsOuterNormal(false);
    EXPECT_FALSE(copy.isEqualTo(cylinder)); // signed radius differs
    KtGeCylinder assigned;
    assigned = copy;
    // The copy was reversed before the assignment, so this shows that the flag travels with it.
    EXPECT_TRUE(assigned.isNormalReversed());
    EXPECT_TRUE(assigned.isEqualTo(copy));

    // The last two cases include a reflection, which changes the handedness of space; the first
    // two keep it. Each of the four keeps a circular section circular.
    const struct
    {
        const char *name;
        KtGeMatrix3d xform;
    } cases[] = {
            {"rotation and move",
             KtGeMatrix3d::rotation(0.7, KtGeVector3d(1, 2, 3), KtGePoint3d(1, 0, -1))},
            {"uniform scaling", KtGeMatrix3d::scaling(2.5, KtGePoint3d(1, 2, 3))},
            {"mirror",
             KtGeMatrix3d().setToMirroring(KtGePlane(KtGePoint3d(0, 0, 1), KtGeVector3d(1, 1, 0)))},
            {"point reflection", KtGeMatrix3d::scaling(-1.0)},
    };

    // With heights [-1, 3] and radius 2, u runs over [-0.5, 1.5] and the angle over [0, 2]. The
    // points include the corner of the angular range at 0, its end at 2 and the upper height bound
    // at 1.5.
    const KtGePoint2d params[] = {{0, 0}, {1.2, 0.5}, {-0.4, 2.0}, {1.5, 1.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCylinder moved(cylinder);
        moved.transformBy(c.xform);
        EXPECT_EQ(moved.isOuterNormal(), cylinder.isOuterNormal());
        for (const KtGePoint2d &uv : params) {
            const KtGePoint3d image = c.xform * cylinder.evalPoint(uv);
            EXPECT_TRUE(moved.isOn(image));
            KtGeVector3d n0, n1;
            KtArray<KtGeVector3d> derivs;
            cylinder.evalPoint(uv, 0, derivs, n0);
            KtGePoint2d movedParam;
            // The image is located again on the moved cylinder instead of reusing uv, because a
            // transformation may give the same point another parameter.
            ASSERT_TRUE(moved.isOn(image, movedParam));
            moved.evalPoint(movedParam, 0, derivs, n1);
            // Scaling changes the length of the carried normal, so it is normalised before the
            // comparison. Carrying a normal like an ordinary vector works here because these
            // transformations preserve right angles.
            expectVectorNear(n1, (c.xform * n0).normal(), 1e-9);
        }
    }

    // A non-uniform scaling would make an elliptic cylinder: the cylinder stays as it was.
    KtGeMatrix3d stretch;
    // Stretches X alone by 3, which would turn the circular section into an ellipse with radii 6
    // and 2.
    stretch(0, 0) = 3.0;
    KtGeCylinder kept(cylinder);
    kept.transformBy(stretch);
    EXPECT_TRUE(kept.isEqualTo(cylinder));
}
