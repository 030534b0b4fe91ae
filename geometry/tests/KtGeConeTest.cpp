// Cones: the default cone, parameters, apex clamping of the height, normals, projection, closest
// points, transformation and line intersection.
#include "KtGeCone.h"

#include "KtGeConeImp.h"
#include "KtGeInterval.h"
#include "KtGeLine3d.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGeSurfaceTestUtil.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KtGeSurfaceTest;

namespace {

// The sine and cosine used for this cone differ from the thirteenth decimal on, so the apex height
// 2 * 0.7071067811866878 / 0.7071067811864074 comes out a little above 2. Comparing with a plain
// 2.0 would break the 1e-15 checks below.
constexpr double kApexHeight = 2.000000000000793; // of the default cone

// Gives the tests access to operations they call on the implementation object, such as project.
// The downcast is unchecked, so the entity passed in must really hold a KtGeConeImp, and the
// reference must not outlive the cone.
const KtGeConeImp &coneImp(const KtGeCone &cone)
{
    return *static_cast<const KtGeConeImp *>(
            KtGeImpEntity3d::getImpl(static_cast<const KtGeEntity3d *>(&cone)));
}

/// Half angle asin 0.6 opening away from the apex, which lies 4 below the base centre (1, 2, 3);
/// heights [-3, 2].
KtGeCone tiltedCone(double startAngle = -kPi, double endAngle = kPi)
{
    // The radius changes by 0.6 / 0.8 = 0.75 per unit of height, so it runs from 3 - 3 * 0.75 =
    // 0.75 at the bottom to 3 + 2 * 0.75 = 4.5 at the top, and the height range stays clear of the
    // apex. The axis (0, 1, 1) is passed without unit length, yet heights are real distances along
    // it.
    return KtGeCone(0.8, 0.6, KtGePoint3d(1, 2, 3), 3.0, KtGeVector3d(0, 1, 1),
                    KtGeVector3d(1, 0, 0), KtGeInterval(-3.0, 2.0), startAngle, endAngle);
}

} // namespace

TEST(KtGeCone, DefaultCone)
{
    const KtGeCone cone;
    EXPECT_EQ(cone.type(), KtGe::kCone);
    EXPECT_DOUBLE_EQ(cone.halfAngle(), -0.7853981633972501);
    EXPECT_DOUBLE_EQ(cone.baseRadius(), 2.0);
    expectVectorNear(cone.refAxis(), KtGeVector3d(-1, 0, 0), 1e-12);
    expectVectorNear(cone.axisOfSymmetry(), KtGeVector3d(0, 1, 0), 1e-12);
    expectPointNear(cone.apex(), KtGePoint3d(0, kApexHeight, 0), 1e-12);
    KtGeInterval height;
    // The height range runs from the base circle to the apex, so the default cone is a full tip
    // without a flat top.
    cone.getHeight(height);
    EXPECT_DOUBLE_EQ(height.lowerBound(), 0.0);
    EXPECT_NEAR(height.upperBound(), kApexHeight, 1e-15);
    expectPointNear(cone.evalPoint(KtGePoint2d(0, 0)), KtGePoint3d(-2, 0, 0), 1e-12);
    // The first parameter is scaled by the base radius: u = 1 gives height 1 * 2 * 0.7071 = 1.4142
    // and radius 2 - 1.4142 = 0.5858. At angle 0 the point lies along the reference axis, here -X,
    // hence the negative x.
    expectPointNear(cone.evalPoint(KtGePoint2d(1, 0)),
                    KtGePoint3d(-0.5857864376271853, 1.4142135623733756, 0), 1e-12);
    EXPECT_TRUE(cone.isOuterNormal());
    EXPECT_TRUE(cone.isClosed());
    // V is the angle and covers a whole turn, so it closes. U runs along the ruling and has two
    // distinct ends.
    EXPECT_TRUE(cone.isClosedInV());
    EXPECT_FALSE(cone.isClosedInU());
}

