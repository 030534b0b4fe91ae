// Repairs, invalidation, the short-term drawables and the rubber-band widths of the graphics
// object.
#include "KtGsDevice.h"
#include "PvInputHarness.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoAutoSnapManager.h"
#include "TavoBlipMarkerManager.h"
#include "TavoDragInterrupter.h"
#include "TavoGraphics.h"
#include "TavoOSnapManager.h"
#include "TavoResBuf.h"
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
    std::string log;
    KtGsView *view = nullptr;
    KtGsDCRect viewRect{{2, 3}, {40, 50}};
    const KtGsDCRect *lastRect = nullptr;

    void drawCursor() override { ++cursorDraws; }

    KtGsView *activeGsView() const override { return view; }

    bool viewDeviceRect(const KtGsView *, KtGsDCRect &rect) const override
    {
        rect = viewRect;
        return true;
    }

protected:
    DeviceRepair repairDisplayDevice(const KtGsDCRect *rect) override
    {
        ++deviceRepairs;
        if (rect)
            log += "rect " + std::to_string(rect->m_min.x) + "," + std::to_string(rect->m_max.y)
                   + " ";
        return DeviceRepair::kUpdated;
    }

    void forgetHoverPath() override { log += "hover "; }

    void invalidateViewGeometry(bool allViews) override
    {
        log += allViews ? "all-views " : "active-view ";
    }

    void repaintDrawingView() override { ++repaints; }
};

/// Blips, object-snap marks and tracking marks that record where they were drawn.
class RepairTestBlips : public TavoBlipMarkerManager
{
public:
    explicit RepairTestBlips(std::string &log) : log(log) {}

    void drawBlipPointMarkers(KtGsView *) override { log += "blips "; }

    void clearAllData() override { log += "clear-blips "; }

    std::string &log;
};

class RepairTestOSnap : public TavoOSnapManager
{
public:
    explicit RepairTestOSnap(std::string &log) : log(log) {}

    void drawOsnapMark(KtGsView *) override { log += "osnap "; }

    std::string &log;
};

class RepairTestTracking : public TavoAutoSnapManager
{
public:
    explicit RepairTestTracking(std::string &log) : log(log) {}

    void drawOsnapTrackMarks(KtGsView *) override { log += "tracks "; }

    std::string &log;
};

/// A graphics object with a device that is refreshed or updated as the test says, an active
/// view when the test gives one, and managers that record their drawing.
class RepairOverlayGraphics : public TavoGraphics
{
public:
    RepairOverlayGraphics() : blips(log), osnap(log), tracking(log) {}

    KtGsView *activeGsView() const override { return view; }

    TavoBlipMarkerManager *blipMarkerManager() override { return &blips; }

    TavoOSnapManager *osnapManager() const override { return &osnap; }

    TavoAutoSnapManager *autoSnapManager() const override { return &tracking; }

    void updateAlphaDisplay() override { log += "alpha "; }

    void drawShortTermDrawables() override { log += "short "; }

    void drawShortTermGiDrawables() override { log += "gi "; }

    KtGsView *view = nullptr;
    DeviceRepair device = DeviceRepair::kUpdated;
    std::string log;
    mutable RepairTestBlips blips;
    mutable RepairTestOSnap osnap;
    mutable RepairTestTracking tracking;

protected:
    DeviceRepair repairDisplayDevice(const KtGsDCRect *) override { return device; }

    void markCursorGraphicsUpdated() override { log += "cursor "; }

    void repaintDrawingView() override { log += "repaint"; }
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

/// A drawable of the overlay pass that logs its drawing and may set the interrupter's flag.
struct RepairTestPassDrawable
{
    RepairTestPassDrawable(int id, bool interrupts, std::string &log)
        : id(id), interrupts(interrupts), log(log)
    {}

    int draw(ITavoProcInterrupter *interrupter) const
    {
        log += std::to_string(id) + " ";
        if (interrupts)
            static_cast<TavoDragInterrupter *>(interrupter)->setInterrupted(true);
        return 0;
    }

    int id;
    bool interrupts;
    std::string &log;
};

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
    graphics.setNeedFullUpdate();
    EXPECT_FALSE(graphics.isBufferValid(TavoGraphics::kDirtyDevice));
    graphics.repairScreenRect(nullptr);

    // Bit 8 is none of the known bits: no mark and no repair, even when asked to repair now.
    graphics.invalidate(8, true, true);
    EXPECT_TRUE(graphics.isBufferValid(TavoGraphics::kDirtyDevice));
    EXPECT_EQ(graphics.deviceRepairs, 2);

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

    // Bit 1 forgets the hover highlight; bit 4 drops the views' cached geometry.
    graphics.invalidate(TavoGraphics::kDirtyHover | TavoGraphics::kDirtyGeometry, true, false);
    graphics.invalidate(TavoGraphics::kDirtyGeometry, false, false);
    EXPECT_EQ(graphics.log, "hover all-views active-view ");
}

