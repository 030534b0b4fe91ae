// The view and the database viewport it mirrors: the rectangle and camera it takes from a
// viewport table record or a viewport entity, the changes it takes over, the camera it writes
// back, and a real drawing's tiled view, sheet and floating viewports.
#include "ITavoOPM.h"
#include "ITavoViewport.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableImp.h"
#include "KtDbViewportTableRecord.h"
#include "KtGeCoordinateSystem.h"
#include "PvDbTestHost.h"
#include "PvDoComplexDisplayObject.h"
#include "PvGsDbViewDcs.h"
#include "PvGsTestFakes.h"
#include "PvGsViewUpdateTestSupport.h"
#include "PvTestSupport.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kSyncTol = 1e-9;

/// A view whose zoom test the test decides; a zoom inside the regenerated area by default.
class SyncView : public PvFakeGsView
{
public:
    bool isRegenRequiredAfterZoom(double, const KtGePoint2d &) const override { return regen; }

    KtGeVector3d xAxis() const { return m_xAxis; }

    /// The window id the device and the view's clients read.
    void setClientWindow(unsigned short id)
    {
        m_clientViewInfo.tavoWindowId = id;
        setWindowId(id);
    }

    bool regen = false;
};

/// The application viewport's notices, in order.
class SyncNotices : public ITavoViewport
{
public:
    void persistentCSModified() override { calls.emplace_back("persistent"); }

    void sceneCSModified() override { calls.emplace_back("scene"); }

    void userCSModified() override { calls.emplace_back("user"); }

    std::vector<std::string> calls;
};

/// A graphics object that notes what the view asks of it.
class SyncGraphics : public TavoGraphics
{
public:
    void invalidate(int bits, bool, bool) override { invalidated.push_back(bits); }

    void invalidateCursor() override { ++cursor; }

    ITavoGsView *activateGsView(ITavoGsView *view, bool) override
    {
        activated = view;
        return view;
    }

    std::vector<int> invalidated;
    int cursor = 0;
    ITavoGsView *activated = nullptr;
};

/// A properties palette that counts its refreshes.
class SyncProperties : public ITavoOPM
{
public:
    void refresh() override { ++refreshed; }

    int refreshed = 0;
};

/// Internal services holding the test's properties palette.
class SyncInternal : public PvDbTestInternalServices
{
public:
    ITavoOPM *pvGetOPM() override { return properties; }

    ITavoOPM *properties = nullptr;
};

/// Installs a host with those internal services for one scope and puts back the one before.
struct SyncHostScope
{
    SyncHostScope() : saved(s_pServices) { (void)ktdbSetHostApplicationServices(&host); }

    ~SyncHostScope() { (void)ktdbSetHostApplicationServices(saved); }

    SyncHostScope(const SyncHostScope &) = delete;
    SyncHostScope &operator=(const SyncHostScope &) = delete;

    KtDbHostApplicationServices *saved;
    PvDbTestHostWith<SyncInternal> host;
};

void syncInitRx()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
}

/// A tile of height 10 looking down the Z axis, not in a drawing.
std::unique_ptr<KtDbViewportTableRecord> syncTile(const KtGePoint2d &low, const KtGePoint2d &high)
{
    auto record = std::make_unique<KtDbViewportTableRecord>();
    record->setLowerLeftCorner(low);
    record->setUpperRightCorner(high);
    record->setHeight(10.0);
    record->setWidth(15.0);
    record->setViewDirection(KtGeVector3d::kZAxis);
    return record;
}

void expectRect(const PvGsViewImpl &view, double left, double top, double right, double bottom)
{
    KtGsDCRectDouble r;
    view.getViewport(r);
    EXPECT_DOUBLE_EQ(r.m_min.x, left);
    EXPECT_DOUBLE_EQ(r.m_min.y, top);
    EXPECT_DOUBLE_EQ(r.m_max.x, right);
    EXPECT_DOUBLE_EQ(r.m_max.y, bottom);
}

void expectNear(const KtGePoint3d &got, const KtGePoint3d &want, double tol = kSyncTol)
{
    EXPECT_NEAR(got.distanceTo(want), 0.0, tol) << got.x << ", " << got.y << ", " << got.z;
}

