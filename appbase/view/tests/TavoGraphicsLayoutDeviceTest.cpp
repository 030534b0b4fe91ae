// The layouts of a graphics object over the bound graphics module's screen device.
#include "ITavoGsDevice.h"
#include "KtDbDatabase.h"
#include "PvGiPaperHelper.h"
#include "PvGsModuleClasses.h"
#include "PvViewTestSupport.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

namespace {

class TavoGraphicsLayoutDeviceTest : public PvViewGraphicsModuleTest
{};

} // namespace

TEST_F(TavoGraphicsLayoutDeviceTest, SizeAndPaperReachTheDisplayDevice)
{
    KtDbDatabase db{false, true};
    PvViewTestDoc document(&db);
    PvViewTestView view(&document);
    TavoGraphics graphics(&view);
    graphics.onSize(120, 90); // no device yet: nothing
    // Without a device this call too must return quietly; the device exists only after
    // initGraphics.
    graphics.updateDevicePaperInfo(&db, false);
    ASSERT_TRUE(graphics.initGraphics());
    ITavoGsDevice *device = graphics.getDisplayDevice();
    ASSERT_NE(device, nullptr);

    graphics.onSize(120, 90);
    // Both start at zero, so 120 and 90 can only come from the device.
    int width = 0;
    int height = 0;
    device->getSize(width, height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 90);

    graphics.updateDevicePaperInfo(&db, true);
    // The static_cast relies on the bound module's device being a PvGsDeviceImpl. The dynamic_cast
    // gives null for a missing property as well as for one of another type, so the assertion below
    // covers both.
    const auto *paper = dynamic_cast<const PvGiPaperHelper *>(
            static_cast<PvGsDeviceImpl *>(device)->properties().getAt(L"PaperInfo"));
    ASSERT_NE(paper, nullptr);
    // The outline is checked for a model-space drawing only; otherwise it is enough that the
    // property is there.
    if (db.tilemode()) // model space: no sheet
        EXPECT_EQ(paper->paperOutline.length(), 0);
}
