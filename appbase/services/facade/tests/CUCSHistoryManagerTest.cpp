// The stack of previous UCSs: newest on top, the world UCS for an empty stack or a place outside.

#include "CUCSHistoryManager.h"

#include <gtest/gtest.h>

namespace {

// x serves as a label to tell items apart. The axes are turned from the world's, so isWorld is
// false even for item(0).
IUCSHistoryManager::UdUCSHistoryStackItem item(double x)
{
    return {KtGePoint3d(x, 0, 0), KtGeVector3d(0, 1, 0), KtGeVector3d(-1, 0, 0), KtDbObjectId()};
}

bool isWorld(const IUCSHistoryManager::UdUCSHistoryStackItem &ucs)
{
    return ucs.origin.isEqualTo(KtGePoint3d(0, 0, 0)) && ucs.xAxis.isEqualTo(KtGeVector3d(1, 0, 0))
           && ucs.yAxis.isEqualTo(KtGeVector3d(0, 1, 0)) && ucs.ucsId.isNull();
}

} // namespace

TEST(CUCSHistoryManager, PushesAndPopsNewestFirst)
{
    CUCSHistoryManager history;
    EXPECT_TRUE(history.empty());
    EXPECT_TRUE(isWorld(history.getTop()));
    // Starts as a non-world item, to show that a pop from an empty stack answers false and still
    // overwrites its argument.
    IUCSHistoryManager::UdUCSHistoryStackItem popped = item(9);
    EXPECT_FALSE(history.pop(popped));
    EXPECT_TRUE(isWorld(popped)) << "an empty stack pops the world UCS";
    EXPECT_TRUE(history.empty());
    EXPECT_TRUE(isWorld(history.getAt(0))) << "an empty stack answers the world UCS anywhere";

    history.push(item(1));
    history.push(item(2));
    EXPECT_EQ(history.count(), 2);
    EXPECT_DOUBLE_EQ(history.getTop().origin.x, 2.0);
    // Place 0 is the oldest item, so the top is at count() - 1. With two items the valid places
    // are 0 and 1, and 2 is already outside.
    EXPECT_DOUBLE_EQ(history.getAt(0).origin.x, 1.0);
    for (int outside : {-1, 2, 1000})
        EXPECT_TRUE(isWorld(history.getAt(outside))) << outside;

    ASSERT_TRUE(history.pop(popped));
    EXPECT_DOUBLE_EQ(popped.origin.x, 2.0);
    EXPECT_DOUBLE_EQ(history.getTop().origin.x, 1.0);
    EXPECT_EQ(history.count(), 1);
}