/// The camera of a view, for comparing two views.
struct SyncCamera
{
    explicit SyncCamera(const PvGsViewImpl &view)
        : position(view.position()),
          target(view.target()),
          up(view.upVector().normal()),
          width(view.fieldWidth()),
          height(view.fieldHeight())
    {}

    void expectSame(const SyncCamera &other) const
    {
        expectNear(position, other.position);
        expectNear(target, other.target);
        EXPECT_NEAR((up - other.up).length(), 0.0, kSyncTol);
        EXPECT_NEAR(width, other.width, kSyncTol);
        EXPECT_NEAR(height, other.height, kSyncTol);
    }

    KtGePoint3d position, target;
    KtGeVector3d up;
    double width, height;
};

} // namespace

TEST(PvGsViewSync, ATileGetsItsDeviceRectangleAndBorderFromItsCorners)
{
    syncInitRx();

    struct Case
    {
        KtGePoint2d low, high;
        double left, top, right, bottom;
        bool border;
    } const cases[] = {
            {{0, 0}, {1, 1}, 0, 0, 1000, 800, false},           // the whole window
            {{0, 0}, {0.5, 1}, 2, 2, 498.5, 798, true},         // its left half
            {{0.5, 0.5}, {1, 1}, 501.5, 2, 998, 398.5, true},   // the upper right quarter
            {{0, 0}, {1, 1 - 1e-7}, 0, 8e-5, 1000, 800, false}, // within 2^-23 of the edge
            {{0, 0}, {1, 1 - 1e-6}, 2, 1.5008, 998, 798, true}  // beyond it
    };

    PvFakeGsDevice device;
    device.setSize(1000, 800);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.high.y);
        SyncView view;
        view.setDevice(&device);
        const auto tile = syncTile(c.low, c.high);
        EXPECT_EQ(view.setupGsView(tile.get(), 3), Tavo::eOk);
        KtGsDCRectDouble r;
        view.getViewport(r);
        EXPECT_NEAR(r.m_min.x, c.left, 1e-9);
        EXPECT_NEAR(r.m_min.y, c.top, 1e-9);
        EXPECT_NEAR(r.m_max.x, c.right, 1e-9);
        EXPECT_NEAR(r.m_max.y, c.bottom, 1e-9);
        EXPECT_EQ(view.isViewportBorderVisible(), c.border);
        EXPECT_EQ(view.viewingSpace(), 0);
        EXPECT_EQ(view.viewNumb(), 3) << "a record keeps the number it was given";
        EXPECT_DOUBLE_EQ(view.originalViewHigh(), 10.0);
    }

    // The active tile has the wider border; without a device the window is 900 x 600.
    const auto active = syncTile({0, 0}, {0.5, 1});
    ASSERT_EQ(active->setName(L"*Active"), Tavo::eOk);
    SyncView view;
    EXPECT_EQ(view.setupGsView(active.get(), 2), Tavo::eOk);
    EXPECT_EQ(view.setupGsView(active.get(), -1), Tavo::eOk);
    EXPECT_EQ(view.viewNumb(), 2) << "-1 keeps the number";
    expectRect(view, 2, 2, 448.5, 598);
    KtGsColor colour = 0;
    int weight = 0;
    view.getViewportBorderProperties(colour, weight);
    EXPECT_EQ(colour, 0xC8C8C8u);
    EXPECT_EQ(weight, 3);
}

