// The view's update: when it regenerates, how queued changes reach its cached display objects,
// the extents it publishes and the list of drawables it draws.
#include "ITavoViewport.h"
#include "PvDoDrawInfo.h"
#include "PvDoPolyline3dRecord.h"
#include "PvDoSelectorLink.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvGrStateTestRenderer.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsProgressHelpher.h"
#include "PvGsViewUpdateTestSupport.h"
#include "TavoSpaceIndexTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace regentest;

// The cases sit on both sides of the limit: width 9 gives no regeneration, width 10 gives one. The
// height stays at 100, so only the width can make the difference.
TEST(PvGsViewUpdate, AViewNarrowerThanTenPixelsIsNeverRegenerated)
{
    struct Case
    {
        int width;
        int regenerations;
    };

    const Case cases[] = {{9, 0}, {10, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        // Each case builds its own scene, so the counters start from zero and no cache carries
        // over from the case before.
        Scene scene;
        scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        scene.show(c.width, 100);
        scene.view->updateGsView();
        // Model space draws its line itself.
        EXPECT_EQ(scene.view->regenerations(), c.regenerations);
    }
}

// Two updates in a row must regenerate once. Dropping the cache marks the view invalid but
// regenerates nothing by itself; the next update does that and brings the count for model space to
// 2.
TEST(PvGsViewUpdate, TheCacheIsKeptUntilItIsDroppedAndThenRebuiltOnce)
{
    Scene scene;
    const KtDbObjectId line = scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 5, 0));
    scene.show(200, 100);

    scene.view->updateGsView();
    ASSERT_NE(scene.cached(line), nullptr);
    EXPECT_EQ(scene.view->regenerated[scene.modelSpace], 1);
    EXPECT_TRUE(scene.view->isValid());

    scene.view->updateGsView();
    // The sum over all ids is checked, not just the count of model space, so a separate
    // regeneration of the line would fail here too.
    EXPECT_EQ(scene.view->regenerations(), 1) << "a valid cache is only painted";

    scene.view->invalidateCachedViewportGeometry();
    EXPECT_FALSE(scene.view->isValid());
    scene.view->updateGsView();
    EXPECT_EQ(scene.view->regenerated[scene.modelSpace], 2);
    EXPECT_NE(scene.cached(line), nullptr);
    EXPECT_TRUE(scene.view->isValid());
}

// Three changes are queued, two for model space and one for another block. The view records only
// the two, and the next update applies them one entity at a time instead of regenerating the whole
// space.
TEST(PvGsViewUpdate, QueuedChangesTouchOnlyTheirEntitiesOfTheViewsSpace)
{
    Scene scene;
    const KtDbObjectId erased = scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId modified = scene.addLine(KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0));
    const KtDbObjectId kept = scene.addLine(KtGePoint3d(0, 9, 0), KtGePoint3d(10, 9, 0));
    scene.show(200, 200);
    scene.view->updateGsView();
    ASSERT_NE(scene.cached(erased), nullptr);
    // The first update has already counted model space, so later checks compare against this
    // baseline.
    const int before = scene.view->regenerations();

    PvGsModifiedDrawableQueue &queue = scene.device.queue();
    // The line is not erased in the drawing; only the queue says so. Its display object can
    // therefore vanish only because the queue entry was applied.
    queue.appendDrawable(scene.modelSpace, erased, ITavoGsView::kErased);
    queue.appendDrawable(scene.modelSpace, modified, ITavoGsView::kModified);
    // An entity of another block reaches the view through its references only.
    queue.appendDrawable(pvGsTestId(1), kept, ITavoGsView::kErased);
    scene.view->recordModifiedDrawableQueue(queue);
    EXPECT_EQ(scene.view->recordedQueue().size(), 2);
    // Emptying the device's queue before the update shows that the view works from its own
    // recorded entries and no longer needs the source.
    queue.clear();
    scene.view->updateGsView();

    EXPECT_EQ(scene.cached(erased), nullptr);
    EXPECT_NE(scene.cached(modified), nullptr);
    EXPECT_NE(scene.cached(kept), nullptr);
    // The modified line accounts for the single extra regeneration. The erased entry just drops
    // its display object, and model space itself is not drawn again.
    EXPECT_EQ(scene.view->regenerations(), before + 1);
    // Model space drew this line during the first update without counting it, so the count of 1
    // comes from the queued change alone.
    EXPECT_EQ(scene.view->regenerated[modified], 1);
    EXPECT_TRUE(scene.view->recordedQueue().isEmpty());
}

