/*
 * Checks the store of curve intersection results, whose parallel arrays hold a point, two
 * parameters, two configurations and a tolerance per entry. Operations on an entry must move these
 * together, and an index out of range must change neither the store nor the outputs. Overlap
 * ranges are held through pointers, so copying has to duplicate what they point to.
 */
#include "KtGeCurveIntData.h"

#include "KtGeImpInterval.h"

#include <gtest/gtest.h>

namespace {

// The two entries differ in points, parameters, configurations and tolerances, so a swap that
// forgets one of the tested arrays shows up.
KtGeCurveIntData twoEntries()
{
    KtGeCurveIntData data;
    data.addIntPoint(KtGePoint3d(1, 0, 0), 0.1, 0.2, KtGe::kXConfigUndetermined,
                     KtGe::kXConfigTouchLeft, 1e-10);
    data.addIntPoint(KtGePoint3d(2, 0, 0), 0.3, 0.4, KtGe::kXConfigTouchRight,
                     KtGe::kXConfigUndetermined, 2e-10);
    return data;
}

} // namespace

TEST(KtGeCurveIntData, ReverseOrderSwapsTheCurvesRolesAndTwiceRestoresThem)
{
    KtGeCurveIntData data = twoEntries();
    const KtGeCurveIntData original = data;
    data.reverseOrder();
    double p1 = 0, p2 = 0;
    KtGe::KtGeXConfig c1{}, c2{};
    data.getIntParams(0, p1, p2);
    data.getIntConfigs(0, c1, c2);
    EXPECT_DOUBLE_EQ(p1, 0.2);
    EXPECT_DOUBLE_EQ(p2, 0.1);
    EXPECT_EQ(c1, KtGe::kXConfigTouchLeft);
    EXPECT_FALSE(data == original);
    data.reverseOrder();
    EXPECT_TRUE(data == original);
}

TEST(KtGeCurveIntData, SwapMovesWholeEntriesAndBadIndexesChangeNothing)
{
    KtGeCurveIntData data = twoEntries();
    data.swapIntPoint(0, 1);
    double p1 = 0, p2 = 0;
    data.getIntParams(0, p1, p2);
    EXPECT_TRUE(data.m_points[0].isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_DOUBLE_EQ(p1, 0.3);
    EXPECT_DOUBLE_EQ(p2, 0.4);
    EXPECT_DOUBLE_EQ(data.m_tolerances[0], 2e-10);
    EXPECT_EQ(data.m_configs1[0], KtGe::kXConfigTouchRight);

    const KtGeCurveIntData before = data;
    data.swapIntPoint(0, 5);
    data.setIntPoint(-1, KtGePoint3d(), 0, 0, KtGe::kXConfigUndetermined,
                     KtGe::kXConfigUndetermined, 0);
    // With two entries, index 2 is the first one past the end; the value -7 reveals any write to
    // the outputs.
    p1 = p2 = -7;
    data.getIntParams(2, p1, p2);
    EXPECT_DOUBLE_EQ(p1, -7);
    EXPECT_TRUE(data == before);
}

TEST(KtGeCurveIntData, OverlapsAppendTheirEndPointsAndCopiesOwnTheirRanges)
{
    KtGeCurveIntData data;
    data.addOverlap(KtGeImpInterval(0.0, 1.0), KtGeImpInterval(2.0, 3.0), KtGePoint3d(0, 0, 0),
                    KtGePoint3d(1, 0, 0), false);
    EXPECT_EQ(data.numOverlap(), 1);
    ASSERT_EQ(data.m_points.length(), 2);
    EXPECT_TRUE(data.m_points[0].isEqualTo(KtGePoint3d(0, 0, 0)));
    // One overlap adds two ranges side by side: index 0 belongs to the first curve, index 1 to the
    // second, here starting at 2.0.
    ASSERT_EQ(data.m_overlapRanges.length(), 2);
    EXPECT_DOUBLE_EQ(data.m_overlapRanges[1]->lowerBound(), 2.0);

    // Copies and assignments must not share the range copies (the sanitizers catch a double
    // free or a leak here).
    KtGeCurveIntData copy(data);
    EXPECT_NE(copy.m_overlapRanges[0], data.m_overlapRanges[0]);
    KtGeCurveIntData assigned = twoEntries();
    assigned = data;
    const KtGeCurveIntData &alias = assigned;
    // Self-assignment: freeing the old ranges before copying them would destroy the source as
    // well.
    assigned = alias;
    EXPECT_EQ(assigned.numOverlap(), 1);
    EXPECT_DOUBLE_EQ(assigned.m_overlapRanges[0]->upperBound(), 1.0);
}