TEST(PvGsViewSync, ARecordsCameraLensModeAndAspect)
{
    syncInitRx();

    struct Case
    {
        const char *what;
        double height, width, lens;
        int renderMode;
        bool perspective;
        double aspect, wantLens;
        int wantMode;
    } const cases[] = {
            {"plain", 10, 15, 35, 0, false, 1.5, 35, 0},
            {"no height", 0, 15, 35, 0, false, 1.5, 35, 0},
            {"narrow", 10, 5, 0, 1, false, 0.5, 50, 2},
            {"hidden", 10, 20, 1e-11, 3, false, 2.0, 50, 4},
            {"perspective", 10, 15, 50, 0, true, 1.5, 50, 2},
            {"shaded perspective", 10, 15, 50, 5, true, 1.5, 50, 6},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto record = syncTile({0, 0}, {1, 1});
        record->setHeight(c.height);
        record->setWidth(c.width);
        record->setLensLength(c.lens);
        record->setRenderMode(static_cast<KtDbAbstractViewTableRecord::RenderMode>(c.renderMode));
        record->setPerspectiveEnabled(c.perspective);
        SyncView view;
        (void)view.setupGsView(record.get(), 2);
        EXPECT_DOUBLE_EQ(view.originalViewAspect(), c.aspect);
        EXPECT_DOUBLE_EQ(view.originalViewHigh(), c.height);
        EXPECT_DOUBLE_EQ(view.lensLength(), c.wantLens);
        EXPECT_EQ(view.mode(), c.wantMode);
        EXPECT_EQ(view.isPerspective(), c.perspective);
    }

    // A centre off the origin moves the target in the plane of the twisted view; the DCS keeps
    // the record's target, and the view answers the record's twist.
    auto record = syncTile({0, 0}, {1, 1});
    const KtGeVector3d direction(1, -2, 3);
    record->setViewDirection(direction);
    record->setTarget(KtGePoint3d(4, 5, 6));
    record->setCenterPoint(KtGePoint2d(2, 1));
    record->setViewTwist(0.3);
    SyncView view;
    (void)view.setupGsView(record.get(), 2);
    KtGeCoordinateSystem dcs;
    establishDBDCS(dcs, record.get());
    const KtGePoint3d centre = KtGePoint3d(2, 1, 0).transformBy(dcs.meToWcs());
    expectNear(view.target(), centre);
    expectNear(view.position(), centre + direction);
    expectNear(view.dcsOrigin(), KtGePoint3d(4, 5, 6));
    EXPECT_NEAR(view.viewTwist(), 0.3, 1e-12);
    EXPECT_NEAR(view.xAxis().normal().dotProduct(direction), 0.0, 1e-12);

    // A record without direction looks down the Z axis, as a viewport entity does, rather
    // than from its target with no up vector.
    record->setViewDirection(KtGeVector3d(0, 0, 0));
    record->setCenterPoint(KtGePoint2d(0, 0));
    SyncView flat;
    (void)flat.setupGsView(record.get(), 2);
    expectNear(flat.position(), KtGePoint3d(4, 5, 7));
    EXPECT_NEAR(flat.upVector().length(), 1.0, 1e-12);
}

