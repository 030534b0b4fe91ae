/*
 * Exercises the curve intersectors in 3D and 2D. Fake curve implementations count the intersect
 * calls and answer with a crossing, so the 3D tests can tell a fresh computation from a kept
 * result; the 2D tests also send real line segments through the solver. Construction does no work,
 * the first query computes, a copy takes the results along, and set() makes them stale. An
 * intersector reports the addresses of the curves it was given, so the curves have to stay alive
 * while it is in use.
 */
#include "KtGeCurveCurveInt3d.h"

#include "KtGeCurve2d.h"
#include "KtGeCurve3d.h"
#include "KtGeCurveCurveInt2d.h"
#include "KtGeFakeCurveImp.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg2d.h"
#include "KtGePointOnCurve3d.h"

#include <gtest/gtest.h>

namespace {

// Two fake lines that cross at (1, 0, 0): one runs from the origin along (2, 0, 0), the other from
// (1, -1, 0) along (0, 2, 0). The raw pointers stay readable beside the curves, so a test can
// change or inspect the implementation behind a curve.
struct FakePair
{
    // Declared before the curves, because members are initialised in declaration order and the
    // curves are built from these pointers.
    KtGeFakeCurveImp *imp1 = new KtGeFakeCurveImp(KtGePoint3d(0, 0, 0), KtGeVector3d(2, 0, 0));
    KtGeFakeCurveImp *imp2 = new KtGeFakeCurveImp(KtGePoint3d(1, -1, 0), KtGeVector3d(0, 2, 0));
    KtGeCurve3d curve1{imp1};
    KtGeCurve3d curve2{imp2};
};

} // namespace

TEST(KtGeCurveCurveInt3d, WithoutCurvesThereIsNothing)
{
    const KtGeCurveCurveInt3d cci;
    EXPECT_EQ(cci.numIntPoints(), 0);
    EXPECT_EQ(cci.overlapCount(), 0);
    EXPECT_EQ(cci.curve1(), nullptr);
    EXPECT_EQ(cci.type(), KtGe::kCurveCurveInt3d);
}

TEST(KtGeCurveCurveInt3d, ComputesOnceOnTheFirstQueryAndKeepsTheResult)
{
    FakePair f;
    const KtGeCurveCurveInt3d cci(f.curve1, f.curve2);
    EXPECT_EQ(f.imp1->m_intersectCalls, 0);
    // intPoint asked first computes too.
    EXPECT_TRUE(cci.intPoint(0).isEqualTo(KtGePoint3d(1, 0, 0)));
    EXPECT_EQ(cci.numIntPoints(), 1);
    double p1 = 0, p2 = 0;
    cci.getIntParams(0, p1, p2);
    EXPECT_DOUBLE_EQ(p1, 0.5);
    EXPECT_DOUBLE_EQ(p2, 0.25);
    EXPECT_EQ(f.imp1->m_intersectCalls, 1);
    EXPECT_EQ(cci.curve1(), &f.curve1);
    EXPECT_EQ(cci.curve2(), &f.curve2);

    KtGePointOnCurve3d onSecond;
    cci.getPointOnCurve2(0, onSecond);
    EXPECT_DOUBLE_EQ(onSecond.parameter(), 0.25);
    // Evaluated on the second curve at 0.25, where y is -1 + 0.25 * 2 = -0.5, so this is not the
    // recorded intersection point (1, 0, 0).
    EXPECT_TRUE(onSecond.point().isEqualTo(KtGePoint3d(1, -0.5, 0)));

    // A copy carries the results and does not compute again.
    const KtGeCurveCurveInt3d copy(cci);
    EXPECT_EQ(copy.numIntPoints(), 1);
    EXPECT_EQ(f.imp1->m_intersectCalls, 1);

    // New curves make the results stale.
    KtGeCurveCurveInt3d reset(f.curve1, f.curve2);
    // Fills the results first; otherwise the zero below could come from a first computation and
    // would say nothing about set().
    reset.numIntPoints();
    f.imp1->m_bCrosses = false;
    reset.set(f.curve1, f.curve2);
    EXPECT_EQ(reset.numIntPoints(), 0);
}

