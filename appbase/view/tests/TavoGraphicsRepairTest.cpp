// Repairs, invalidation, the short-term drawables and the rubber-band widths of the graphics
// object.
#include "PvInputHarness.h"
#include "TavoGraphics.h"
#include "TavoShortTermGiList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

/// A graphics object whose device part of a repair is counted and updates the device, and
/// whose drawing view counts its repaint requests.
class RepairCountingGraphics : public TavoGraphics
{
public:
    int deviceRepairs = 0;
    int repaints = 0;
    int cursorDraws = 0;

    void drawCursor() override { ++cursorDraws; }

protected:
    bool repairDisplayDevice(const KtGsDCRect *) override
    {
        ++deviceRepairs;
        return true;
    }

    void repaintDrawingView() override { ++repaints; }
};

/// A short-term GI drawable that tells which one it is and records its deletion.
struct RepairTestDrawable
{
    RepairTestDrawable(int id, std::string &deleted) : id(id), deleted(deleted) {}

    ~RepairTestDrawable() { deleted += std::to_string(id) + " "; }

    int id;
    std::string &deleted;
};

using RepairTestList = TavoShortTermGiList<RepairTestDrawable>;

std::string repairTestCurrentIds(const RepairTestList &list)
{
    std::string ids;
    list.forEachCurrent([&](const RepairTestDrawable &drawable) {
        ids += std::to_string(drawable.id) + " ";
        return true;
    });
    return ids;
}

} // namespace

TEST(TavoGraphicsRepair, AGraphicEditPostponesOneRepairAndADisabledRepairIsDropped)
{
    RepairCountingGraphics graphics;
    graphics.setGraphicEditing(true);
    graphics.repairScreenRect(nullptr);
    graphics.repairScreenRect(nullptr);
    EXPECT_TRUE(graphics.isRepairPending());
    EXPECT_EQ(graphics.deviceRepairs, 0);
    EXPECT_EQ(graphics.repaints, 0);

    graphics.endGraphicEdit();
    EXPECT_FALSE(graphics.isGraphicEditing());
    EXPECT_FALSE(graphics.isRepairPending());
    EXPECT_EQ(graphics.deviceRepairs, 1);
    EXPECT_EQ(graphics.repaints, 1);
    graphics.endGraphicEdit();
    EXPECT_EQ(graphics.deviceRepairs, 1);

    // Disabled: nothing is drawn and nothing is recorded, not even under a graphic edit.
    graphics.disableRepairScreen(true);
    graphics.setGraphicEditing(true);
    graphics.repairScreenRect(nullptr);
    EXPECT_FALSE(graphics.isRepairPending());
    EXPECT_EQ(graphics.repaints, 1);
    graphics.setGraphicEditing(false);
    graphics.disableRepairScreen(false);
    graphics.repairScreenRectC(nullptr);
    EXPECT_EQ(graphics.repaints, 2);
    EXPECT_EQ(graphics.cursorDraws, 1);
}

TEST(TavoGraphicsRepair, InvalidateMarksTheDeviceStaleUntilAnUpdatingRepair)
{
    RepairCountingGraphics graphics;
    EXPECT_FALSE(graphics.isBufferValid(TavoGraphics::kDirtyDevice));
    EXPECT_TRUE(graphics.isBufferValid(TavoGraphics::kDirtyHover));
    graphics.repairScreenRect(nullptr);
    EXPECT_TRUE(graphics.isBufferValid(TavoGraphics::kDirtyDevice));

    // Bit 8 is none of the known bits: no mark and no repair, even when asked to repair now.
    graphics.invalidate(8, true, true);
    EXPECT_TRUE(graphics.isBufferValid(TavoGraphics::kDirtyDevice));
    EXPECT_EQ(graphics.deviceRepairs, 1);

    struct Case
    {
        int bits;
        bool repairNow;
        bool stale;
        int repairs;
    };

    const Case cases[] = {
            {TavoGraphics::kDirtyHover, false, false, 0},
            {TavoGraphics::kDirtyHover, true, false, 1},
            {TavoGraphics::kDirtyDevice, false, true, 0},
            {TavoGraphics::kDirtyGeometry | 8, false, true, 0},
            {TavoGraphics::kDirtyDevice | TavoGraphics::kDirtyGeometry, true, false, 1},
    };
    for (const Case &c : cases) {
        RepairCountingGraphics fresh;
        fresh.repairScreenRect(nullptr);
        fresh.invalidate(c.bits, false, c.repairNow);
        EXPECT_EQ(fresh.needsFullUpdate(), c.stale) << c.bits;
        EXPECT_EQ(fresh.deviceRepairs - 1, c.repairs) << c.bits;
    }
}

