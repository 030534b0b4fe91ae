// The view's hidden-line step: the world draw of render modes 8 and 9, and what becomes of the
// edges and modeler entities that it collects on a system without the solid modeler.

#include "KtDb3dSolid.h"
#include "KtGeMatrix3d.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoPolyline3dRecord.h"
#include "PvGiWorldDrawImplForHide.h"
#include "PvGsModifiedDrawableQueue.h"
#include "PvGsNodeTestDrawable.h"
#include "PvGsViewUpdateTestSupport.h"
#include "PvModeler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace regentest;

namespace {

/// A solid whose own drawing is one line from the origin to (2, 0, 0).
class PvHideViewTestSolid : public KtDb3dSolid
{
public:
    bool worldDraw(KtGiWorldDraw *worldDraw) override
    {
        const KtGePoint3d points[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0)};
        return worldDraw->geometry().polyline(2, points);
    }
};

/// The points of every polyline record of object, in order.
void polylinesOf(PvDoDisplayObject &object, std::vector<std::vector<KtGePoint3d>> &out)
{
    for (PvDoDisplayRecord *r = object.getDisplyRecordHead(); r; r = r->getNext())
        if (auto *line = dynamic_cast<PvDoPolyline3dRecord *>(r))
            out.emplace_back(line->points(), line->points() + line->pointCount());
}

} // namespace

TEST(PvGsViewHide, HiddenLineModesDrawThroughTheHiddenLineWorldDraw)
{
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
        std::vector<PvModelerBody *> edges;
        (void)pvModelerCreatePolylineEdgeOrRegion(4, square, KtCmEntityColor(), 1, edges,
                                                  view.hiddenLineBodies(), false);
        view.hiddenLineFaces().push_back(view.hiddenLineBodies().back());
        view.hiddenLineEntities().emplace_back(
                &solid, new KtGeMatrix3d(KtGeMatrix3d::translation(KtGeVector3d(0, 10, 0))));
    };

    PvDoComplexDisplayObject object;
    EXPECT_FALSE(view.createHidePrintDisplayObject(&object)) << "nothing collected";
    collect();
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
    EXPECT_EQ(lines[0].size(), 5u);
    EXPECT_TRUE(lines[0].back().isEqualTo(square[0]));
    ASSERT_EQ(lines[1].size(), 2u);
    EXPECT_TRUE(lines[1][1].isEqualTo(KtGePoint3d(2, 10, 0)));
}

TEST(PvGsViewHide, ASolidInModelSpaceIsListedAndTheListsAreEmptiedByTheUpdate)
{
    Scene scene;
    scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 3, 0));
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, scene.modelSpace, KtDb::kForWrite), Tavo::eOk);
    auto *solid = new KtDb3dSolid;
    KtDbObjectId solidId;
    ASSERT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(solidId, solid), Tavo::eOk);
    (void)solid->close();
    (void)object->close();

    // The hidden-line draw of model space lists the solid and makes an edge of the line.
    scene.show(200, 100);
    scene.view->setMode(KtGsView::kHiddenLineRemoval);
    PvGiWorldDrawImpl *worldDraw = nullptr;
    scene.view->getWorldDraw(&worldDraw);
    ASSERT_TRUE(worldDraw);
    ASSERT_EQ(ktdbOpenKtDbObject(object, scene.modelSpace, KtDb::kForRead), Tavo::eOk);
    unsigned int flags = 0;
    delete worldDraw->internalDraw(object->drawable(), flags, false);
    (void)object->close();
    ASSERT_EQ(scene.view->hiddenLineEntities().size(), 1u);
    EXPECT_EQ(scene.view->hiddenLineEntities()[0].first->id(), solidId);
    EXPECT_EQ(scene.view->hiddenLineEntities()[0].second, nullptr);
    EXPECT_EQ(scene.view->hiddenLineBodies().size(), 1u);

    // The update draws what the lists hold and empties them.
    scene.view->updateGsView();
    EXPECT_TRUE(scene.view->hiddenLineEntities().empty());
    EXPECT_TRUE(scene.view->hiddenLineBodies().empty());
    EXPECT_TRUE(scene.view->isValid());
}

TEST(PvGsViewHide, AQueuedChangeMakesTheHiddenLineImageAnew)
{
    Scene scene;
    scene.addLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 3, 0));
    scene.show(200, 100);
    scene.view->setMode(KtGsView::kHiddenLineRemoval);
    scene.view->updateGsView();
    ASSERT_EQ(scene.view->regenerated[scene.modelSpace], 1);

    // The image has no display objects of single entities to change: it is made again whole.
    const KtDbObjectId added = scene.addLine(KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0));
    PvGsModifiedDrawableQueue &queue = scene.device.queue();
    queue.appendDrawable(scene.modelSpace, added, ITavoGsView::kAdded);
    scene.view->recordModifiedDrawableQueue(queue);
    queue.clear();
    scene.view->updateGsView();
    EXPECT_EQ(scene.view->regenerated[scene.modelSpace], 2);
    EXPECT_TRUE(scene.view->recordedQueue().isEmpty());
    EXPECT_TRUE(scene.view->hiddenLineBodies().empty());
    PvDoDisplayObject *root =
            scene.manager.displayObjectManager()->getDisplayObjectWithView(scene.view.get());
    PvDoDisplayObject *space = nullptr;
    ASSERT_TRUE(root && root->getDoWithId(scene.modelSpace, &space) && space);
    std::vector<std::vector<KtGePoint3d>> lines;
    polylinesOf(*space, lines);
    EXPECT_EQ(lines.size(), 2u);

    // A change in another block reaches the view through its references only.
    queue.appendDrawable(pvGsTestId(1), added, ITavoGsView::kModified);
    scene.view->recordModifiedDrawableQueue(queue);
    queue.clear();
    scene.view->updateGsView();
    EXPECT_EQ(scene.view->regenerated[scene.modelSpace], 2);
}
