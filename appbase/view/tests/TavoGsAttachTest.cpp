// The GS views of database viewports coming and going.
#include "TavoGsAttach.h"

#include "ITavoGsDevice.h"
#include "ITavoGsManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewport.h"
#include "KtDbViewportTable.h"
#include "KtDbViewportTableRecord.h"
#include "KtGsModel.h"
#include "PvDbTestHost.h"
#include "PvGsModuleClasses.h"
#include "PvTestActiveDocument.h"
#include "PvViewTestSupport.h"
#include "TavoGraphics.h"
#include "TavoViewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The graphics object, with the views it was asked to activate; a switch itself needs the active
// layout of a document, which these tests do not set up.
class TavoGsAttachGraphics : public TavoGraphics
{
public:
    ITavoGsView *activateGsView(ITavoGsView *view, bool notify) override
    {
        activated.push_back(view);
        return TavoGraphics::activateGsView(view, notify);
    }

    std::vector<ITavoGsView *> activated;
};

// The active document's graphics object bound to the graphics module, with its screen device.
class TavoGsAttachTest : public PvViewGraphicsObjectTest<TavoGsAttachGraphics>
{
protected:
    void SetUp() override
    {
        PvViewGraphicsObjectTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(graphics->createGsDevice(nullptr));
        document.activeGraphics = graphics.get();
    }

    void TearDown() override
    {
        document.activeGraphics = nullptr;
        PvViewGraphicsObjectTest::TearDown();
    }

    PvTestActiveDocument document;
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

namespace {

// The fixture over a new drawing with its default viewport record "*Active" and a second record.
class TavoGsAttachDrawingTest : public TavoGsAttachTest
{
protected:
    void SetUp() override
    {
        TavoGsAttachTest::SetUp();
        ktdbRxInitPredefinedClasses();
        db = std::make_unique<KtDbDatabase>(true, true);
        KtDbViewportTable *table = nullptr;
        ASSERT_EQ(db->getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(table->getAt(L"*Active", activeId), Tavo::eOk);
        auto *other = new KtDbViewportTableRecord();
        ASSERT_EQ(other->setName(L"Other"), Tavo::eOk);
        ASSERT_EQ(table->add(otherId, other), Tavo::eOk);
        (void)other->close();
        (void)table->close();
        // The model layout names "*Active" its active viewport.
        KtDbLayout *layout = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(modelLayoutId(), layout, KtDb::kForWrite), Tavo::eOk);
        auto *imp = static_cast<KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
        ASSERT_EQ(imp->setActiveVpId(activeId), Tavo::eOk);
        (void)layout->close();
    }

    void TearDown() override
    {
        for (const KtDbObjectId &id : floating) {
            KtDbViewport *viewport = nullptr;
            if (ktdbOpenObjectAs(id, viewport, KtDb::kForWrite) == Tavo::eOk) {
                DetachGSView(viewport, nullptr);
                (void)viewport->close();
            }
        }
        for (const KtDbObjectId &id : {activeId, otherId}) {
            KtDbViewportTableRecord *record = nullptr;
            if (ktdbOpenObjectAs(id, record, KtDb::kForWrite) == Tavo::eOk) {
                DetachGSView(record, nullptr);
                (void)record->close();
            }
        }
        // The GS manager owns the model; the drawing goes first.
        db->setGsModel(nullptr);
        db.reset();
        TavoGsAttachTest::TearDown();
    }

    KtDbObjectId modelLayoutId()
    {
        KtDbBlockTableRecord *space = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(ktdbGetSymbolSvc()->blockModelSpaceId(db.get()), space,
                                   KtDb::kForRead),
                  Tavo::eOk);
        const KtDbObjectId id = space ? space->getLayoutId() : KtDbObjectId();
        if (space)
            (void)space->close();
        return id;
    }

