// Complex display objects: cached extents and their flags, culling with and without children,
// the degraded placeholder, combining and deep copies.

#include "PvDoComplexDisplayObject.h"

#include "PvDoDataStructure.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoRecordTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The line is returned raw and the tests never delete it: it goes straight into a display object,
// which takes it over.
PvDoLine2dLongRecord *complexLine(double x0, double y0, double x1, double y1)
{
    const KtGePoint3d pts[2] = {{x0, y0, 0}, {x1, y1, 0}};
    auto *line = new PvDoLine2dLongRecord;
    line->setVertexList(2, pts);
    return line;
}

PvDoTraitRecord *complexTrait(short index)
{
    auto *trait = new PvDoTraitRecord;
    KtCmEntityColor color;
    (void)color.setColorIndex(index);
    trait->setColor(color);
    return trait;
}

} // namespace

TEST(PvDoComplexDisplayObject, ExtentsOfEmptyObjectsAndOfChildren)
{
    PvDoComplexDisplayObject empty;
    KtGeExtents3d ext;
    empty.getExtents(ext, nullptr);
    EXPECT_FALSE(ext.isValidExtents());
    // An empty object counts as measured: the extents are marked cached together with the note
    // that nothing is displayed, although the box itself is invalid.
    EXPECT_EQ(empty.flags() & (kPvDoExtentsCached | kPvDoNothingDisplayed),
              unsigned(kPvDoExtentsCached | kPvDoNothingDisplayed));

    // Only trait records: extents incomplete.
    PvDoComplexDisplayObject traitsOnly;
    traitsOnly.addWorldDrawRecord(complexTrait(1));
    traitsOnly.getExtents(ext, nullptr);
    EXPECT_TRUE(traitsOnly.flags() & kPvDoExtentsIncomplete);

    PvDoTestDrawing drawing;
    PvDoComplexDisplayObject parent;
    parent.addWorldDrawRecord(complexLine(0, 0, 2, 2));
    auto *child = new PvDoComplexDisplayObject;
    child->addWorldDrawRecord(complexLine(5, 3, 9, 12));
    // A null id is refused and the child stays with the caller, so the same pointer can be offered
    // again with a real id.
    EXPECT_FALSE(parent.addWorldDrawDisplayObject(KtDbObjectId(), child));
    EXPECT_TRUE(parent.addWorldDrawDisplayObject(drawing.addLine(), child));
    EXPECT_NE(dynamic_cast<PvDoDataIdArray *>(parent.children()), nullptr);
    KtGeExtents3d all;
    parent.getExtents(all, nullptr);
    // The parent's own line ends at (2, 2), so 9 and 12 can only come from the child's.
    EXPECT_EQ(all.maxPoint().y, 12);
    EXPECT_EQ(all.maxPoint().x, 9);
    EXPECT_FALSE(parent.flags() & kPvDoExtentsIncomplete);
}

TEST(PvDoComplexDisplayObject, OutsideWithoutChildrenIsSkippedWithChildrenDrawn)
{
    PvDoTestDrawing drawing;
    PvDoRecordScene scene;
    scene.info.excludeEnabled = false;
    PvDoComplexDisplayObject alone;
    alone.addWorldDrawRecord(complexLine(200, 200, 300, 300));
    // Being skipped as out of view is still a success; false is kept for a draw that cannot be
    // done.
    EXPECT_TRUE(alone.draw(scene.info, nullptr));
    EXPECT_TRUE(scene.renderer.outputs().empty());

    PvDoComplexDisplayObject parent;
    parent.addWorldDrawRecord(complexLine(200, 200, 300, 300));
    auto *child = new PvDoComplexDisplayObject;
    child->addWorldDrawRecord(complexLine(10, 10, 20, 20)); // inside, beyond the parent's cache
    parent.addWorldDrawDisplayObject(drawing.addLine(), child);
    EXPECT_TRUE(parent.draw(scene.info, nullptr));
    // The parent's own line lies outside the view, but its child may not, so the parent cannot be
    // skipped as a whole. Its own record comes first and the child's line second, starting at x
    // 10.
    ASSERT_EQ(scene.renderer.outputs().size(), 2u);
    EXPECT_EQ(scene.renderer.outputs()[1].points[0].x, 10);

    PvDoComplexDisplayObject none;
    // Without a renderer the draw fails, yet a hidden object answers true even then, so the hidden
    // flag has to be settled before the renderer is needed.
    scene.info.renderer = nullptr;
    EXPECT_FALSE(none.draw(scene.info, nullptr));
    none.addFlags(kPvDoHidden);
    EXPECT_TRUE(none.draw(scene.info, nullptr));
}

