/*
 * Checks curves offset sideways from a base curve, mostly on the implementation class and, for
 * lifetime and sharing, through the 2D and 3D facades. Small fake lines and circles serve as
 * bases; they evaluate in closed form, so expected points, derivatives and samples can be worked
 * out by hand. An offset refers to its base and evaluates through it, so bases given straight to
 * an implementation are kept in scope for as long as it is used. The expected positions follow one
 * rule: a positive distance goes to the left of travel, seen from the tip of the normal.
 */
#include "KtGeOffsetCurve3d.h"

#include "KtGeConvert.h"
#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3d.h"
#include "KtGeOffsetCurve2d.h"
#include "KtGeOffsetCurve3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Small curve kinds that supply only evaluation, an interval and a fixed sampling.
class FakeCurve : public KtGeCurve3dImp
{
public:
    explicit FakeCurve(const KtGeInterval &range) : m_range(range) {}

    // Compares two sampled points instead of fields. Agreement at 0.5 and 1.5 pins down a line p +
    // t v, but the stored ranges are not compared. The cast yields null for an implementation that
    // is not a FakeCurve, and the && then stops before evaluating it.
    bool isEqualTo(const KtGeImpEntity3d &other, const KtGeTol &tol) const override
    {
        const auto *fake = dynamic_cast<const FakeCurve *>(&other);
        return fake && evalPoint(0.5).isEqualTo(fake->evalPoint(0.5), tol)
               && evalPoint(1.5).isEqualTo(fake->evalPoint(1.5), tol);
    }

    // Leaves the fake where it is, so a test that needs a moving base has to use a real curve, as
    // SharesItsBaseCurve does.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &) override { return *this; }

    bool isOn(const KtGePoint3d &, const KtGeTol &) const override { return false; }

    void getInterval(KtGeInterval &range) const override { range = m_range; }

    // Changes neither the evaluation nor the stored range, so reversal results seen through an
    // offset of a fake come from the offset's own bookkeeping.
    KtGeCurve3dImp &reverseParam() override { return *this; }

    KtGeCurve3dImp &setInterval() override { return *this; }

    // Accepts whatever range it is given. evalPoint in the derived fakes does not clamp to it, so
    // parameters outside the range still evaluate.
    bool setInterval(const KtGeInterval &range) override
    {
        m_range = range;
        return true;
    }

    bool isPeriodic(double &) const override { return false; }

    bool isDegenerate(KtGe::EntityId &, const KtGeTol &) const override { return false; }

    bool isDegenerate(KtGeImpEntity3d *&entity, const KtGeTol &) const override
    {
        entity = nullptr;
        return false;
    }

    using KtGeCurve3dImp::appendSamplePoints;

    // Appends five evenly spaced points, both ends included, and ignores the requested tolerance.
    // On [0, 1] the parameters are 0, 0.25, 0.5, 0.75 and 1. Existing entries in pts are kept, and
    // params may be null when the caller does not want the parameters.
    void appendSamplePoints(double from, double to, double, KtArray<KtGePoint3d> &pts,
                            KtArray<double> *params) const override
    {
        for (int i = 0; i <= 4; ++i) {
            const double t = from + i * (to - from) / 4;
            pts.append(evalPoint(t));
            if (params)
                params->append(t);
        }
    }

private:
    KtGeInterval m_range;
};

// p + t v.
class FakeLine : public FakeCurve
{
public:
    FakeLine(const KtGePoint3d &p, const KtGeVector3d &v, const KtGeInterval &range)
        : FakeCurve(range), m_p(p), m_v(v)
    {}

    KtGeImpEntity3d *copy() const override { return new FakeLine(*this); }

    using KtGeCurve3dImp::evalPoint;

    // The derivative array is emptied first, so entries left by an earlier call do not survive.
    // The first derivative is v and the higher ones are zero vectors; n = 0 leaves the array
    // empty.
    KtGePoint3d evalPoint(double t, int n, KtArray<KtGeVector3d> &derivs) const override
    {
        derivs.setLogicalLength(0);
        for (int i = 1; i <= n; ++i)
            derivs.append(i == 1 ? m_v : KtGeVector3d::kIdentity);
        return m_p + t * m_v;
    }

private:
    KtGePoint3d m_p;
    KtGeVector3d m_v;
};

// Counter-clockwise circle about the Z axis, parameter = angle.
class FakeCircle : public FakeCurve
{
public:
    FakeCircle(const KtGePoint3d &c, double r)
        : FakeCurve(KtGeInterval(0.0, 2 * kPi)), m_c(c), m_r(r)
    {}

