// The repair and the cursor of a graphics object over the bound graphics module's screen device.
#include "ITavoGsDevice.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryUndoController.h"
#include "PvDbXDataTestSupport.h"
#include "PvGsHostServices.h"
#include "PvGsModuleClasses.h"
#include "PvGsTestFakes.h"
#include "PvInputHarness.h"
#include "PvSnapHarness.h"
#include "PvViewTestSupport.h"
#include "TavoActiveDocument.h"
#include "TavoDocData.h"
#include "TavoGraphics.h"
#include "TavoLayerGraphicSync.h"
#include "TavoLayerStateDiffMagager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CTavoDwgDoc.h"

namespace {

/// A view of the device that records what the graphics object asks of it. Short-term
/// drawables are drawn into a recording renderer, as the view's fast drawing would into the
/// device's.
class RepairDeviceView : public PvFakeGsView
{
public:
    RepairDeviceView() { setViewport(0, 0, 400, 300); }

    bool lightDraw(const PvVector<PvVector<KtDbObjectId>> &paths) override
    {
        KtDbDatabase *db = ktdbWorkingDatabase();
        const KtDbUndoController *undo = db ? db->undoController() : nullptr;
        log += "light" + std::to_string(paths.length());
        log += undo && undo->isUndoRecording() ? "(undo on) " : "(undo off) ";
        return true;
    }

    int drawShortTermDrawable(ITavoShortTermDrawable *drawable) override
    {
        drawn.push_back(drawable);
        return drawable->draw(this, nullptr, &renderer);
    }

    int drawShortTermDrawableInAllView(ITavoShortTermDrawable *drawable) override
    {
        log += "in-all ";
        return drawShortTermDrawable(drawable);
    }

    int
    drawShortTermDrawablesInAllView(const std::vector<ITavoShortTermDrawable *> &drawables) override
    {
        log += "list" + std::to_string(drawables.size()) + " ";
        return 0;
    }

    std::string log;
    std::vector<ITavoShortTermDrawable *> drawn;
    RecordingScreenRenderer renderer;
};

/// The graphics object of the drawing view. The active view and its rectangle are answered
/// from the view the graphics system shows, as the view questions answer them.
class RepairDeviceGraphics : public TavoGraphics
{
public:
    explicit RepairDeviceGraphics(CTavoDwgView *view) : TavoGraphics(view) {}

    KtGsView *activeGsView() const override
    {
        ITavoGsView *view = activeTavoGsView();
        return view ? static_cast<PvGsViewImpl *>(view) : nullptr;
    }

    bool viewDeviceRect(const KtGsView *view, KtGsDCRect &rect) const override
    {
        if (!view || view != activeGsView())
            return false;
        static_cast<const PvGsViewImpl *>(view)->getViewport(rect);
        return true;
    }

    bool cursorDrawn() const { return isCursorDrawn(); }
};

/// The input harness (active document, its data and working drawing) with the graphics module
/// bound and a graphics object whose screen device shows one recording view.
class TavoGraphicsRepairDeviceTest : public PvInputHarness
{
protected:
    void SetUp() override
    {
        PvInputHarness::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(pvViewBindGraphicsModule());
        // The document keeps the first graphics it finds; the graphics object asks for the
        // active one while it is made, which must not be the harness's yet.
        doc->view->graphics = nullptr;
        real = std::make_unique<RepairDeviceGraphics>(&dwgView);
        doc->view->graphics = &graphics;
    }

    void TearDown() override
    {
        if (real) {
            doc->view->graphics = &graphics;
            real->setActiveGsView(nullptr);
            if (ITavoGsDevice *device = real->getDisplayDevice())
                device->eraseAll();
            real.reset();
        }
        pvViewReleaseGraphicsModule();
        PvInputHarness::TearDown();
    }

    /// Makes the screen device with the view on it, the view the active one.
    void showView()
    {
        ASSERT_TRUE(real->initGraphics());
        ITavoGsDevice *device = real->getDisplayDevice();
        ASSERT_NE(device, nullptr);
        device->onSize(400, 300);
        ASSERT_TRUE(device->add(&view));
        real->setActiveGsView(&view);
    }

    PvViewTestView dwgView{nullptr, 0, 0}; // no document, no client area; counts the repaints
    RepairDeviceView view;
    std::unique_ptr<RepairDeviceGraphics> real;
};

} // namespace

