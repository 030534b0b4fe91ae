// Parameter intervals: containment, set operations, tolerant comparisons and ownership.
#include "KtGeInterval.h"

#include "KtGeImpInterval.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Both flags and both stored values, which is what the interval's own == also compares.
void expectBounded(const KtGeInterval &i, double lower, double upper)
{
    EXPECT_TRUE(i.isBounded());
    // Compares within a few units in the last place, not within the interval's own tolerance.
    EXPECT_DOUBLE_EQ(i.lowerBound(), lower);
    EXPECT_DOUBLE_EQ(i.upperBound(), upper);
}

} // namespace

TEST(KtGeInterval, ConstructorsAndQueries)
{
    // A single number is the tolerance, not a bound, so both sides stay open.
    const KtGeInterval open(1e-12);
    EXPECT_FALSE(open.isBoundedAbove());
    EXPECT_FALSE(open.isBoundedBelow());
    EXPECT_TRUE(open.isUnBounded());
    // A length of -1 marks an interval that is open on at least one side.
    EXPECT_EQ(open.length(), -1.0);
    EXPECT_EQ(open.element(), 0.0);
    for (double x : {-1e300, 0.0, 1e300})
        EXPECT_TRUE(open.contains(x));

    // The flag says which side the number bounds: true gives [5, infinity), false gives everything
    // up to 5.
    const KtGeInterval below(true, 5.0);
    EXPECT_TRUE(below.isBoundedBelow());
    EXPECT_FALSE(below.isBoundedAbove());
    EXPECT_EQ(below.element(), 5.0);
    EXPECT_EQ(below.length(), -1.0);

    const KtGeInterval above(false, 5.0);
    EXPECT_EQ(above.lowerBound(), 0.0); // the open side's stored value stays 0
    EXPECT_EQ(above.upperBound(), 5.0);
    EXPECT_EQ(above.element(), 5.0);

    const KtGeInterval seg(0.0, 2.0);
    EXPECT_EQ(seg.length(), 2.0);
    // With both sides bounded the upper bound is returned. With one bound it is that bound, and
    // with none it is 0.
    EXPECT_EQ(seg.element(), 2.0);
    EXPECT_EQ(seg.tolerance(), 1e-12);
    EXPECT_FALSE(seg.isSingleton());
    // The ends differ by 5e-13, which is inside the default tolerance of 1e-12.
    EXPECT_TRUE(KtGeInterval(1.0, 1.0 + 5e-13).isSingleton());
}