TEST(PvDoComplexDisplayObject, DegradedBlockDrawsOneDiagonalInItsTraitColour)
{
    PvDoRecordScene scene;
    PvDoComplexDisplayObject block;
    // The trait goes in before the lines because records take effect in the order they were added;
    // colour 3 applies to what follows it.
    block.addWorldDrawRecord(complexTrait(3));
    block.addWorldDrawRecord(complexLine(10, 10, 11, 11));
    block.addWorldDrawRecord(complexLine(11, 10, 10, 11));
    KtGeExtents3d ext;
    block.getExtents(ext, nullptr);
    EXPECT_TRUE(block.drawDegrade(scene.info));
    // The mark lives in the draw info and not in the block, so it carries over to the second block
    // below.
    EXPECT_TRUE(scene.info.degradeDrawn);
    const auto outputs = scene.renderer.outputs();
    // The two crossing lines, in a box of 1 by 1, are replaced by a single line of two points.
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].points.size(), 2u);
    EXPECT_EQ(scene.renderer.calls.front().op, "pen");
    EXPECT_EQ(scene.renderer.calls.front().color, scene.device.getRGBColor(3));
    // A second small block without children in the same pass draws nothing.
    PvDoComplexDisplayObject second;
    second.addWorldDrawRecord(complexLine(30, 30, 31, 31));
    EXPECT_TRUE(second.drawDegrade(scene.info));
    EXPECT_EQ(scene.renderer.outputs().size(), 1u);
}

TEST(PvDoComplexDisplayObject, CombineAndDeepCopy)
{
    PvDoTestDrawing drawing;
    const KtDbObjectId a = drawing.addLine(), b = drawing.addLine();
    PvDoComplexDisplayObject target;
    target.addWorldDrawRecord(complexLine(0, 0, 1, 1));
    PvDoComplexDisplayObject other;
    other.addWorldDrawRecord(complexLine(2, 2, 3, 3));
    other.addWorldDrawDisplayObject(a, new PvDoComplexDisplayObject);
    // Combining moves and does not copy: the records and children leave the other object, which
    // keeps an empty child array and no record. Neither object may delete what the other now
    // holds.
    EXPECT_TRUE(target.combine(other));
    PvDoDisplayObject *moved = nullptr;
    EXPECT_TRUE(target.getDoWithId(a, &moved));
    EXPECT_NE(moved, nullptr);
    EXPECT_EQ(other.getDisplyRecordHead(), nullptr);
    EXPECT_EQ(other.children()->size(), 0);

    // The copy has records and children of its own: transforming or deleting it leaves the
    // source whole (they used to be shared and deleted twice).
    target.addWorldDrawDisplayObject(b, nullptr);
    // Child b was added without a display object, so copying also has to get past a null child.
    std::unique_ptr<PvDoDisplayObject> copy(target.copy());
    auto *complexCopy = static_cast<PvDoComplexDisplayObject *>(copy.get());
    EXPECT_NE(copy->getDisplyRecordHead(), target.getDisplyRecordHead());
    EXPECT_NE(complexCopy->children(), target.children());
    KtGeMatrix3d shift;
    // Element (0, 3) is the shift along x, so the copy moves by 100.
    shift(0, 3) = 100;
    copy->transform(PvGrMatrix3d(shift));
    // The cast relies on the head being the first record added, the line from (0, 0). A 100 here
    // would mean that source and copy share their records.
    EXPECT_EQ(static_cast<PvDoLine2dLongRecord *>(target.getDisplyRecordHead())->points()[0].x, 0);
    PvDoDisplayObject *copiedChild = nullptr;
    EXPECT_TRUE(copy->getDoWithId(a, &copiedChild));
    EXPECT_NE(copiedChild, moved);
    // This drops the children along with the records, and the array itself goes: children() is
    // null afterwards, unlike after combine, which left an empty array.
    EXPECT_TRUE(target.removeAllRecord());
    EXPECT_EQ(target.children(), nullptr);
    // The copy is still whole after its source was emptied.
    EXPECT_TRUE(copy->IsCanSelectDo());
}