TEST(KtGeCurveCurveInt3d, TangentialOnlyForTheTouchConfigurations)
{
    const struct
    {
        KtGe::KtGeXConfig config;
        bool tangential;
    } cases[] = {{KtGe::kXConfigTouchLeft, true},
                 {KtGe::kXConfigTouchRight, true},
                 {KtGe::kXConfigUndetermined, false}};

    for (const auto &c : cases) {
        FakePair f;
        f.imp1->m_config = c.config;
        const KtGeCurveCurveInt3d cci(f.curve1, f.curve2);
        EXPECT_EQ(cci.isTangential(0), c.tangential) << c.config;
        EXPECT_EQ(cci.isTransversal(0), !c.tangential) << c.config;
    }
}

TEST(KtGeCurveCurveInt3d, OverlapQueriesGiveNoInformation)
{
    FakePair f;
    const KtGeCurveCurveInt3d cci(f.curve1, f.curve2);
    EXPECT_TRUE(cci.overlapDirection());
    KtGeInterval r1(3.0, 4.0), r2(5.0, 6.0);
    // No overlap exists, so the ranges must come back with the bounds they went in with.
    cci.getOverlapRanges(0, r1, r2);
    EXPECT_DOUBLE_EQ(r1.lowerBound(), 3);
    EXPECT_DOUBLE_EQ(r2.upperBound(), 6);
}

TEST(KtGeCurveCurveInt3d, EqualityIgnoresTheSecondRange)
{
    FakePair f;
    const KtGeCurveCurveInt3d a(f.curve1, f.curve2, KtGeInterval(0.0, 1.0), KtGeInterval(0.0, 1.0));
    const KtGeCurveCurveInt3d b(f.curve1, f.curve2, KtGeInterval(0.0, 1.0), KtGeInterval(0.0, 9.0));
    const KtGeCurveCurveInt3d c(f.curve1, f.curve2, KtGeInterval(0.0, 2.0), KtGeInterval(0.0, 1.0));
    EXPECT_TRUE(a.isEqualTo(b));
    EXPECT_FALSE(a.isEqualTo(c));
}

TEST(KtGeCurveCurveInt2d, PlaneNormalIsZeroFromTheConstructorAndZAfterSet)
{
    const KtGeCurve2d c1(new KtGeFakeCurveImp(KtGePoint3d(0, 0, 0), KtGeVector3d(2, 0, 0)));
    const KtGeCurve2d c2(new KtGeFakeCurveImp(KtGePoint3d(1, -1, 0), KtGeVector3d(0, 2, 0)));
    const KtGeCurveCurveInt2d queried(c1, c2);
    EXPECT_EQ(queried.type(), KtGe::kCurveCurveInt2d);
    EXPECT_EQ(queried.curve1(), &c1);
    EXPECT_TRUE(queried.intPoint(0).isEqualTo(KtGePoint2d(1, 0)));

    KtGeCurveCurveInt2d cci(c1, c2);
    // The normal is not public on the 2D facade; equality with a 3D-normal twin shows it.
    KtGeCurveCurveInt2d other(c1, c2);
    other.set(c1, c2);
    // Same curves, but one object still has the constructor's normal and the other the one from
    // set(), which is enough to make them unequal.
    EXPECT_FALSE(cci.isEqualTo(other));
    cci.set(c1, c2);
    EXPECT_TRUE(cci.isEqualTo(other));
}

TEST(KtGeCurveCurveInt2d, CrossingSegmentsMeetAndParallelOnesDoNot)
{
    // This segment lies on y = x, the crossing one on x + y = 2, so they meet halfway along both
    // at (1, 1). The parallel one lies on y = x + 1.
    const KtGeLineSeg2d a(KtGePoint2d(0, 0), KtGePoint2d(2, 2));
    const KtGeLineSeg2d crossing(KtGePoint2d(0, 2), KtGePoint2d(2, 0));
    const KtGeLineSeg2d parallel(KtGePoint2d(0, 1), KtGePoint2d(2, 3));

    const KtGeCurveCurveInt2d meet(a, crossing);
    ASSERT_EQ(meet.numIntPoints(), 1);
    EXPECT_TRUE(meet.intPoint(0).isEqualTo(KtGePoint2d(1, 1)));
    double p1 = 0, p2 = 0;
    meet.getIntParams(0, p1, p2);
    EXPECT_NEAR(p1, 0.5, 1e-9);
    EXPECT_NEAR(p2, 0.5, 1e-9);

    const KtGeCurveCurveInt2d apart(a, parallel);
    EXPECT_EQ(apart.numIntPoints(), 0);
}
