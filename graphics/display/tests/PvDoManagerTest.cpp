// The display-object manager: shared roots, adding by path, highlighting a segment, copying
// under a transform and the side tables.

#include "PvDoManager.h"

#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoRecordTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// Drives a display-object manager with test views and drawings, then checks its answers through
// return values, object flags, call counters and lookups. The view tests share one order: create a
// root, register it for a view, hang objects under it by id, then pass the manager a view and a
// path. Registration comes first because a path call names only the view, and the root is found
// from that. The helper here builds such a path, outermost id first. The side tables are keyed by
// id or drawable pointer and need neither view nor root.
PvVector<KtDbObjectId> managerPath(std::initializer_list<KtDbObjectId> ids)
{
    PvVector<KtDbObjectId> path;
    for (const KtDbObjectId &id : ids)
        path.push_back(id);
    return path;
}

} // namespace

TEST(PvDoManager, ARootSharedByTwoViewsGoesWithTheSecond)
{
    PvFakeGsView first, second;
    PvDoManager manager;
    PvDoDisplayObject *root = manager.createDisplayObject();
    EXPECT_TRUE(manager.addViewAndDispplayObject(&first, root));
    EXPECT_TRUE(manager.addViewAndDispplayObject(&second, root));
    EXPECT_FALSE(manager.addViewAndDispplayObject(&first, root)) << "registered already";
    EXPECT_FALSE(manager.addViewAndDispplayObject(nullptr, root));
    // Two registrations count; the repeated one and the null view were refused without raising the
    // count.
    EXPECT_EQ(manager.referenceCount(root), 2);
    manager.deleteDisplayObject(&first);
    EXPECT_EQ(manager.getDisplayObjectWithView(&first), nullptr);
    EXPECT_EQ(manager.getDisplayObjectWithView(&second), root);
    EXPECT_EQ(manager.referenceCount(root), 1);
    manager.deleteDisplayObject(&second); // deletes the root (checked by the sanitizers)
    // The root is already deleted here, so the pointer may serve only as a value to look up, not
    // be dereferenced.
    EXPECT_EQ(manager.referenceCount(root), 0);
    // Deleting for a view that is no longer registered must do nothing, in particular not delete
    // the root again.
    manager.deleteDisplayObject(&second);
}

TEST(PvDoManager, AddingByPathRegeneratesAndDropsTheDirectParentsExtentsOnly)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId block = drawing.addLine();
    // The coordinates differ from the other lines' so that the extents checked below can be traced
    // to this entity.
    const KtDbObjectId inner = drawing.addLine(KtGePoint3d(1, 1, 0), KtGePoint3d(5, 5, 0));
    const KtDbObjectId far = drawing.addLine();
    PvDoLoggingWorldDraw worldDraw;
    PvDoRegenView view;
    view.worldDraw = &worldDraw;
    view.setVirtualBoundary(KtGePoint3d(-100, -100, 0), KtGePoint3d(100, 100, 0));
    worldDraw.setCurrentGsView(&view);
    PvDoManager manager;
    auto *root = manager.createDisplayObject();
    ASSERT_TRUE(manager.addViewAndDispplayObject(&view, root));
    auto *container = new PvDoComplexDisplayObject;
    root->addWorldDrawDisplayObject(block, container);
    KtGeExtents3d ext;
    // Asking both objects for their extents fills their caches first; without that, the later
    // check for a dropped cache would prove nothing.
    root->getExtents(ext, nullptr);
    container->getExtents(ext, nullptr);
    ASSERT_TRUE(root->flags() & kPvDoExtentsCached);

    // Only the last id is missing: the root already holds block, so inner is added under
    // container. With no object passed in, the manager makes one and has the entity draw itself
    // once.
    EXPECT_TRUE(manager.addDispplayObjectWithPath(&view, managerPath({block, inner}), nullptr));
    EXPECT_EQ(worldDraw.calls, 1);
    EXPECT_EQ(view.regenEnds, 1);
    // The view's own bracket took what the world draw measured.
    EXPECT_TRUE(view.worldExtents().minPoint().isEqualTo(KtGePoint3d(1, 1, 0)));
    EXPECT_TRUE(view.worldExtents().maxPoint().isEqualTo(KtGePoint3d(5, 5, 0)));
    EXPECT_FALSE(container->flags() & kPvDoExtentsCached);
    // The drop stops at the direct parent: the root above it keeps its cached extents.
    EXPECT_TRUE(root->flags() & kPvDoExtentsCached);
    PvDoDisplayObject *found = nullptr;
    EXPECT_TRUE(container->getDoWithId(inner, &found));
    ASSERT_NE(found, nullptr);

    // Two levels missing: false, and the regeneration is ended.
    EXPECT_FALSE(manager.addDispplayObjectWithPath(&view, managerPath({far, inner, block}),
                                                   new PvDoComplexDisplayObject));
    EXPECT_EQ(view.regenEnds, 2);

    // Clearing a highlighted entity keeps the highlight; graying marks the last object.
    EXPECT_TRUE(manager.highlightDisplayObjectWithPath(&view, managerPath({block, inner}), true,
                                                       false));
    EXPECT_TRUE(manager.clearDispplayObjectWithPath(&view, managerPath({block, inner})));
    // Looked up again instead of reusing found, because clearing may have replaced the object.
    PvDoDisplayObject *fresh = nullptr;
    EXPECT_TRUE(container->getDoWithId(inner, &fresh));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->flags() & kPvDoHighlighted);
    EXPECT_TRUE(manager.grayDrawDisplayObjectWithPath(&view, managerPath({block, inner}), true));
    EXPECT_TRUE(fresh->flags() & kPvDoGrayed);
    EXPECT_TRUE(manager.deleteDispplayObjectWithPath(&view, managerPath({block, inner})));
    EXPECT_FALSE(container->getDoWithId(inner, &fresh));
    // An empty path names no object and is refused.
    EXPECT_FALSE(manager.deleteDispplayObjectWithPath(&view, PvVector<KtDbObjectId>()));
}

