// The GS views of database viewports coming and going.
#include "TavoGsAttach.h"

#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtDbViewportTableRecord.h"
#include "KtRxModuleGlobal.h"
#include "PvGsDeviceImpl.h"
#include "PvTestActiveDocument.h"
#include "TavoDynModuleManager.h"
#include "TavoGraphicSystem.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The active document's graphics object bound to the graphics module, with its screen device.
class TavoGsAttachTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ASSERT_TRUE(InitTavoModuleManagementSystem());
        ASSERT_TRUE(TavoGraphicSystem::initialize(L"PvGraphics.dll"));
        graphics.reset(new TavoGraphics());
        ASSERT_NE(graphics->getGsManager(), nullptr);
        ASSERT_TRUE(graphics->createGsDevice(nullptr));
        document.activeGraphics = graphics.get();
    }

    void TearDown() override
    {
        document.activeGraphics = nullptr;
        graphics.reset();
        TavoGraphicSystem::uninitialize();
        ShutdownTavoModuleManagementSystem();
    }

    PvTestActiveDocument document;
    std::unique_ptr<TavoGraphics> graphics;
};

} // namespace

TEST_F(TavoGsAttachTest, DetachingTakesTheViewOffTheDeviceAndTheRecord)
{
    KtDbViewportTableRecord record;
    KtGsView *view = graphics->getGsManager()->createMORVAViewport(&record);
    ASSERT_NE(view, nullptr);
    auto *device = static_cast<PvGsDeviceImpl *>(graphics->getDisplayDevice());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->add(view));
    record.setGsView(view);
    const int views = device->numViews();

    // A record that has its view keeps it when attached again.
    AttachToGS(&record, nullptr, nullptr);
    EXPECT_EQ(record.gsView(), view);
    EXPECT_EQ(device->numViews(), views);

    DetachGSView(&record, nullptr);
    EXPECT_EQ(record.gsView(), nullptr);
    EXPECT_EQ(device->numViews(), views - 1);
    // Nothing left to detach.
    DetachGSView(&record, nullptr);
    EXPECT_EQ(device->numViews(), views - 1);
}