TEST(PvGsViewSync, AViewportEntityFillsTheSheetOrItsFrameOnTheSheet)
{
    syncInitRx();
    PvFakeGsDevice device;
    device.setSize(1000, 800);

    // The sheet: the whole window, no border, the window's proportions.
    KtDbViewport sheetEntity;
    ASSERT_EQ(sheetEntity.setViewHeight(200.0), Tavo::eOk);
    ASSERT_EQ(sheetEntity.setViewCenter(KtGePoint2d(100, 80)), Tavo::eOk);
    SyncView sheet;
    sheet.setClientWindow(1);
    sheet.setViewportBorderVisibility(true);
    ASSERT_TRUE(device.add(&sheet));
    EXPECT_EQ(sheet.setupGsView(&sheetEntity, 1), Tavo::eOk);
    ASSERT_EQ(device.overallView(), &sheet);
    expectRect(sheet, 0, 0, 1000, 800);
    EXPECT_FALSE(sheet.isViewportBorderVisible());
    EXPECT_DOUBLE_EQ(sheet.originalViewAspect(), 1.25);
    EXPECT_DOUBLE_EQ(sheet.fieldHeight(), 200.0);
    expectNear(sheet.target(), KtGePoint3d(100, 80, 0));
    EXPECT_NE(sheet.ucsPaperSpaceSaveList(), nullptr);

    // A floating viewport lies where the sheet shows it; its view centre at the origin keeps
    // the target, and a view without direction looks down the Z axis.
    KtDbViewport frame;
    ASSERT_EQ(frame.setCenterPoint(KtGePoint3d(100, 80, 0)), Tavo::eOk);
    ASSERT_EQ(frame.setWidth(50), Tavo::eOk);
    ASSERT_EQ(frame.setHeight(40), Tavo::eOk);
    ASSERT_EQ(frame.setViewTarget(KtGePoint3d(7, 8, 9)), Tavo::eOk);
    ASSERT_EQ(frame.setViewDirection(KtGeVector3d(0, 0, 0)), Tavo::eOk);
    ASSERT_EQ(frame.setViewHeight(20), Tavo::eOk);
    SyncView floating;
    floating.setClientWindow(2);
    ASSERT_TRUE(device.add(&floating));
    EXPECT_EQ(floating.setupGsView(&frame, 0), Tavo::eOk);
    const KtGeMatrix3d toDevice = sheet.worldToDeviceMatrix();
    const KtGePoint3d corner1 = KtGePoint3d(75, 100, 0).transformBy(toDevice);
    const KtGePoint3d corner2 = KtGePoint3d(125, 60, 0).transformBy(toDevice);
    expectRect(floating, corner1.x, corner1.y, corner2.x, corner2.y);
    EXPECT_NEAR(floating.originalViewAspect(), 50.0 / 40.0, kSyncTol);
    expectNear(floating.target(), KtGePoint3d(7, 8, 9));
    expectNear(floating.position(), KtGePoint3d(7, 8, 10));
    EXPECT_TRUE(floating.isVisible());
    EXPECT_FALSE(floating.isViewportBorderVisible()) << "not the active viewport";
    EXPECT_EQ(floating.ucsPaperSpaceSaveList(), nullptr) << "model space keeps no list";

    // Without a sheet the frame stays in paper units, upside down, yet its camera is set.
    ASSERT_EQ(frame.setOff(), Tavo::eOk);
    SyncView alone;
    EXPECT_EQ(alone.setupGsView(&frame, 0), Tavo::eOk);
    expectRect(alone, 75, 100, 125, 60);
    EXPECT_NEAR(alone.originalViewAspect(), 1.25, kSyncTol);
    EXPECT_NEAR(alone.fieldWidth(), 25.0, kSyncTol);
    EXPECT_FALSE(alone.isVisible());
}

TEST(PvGsViewSync, TheDrawingsCurrentViewportIsActivatedInTheGraphics)
{
    syncInitRx();
    KtDbDatabase db(true, true);
    KtDbObjectId current;
    KtDbObjectId other;
    for (KtDbObjectId *id : {&current, &other}) {
        auto *viewport = new KtDbViewport;
        ASSERT_EQ(db.addKtDbObject(*id, viewport), Tavo::eOk);
        ASSERT_EQ(viewport->close(), Tavo::eOk);
    }
    {
        KtDbObjectPointer<KtDbViewport> viewport(current, KtDb::kForRead);
        ASSERT_TRUE(viewport->vxTableRecordId().isValid());
        KtDbSystemInternals::getImpDatabase(&db)->headerVar()._settopvpind(
                viewport->vxTableRecordId());
    }
    for (const KtDbObjectId &id : {current, other}) {
        KtDbObjectPointer<KtDbViewport> viewport(id, KtDb::kForRead);
        ASSERT_EQ(viewport.openStatus(), Tavo::eOk);
        SyncGraphics graphics;
        SyncView view;
        view.setGraphics(&graphics);
        view.setViewportBorderProperties(5, 2);
        view.setViewportBorderVisibility(true);
        (void)view.setupGsView(viewport.object(), 0);
        const bool active = id == current;
        EXPECT_EQ(graphics.activated, active ? static_cast<ITavoGsView *>(&view) : nullptr);
        KtGsColor colour = 0;
        int weight = 0;
        view.getViewportBorderProperties(colour, weight);
        EXPECT_EQ(colour, active ? 5u : 0u);
        EXPECT_EQ(weight, active ? 2 : 1);
        EXPECT_EQ(view.isViewportBorderVisible(), active);
        EXPECT_EQ(view.getDbViewportObjectId(), id);
    }
}