// With no cache there is nothing to patch, so the queue is neither applied nor recorded. The
// coming regeneration reads the drawing itself, where the line still exists despite its erased
// entry.
TEST(PvGsViewUpdate, AQueueMetWhileTheCacheIsDroppedIsLeftToTheRegeneration)
{
    Scene scene;
    const KtDbObjectId line = scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    scene.show(200, 100);
    scene.view->updateGsView();
    scene.view->invalidateCachedViewportGeometry();

    PvGsModifiedDrawableQueue &queue = scene.device.queue();
    queue.appendDrawable(scene.modelSpace, line, ITavoGsView::kErased);
    scene.view->processModifiedDrawableQueue(queue, nullptr);
    EXPECT_TRUE(scene.view->recordedQueue().isEmpty());
    scene.view->updateGsView();
    EXPECT_NE(scene.cached(line), nullptr) << "regenerated from the drawing as it is";
}

// Both cases show the same model space block; only the viewing space differs. It selects which
// pair of the drawing's extents is written, and the other pair must stay as it was.
TEST(PvGsViewUpdate, ExtentsOfWhatWasDrawnGoIntoTheViewsOwnDrawing)
{
    struct Case
    {
        const char *name;
        int space;
        bool modelExtents;
    };

    const Case cases[] = {{"model space", 0, true}, {"paper space", 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        // Neither line alone spans the result. The first gives the minimum x of -3 and the maximum
        // (10, 7), the second gives the minimum y of -4, so the union runs from (-3, -4) to (10,
        // 7).
        scene.addLine(KtGePoint3d(-3, 2, 0), KtGePoint3d(10, 7, 0));
        scene.addLine(KtGePoint3d(1, -4, 0), KtGePoint3d(2, 1, 0));
        scene.view->setViewingSpace(c.space);
        scene.show(400, 300);
        // Both minimum corners are saved before the update, because each case later compares the
        // one that must not have been written.
        const KtGePoint3d extminBefore = scene.db->extmin();
        const KtGePoint3d pextminBefore = scene.db->pextmin();
        scene.view->updateGsView();

        const KtGeExtents3d &drawn = scene.view->worldExtents();
        ASSERT_TRUE(drawn.isValidExtents());
        EXPECT_TRUE(drawn.minPoint().isEqualTo(KtGePoint3d(-3, -4, 0)));
        EXPECT_TRUE(drawn.maxPoint().isEqualTo(KtGePoint3d(10, 7, 0)));
        if (c.modelExtents) {
            EXPECT_EQ(scene.db->extmin(), drawn.minPoint());
            EXPECT_EQ(scene.db->extmax(), drawn.maxPoint());
            EXPECT_EQ(scene.db->pextmin(), pextminBefore);
        } else {
            EXPECT_EQ(scene.db->pextmin(), drawn.minPoint());
            EXPECT_EQ(scene.db->pextmax(), drawn.maxPoint());
            EXPECT_EQ(scene.db->extmin(), extminBefore);
        }
        EXPECT_TRUE(scene.view->viewExtents().isValidExtents());
    }
}

// Covers the list of drawables: its order, what a null argument does, and who owns a display
// object. The list goes from second, first to second, first, external, and ends with first alone.
TEST(PvGsViewUpdate, DrawablesKeepTheirOrderAndTheirOwnersDisplayObjects)
{
    PvGsNodeTestDrawable first, second, external; // outlive the view
    Scene scene;
    CountingView &view = *scene.view;
    EXPECT_TRUE(view.add(&first, scene.model.get()));
    EXPECT_TRUE(view.addFront(&second, scene.model.get()));
    // Adding null reports success but takes no place in the list, which is why external gets index
    // 2 further down.
    EXPECT_TRUE(view.add(nullptr, scene.model.get()));
    EXPECT_EQ(view.screenGraphIndex(&second), 0);
    EXPECT_EQ(view.screenGraphIndex(&first), 1);
    EXPECT_TRUE(view.hasInvalidScreenGraphCache()) << "no display object made yet";

    // A display object the caller keeps survives its drawable's erasure.
    auto given = std::make_unique<PvDoSimpleDisplayObject>();
    // The view gets a bare pointer while the unique_ptr stays the owner. If erasing the drawable
    // deleted the object, it would be freed twice. The erase must also come before the end of the
    // test, since given is destroyed before the scene and its view.
    view.addScreenGraph(&external, scene.model.get(), given.get());
    EXPECT_EQ(view.screenGraphIndex(&external), 2);
    EXPECT_TRUE(view.erase(&external));
    EXPECT_EQ(view.screenGraphIndex(&external), -1);
    EXPECT_TRUE(view.hasInvalidScreenGraphCache()) << "a drawable was taken off";

    // Adding a drawable again only drops its cached display object.
    view.generateScreenGraph();
    // Index 1 is first, behind second. Its display object must exist here, or the null check after
    // the repeated add would prove nothing.
    ASSERT_NE(view.screenGraphs()[1].displayObject, nullptr);
    EXPECT_TRUE(view.add(&first, scene.model.get()));
    EXPECT_EQ(view.screenGraphs().size(), 2u);
    EXPECT_EQ(view.screenGraphs()[1].displayObject, nullptr);

    EXPECT_TRUE(view.erase(&second));
    // Erasing the front entry closes the gap, so first moves from index 1 to 0.
    EXPECT_EQ(view.screenGraphIndex(&first), 0);
    // Unlike add, erase reports failure for null.
    EXPECT_FALSE(view.erase(nullptr));
}

// Erasing the space from the view must clear three things together: the cached display objects,
// the scene graph root and the list entry. The block table record is opened for reading only and
// stays in the drawing.
TEST(PvGsViewUpdate, ErasingASpaceDropsItsDisplayObjectsAndItsRoot)
{
    Scene scene;
    const KtDbObjectId line = scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    scene.show(200, 100);
    scene.view->updateGsView();
    ASSERT_NE(scene.cached(line), nullptr);
    ASSERT_EQ(scene.view->sceneGraphRoots().size(), 1u);

    // The view's erase takes the drawable, not its id, so the block is opened to get a pointer and
    // closed again afterwards.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, scene.modelSpace, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(scene.view->erase(static_cast<KtDbBlockTableRecord *>(object)));
    (void)object->close();
    EXPECT_EQ(scene.cached(line), nullptr);
    EXPECT_TRUE(scene.view->sceneGraphRoots().empty());
    EXPECT_TRUE(scene.view->screenGraphs().empty());
}

// The flag needs both conditions: tile mode 0 and a window id other than the sheet's 1. The second
// and third cases each change one of them and lose the mark.
TEST(PvGsViewUpdate, RegeneratedSpacesOfALayoutsViewportsAreMarked)
{
    struct Case
    {
        const char *name;
        int tileMode;
        unsigned short windowId;
        bool marked;
    };

    const Case cases[] = {
            {"floating viewport of a layout", 0, 2, true},
            {"the layout's sheet", 0, 1, false},
            {"tiled model space", 1, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        // The tile mode and window id have to be in place before the update, since the mark is set
        // while the space is regenerated.
        scene.device.addEnvironment().tileMode = c.tileMode;
        scene.view->setWindowId(c.windowId);
        scene.show(200, 100);
        scene.view->updateGsView();
        PvDoDisplayObject *space = scene.cachedSpace();
        ASSERT_TRUE(space);
        EXPECT_EQ((space->flags() & 0x10) != 0, c.marked);
    }
}

// In both modes the line gets no display object of its own; its edge becomes one polyline record
// with two points inside the display object of model space.
TEST(PvGsViewUpdate, HiddenLineModesShowTheirEdgesWithoutTheSolidModeler)
{
    for (int mode : {KtGsView::kHiddenLineRemoval, KtGsView::kHiddenLineRemovalShaded}) {
        SCOPED_TRACE(mode);
        Scene scene;
        const KtDbObjectId line = scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 3, 0));
        scene.show(200, 100);
        // The mode is set before the first update, so the only regeneration in this scene already
        // runs in it.
        scene.view->setMode(mode);
        scene.view->updateGsView();
        EXPECT_TRUE(scene.view->isValid());
        // The line's edge is drawn unhidden into model space's own display object.
        PvDoDisplayObject *space = scene.cachedSpace();
        ASSERT_TRUE(space);
        EXPECT_EQ(scene.cached(line), nullptr);
        // Records form a linked list of mixed types. The cast keeps the 3D polylines and skips the
        // rest, so other records in the space do not disturb the count.
        std::vector<const PvDoPolyline3dRecord *> edges;
        for (PvDoDisplayRecord *r = space->getDisplyRecordHead(); r; r = r->getNext())
            if (auto *edge = dynamic_cast<const PvDoPolyline3dRecord *>(r))
                edges.push_back(edge);
        ASSERT_EQ(edges.size(), 1u);
        ASSERT_EQ(edges[0]->pointCount(), 2);
        EXPECT_TRUE(edges[0]->points()[1].isEqualTo(KtGePoint3d(10, 3, 0)));
    }
}

