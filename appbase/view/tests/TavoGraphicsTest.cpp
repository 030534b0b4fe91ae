// The graphics object of a drawing view.
#include "TavoGraphics.h"

#include <gtest/gtest.h>

TEST(TavoGraphics, WithoutViewsItAnswersNothing)
{
    TavoGraphics graphics;
    EXPECT_EQ(graphics.activeGsView(), nullptr);
    EXPECT_EQ(graphics.activeTavoViewport(), nullptr);
}
