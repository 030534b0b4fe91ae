// The view's hidden-line step: the world draw of render modes 8 and 9, and what becomes of the
// edges and modeler entities that it collects on a system without the solid modeler.

#include "KtDb3dSolid.h"
#include "KtDbEntity.h"
#include "KtGeMatrix3d.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoCorpusLines.h"
#include "PvDoPolyline3dRecord.h"
#include "PvGiWorldDrawImplForHide.h"
#include "PvGrOffscreenRenderer.h"
#include "PvGrQtDoubleBufferImage.h"
#include "PvGrQtPainterBufferRenderer.h"
#include "PvGrQtTestApp.h"
#include "PvGsCorpusExample.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsViewUpdateTestSupport.h"
#include "PvModelerDraw.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace regentest;

namespace {

/// A solid whose own drawing is one line from the origin to (2, 0, 0).
class PvHideViewTestSolid : public KtDb3dSolid
{
public:
    // The base drawing is not called, so the result is known even where no modeler can draw a
    // solid.
    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        const KtGePoint3d points[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0)};
        return worldDraw->geometry().polyline(2, points);
    }
};

/// The points of every polyline record of object, in order.
void polylinesOf(PvDoDisplayObject &object, std::vector<std::vector<KtGePoint3d>> &out)
{
    // Walks the linked records of this one object and skips those that are not polylines. It does
    // not enter child objects, and it appends to out without clearing it.
    for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext())
        if (auto *line = dynamic_cast<PvDoPolyline3dRecord *>(r))
            out.emplace_back(line->points(), line->points() + line->pointCount());
}

} // namespace

TEST(PvGsViewHide, HiddenLineModesDrawThroughTheHiddenLineWorldDraw)
{
    // Both hidden-line modes have to give the special world draw, and a change to mode 2 has to
    // take it away again: the view chooses by its present mode at each call.
    for (int mode : {KtGsView::kHiddenLineRemoval, KtGsView::kHiddenLineRemovalShaded}) {
        SCOPED_TRACE(mode);
        CountingView view;
        view.setMode(mode);
        PvGiWorldDrawImpl *worldDraw = nullptr;
        view.getWorldDraw(&worldDraw);
        EXPECT_NE(dynamic_cast<PvGiWorldDrawImplForHide *>(worldDraw), nullptr);
        view.setMode(2);
        view.getWorldDraw(&worldDraw);
        EXPECT_EQ(dynamic_cast<PvGiWorldDrawImplForHide *>(worldDraw), nullptr);
    }
}