TEST(PvDoManager, HighlightingASubPolylineMarksThePolylineObject)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId polyline = drawing.addLine();
    // Supplies just a second valid id. No display object is registered under it, so the path's
    // last step can be resolved only through the segment.
    const KtDbObjectId vertex = drawing.addLine();
    PvFakeGsView view;
    PvDoManager manager;
    auto *root = manager.createDisplayObject();
    manager.addViewAndDispplayObject(&view, root);
    auto *object = new PvDoPlineDisplayObject;
    auto *segment = new PvDoPolyline2dLongSubRecord;
    const KtGePoint3d pts[2] = {{0, 0, 0}, {4, 0, 0}};
    segment->setVertexList(2, pts);
    // The segment stores the id as the integer value of its stub pointer, and the path's last id
    // has to match that value.
    segment->setSubPlineId(reinterpret_cast<long long>(static_cast<KtDbStub *>(vertex)));
    object->addWorldDrawRecord(segment);
    root->addWorldDrawDisplayObject(polyline, object);

    const auto path = managerPath({polyline, vertex});
    EXPECT_TRUE(manager.highlightDisplayObjectWithPath(&view, path, true, false));
    // Of the three bits in the mask, 0x100 and 0x2 must be set and 0x800 clear. Removing the
    // highlight must clear them all.
    EXPECT_EQ(object->flags() & 0x902u, 0x102u);
    EXPECT_TRUE(segment->getFlag() & kPvDoHighlightedSegment);
    EXPECT_TRUE(manager.highlightDisplayObjectWithPath(&view, path, false, false));
    EXPECT_EQ(object->flags() & 0x902u, 0u);
    EXPECT_FALSE(segment->getFlag() & kPvDoHighlightedSegment);
    // The second id is a real entity but matches no segment of the polyline, so nothing is
    // highlighted and the call fails.
    EXPECT_FALSE(manager.highlightDisplayObjectWithPath(&view, managerPath({polyline, polyline}),
                                                        true, false));
}

TEST(PvDoManager, CopyAndTransformLeavesTheSourceInPlace)
{
    // The copy used to share the source's records, so transforming it moved the source too
    // and both deleted the same records.
    PvDoTestDrawing drawing;
    const KtDbObjectId source = drawing.addLine();
    const KtDbObjectId target = drawing.addLine();
    PvFakeGsView view;
    PvDoManager manager;
    auto *root = manager.createDisplayObject();
    manager.addViewAndDispplayObject(&view, root);
    auto *original = new PvDoComplexDisplayObject;
    auto *line = new PvDoLine2dLongRecord;
    const KtGePoint3d pts[2] = {{0, 0, 0}, {4, 0, 0}};
    line->setVertexList(2, pts);
    original->addWorldDrawRecord(line);
    root->addWorldDrawDisplayObject(source, original);
    // The target starts without records, so the first one found in it later must be the copy.
    root->addWorldDrawDisplayObject(target, new PvDoComplexDisplayObject);

    KtGeMatrix3d shift;
    // Indices count from zero: row 1, column 3 is the y translation, so a point at y 0 lands at y
    // 10.
    shift(1, 3) = 10;
    EXPECT_TRUE(manager.copyAndTransformFrom(&view, managerPath({source}), managerPath({target}),
                                             PvGrMatrix3d(shift)));
    EXPECT_EQ(line->points()[0].y, 0);
    PvDoDisplayObject *combined = nullptr;
    ASSERT_TRUE(root->getDoWithId(target, &combined));
    // The cast is unchecked and relies on the source holding a single record of this type.
    auto *moved = static_cast<PvDoLine2dLongRecord *>(combined->getDisplyRecordHead());
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, line);
    EXPECT_EQ(moved->points()[0].y, 10);
}