TEST(PvGsViewSync, APaperSpaceViewKeepsOneUcsSaveList)
{
    SyncView paper;
    paper.setViewingSpace(1);
    TavoUcsSaveList *list = paper.ucsPaperSpaceSaveList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->items[9].m_origin, KtGePoint3d::kOrigin);
    EXPECT_EQ(list->items[9].m_xAxis, KtGeVector3d::kXAxis);
    list->count = 1;
    EXPECT_EQ(paper.ucsPaperSpaceSaveList(), list);
    EXPECT_EQ(paper.ucsPaperSpaceSaveList()->count, 1);

    SyncView model;
    EXPECT_EQ(model.ucsPaperSpaceSaveList(), nullptr);
}

TEST(PvGsViewSync, AChangedViewportIsTakenOverInTheOrderOfItsMask)
{
    syncInitRx();
    KtDbViewport entity;
    ASSERT_EQ(entity.setViewHeight(10), Tavo::eOk);
    SyncView view;
    SyncNotices notices;
    SyncGraphics graphics;
    view.setGraphics(&graphics);
    (void)view.setupGsView(&entity, 0);
    view.setTavoViewport(&notices);
    auto *imp = static_cast<KtDbViewportImp *>(KtDbSystemInternals::getImpObject(&entity));

    // Target and view: the target step sees the old camera (its z moved, so the persistent
    // system changed), the re-read then takes the new view.
    ASSERT_EQ(entity.setViewTarget(KtGePoint3d(1, 2, 3)), Tavo::eOk);
    ASSERT_EQ(entity.setViewHeight(40), Tavo::eOk);
    imp->clearChangeBits();
    imp->addChangeBits(KtDbViewportImp::kViewChanged | KtDbViewportImp::kDirectionChanged);
    view.setGridDisplayObject(new PvDoComplexDisplayObject);
    view.onDbViewportModify(imp);
    EXPECT_EQ(graphics.invalidated, (std::vector<int>{4, 2}));
    ASSERT_GE(notices.calls.size(), 3u);
    EXPECT_EQ(notices.calls.front(), "persistent");
    EXPECT_EQ(notices.calls[notices.calls.size() - 2], "scene");
    EXPECT_EQ(notices.calls.back(), "persistent");
    expectNear(view.dcsOrigin(), KtGePoint3d(1, 2, 3));
    expectNear(view.target(), KtGePoint3d(1, 2, 3));
    EXPECT_DOUBLE_EQ(view.fieldHeight(), 40.0);
    EXPECT_EQ(view.gridDisplayObject(), nullptr);
    EXPECT_TRUE(view.isUcsIconUpdatePending());
    EXPECT_EQ(graphics.cursor, 1);

    // A zoom beyond the regenerated area regenerates; the other bits each ask for their own.
    struct Case
    {
        std::uint8_t bits;
        bool regen;
        std::vector<int> invalidated;
        std::vector<std::string> calls;
    } const cases[] = {
            {KtDbViewportImp::kViewChanged, true, {4}, {}},
            {KtDbViewportImp::kGridSnapChanged, false, {2}, {}},
            {KtDbViewportImp::kUcsChanged, false, {}, {"user"}},
            {KtDbViewportImp::kRenderModeChanged, false, {4}, {}},
            {KtDbViewportImp::kCircleSidesChanged, false, {4}, {}},
            {KtDbViewportImp::kGridSnapChanged | KtDbViewportImp::kCircleSidesChanged,
             false,
             {2, 4},
             {}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.bits));
        graphics.invalidated.clear();
        notices.calls.clear();
        view.regen = c.regen;
        imp->clearChangeBits();
        imp->addChangeBits(c.bits);
        view.onDbViewportModify(imp);
        EXPECT_EQ(graphics.invalidated, c.invalidated);
        if (c.bits != KtDbViewportImp::kViewChanged) {
            EXPECT_EQ(notices.calls, c.calls);
        }
    }
    ASSERT_EQ(entity.setRenderMode(KtDbAbstractViewTableRecord::kHiddenLine), Tavo::eOk);
    imp->clearChangeBits();
    imp->addChangeBits(KtDbViewportImp::kRenderModeChanged);
    view.onDbViewportModify(imp);
    EXPECT_EQ(view.mode(), 3);
    view.setTavoViewport(nullptr);
}