TEST_F(TavoGraphicsRepairDeviceTest, TheDeviceIsUpdatedOnlyWhileSomethingIsStale)
{
    // No device yet: only the drawing view repaints, and the device stays due for an update.
    real->repairScreenRect(nullptr);
    EXPECT_EQ(dwgView.updates, 1);
    EXPECT_TRUE(real->needsFullUpdate());
    showView();
    if (HasFatalFailure())
        return;

    KtDbDatabase *db = ktdbWorkingDatabase();
    ASSERT_NE(db, nullptr);
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    ASSERT_NE(imp, nullptr);
    KtDbUndoController *former = db->undoController();
    PvDbMemoryUndoController undo(db);
    imp->setUndoController(&undo);
    TavoDocData *docData = GetTavoAppCtxActiveDocData();
    ASSERT_NE(docData, nullptr);
    docData->addRefeditWorkSet(PvVector<KtDbObjectId>{});
    ITavoShortTermDrawable overlay;
    real->addShortTermDrawable(&overlay);

    // The first repair updates the device: the working set is light-drawn with undo recording
    // off, which is restored afterwards; the overlays are drawn over the views.
    EXPECT_FALSE(real->isBufferValid(TavoGraphics::kDirtyDevice));
    real->repairScreenRect(nullptr);
    EXPECT_EQ(view.log, "light1(undo off) list1 ");
    EXPECT_TRUE(undo.isUndoRecording());
    EXPECT_TRUE(real->isBufferValid(TavoGraphics::kDirtyDevice));
    EXPECT_EQ(dwgView.updates, 2);

    // Recording that was stopped stays stopped after an update.
    undo.stopUndoRecording();
    real->setNeedFullUpdate();
    real->repairScreenRect(nullptr);
    EXPECT_FALSE(undo.isUndoRecording());
    undo.enableUndoRecording();
    imp->setUndoController(former);

    // Nothing stale: the device repaints from its image, the overlays are drawn again.
    view.log.clear();
    const KtGsDCRect part{{10, 10}, {50, 40}};
    real->repairScreenRect(&part);
    EXPECT_EQ(view.log, "list1 ");
    EXPECT_FALSE(real->hasDrawableNeedRegen());
    real->processModifiedDrawableQueue();

    // Bit 4 for the active view drops its cached geometry.
    EXPECT_TRUE(real->isBufferValid(TavoGraphics::kDirtyGeometry));
    real->invalidate(TavoGraphics::kDirtyGeometry, false, false);
    EXPECT_FALSE(real->isBufferValid(TavoGraphics::kDirtyGeometry));
    docData->clearRefeditWorkSet();
}

TEST_F(TavoGraphicsRepairDeviceTest, ShortTermDrawablesGoToTheViewTheyNameOrToEveryView)
{
    showView();
    if (HasFatalFailure())
        return;

    struct Named : ITavoShortTermDrawable
    {
        const ITavoGsView *own = nullptr;

        const ITavoGsView *viewport() const override { return own; }
    } anywhere, own;

    own.own = real->shortTermView(&view);
    ASSERT_EQ(own.own, static_cast<const ITavoGsView *>(&view));
    EXPECT_EQ(real->drawShortTermDrawable(nullptr, nullptr), 0);
    (void)real->drawShortTermDrawable(nullptr, &own);
    EXPECT_EQ(view.log, "");
    (void)real->drawShortTermDrawable(nullptr, &anywhere);
    EXPECT_EQ(view.log, "in-all ");
    (void)real->drawShortTermDrawable(&view, &anywhere);
    EXPECT_EQ(view.drawn, (std::vector<ITavoShortTermDrawable *>{&own, &anywhere, &anywhere}));

    // A view that is not one of this graphics gets nothing.
    FakeGsView stranger;
    EXPECT_EQ(real->shortTermView(&stranger), nullptr);
    EXPECT_EQ(real->drawShortTermDrawable(&stranger, &anywhere), 0);
    EXPECT_EQ(view.drawn.size(), 3u);
}