// Takes points the cone evaluates itself and requires isOn and paramOf to return the same
// parameters, then checks the normal at each point against differences of neighbouring points.
TEST(KtGeCone, PointsFromOwnParametersAreOnAndInvertBack)
{
    const KtGeCone cone = tiltedCone();
    KtGeInterval height;
    cone.getHeight(height);
    EXPECT_DOUBLE_EQ(height.lowerBound(), -3.0);
    EXPECT_DOUBLE_EQ(height.upperBound(), 2.0);

    // With base radius 3 and cosine 0.8, a height h belongs to u = h / 2.4, so 2.0 / 2.4 and -3.0
    // / 2.4 sit exactly on the height bounds and must still count as on. At angle pi both ends of
    // the range describe the same ruling, and the answer has to be +pi, not -pi.
    const struct
    {
        const char *name;
        double u, v;
    } cases[] = {
            {"base circle", 0.0, 0.0},       {"quarter turn up", 0.5, kPi / 2},
            {"near the bottom", -1.2, -2.0}, {"far side gives pi", 0.8, kPi},
            {"top bound", 2.0 / 2.4, 0.3},   {"bottom bound", -3.0 / 2.4, -kPi / 2},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGePoint2d uv(c.u, c.v);
        const KtGePoint3d p = cone.evalPoint(uv);
        EXPECT_NEAR(cone.heightAt(c.u), (p - cone.baseCenter()).dotProduct(cone.axisOfSymmetry()),
                    1e-12);
        // The start value 99 lies outside both parameter ranges, so a call that returned true
        // without writing the parameters would be noticed.
        KtGePoint2d param(99, 99);
        EXPECT_TRUE(cone.isOn(p));
        EXPECT_TRUE(cone.isOn(p, param));
        EXPECT_NEAR(param.x, c.u, 1e-12);
        EXPECT_NEAR(param.y, c.v, 1e-12);
        const KtGePoint2d back = cone.paramOf(p);
        EXPECT_NEAR(back.x, c.u, 1e-12);
        EXPECT_NEAR(back.y, c.v, 1e-12);

        // The outer normal is perpendicular to the ruling and the circle and leaves the axis.
        const KtGeVector3d n = normalAt(cone, uv);
        EXPECT_NEAR(n.length(), 1.0, 1e-12);
        // A step in u stays on the same straight ruling, so the difference is exactly along it
        // whatever the step length. It may leave the height range, because evalPoint does not
        // clamp.
        EXPECT_NEAR(n.dotProduct(cone.evalPoint(KtGePoint2d(c.u + 1, c.v)) - p), 0.0, 1e-12);
        // The chord between v - 0.1 and v + 0.1 is parallel to the circle's tangent at v, so the
        // product vanishes exactly. A one-sided difference would leave an error far above 1e-12.
        EXPECT_NEAR(n.dotProduct(cone.evalPoint(KtGePoint2d(c.u, c.v + 0.1))
                                 - cone.evalPoint(KtGePoint2d(c.u, c.v - 0.1))),
                    0.0, 1e-12);
        const KtGeVector3d radial = cone.evalPoint(KtGePoint2d(c.u, c.v)) - cone.baseCenter();
        // orthoProject removes the part along the axis, leaving the direction from the axis to the
        // point. A positive product therefore means that the normal points outwards.
        EXPECT_GT(n.dotProduct(radial.orthoProject(cone.axisOfSymmetry())), 0.0);
        EXPECT_FALSE(cone.isOn(p + 1e-6 * n));
    }
    // u = 0.85 is height 2.04, just over the bound 2, and u = -1.3 is height -3.12, just under -3.
    // Both points lie on the endless cone, so the height check alone must reject them.
    EXPECT_FALSE(cone.isOn(cone.evalPoint(KtGePoint2d(0.85, 0.0)))); // above the top
    EXPECT_FALSE(cone.isOn(cone.evalPoint(KtGePoint2d(-1.3, 0.0)))); // below the bottom

    // A patch: the angle goes modulo whole turns, points outside the range are off.
    const KtGeCone patch = tiltedCone(kPi / 2, 3 * kPi / 2);
    // The patch covers about 1.571 to 4.712. An angle of 4.0 is the same direction as 4.0 - 2 pi =
    // -2.283, so the result must be moved by a whole turn into the patch's own range, while 1.5
    // fits under no whole turn.
    KtGePoint2d param;
    EXPECT_TRUE(patch.isOn(patch.evalPoint(KtGePoint2d(0.2, 4.0)), param));
    EXPECT_NEAR(param.y, 4.0, 1e-12);
    EXPECT_FALSE(patch.isOn(patch.evalPoint(KtGePoint2d(0.2, 1.5))));
}