// Two updates run without any change in between. A view that meets all conditions regenerates both
// times; each other case breaks one condition and keeps its cache after the first update.
TEST(PvGsViewUpdate, TheCurrentUnlockedFloatingViewportRegeneratesWhileItsBoundaryIsTight)
{
    // A view whose virtual boundary is as tight or as wide as the test says.
    class BoundedView : public CountingView
    {
    public:
        double getVirtualViewSize() const override { return size; }

        double size = 1.0;
    };

    struct Case
    {
        const char *name;
        double size;
        bool locked;
        int currentViewport;
        int regenerations;
    };

    // The window id is 2 throughout, so current viewport 2 means current and 3 means not current.
    // Sizes 1.0 and 4.0 stand for tight and wide; the exact limit between them is not tested.
    const Case cases[] = {
            {"current and unlocked", 1.0, false, 2, 2},
            {"locked", 1.0, true, 2, 1},
            {"not current", 1.0, false, 3, 1},
            {"boundary wide enough", 4.0, false, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        // The viewport is added to the database but to no block, so it belongs to no layout. The
        // view refers to it by id, which is why it can be closed before the view exists.
        auto *viewport = new KtDbViewport;
        KtDbObjectId viewportId;
        ASSERT_EQ(scene.db->addKtDbObject(viewportId, viewport), Tavo::eOk);
        if (c.locked) {
            EXPECT_EQ(viewport->setLocked(), Tavo::eOk);
        }
        (void)viewport->close();

        // This view replaces the one the scene made, so the device must be set again. Everything
        // BoundedView adds is set before the move, because scene.view is typed as CountingView.
        auto view = std::make_unique<BoundedView>();
        view->size = c.size;
        view->setDevice(&scene.device);
        view->setWindowId(2);
        view->setShownObject(viewportId);
        scene.view = std::move(view);
        scene.device.addEnvironment().currentViewport = c.currentViewport;
        scene.show(200, 100);
        scene.view->updateGsView();
        scene.view->updateGsView();
        EXPECT_EQ(scene.view->regenerated[scene.modelSpace], c.regenerations);
        // Without a number from the viewport, the view answers with the window id it was given.
        EXPECT_EQ(scene.view->tavoWindowId(), 2) << "a viewport off its layout has no number";
    }
}

// A cached view regenerates nothing, yet must still report once, so that the progress moves on
// past it.
TEST(PvGsViewUpdate, AnUpdateOfACachedViewReportsItsShareOfTheRunningProgress)
{
    std::vector<std::pair<void *, int>> reports;
    // The reporter is shared by the whole process and captures a local vector by reference. It has
    // to be reset before the vector goes away, so the reset comes before the first assertion that
    // can leave the test.
    PvGsProgressHelpher::setReporter(
            [&reports](void *window, int percent) { reports.emplace_back(window, percent); });
    Scene scene;
    scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    scene.show(200, 100);
    // Only the address of this variable matters; it serves as the window handle the reports must
    // carry back.
    int window = 0;
    scene.device.setProgressRegenFlag(&window, true);
    scene.device.setProgressPercentData(2, 10.0); // two views done, ten percent each

    scene.view->updateGsView();
    // The first update may report any number of times, so only the increase caused by the second
    // one is checked.
    const std::size_t whileRegenerating = reports.size();
    scene.view->updateGsView();
    PvGsProgressHelpher::setReporter(nullptr);
    ASSERT_EQ(reports.size(), whileRegenerating + 1);
    EXPECT_EQ(reports.back().first, &window);
    // Two views done at ten percent make 20, and this view's own share brings it to 30.
    EXPECT_EQ(reports.back().second, 30);
}

// After its last entity is erased, the drawing must not keep the old extents. The update writes an
// inverted box, with the minimum at 1e20 and the maximum at -1e20 on each axis.
TEST(PvGsViewUpdate, AnEmptiedDrawingGetsEmptyExtents)
{
    Scene scene;
    const KtDbObjectId line = scene.addLine(KtGePoint3d(1, 1, 0), KtGePoint3d(4, 2, 0));
    scene.show(200, 100);
    scene.view->updateGsView();
    // Shows that the first update published real extents, so the empty ones below must come from
    // the second.
    ASSERT_EQ(scene.db->extmax(), KtGePoint3d(4, 2, 0));

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, line, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(object->erase(), Tavo::eOk);
    (void)object->close();
    scene.view->invalidateCachedViewportGeometry();
    scene.view->updateGsView();
    EXPECT_FALSE(scene.view->worldExtents().isValidExtents());
    EXPECT_EQ(scene.db->extmin(), KtGePoint3d(1e20, 1e20, 1e20));
    EXPECT_EQ(scene.db->extmax(), KtGePoint3d(-1e20, -1e20, -1e20));
}

// A full regeneration holds the spatial index's inserts back, to be placed after the frame is
// painted. A pick that comes first, before any idle step, places them and finds what an index
// filled at once finds.
TEST(PvGsViewUpdate, APickRightAfterTheFirstRegenerationFindsEveryEntity)
{
    ITavoViewport viewport; // selection goes through the view's viewport; it outlives the view
    Scene scene;
    const KtDbObjectId flat = scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const KtDbObjectId steep = scene.addLine(KtGePoint3d(0, 20, 0), KtGePoint3d(10, 30, 0));
    scene.show(640, 480);
    scene.view->updateGsView();
    TavoModelSpaceIndexTree *tree = scene.device.modelSpaceIndex();
    ASSERT_NE(tree, nullptr);
    // The two checks differ: the tree no longer holds back new inserts, but the two lines
    // collected earlier still wait to be placed.
    EXPECT_FALSE(tree->holdsInserts()) << "the regeneration has ended";
    EXPECT_EQ(tree->heldCount(), 2) << "no idle step has run";

    scene.view->setTavoViewport(&viewport);
    // The selection calls take projected points, so the boxes are written in drawing coordinates
    // and multiplied by this matrix.
    const KtGeMatrix3d projection = scene.view->projectionMatrix();
    KtArray<KtDbObjectId> hits;
    // The box is one unit wide around (5, 0), the middle of the flat line. The steep line starts
    // at y = 20 and stays well outside.
    ASSERT_TRUE(scene.view->targetBoxHoverSelect(projection * KtGePoint3d(4.5, -0.5, 0),
                                                 projection * KtGePoint3d(5.5, 0.5, 0), hits,
                                                 nullptr));
    EXPECT_EQ(tree->heldCount(), 0);
    ASSERT_EQ(hits.length(), 1);
    EXPECT_EQ(hits[0], flat);

    PvVector<PvDoFullSubentPathGsMarker> paths;
    // The window from (-1, -1) to (11, 31) encloses both lines with a margin of one unit, and they
    // come back in the order they were added.
    ASSERT_TRUE(scene.view->windowSelect(projection * KtGePoint3d(-1, -1, 0),
                                         projection * KtGePoint3d(11, 31, 0), true, paths,
                                         nullptr));
    ASSERT_EQ(paths.length(), 2);
    EXPECT_EQ(paths[0].path.last(), flat);
    EXPECT_EQ(paths[1].path.last(), steep);
}

namespace {
// A display object that notes what the paint tells it.
class NotingDisplayObject : public PvDoSimpleDisplayObject
{
public:
    // Draws nothing and does not call the base class; it copies the state of the draw info for
    // later checks. A missing world draw counts as not drawing the database.
    bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *) override
    {
        ++draws;
        withoutAppViewport = drawInfo.withoutAppViewport;
        collecting = drawInfo.collectedDisplayObjects != nullptr;
        databaseDrawing = drawInfo.worldDraw && drawInfo.worldDraw->databaseDrawing();
        return true;
    }

    int draws = 0;
    bool withoutAppViewport = false;
    bool collecting = false;
    // Starts as true because the test expects false, so the expected value can only come from a
    // paint. The view's spaceDrawnAsDatabase starts as false for the same reason.
    bool databaseDrawing = true;
};

// A view that regenerates model space into a noting display object.
class NotingSpaceView : public CountingView
{
public:
    // Model space is recognized by its id, so space must be set before the first update. This
    // branch bypasses the counting of the base class; other drawables still go through it.
    PvDoDisplayObject *regenDrawable(KtGiDrawable *drawable) override
    {
        if (drawable && drawable->id() == space)
            return new Noting(*this);
        return CountingView::regenDrawable(drawable);
    }

    // Model space's display object, reporting back to its view.
    class Noting : public NotingDisplayObject
    {
    public:
        explicit Noting(NotingSpaceView &view) : m_view(view) {}

        bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited) override
        {
            (void)NotingDisplayObject::draw(drawInfo, visited);
            ++m_view.spaceDraws;
            m_view.spaceDrawnAsDatabase = databaseDrawing;
            return true;
        }

    private:
        // A plain reference, so the view must outlive the display object it made.
        NotingSpaceView &m_view;
    };

    KtDbObjectId space;
    int spaceDraws = 0;
    bool spaceDrawnAsDatabase = false;
};
} // namespace

