// The snap, grid and UCS settings of a view: undo records of the system variables, redraws,
// write-backs and the grid; the view flags and the UCS icon.

#include "ITavoViewport.h"
#include "KtGeContext.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsViewImpl.h"
#include "TavoActiveDocument.h"
#include "TavoGraphics.h"
#include "TavoUndoController.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

/// An undo controller that keeps the header variables it is asked to record: the name, the
/// kind, where the value lives and the value it held then (a double, a bool or a 2D point).
class SettingsUndoController : public TavoUndoController
{
public:
    struct Record
    {
        std::wstring name;
        short kind;
        void *location;
        double number;
        KtGePoint2d point;
    };

    SettingsUndoController() : TavoUndoController(nullptr, nullptr) {}

    bool isUndoEnabled() const override { return enabled; }

    void recordHeaderVar(wchar_t *name, short kind, void *location, KtDbDatabase *) override
    {
        Record r{name, kind, location, 0.0, KtGePoint2d()};
        if (kind == 1)
            r.number = *static_cast<bool *>(location) ? 1.0 : 0.0;
        else if (kind == 3)
            r.number = *static_cast<double *>(location);
        else if (kind == 23)
            r.point = *static_cast<KtGePoint2d *>(location);
        records.push_back(r);
    }

    bool enabled = true;
    std::vector<Record> records;
};

/// The active document for the test's lifetime, with the controller above (or none).
class SettingsDocument : public TavoActiveDocument
{
public:
    SettingsDocument() : m_former(tavoSetActiveDocument(this)) {}

    ~SettingsDocument() override { (void)tavoSetActiveDocument(m_former); }

    TavoDocData *docData() override { return nullptr; }

    TavoUndoController *undoController() override { return withController ? &undo : nullptr; }

    KtDbHeaderVar *headerVar() override { return nullptr; }

    SettingsUndoController undo;
    bool withController = true;

private:
    TavoActiveDocument *m_former;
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
    void SetUp() override { view.setGraphics(&graphics); }

    void TearDown() override { view.setGraphics(nullptr); }

    SettingsDocument document;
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
        const wchar_t *variable; // the undo record, or none
        short kind;
        bool redraw;
        bool synchronise;
        bool dropsGrid;
    };

    const double angle = 0.5;
    const double tol = KtGeContext::gTol.pointTol();
    const Case cases[] = {
            {"snap angle unchanged", [&](PvGsViewImpl &v) { v.setSnapAngle(angle); }, nullptr, 0,
             false, false, false},
            {"snap angle 1e-15 away", [&](PvGsViewImpl &v) { v.setSnapAngle(angle + 1e-15); },
             L"SNAPANG", 3, true, false, true},
            {"snap base within tolerance",
             [&](PvGsViewImpl &v) { v.setSnapBase(KtGePoint2d(1 + tol / 4, 2)); }, nullptr, 0,
             false, false, false},
            {"snap base moved", [](PvGsViewImpl &v) { v.setSnapBase(KtGePoint2d(1, 3)); },
             L"SNAPBASE", 23, true, false, true},
            {"grid unchanged", [](PvGsViewImpl &v) { v.setGridOn(false); }, nullptr, 0, false,
             false, false},
            {"grid on", [](PvGsViewImpl &v) { v.setGridOn(true); }, L"GRIDMODE", 1, true, true,
             true},
            {"snap mode unchanged", [](PvGsViewImpl &v) { v.setSnapMode(0); }, nullptr, 0, false,
             false, false},
            {"snap mode on", [](PvGsViewImpl &v) { v.setSnapMode(1); }, nullptr, 0, false, true,
             false},
            {"snap unit unchanged", [](PvGsViewImpl &v) { v.setSnapUnit(KtGePoint2d(10, 10)); },
             nullptr, 0, false, false, false},
            {"snap unit", [](PvGsViewImpl &v) { v.setSnapUnit(KtGePoint2d(5, 10)); }, nullptr, 0,
             false, false, true},
            {"grid unit", [](PvGsViewImpl &v) { v.setGridUnit(KtGePoint2d(10, 2)); }, nullptr, 0,
             false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsView fresh;
        fresh.setGraphics(&graphics);
        fresh.setSnapAngle(angle); // the starting state, recorded and drawn like any change
        fresh.setSnapBase(KtGePoint2d(1, 2));
        document.undo.records.clear();
        graphics.redraws.clear();
        fresh.synchronised = 0;
        gridDeleted = false;
        fresh.setGridDisplayObject(new SettingsObject(&gridDeleted));

        c.set(fresh);
        if (c.variable) {
            ASSERT_EQ(document.undo.records.size(), 1u);
            EXPECT_EQ(document.undo.records[0].name, c.variable);
            EXPECT_EQ(document.undo.records[0].kind, c.kind);
        } else {
            EXPECT_TRUE(document.undo.records.empty());
        }
        EXPECT_EQ(graphics.redraws, c.redraw ? std::vector<int>{kRedrawNow} : std::vector<int>{});
        EXPECT_EQ(fresh.synchronised, c.synchronise ? 1 : 0);
        EXPECT_EQ(gridDeleted, c.dropsGrid);
        fresh.setGraphics(nullptr);
    }
}

TEST_F(PvGsViewSettings, TheUndoRecordHoldsTheOldValueWhereTheViewKeepsIt)
{
    view.setSnapAngle(0.25);
    view.setSnapBase(KtGePoint2d(4, 5));
    document.undo.records.clear();

    view.setSnapAngle(1.0);
    view.setSnapBase(KtGePoint2d(6, 7));
    view.setGridOn(true);
    ASSERT_EQ(document.undo.records.size(), 3u);
    const SettingsUndoController::Record &angle = document.undo.records[0];
    EXPECT_DOUBLE_EQ(angle.number, 0.25);
    // Undo writes the old value back at the recorded place: the view's own setting.
    EXPECT_DOUBLE_EQ(*static_cast<double *>(angle.location), 1.0);
    *static_cast<double *>(angle.location) = angle.number;
    EXPECT_DOUBLE_EQ(view.snapAngle(), 0.25);
    const SettingsUndoController::Record &base = document.undo.records[1];
    EXPECT_TRUE(base.point.isEqualTo(KtGePoint2d(4, 5)));
    EXPECT_EQ(base.location, static_cast<const void *>(view.snapBase()));
    EXPECT_DOUBLE_EQ(document.undo.records[2].number, 0.0);

    // Without undo, or without a controller, the change is made all the same.
    document.undo.records.clear();
    document.undo.enabled = false;
    view.setSnapAngle(2.0);
    document.withController = false;
    view.setSnapBase(KtGePoint2d(8, 9));
    EXPECT_TRUE(document.undo.records.empty());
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
