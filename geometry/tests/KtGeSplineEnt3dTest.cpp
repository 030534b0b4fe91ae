/*
 * Exercises the shared spline base through a small concrete subclass that exposes the protected
 * data. Most tests start from one cubic Bezier curve, change its knots, weights, interval or
 * control points, and then read the result back through the public calls. Degree, rationality and
 * the default range follow from the stored arrays, so the tests also fix what happens when those
 * arrays are empty or an index is out of range. Degenerate control polygons yield a new simpler
 * entity, which the caller has to delete.
 */
#include "KtGeInterval.h"
#include "KtGeLinearEnt3dImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePointOnCurve3dImp.h"
#include "KtGeSplineEnt3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The spline base is abstract; this kind only opens its data to the tests.
class TestSpline : public KtGeSplineEnt3dImp
{
public:
    // Stores the lists as given, without checking that their lengths fit together. Some tests use
    // this to build splines with control points but no knots.
    TestSpline(std::initializer_list<double> knots, std::initializer_list<KtGePoint3d> points)
    {
        for (double k : knots)
            m_knotVector.append(k);
        for (const KtGePoint3d &p : points)
            m_controlPoints.append(p);
    }

    KtGeImpEntity3d *copy() const override { return new TestSpline(*this); }

    // This and isOn are here to make the class concrete; no test reads their answers.
    bool isEqualTo(const KtGeImpEntity3d &, const KtGeTol &) const override { return false; }

    bool isOn(const KtGePoint3d &, const KtGeTol &) const override { return false; }

    using KtGeSplineEnt3dImp::m_controlPoints;
    using KtGeSplineEnt3dImp::m_endDeriv;
    using KtGeSplineEnt3dImp::m_fitPointList;
    using KtGeSplineEnt3dImp::m_paramInterval;
    using KtGeSplineEnt3dImp::m_startDeriv;
    using KtGeSplineEnt3dImp::m_weights;
};