TEST(TavoGraphicsRepair, ShortTermDrawablesKeepTheirOrderAndRemovalAnswersTheFormerCount)
{
    TavoGraphics graphics;
    ITavoShortTermDrawable a, b;
    EXPECT_EQ(graphics.addShortTermDrawable(&a), 1);
    EXPECT_EQ(graphics.addShortTermDrawable(&b), 2);
    EXPECT_EQ(graphics.addShortTermDrawable(&a), 3);
    EXPECT_EQ(graphics.removeShortTermDrawable(&a), 3);
    EXPECT_EQ(graphics.shortTermDrawables(), (std::vector<ITavoShortTermDrawable *>{&b, &a}));
    ITavoShortTermDrawable absent;
    EXPECT_EQ(graphics.removeShortTermDrawable(&absent), 2);
    graphics.clearShortTermDrawables();
    EXPECT_TRUE(graphics.shortTermDrawables().empty());
}

TEST(TavoShortTermGiList, HandlesStayValidWhenAnEarlierDrawableIsRemoved)
{
    std::string deleted;
    RepairTestList list;
    EXPECT_EQ(list.add(nullptr), -1);
    EXPECT_EQ(list.add(std::make_unique<RepairTestDrawable>(10, deleted)), 0);
    EXPECT_EQ(list.add(std::make_unique<RepairTestDrawable>(11, deleted)), 1);
    const auto third = list.add(std::make_unique<RepairTestDrawable>(12, deleted));
    EXPECT_EQ(third, 2);

    // A drag removes its drawable by the handle it was given: the others keep theirs.
    EXPECT_TRUE(list.remove(0));
    EXPECT_EQ(deleted, "10 ");
    EXPECT_TRUE(list.remove(third));
    EXPECT_EQ(deleted, "10 12 ");
    EXPECT_EQ(repairTestCurrentIds(list), "11 ");
    EXPECT_FALSE(list.remove(third));
    EXPECT_FALSE(list.remove(-1));
    // Handles are never given twice.
    EXPECT_EQ(list.add(std::make_unique<RepairTestDrawable>(13, deleted)), 3);
    ASSERT_NE(list.find(1), nullptr);
    EXPECT_EQ(list.find(1)->id, 11);
}

TEST(TavoShortTermGiList, ASecondBypassMergesTheListsSoNothingIsLost)
{
    std::string deleted;
    {
        RepairTestList list;
        list.bypass(false); // nothing set aside: the current list stays
        list.add(std::make_unique<RepairTestDrawable>(1, deleted));
        list.bypass(false);
        EXPECT_EQ(repairTestCurrentIds(list), "1 ");

        list.bypass(true);
        EXPECT_TRUE(list.isBypassed());
        EXPECT_EQ(list.count(), 0u);
        const auto during = list.add(std::make_unique<RepairTestDrawable>(2, deleted));
        list.bypass(true);
        EXPECT_EQ(list.bypassedCount(), 2u);
        EXPECT_EQ(deleted, "");
        const auto after = list.add(std::make_unique<RepairTestDrawable>(3, deleted));
        list.bypass(false);
        EXPECT_FALSE(list.isBypassed());
        EXPECT_EQ(repairTestCurrentIds(list), "1 2 3 ");

        // A drawable set aside can still be removed by its handle.
        list.bypass(true);
        EXPECT_TRUE(list.remove(during));
        list.bypass(false);
        EXPECT_EQ(repairTestCurrentIds(list), "1 3 ");
        EXPECT_NE(list.find(after), nullptr);

        // The visit stops where it answers false.
        std::string seen;
        list.forEachCurrent([&](const RepairTestDrawable &drawable) {
            seen += std::to_string(drawable.id);
            return false;
        });
        EXPECT_EQ(seen, "1");
    }
    EXPECT_EQ(deleted, "2 1 3 ");
}

TEST_F(PvInputHarness, RubberBandWidthsReachTheActiveInteraction)
{
    DragRubberBand &band = dispatcher()->rubberBand();
    band.setDrawWithWidth(false);
    graphics.setRubberbandWidth(1.0, 3.0);
    EXPECT_TRUE(band.drawsWithWidth());
    EXPECT_DOUBLE_EQ(band.startHalfWidth(), 0.5);
    EXPECT_DOUBLE_EQ(graphics.rubberbandEndWidth(), 3.0);

    // Widths other than 1 leave the flag as it was.
    graphics.setRubberbandWidth(2.0, 3.0);
    EXPECT_TRUE(band.drawsWithWidth());
    graphics.setRubberbandDisplayWidth(false);
    graphics.setRubberbandWidth(2.0, 3.0);
    EXPECT_FALSE(band.drawsWithWidth());
    EXPECT_DOUBLE_EQ(graphics.rubberbandStartWidth(), 2.0);
}