TEST(KtGeInterval, ContainsNumberWithinTolerance)
{
    const KtGeInterval unit(0.0, 1.0, 1e-12);

    struct Case
    {
        double x;
        bool expected;
    };

    // The tolerance widens both ends: an overshoot of 1e-12 still counts as inside, ten times as
    // much does not.
    const Case cases[] = {
            {0.5, true}, {1 + 1e-12, true}, {-1e-12, true}, {1 + 1e-11, false}, {-1e-11, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(unit.contains(c.x), c.expected);
    }
}

TEST(KtGeInterval, ContainsInterval)
{
    const KtGeInterval unit(0.0, 1.0);
    EXPECT_TRUE(unit.contains(KtGeInterval(0.2, 0.8)));
    EXPECT_TRUE(unit.contains(KtGeInterval(0.0, 1.0)));
    EXPECT_FALSE(unit.contains(KtGeInterval(0.5, 1.5)));
    EXPECT_FALSE(unit.contains(KtGeInterval(true, 0.5)));
    EXPECT_TRUE(KtGeInterval().contains(KtGeInterval(0.0, 1.0)));
    EXPECT_TRUE(KtGeInterval(true, 0.0).contains(KtGeInterval(true, 1.0)));
    // Rays in opposite directions cannot contain each other, even where they overlap, because each
    // is open where the other ends.
    EXPECT_FALSE(KtGeInterval(true, 0.0).contains(KtGeInterval(false, 1.0)));
    EXPECT_TRUE(KtGeInterval(false, 1.0).contains(KtGeInterval(0.0, 1.0)));
}

TEST(KtGeInterval, IsDisjoint)
{
    const KtGeInterval unit(0.0, 1.0);
    EXPECT_FALSE(unit.isDisjoint(KtGeInterval(1.0, 2.0))); // touching
    EXPECT_TRUE(unit.isDisjoint(KtGeInterval(1.1, 2.0)));
    EXPECT_FALSE(unit.isDisjoint(KtGeInterval()));
    EXPECT_FALSE(unit.isDisjoint(KtGeInterval(-1.0, 3.0))); // one inside the other
    EXPECT_TRUE(unit.isDisjoint(KtGeInterval(true, 2.0)));
    // The implementation's one-argument form only answers whether the two meet and needs no result
    // object.
    EXPECT_TRUE(unit.impl()->intersectWith(*KtGeInterval(0.5, 3.0).impl()));
}

TEST(KtGeInterval, IntersectWith)
{
    KtGeInterval result(0.0, 1.0);
    ASSERT_TRUE(KtGeInterval(0.0, 2.0).intersectWith(KtGeInterval(1.0, 3.0), result));
    expectBounded(result, 1.0, 2.0);

    // Holds values that neither operand has, so a write on failure would show.
    KtGeInterval untouched(7.0, 8.0);
    EXPECT_FALSE(KtGeInterval(0.0, 1.0).intersectWith(KtGeInterval(2.0, 3.0), untouched));
    expectBounded(untouched, 7.0, 8.0);

    // An open side sets no limit, so the upper bound 1 comes from the segment alone.
    ASSERT_TRUE(KtGeInterval(0.0, 1.0).intersectWith(KtGeInterval(true, 0.5), result));
    expectBounded(result, 0.5, 1.0);

    // The result may be one of the operands.
    KtGeInterval a(0.0, 2.0);
    // Both new bounds must be worked out before the result is written, or the operand would change
    // during the calculation.
    ASSERT_TRUE(a.intersectWith(KtGeInterval(1.0, 3.0), a));
    expectBounded(a, 1.0, 2.0);
}

TEST(KtGeInterval, GetMerge)
{
    KtGeInterval result;
    // The merge is the smallest single interval that covers both, so the gap from 1 to 2 is
    // included.
    KtGeInterval(0.0, 1.0).getMerge(KtGeInterval(2.0, 3.0), result);
    expectBounded(result, 0.0, 3.0);

    // The result is still bounded on both sides from the previous call, so the merge has to clear
    // its upper flag.
    KtGeInterval(0.0, 1.0).getMerge(KtGeInterval(true, 2.0), result);
    EXPECT_TRUE(result.isBoundedBelow());
    EXPECT_FALSE(result.isBoundedAbove());
    EXPECT_EQ(result.lowerBound(), 0.0);
}

TEST(KtGeInterval, Subtract)
{
    KtGeInterval first(-5.0, -4.0);
    KtGeInterval second(-5.0, -4.0);
    const KtGeInterval whole(0.0, 3.0);

    // The return value is the number of pieces left. With two, the lower piece goes to the first
    // result and the upper one to the second.
    EXPECT_EQ(whole.subtract(KtGeInterval(1.0, 2.0), first, second), 2);
    expectBounded(first, 0.0, 1.0);
    expectBounded(second, 2.0, 3.0);

    first.set(-5.0, -4.0);
    second.set(-5.0, -4.0);
    // Nothing is left below 0, so the only remaining piece, [2, 3], goes to the first result
    // although it is the upper one.
    EXPECT_EQ(whole.subtract(KtGeInterval(0.0, 2.0), first, second), 1);
    expectBounded(first, 2.0, 3.0);
    expectBounded(second, -5.0, -4.0); // unwritten results keep their contents

    EXPECT_EQ(whole.subtract(KtGeInterval(0.0, 3.0), first, second), 0);
}

TEST(KtGeInterval, OverlapAndContinuityAtUpper)
{
    KtGeInterval overlap(-1.0, -1.0);
    // The other interval starts inside this one and ends beyond it. The overlap runs from the
    // other's lower bound to this one's upper bound.
    ASSERT_TRUE(KtGeInterval(0.0, 2.0).isOverlapAtUpper(KtGeInterval(1.0, 3.0), overlap));
    expectBounded(overlap, 1.0, 2.0);

    // A start 1e-13 past the end still counts as touching. The bounds are stored as they are, so
    // the lower one ends up slightly above the upper one.
    ASSERT_TRUE(KtGeInterval(0.0, 2.0).isOverlapAtUpper(KtGeInterval(2 + 1e-13, 3.0), overlap));
    expectBounded(overlap, 2 + 1e-13, 2.0);

    overlap.set(-1.0, -1.0);
    // In both calls the other interval starts at this one's own lower bound, which is not an
    // overlap at the upper end. The result must stay unwritten.
    EXPECT_FALSE(KtGeInterval(0.0, 1.0).isOverlapAtUpper(KtGeInterval(0.0, 2.0), overlap));
    EXPECT_FALSE(KtGeInterval(1.0, 1.0).isOverlapAtUpper(KtGeInterval(1.0, 2.0), overlap));
    expectBounded(overlap, -1.0, -1.0);

    EXPECT_TRUE(KtGeInterval(0.0, 1.0).isContinuousAtUpper(KtGeInterval(1.0 + 1e-13, 2.0)));
    EXPECT_FALSE(KtGeInterval(0.0, 1.0).isContinuousAtUpper(KtGeInterval(1.1, 2.0)));
    EXPECT_FALSE(KtGeInterval(true, 0.0).isContinuousAtUpper(KtGeInterval(0.0, 2.0)));
}

TEST(KtGeInterval, EqualityUsesFixedBandAndStoredValues)
{
    // Both intervals cover [5, infinity) and differ only in the value stored for the open side.
    KtGeInterval a(true, 5.0);
    KtGeInterval b;
    b.setLower(5.0);
    EXPECT_FALSE(a == b); // stored upper values are 5 and 0
    EXPECT_TRUE(a != b);

    // The objects' tolerance of 1e-3 plays no part: a difference of 5e-11 passes and one of 1e-9
    // does not.
    EXPECT_TRUE(KtGeInterval(0.0, 1.0, 1e-3) == KtGeInterval(5e-11, 1.0, 1e-3));
    EXPECT_FALSE(KtGeInterval(0.0, 1.0, 1e-3) == KtGeInterval(1e-9, 1.0, 1e-3));

    // Only the upper ends are compared, so the lower bounds 0 and 5 do not matter. Two open ends
    // count as equal.
    EXPECT_TRUE(KtGeInterval(0.0, 1.0).isEqualAtUpper(KtGeInterval(5.0, 1.0 + 1e-13)));
    EXPECT_FALSE(KtGeInterval(0.0, 1.0).isEqualAtUpper(KtGeInterval(true, 0.0)));
    EXPECT_TRUE(KtGeInterval().isEqualAtUpper(KtGeInterval(true, 3.0)));
    EXPECT_TRUE(KtGeInterval(0.0, 1.0).isEqualAtLower(KtGeInterval(1e-13, 9.0)));
    EXPECT_TRUE(KtGeInterval(0.0, 1.0).isEqualAtUpper(1.0));
    EXPECT_FALSE(KtGeInterval(true, 1.0).isEqualAtUpper(1.0));
    EXPECT_TRUE(KtGeInterval(true, 1.0).isEqualAtLower(1.0));
}

TEST(KtGeInterval, PeriodicallyOn)
{
    KtGeInterval turn(0.0, 2 * M_PI);
    // x is read and written: whole periods are added until it falls inside, so -pi/2 becomes 3
    // pi/2.
    double x = -M_PI / 2;
    EXPECT_TRUE(turn.isPeriodicallyOn(2 * M_PI, x));
    EXPECT_NEAR(x, 3 * M_PI / 2, 1e-12);

    // Three periods have to come off: 7 pi - 6 pi = pi.
    x = 7 * M_PI;
    EXPECT_TRUE(turn.isPeriodicallyOn(2 * M_PI, x));
    EXPECT_NEAR(x, M_PI, 1e-12);

    KtGeInterval half(0.0, M_PI);
    // Neither 3 pi/2 nor its neighbour one period lower, -pi/2, lies in [0, pi].
    x = 3 * M_PI / 2;
    EXPECT_FALSE(half.isPeriodicallyOn(2 * M_PI, x));

    KtGeInterval ray(true, 0.0);
    // With an open side the call returns true and leaves x as it was, with no periods added.
    x = -100.0;
    EXPECT_TRUE(ray.isPeriodicallyOn(2 * M_PI, x));
    EXPECT_EQ(x, -100.0);
}

TEST(KtGeInterval, OrderComparisons)
{
    const KtGeInterval a(1.0, 2.0);
    // A comparison holds for the whole interval, so the lower bound has to lie above the number.
    // The >= form also accepts touching it.
    EXPECT_FALSE(a > 1.0);
    EXPECT_TRUE(a >= 1.0);
    EXPECT_TRUE(a < 2.5);
    EXPECT_FALSE(a < 2.0);
    EXPECT_TRUE(a <= 2.0);
    EXPECT_TRUE(2.5 > a);
    EXPECT_TRUE(0.5 < a);
    EXPECT_TRUE(1.0 <= a);
    EXPECT_TRUE(2.0 >= a);
    EXPECT_FALSE(KtGeInterval(false, 2.0) > 0.0); // open below is never above a number

    const KtGeInterval b(3.0, 4.0);
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > a);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(KtGeInterval(2.0, 3.0) >= a); // touching
    EXPECT_FALSE(KtGeInterval(2.0, 3.0) > a);
    EXPECT_TRUE(a <= KtGeInterval(2.0, 3.0));
    // The other interval starts at 1.5, below this one's upper bound of 2.
    EXPECT_FALSE(a <= KtGeInterval(true, 1.5));
}

TEST(KtGeInterval, AssignmentDetachesFromReferredImplementation)
{
    KtGeImpInterval curveRange(0.0, 1.0);
    {
        KtGeInterval handedOut(curveRange, 0);
        handedOut.setUpper(2.0); // setters write through a referring facade
        EXPECT_EQ(curveRange.upperBound(), 2.0);

        handedOut = KtGeInterval(5.0, 6.0); // assignment does not
        expectBounded(handedOut, 5.0, 6.0);
        // Self-assignment must not lose the values while the target's implementation is being
        // replaced.
        handedOut = handedOut;
        expectBounded(handedOut, 5.0, 6.0);
    }
    EXPECT_EQ(curveRange.lowerBound(), 0.0);
    EXPECT_EQ(curveRange.upperBound(), 2.0);

    KtGeInterval original(0.0, 1.0);
    KtGeInterval copy(original);
    copy.setLower(-1.0);
    EXPECT_EQ(original.lowerBound(), 0.0);
}
