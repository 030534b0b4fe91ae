// The display tests start from the module's umbrella header and the shared fakes.

#include "PvGraphics.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

TEST(PvGraphicsDisplay, FakeViewDrawsWithTheFakeDevice)
{
    PvFakeGsDevice device;
    PvFakeGsView view;
    view.setDevice(&device);
    view.setMode(1);
    EXPECT_EQ(view.getDevice(), &device);
    EXPECT_EQ(view.mode(), 1);
}