TEST(PvGsViewSync, ATiledViewWritesItsCameraAndSettingsBack)
{
    syncInitRx();
    auto db = std::make_unique<KtDbDatabase>(true, true);
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(db->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId recordId;
    ASSERT_EQ(table->getAt(L"*Active", recordId), Tavo::eOk);
    (void)table->close();
    {
        KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForWrite);
        ASSERT_EQ(record.openStatus(), Tavo::eOk);
        record->setViewDirection(KtGeVector3d(1, 2, 3).normal());
        record->setTarget(KtGePoint3d(10, 20, 30));
        record->setCenterPoint(KtGePoint2d(3, -4));
        record->setViewTwist(0.7);
        record->setHeight(50);
    }
    PvFakeGsDevice device;
    auto setup = [&](SyncView &view) {
        view.setDevice(&device);
        KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForRead);
        ASSERT_EQ(record.openStatus(), Tavo::eOk);
        (void)view.setupGsView(record.object(), 2);
    };
    SyncView view;
    setup(view);
    const SyncCamera before(view);

    // Panned, zoomed and with other settings, the view writes them back; a fresh view of the
    // record has the same camera.
    view.dolly(KtGeVector3d(5, -2, 0));
    view.zoom(2.0);
    view.setSnapUnit(KtGePoint2d(2, 3));
    view.setGridOn(true);
    view.setUcsIcon(2);
    view.setGridDisplayObject(new PvDoComplexDisplayObject);
    EXPECT_EQ(view.synchroDbView(), Tavo::eOk);
    EXPECT_EQ(view.gridDisplayObject(), nullptr);
    SyncView fresh;
    setup(fresh);
    SyncCamera(fresh).expectSame(SyncCamera(view));
    EXPECT_NEAR(fresh.viewTwist(), 0.7, 1e-12);
    expectNear(fresh.dcsOrigin(), view.dcsOrigin());
    EXPECT_EQ(fresh.snapUnit(), KtGePoint2d(2, 3));
    EXPECT_TRUE(fresh.gridOn());
    EXPECT_EQ(fresh.ucsIcon(), 2);
    EXPECT_NEAR(before.height, 2.0 * fresh.fieldHeight(), kSyncTol);

    // A view whose record had no size never got a camera: the record keeps its view, and the
    // settings are still written.
    {
        KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForWrite);
        record->setHeight(0.0);
    }
    SyncView unsized;
    setup(unsized);
    unsized.setGridOn(false);
    EXPECT_EQ(unsized.synchroDbView(), Tavo::eOk);
    {
        KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForRead);
        EXPECT_EQ(record->height(), 0.0);
        expectNear(record->target(), fresh.dcsOrigin());
        EXPECT_FALSE(record->gridEnabled());
    }

    // A record open for write elsewhere is not written: its status comes back.
    KtDbObjectPointer<KtDbViewportTableRecord> busy(recordId, KtDb::kForWrite);
    ASSERT_EQ(busy.openStatus(), Tavo::eOk);
    view.zoom(2.0);
    EXPECT_EQ(view.synchroDbView(), Tavo::eWasOpenForWrite);
    EXPECT_EQ(busy->height(), 0.0);
    EXPECT_EQ(view.viewNumb(), 2) << "read where it lies";
}

