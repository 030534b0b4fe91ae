// The extents transform of the header-only box.

#include "KtGeExtents3d.h"

#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// The box around the eight transformed corners: what the sweep along the axes must equal.
KtGeExtents3d cornerBox(const KtGeExtents3d &box, const KtGeMatrix3d &m)
{
    // Meant as an independent reference: it transforms every corner by brute force and shares no
    // arithmetic with transformBy.
    const KtGePoint3d &a = box.minPoint();
    const KtGePoint3d &b = box.maxPoint();
    KtGeExtents3d result;
    // Each bit of i picks the minimum or maximum of one axis. For i = 5, bits 0 and 2 are set,
    // which gives the corner (b.x, a.y, b.z).
    for (int i = 0; i < 8; ++i) {
        const KtGePoint3d corner((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
        result.addPoint(m * corner);
    }
    return result;
}

} // namespace

TEST(KtGeExtents3d, TransformByNamedCases)
{
    // The arc cosine of -1 is pi, so this is a quarter turn in radians.
    const double quarter = std::acos(-1.0) / 2;
    KtGeMatrix3d shear;
    shear(0, 1) = 2; // x' = x + 2y

    struct Case
    {
        const char *name;
        KtGeExtents3d box;
        KtGeMatrix3d matrix;
        KtGePoint3d min, max;
    };

    // The expected boxes are worked out by hand. A quarter turn about z sends (x, y) to (-y, x),
    // so y from 0 to 2 becomes x from -2 to 0. The shear takes the unit box to x = 1 + 2 * 1 = 3.
    const Case cases[] = {
            {"quarter turn about z",
             {{0, 0, 0}, {1, 2, 3}},
             KtGeMatrix3d::rotation(quarter, KtGeVector3d::kZAxis),
             {-2, 0, 0},
             {0, 1, 3}},
            {"point box",
             {{1, 2, 3}, {1, 2, 3}},
             KtGeMatrix3d::rotation(quarter, KtGeVector3d::kZAxis),
             {-2, 1, 3},
             {-2, 1, 3}},
            {"flat box, quarter turn about x",
             {{0, 0, 5}, {4, 2, 5}},
             KtGeMatrix3d::rotation(quarter, KtGeVector3d::kXAxis),
             {0, -5, 0},
             {4, -5, 2}},
            {"translation keeps the size",
             {{-1, -2, -3}, {1, 2, 3}},
             KtGeMatrix3d::translation({10, 20, 30}),
             {9, 18, 27},
             {11, 22, 33}},
            {"shear", {{0, 0, 0}, {1, 1, 1}}, shear, {0, 0, 0}, {3, 1, 1}},
            {"mirror in the origin",
             {{1, 1, 1}, {2, 3, 4}},
             KtGeMatrix3d::mirroring({0, 0, 0}),
             {-2, -3, -4},
             {-1, -1, -1}},
            // Reversed corners have negative extents and still sweep: the result is valid.
            {"reversed corners", {{1, 0, 0}, {0, 1, 1}}, KtGeMatrix3d(), {0, 0, 0}, {1, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // transformBy changes the box in place and the table is const, so each case works on a
        // copy.
        KtGeExtents3d box = c.box;
        box.transformBy(c.matrix);
        EXPECT_TRUE(box.isValidExtents());
        expectPointNear(box.minPoint(), c.min);
        expectPointNear(box.maxPoint(), c.max);
    }
}

TEST(KtGeExtents3d, TransformByIsTheBoxOfTheTransformedCorners)
{
    // The fixed seed repeats the same boxes on every run, so a reported round can be reproduced.
    std::mt19937 random(18);
    std::uniform_real_distribution<double> coordinate(-100, 100);
    std::uniform_real_distribution<double> entry(-3, 3);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        KtGeExtents3d box;
        box.addPoint({coordinate(random), coordinate(random), coordinate(random)});
        box.addPoint({coordinate(random), coordinate(random), coordinate(random)});
        KtGeMatrix3d m;
        // Only the upper three rows are filled. The last row keeps its identity values, so the
        // transform stays affine, with column 3 as the translation.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                m(row, col) = entry(random);

        // Has to come before transformBy, which overwrites the box the corners are taken from.
        const KtGeExtents3d expected = cornerBox(box, m);
        box.transformBy(m);
        expectPointNear(box.minPoint(), expected.minPoint(), 1e-9);
        expectPointNear(box.maxPoint(), expected.maxPoint(), 1e-9);
    }
}
