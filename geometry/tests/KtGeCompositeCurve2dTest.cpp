// 2D composite curves: the chain runs on the shared implementation with z = 0.
#include "KtGeCompositeCurve2d.h"

#include "KtGeCircArc2d.h"
#include "KtGeConvert.h"
#include "KtGeInterval.h"
#include "KtGeLineSeg2d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectInterval(const KtGeCurve2d &curve, double lower, double upper)
{
    KtGeInterval range;
    curve.getInterval(range);
    EXPECT_NEAR(range.lowerBound(), lower, 1e-9);
    EXPECT_NEAR(range.upperBound(), upper, 1e-9);
}

// A segment of length 2 along X followed by a quarter circle of radius 1 turning up to (3,1).
class KtGeCompositeCurve2dChain : public ::testing::Test
{
protected:
    KtGeLineSeg2d segment{KtGePoint2d(0, 0), KtGePoint2d(2, 0)};
    // The reference vector (0, -1) puts angle 0 at (2, 0), directly below the centre (2, 1), where
    // the segment ends.
    KtGeCircArc2d arc{KtGePoint2d(2, 1), 1.0, 0.0, kPi / 2, KtGeVector2d(0, -1), false};

    // The array holds the addresses of the fixture's own members, so a composite built from it
    // refers to them and must not outlive the fixture.
    KtArray<KtGeCurve2d *> list()
    {
        KtArray<KtGeCurve2d *> curves;
        curves.append(&segment);
        curves.append(&arc);
        return curves;
    }
};

} // namespace

TEST(KtGeCompositeCurve2d, DefaultIsUnitSegment)
{
    KtGeCompositeCurve2d composite;
    EXPECT_EQ(composite.type(), KtGe::kCompositeCurve2d);
    expectInterval(composite, 0.0, 1.0);
    expectPointNear(composite.evalPoint(0.5), {0.5, 0});
    KtArray<KtGeCurve2d *> curves;
    composite.getCurveList(curves);
    // A fatal check, because the next line reads element 0.
    ASSERT_EQ(curves.length(), 1);
    EXPECT_EQ(curves[0]->type(), KtGe::kLineSeg2d);
}

TEST_F(KtGeCompositeCurve2dChain, ParameterIsArcLengthAlongTheChain)
{
    // The arc must turn from (2,0) up to (3,1) for the chain to be connected.
    expectPointNear(arc.startPoint(), {2, 0});
    expectPointNear(arc.endPoint(), {3, 1});

    KtGeCompositeCurve2d composite(list());
    EXPECT_EQ(composite.type(), KtGe::kCompositeCurve2d);
    expectInterval(composite, 0.0, 2.0 + kPi / 2);

    // Starts at a value that is no valid index, so the check below shows that the call wrote it.
    int index = -1;
    KtGeInterval segmentRange;
    segment.getInterval(segmentRange);
    // A parameter exactly on the joint belongs to the component that ends there, so 2.0 gives the
    // end of the segment and not the start of the arc.
    EXPECT_NEAR(composite.globalToLocalParam(2.0, index), segmentRange.upperBound(), 1e-9);
    EXPECT_EQ(index, 0);
    const double local = composite.globalToLocalParam(2.5, index);
    EXPECT_EQ(index, 1);
    // Mapping there and back need only agree to 1e-5, as the place on the arc comes from a numeric
    // arc-length search; the segment above is held to 1e-9.
    EXPECT_NEAR(composite.localToGlobalParam(local, index), 2.5, 1e-5);

    const double s = std::sqrt(0.5);
    expectPointNear(composite.evalPoint(1.0), {1, 0});
    // With radius 1, a length of pi / 4 along the arc is 45 degrees. That turns (0, -1) into (s,
    // -s), and adding the centre (2, 1) gives (2 + s, 1 - s).
    expectPointNear(composite.evalPoint(2.0 + kPi / 4), {2 + s, 1 - s}, 1e-5);
    expectPointNear(composite.evalPoint(2.0 + kPi / 2), {3, 1}, 1e-5);
    EXPECT_NEAR(composite.paramOf(KtGePoint2d(2 + s, 1 - s)), 2.0 + kPi / 4, 1e-5);
}