TEST(TavoGraphicsRepair, TheCurrentViewportIsRepairedWithinItsRectangle)
{
    RepairCountingGraphics graphics;
    graphics.repairCurrentViewport();
    EXPECT_EQ(graphics.deviceRepairs, 0);
    FakeGsView view;
    graphics.view = &view;
    graphics.repairCurrentViewportC();
    EXPECT_EQ(graphics.log, "rect 2,50 ");
    EXPECT_EQ(graphics.cursorDraws, 1);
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

    // They are drawn, in order, only with an active view.
    struct Drawing : TavoGraphics
    {
        KtGsView *view = nullptr;
        std::vector<ITavoShortTermDrawable *> drawn;

        KtGsView *activeGsView() const override { return view; }

        int drawShortTermDrawable(KtGsView *, ITavoShortTermDrawable *drawable) override
        {
            drawn.push_back(drawable);
            return 2;
        }
    } drawing;

    drawing.addShortTermDrawable(&a);
    drawing.addShortTermDrawable(nullptr);
    drawing.addShortTermDrawable(&b);
    drawing.drawShortTermDrawables();
    EXPECT_TRUE(drawing.drawn.empty());
    FakeGsView view;
    drawing.view = &view;
    drawing.drawShortTermDrawables();
    EXPECT_EQ(drawing.drawn, (std::vector<ITavoShortTermDrawable *>{&a, &b}));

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

TEST(TavoShortTermGiList, TheOverlayPassStopsAfterTheDrawableThatWasInterrupted)
{
    std::string log;
    TavoShortTermGiList<RepairTestPassDrawable> list;
    list.add(std::make_unique<RepairTestPassDrawable>(1, false, log));
    list.add(std::make_unique<RepairTestPassDrawable>(2, true, log));
    list.add(std::make_unique<RepairTestPassDrawable>(3, false, log));
    TavoDragInterrupter interrupter;
    interrupter.setInterrupted(true); // a former pass's interruption does not stop this one
    list.drawAll(interrupter);
    EXPECT_EQ(log, "1 2 ");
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

TEST_F(PvInputHarness, TheRepairPaintsItsOverlaysInOrderAndClearsBlipsAfterAFullUpdate)
{
    auto setBlipMode = [](short value) {
        resbuf rb = {};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        ASSERT_EQ(tavoSetSysvar(tavoFindSysvar(L"BLIPMODE"), &rb), RTNORM);
    };
    setBlipMode(1);
    FakeGsView view;
    using Device = TavoGraphics::DeviceRepair;

    struct Case
    {
        bool withView;
        Device device;
        const char *log;
    };

    const Case cases[] = {
            // The first repair updates the device: blips of the former picture go.
            {true, Device::kUpdated,
             "clear-blips cursor alpha osnap tracks blips short gi repaint"},
            {true, Device::kRefreshed, "cursor alpha osnap tracks blips short gi repaint"},
            // Without an active view only the GI drawables are drawn over the device.
            {false, Device::kRefreshed, "cursor alpha gi repaint"},
            // Without a device the drawing view still repaints.
            {true, Device::kNoDevice, "repaint"},
    };
    for (const Case &c : cases) {
        RepairOverlayGraphics graphics;
        graphics.view = c.withView ? &view : nullptr;
        graphics.device = c.device;
        graphics.repairScreenRect(nullptr);
        EXPECT_EQ(graphics.log, c.log);
    }

    // A second updating repair with nothing invalidated keeps the blips.
    RepairOverlayGraphics graphics;
    graphics.view = &view;
    graphics.repairScreenRect(nullptr);
    graphics.log.clear();
    graphics.repairScreenRect(nullptr);
    EXPECT_EQ(graphics.log.find("clear-blips"), std::string::npos);

    // BLIPMODE off: the marks are drawn, the blips not.
    setBlipMode(0);
    graphics.log.clear();
    graphics.drawOSnapMarks();
    graphics.drawBlipMarks();
    EXPECT_EQ(graphics.log, "osnap tracks ");
    graphics.view = nullptr;
    setBlipMode(1);
    graphics.log.clear();
    graphics.drawOSnapMarks();
    graphics.drawBlipMarks();
    EXPECT_EQ(graphics.log, "");
    setBlipMode(0);
}

namespace {

/// A graphics object whose cursor records its drawing and keeps its drawn flag and type.
class RepairCursorGraphics : public TavoGraphics
{
public:
    std::string log;
    bool drawn = false;
    std::uint32_t type = 1;

    std::uint32_t cursorType() const override { return type; }

    void invalidateCursor() override { log += "shape "; }

protected:
    bool isCursorDrawn() const override { return drawn; }

    void paintCursor(int x, int y, bool erase) override
    {
        log += (erase ? "erase " : "draw ") + std::to_string(x) + "," + std::to_string(y) + " ";
        drawn = !erase;
    }

    void storeCursorType(std::uint32_t newType) override { type = newType; }

    void repaintDrawingView() override { log += "repaint "; }
};

} // namespace

TEST(TavoGraphicsRepair, TheCursorIsErasedBeforeItMovesAndDrawnOncePerPosition)
{
    RepairCursorGraphics graphics;
    // The first call draws even at the stored position; the same position again draws nothing.
    graphics.updateCursorDisplay(0, 0);
    graphics.updateCursorDisplay(0, 0);
    EXPECT_EQ(graphics.log, "draw 0,0 repaint ");
    graphics.log.clear();
    graphics.updateCursorDisplay(5, 7);
    EXPECT_EQ(graphics.log, "erase 0,0 draw 5,7 repaint ");

    // Only moving leaves the cursor erased; the next display at that position draws it.
    graphics.log.clear();
    graphics.updateCursorPosition(9, 9);
    EXPECT_EQ(graphics.log, "erase 5,7 ");
    EXPECT_FALSE(graphics.drawn);
    graphics.updateCursorDisplay(9, 9);
    EXPECT_EQ(graphics.log, "erase 5,7 draw 9,9 repaint ");

    // The same type redraws without dropping the shape; another type drops it.
    graphics.log.clear();
    graphics.setCursorType(1);
    EXPECT_EQ(graphics.log, "erase 9,9 draw 9,9 repaint ");
    graphics.log.clear();
    graphics.setCursorType(4);
    EXPECT_EQ(graphics.log, "erase 9,9 shape draw 9,9 repaint ");
    EXPECT_EQ(graphics.type, 4u);
}

namespace {

/// A graphics object whose drawn cursor sits in an active view on a device of the test's.
class RepairSyncGraphics : public RepairCursorGraphics
{
public:
    KtGsView *view = nullptr;
    const KtGsDevice *device = nullptr;
    bool inViewport = true;
    int marks = 0;

    KtGsView *activeGsView() const override { return view; }

protected:
    const KtGsDevice *deviceOfView(const KtGsView *) const override { return device; }

    bool pointInViewport(const KtGsView *, const KtGePoint2d &) const override
    {
        return inViewport;
    }

    void markCursorGraphicsUpdated() override { ++marks; }
};

} // namespace

TEST(TavoGraphicsRepair, ClearingTheDeviceMarksTheCursorOnlyWhereItIsDrawn)
{
    FakeGsView view;
    KtGsDevice device, other;
    const KtGsDCRect around{{0, 0}, {20, 20}};
    const KtGsDCRect elsewhere{{30, 30}, {60, 60}};

    struct Case
    {
        bool drawn;
        bool withView;
        const KtGsDevice *cleared;
        bool inViewport;
        const KtGsDCRect *rect;
        bool whole;
        int marks;
    };

    const Case cases[] = {
            {true, true, &device, true, &around, false, 1},
            {true, true, &device, true, &elsewhere, false, 0},
            {true, true, &device, true, &elsewhere, true, 1},
            {false, true, &device, true, &around, true, 0},
            {true, false, &device, true, &around, true, 0},
            {true, true, &other, true, &around, true, 0},
            {true, true, &device, false, &around, true, 0},
    };
    for (const Case &c : cases) {
        RepairSyncGraphics graphics;
        graphics.updateCursorDisplay(10, 10);
        graphics.drawn = c.drawn;
        graphics.view = c.withView ? &view : nullptr;
        graphics.device = &device;
        graphics.inViewport = c.inViewport;
        graphics.syncCursorState(c.cleared, *c.rect, c.whole);
        EXPECT_EQ(graphics.marks, c.marks) << (&c - cases);
    }
}

TEST(TavoGraphicsRepair, ShortTermGiDrawablesAnswerStableHandlesThroughTheGraphics)
{
    TavoGraphics graphics;
    EXPECT_EQ(graphics.addShortTermGiDrawable({}, nullptr, nullptr, nullptr), -1);
    KtGiDrawable *const none = nullptr;
    const std::vector<KtGiDrawable *> list{none};
    EXPECT_EQ(graphics.addShortTermGiDrawable(list, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(graphics.addShortTermGiDrawable(list, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(graphics.addShortTermGiDrawable(list, nullptr, nullptr, nullptr), 2);
    graphics.removeShortTermGiDrawable(0);
    graphics.removeShortTermGiDrawable(7);
    // Bypassed twice, nothing is lost; restored once, everything is back.
    graphics.bypassShortTermGiDrawable(true);
    EXPECT_EQ(graphics.addShortTermGiDrawable(list, nullptr, nullptr, nullptr), 3);
    graphics.bypassShortTermGiDrawable(true);
    EXPECT_TRUE(graphics.isShortTermGiDrawableBypassed());
    graphics.removeShortTermGiDrawable(2);
    graphics.bypassShortTermGiDrawable(false);
    EXPECT_FALSE(graphics.isShortTermGiDrawableBypassed());
    graphics.drawShortTermGiDrawables();
}
