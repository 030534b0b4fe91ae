/*
 * Checks a planar bounding block that is held as a 3D block with a zero third edge. The block is
 * read through its 3D implementation, read back in 2D and then grown by a point. That grown state
 * is an operand of a later disjointness check, so the order of the steps matters.
 */
#include "KtGeBoundBlock2d.h"

#include "KtGeBoundBlock3dImp.h"
#include "PvGeTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(KtGeBoundBlock2d, WorksInThePlaneWithAZeroThirdEdge)
{
    KtGeBoundBlock2d block(KtGePoint2d(1, 1), KtGeVector2d(2, 0), KtGeVector2d(0, 4));
    EXPECT_EQ(block.type(), KtGe::kBoundBlock2d);
    EXPECT_TRUE(block.isKindOf(KtGe::kEntity2d));
    // The edge constructor gives the parallelepiped form even though these edges lie along the
    // axes.
    EXPECT_FALSE(block.isBox());

    const auto *imp = static_cast<const KtGeBoundBlock3dImp *>(KtGeImpEntity3d::getImpl(&block));
    KtGePoint3d base;
    KtGeVector3d e1, e2, e3;
    imp->get(base, e1, e2, e3);
    EXPECT_NEAR(e3.length(), 0.0, kPvGeTestTol); // half-length 0 along the third edge
    EXPECT_TRUE(imp->contains(KtGePoint3d(2, 3, 0)));
    EXPECT_TRUE(imp->contains(KtGePoint3d(2, 3, 5e-11)));
    EXPECT_FALSE(imp->contains(KtGePoint3d(2, 3, 1e-6)));

    KtGePoint2d b2;
    KtGeVector2d d1, d2;
    block.get(b2, d1, d2);
    EXPECT_NEAR(b2.x, 1, kPvGeTestTol);
    EXPECT_NEAR(b2.y, 1, kPvGeTestTol);
    EXPECT_NEAR(d1.x, 2, kPvGeTestTol);
    EXPECT_NEAR(d2.y, 4, kPvGeTestTol);

    KtGePoint2d lo, hi;
    // The extension changes block itself: its x range goes from [1, 3] to [1, 5], while y stays
    // [1, 5].
    block.extend(KtGePoint2d(5, 2)).getMinMaxPoints(lo, hi);
    EXPECT_NEAR(lo.x, 1, kPvGeTestTol);
    EXPECT_NEAR(hi.x, 5, kPvGeTestTol);
    EXPECT_NEAR(hi.y, 5, kPvGeTestTol);
    EXPECT_TRUE(block.contains(KtGePoint2d(4.9, 4.9)));
    EXPECT_FALSE(block.contains(KtGePoint2d(5.1, 2)));

    KtGeBoundBlock2d box;
    box.extend(KtGePoint2d(0, 0)).extend(KtGePoint2d(1, 1));
    EXPECT_TRUE(box.isBox());
    EXPECT_FALSE(box.isDisjoint(KtGeBoundBlock2d(KtGePoint2d(0.5, 0.5), KtGePoint2d(3, 3))));
    EXPECT_TRUE(box.isDisjoint(KtGeBoundBlock2d(KtGePoint2d(2, 2), KtGePoint2d(3, 3))));
    EXPECT_FALSE(box.isDisjoint(block)); // touching at (1, 1)
    // The corners are (3, 0), (4, 1), (3, 2) and (2, 1), so x starts at 2, beyond the box's 1.
    const KtGeBoundBlock2d diamond(KtGePoint2d(3, 0), KtGeVector2d(1, 1), KtGeVector2d(-1, 1));
    EXPECT_TRUE(box.isDisjoint(diamond));
    EXPECT_TRUE(diamond.isDisjoint(box));
}

} // namespace