TEST(PvGsViewHide, CollectedEdgesAndEntitiesAreDrawnUnhiddenAndTheListsEmptied)
{
    Scene scene;
    CountingView &view = *scene.view;
    view.setMode(KtGsView::kHiddenLineRemoval);
    view.setPixelsPerUnit(1, 1);
    const KtGePoint3d square[4] = {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0),
                                   KtGePoint3d(0, 4, 0)};
    PvHideViewTestSolid solid;
    // A face (in both lists) and a solid under a transform, as the hidden-line draw lists them.
    auto collect = [&] {
        TavoSpaEntityList edges;
        TavoSpaEntityList regions;
        (void)pvAcisCreateAcisPolylineEdgeOrRegion(4, square, KtCmEntityColor(), 1, edges, regions,
                                                   false);
        // A failing assertion leaves only this lambda and not the test, so the checks after each
        // call must hold on their own.
        ASSERT_EQ(regions.length(), 1);
        // The same region goes into the list of bodies and the list of faces. It must still be
        // drawn once, which the count of two lines at the end confirms.
        view.hiddenLineBodies().push_back(regions[0]);
        view.hiddenLineFaces().push_back(regions[0]);
        view.hiddenLineEntities().emplace_back(
                &solid, new KtGeMatrix3d(KtGeMatrix3d::translation(KtGeVector3d(0, 10, 0))));
    };

    PvDoComplexDisplayObject object;
    // Without anything collected the answer is false even though the display object is valid.
    EXPECT_FALSE(view.createHidePrintDisplayObject(&object)) << "nothing collected";
    collect();
    // This call fails but still empties the lists, so everything has to be collected a second time
    // before the successful call.
    EXPECT_FALSE(view.createHidePrintDisplayObject(nullptr)) << "no display object";
    EXPECT_TRUE(view.hiddenLineBodies().empty()) << "the lists are emptied all the same";
    EXPECT_TRUE(view.hiddenLineEntities().empty());

    collect();
    ASSERT_TRUE(view.createHidePrintDisplayObject(&object));
    EXPECT_TRUE(view.hiddenLineBodies().empty());
    EXPECT_TRUE(view.hiddenLineFaces().empty());
    EXPECT_TRUE(view.hiddenLineEntities().empty());

    // The face's closed boundary, then the solid's own line under its transform.
    std::vector<std::vector<KtGePoint3d>> lines;
    polylinesOf(object, lines);
    ASSERT_EQ(lines.size(), 2u);
    // Four corners and the first one repeated, which closes the outline.
    EXPECT_EQ(lines[0].size(), 5u);
    EXPECT_TRUE(lines[0].back().isEqualTo(square[0]));
    ASSERT_EQ(lines[1].size(), 2u);
    // The solid draws to (2, 0, 0) and was listed with a translation by (0, 10, 0), so its end
    // arrives at (2, 10, 0).
    EXPECT_TRUE(lines[1][1].isEqualTo(KtGePoint3d(2, 10, 0)));
}

TEST(PvGsViewHide, ASolidInModelSpaceIsListedAndTheListsAreEmptiedByTheUpdate)
{
    Scene scene;
    scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 3, 0));
    const KtDbObjectId solidId = scene.addEntity(new KtDb3dSolid);
    ASSERT_TRUE(solidId.isValid());
    // Receives the opened block of model space, which is closed again after the draw.
    KtDbObject *object = nullptr;

    // The hidden-line draw of model space lists the solid and makes an edge of the line.
    scene.show(200, 100);
    scene.view->setMode(KtGsView::kHiddenLineRemoval);
    PvGiWorldDrawImpl *worldDraw = nullptr;
    scene.view->getWorldDraw(&worldDraw);
    ASSERT_TRUE(worldDraw);
    ASSERT_EQ(ktdbOpenKtDbObject(object, scene.modelSpace, KtDb::kForRead), Tavo::eOk);
    unsigned int flags = 0;
    // The display object that the draw makes is not needed and is deleted at once; what counts
    // here is what the draw left in the view's lists.
    delete worldDraw->internalDraw(object->drawable(), flags, false);
    (void)object->close();
    ASSERT_EQ(scene.view->hiddenLineEntities().size(), 1u);
    EXPECT_EQ(scene.view->hiddenLineEntities()[0].first->id(), solidId);
    // The solid lies directly in model space, so no matrix is stored with it, and null stands for
    // no transform.
    EXPECT_EQ(scene.view->hiddenLineEntities()[0].second, nullptr);
    // One edge, made from the line. The solid is in the list of entities instead, so it adds
    // nothing here.
    EXPECT_EQ(scene.view->hiddenLineBodies().size(), 1u);

    // The update draws what the lists hold and empties them.
    scene.view->updateGsView();
    // The update must leave nothing behind, or the solid and the edge would turn up again in the
    // next image.
    EXPECT_TRUE(scene.view->hiddenLineEntities().empty());
    EXPECT_TRUE(scene.view->hiddenLineBodies().empty());
    EXPECT_TRUE(scene.view->isValid());
}

