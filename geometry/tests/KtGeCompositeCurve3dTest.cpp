// Composite curves: arc-length parameterisation over a chain and ownership of the components.
#include "KtGeCompositeCurve3d.h"

#include "KtGeCircArc3d.h"
#include "KtGeConvert.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg3d.h"
#include "KtGeMatrix3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Points on arcs are found through the arcs' own arc-length search, good to about 1e-6.
void expectInterval(const KtGeCurve3d &curve, double lower, double upper)
{
    KtGeInterval range;
    curve.getInterval(range);
    EXPECT_NEAR(range.lowerBound(), lower, 1e-9);
    EXPECT_NEAR(range.upperBound(), upper, 1e-9);
}

// A segment of length 2 along X followed by a quarter circle of radius 1 turning up to (3,1,0).
class KtGeCompositeCurve3dChain : public ::testing::Test
{
protected:
    KtGeLineSeg3d segment{KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0)};
    // Centre (2, 1, 0), normal +z and reference -y: the arc starts at (2, 0, 0), where the segment
    // ends, and turns counterclockwise to (3, 1, 0).
    KtGeCircArc3d arc{
            KtGePoint3d(2, 1, 0), KtGeVector3d(0, 0, 1), KtGeVector3d(0, -1, 0), 1.0, 0.0, kPi / 2};

    // Holds pointers to the fixture's members. The array itself may be a temporary, as it is in
    // the tests below, but the curves must stay alive.
    KtArray<KtGeCurve3d *> list()
    {
        KtArray<KtGeCurve3d *> curves;
        curves.append(&segment);
        curves.append(&arc);
        return curves;
    }
};

} // namespace

TEST(KtGeCompositeCurve3d, DefaultIsUnitSegment)
{
    KtGeCompositeCurve3d composite;
    EXPECT_EQ(composite.type(), KtGe::kCompositeCurve3d);
    expectInterval(composite, 0.0, 1.0);
    expectPointNear(composite.evalPoint(0.5), {0.5, 0, 0});
}

TEST_F(KtGeCompositeCurve3dChain, ParameterIsArcLengthAlongTheChain)
{
    KtGeCompositeCurve3d composite(list());
    expectInterval(composite, 0.0, 2.0 + kPi / 2);

    int index = -1;
    KtGeInterval segmentRange;
    segment.getInterval(segmentRange);
    // The joint counts as the end of the first component; only a parameter beyond it, such as 2.1
    // below, selects the arc.
    EXPECT_NEAR(composite.globalToLocalParam(2.0, index), segmentRange.upperBound(), 1e-9);
    EXPECT_EQ(index, 0);
    composite.globalToLocalParam(2.1, index);
    EXPECT_EQ(index, 1);
    // Beyond the end of an open chain: component 0, parameter 0.
    EXPECT_EQ(composite.globalToLocalParam(10.0, index), 0.0);
    // The index was 1 before this call, so 0 shows that the fallback writes it too.
    EXPECT_EQ(index, 0);

    expectPointNear(composite.evalPoint(1.0), {1, 0, 0});
    const double s = std::sqrt(0.5);
    // The quarter circle has length pi / 2, so pi / 4 past the joint is its middle, at 45 degrees
    // from the centre (2, 1, 0).
    expectPointNear(composite.evalPoint(2.0 + kPi / 4), {2 + s, 1 - s, 0}, 1e-5);
    expectPointNear(composite.evalPoint(2.0 + kPi / 2), {3, 1, 0}, 1e-5);

    // The inverse of the evaluation above: from the point back to the length along the chain.
    EXPECT_NEAR(composite.paramOf(KtGePoint3d(2 + s, 1 - s, 0)), 2.0 + kPi / 4, 1e-5);
    const double local = composite.globalToLocalParam(2.5, index);
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(composite.localToGlobalParam(local, index), 2.5, 1e-5);
}

TEST_F(KtGeCompositeCurve3dChain, SamplesGiveTheJointOnceAndGlobalParams)
{
    KtGeCompositeCurve3d composite(list());
    KtArray<KtGePoint3d> points;
    KtArray<double> params;
    composite.getSamplePoints(0.0, 2.0 + kPi / 2, 0.01, points, params);
    ASSERT_GE(points.length(), 3);
    // The loop below reads both arrays with one index, so their lengths must agree before it
    // starts.
    ASSERT_EQ(points.length(), params.length());
    int joints = 0;
    for (int i = 0; i < points.length(); ++i) {
        // The point (2, 0, 0) ends the segment and also starts the arc. Sampling the components
        // one by one would list it twice.
        if (points[i].isEqualTo(KtGePoint3d(2, 0, 0)))
            ++joints;
        // Shows that the parameters belong to the whole chain. A local 0 for the arc's first point
        // would evaluate to the start of the segment, (0, 0, 0).
        expectPointNear(composite.evalPoint(params[i]), {points[i].x, points[i].y, points[i].z},
                        1e-5);
    }
    EXPECT_EQ(joints, 1);
}

TEST_F(KtGeCompositeCurve3dChain, SetIntervalRestoresTheWholeChain)
{
    KtGeCompositeCurve3d composite(list());
    EXPECT_TRUE(composite.setInterval(KtGeInterval(1.0, 2.0)));
    expectInterval(composite, 1.0, 2.0);
    // A default-constructed interval is refused, and the range set before stays in force.
    EXPECT_FALSE(composite.setInterval(KtGeInterval()));
    expectInterval(composite, 1.0, 2.0);
    // Without an argument the limits are dropped and the full length 2 + pi / 2 comes back.
    composite.setInterval();
    expectInterval(composite, 0.0, 2.0 + kPi / 2);
}