    KtGeImpEntity3d *copy() const override { return new FakeCircle(*this); }

    using KtGeCurve3dImp::evalPoint;

    // Each differentiation of sine and cosine advances the angle by a quarter turn, so one formula
    // covers all orders. For k = 1 it gives (-r sin t, r cos t), for k = 2 (-r cos t, -r sin t).
    KtGePoint3d evalPoint(double t, int n, KtArray<KtGeVector3d> &derivs) const override
    {
        derivs.setLogicalLength(0);
        for (int k = 1; k <= n; ++k)
            derivs.append(KtGeVector3d(m_r * std::cos(t + k * kPi / 2),
                                       m_r * std::sin(t + k * kPi / 2), 0));
        return m_c + KtGeVector3d(m_r * std::cos(t), m_r * std::sin(t), 0);
    }

private:
    KtGePoint3d m_c;
    double m_r;
};

// The segment (0,0,0) -> (10,0,0) on [0, 1]; one lasting object, as an offset refers to its base.
const FakeLine &segment()
{
    static const FakeLine line(KtGePoint3d(0, 0, 0), KtGeVector3d(10, 0, 0),
                               KtGeInterval(0.0, 1.0));
    return line;
}

} // namespace

TEST(KtGeOffsetCurve3d, OffsetSideFollowsNormalAndSign)
{
    struct Case
    {
        const char *name;
        KtGeVector3d normal;
        double distance;
        // The side is normal x tangent. With travel along +X, a normal of +Z gives +Y and -Z gives
        // -Y, and a negative distance swaps the two.
        double expectedY;
    };

    const Case cases[] = {
            {"left of travel", KtGeVector3d(0, 0, 1), 2.0, 2.0},
            {"right of travel", KtGeVector3d(0, 0, 1), -2.0, -2.0},
            {"normal turned down", KtGeVector3d(0, 0, -1), 2.0, -2.0},
            {"normal made unit", KtGeVector3d(0, 0, 7), 2.0, 2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeOffsetCurve3dImp offset(segment(), c.normal, c.distance);
        // Parameter 0.3 on the ten unit segment gives x = 3; the offset must not shift the point
        // along the direction of travel.
        expectPointNear(offset.evalPoint(0.3), {3, c.expectedY, 0}, kPvGeTestTol);
    }

    KtGeOffsetCurve3dImp offset(segment(), KtGeVector3d::kZAxis, 2.0);
    // The setter keeps the length of the vector, unlike the constructor, which reduced (0, 0, 7)
    // to unit length above. The length 2 therefore multiplies the distance 2, and y becomes 4.
    offset.setNormal(KtGeVector3d(0, 0, 2));
    expectPointNear(offset.evalPoint(0.3), {3, 4, 0}, kPvGeTestTol);
}

TEST(KtGeOffsetCurve3d, CircleOffsetsInwardToTheLeft)
{
    const KtGePoint3d centre(1, 2, 0);
    const FakeCircle circle(centre, 5.0);
    // On a counter-clockwise circle the left side faces the centre, so distance 1 shrinks the
    // radius to 4 and -1 widens it to 6.
    for (double distance : {1.0, -1.0}) {
        SCOPED_TRACE(distance);
        const KtGeOffsetCurve3dImp offset(circle, KtGeVector3d::kZAxis, distance);
        for (double t : {0.0, 1.0, 4.0})
            EXPECT_NEAR(offset.evalPoint(t).distanceTo(centre), 5.0 - distance, kPvGeTestTol);

        // The offset is again a circle, of radius 5 - distance: check both derivatives.
        const double r = 5.0 - distance;
        const double t = 0.7;
        KtArray<KtGeVector3d> derivs;
        // The offset direction depends on the tangent, so mathematically the offset's second
        // derivative involves the base's third. FakeCircle can supply any order.
        expectPointNear(offset.evalPoint(t, 2, derivs),
                        centre + KtGeVector3d(r * std::cos(t), r * std::sin(t), 0), kPvGeTestTol);
        // Fatal on purpose, because the next checks index both entries.
        ASSERT_EQ(derivs.logicalLength(), 2);
        expectVectorNear(derivs[0], KtGeVector3d(-r * std::sin(t), r * std::cos(t), 0),
                         kPvGeTestTol);
        expectVectorNear(derivs[1], KtGeVector3d(-r * std::cos(t), -r * std::sin(t), 0),
                         kPvGeTestTol);
    }
}

// With zero velocity there is no left side to move to. The distance of 3 is then dropped and the
// base point returned, and the derivatives must stay finite instead of turning into the NaN of 0 /
// 0.
TEST(KtGeOffsetCurve3d, VanishingTangentLeavesTheBasePoint)
{
    const FakeLine still(KtGePoint3d(1, 1, 1), KtGeVector3d::kIdentity, KtGeInterval(0.0, 1.0));
    const KtGeOffsetCurve3dImp offset(still, KtGeVector3d::kZAxis, 3.0);
    expectPointNear(offset.evalPoint(0.5), {1, 1, 1}, kPvGeTestTol);
    KtArray<KtGeVector3d> derivs;
    expectPointNear(offset.evalPoint(0.5, 2, derivs), {1, 1, 1}, kPvGeTestTol);
    ASSERT_EQ(derivs.logicalLength(), 2);
    for (const KtGeVector3d &d : derivs)
        EXPECT_TRUE(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z));
}

