// The grid snap over the view settings of the snap harness, and the snap and drag interrupters
// over the document's pending input.

#include "TavoGridSnapManager.h"

#include "PvSnapHarness.h"
#include "TavoDragInterrupter.h"
#include "TavoOsnapTrackInterrupter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct GridSnapCase
{
    const char *name;
    int style;
    KtGePoint2d base;
    KtGePoint2d unit;
    double angle;
    KtGePoint3d in;
    KtGePoint3d expected;
};

void gridSnapExpectNear(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    // z is handed through, not computed.
    EXPECT_EQ(actual.z, expected.z);
}

} // namespace

TEST_F(PvSnapHarness, GridSnapMovesToTheNearestNodeOfTheViewsGrid)
{
    const double quarter = std::acos(-1.0) / 2.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const GridSnapCase cases[] = {
            // Halves go away from zero.
            {"rect below", 0, {0, 0}, {10, 10}, 0, {14.9, -15, 7.5}, {10, -20, 7.5}},
            {"rect half up", 0, {0, 0}, {10, 10}, 0, {15, 0, 7.5}, {20, 0, 7.5}},
            {"rect half down", 0, {0, 0}, {10, 10}, 0, {-15, 0, 7.5}, {-20, 0, 7.5}},
            {"rect about a base", 0, {3, 4}, {10, 10}, 0, {14, -1, -2}, {13, -6, -2}},
            // The grid's x axis runs along the UCS y axis (step 10), its y axis along -x (step 2).
            {"rect a quarter turn", 0, {0, 0}, {10, 2}, quarter, {1.2, 14, 0}, {2, 10, 0}},
            // Rows 3 apart; odd rows on odd multiples of 5, even rows on multiples of 10.
            {"iso odd row", 1, {0, 0}, {10, 6}, 0, {1, 2.9, 4}, {5, 3, 4}},
            {"iso odd row below", 1, {0, 0}, {10, 6}, 0, {-6, -2.9, 0}, {-5, -3, 0}},
            {"iso odd row far", 1, {0, 0}, {10, 6}, 0, {11, 3.2, 0}, {15, 3, 0}},
            {"iso even row", 1, {0, 0}, {10, 6}, 0, {4, 5.8, 0}, {0, 6, 0}},
            // A zero step leaves its coordinate where it is (and divides by nothing).
            {"rect no x step", 0, {0, 0}, {0, 10}, 0, {14.9, -15, 1}, {14.9, -20, 1}},
            {"rect no steps", 0, {0, 0}, {0, 0}, 0, {14.9, -15, 1}, {14.9, -15, 1}},
            {"iso no y step", 1, {0, 0}, {10, 0}, 0, {14, 2.9, 0}, {10, 2.9, 0}},
            {"iso odd row no x step", 1, {0, 0}, {0, 6}, 0, {1, 2.9, 0}, {1, 3, 0}},
            // Settings that are not numbers count as 0.
            {"base not a number", 0, {nan, 0}, {10, 10}, 0, {14.9, -15, 0}, {10, -20, 0}},
            {"angle not a number", 0, {0, 0}, {10, 10}, nan, {14.9, -15, 0}, {10, -20, 0}},
    };
    for (const GridSnapCase &c : cases) {
        SCOPED_TRACE(c.name);
        graphics.snapStyleValue = c.style;
        graphics.snapBaseValue = c.base;
        graphics.snapUnitValue = c.unit;
        graphics.snapAngleRadians = c.angle;
        ASSERT_EQ(tavoGetGridSnapManager(), &graphics.gridSnap);
        KtGePoint3d out(99, 99, 99);
        EXPECT_TRUE(graphics.gridSnap.doGridSnap(c.in, graphics.activeGsView(), out));
        gridSnapExpectNear(out, c.expected);
        EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y));
    }
}

TEST_F(PvSnapHarness, InterruptersAnswerPendingInputAndTheSnapOneKeepsItsAnswer)
{
    TavoOsnapTrackInterrupter snap;
    TavoDragInterrupter drag;
    EXPECT_EQ(snap.procControllerCall(), 0);
    EXPECT_EQ(drag.procControllerCall(), 0);
    EXPECT_EQ(ktedCheckInterrupt(), 0);

    // Keys the user typed while the computation runs: every question sees them.
    for (wchar_t c : std::wstring(L"7\r")) {
        TavoCoreUIO::InputEvent key;
        key.kind = TavoCoreUIO::kTypedKey;
        key.value = c;
        ASSERT_TRUE(input->postInputRecord(&key));
    }
    EXPECT_EQ(ktedCheckInterrupt(), 1);
    EXPECT_EQ(drag.procControllerCall(), 1);
    EXPECT_EQ(snap.procControllerCall(), 1);

    // A request reads them; the snap interrupter still answers 1 until it is reset.
    int value = 0;
    ASSERT_TRUE(run([&] { (void)requester()->getInt32(value); }));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(ktedCheckInterrupt(), 0);
    EXPECT_EQ(drag.procControllerCall(), 0);
    EXPECT_EQ(snap.procControllerCall(), 1);
    EXPECT_EQ(TavoOsnapTrackInterrupter().procControllerCall(), 0);
    snap.reset();
    EXPECT_EQ(snap.procControllerCall(), 0);

    // The drag's owner stops it by its flag alone.
    drag.setInterrupted(true);
    EXPECT_EQ(drag.procControllerCall(), 1);
}

TEST_F(PvSnapHarness, PickedPointLandsOnTheGridWhileSnapModeIsOn)
{
    // A command runs (grid snap serves commands only) and the view's snap mode is on.
    context->setCmdDepth(1);
    graphics.snapModeOn = 1;

    struct Case
    {
        const char *name;
        KtGePoint2d unit;
        KtGePoint3d expected;
    };

    const Case cases[] = {
            {"both steps", {10, 10}, {10, 30, 0}},
            {"no x step", {0, 10}, {14, 30, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        graphics.snapUnitValue = c.unit;
        double point[3] = {};
        start([&] { (void)requester()->getPoint(point); });
        press(14, 26);
        ASSERT_TRUE(finished());
        EXPECT_EQ(KtGePoint3d(point[0], point[1], point[2]), c.expected);
    }
    context->setCmdDepth(0);
}
