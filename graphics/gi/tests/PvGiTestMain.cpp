// The world-draw tests start from the module's umbrella header and the shared fakes.

#include "PvGraphics.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

TEST(PvGraphicsGi, UmbrellaHeaderDeclaresTheWorldDraw)
{
    PvGiContextImpl context;
    PvGiWorldDrawImpl worldDraw;
    worldDraw.setContext(&context);
    EXPECT_EQ(worldDraw.context(), &context);
}
