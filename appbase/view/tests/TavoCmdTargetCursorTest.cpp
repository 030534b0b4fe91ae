// The pointer shapes of the view command targets' cursor tokens.
#include "TavoCmdTargetCursor.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(TavoCmdTargetCursor, TheThreeTokensAreTheHandTheResizeArrowAndTheMoveArrow)
{
    struct Case
    {
        std::uintptr_t token;
        bool known;
        Qt::CursorShape shape;
    };

    const Case cases[] = {
            {0, true, Qt::OpenHandCursor},    {1, true, Qt::SizeVerCursor},
            {2, true, Qt::SizeAllCursor},     {3, false, Qt::ArrowCursor},
            {0x1000, false, Qt::ArrowCursor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.token);
        Qt::CursorShape shape = Qt::ArrowCursor;
        EXPECT_EQ(tavoCmdTargetCursorShape(reinterpret_cast<const void *>(c.token), shape),
                  c.known);
        // Any other token leaves the shape as it was.
        EXPECT_EQ(shape, c.shape);
    }
}