TEST(PvGsViewSync, TheQueriesReadTheMirroredObjectAndTheWriteBackRefreshesTheProperties)
{
    syncInitRx();
    SyncHostScope scope;
    SyncProperties properties;
    auto db = std::make_unique<KtDbDatabase>(true, true);
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(db->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId recordId;
    ASSERT_EQ(table->getAt(L"*Active", recordId), Tavo::eOk);
    const KtDbObjectId tableId = table->objectId();
    (void)table->close();
    {
        KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForWrite);
        ASSERT_EQ(record.openStatus(), Tavo::eOk);
        record->setTarget(KtGePoint3d(1, 2, 3));
        record->setHeight(10);
    }
    SyncView view;
    EXPECT_EQ(view.getDbViewportTarget(), KtGePoint3d::kOrigin) << "no object";
    {
        KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForRead);
        (void)view.setupGsView(record.object(), 2);
    }
    expectNear(view.getDbViewportTarget(), KtGePoint3d(1, 2, 3));

    // Each write-back tells the palette, when there is one; a refused one does not.
    EXPECT_EQ(view.synchroDbView(), Tavo::eOk); // no palette registered
    scope.host.internal.properties = &properties;
    view.zoom(2.0);
    EXPECT_EQ(view.synchroDbView(), Tavo::eOk);
    EXPECT_EQ(properties.refreshed, 1);
    {
        KtDbObjectPointer<KtDbViewportTableRecord> busy(recordId, KtDb::kForWrite);
        EXPECT_EQ(view.synchroDbView(), Tavo::eWasOpenForWrite);
        EXPECT_EQ(view.getDbViewportTarget(), KtGePoint3d::kOrigin) << "cannot be read";
    }
    EXPECT_EQ(properties.refreshed, 1);
    scope.host.withInternal = false;
    EXPECT_EQ(view.synchroDbView(), Tavo::eOk);
    EXPECT_EQ(properties.refreshed, 1);

    // The block shown is the device's block of the view's space (two ids stand in for the
    // blocks); the view's DCS has its unit axes.
    PvFakeGsDevice device;
    device.setModelSpaceId(tableId);
    device.setPaperSpaceId(recordId);
    EXPECT_TRUE(view.viewingSpaceId().isNull()) << "no device";
    view.setDevice(&device);
    EXPECT_EQ(view.viewingSpaceId(), tableId);
    view.setViewingSpace(1);
    EXPECT_EQ(view.viewingSpaceId(), recordId);
    KtGeCoordinateSystem dcs;
    PvGsViewImpl::establishDCS(dcs, &view, KtGePoint3d(4, 4, 4));
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    dcs.get(origin, xAxis, yAxis);
    expectNear(origin, KtGePoint3d(4, 4, 4));
    EXPECT_NEAR((xAxis - view.xAxis().normal()).length(), 0.0, 1e-12);
    EXPECT_NEAR((yAxis - view.upVector().normal()).length(), 0.0, 1e-12);
}

TEST(PvGsViewSync, ARecordChangedInTheDrawingReachesItsViewThroughTheModel)
{
    regentest::Scene scene;
    scene.db->setGsModel(scene.model.get());
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(scene.db->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId recordId;
    ASSERT_EQ(table->getAt(L"*Active", recordId), Tavo::eOk);
    (void)table->close();
    SyncView view;
    view.setDevice(&scene.device);
    {
        KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForRead);
        ASSERT_EQ(record.openStatus(), Tavo::eOk);
        record->setGsView(&view);
        (void)view.setupGsView(record.object(), 2);
    }
    {
        KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForWrite);
        ASSERT_EQ(record.openStatus(), Tavo::eOk);
        record->setHeight(30.0);
        record->setRenderMode(KtDbAbstractViewTableRecord::kFlatShaded);
    }
    EXPECT_DOUBLE_EQ(view.fieldHeight(), 30.0);
    EXPECT_EQ(view.mode(), 4);
    KtDbObjectPointer<KtDbViewportTableRecord> record(recordId, KtDb::kForRead);
    record->setGsView(nullptr);
    scene.db->setGsModel(nullptr);
}