TEST_F(KtGeCompositeCurve2dChain, TransformingACopyLeavesTheOriginalAndItsCurves)
{
    KtGeCompositeCurve2d original(list());
    KtGeCompositeCurve2d copy(original);
    copy.translateBy(KtGeVector2d(0, 5));
    expectPointNear(copy.evalPoint(1.0), {1, 5});
    expectPointNear(original.evalPoint(1.0), {1, 0});
    // The caller's segment must not move either, so the copy has to transform curves of its own
    // and not those it was given.
    expectPointNear(segment.startPoint(), {0, 0});

    KtGeCompositeCurve2d assigned;
    // The target already holds its default unit segment, so this tests replacing a chain as well
    // as separating the two composites.
    assigned = original;
    assigned.translateBy(KtGeVector2d(5, 0));
    expectPointNear(original.evalPoint(1.0), {1, 0});
    expectPointNear(assigned.evalPoint(1.0), {6, 0});
}

TEST_F(KtGeCompositeCurve2dChain, CurveListGivesViewsOnTheComponents)
{
    KtGeCompositeCurve2d composite(list());
    KtArray<KtGeCurve2d *> curves;
    composite.getCurveList(curves);
    ASSERT_EQ(curves.length(), 2);
    EXPECT_EQ(curves[0]->type(), KtGe::kLineSeg2d);
    EXPECT_EQ(curves[1]->type(), KtGe::kCircArc2d);
    EXPECT_TRUE(curves[0]->isEqualTo(segment));
    EXPECT_TRUE(curves[1]->isEqualTo(arc));

    // Without owner flags the components are the caller's curves themselves.
    segment.set(KtGePoint2d(0, 0), KtGePoint2d(0, 3));
    // The list is fetched again after the caller's segment changed, and the view must show the new
    // end (0, 3). The chain is no longer connected at this point, so nothing is evaluated on it.
    composite.getCurveList(curves);
    EXPECT_TRUE(curves[0]->isEqualTo(segment));
}

TEST(KtGeCompositeCurve2d, HandedOverCurvesLiveAsLongAsTheComposite)
{
    // Referenced curves must outlive the composite that refers to them.
    KtGeLineSeg2d kept(KtGePoint2d(0, 0), KtGePoint2d(0, 1));
    KtArray<KtGeCurve2d *> curves;
    curves.append(new KtGeLineSeg2d(KtGePoint2d(0, 0), KtGePoint2d(3, 0)));
    curves.append(new KtGeLineSeg2d(KtGePoint2d(3, 0), KtGePoint2d(3, 4)));
    // One flag for each curve, in the same order; a nonzero flag hands that curve over to the
    // composite.
    KtArray<int> owned;
    owned.append(1);
    owned.append(1);
    // The composite deletes the handed-over facades; a leak or double free shows under ASan.
    auto *composite = new KtGeCompositeCurve2d(curves, owned);
    expectInterval(*composite, 0.0, 7.0);
    // The first segment uses up 3 of the 5 units, which leaves 2 along the second: (3, 2).
    expectPointNear(composite->evalPoint(5.0), {3, 2});

    // The copy must still work once the source and the curves it owned are deleted. It is declared
    // after kept and therefore destroyed before it, which the later reference to kept needs.
    KtGeCompositeCurve2d copy(*composite);
    delete composite;
    expectPointNear(copy.evalPoint(5.0), {3, 2});

    KtArray<KtGeCurve2d *> replacement;
    replacement.append(&kept);
    // No flags are passed this time, so the copy only refers to kept, a stack object that must not
    // be deleted.
    copy.setCurveList(replacement);
    expectInterval(copy, 0.0, 1.0);
    KtArray<KtGeCurve2d *> views;
    copy.getCurveList(views);
    ASSERT_EQ(views.length(), 1);
    EXPECT_TRUE(views[0]->isEqualTo(kept));
}
