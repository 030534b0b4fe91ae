// The editor's global functions over a drawing and an active document whose graphics show one
// numbered view on a display device.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbGlobals.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayoutManager.h"
#include "KtDbLine.h"
#include "KtDbModelTransform.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSortentsTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbUcsConversion.h"
#include "KtDbViewTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportTableRecord.h"
#include "KtDbXrefGraph.h"
#include "KtEdFlatFunctions.h"
#include "KtGeMatrix3d.h"
#include "PvEditorRecorder.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarViewTestSupport.h"
#include "PvTestActiveDocument.h"
#include "PvTestDocShell.h"
#include "TavoDocContext.h"
#include "TavoImpInternalServices.h"
#include "TavoRtCodes.h"
#include "TavoSelectSet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The application's services, which keep each change of space handed to them instead of
// switching layouts.
class GlobalTilemodeServices : public TavoImpInternalServices
{
public:
    bool pvChangeTilemodeTo(bool toModelSpace) override
    {
        requests.push_back(toModelSpace);
        return true;
    }

    std::vector<bool> requests;
};

// The view-variable graphics with the display device the test gives.
class GlobalTestGraphics : public PvSysvarTestGraphics
{
public:
    ITavoGsDevice *getDisplayDevice() override { return device; }

    const ITavoGsDevice *getDisplayDevice() const override { return device; }

    using PvSysvarTestGraphics::activateGsView;

    /// Records the activation instead of switching the layout's viewport.
    ITavoGsView *activateGsView(ITavoGsView *view, bool notify) override
    {
        activated.push_back(view);
        notices.push_back(notify);
        return view;
    }

    using PvSysvarTestGraphics::invalidate;

    /// Records what is marked stale and whether every viewport was.
    void invalidate(int bits, bool allViewports, bool repairNow) override
    {
        invalidations.push_back({bits, allViewports});
        TavoGraphics::invalidate(bits, allViewports, repairNow);
    }

    void repairScreenRect(const KtGsDCRect *rect) override
    {
        ++repairs;
        TavoGraphics::repairScreenRect(rect);
    }

    PvGsDeviceImpl *device = nullptr;
    std::vector<std::pair<int, bool>> invalidations;
    int repairs = 0;
    std::vector<ITavoGsView *> activated;
    std::vector<bool> notices;
};

class KtEdGlobalFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.setViewNumb(2);
        ASSERT_TRUE(device.add(&view));
        viewport.view = &view;
        graphics.view = &view;
        graphics.viewport = &viewport;
        graphics.device = &device;
        doc.viewport = &viewport;
        doc.activeGraphics = &graphics;
    }

    KtDbHeaderVar &header() { return KtDbImpDatabase::of(drawing.database())->headerVar(); }

    // A line appended to model space.
    KtDbObjectId addLine()
    {
        KtDbBlockTableRecord *model = nullptr;
        KtDbObjectId id;
        EXPECT_EQ(ktdbOpenObjectAs(ktdbGetSymbolSvc()->blockModelSpaceId(drawing.database()), model,
                                   KtDb::kForWrite),
                  Tavo::eOk);
        if (!model)
            return id;
        auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        EXPECT_EQ(model->appendKtDbEntity(id, line), Tavo::eOk);
        (void)line->close();
        (void)model->close();
        return id;
    }

    PvSysvarTestDrawing drawing;
    PvTestActiveDocument doc;
    PvFakeGsDevice device;
    // The viewport outlives the view, which tells it when it goes.
    PvSysvarTestViewport viewport;
    PvFakeGsView view;
    GlobalTestGraphics graphics;
};

