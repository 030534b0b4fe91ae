// The world-draw tests start from the module's umbrella header and the shared fakes.

#include "PvGraphics.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

TEST(PvGraphicsGi, UmbrellaHeaderDeclaresTheWorldDraw)
{
    PvGiWorldDrawImpl worldDraw;
    ASSERT_NE(worldDraw.context(), nullptr);
    EXPECT_FALSE(worldDraw.context()->isPlotGeneration());
}
