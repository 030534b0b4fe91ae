// Value intervals: bounds open and closed, inversion, excluded and only values, tolerances and
// angles reduced by whole turns.
#include "IntervalControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An input container tests its current value through the control it derives from.
class IntervalTestReal : public DoubleIntervalControl
{
public:
    // Forwards the current value to the same test that most cases below call directly.
    bool isValueBelongToInterval() override { return isThisValueBelongToInterval(current); }

    double current = 0.0;
};

class IntervalTestAngle : public AngleIntervalControl
{
public:
    bool isValueBelongToInterval() override { return isThisValueBelongToInterval(current); }

    double current = 0.0;
};

constexpr double kIntervalTestTwoPi = 6.283185307179586;

} // namespace

TEST(IntervalControl, FreshControlAcceptsEveryValue)
{
    IntervalTestReal control;
    for (double value : {-1e300, -1.0, 0.0, 0.5, 1e300}) {
        control.current = value;
        EXPECT_TRUE(control.isValueBelongToInterval()) << value;
    }
    // The default tolerance is what the next test's offsets are chosen around.
    EXPECT_DOUBLE_EQ(control.getTolerance(), 1e-15);
}

TEST(IntervalControl, ClosedBoundUsesToleranceOpenBoundIsStrict)
{
    IntervalTestReal closed;
    closed.setMinimum(1.0, true);
    // 5e-16 below the bound is inside the tolerance of 1e-15, while 1e-14 is ten times beyond it.
    EXPECT_TRUE(closed.isThisValueBelongToInterval(1.0 - 5e-16));
    EXPECT_TRUE(closed.isThisValueBelongToInterval(1.0));
    EXPECT_FALSE(closed.isThisValueBelongToInterval(1.0 - 1e-14));

    IntervalTestReal open;
    open.setMinimum(1.0, false);
    EXPECT_FALSE(open.isThisValueBelongToInterval(1.0));
    // The next double above 1.0 is only about 2.2e-16 away, less than the tolerance, and still
    // belongs: an open bound is compared without any tolerance.
    EXPECT_TRUE(open.isThisValueBelongToInterval(std::nextafter(1.0, 2.0)));
    EXPECT_FALSE(open.isThisValueBelongToInterval(0.5));

    IntervalTestReal upper;
    upper.setMaximum(2.0, false);
    // No minimum was set, so nothing limits the value from below.
    EXPECT_TRUE(upper.isThisValueBelongToInterval(-100.0));
    EXPECT_FALSE(upper.isThisValueBelongToInterval(2.0));
}

TEST(IntervalControl, InvertedClosedBoundsAcceptTheOutsideAndTheBounds)
{
    IntervalTestReal control;
    // The maximum comes first in setInterval, so this is the interval from 1.0 to 2.0. Inverted,
    // it rejects 1.5 but keeps both closed ends.
    control.setInterval(2.0, true, 1.0, true);
    control.setInverted(true);

    struct Case
    {
        double value;
        bool belongs;
    };

    const Case cases[] = {{0.5, true}, {1.0, true}, {2.0, true}, {3.0, true}, {1.5, false}};
    // The stored flags are not changed by a test, so every round answers the same.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            control.current = c.value;
            EXPECT_EQ(control.isValueBelongToInterval(), c.belongs) << c.value << " " << round;
        }
    }
    EXPECT_TRUE(control.isMinimumClosed());
    EXPECT_TRUE(control.isMaximumClosed());
}

TEST(IntervalControl, ExcludedValuesAreExactOnlyValuesDecideAlone)
{
    IntervalTestReal control;
    control.setInterval(10.0, true, 0.0, true);
    // 0.1 lies inside the bounds, so only the exclusion can reject it, and its nearest neighbour
    // is accepted.
    control.addNotEqualValue(0.1);
    EXPECT_FALSE(control.isThisValueBelongToInterval(0.1));
    EXPECT_TRUE(control.isThisValueBelongToInterval(std::nextafter(0.1, 1.0)));

    // Only values ignore the bounds and the excluded values, and compare exactly.
    control.addOnlyValue(20.0);
    // 0.1 is now both excluded and an only value, and the only value wins. 20.0 wins over the
    // maximum of 10.0 in the same way, while 5.0, inside the bounds, is no longer accepted.
    control.addOnlyValue(0.1);
    EXPECT_TRUE(control.isThisValueBelongToInterval(20.0));
    EXPECT_TRUE(control.isThisValueBelongToInterval(0.1));
    EXPECT_FALSE(control.isThisValueBelongToInterval(5.0));
    EXPECT_FALSE(control.isThisValueBelongToInterval(std::nextafter(20.0, 21.0)));
}

TEST(IntervalControl, AnglesAreReducedByWholeTurns)
{
    IntervalTestAngle control;
    EXPECT_DOUBLE_EQ(control.getTolerance(), 5e-6);
    control.setInterval(7.0, true, 0.0, true);
    // Bounds are reduced when they are set: 7.0 becomes about 0.7168. A tested 0.5 plus a whole
    // turn comes back to 0.5 and fits, while 1.0 lies above the reduced maximum.
    EXPECT_NEAR(control.maximum(), 7.0 - kIntervalTestTwoPi, 1e-12);
    EXPECT_TRUE(control.isThisValueBelongToInterval(0.5 + kIntervalTestTwoPi));
    EXPECT_FALSE(control.isThisValueBelongToInterval(1.0));
    // Within the angle tolerance of the maximum.
    EXPECT_TRUE(control.isThisValueBelongToInterval(7.0 - kIntervalTestTwoPi + 4e-6));

    // No wrap-around: a minimum above the maximum admits nothing.
    IntervalTestAngle wrapped;
    // Here the maximum is 0.5 and the minimum 6.0. 0.25 fails the minimum and 6.1 the maximum,
    // although both would lie in an arc running through zero.
    wrapped.setInterval(0.5, true, 6.0, true);
    for (double angle : {0.0, 0.25, 3.0, 6.1})
        EXPECT_FALSE(wrapped.isThisValueBelongToInterval(angle)) << angle;

    IntervalTestAngle excluded;
    excluded.addNotEqualValue(-kIntervalTestTwoPi / 4);
    // The excluded angle is stored reduced as well: minus a quarter turn is kept as three
    // quarters, about 4.712.
    EXPECT_NEAR(excluded.notEqualValues()[0], 3 * kIntervalTestTwoPi / 4, 1e-12);
}