TEST(PvGsViewSync, ARealDrawingsTiledViewSheetAndViewportsFollowTheirObjects)
{
    const std::string path = pvCorpusPath("dxf/ezdxf/examples_dxf__VP4.dxf");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    syncInitRx();
    auto db = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(db->dxfIn(pvWiden(path).c_str()), Tavo::eOk);
    regentest::Scene scene(std::move(db));
    scene.device.setSize(1200, 900);

    // The tiled view of "*Active" fills the window.
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(scene.db->getViewportTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId activeId;
    ASSERT_EQ(table->getAt(L"*Active", activeId), Tavo::eOk);
    (void)table->close();
    auto setupTiled = [&](SyncView &view) {
        view.setDevice(&scene.device);
        KtDbObjectPointer<KtDbViewportTableRecord> record(activeId, KtDb::kForRead);
        ASSERT_EQ(record.openStatus(), Tavo::eOk);
        (void)view.setupGsView(record.object(), 2);
    };
    SyncView tiled;
    setupTiled(tiled);
    expectRect(tiled, 0, 0, 1200, 900);
    EXPECT_FALSE(tiled.isViewportBorderVisible());
    EXPECT_NEAR(tiled.fieldHeight(), 458.256844259613, kSyncTol);

    // A pan written back comes back.
    tiled.dolly(KtGeVector3d(12.5, -7.25, 0));
    const SyncCamera panned(tiled);
    ASSERT_EQ(tiled.synchroDbView(), Tavo::eOk);
    SyncView again;
    setupTiled(again);
    SyncCamera(again).expectSame(panned);

    // The layout's viewport 1 is the sheet; the others lie on it.
    auto byHandle = [&](std::uint64_t handle) {
        KtDbObjectId id;
        EXPECT_EQ(scene.db->getKtDbObjectId(id, false, KtDbHandle(handle), std::uint32_t(0)),
                  Tavo::eOk);
        return id;
    };
    SyncView sheet;
    sheet.setClientWindow(1);
    ASSERT_TRUE(scene.device.add(&sheet));
    {
        KtDbObjectPointer<KtDbViewport> overall(byHandle(0xA1), KtDb::kForRead);
        ASSERT_EQ(overall.openStatus(), Tavo::eOk);
        EXPECT_EQ(overall->number(), 1);
        (void)sheet.setupGsView(overall.object(), 1);
    }
    EXPECT_EQ(sheet.viewingSpace(), 1);
    expectRect(sheet, 0, 0, 1200, 900);
    EXPECT_NEAR(sheet.fieldHeight(), 342.813150362195, kSyncTol);

    struct Floating
    {
        std::uint64_t handle;
        double aspect;
    } const floating[] = {
            {0xA3, 55.6 / 48}, {0xA5, 55.6 / 46}, {0xA7, 61.6 / 54}, {0xA9, 63.6 / 52}};

    std::vector<std::unique_ptr<SyncView>> views;
    for (const Floating &f : floating) {
        SCOPED_TRACE(f.handle);
        views.push_back(std::make_unique<SyncView>());
        SyncView &view = *views.back();
        view.setClientWindow(static_cast<unsigned short>(views.size() + 1));
        ASSERT_TRUE(scene.device.add(&view));
        KtDbObjectPointer<KtDbViewport> viewport(byHandle(f.handle), KtDb::kForRead);
        ASSERT_EQ(viewport.openStatus(), Tavo::eOk);
        (void)view.setupGsView(viewport.object(), 0);
        EXPECT_NEAR(view.originalViewAspect(), f.aspect, 1e-9);
        EXPECT_NEAR(view.fieldHeight(), viewport->viewHeight(), kSyncTol);
    }

    // The sheet zoomed out in the drawing: the floating viewports follow it.
    {
        KtDbObjectPointer<KtDbViewport> overall(byHandle(0xA1), KtDb::kForWrite);
        ASSERT_EQ(overall.openStatus(), Tavo::eOk);
        ASSERT_EQ(overall->setViewHeight(2 * overall->viewHeight()), Tavo::eOk);
        auto *imp =
                static_cast<KtDbViewportImp *>(KtDbSystemInternals::getImpObject(overall.object()));
        sheet.onDbViewportModify(imp);
    }
    EXPECT_NEAR(sheet.fieldHeight(), 2 * 342.813150362195, kSyncTol);
    const KtGeMatrix3d toDevice = sheet.worldToDeviceMatrix();
    const KtGePoint3d corner1 = KtGePoint3d(45.5 - 27.8, 155.5 + 24, 0).transformBy(toDevice);
    const KtGePoint3d corner2 = KtGePoint3d(45.5 + 27.8, 155.5 - 24, 0).transformBy(toDevice);
    KtGsDCRectDouble r;
    views.front()->getViewport(r);
    EXPECT_NEAR(r.m_min.x, corner1.x, kSyncTol);
    EXPECT_NEAR(r.m_min.y, corner1.y, kSyncTol);
    EXPECT_NEAR(r.m_max.x, corner2.x, kSyncTol);
    EXPECT_NEAR(r.m_max.y, corner2.y, kSyncTol);
}