TEST(KtGeOffsetCurve3d, IntervalReversalAndEnds)
{
    const FakeLine longLine(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeInterval(0.0, 10.0));
    KtGeOffsetCurve3dImp offset(longLine, KtGeVector3d::kZAxis, 1.0);
    ASSERT_TRUE(offset.setInterval(KtGeInterval(1.0, 3.0)));
    offset.reverseParam();
    KtGeInterval range;
    offset.getInterval(range);
    // Reversal mirrors the interval within the base range [0, 10]: the old upper bound 3 becomes
    // 10 - 3 = 7 and the old lower bound 1 becomes 10 - 1 = 9.
    EXPECT_NEAR(range.lowerBound(), 7.0, kPvGeTestTol);
    EXPECT_NEAR(range.upperBound(), 9.0, kPvGeTestTol);
    KtGePoint3d end;
    ASSERT_TRUE(offset.hasEndPoint(end));
    // The end is taken at the mirrored upper bound. FakeLine ignores reversal, so parameter 9
    // still lies at x = 9, with the offset of 1 on the left.
    expectPointNear(end, {9, 1, 0}, kPvGeTestTol);

    const FakeLine unbounded(KtGePoint3d(0, 0, 0), KtGeVector3d(1, 0, 0), KtGeInterval());
    const KtGeOffsetCurve3dImp endless(unbounded, KtGeVector3d::kZAxis, 1.0);
    // Without bounds there is no parameter to evaluate at, so both queries have to report failure.
    EXPECT_FALSE(endless.hasEndPoint(end));
    EXPECT_FALSE(endless.hasStartPoint(end));
}

TEST(KtGeOffsetCurve3d, SamplesAreMovedOntoTheOffset)
{
    const KtGeOffsetCurve3dImp offset(segment(), KtGeVector3d::kZAxis, 2.0);
    KtArray<KtGePoint3d> pts;
    // A point already in the array shows that sampling appends and that the displacement is
    // applied to the new points alone.
    pts.append(KtGePoint3d(7, 7, 7));
    offset.appendSamplePoints(0.0, 1.0, 0.1, pts, nullptr);
    ASSERT_EQ(pts.logicalLength(), 6);
    expectPointNear(pts[0], {7, 7, 7}, kPvGeTestTol);
    // Entry i was sampled at t = (i - 1) / 4, hence x = 10 (i - 1) / 4 = 2.5 (i - 1). The step of
    // 0.1 has no influence, as the fake ignores it.
    for (int i = 1; i < 6; ++i)
        expectPointNear(pts[i], {2.5 * (i - 1), 2, 0}, kPvGeTestTol);
}

TEST(KtGeOffsetCurve3d, EqualityAndKinds)
{
    const KtGeOffsetCurve3dImp a(segment(), KtGeVector3d::kZAxis, 2.0);
    KtGeOffsetCurve3dImp b(a);
    EXPECT_TRUE(a.isEqualTo(b));
    // A difference of 1e-6 already lies beyond the default tolerance.
    b.setOffsetDistance(2.0 + 1e-6);
    EXPECT_FALSE(a.isEqualTo(b));
    EXPECT_TRUE(a.isKindOf(KtGe::kOffsetCurve3d));
    EXPECT_FALSE(a.isKindOf(KtGe::kOffsetCurve2d));
    // Passing false widens the test: the same object then also answers to the 2D kind, which the
    // default form rejects.
    EXPECT_TRUE(a.isKindOf(KtGe::kOffsetCurve2d, false));
    EXPECT_TRUE(a.isKindOf(KtGe::kCurve3d));
    EXPECT_FALSE(a.paramDirection());
}