TEST(PvGsViewHide, AListedEntityOfTheDatabaseIsOpenedAgainAndPassedOverOnceErased)
{
    Scene scene;
    CountingView &view = *scene.view;
    view.setMode(KtGsView::kHiddenLineRemoval);
    // The database holds the solid after addEntity, so the test does not delete it. The plain
    // pointer is used below to list it by hand.
    auto *solid = new PvHideViewTestSolid;
    const KtDbObjectId solidId = scene.addEntity(solid);
    ASSERT_TRUE(solidId.isValid());
    KtDbObject *object = nullptr;

    // The order of the two rounds matters: the solid is erased in the second one and stays erased.
    for (bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "erased" : "in the drawing");
        if (erased) {
            ASSERT_EQ(ktdbOpenKtDbObject(object, solidId, KtDb::kForWrite), Tavo::eOk);
            ASSERT_EQ(object->erase(), Tavo::eOk);
            (void)object->close();
        }
        view.hiddenLineEntities().emplace_back(solid, nullptr);
        PvDoComplexDisplayObject image;
        // True in both rounds. An entry whose entity is erased adds no child, but something was
        // collected, so this is not the empty case.
        ASSERT_TRUE(view.createHidePrintDisplayObject(&image));
        // The solid of the drawing draws into a display object of its own, its line to
        // (2, 0, 0) in it.
        KtGeExtents3d extents;
        image.getExtents(extents, nullptr);
        EXPECT_EQ(image.children() != nullptr, !erased);
        // The line runs from x 0 to x 2, so the extents end at 2. For the erased solid there is no
        // child to measure.
        if (!erased)
            EXPECT_NEAR(extents.maxPoint().x, 2, 1e-9);
        EXPECT_TRUE(view.hiddenLineEntities().empty());
    }
}

TEST(PvGsViewHide, AQueuedChangeMakesTheHiddenLineImageAnew)
{
    Scene scene;
    scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 3, 0));
    scene.show(200, 100);
    scene.view->setMode(KtGsView::kHiddenLineRemoval);
    scene.view->updateGsView();
    // The first image has been made once; the counts further down are read against this 1.
    ASSERT_EQ(scene.view->regenerated[scene.modelSpace], 1);

    // The image has no display objects of single entities to change: it is made again whole.
    const KtDbObjectId added = scene.addLine(KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0));
    PvGsModifiedDrawableQueue &queue = scene.device.queue();
    queue.appendDrawable(scene.modelSpace, added, ITavoGsView::kAdded);
    // The view has to keep its own record of the change, because the device's queue is cleared
    // before the update that uses it.
    scene.view->recordModifiedDrawableQueue(queue);
    queue.clear();
    scene.view->updateGsView();
    EXPECT_EQ(scene.view->regenerated[scene.modelSpace], 2);
    EXPECT_TRUE(scene.view->recordedQueue().isEmpty());
    EXPECT_TRUE(scene.view->hiddenLineBodies().empty());
    PvDoDisplayObject *space = scene.cachedSpace();
    ASSERT_TRUE(space);
    std::vector<std::vector<KtGePoint3d>> lines;
    polylinesOf(*space, lines);
    // The old line and the added one are both in the new image, so it was made from the whole
    // space and not only from the change.
    EXPECT_EQ(lines.size(), 2u);

    // A change in another block reaches the view through its references only.
    queue.appendDrawable(pvGsTestId(1), added, ITavoGsView::kModified);
    scene.view->recordModifiedDrawableQueue(queue);
    queue.clear();
    scene.view->updateGsView();
    // Still 2: the block named in this change is not model space and nothing in the drawing refers
    // to it, so the image stays.
    EXPECT_EQ(scene.view->regenerated[scene.modelSpace], 2);
}

