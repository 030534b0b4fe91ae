// The layouts of a graphics object: the paper behind a layout and the per-layout snapshots.
#include "KtDbDatabase.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvEntityTestSupport.h"
#include "PvGiPaperHelper.h"
#include "PvGsModuleClasses.h"
#include "TavoGraphics.h"
#include "TavoSnapshot.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TavoGraphicsLayout, ShadowFallsByTheSheetsTurn)
{
    struct Case
    {
        int rotation;
        double dx;
        double dy;
    };

    // Turns 0 and 1 throw the shadow right and down, turns 2 and 3 left and up. With s = 1.68 the
    // offsets are 2s and -s. At turn 0 the shadow runs in x from 3.36 to 297 - 1.68 + 3.36 =
    // 298.68 and in y from -1.68 to 206.64, so it shows 1.68 beyond the right and lower edges. At
    // turn 2 it starts at x = -1.68 and ends at y = 211.68, 1.68 beyond the left and upper edges.
    const Case cases[] = {{0, 3.36, -1.68}, {1, 3.36, -1.68}, {2, -1.68, 3.36}, {3, -1.68, 3.36}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rotation);
        std::vector<KtGePoint3d> paper;
        std::vector<KtGePoint3d> printable;
        std::vector<KtGePoint3d> shadow;
        TavoGraphics::paperOutlines(KtGePoint2d(0, 0), KtGePoint2d(297, 210), KtGePoint2d(5, 6),
                                    KtGePoint2d(290, 200), c.rotation, paper, printable, shadow);
        // The sizes are asserted first because the checks below index the corners directly.
        ASSERT_EQ(paper.size(), 4u);
        ASSERT_EQ(printable.size(), 4u);
        ASSERT_EQ(shadow.size(), 4u);
        // The sheet counter-clockwise from the lower left; the printable area up first.
        EXPECT_DOUBLE_EQ(paper[1].x, 297.0);
        EXPECT_DOUBLE_EQ(paper[1].y, 0.0);
        EXPECT_DOUBLE_EQ(printable[1].x, 5.0);
        EXPECT_DOUBLE_EQ(printable[1].y, 200.0);
        // s = 0.008 x 210 = 1.68; the shadow is the sheet less s, moved by the offset.
        EXPECT_NEAR(shadow[0].x, c.dx, 1e-9);
        EXPECT_NEAR(shadow[0].y, c.dy, 1e-9);
        EXPECT_NEAR(shadow[2].x, 297.0 - 1.68 + c.dx, 1e-9);
        EXPECT_NEAR(shadow[2].y, 210.0 - 1.68 + c.dy, 1e-9);
    }
}

TEST(TavoGraphicsLayout, LayoutsAreFoundInAnyCaseAndRemoved)
{
    TavoGraphics graphics;
    // A null or empty name must not create an entry.
    graphics.setActiveLayoutName(nullptr);
    graphics.setActiveLayoutName(L"");
    EXPECT_TRUE(graphics.layoutSnapshots().empty());

    graphics.setActiveLayoutName(L"Layout1");
    graphics.setActiveLayoutName(L"Model");
    graphics.setActiveLayoutName(L"LAYOUT1"); // the same entry
    EXPECT_EQ(graphics.layoutSnapshots().size(), 2u);
    // The active name takes the spelling given last, while the entry keeps the one it was created
    // with, as the lookup below shows. Code that compares the two must therefore ignore case.
    EXPECT_EQ(graphics.activeLayoutName(), L"LAYOUT1");

    const auto found = graphics.findLayout(L"layout1");
    ASSERT_NE(found, graphics.layoutSnapshots().end());
    EXPECT_EQ(found->name, L"Layout1");
    EXPECT_EQ(graphics.findLayout(L"Layout2"), graphics.layoutSnapshots().end());
    // A null name is answered like an unknown one, with the end iterator.
    EXPECT_EQ(graphics.findLayout(nullptr), graphics.layoutSnapshots().end());

    // Removing a layout that is not active leaves the active name alone. Removing the active one,
    // again in any case, also clears the name.
    graphics.removeLayoutName(L"Model");
    EXPECT_EQ(graphics.activeLayoutName(), L"LAYOUT1");
    graphics.removeLayoutName(L"layout1");
    EXPECT_TRUE(graphics.activeLayoutName().empty());
    EXPECT_TRUE(graphics.layoutSnapshots().empty());
}