TEST(KtGeCone, HeightIsClampedAtTheApex)
{
    // The apex height is -radius * cosine / sine, for 0.8 and 0.6 with radius 2 that is -2 / 0.75
    // = -2.667. An unbounded interval becomes the stretch between base and apex, bounds past the
    // apex move to it, reversed bounds are put in order, and an interval wholly beyond the apex
    // shrinks to the apex height itself.
    const struct
    {
        const char *name;
        double cosine, sine;
        KtGeInterval height;
        double lower, upper;
    } cases[] = {
            {"apex above, unbounded", 0.7071067811866878, -0.7071067811864074, KtGeInterval(), 0.0,
             kApexHeight},
            {"apex above, [-5, 5]", 0.7071067811866878, -0.7071067811864074,
             KtGeInterval(-5.0, 5.0), -5.0, kApexHeight},
            {"apex below, unbounded", 0.8, 0.6, KtGeInterval(), -2.0 / 0.75, 0.0},
            {"apex below, [-10, 2]", 0.8, 0.6, KtGeInterval(-10.0, 2.0), -2.0 / 0.75, 2.0},
            {"apex below, reversed", 0.8, 0.6, KtGeInterval(3.0, -1.0), -1.0, 3.0},
            {"apex below, all beyond it", 0.8, 0.6, KtGeInterval(-9.0, -5.0), -2.0 / 0.75,
             -2.0 / 0.75},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeCone cone(c.cosine, c.sine, KtGePoint3d::kOrigin, 2.0, KtGeVector3d::kZAxis,
                            KtGeVector3d::kXAxis, c.height, -kPi, kPi);
        KtGeInterval height;
        cone.getHeight(height);
        EXPECT_NEAR(height.lowerBound(), c.lower, 1e-12);
        EXPECT_NEAR(height.upperBound(), c.upper, 1e-12);
    }

    // Bounded on one side only: the previous interval stays.
    KtGeCone cone;
    // With true the value is a lower bound, so this asks for everything above -1. Had it been
    // taken over, the lower bound would read -1 instead of 0.
    cone.setHeight(KtGeInterval(true, -1.0));
    KtGeInterval height;
    cone.getHeight(height);
    EXPECT_DOUBLE_EQ(height.lowerBound(), 0.0);
    EXPECT_NEAR(height.upperBound(), kApexHeight, 1e-15);

    // The envelope is given in parameters, not heights: the apex height divided by radius 2 and
    // cosine 0.7071 gives an upper u of about 1.414.
    KtGeInterval u, v;
    cone.getEnvelope(u, v);
    EXPECT_DOUBLE_EQ(u.lowerBound(), 0.0);
    EXPECT_NEAR(u.upperBound(), kApexHeight / 2.0 / 0.7071067811866878, 1e-12);
    EXPECT_DOUBLE_EQ(v.lowerBound(), -kPi);

    // A negative radius is stored as its absolute value, and swapped angles are put in ascending
    // order.
    cone.setBaseRadius(-3);
    EXPECT_DOUBLE_EQ(cone.baseRadius(), 3.0);
    cone.setAngles(1, -1);
    double start = 0.0, end = 0.0;
    cone.getAngles(start, end);
    EXPECT_DOUBLE_EQ(start, -1.0);
    EXPECT_DOUBLE_EQ(end, 1.0);
    // Closing needs a full turn: an angular range short by 1e-9 already counts as open.
    EXPECT_TRUE(KtGeCone().setAngles(-kPi, kPi).isClosed());
    EXPECT_FALSE(KtGeCone().setAngles(-kPi, kPi - 1e-9).isClosed());
}

