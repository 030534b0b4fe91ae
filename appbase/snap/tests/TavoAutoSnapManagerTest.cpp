// The tracking engine: tracking points, acquisition, the result slots and their combination.

#include "TavoAutoSnapManager.h"

#include <gtest/gtest.h>

TEST(TavoAutoSnapManager, EighthTrackingPointPushesOutTheOldest)
{
    TavoAutoSnapManager manager;
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(manager.addTemporaryTrackPoint(KtGePoint3d(10.0 * i, 0, 0),
                                                   KtGePoint3d(10.0 * i, 0, 0)));
    const PvAutoSnapTrackList &list = manager.context().trackList;
    ASSERT_EQ(list.length(), 7);
    EXPECT_DOUBLE_EQ(list[0]->getTrackPoint().x, 10.0);
    EXPECT_DOUBLE_EQ(list[6]->getTrackPoint().x, 70.0);
}
