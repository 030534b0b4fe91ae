// The snap, grid and UCS settings of a view: undo records of the system variables, redraws,
// write-backs and the grid; the view flags and the UCS icon.

#include "ITavoViewport.h"
#include "KtGeContext.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvGrBaseRenderer.h"
#include "PvGsManagerImpl.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsTestFakes.h"
#include "PvGsViewImpl.h"
#include "PvSysvarAccess.h"
#include "PvTestActiveDocument.h"
#include "TavoDwgUndoFiler.h"
#include "TavoGraphics.h"
#include "TavoRtCodes.h"
#include "TavoUndoRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CGrPolygonRegion.h"

namespace {

/// The system-variable rows by name, for the scope of a test that records them.
struct SettingsSysvarNames
{
    SettingsSysvarNames() : built(!TavoNameToSysvarLink::GetInstance())
    {
        (void)TavoNameToSysvarLink::InitializeInstance();
    }

    ~SettingsSysvarNames()
    {
        if (built)
            TavoNameToSysvarLink::DestroyInstance();
    }

    const bool built;
};

/// The graphics object of the view: it counts redraws and the UCS-icon requests.
class SettingsGraphics : public TavoGraphics
{
public:
    using TavoGraphics::invalidate;

    void invalidate(int bits, bool allViews, bool repairNow) override
    {
        redraws.push_back(bits * 100 + allViews * 10 + repairNow);
    }

    void updateUcsIcon(KtGsView *view, bool active, bool force) override
    {
        icons.push_back({view, active, force});
    }

    KtGiDrawable *ucsIconDrawable(KtGsView *) override { return icon; }

    ITavoGsView *activeTavoGsView() override { return active; }

    bool isActiveGsView(const ITavoGsView *view) const override { return view && view == active; }

    struct IconRequest
    {
        KtGsView *view;
        bool active;
        bool force;
    };

    std::vector<int> redraws;
    std::vector<IconRequest> icons;
    KtGiDrawable *icon = nullptr;
    ITavoGsView *active = nullptr;
};

/// A view that counts its write-backs to the database viewport.
class SettingsView : public PvGsViewImpl
{
public:
    Tavo::ErrorStatus synchroDbView() const override
    {
        ++synchronised;
        return Tavo::eOk;
    }

    mutable int synchronised = 0;
};

/// A display object that tells when it is deleted or drawn.
class SettingsObject : public PvDoDisplayObject
{
public:
    explicit SettingsObject(bool *deleted = nullptr) : m_deleted(deleted) {}

    ~SettingsObject() override
    {
        if (m_deleted)
            *m_deleted = true;
    }

    bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited) override
    {
        drawnWith.push_back(&drawInfo);
        excluded = visited != nullptr;
        return true;
    }

    std::vector<PvDoDrawInfo *> drawnWith;
    bool excluded = false;

private:
    bool *m_deleted;
};

class PvGsViewSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.setGraphics(&graphics);
        ASSERT_EQ(document.undo.beginCommand(L"SNAP", L"SNAP", false, 0), Tavo::eOk);
    }

    void TearDown() override { view.setGraphics(nullptr); }

    /// The records made since the fixture began, oldest first, by type.
    std::vector<unsigned short> records() { return pvTestUndoRecordTypes(document.undo); }

    /// Takes the newest record off the current buffer as a filer ready for reading.
    std::unique_ptr<TavoDwgUndoFiler> takeNewestRecord()
    {
        KtDbMemoryBlockBuffer *buffer = document.undo.currentBuffer();
        const int end = buffer ? buffer->length() : 0;
        const int start = buffer ? pvTestUndoRecordStart(*buffer, end) : -1;
        EXPECT_GE(start, 0);
        if (start < 0)
            return std::make_unique<TavoDwgUndoFiler>(nullptr, 0);
        const unsigned short type = static_cast<unsigned short>(buffer->data()[start]
                                                                | (buffer->data()[start + 1] << 8));
        auto filer = std::make_unique<TavoDwgUndoFiler>(&document.undo, type);
        EXPECT_EQ(filer->loadRecord(buffer->data() + start + 2, end - start - 6), Tavo::eOk);
        (void)buffer->truncate(start);
        return filer;
    }

    SettingsSysvarNames names;
    PvTestActiveDocument document;
    SettingsGraphics graphics;
    SettingsView view;
    bool gridDeleted = false;
};