TEST_F(KtEdGlobalFunctionsTest, SpacesSwitchOnlyInALayoutAndWithTheirView)
{
    // Model space of the tiles: neither switch applies.
    ASSERT_TRUE(drawing.database()->tilemode());
    EXPECT_EQ(ktedMspace(), Tavo::eInvalidInput);
    EXPECT_EQ(ktedPspace(), Tavo::eInvalidInput);

    ASSERT_EQ(header().setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    // Each switch is done at once in its own space; the other needs its view.
    graphics.paper = false;
    EXPECT_EQ(ktedMspace(), Tavo::eOk);
    EXPECT_EQ(ktedPspace(), Tavo::eInvalidInput) << "the device has no overall view";
    graphics.paper = true;
    EXPECT_EQ(ktedPspace(), Tavo::eOk);
    EXPECT_EQ(ktedMspace(), Tavo::eInvalidInput) << "no model-space view was active";

    doc.activeGraphics = nullptr;
    EXPECT_EQ(ktedPspace(), Tavo::eInvalidInput);
}

TEST_F(KtEdGlobalFunctionsTest, SpacesSwitchThroughTheLastModelViewAndTheSheet)
{
    ASSERT_EQ(header().setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    // The view of window 1 shows the whole sheet.
    KtGsClientViewInfo info;
    info.tavoWindowId = 1;
    PvFakeGsView sheet(&info, false);
    sheet.setViewNumb(1);
    sheet.setViewingSpace(1);
    ASSERT_TRUE(device.add(&sheet));
    ASSERT_EQ(device.overallView(), &sheet);

    // From the floating viewport to the sheet and back to the viewport last active.
    graphics.paper = false;
    ASSERT_EQ(ktedPspace(), Tavo::eOk);
    graphics.paper = true;
    graphics.saveLastActiveViewport(static_cast<ITavoGsView *>(&view));
    ASSERT_EQ(ktedMspace(), Tavo::eOk);
    ASSERT_EQ(graphics.activated.size(), 2u);
    EXPECT_EQ(graphics.activated[0], static_cast<ITavoGsView *>(&sheet));
    EXPECT_EQ(graphics.activated[1], static_cast<ITavoGsView *>(&view));
    EXPECT_EQ(graphics.notices, (std::vector<bool>{true, true}));
}

TEST_F(KtEdGlobalFunctionsTest, LensAndViewParametersGoToTheViewOfTheNumber)
{
    EXPECT_EQ(ktgsGetGsView(2, false), &view);
    EXPECT_EQ(ktgsGetGsView(3, false), nullptr);

    // Setting the lens answers true once it is changed.
    EXPECT_TRUE(ktgsSetLensLength(2, 80.0));
    EXPECT_DOUBLE_EQ(view.lensLength(), 80.0);
    double length = 0.0;
    EXPECT_TRUE(ktgsGetLensLength(2, length));
    EXPECT_DOUBLE_EQ(length, 80.0);
    EXPECT_FALSE(ktgsSetLensLength(3, 20.0));
    EXPECT_DOUBLE_EQ(view.lensLength(), 80.0);
    length = -1.0;
    EXPECT_FALSE(ktgsGetLensLength(3, length));
    EXPECT_DOUBLE_EQ(length, -1.0);

    PvFakeGsView copy;
    EXPECT_TRUE(ktgsGetViewParameters(2, &copy));
    EXPECT_DOUBLE_EQ(copy.lensLength(), 80.0);
    copy.setLensLength(35.0);
    EXPECT_TRUE(ktgsSetViewParameters(2, &copy, false, false, false));
    EXPECT_DOUBLE_EQ(view.lensLength(), 35.0);
    EXPECT_FALSE(ktgsSetViewParameters(2, nullptr, false, false, false));
    EXPECT_FALSE(ktgsGetViewParameters(3, &copy));

    doc.activeGraphics = nullptr;
    EXPECT_FALSE(ktgsSetLensLength(2, 50.0));
    EXPECT_FALSE(ktgsWriteViewToUndoController(2));
    EXPECT_DOUBLE_EQ(view.lensLength(), 35.0);
}

TEST_F(KtEdGlobalFunctionsTest, DrawOrderFollowsTheCommandWhenTheControlAsks)
{
    const KtDbObjectId first = addLine();
    const KtDbObjectId second = addLine();
    KtArray<KtDbObjectId> moved;
    moved.append(first);

    ASSERT_EQ(header().setDrawOrderCtl(3), Tavo::eOk);
    EXPECT_EQ(ktedDrawOrderInherit(KtDbObjectId(), moved, 3), Tavo::eNullObjectId);
    EXPECT_EQ(ktedDrawOrderInherit(second, KtArray<KtDbObjectId>(), 1), Tavo::eNullObjectId);
    EXPECT_EQ(ktedDrawOrderInherit(KtDbObjectId(), moved, 0), Tavo::eOk);

    // To the top: the first line is drawn after the second.
    ASSERT_EQ(ktedDrawOrderInherit(KtDbObjectId(), moved, 2), Tavo::eOk);
    KtDbSortentsTable *table = nullptr;
    ASSERT_EQ(tavoObjectSortEntsTab(first, table, KtDb::kForRead, false), Tavo::eOk);
    ASSERT_NE(table, nullptr);
    bool before = true;
    EXPECT_EQ(table->firstEntityIsDrawnBeforeSecond(first, second, before), Tavo::eOk);
    EXPECT_FALSE(before);
    (void)table->close();

    // With bit 2 clear nothing is checked or done.
    ASSERT_EQ(header().setDrawOrderCtl(1), Tavo::eOk);
    EXPECT_EQ(ktedDrawOrderInherit(KtDbObjectId(), moved, 3), Tavo::eOk);
}

TEST_F(KtEdGlobalFunctionsTest, RegenerationAndPausesReachTheActiveGraphics)
{
    const std::vector<std::pair<int, bool>> allViews = {{4, true}};
    ktedRegenEntitiesInLayers(KtArray<KtDbObjectId>(), 0);
    EXPECT_EQ(graphics.invalidations, allViews);

    // Locked layers fade, so they are regenerated and the screen repaired; none, nothing.
    graphics.invalidations.clear();
    graphics.repairs = 0;
    EXPECT_TRUE(ktedRegenLockLayer());
    EXPECT_TRUE(graphics.invalidations.empty());
    KtDbLayerTableRecord *layer = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(ktdbGetSymbolSvc()->layerZeroId(drawing.database()), layer,
                               KtDb::kForWrite),
              Tavo::eOk);
    layer->setIsLocked(true);
    (void)layer->close();
    EXPECT_TRUE(ktedRegenLockLayer(drawing.database()));
    EXPECT_EQ(graphics.invalidations, allViews);
    EXPECT_GE(graphics.repairs, 1);

    ktedUpdateDisplayPause(true);
    EXPECT_TRUE(graphics.isGraphicEditing());
    graphics.repairs = 0;
    ktedUpdateDisplay();
    EXPECT_TRUE(graphics.isRepairPending()) << "held back while paused";
    ktedUpdateDisplayPause(false);
    EXPECT_FALSE(graphics.isRepairPending());
}

TEST_F(KtEdGlobalFunctionsTest, CurrentUcsIsTheActiveViewportsCoordinateSystem)
{
    viewport.origin = KtGePoint3d(1, 2, 3);
    viewport.xAxis = KtGeVector3d::kYAxis;
    viewport.yAxis = -KtGeVector3d::kXAxis;
    KtGeMatrix3d matrix;
    EXPECT_EQ(ktedGetCurrentUCS(matrix), Tavo::eOk);
    KtGePoint3d origin;
    KtGeVector3d x, y, z;
    matrix.getCoordSystem(origin, x, y, z);
    EXPECT_EQ(origin, KtGePoint3d(1, 2, 3));
    EXPECT_EQ(x, KtGeVector3d::kYAxis);
    EXPECT_EQ(z, KtGeVector3d::kZAxis) << "x cross y";

    // Without a viewport the matrix stays.
    doc.viewport = nullptr;
    KtGeMatrix3d kept = KtGeMatrix3d::translation(KtGeVector3d(5, 0, 0));
    EXPECT_EQ(ktedGetCurrentUCS(kept), Tavo::eOk);
    EXPECT_EQ(kept, KtGeMatrix3d::translation(KtGeVector3d(5, 0, 0)));
}

TEST_F(KtEdGlobalFunctionsTest, ViewportChoicesAndTableSyncAnswerByTheirPreconditions)
{
    EXPECT_EQ(ktedSetCurrentVPort(static_cast<const KtDbViewport *>(nullptr)), Tavo::eInvalidInput);
    EXPECT_EQ(ktedSetCurrentVPort(2), Tavo::eOk) << "the current viewport";
    EXPECT_EQ(ktedVportTableRecords2Vports(), Tavo::eNotImplementedYet);
    ASSERT_EQ(header().setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    EXPECT_EQ(ktedVports2VportTableRecords(), Tavo::eNotApplicable);
    // In a layout viewport 1 is the sheet's, never made current this way.
    EXPECT_EQ(ktedSetCurrentVPort(1), Tavo::eOutOfRange);
}

TEST_F(KtEdGlobalFunctionsTest, CurrentViewIsReadFromTheActiveView)
{
    view.setLensLength(80.0);
    view.setMode(3);
    view.setPerspective(true);
    view.setField(40.0, 20.0);
    KtDbViewTableRecord record;
    ASSERT_EQ(ktedGetCurrentView(&record), Tavo::eOk);
    EXPECT_DOUBLE_EQ(record.lensLength(), 80.0);
    EXPECT_DOUBLE_EQ(record.height(), 20.0);
    EXPECT_EQ(record.renderMode(), KtDbAbstractViewTableRecord::kHiddenLine) << "mode 3 is 2";
    EXPECT_TRUE(record.perspectiveEnabled());
    EXPECT_FALSE(record.isPaperspaceView());

    // Without an active view only the mode and the space are set.
    graphics.paper = true;
    graphics.view = nullptr;
    ASSERT_EQ(ktedGetCurrentView(&record), Tavo::eOk);
    EXPECT_EQ(record.renderMode(), KtDbAbstractViewTableRecord::k2DOptimized);
    EXPECT_DOUBLE_EQ(record.lensLength(), 80.0);
    doc.activeGraphics = nullptr;
    EXPECT_EQ(ktedGetCurrentView(&record), Tavo::eNotApplicable);
    EXPECT_EQ(ktedGetCurrentView(nullptr), Tavo::eNullObjectPointer);
}

TEST_F(KtEdGlobalFunctionsTest, SettingTheViewWritesTheActiveTiledRecordOrTheViewport)
{
    // The variables are the table's; the recorder hears every write through it.
    PvSysvarMapsScope sysvars;
    ASSERT_TRUE(sysvars.started);
    PvEditorRecorder recorder;
    // The drawing's TILEMODE is stored by the application, which the services stand for.
    GlobalTilemodeServices services;
    drawing.host().internal = &services;
    view.setViewport(0, 0, 200, 100);
    KtDbViewTableRecord record;
    record.setLensLength(70.0);
    record.setTarget(KtGePoint3d(1, 2, 3));
    record.setWidth(40.0);
    record.setHeight(10.0);

    // A model-space view goes to the active tiled record, its height fitted to the 2:1 window.
    ASSERT_EQ(ktedSetCurrentView(&record, nullptr), Tavo::eOk);
    KtDbViewportTableRecord *active = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(ktdbGetCurVportTableRecordId(drawing.database()), active,
                               KtDb::kForRead),
              Tavo::eOk);
    EXPECT_DOUBLE_EQ(active->lensLength(), 70.0);
    EXPECT_EQ(active->target(), KtGePoint3d(1, 2, 3));
    EXPECT_DOUBLE_EQ(active->height(), 20.0) << "the record is wider than the window";
    (void)active->close();
    EXPECT_TRUE(recorder.events.empty()) << "no variable is written";

    // A viewport takes the view itself.
    KtDbViewport viewport;
    ASSERT_EQ(ktedSetCurrentView(&record, &viewport), Tavo::eOk);
    EXPECT_DOUBLE_EQ(viewport.lensLength(), 70.0);
    EXPECT_EQ(viewport.viewTarget(), KtGePoint3d(1, 2, 3));

    // In a layout a model-space view needs its viewport; a paper-space view leaves the tiles.
    ASSERT_EQ(header().setTilemodeOnlyDbValue(false, false), Tavo::eOk);
    EXPECT_EQ(ktedSetCurrentView(&record, nullptr), Tavo::eNullObjectPointer);
    ASSERT_EQ(header().setTilemodeOnlyDbValue(true, false), Tavo::eOk);
    record.setIsPaperspaceView(true);
    EXPECT_EQ(ktedSetCurrentView(&record, nullptr), Tavo::eOk);
    // TILEMODE 0 went through the variable table to the application, the only write of all.
    EXPECT_EQ(services.requests, std::vector<bool>{false});
    EXPECT_EQ(recorder.events,
              (std::vector<std::wstring>{L"will:TILEMODE", L"changed:TILEMODE:1"}));
    EXPECT_EQ(ktedSetCurrentView(nullptr, nullptr), Tavo::eNullObjectPointer);
    drawing.host().internal = nullptr;
}

TEST_F(KtEdGlobalFunctionsTest, ModelTransformIsTheGivenOneOrTheWorkingOne)
{
    const double in[3] = {1.0, 2.0, 3.0};
    double out[3] = {};
    KtDbModelTransform moved;
    moved.setModelTransfrom(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0)));
    ktedModel2Wcs(in, out, false, &moved);
    EXPECT_DOUBLE_EQ(out[0], 11.0);
    ktedModel2Wcs(in, out, true, &moved);
    EXPECT_DOUBLE_EQ(out[0], 1.0) << "a vector is not moved";
    ktedWcs2Model(in, out, false, &moved);
    EXPECT_DOUBLE_EQ(out[0], -9.0);

    // Without one, the working globals' transform.
    KtDbModelTransform *working = getDefaultGlobals()->modelTransform();
    ASSERT_NE(working, nullptr);
    working->setModelTransfrom(KtGeMatrix3d::translation(KtGeVector3d(0, 5, 0)));
    ktedModel2Wcs(in, out, false, nullptr);
    EXPECT_DOUBLE_EQ(out[1], 7.0);
    EXPECT_TRUE(working->popModelTransform());
}