TEST(KtGeCone, NormalsAtTheApexAndWithReversal)
{
    KtGeCone cone;
    KtArray<KtGeVector3d> derivs;
    // The array starts with an entry so the check below can tell that evaluation empties it, even
    // though one derivative is asked for.
    derivs.append(KtGeVector3d(1, 2, 3));
    KtGeVector3d normal;
    cone.evalPoint(KtGePoint2d(0, 0), 1, derivs, normal);
    // At angle 0 the outward direction is -X and the cone narrows towards +Y, so the normal is
    // tilted 45 degrees upwards.
    expectVectorNear(normal, KtGeVector3d(-std::sqrt(0.5), std::sqrt(0.5), 0), 1e-12);
    EXPECT_EQ(derivs.length(), 0);

    // The radius 2 + u * 2 * sine reaches zero at u = -1 / sine, about 1.4142. Every ruling meets
    // there and no single side normal exists, so the expected normal is the axis direction,
    // whatever angle is passed.
    const double apexU = -1.0 / -0.7071067811864074;
    expectPointNear(cone.evalPoint(KtGePoint2d(apexU, 0.4)), cone.apex(), 1e-12);
    expectVectorNear(normalAt(cone, KtGePoint2d(apexU, 0.4)), KtGeVector3d(0, 1, 0), 1e-12);

    cone.reverseNormal();
    EXPECT_FALSE(cone.isOuterNormal());
    expectVectorNear(normalAt(cone, KtGePoint2d(0, 0)),
                     KtGeVector3d(std::sqrt(0.5), -std::sqrt(0.5), 0), 1e-12);

    // A negative cosine turns the natural normal inwards.
    const KtGeCone inward(-0.8, 0.6, KtGePoint3d::kOrigin, 2.0, KtGeVector3d::kZAxis);
    // Nobody called reverseNormal on this cone; the sign of the cosine alone decides that the
    // normal faces the axis.
    EXPECT_FALSE(inward.isOuterNormal());
    const KtGePoint3d p = inward.evalPoint(KtGePoint2d(0.2, 0.0));
    EXPECT_LT(normalAt(inward, KtGePoint2d(0.2, 0.0))
                      .dotProduct((p - inward.baseCenter()).orthoProject(KtGeVector3d::kZAxis)),
              0.0);
}

TEST(KtGeCone, ParamOfAtApexHeightAndProjection)
{
    const KtGeCone cone;
    // The point is off the axis but level with the apex, where the circle has shrunk to a point
    // and the angle has no meaning. The expected angle is 0, not one computed from the offset (1,
    // 1).
    EXPECT_DOUBLE_EQ(cone.paramOf(KtGePoint3d(1, kApexHeight, 1)).y, 0.0);

    const KtGeConeImp &imp = coneImp(cone);
    KtGePoint3d projected;
    ASSERT_TRUE(imp.project(cone.apex(), projected));
    expectPointNear(projected, cone.apex(), 1e-12);

    const double apexU = 1.0 / 0.7071067811864074;

    // Cases with u above apexU lie on the other nappe, past the height range, so project must
    // treat the cone as endless in both directions rather than as the bounded patch.
    const struct
    {
        const char *name;
        KtGePoint2d onCone;
        double offset;
    } cases[] = {
            {"on the cone", {0.5, 1.0}, 0.0},
            {"beyond the apex", {apexU + 0.5, -2.0}, 0.0},
            {"off the cone", {0.5, 1.0}, 0.3},
            {"off, beyond the apex", {apexU + 1.0, 2.5}, -0.2},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGePoint3d foot = cone.evalPoint(c.onCone);
        // Moving away from the surface along its own normal does not change the foot point, so the
        // projection must return the starting point for positive and negative offsets alike.
        ASSERT_TRUE(imp.project(foot + c.offset * normalAt(cone, c.onCone), projected));
        expectPointNear(projected, foot, 1e-12);
    }
}