TEST(PvDoManager, SideTables)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId image = drawing.addLine();
    const KtDbObjectId other = drawing.addLine();
    PvDoManager manager;
    // Starts as true so that the false below shows the lookup wrote it.
    bool known = true;
    EXPECT_EQ(manager.getImageRasterWithImageDef(image, known), nullptr);
    EXPECT_FALSE(known);
    // A made-up address: the test compares it but never reads through it.
    auto *raster = reinterpret_cast<PvGiImageRaster *>(0x1000);
    EXPECT_FALSE(manager.addImageRasterWithImageDef(image, nullptr));
    EXPECT_TRUE(manager.addImageRasterWithImageDef(image, raster));
    // Adding a second raster for the same image succeeds yet keeps the first, as the next lookup
    // shows.
    EXPECT_TRUE(manager.addImageRasterWithImageDef(image, reinterpret_cast<PvGiImageRaster *>(8)));
    EXPECT_EQ(manager.getImageRasterWithImageDef(image, known), raster);
    manager.deleteImageRasterWithImageDef(image);
    EXPECT_EQ(manager.getImageRasterWithImageDef(other, known), nullptr);

    KtGeExtents3d ext(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    const auto *drawable = reinterpret_cast<const KtGiDrawable *>(0x2000);
    KtGeExtents3d out;
    EXPECT_FALSE(manager.getDrawableExtent(drawable, out));
    manager.setDrawableExtent(drawable, ext);
    EXPECT_TRUE(manager.getDrawableExtent(drawable, out));
    EXPECT_EQ(out.maxPoint().z, 6);
    manager.removeDrawableExtent(drawable);
    EXPECT_FALSE(manager.getDrawableExtent(drawable, out));
}

// The extents table holds a first regeneration's every entity: after stores, overwrites and
// removals in random order (the removals shift later slots back over the holes) it answers
// exactly as a plain map does, for drawables packed as closely as heap objects are.
TEST(PvDoManager, DrawableExtentsAnswerAsAMapThroughGrowthAndRemovals)
{
    PvDoManager manager;
    std::map<const KtGiDrawable *, double> expected;
    // Addresses lie 16 bytes apart, so their low four bits are all zero; a hash taken from those
    // bits alone would put every key in one place.
    auto drawableAt = [](std::size_t n) {
        return reinterpret_cast<const KtGiDrawable *>(std::uintptr_t{0x10000} + 16 * n);
    };
    // The minimum x carries the value, so an answer left over from an earlier store is recognised
    // by its number.
    auto boxOf = [](double v) { return KtGeExtents3d(KtGePoint3d(v, 0, 0), KtGePoint3d(v, 1, 1)); };
    EXPECT_FALSE(manager.hasDrawableExtents());
    manager.prefetchDrawableExtent(drawableAt(1)); // an empty table has no slot to load
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(117);
    std::uniform_int_distribution<std::size_t> pick(0, 2999);
    for (int step = 0; step < 20000; ++step) {
        if (step == 5000) // room made in a table that holds entries and removed slots
            manager.reserveDrawableExtents(4000);
        // Null is a key like the others: step 0 stores it, step 14 removes it, and step 19999
        // stores it last, so it is present at the end.
        const KtGiDrawable *drawable = step % 7 == 0 ? nullptr : drawableAt(pick(random));
        // One step in three removes, possibly a drawable that is not stored; such a removal must
        // change nothing, just as erase does on the map.
        if (step % 3 == 2) {
            manager.removeDrawableExtent(drawable);
            expected.erase(drawable);
            continue;
        }
        KtGeExtents3d box = boxOf(step);
        manager.setDrawableExtent(drawable, box);
        expected[drawable] = step;
    }
    // Covers null and all 3000 drawables the steps could pick, so wrongly kept entries are found
    // as well as lost ones.
    std::vector<const KtGiDrawable *> all{nullptr};
    for (std::size_t n = 0; n < 3000; ++n)
        all.push_back(drawableAt(n));
    for (const KtGiDrawable *drawable : all) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(drawable));
        // No step stores -1, so finding it afterwards proves that a failed lookup leaves the
        // output untouched.
        KtGeExtents3d out = boxOf(-1);
        const auto found = expected.find(drawable);
        // Prefetching is called for absent drawables too and must not affect the answer that
        // follows.
        manager.prefetchDrawableExtent(drawable);
        ASSERT_EQ(manager.getDrawableExtent(drawable, out), found != expected.end());
        EXPECT_DOUBLE_EQ(out.minPoint().x, found != expected.end() ? found->second : -1.0);
    }
    EXPECT_EQ(manager.hasDrawableExtents(), !expected.empty());
}
