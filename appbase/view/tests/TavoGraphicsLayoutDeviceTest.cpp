// The layouts of a graphics object over the bound graphics module's screen device.
#include "ITavoGsDevice.h"
#include "KtDbDatabase.h"
#include "PvGiPaperHelper.h"
#include "PvGsDeviceImpl.h"
#include "PvViewGraphicsModule.h"
#include "PvWin32Types.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

#include "CTavoDwgDoc.h"

namespace {

class LayoutDeviceTestDoc : public CTavoDwgDoc
{
public:
    KtDbDatabase *GetDatabase() const override { return database; }

    KtDbDatabase *database = nullptr;
};

class LayoutDeviceTestView : public CTavoDwgView
{
public:
    CTavoDwgDoc *GetDocument() const override { return document; }

    void GetClientRect(CRect &rect) const override { rect = CRect{0, 0, 80, 60}; }

    CTavoDwgDoc *document = nullptr;
};

class TavoGraphicsLayoutDeviceTest : public PvViewGraphicsModuleTest
{};

} // namespace

TEST_F(TavoGraphicsLayoutDeviceTest, SizeAndPaperReachTheDisplayDevice)
{
    LayoutDeviceTestDoc document;
    KtDbDatabase db{false, true};
    document.database = &db;
    LayoutDeviceTestView view;
    view.document = &document;
    TavoGraphics graphics(&view);
    graphics.onSize(120, 90); // no device yet: nothing
    graphics.updateDevicePaperInfo(&db, false);
    ASSERT_TRUE(graphics.initGraphics());
    ITavoGsDevice *device = graphics.getDisplayDevice();
    ASSERT_NE(device, nullptr);

    graphics.onSize(120, 90);
    int width = 0;
    int height = 0;
    device->getSize(width, height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 90);

    graphics.updateDevicePaperInfo(&db, true);
    const auto *paper = dynamic_cast<const PvGiPaperHelper *>(
            static_cast<PvGsDeviceImpl *>(device)->properties().getAt(L"PaperInfo"));
    ASSERT_NE(paper, nullptr);
    if (db.tilemode()) // model space: no sheet
        EXPECT_EQ(paper->paperOutline.length(), 0);
}