// The paint tells the display objects whether the view has an application viewport and, for a
// floating viewport that is not the current one, where to collect them; a database root is
// painted as database drawing and a transient drawable's own display object is not.
TEST(PvGsViewUpdate, ThePaintTellsTheDisplayObjectsWhatIsDrawnAndWhere)
{
    struct Case
    {
        const char *name;
        bool appViewport;
        unsigned short windowId;
        int currentViewport;
        bool collecting;
    };

    // Only the fourth case collects: window id 2 is floating and differs from current viewport 3.
    // Ids 0 and 1 also differ from the current viewport, but belong to a tiled view and the sheet.
    const Case cases[] = {
            {"tiled view without an application viewport", false, 0, 2, false},
            {"tiled view with one", true, 0, 2, false},
            {"current floating viewport", true, 2, 2, false},
            {"other floating viewport", true, 2, 3, true},
            {"the sheet", true, 1, 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGsNodeTestDrawable transient; // outlives the view
        NotingDisplayObject own;
        ITavoViewport appViewport;
        PvGrStateTestRenderer renderer;
        Scene scene;
        auto view = std::make_unique<NotingSpaceView>();
        view->space = scene.modelSpace;
        view->setDevice(&scene.device);
        view->setWindowId(c.windowId);
        if (c.appViewport)
            view->setTavoViewport(&appViewport);
        // Keeps access to the members of NotingSpaceView after the move, since scene.view exposes
        // only CountingView.
        NotingSpaceView &shown = *view;
        scene.view = std::move(view);
        scene.device.setRenderer(&renderer);
        renderer.setDevice(&scene.device);
        scene.device.addEnvironment().currentViewport = c.currentViewport;
        scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
        scene.show(200, 100);
        // The transient comes with its own display object, so the paint reaches own directly, and
        // its notes can be told apart from those of model space.
        shown.addScreenGraph(&transient, scene.model.get(), &own);

        shown.updateGsView();
        ASSERT_EQ(own.draws, 1);
        EXPECT_EQ(own.withoutAppViewport, !c.appViewport);
        EXPECT_EQ(own.collecting, c.collecting);
        EXPECT_FALSE(own.databaseDrawing);
        EXPECT_EQ(shown.spaceDraws, 1);
        EXPECT_TRUE(shown.spaceDrawnAsDatabase);
        PvGiWorldDrawImpl *worldDraw = nullptr;
        shown.getWorldDraw(&worldDraw);
        ASSERT_NE(worldDraw, nullptr);
        EXPECT_TRUE(worldDraw->databaseDrawing()) << "restored after the paint";

        (void)shown.erase(&transient);
        scene.device.setRenderer(nullptr);
    }
}