TEST(KtGeCone, ClosestPointOfThePatch)
{
    // Against a dense sample of the patch: never farther than the best sample.
    const KtGeCone patch = tiltedCone(0.0, kPi / 2);
    // The queries fall around the patch as well as beside it. (2, 6, 7) has height 8 / sqrt 2 =
    // 5.66, above the top bound 2, and (1, -0.8, -0.8) has height -6.6 / sqrt 2 = -4.67, beyond
    // the apex at -4.
    const KtGePoint3d queries[] = {{5, 5, 5}, {1, 0, 0}, {-3, 2, 4}, {1, -0.8, -0.8}, {2, 6, 7}};
    for (const KtGePoint3d &q : queries) {
        SCOPED_TRACE(testing::Message() << "query " << q.x << ", " << q.y << ", " << q.z);
        expectNearestOfPatch(patch, q, sampledDistance(patch, q, -1.25, 2.0 / 2.4, 0.0, kPi / 2));
    }
}

TEST(KtGeCone, IntersectWithLines)
{
    const KtGeCone cone; // apex (0, 2, 0), base radius 2 at y = 0
    // Each case gives the line, the number of hits and the points. At y = 1 the radius is 1, so
    // the line through the axis hits x = 1 and x = -1, while the segment ending on the axis gets
    // the near hit alone. A line lying in the surface shares a whole ruling and reports no points.
    // The line y = x + 1.5 meets the ruling x = 2 - y at (0.25, 1.75) and runs parallel to the
    // opposite one.
    const LineCase cases[] = {
            {"through the axis",
             KtGeLine3d(KtGePoint3d(5, 1, 0), KtGeVector3d(-1, 0, 0)),
             2,
             {1, 1, 0},
             {-1, 1, 0}},
            {"tangent", KtGeLine3d(KtGePoint3d(-4, 1, 1), KtGeVector3d(1, 0, 0)), 1, {0, 1, 1}, {}},
            {"missing", KtGeLine3d(KtGePoint3d(-4, 1, 1.5), KtGeVector3d(1, 0, 0)), 0, {}, {}},
            {"along a ruling",
             KtGeLine3d(KtGePoint3d(-2, 0, 0), KtGePoint3d(0, kApexHeight, 0)),
             0,
             {},
             {}},
            {"parallel to a ruling",
             KtGeLine3d(KtGePoint3d(0, 1.5, 0), KtGeVector3d(-1, -1, 0)),
             1,
             {0.25, 1.75, 0},
             {}},
            {"along the axis",
             KtGeLine3d(KtGePoint3d(0, -1, 0), KtGeVector3d(0, 1, 0)),
             1,
             {0, kApexHeight, 0},
             {}},
            {"other nappe only",
             KtGeLine3d(KtGePoint3d(5, 3, 0), KtGeVector3d(-1, 0, 0)),
             0,
             {},
             {}},
            {"segment ending inside",
             KtGeLineSeg3d(KtGePoint3d(-3, 1, 0), KtGePoint3d(0, 1, 0)),
             1,
             {-1, 1, 0},
             {}},
    };
    expectLineIntersections(cone, cases);

    // Each bound of the angular range, from inside and outside.
    const KtGeCone patch(0.7071067811866878, -0.7071067811864074, KtGePoint3d::kOrigin, 2.0,
                         KtGeVector3d::kYAxis, KtGeVector3d::kXAxis, KtGeInterval(), 0.0, 1.0);
    for (double angle : {1e-3, -1e-3, 1.0 - 1e-3, 1.0 + 1e-3}) {
        SCOPED_TRACE(angle);
        // evalPoint accepts angles outside the patch, so the target can lie a thousandth of a
        // radian beyond a bound. The segment starts further out and stops on the axis, so the
        // target is its one crossing with the full cone.
        const KtGePoint3d target = patch.evalPoint(KtGePoint2d(0.5, angle));
        const KtGeLineSeg3d radial(target + 3.0 * (target - KtGePoint3d(0, target.y, 0)),
                                   KtGePoint3d(0, target.y, 0));
        int count = -1;
        KtGePoint3d p1, p2;
        const bool inside = angle > 0.0 && angle < 1.0;
        EXPECT_EQ(patch.intersectWith(radial, count, p1, p2), inside);
        if (inside)
            expectPointNear(p1, target, 1e-9);
    }
}

