// Planar hull boxes: builds, measures and the array pool window.
#include "KtHULLBOX.h"

#include "KtGePoint3d.h"
#include "KtHullTestUtil.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// The pointers are left as they are, so call this once per hull, as the last use of it. Arrays
// that were not built are null and deleting them does nothing.
void freeArrays(KtHULLBOX &hull)
{
    delete hull.m_pHullPoints;
    delete hull.m_pCtrlPoints;
    delete hull.m_pWeights;
}

} // namespace

// The expected value is the greatest length, not squared, of a second difference P0 - 2 P1 + P2.
// For the arch this is (0,0) - 2(1,1) + (2,0) = (0,-2), length 2. The sign carries meaning as
// well: the straight cubic with doubled ends gives a negative value, while the other cubic, whose
// two differences also have equal length, stays positive.
TEST(KtHULLBOX, FlatnessMeasure)
{
    struct Case
    {
        const char *name;
        KtArray<KtGePoint2d> points;
        double expected;
    };

    const Case cases[] = {
            {"arch", points2d({{0, 0}, {1, 1}, {2, 0}}), 2.0},
            {"straight cubic with doubled ends", points2d({{0, 0}, {0, 0}, {2, 0}, {2, 0}}), -4.0},
            {"equal differences, ends not doubled", points2d({{0, 0}, {1, 2}, {2, 2}, {3, 0}}),
             2.0},
            {"straight polygon", points2d({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}), 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(GetMaxLenSqdOfCtrlPts(c.points), c.expected, 1e-12);
    }
    KtArray<KtGePoint3d> spatial;
    spatial.append(KtGePoint3d(0, 0, 0));
    spatial.append(KtGePoint3d(1, 1, 1));
    spatial.append(KtGePoint3d(2, 0, 0));
    // The spatial overload follows the same rule: (0,0,0) - 2(1,1,1) + (2,0,0) = (0,-2,-2), whose
    // length is the root of 8.
    EXPECT_NEAR(GetMaxLenSqdOfCtrlPts(spatial), std::sqrt(8.0), 1e-12);
}

// The expected values fit a signed squared cosine of the direction from the pivot, x|x| / (x² +
// y²), which runs from -1 for straight left over 0 for straight up to 1 for straight right. It
// orders directions in the upper half plane without any trigonometry.
TEST(KtHULLBOX, AngleRangeFromPivot)
{
    double least = 0;
    double greatest = 0;
    // Everything straight above the pivot, plus a duplicate of the pivot that is skipped.
    KtHULLBOX::GetMaxMinSimilarAngle(points2d({{1, 0}, {1, 2}, {1, 5}, {1, 0}}), 0, least,
                                     greatest);
    EXPECT_EQ(least, 0.0);
    EXPECT_EQ(greatest, 0.0);

    // (1,1) is 45 degrees: 0.5; (-1,0) is -1.
    KtHULLBOX::GetMaxMinSimilarAngle(points2d({{0, 0}, {1, 1}, {-1, 0}}), 0, least, greatest);
    EXPECT_DOUBLE_EQ(least, -1.0);
    EXPECT_DOUBLE_EQ(greatest, 0.5);
}

TEST(KtHULLBOX, SmartBuildSetsBoxPivotAndAngles)
{
    KtHULLBOX hull;
    EXPECT_EQ(hull.m_nSplitLimit, -1);
    EXPECT_EQ(hull.m_nSplitDepth, 0);
    EXPECT_EQ(hull.m_tol, 1e-10);
    // An empty list is refused before an array is attached, so there is nothing to free and the
    // same hull can be built again below.
    EXPECT_FALSE(hull.BuildSmartHull(KtArray<KtGePoint2d>()));
    EXPECT_EQ(hull.m_pCtrlPoints, nullptr);

    ASSERT_TRUE(hull.BuildSmartHull(points2d({{0, 1}, {2, 0}, {4, 0}, {3, 3}})));
    ASSERT_NE(hull.m_pCtrlPoints, nullptr);
    EXPECT_EQ(hull.m_pCtrlPoints->length(), 4);
    EXPECT_EQ(hull.m_pHullPoints, nullptr);
    // The box is the exact range of the points widened by 1e-9 on each side, here x from 0 to 4
    // and y from 0 to 3. The pivot is not widened, which is why it can be compared exactly.
    EXPECT_DOUBLE_EQ(hull.m_xMin, -1e-9);
    EXPECT_DOUBLE_EQ(hull.m_xMax, 4 + 1e-9);
    EXPECT_DOUBLE_EQ(hull.m_yMin, -1e-9);
    EXPECT_DOUBLE_EQ(hull.m_yMax, 3 + 1e-9);
    EXPECT_EQ(hull.m_pivotX, 2.0);               // first of the two lowest points
    EXPECT_DOUBLE_EQ(hull.m_leastAngle, -0.8);   // (0,1) from (2,0): -4/5
    EXPECT_DOUBLE_EQ(hull.m_greatestAngle, 1.0); // (4,0) straight right
    freeArrays(hull);
}

// Both builds keep all five input points in m_pCtrlPoints. The convex build also fills
// m_pHullPoints with the outline and measures the box, while the simple build leaves the box at
// its starting values.
TEST(KtHULLBOX, ConvexAndSimpleBuilds)
{
    const KtArray<KtGePoint2d> square = points2d({{0, 0}, {1, 1}, {2, 0}, {2, 2}, {0, 2}});
    KtHULLBOX convex;
    ASSERT_TRUE(convex.BuildConvextHull(square));
    EXPECT_EQ(convex.m_pCtrlPoints->length(), 5);
    EXPECT_EQ(convex.m_pHullPoints->length(), 4); // the inner point is dropped
    EXPECT_DOUBLE_EQ(convex.m_yMax, 2 + 1e-9);
    freeArrays(convex);

    KtHULLBOX simple;
    ASSERT_TRUE(simple.BuildSimpleHull(square));
    EXPECT_EQ(simple.m_pCtrlPoints->length(), 5);
    EXPECT_EQ(simple.m_xMin, DBL_MAX); // no measures
    freeArrays(simple);

    KtHULLBOX empty;
    // No point means no measure: the box stays inverted, with its minimum above its maximum, so it
    // must not be read as a range.
    empty.BuildAuxiData(KtArray<KtGePoint2d>());
    EXPECT_EQ(empty.m_xMin, DBL_MAX);
    EXPECT_EQ(empty.m_xMax, -DBL_MAX);
}

// The pool window is counted. After two openings the first close leaves the pool in use, and only
// the second one drops both pools and resets their pointers to null.
TEST(KtHULLBOX, PoolWindowNestsAndWeightsAreCopied)
{
    EXPECT_FALSE(KtHULLBOX::IsUsingPool());
    KtHULLBOX::BeginPoolAllo();
    KtHULLBOX::BeginPoolAllo();
    {
        // Arrays from an open pool are left to it: nothing here frees them.
        KtHULLBOX hull;
        // The hull lives in an inner block, so it is gone before the pool that holds its arrays is
        // closed.
        ASSERT_NE(hull.Alloc(), nullptr);
        EXPECT_NE(hull.m_pHullPoints, nullptr);
        KtArray<double> weights;
        weights.append(2.0);
        hull.AcceptWeights(weights);
        ASSERT_NE(hull.m_pWeights, nullptr);
        EXPECT_EQ((*hull.m_pWeights)[0], 2.0);
    }
    KtHULLBOX::EndPoolAllo();
    EXPECT_TRUE(KtHULLBOX::IsUsingPool());
    EXPECT_NE(KtHULLBOX::s_pPointArrPool, nullptr);
    KtHULLBOX::EndPoolAllo();
    // Arrays taken from the pool must not be used from here on.
    EXPECT_FALSE(KtHULLBOX::IsUsingPool());
    EXPECT_EQ(KtHULLBOX::s_pPointArrPool, nullptr);
    EXPECT_EQ(KtHULLBOX::s_pWeighsPool, nullptr);
}