TEST(TavoGraphicsLayout, SnapshotOfALayoutNotTakenYetIsRefused)
{
    TavoGraphics graphics;
    TavoSnapshot target;
    EXPECT_FALSE(graphics.getCurrentSnapshot(&target)); // no active layout
    graphics.setActiveLayoutName(L"Layout1");
    // Switching to Model leaves Layout1 as a known entry that has no snapshot, which is a
    // different case from the unknown name below.
    graphics.setActiveLayoutName(L"Model");
    EXPECT_FALSE(graphics.getLayoutSnapshot(L"Layout1", &target));
    EXPECT_FALSE(graphics.getLayoutSnapshot(L"Layout1", nullptr));
    EXPECT_FALSE(graphics.getLayoutSnapshot(L"", &target));
    EXPECT_FALSE(graphics.getLayoutSnapshot(L"Unknown", &target));
    EXPECT_FALSE(graphics.getCurrentSnapshot(nullptr));
    EXPECT_EQ(graphics.layoutSnapshots()[0].snapshot, nullptr); // nothing was created
    // Clearing drops the entries themselves, not just the snapshots they hold.
    graphics.clearSnapshots();
    EXPECT_TRUE(graphics.layoutSnapshots().empty());
}

namespace {

class TavoGraphicsPaperTest : public PvEntityDatabaseTest
{
protected:
    TavoGraphicsPaperTest() : PvEntityDatabaseTest(true) {}
};

} // namespace

TEST_F(TavoGraphicsPaperTest, ModelSpaceStoresAnEmptyPaper)
{
    PvGsDeviceImpl device;
    // A missing database or a missing device makes the call do nothing, so the property is still
    // unset afterwards.
    TavoGraphics::updateDevicePaperInfo(nullptr, &device, false);
    TavoGraphics::updateDevicePaperInfo(db.get(), nullptr, false);
    EXPECT_EQ(device.properties().getAt(L"PaperInfo"), nullptr);

    // All three flags start as true, so an update that left the old value in place would fail the
    // checks for false below.
    device.setPaperInfo(true, true, true, nullptr, nullptr, nullptr, 0); // replaced below
    TavoGraphics::updateDevicePaperInfo(db.get(), &device, false);
    const auto *paper =
            dynamic_cast<const PvGiPaperHelper *>(device.properties().getAt(L"PaperInfo"));
    ASSERT_NE(paper, nullptr);
    EXPECT_FALSE(paper->showBackground);
    EXPECT_FALSE(paper->showShadow);
    EXPECT_FALSE(paper->showPlotableArea);
    EXPECT_EQ(paper->paperOutline.length(), 0);
    EXPECT_EQ(paper->shadowOutline.length(), 0);
}

TEST_F(TavoGraphicsPaperTest, PaperSpaceStoresTheActiveLayoutsOutlines)
{
    PvGsDeviceImpl device;
    // With true as the last argument the same call stores three outlines of four corners each,
    // where the model-space case stores empty ones.
    TavoGraphics::updateDevicePaperInfo(db.get(), &device, true);
    const auto *paper =
            dynamic_cast<const PvGiPaperHelper *>(device.properties().getAt(L"PaperInfo"));
    ASSERT_NE(paper, nullptr);
    ASSERT_EQ(paper->paperOutline.length(), 4);
    ASSERT_EQ(paper->printableArea.length(), 4);
    ASSERT_EQ(paper->shadowOutline.length(), 4);
    // The offsets themselves are checked on a known sheet above.
}