TEST_F(KtGeCompositeCurve3dChain, TransformingACopyLeavesTheOriginalAndItsCurves)
{
    KtGeCompositeCurve3d original(list());
    KtGeCompositeCurve3d copy(original);
    // The shift must reach the copy's curves alone; both the original composite and the caller's
    // segment are read afterwards to prove it.
    copy.translateBy(KtGeVector3d(0, 0, 5));
    expectPointNear(copy.evalPoint(1.0), {1, 0, 5});
    expectPointNear(original.evalPoint(1.0), {1, 0, 0});
    expectPointNear(segment.startPoint(), {0, 0, 0});

    KtGeCompositeCurve3d assigned;
    // Assignment replaces the default unit segment and must separate the two chains just as
    // copying does.
    assigned = original;
    assigned.translateBy(KtGeVector3d(0, 0, -1));
    expectPointNear(original.evalPoint(1.0), {1, 0, 0});
    expectPointNear(assigned.evalPoint(2.0 + kPi / 2), {3, 1, -1}, 1e-5);
}

TEST(KtGeCompositeCurve3d, HandedOverCurvesLiveWithTheComposite)
{
    KtArray<KtGeCurve3d *> curves;
    curves.append(new KtGeLineSeg3d(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)));
    curves.append(new KtGeLineSeg3d(KtGePoint3d(1, 0, 0), KtGePoint3d(1, 3, 0)));
    // The flags match the curves by position, and 1 makes the composite responsible for deleting
    // that curve.
    KtArray<int> owned;
    owned.append(1);
    owned.append(1);
    auto *composite = new KtGeCompositeCurve3d(curves, owned);
    // The caller's facades are gone; the composite's curves are still valid.
    expectInterval(*composite, 0.0, 4.0);
    // The first segment takes 1 of the 2 units, so the point is 1 up the second: (1, 1, 0).
    expectPointNear(composite->evalPoint(2.0), {1, 1, 0});

    KtArray<KtGeCurve3d *> views;
    composite->getCurveList(views);
    ASSERT_EQ(views.length(), 2);
    // A view uses the component's own parameter, where 1.0 is the end of the segment although its
    // length is 3. On the composite the same point has the parameter 4.
    expectPointNear(views[1]->evalPoint(1.0), {1, 3, 0});

    // Replacing the list frees the handed-over curves and the views (checked by the sanitizer).
    KtGeLineSeg3d kept(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 2, 0));
    KtArray<KtGeCurve3d *> next;
    next.append(&kept);
    // The pointers in views are invalid after this call and must not be used again.
    composite->setCurveList(next);
    expectInterval(*composite, 0.0, 2.0);
    delete composite;
    // A referenced curve is never freed by the composite.
    expectPointNear(kept.endPoint(), {0, 2, 0});
}

TEST(KtGeCompositeCurve3d, ZeroLengthComponentIsSkipped)
{
    KtGeLineSeg3d first(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    // Start and end coincide, so this component adds nothing to the total length, and the chain
    // stays connected across it.
    KtGeLineSeg3d point(KtGePoint3d(1, 0, 0), KtGePoint3d(1, 0, 0));
    KtGeLineSeg3d last(KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0));
    KtArray<KtGeCurve3d *> curves;
    curves.append(&first);
    curves.append(&point);
    curves.append(&last);
    KtGeCompositeCurve3d composite(curves);
    int index = -1;
    // A step just past 1.0 must land on the third curve. The middle one covers no range of the
    // parameter, so it is never the answer here.
    composite.globalToLocalParam(1.0 + 1e-6, index);
    EXPECT_EQ(index, 2);
    // Of the 1.5 units the first segment takes 1 and the point takes 0, which leaves 0.5 along the
    // last.
    expectPointNear(composite.evalPoint(1.5), {1, 0.5, 0});
}

TEST(KtGeCompositeCurve3d, ClosedChainWrapsTheParameter)
{
    KtGeLineSeg3d a(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtGeLineSeg3d b(KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0));
    // Returns to the start of the first segment and so closes the chain, whose length is 1 + 1 +
    // sqrt(2), about 3.414. In an open chain a parameter past the end is not wrapped.
    KtGeLineSeg3d c(KtGePoint3d(1, 1, 0), KtGePoint3d(0, 0, 0));
    KtArray<KtGeCurve3d *> curves;
    curves.append(&a);
    curves.append(&b);
    curves.append(&c);
    KtGeCompositeCurve3d composite(curves);
    KtGeInterval range;
    composite.getInterval(range);
    // One full turn is taken off, so this is the same as evaluating at 0.25, on the first segment.
    const KtGePoint3d wrapped = composite.evalPoint(range.upperBound() + 0.25);
    expectPointNear(wrapped, {0.25, 0, 0});
    // Wrapping works below zero too: -0.25 becomes about 3.164, on the diagonal 0.25 before the
    // closing point. The expected value is read from the composite itself, so the check is that
    // both parameters give one point.
    expectPointNear(composite.evalPoint(-0.25),
                    {composite.evalPoint(range.upperBound() - 0.25).x,
                     composite.evalPoint(range.upperBound() - 0.25).y, 0});
}