TEST(PvGsViewHide, WhatWasCollectedBeforeARootDrewIsNotPartOfItsImage)
{
    Scene scene;
    scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 3, 0));
    scene.show(200, 100);
    scene.view->setMode(KtGsView::kHiddenLineRemoval);
    // Left over from drawing something else through the hidden-line world draw, such as a
    // temporary drawable: an edge and a transient entity that is gone by the update.
    const KtGePoint3d stray[2] = {KtGePoint3d(100, 0, 0), KtGePoint3d(200, 0, 0)};
    TavoSpaEntityList edges;
    TavoSpaEntityList regions;
    (void)pvAcisCreateAcisPolylineEdgeOrRegion(2, stray, KtCmEntityColor(), 0, edges, regions,
                                               false);
    // Two points with this flag give an edge and no region, unlike the closed square of the
    // earlier test.
    ASSERT_EQ(edges.length(), 1);
    scene.view->hiddenLineBodies().push_back(edges[0]);
    {
        // The solid is destroyed at the end of this block while its address stays in the list. The
        // update must therefore drop the entry without following the pointer.
        PvHideViewTestSolid gone;
        scene.view->hiddenLineEntities().emplace_back(&gone, nullptr);
    }
    scene.view->updateGsView();
    PvDoDisplayObject *space = scene.cachedSpace();
    ASSERT_TRUE(space);
    std::vector<std::vector<KtGePoint3d>> lines;
    polylinesOf(*space, lines);
    // One line only. Had the stray edge been kept, the image would hold a second one.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].back().isEqualTo(KtGePoint3d(10, 3, 0)));
    EXPECT_TRUE(scene.view->hiddenLineBodies().empty());
    EXPECT_TRUE(scene.view->hiddenLineEntities().empty());
}

TEST(PvGsViewHide, ACorpusDrawingShowsItsLinesInTheHiddenLineModes)
{
    const std::string path = pvGsCorpusExamplePath();
    // The drawing is optional, so a machine without it skips the test and does not fail.
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    std::unique_ptr<KtDbDatabase> loaded;
    KtGeExtents3d stored;
    ASSERT_NO_FATAL_FAILURE(pvGsReadCorpusExample(path, loaded, stored));

    constexpr int kWidth = 1280;
    constexpr int kHeight = 1024;
    Scene scene(std::move(loaded));
    KtGeExtents3d lineExtents;
    // Collects the lines that the picture is later checked against, before the view is put into a
    // hidden-line mode.
    const std::vector<PvDoCorpusLine> lines = pvDoCorpusLines(*scene.db, scene.device, lineExtents);
    ASSERT_FALSE(lines.empty());
    scene.extents = stored;
    scene.device.setSize(kWidth, kHeight);
    PvGrOffscreenRenderer offscreen(scene.device, kWidth, kHeight);
    ASSERT_TRUE(offscreen.created);
    PvGrQtPainterBufferRenderer &renderer = offscreen.renderer;
    scene.show(kWidth, kHeight);
    // The edges are shown unhidden, each in its layer's colour, in both hidden-line modes.
    for (int mode : {KtGsView::kHiddenLineRemoval, KtGsView::kHiddenLineRemovalShaded}) {
        SCOPED_TRACE(mode);
        scene.view->setMode(mode);
        // Without this the second mode could show the geometry cached for the first one and would
        // not be tested at all.
        scene.view->invalidateCachedViewportGeometry();
        // Wipes the pixels of the previous mode, since lines left over from it would hide lines
        // that are missing now.
        ASSERT_TRUE(renderer.clear());
        scene.view->updateGsView();
        EXPECT_TRUE(scene.view->hiddenLineBodies().empty());
        const auto *bits = reinterpret_cast<const std::uint32_t *>(renderer.memoryBits());
        // Each collected line is looked up in the picture through the view's world-to-device
        // matrix, so the bits may only be read after the update has drawn.
        const PvDoCorpusPixels shown = pvDoCorpusCheckPixels(
                lines, scene.view->worldToDeviceMatrix(), bits, renderer.width(), kWidth, kHeight);
        EXPECT_EQ(shown.missing, 0) << "of " << lines.size() << " lines";
        EXPECT_TRUE(scene.view->worldExtents().isValidExtents());
    }
}