TEST_F(KtEdGlobalFunctionsTest, ActiveViewportIdIsTheTiledRecordInModelSpace)
{
    view.setShownObject(ktdbGetCurVportTableRecordId(drawing.database()));
    EXPECT_EQ(ktedViewportIdFromNumber(2), ktdbGetCurVportTableRecordId(drawing.database()));
    EXPECT_TRUE(ktedViewportIdFromNumber(3).isNull());
    // Without a document context there is no active viewport to ask.
    EXPECT_TRUE(ktedActiveViewportId().isNull());
}

// Asked again and again, as a command asks while it runs: each answer is a copy of the active
// set and leaves nothing behind.
TEST(KtEdGlobalFunctions, CurrentSelectionSetIsCopiedOutOfTheActiveSet)
{
    PvSysvarTestDrawing drawing;
    PvTestAppShell shell;
    (void)pvTestAddDrawingDocument(shell, nullptr, nullptr, drawing.database());
    TavoSelectSet *active = GetActiveSelectionSetNoConst();
    ASSERT_NE(active, nullptr);
    const KtDbObjectId first = drawing.database()->layerTableId();
    const KtDbObjectId second = drawing.database()->blockTableId();
    active->append(first);
    active->append(second);

    KtArray<KtDbObjectId> ids;
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ktedGetCurrentSelectionSet(ids), Tavo::eOk);
    ASSERT_EQ(ids.length(), 6);
    EXPECT_EQ(ids[0], first);
    EXPECT_EQ(ids[1], second);
    EXPECT_EQ(ids[5], second);
    EXPECT_EQ(active->length(), 2);
    active->clear();
}