// Eight knots and four points give degree 8 - 4 - 1 = 3. Fourfold end knots clamp the curve to its
// first and last control points. The argument stretches the parameter range and leaves the shape
// alone.
TestSpline bezier(double end = 1.0)
{
    return TestSpline({0, 0, 0, 0, end, end, end, end},
                      {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
}

} // namespace

TEST(KtGeSplineEnt3d, FreshSplineDefaults)
{
    const TestSpline spline({}, {});
    EXPECT_EQ(spline.type(), KtGe::kSplineEnt3d);
    EXPECT_FALSE(spline.isRational());
    EXPECT_FALSE(spline.hasFitData());
    EXPECT_EQ(spline.degree(), 0);
    EXPECT_EQ(spline.order(), 1);
    EXPECT_EQ(spline.numKnots(), 0);
    EXPECT_EQ(spline.numControlPoints(), 0);
    EXPECT_EQ(spline.continuityAtKnot(0), 0);
    // A value other than 0 shows that the period is left alone when the spline is not periodic.
    double period = 5.0;
    EXPECT_FALSE(spline.isPeriodic(period));
    EXPECT_EQ(period, 5.0);
    // Without knots or control points nothing is read beyond the stored data.
    KtGeInterval range;
    spline.getInterval(range);
    EXPECT_FALSE(range.isBounded());
    expectPointNear(spline.startPoint(), {0, 0, 0}, kPvGeTestTol);
    expectPointNear(spline.evalPoint_NC(0.5), {0, 0, 0}, kPvGeTestTol);
    EXPECT_TRUE(spline.isKindOf(KtGe::kSplineEnt3d));
    EXPECT_TRUE(spline.isKindOf(KtGe::kCurve3d));
}

TEST(KtGeSplineEnt3d, ClampedEndsAndDeBoor)
{
    const TestSpline spline = bezier();
    KtGeInterval range;
    KtGePoint3d start;
    KtGePoint3d end;
    spline.getInterval(range, start, end);
    EXPECT_NEAR(range.lowerBound(), 0.0, kPvGeTestTol);
    EXPECT_NEAR(range.upperBound(), 1.0, kPvGeTestTol);
    expectPointNear(start, {0, 0, 0}, kPvGeTestTol);
    expectPointNear(end, {4, 0, 0}, kPvGeTestTol);
    // Cubic Bezier at 1/2: (P0 + 3 P1 + 3 P2 + P3) / 8.
    expectPointNear(spline.evalPoint_NC(0.5), {2, 1.5, 0}, kPvGeTestTol);
    // Outside the knot range the parameter is clamped; the end falls just inside the last span.
    expectPointNear(spline.evalPoint_NC(-3.0), {0, 0, 0}, kPvGeTestTol);
    // In x the curve arrives at its end with slope 3 * (4 - 3) = 3, so a difference below 1e-7
    // means that the parameter was pulled back by less than about 3.4e-8. The strict comparison
    // below confirms that it was pulled back at all.
    const KtGePoint3d atEnd = spline.evalPoint_NC(1.0);
    EXPECT_NEAR(atEnd.x, 4.0, 1e-7);
    EXPECT_LT(atEnd.x, 4.0);

    // Equal weights leave the rational curve where the polynomial one is.
    TestSpline rational = bezier();
    // One weight goes with each control point. Having weights is what makes the spline rational,
    // even though equal ones cancel in the quotient.
    for (int i = 0; i < 4; ++i)
        rational.m_weights.append(2.0);
    EXPECT_TRUE(rational.isRational());
    expectPointNear(rational.evalPoint_NC(0.5), {2, 1.5, 0}, kPvGeTestTol);
}

TEST(KtGeSplineEnt3d, ReverseParamMirrorsEverything)
{
    TestSpline spline = bezier(2.0);
    ASSERT_TRUE(spline.setInterval(KtGeInterval(0.5, 1.5)));
    // The four weights all differ, so their order after the reversal can be checked.
    spline.m_weights.append(1.0);
    spline.m_weights.append(2.0);
    spline.m_weights.append(3.0);
    spline.m_weights.append(4.0);
    spline.m_fitPointList.append(KtGePoint3d(1, 0, 0));
    spline.m_fitPointList.append(KtGePoint3d(2, 0, 0));
    spline.m_startDeriv = KtGeVector3d(1, 0, 0);
    spline.m_endDeriv = KtGeVector3d(0, 1, 0);

    // Parameter t becomes -t. Knots 0 to 2 turn into -2 to 0, and the interval 0.5 to 1.5 into
    // -1.5 to -0.5. Control points, weights and fit points change order. The end derivatives trade
    // places and also change sign: the old end (0, 1, 0) is the new start (0, -1, 0).
    spline.reverseParam();
    const double expectedKnots[] = {-2, -2, -2, -2, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(spline.knotAt(i), expectedKnots[i], kPvGeTestTol) << i;
    EXPECT_NEAR(spline.startParam(), -1.5, kPvGeTestTol);
    EXPECT_NEAR(spline.endParam(), -0.5, kPvGeTestTol);
    expectPointNear(spline.controlPointAt(0), {4, 0, 0}, kPvGeTestTol);
    expectPointNear(spline.controlPointAt(3), {0, 0, 0}, kPvGeTestTol);
    EXPECT_EQ(spline.m_weights[0], 4.0);
    expectPointNear(spline.m_fitPointList[0], {2, 0, 0}, kPvGeTestTol);
    EXPECT_TRUE(spline.m_startDeriv.isEqualTo(KtGeVector3d(0, -1, 0)));
    EXPECT_TRUE(spline.m_endDeriv.isEqualTo(KtGeVector3d(-1, 0, 0)));
}

TEST(KtGeSplineEnt3d, SetIntervalStaysInsideAnOpenSpline)
{
    struct Case
    {
        const char *name;
        KtGeInterval range;
        bool accepted;
    };

    // The knots run from 0 to 1. A lower bound of -5e-7 is forgiven, while -0.5 is not.
    const Case cases[] = {
            {"leaves the knots", KtGeInterval(-0.5, 1.0), false},
            {"within the slack", KtGeInterval(-5e-7, 1.0), true},
            {"unbounded", KtGeInterval(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSpline spline = bezier();
        EXPECT_EQ(spline.setInterval(c.range), c.accepted);
        // A refused range must leave the stored interval unbounded, as it was in the fresh spline.
        EXPECT_EQ(spline.m_paramInterval.isBounded(), c.accepted);
    }
}

TEST(KtGeSplineEnt3d, DegenerateControlPolygons)
{
    {
        SCOPED_TRACE("collinear both ways");
        // The points double back along x in the order 0, 1, 3, -1, so the extremes are not the
        // first and last. The segment must run from -1 to 3 to cover them all.
        const TestSpline spline({}, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {-1, 0, 0}});
        KtGeImpEntity3d *raw = nullptr;
        ASSERT_TRUE(spline.isDegenerate(raw));
        std::unique_ptr<KtGeImpEntity3d> entity(raw);
        auto *segment = dynamic_cast<KtGeLinearEnt3dImp *>(raw);
        ASSERT_NE(segment, nullptr);
        expectPointNear(segment->evalPoint(0.0), {-1, 0, 0}, kPvGeTestTol);
        expectPointNear(segment->evalPoint(1.0), {3, 0, 0}, kPvGeTestTol);
        KtGe::EntityId id = KtGe::kEntity3d;
        EXPECT_TRUE(spline.isDegenerate(id));
    }
    {
        SCOPED_TRACE("bent");
        const TestSpline spline({}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        // The pointer starts with a non-null value that must not be followed, so finding null
        // afterwards proves that the call cleared it.
        KtGeImpEntity3d *raw = reinterpret_cast<KtGeImpEntity3d *>(&raw);
        EXPECT_FALSE(spline.isDegenerate(raw));
        EXPECT_EQ(raw, nullptr);
    }
    {
        SCOPED_TRACE("all coincide");
        // With a single location left, the result is a point on the curve, placed at the first
        // knot, 7.
        const TestSpline spline({7, 7, 8}, {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}});
        KtGeImpEntity3d *raw = nullptr;
        ASSERT_TRUE(spline.isDegenerate(raw));
        std::unique_ptr<KtGeImpEntity3d> entity(raw);
        auto *point = dynamic_cast<KtGePointOnCurve3dImp *>(raw);
        ASSERT_NE(point, nullptr);
        EXPECT_NEAR(point->parameter(), 7.0, kPvGeTestTol);
    }
}

TEST(KtGeSplineEnt3d, BadIndicesAreIgnored)
{
    TestSpline spline = bezier();
    // Valid knot indices are 0 to 7 and control point indices 0 to 3. Reads outside them give 0 or
    // the origin.
    EXPECT_EQ(spline.knotAt(-1), 0.0);
    EXPECT_EQ(spline.knotAt(8), 0.0);
    expectPointNear(spline.controlPointAt(4), {0, 0, 0}, kPvGeTestTol);
    expectPointNear(spline.controlPointAt(-1), {0, 0, 0}, kPvGeTestTol);
    // The setters return the spline, so calls can be chained even when an index is refused. A
    // refused write neither grows the arrays nor changes the last knot.
    spline.setKnotAt(8, 5.0).setKnotAt(-1, 5.0);
    spline.setControlPointAt(4, KtGePoint3d(9, 9, 9)).setControlPointAt(-1, KtGePoint3d(9, 9, 9));
    EXPECT_EQ(spline.numKnots(), 8);
    EXPECT_EQ(spline.numControlPoints(), 4);
    EXPECT_EQ(spline.knotAt(7), 1.0);

    // The knot value is stored as given, without sorting: knot 4 is now 2 while knot 5 is still 1.
    // The curve is not evaluated after this.
    spline.setKnotAt(4, 2.0).setControlPointAt(1, KtGePoint3d(5, 5, 5));
    EXPECT_EQ(spline.knotAt(4), 2.0);
    expectPointNear(spline.controlPointAt(1), {5, 5, 5}, kPvGeTestTol);
}

TEST(KtGeSplineEnt3d, TransformMovesControlPointsOnly)
{
    TestSpline spline = bezier();
    spline.m_fitPointList.append(KtGePoint3d(1, 1, 1));
    KtGeMatrix3d shift;
    shift.setToTranslation(KtGeVector3d(0, 0, 10));
    spline.transformBy(shift);
    // The shift adds 10 in z to the control point, while the fit point keeps its old z of 1.
    expectPointNear(spline.controlPointAt(3), {4, 0, 10}, kPvGeTestTol);
    expectPointNear(spline.m_fitPointList[0], {1, 1, 1}, kPvGeTestTol);
}