TEST(KtGeCone, EqualityCopyAndTransformation)
{
    const KtGeCone cone = tiltedCone(0.0, 2.0);
    KtGeCone copy(cone);
    EXPECT_TRUE(copy.isEqualTo(cone));
    // Equality compares the geometry and ignores the reversed normal, while copying and assignment
    // carry the flag along. The cone with cosine -0.8 is a different one even though its other
    // inputs agree.
    copy.reverseNormal();
    EXPECT_TRUE(copy.isEqualTo(cone));
    KtGeCone assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.isNormalReversed());
    EXPECT_FALSE(KtGeCone(-0.8, 0.6, KtGePoint3d(1, 2, 3), 3.0, KtGeVector3d(0, 1, 1),
                          KtGeVector3d(1, 0, 0), KtGeInterval(-3.0, 2.0), 0.0, 2.0)
                         .isEqualTo(cone));

    const struct
    {
        const char *name;
        KtGeMatrix3d xform;
    } cases[] = {
            {"rotation and move",
             KtGeMatrix3d::rotation(0.7, KtGeVector3d(1, 2, 3), KtGePoint3d(1, 0, -1))},
            {"uniform scaling", KtGeMatrix3d::scaling(0.5, KtGePoint3d(1, 2, 3))},
            {"mirror",
             KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d(0, 0, 1), KtGeVector3d(1, 1, 0)))},
    };

    // All parameters stay inside the cone, since isOn must accept their images: u from -1.0 to 0.8
    // gives heights -2.4 to 1.92, and the angles 0 and 2.0 sit right on the angular bounds.
    const KtGePoint2d params[] = {{0, 0}, {0.5, 0.5}, {-1.0, 2.0}, {0.8, 1.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtGeCone moved(cone);
        moved.transformBy(c.xform);
        expectPointNear(moved.apex(), c.xform * cone.apex(), 1e-9);
        for (const KtGePoint2d &uv : params) {
            const KtGePoint3d image = c.xform * cone.evalPoint(uv);
            KtGePoint2d movedParam;
            // The moved cone may number its points differently, for example after mirroring, so
            // its own parameters are looked up before its normal is taken.
            ASSERT_TRUE(moved.isOn(image, movedParam));
            // Scaling by 0.5 also shortens the transformed normal, so it is brought back to unit
            // length before comparing.
            expectVectorNear(normalAt(moved, movedParam), (c.xform * normalAt(cone, uv)).normal(),
                             1e-9);
        }
    }

    // Doubling y alone would turn the circles into ellipses, which a cone with one radius cannot
    // hold. The transformation is then ignored and the cone stays as it was.
    KtGeMatrix3d stretch;
    stretch(1, 1) = 2.0;
    KtGeCone kept(cone);
    kept.transformBy(stretch);
    EXPECT_TRUE(kept.isEqualTo(cone));
}