constexpr int kRedrawNow = 2 * 100 + 0 * 10 + 1;

} // namespace

TEST_F(PvGsViewSettings, EachSetterDoesWhatItsValueNeedsAndNothingForTheSameValue)
{
    struct Case
    {
        const char *name;
        std::function<void(PvGsViewImpl &)> set;
        bool recorded; // the variable's undo record and the regeneration mark
        bool redraw;
        bool synchronise;
        bool dropsGrid;
    };

    const double angle = 0.5;
    const double tol = KtGeContext::gTol.pointTol();
    const Case cases[] = {
            {"snap angle unchanged", [&](PvGsViewImpl &v) { v.setSnapAngle(angle); }, false, false,
             false, false},
            {"snap angle 1e-15 away", [&](PvGsViewImpl &v) { v.setSnapAngle(angle + 1e-15); }, true,
             true, false, true},
            {"snap base within tolerance",
             [&](PvGsViewImpl &v) { v.setSnapBase(KtGePoint2d(1 + tol / 4, 2)); }, false, false,
             false, false},
            {"snap base moved", [](PvGsViewImpl &v) { v.setSnapBase(KtGePoint2d(1, 3)); }, true,
             true, false, true},
            {"grid unchanged", [](PvGsViewImpl &v) { v.setGridOn(false); }, false, false, false,
             false},
            {"grid on", [](PvGsViewImpl &v) { v.setGridOn(true); }, true, true, true, true},
            {"snap mode unchanged", [](PvGsViewImpl &v) { v.setSnapMode(0); }, false, false, false,
             false},
            {"snap mode on", [](PvGsViewImpl &v) { v.setSnapMode(1); }, false, false, true, false},
            {"snap unit unchanged", [](PvGsViewImpl &v) { v.setSnapUnit(KtGePoint2d(10, 10)); },
             false, false, false, false},
            {"snap unit", [](PvGsViewImpl &v) { v.setSnapUnit(KtGePoint2d(5, 10)); }, false, false,
             false, true},
            {"grid unit", [](PvGsViewImpl &v) { v.setGridUnit(KtGePoint2d(10, 2)); }, false, false,
             false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsView fresh;
        fresh.setGraphics(&graphics);
        fresh.setSnapAngle(angle); // the starting state, recorded and drawn like any change
        fresh.setSnapBase(KtGePoint2d(1, 2));
        const std::vector<unsigned short> before = records();
        graphics.redraws.clear();
        fresh.synchronised = 0;
        gridDeleted = false;
        fresh.setGridDisplayObject(new SettingsObject(&gridDeleted));

        c.set(fresh);
        std::vector<unsigned short> expected = before;
        if (c.recorded) {
            expected.push_back(TavoUndo::kSysvarDrawingRecord);
            expected.push_back(TavoUndo::kRegenCurrentMark);
        }
        EXPECT_EQ(records(), expected);
        EXPECT_EQ(graphics.redraws, c.redraw ? std::vector<int>{kRedrawNow} : std::vector<int>{});
        EXPECT_EQ(fresh.synchronised, c.synchronise ? 1 : 0);
        EXPECT_EQ(gridDeleted, c.dropsGrid);
        fresh.setGraphics(nullptr);
    }
}

TEST_F(PvGsViewSettings, TheUndoRecordHoldsTheOldValueByTheVariablesName)
{
    struct Case
    {
        const char *name;
        std::function<void(PvGsViewImpl &)> set;
        const wchar_t *variable;
        short type;
        double x;
        double y;
    };

    view.setSnapAngle(0.25);
    view.setSnapBase(KtGePoint2d(4, 5));
    const Case cases[] = {
            {"angle", [](PvGsViewImpl &v) { v.setSnapAngle(1.0); }, L"SNAPANG", RTREAL, 0.25, 0},
            {"base", [](PvGsViewImpl &v) { v.setSnapBase(KtGePoint2d(6, 7)); }, L"SNAPBASE",
             RTPOINT, 4, 5},
            {"grid", [](PvGsViewImpl &v) { v.setGridOn(true); }, L"GRIDMODE", RTSHORT, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.set(view);
        ASSERT_EQ(takeNewestRecord()->recordType(), TavoUndo::kRegenCurrentMark);
        std::unique_ptr<TavoDwgUndoFiler> record = takeNewestRecord();
        ASSERT_EQ(record->recordType(), TavoUndo::kSysvarDrawingRecord);
        void *row = nullptr;
        ASSERT_EQ(record->readAddress(&row), Tavo::eOk);
        EXPECT_EQ(row, tavoFindSysvar(c.variable));
        short type = 0;
        ASSERT_EQ(record->readInt16(&type), Tavo::eOk);
        EXPECT_EQ(type, c.type);
        if (type == RTSHORT) {
            short value = 1;
            ASSERT_EQ(record->readInt16(&value), Tavo::eOk);
            EXPECT_EQ(value, c.x);
            continue;
        }
        double x = 0.0;
        ASSERT_EQ(record->readDouble(&x), Tavo::eOk);
        EXPECT_DOUBLE_EQ(x, c.x);
        if (type == RTPOINT) {
            double y = 0.0;
            ASSERT_EQ(record->readDouble(&y), Tavo::eOk);
            EXPECT_DOUBLE_EQ(y, c.y);
        }
    }

    // Without undo, or without a controller, the change is made all the same.
    const std::vector<unsigned short> before = records();
    document.undo.disableUndo(false);
    view.setSnapAngle(2.0);
    document.withController = false;
    view.setSnapBase(KtGePoint2d(8, 9));
    EXPECT_EQ(records(), before);
    EXPECT_DOUBLE_EQ(view.snapAngle(), 2.0);
    EXPECT_TRUE(view.snapBase()->isEqualTo(KtGePoint2d(8, 9)));

    // Without a graphics object nothing is redrawn.
    view.setGraphics(nullptr);
    graphics.redraws.clear();
    view.setSnapAngle(3.0);
    EXPECT_TRUE(graphics.redraws.empty());
}

TEST_F(PvGsViewSettings, TheMaximizedBitIsLeftToItsOwnSetterAndLockingAnswersTheOldState)
{
    view.setViewFlag(PvGsViewImpl::kMaximizedFlag, true);
    EXPECT_FALSE(view.hasViewFlag(PvGsViewImpl::kMaximizedFlag));
    view.setMaximized(true);
    EXPECT_TRUE(view.isMaximized());
    view.setViewFlag(PvGsViewImpl::kMaximizedFlag | PvGsViewImpl::kLockedFlag, false);
    EXPECT_TRUE(view.isMaximized());

    EXPECT_FALSE(view.setLocked(true));
    EXPECT_TRUE(view.hasViewFlag(PvGsViewImpl::kLockedFlag));
    EXPECT_TRUE(view.setLocked(false));
    EXPECT_FALSE(view.isLocked());

    EXPECT_FALSE(view.setAllEntUpdate(true));
    EXPECT_TRUE(view.setAllEntUpdate(false));
    EXPECT_FALSE(view.isActive());
    graphics.active = &view;
    EXPECT_TRUE(view.isActive());
}

TEST_F(PvGsViewSettings, TheUcsIconBits)
{
    struct Case
    {
        int bits;
        bool visible;
        int expected;
    };

    const Case cases[] = {
            {2, true, 3}, {3, false, 2}, {3, true, 3}, {0, false, 0}, {0x10003, false, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        view.setUcsIcon(c.bits);
        view.setUcsIconVisible(c.visible);
        EXPECT_EQ(view.ucsIcon(), c.expected);
        EXPECT_EQ(view.isUcsIconVisible(), (c.expected & 1) != 0);
    }
}

TEST_F(PvGsViewSettings, TheIconUpdateTellsTheGraphicsWhetherTheViewIsActive)
{
    struct Case
    {
        const char *name;
        int hint;
        bool isActiveView;
        bool pending;
        bool force;
        bool active;
        bool forced;
    };

    const Case cases[] = {
            {"asks, active view", 0, true, false, false, true, false},
            {"asks, other view", 0, false, false, false, false, false},
            {"active", 1, false, false, true, true, true},
            {"another hint", 5, true, true, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        graphics.icons.clear();
        graphics.active = c.isActiveView ? &view : nullptr;
        view.setUcsIconUpdatePending(c.pending);
        view.updateUcsIcon(c.hint, c.force);
        ASSERT_EQ(graphics.icons.size(), 1u);
        EXPECT_EQ(graphics.icons[0].view, static_cast<KtGsView *>(&view));
        EXPECT_EQ(graphics.icons[0].active, c.active);
        EXPECT_EQ(graphics.icons[0].force, c.forced);
        EXPECT_FALSE(view.isUcsIconUpdatePending());
    }
    view.setGraphics(nullptr);
    view.setUcsIconUpdatePending(true);
    view.updateUcsIcon(1, true);
    EXPECT_TRUE(view.isUcsIconUpdatePending()) << "nothing without a graphics object";
}

TEST_F(PvGsViewSettings, TheIconDrawsItsScreenGraphWithTheViewsDrawInfo)
{
    PvGsNodeTestDrawable icon;
    SettingsObject object;
    PvDoDrawInfo other;
    view.drawUcsIcon(other); // no icon drawable: nothing
    graphics.icon = &icon;
    view.drawUcsIcon(other); // no screen graph: nothing
    view.addScreenGraph(&icon, nullptr, &object);

    view.drawUcsIcon(other);
    view.drawUcsIcon(7u);
    ASSERT_EQ(object.drawnWith.size(), 2u);
    EXPECT_EQ(object.drawnWith[0], &other);
    EXPECT_EQ(object.drawnWith[1], view.drawInfo());
    EXPECT_FALSE(object.excluded);
    view.removeScreenGraph(&icon);
}

TEST(PvGsViewSettingsClip, TheFastDrawClipIsTheViewsScratchRegionNotItsViewportClip)
{
    /// Notes each region the renderer is clipped to.
    struct ClipRenderer : PvGrBaseRenderer
    {
        using PvGrBaseRenderer::setClipRgn;

        void setClipRgn(CGrPolygonRegion *region) override { regions.push_back(region); }

        void beginDraw(KtGsView *) override {}

        void endDraw() override {}

        std::vector<CGrPolygonRegion *> regions;
    };

    PvGsManagerImpl manager;
    ClipRenderer renderer;
    PvFakeGsDevice device;
    device.setManager(&manager);
    device.setRenderer(&renderer);
    device.setSize(200, 100);
    renderer.setDevice(&device);
    PvFakeGsView view;
    view.setDevice(&device);
    view.setViewport(10, 20, 110, 70);

    bool gdi = false;
    unsigned mode = 0;
    ASSERT_NE(view.beginFastDraw(gdi, mode), nullptr);
    ASSERT_EQ(renderer.regions.size(), 1u);
    EXPECT_EQ(renderer.regions[0], view.getClipRgn());
    EXPECT_NE(view.getClipRgn(), view.getClipRegion());
    CGrDCRect box;
    view.getClipRgn()->getRegionBox(box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 20);
    EXPECT_EQ(box.right, 110);
    EXPECT_EQ(box.bottom, 70);
    view.endFastDraw(gdi, mode);
    EXPECT_EQ(renderer.regions.back(), nullptr) << "the bracket leaves no clip behind";
}
