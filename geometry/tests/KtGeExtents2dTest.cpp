/*
 * Checks that a 2D box grows from empty by added points, becomes the box around its rotated image,
 * and widens by a vector, while an empty box stays empty.
 */
#include "KtGeExtents2d.h"

#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(KtGeExtents2d, StartsEmptyAndTakesTheFirstPointAsBothCorners)
{
    KtGeExtents2d box;
    EXPECT_FALSE(box.isValidExtents());
    box.addPoint(KtGePoint2d(3, 4));
    EXPECT_TRUE(box.isValidExtents());
    EXPECT_EQ(box.minPoint(), KtGePoint2d(3, 4));
    EXPECT_EQ(box.maxPoint(), KtGePoint2d(3, 4));
    box.addPoint(KtGePoint2d(-1, 6));
    EXPECT_EQ(box.minPoint(), KtGePoint2d(-1, 4));
    EXPECT_EQ(box.maxPoint(), KtGePoint2d(3, 6));
}

TEST(KtGeExtents2d, TransformGivesTheBoxOfTheImage)
{
    KtGeExtents2d box(KtGePoint2d(0, 0), KtGePoint2d(2, 1));
    // A quarter turn sends (x, y) to (-y, x), so the corner (2, 1) lands on (-1, 2) and the image
    // spans -1..0 by 0..2.
    box.transformBy(KtGeMatrix2d::rotation(M_PI / 2));
    EXPECT_NEAR(box.minPoint().x, -1, kPvGeTestTol);
    EXPECT_NEAR(box.minPoint().y, 0, kPvGeTestTol);
    EXPECT_NEAR(box.maxPoint().x, 0, kPvGeTestTol);
    EXPECT_NEAR(box.maxPoint().y, 2, kPvGeTestTol);

    KtGeExtents2d moved(KtGePoint2d(0, 0), KtGePoint2d(2, 1));
    // Only the sides the vector points to move: max x becomes 2 + 5 = 7 and min y becomes 0 - 1 =
    // -1.
    moved.expandBy(KtGeVector2d(5, -1));
    EXPECT_EQ(moved.minPoint(), KtGePoint2d(0, -1));
    EXPECT_EQ(moved.maxPoint(), KtGePoint2d(7, 1));

    KtGeExtents2d empty;
    empty.transformBy(KtGeMatrix2d::rotation(1.0));
    empty.expandBy(KtGeVector2d(1, 1));
    EXPECT_FALSE(empty.isValidExtents());
}

} // namespace
