// The input requester's state: flags, ranges, prompts, base point, cursor and the request frame.
#include "TavoAcquireInput.h"

#include <gtest/gtest.h>

TEST(TavoAcquireInput, DefaultsWithoutDocument)
{
    TavoAcquireInput input(nullptr);
    EXPECT_EQ(input.ctxFlags(), 0x300028u);
    EXPECT_EQ(input.status(), Tavo::RTNORMAL);
    EXPECT_EQ(input.savedCursor(), 1u);
    EXPECT_FALSE(input.isTrackingClone());
}