TEST_F(TavoGraphicsRepairDeviceTest, TheCursorIsDrawnIntoTheActiveViewAndForgottenAfterAnUpdate)
{
    showView();
    if (HasFatalFailure())
        return;
    doc->view->graphics = real.get();
    ASSERT_EQ(tavoGetActiveGraphics(), real.get());

    real->updateCursorDisplay(100, 80);
    ASSERT_EQ(view.drawn.size(), 1u);
    EXPECT_TRUE(real->cursorDrawn());
    EXPECT_EQ(real->sysCursorType(), 1u);
    EXPECT_EQ(dwgView.updates, 1);
    const auto *hairs = static_cast<const TavoCursorDrawable *>(view.drawn[0]);
    EXPECT_EQ(hairs->viewport(), static_cast<const ITavoGsView *>(&view));
    EXPECT_EQ(hairs->x(), 100);
    EXPECT_EQ(hairs->y(), 80);
    const std::size_t strokes = view.renderer.strokes.size();
    EXPECT_GE(strokes, 3u); // two hairs and the pick box

    // The same position draws nothing more; a move erases (the same strokes again) and draws.
    real->updateCursorDisplay(100, 80);
    EXPECT_EQ(view.drawn.size(), 1u);
    real->updateCursorDisplay(120, 90);
    ASSERT_EQ(view.drawn.size(), 3u);
    EXPECT_EQ(view.renderer.strokes.size(), 3 * strokes);

    // Another type: the pick box alone.
    real->setCursorType(TavoCursor::kEntSelect);
    EXPECT_EQ(real->cursorType(), std::uint32_t(TavoCursor::kEntSelect));
    ASSERT_EQ(view.drawn.size(), 5u);
    EXPECT_EQ(view.renderer.strokes.back().points.size(), 5u);

    // An updating repair replaced the screen: no cursor is left to erase.
    real->setNeedFullUpdate();
    real->repairScreenRect(nullptr);
    EXPECT_FALSE(real->cursorDrawn());
    real->updateCursorDisplay();
    EXPECT_EQ(view.drawn.size(), 6u);
    EXPECT_TRUE(real->cursorDrawn());

    real->eraseCursor();
    EXPECT_FALSE(real->cursorDrawn());

    // The device clearing its whole area tells the active graphics: the cursor is gone.
    PvGsHostServices &host = PvGsHostServices::instance();
    const PvGsHostServices saved = host;
    TavoGraphics::fillCursorHostServices(host);
    real->updateCursorDisplay(150, 100);
    ASSERT_TRUE(real->cursorDrawn());
    (void)real->getDisplayDevice()->update(nullptr);
    EXPECT_FALSE(real->cursorDrawn());
    host = saved;
}

namespace {

void repairDeviceChangeLayer(KtDbObjectId id,
                             const std::function<void(KtDbLayerTableRecord &)> &edit)
{
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    edit(*KtDbLayerTableRecord::cast(object));
    (void)object->close();
}

} // namespace

TEST_F(TavoGraphicsRepairDeviceTest, LayerChangesReachTheViewsBeforeTheRepair)
{
    showView();
    if (HasFatalFailure())
        return;
    KtDbDatabase *db = ktdbWorkingDatabase();
    ASSERT_NE(db, nullptr);
    KtGsModel *former = db->gsModel();
    real->getGsManager()->setDatabase(db);
    ASSERT_TRUE(real->initDBModel(db));
    doc->view->graphics = real.get();
    ITavoLayerStateDiffManager *diff =
            KtDbSystemInternals::getImpDatabase(db)->getLayerStateDiffManager(true);
    ASSERT_NE(diff, nullptr);
    const KtDbObjectId colour = pvXdAddLayer(db, L"RepairColour");
    const KtDbObjectId frozen = pvXdAddLayer(db, L"RepairFrozen");
    {
        KtDbBlockTableRecord *space = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        (void)line->setLayer(frozen);
        KtDbObjectId id;
        EXPECT_EQ(space->appendKtDbEntity(id, line), Tavo::eOk);
        (void)line->close();
        (void)space->close();
    }
    real->repairScreenRect(nullptr);
    ASSERT_FALSE(real->needsFullUpdate());

    // Nothing changed: nothing to hand over. A null graphics is ignored.
    tavoSyncLayerChangesToGraphicSystem(nullptr);
    tavoSyncLayerChangesToGraphicSystem(real.get());
    EXPECT_FALSE(real->needsFullUpdate());

    // A new colour only asks for a repaint of the device.
    repairDeviceChangeLayer(colour, [](KtDbLayerTableRecord &layer) {
        KtCmColor red;
        (void)red.setColorIndex(1);
        layer.setColor(red);
    });
    ASSERT_TRUE(diff->needSyncToGraphic());
    tavoSyncLayerChangesToGraphicSystem(real.get());
    EXPECT_TRUE(real->needsFullUpdate());
    EXPECT_FALSE(diff->needSyncToGraphic());
    EXPECT_FALSE(real->hasDrawableNeedRegen());

    // Freezing a layer reports its entities modified to the model, whose changes wait for the
    // device; the repair takes them.
    real->repairScreenRect(nullptr);
    repairDeviceChangeLayer(frozen,
                            [](KtDbLayerTableRecord &layer) { (void)layer.setIsFrozen(true); });
    ASSERT_TRUE(diff->needSyncToGraphic());
    tavoSyncLayerChangesToGraphicSystem(real.get());
    EXPECT_TRUE(real->hasDrawableNeedRegen());
    EXPECT_FALSE(diff->needSyncToGraphic());
    real->repairScreenRect(nullptr);
    EXPECT_FALSE(real->hasDrawableNeedRegen());
    db->setGsModel(former);
}