TEST(KtEdGlobalFunctions, StatesTranslateAndSwitchesReportTheirFormerValue)
{
    struct Case
    {
        int in;
        int out;
    };

    // -5005 is the keyword answer, -5001 the failure.
    const Case cases[] = {{12, -5005},    {-7, -5001},    {5100, 5100},  {5000, 5000},
                          {-5002, -5002}, {-5005, -5005}, {4999, -5005}, {5001, -5001}};
    for (const Case &c : cases)
        EXPECT_EQ(ktedTranslateRTState(c.in), c.out) << c.in;

    const bool initial = ktedInitDialog(true);
    EXPECT_TRUE(ktedInitDialog(false));
    EXPECT_FALSE(ktedInitDialog(initial));

    // Without an active document context nothing drags.
    EXPECT_EQ(ktedIsDragging(), 0);
    EXPECT_FALSE(ktedIsUpdateDisplayPaused());
}

} // namespace

TEST_F(KtEdGlobalFunctionsTest, XrefGraphOfTheWorkingDrawingHasItsRootAndItsXrefs)
{
    KtDbDatabase *db = drawing.database();
    ASSERT_EQ(ktdbWorkingDatabase(), db);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbBlockTableRecord();
    ASSERT_EQ(record->setName(L"PLAN"), Tavo::eOk);
    auto *imp = static_cast<KtDbImpBlockTableRecord *>(KtDbSystemInternals::getImpObject(record));
    (void)imp->setFlags(imp->flags() | KtDbImpBlockTableRecord::kFromXref);
    KtDbObjectId plan;
    ASSERT_EQ(table->add(plan, record), Tavo::eOk);
    (void)record->close();
    (void)table->close();

    KtDbXrefGraph graph;
    ASSERT_EQ(ktedGetCurDwgXrefGraph(graph), Tavo::eOk);
    ASSERT_EQ(graph.numNodes(), 2);
    EXPECT_EQ(static_cast<KtDbXrefGraphNode *>(graph.rootNode())->database(), db);
    KtDbXrefGraphNode *node = graph.xrefNode(plan);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->name(), L"PLAN");
    // An unresolved xref inserted nowhere leads nowhere.
    EXPECT_EQ(node->numIn(), 0);
}
