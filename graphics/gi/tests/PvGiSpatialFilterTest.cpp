// The box classifier of a clip level.

#include "PvGiSpatialFilter.h"

#include <gtest/gtest.h>

namespace {

KtGeExtents3d box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return KtGeExtents3d(KtGePoint3d(x0, y0, z0), KtGePoint3d(x1, y1, z1));
}

} // namespace

// Each row pairs a box with the answer expected of intersectExts. Read from the rows, 1 means the
// box lies wholly within the limits, 2 that it crosses one, and 3 that it lies outside or is
// invalid.
TEST(PvGiSpatialFilter, ClassifiesBoxesAgainstTheSidesAndTheClipPlanes)
{
    struct Case
    {
        const char *name;
        bool backClip;
        bool frontClip;
        KtGeExtents3d box;
        int expected;
    };

    // The filter is (0,0)-(10,10); the back plane at z = 0, the front plane at z = 5.
    const Case cases[] = {
            {"inside", false, false, box(1, 1, -100, 9, 9, 100), 1},
            {"touching the right edge within tolerance", false, false,
             box(1, 1, 0, 10 + 0.5e-10, 9, 0), 1},
            {"starting 2e-10 beyond the right edge", false, false, box(10 + 2e-10, 1, 0, 12, 9, 0),
             3},
            {"left of the box", false, false, box(-5, 1, 0, -1, 9, 0), 3},
            {"over the top edge", false, false, box(1, 5, 0, 9, 15, 0), 2},
            {"below the back plane", true, false, box(1, 1, -3, 9, 9, -1), 3},
            {"straddling the back plane", true, false, box(1, 1, -1, 9, 9, 1), 2},
            {"below the back plane, back clip off", false, false, box(1, 1, -3, 9, 9, -1), 1},
            {"beyond the front plane", false, true, box(1, 1, 6, 9, 9, 8), 3},
            {"straddling the front plane", false, true, box(1, 1, 4, 9, 9, 6), 2},
            {"between both planes", true, true, box(1, 1, 1, 9, 9, 4), 1},
            {"an invalid box", false, false, KtGeExtents3d(), 3},
    };
    for (const Case &c : cases) {
        // A fresh filter per row keeps the clip flags of one case from reaching the next.
        PvGiSpatialFilter filter;
        // Both distances are handed in even when their plane is off, so the rows also show that a
        // disabled plane is ignored: the box from z -3 to -1 gives 3 with the back clip and 1
        // without it.
        filter.set(KtGeExtents2d(KtGePoint2d(0, 0), KtGePoint2d(10, 10)), c.backClip, 0.0,
                   c.frontClip, 5.0);
        EXPECT_EQ(filter.intersectExts(c.box), c.expected) << c.name;
    }
}

TEST(PvGiSpatialFilter, FilterWithoutABoxLimitsOnlyDepth)
{
    PvGiSpatialFilter filter;
    EXPECT_EQ(filter.intersectExts(box(-1e6, -1e6, 0, 1e6, 1e6, 0)), 1);
    // An invalid 2D box lifts the side limits, which leaves the back plane at z = 2. A box from z
    // 0 to 1 is then outside (3), and one from 1 to 3 straddles it (2).
    filter.set(KtGeExtents2d(), true, 2.0, false, 0.0);
    EXPECT_EQ(filter.intersectExts(box(0, 0, 0, 1, 1, 1)), 3);
    EXPECT_EQ(filter.intersectExts(box(0, 0, 1, 1, 1, 3)), 2);

    KtGeExtents2d out;
    // The four scalars start different from the values expected below, so a get that left one of
    // them unwritten would fail.
    bool back = false;
    bool front = true;
    double backDistance = 0.0;
    double frontDistance = 1.0;
    filter.get(out, back, backDistance, front, frontDistance);
    EXPECT_FALSE(out.isValidExtents());
    EXPECT_TRUE(back);
    EXPECT_EQ(backDistance, 2.0);
    EXPECT_FALSE(front);
    EXPECT_EQ(frontDistance, 0.0);
}