    // Attaches the record of id and answers its view.
    PvGsViewImpl *attach(const KtDbObjectId &id)
    {
        KtDbViewportTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForWrite), Tavo::eOk);
        if (!record)
            return nullptr;
        AttachToGS(record, db.get(), nullptr);
        auto *view = static_cast<PvGsViewImpl *>(record->gsView());
        (void)record->close();
        return view;
    }

    PvGsDeviceImpl *device() { return static_cast<PvGsDeviceImpl *>(graphics->getDisplayDevice()); }

    std::unique_ptr<KtDbDatabase> db;
    std::vector<KtDbObjectId> floating;
    KtDbObjectId activeId;
    KtDbObjectId otherId;
};

} // namespace

TEST_F(TavoGsAttachDrawingTest, TheLayoutsActiveTiledViewportGetsTheHeavyGreyBorder)
{
    const int views = device()->numViews();
    PvGsViewImpl *active = attach(activeId);
    PvGsViewImpl *other = attach(otherId);
    ASSERT_NE(active, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(device()->numViews(), views + 2);

    struct Case
    {
        PvGsViewImpl *view;
        int weight;
    };

    for (const Case &c : {Case{active, 3}, Case{other, 1}}) {
        KtGsColor color = 0;
        int weight = 0;
        c.view->getViewportBorderProperties(color, weight);
        EXPECT_EQ(color, 0xC8C8C8u);
        EXPECT_EQ(weight, c.weight);
        EXPECT_TRUE(c.view->isViewportBorderVisible());
        EXPECT_EQ(c.view->viewingSpace(), 0);
        // The view got its application viewport bound to the graphics.
        ASSERT_NE(c.view->getTavoViewport(), nullptr);
        EXPECT_EQ(static_cast<TavoViewport *>(c.view->getTavoViewport())->graphics(),
                  graphics.get());
    }
    // The drawing got a GS model with its model space as a root.
    auto *model = static_cast<PvGsModelImpl *>(db->gsModel());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(graphics->getGsManager()->getDBModel(), model);
    EXPECT_FALSE(model->sceneGraphRoots().isEmpty());

    // A second attach of a record with a view changes nothing.
    EXPECT_EQ(attach(activeId), active);
    EXPECT_EQ(device()->numViews(), views + 2);
}

TEST_F(TavoGsAttachDrawingTest, AttachThenDetachLeavesTheDeviceAndTheRecordAsTheyWere)
{
    const int views = device()->numViews();
    ASSERT_NE(attach(activeId), nullptr);
    KtDbViewportTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(activeId, record, KtDb::kForWrite), Tavo::eOk);
    DetachGSView(record, nullptr);
    EXPECT_EQ(record->gsView(), nullptr);
    (void)record->close();
    EXPECT_EQ(device()->numViews(), views);
    auto *model = static_cast<PvGsModelImpl *>(db->gsModel());
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->sceneGraphRoots().isEmpty());
    // And it attaches again.
    EXPECT_NE(attach(activeId), nullptr);
    EXPECT_EQ(device()->numViews(), views + 1);
}

TEST_F(TavoGsAttachDrawingTest, NothingIsAttachedWithoutAViewportNumberOrAGraphicsObject)
{
    const int views = device()->numViews();
    KtDbViewport viewport;
    ASSERT_LT(viewport.number(), 1);
    AttachToGS(&viewport, db.get(), nullptr);
    EXPECT_EQ(viewport.getGsView(), nullptr);
    EXPECT_EQ(db->gsModel(), nullptr);

    document.activeGraphics = nullptr;
    EXPECT_EQ(attach(activeId), nullptr);
    EXPECT_EQ(device()->numViews(), views);
    EXPECT_EQ(db->gsModel(), nullptr);
}