// A base whose facade goes first lives on in the offsets that refer to it.
TEST(KtGeOffsetCurve3d, OutlivesTheCurveItWasBuiltFrom)
{
    KtGeOffsetCurve2d *offset = nullptr;
    {
        // The 2D facade wraps a 3D implementation lying in the XY plane, and results come back as
        // 2D points.
        const KtGeCurve2d base(
                new FakeLine(KtGePoint3d(0, 0, 0), KtGeVector3d(10, 0, 0), KtGeInterval(0.0, 1.0)));
        offset = new KtGeOffsetCurve2d(base, 2.0);
    }
    EXPECT_EQ(offset->type(), KtGe::kOffsetCurve2d);
    EXPECT_EQ(offset->evalPoint(0.5), KtGePoint2d(5, 2));
    const KtGeOffsetCurve2d copy(*offset);
    ASSERT_NE(offset->curve(), nullptr);
    EXPECT_EQ(offset->curve()->evalPoint(0.5), KtGePoint2d(5, 0));
    delete offset;
    // The copy still evaluates after both the original facade and the offset it was copied from
    // are gone.
    EXPECT_EQ(copy.evalPoint(0.5), KtGePoint2d(5, 2));

    // The curve facade is a temporary that is destroyed at the end of this statement, so the later
    // evaluations rely on the offset keeping the base alive.
    KtGeOffsetCurve3d offset3d(KtGeCurve3d(new FakeCircle(KtGePoint3d(0, 0, 0), 5.0)),
                               KtGeVector3d::kZAxis, 1.0);
    EXPECT_EQ(offset3d.type(), KtGe::kOffsetCurve3d);
    EXPECT_NEAR(offset3d.evalPoint(2.0).distanceTo(KtGePoint3d::kOrigin), 4.0, kPvGeTestTol);
    offset3d.setCurve(KtGeCurve3d(new FakeCircle(KtGePoint3d(0, 0, 0), 10.0)));
    // Replacing the base keeps normal and distance: 10 - 1 = 9.
    EXPECT_NEAR(offset3d.evalPoint(2.0).distanceTo(KtGePoint3d::kOrigin), 9.0, kPvGeTestTol);
    EXPECT_TRUE(offset3d.transformation().isEqualTo(KtGeMatrix3d::kIdentity));
}

// Offsets refer to their base: two offsets of one curve and a copy share it, and all of them
// follow a later edit of the base. A base whose facade does not own it is copied instead.
TEST(KtGeOffsetCurve3d, SharesItsBaseCurve)
{
    KtGeLineSeg3d base(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtGeOffsetCurve3d first(base, KtGeVector3d::kZAxis, 2.0);
    const KtGeOffsetCurve3d second(base, KtGeVector3d::kZAxis, 2.0);
    const KtGeOffsetCurve3d copy(first);
    // Exposes the implementation behind a facade so that base pointers can be compared. The
    // static_cast is unchecked and holds because the parameter is an offset curve facade.
    const auto offsetImp = [](const KtGeOffsetCurve3d &offset) {
        return static_cast<const KtGeOffsetCurve3dImp *>(KtGeImpEntity3d::getImpl(&offset));
    };
    EXPECT_EQ(offsetImp(first)->curve(), KtGeImpEntity3d::getImpl(&base));
    EXPECT_EQ(offsetImp(first)->curve(), offsetImp(second)->curve());
    EXPECT_EQ(offsetImp(copy)->curve(), offsetImp(first)->curve());

    base.translateBy(KtGeVector3d(0, 0, 5));
    // The midpoint (5, 0, 0) is offset by 2 in y and follows the base up by 5 in z, although none
    // of the offsets was touched.
    for (const KtGeOffsetCurve3d *offset : {&first, &second, &copy})
        expectPointNear(offset->evalPoint(0.5), {5, 2, 5}, kPvGeTestTol);

    FakeLine owned(KtGePoint3d(0, 0, 0), KtGeVector3d(10, 0, 0), KtGeInterval(0.0, 1.0));
    // The 0 marks the facade as not owning the stack object, so an offset cannot share
    // responsibility for its lifetime and takes a copy.
    const KtGeCurve3d borrowed(owned, 0);
    const KtGeOffsetCurve3d onBorrowed(borrowed, KtGeVector3d::kZAxis, 1.0);
    EXPECT_NE(offsetImp(onBorrowed)->curve(), &owned);
    expectPointNear(onBorrowed.evalPoint(0.5), {5, 1, 0}, kPvGeTestTol);
}