TEST_F(TavoGsAttachDrawingTest, TheSheetShowsPaperSpaceAndOnlyTheActiveFloatingViewportHasABorder)
{
    // The sheet (viewport 1) and two floating viewports of the paper-space layout.
    for (int i = 0; i < 3; ++i) {
        KtDbObjectId id;
        ASSERT_TRUE(pvViewAddToPaperSpace(db.get(), new KtDbViewport(), id));
        floating.push_back(id);
    }
    KtDbViewport *second = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(floating[1], second, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId secondRecord = second->vxTableRecordId();
    (void)second->close();
    ASSERT_FALSE(secondRecord.isNull());
    ASSERT_EQ(KtDbSystemInternals::getImpDatabase(db.get())->headerVar().settopvpind(secondRecord),
              Tavo::eOk);

    struct Case
    {
        int number;
        int viewingSpace;
        int weight;
        bool visible;
    };

    const Case cases[] = {{1, 1, 1, false}, {2, 0, 3, true}, {3, 0, 1, false}};
    std::vector<PvGsViewImpl *> views;
    for (std::size_t i = 0; i < floating.size(); ++i) {
        const Case &c = cases[i];
        KtDbViewport *viewport = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(floating[i], viewport, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(viewport->number(), c.number);
        AttachToGS(viewport, db.get(), nullptr);
        auto *view = static_cast<PvGsViewImpl *>(viewport->getGsView());
        (void)viewport->close();
        ASSERT_NE(view, nullptr) << c.number;
        views.push_back(view);
        KtGsColor color = 1;
        int weight = 0;
        view->getViewportBorderProperties(color, weight);
        EXPECT_EQ(color, 0u) << c.number;
        EXPECT_EQ(weight, c.weight) << c.number;
        EXPECT_EQ(view->isViewportBorderVisible(), c.visible) << c.number;
        EXPECT_EQ(view->viewingSpace(), c.viewingSpace) << c.number;
        EXPECT_NE(view->getTavoViewport(), nullptr) << c.number;
    }
    // Only the active floating viewport's view was to become the active one.
    EXPECT_EQ(graphics->activated, std::vector<ITavoGsView *>{views[1]});
    // Paper space and model space are both roots of the drawing's model.
    auto *model = static_cast<PvGsModelImpl *>(db->gsModel());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->sceneGraphRoots().length(), 2);

    // Detaching them takes both spaces off the model again and the views off the device.
    const int attached = device()->numViews();
    for (const KtDbObjectId &id : floating) {
        KtDbViewport *viewport = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, viewport, KtDb::kForWrite), Tavo::eOk);
        DetachGSView(viewport, nullptr);
        EXPECT_EQ(viewport->getGsView(), nullptr);
        (void)viewport->close();
    }
    EXPECT_EQ(device()->numViews(), attached - 3);
    EXPECT_TRUE(model->sceneGraphRoots().isEmpty());
}

TEST_F(TavoGsAttachDrawingTest, ATiledViewportAddedToAShownDrawingGetsItsViewThroughTheModel)
{
    // The drawing is the working one and has its GS model, made by attaching its tiled view.
    PvDbTestHost fallback;
    KtDbHostApplicationServices *former = s_pServices;
    if (!former)
        (void)ktdbSetHostApplicationServices(&fallback);
    KtDbDatabase *formerDb = s_pServices->workingDatabase();
    s_pServices->setWorkingDatabase(db.get());
    ASSERT_NE(attach(activeId), nullptr);
    ASSERT_NE(db->gsModel(), nullptr);

    // A second "*Active" record: the drawing's configuration gains a tiled viewport.
    const int views = device()->numViews();
    KtDbViewportTable *table = nullptr;
    ASSERT_EQ(db->getViewportTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *record = new KtDbViewportTableRecord();
    ASSERT_EQ(record->setName(L"*Active"), Tavo::eOk);
    KtDbObjectId id;
    EXPECT_EQ(table->add(id, record), Tavo::eOk);
    // A record tells the model at its close only of what changed in it.
    record->setCircleSides(500);
    (void)record->close();
    (void)table->close();

    ASSERT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForWrite), Tavo::eOk);
    auto *view = static_cast<PvGsViewImpl *>(record->gsView());
    EXPECT_NE(view, nullptr);
    EXPECT_EQ(device()->numViews(), views + 1);
    DetachGSView(record, nullptr);
    (void)record->close();
    EXPECT_EQ(device()->numViews(), views);

    s_pServices->setWorkingDatabase(formerDb);
    if (!former)
        (void)ktdbSetHostApplicationServices(nullptr);
}
