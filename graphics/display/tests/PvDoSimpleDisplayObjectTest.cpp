// Simple and polyline display objects and the degraded polyline records.

#include "PvDoSimpleDisplayObject.h"

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbObjectIterator.h"
#include "KtDbRasterImage.h"
#include "KtDbWipeout.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoPlineDegradeRecord.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoRecordTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// Builds a flat line record with z at 0. The result is a raw new object, and each test hands it
// straight to addWorldDrawRecord and does not delete it.
PvDoLine2dDoubleRecord *simpleLine(double x0, double y0, double x1, double y1)
{
    const KtGePoint3d pts[2] = {{x0, y0, 0}, {x1, y1, 0}};
    auto *line = new PvDoLine2dDoubleRecord;
    line->setVertexList(2, pts);
    return line;
}

/// Appends entity to the model space of db; the null id when that fails.
KtDbObjectId simpleAddToModelSpace(KtDbDatabase &db, KtDbEntity *entity)
{
    KtDbBlockTable *table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *space = nullptr;
    EXPECT_EQ(table->getAt(L"*Model_Space", space, KtDb::kForWrite, false), Tavo::eOk);
    (void)table->close();
    KtDbObjectId id;
    EXPECT_EQ(space->appendKtDbEntity(id, entity), Tavo::eOk);
    (void)space->close();
    (void)entity->close();
    // The table, the block record and the entity are closed by now, so the id can be opened again
    // for reading, as simpleVertexIds does.
    return id;
}

/// The vertex ids of the resident polyline id, in chain order.
template <class Polyline> std::vector<KtDbObjectId> simpleVertexIds(KtDbObjectId id)
{
    std::vector<KtDbObjectId> ids;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return ids;
    // vertexIterator hands out a raw pointer, so the unique_ptr takes it over and frees it on
    // return.
    std::unique_ptr<KtDbObjectIterator> it(Polyline::cast(object)->vertexIterator());
    for (it->start(); !it->done(); it->step())
        ids.push_back(it->objectId());
    (void)object->close();
    return ids;
}

} // namespace

TEST(PvDoSimpleDisplayObject, RectangleTruncatesTowardZero)
{
    PvDoSimpleDisplayObject object;
    EXPECT_EQ(object.flags(), 0x480u);
    // The value -2.6 tells truncation from rounding down: toward zero it gives -2, while floor
    // would give -3.
    object.addWorldDrawRecord(simpleLine(1.7, -2.6, 10.2, 3.9));
    KtGeExtents3d ext;
    object.getExtents(ext, nullptr);
    EXPECT_EQ(object.rectMin().x, 1);
    EXPECT_EQ(object.rectMin().y, -2);
    EXPECT_EQ(object.rectMax().x, 10);
    EXPECT_EQ(object.rectMax().y, 3);
    // The caller's box also shows the truncated value, -2.0 and not -2.6, so it agrees with the
    // cached integer rectangle.
    EXPECT_EQ(ext.minPoint().y, -2.0);
    EXPECT_TRUE(object.flags() & kPvDoExtentsCached);

    // An object without records is measured through both entry points, which must leave the same
    // rectangle and flag bits behind.
    for (bool viaFlag : {false, true}) {
        SCOPED_TRACE(viaFlag ? "calExtentsAndFlag" : "getExtents");
        PvDoSimpleDisplayObject empty;
        empty.addFlags(kPvDoHighlighted);
        KtGeExtents3d box, rect;
        unsigned int flags = 0;
        if (viaFlag)
            empty.calExtentsAndFlag(box, PvGrMatrix3d(), rect, flags, nullptr, true);
        else
            empty.getExtents(box, nullptr);
        // With nothing to measure, the sampled minimum and maximum both come out as INT_MIN, so a
        // caller can't expect max to exceed min for an empty object.
        EXPECT_EQ(empty.rectMin().x, INT_MIN);
        EXPECT_EQ(empty.rectMax().y, INT_MIN);
        // The mask holds the 0x480 a new object starts with plus the bits 0x46. Any further bit is
        // left unchecked.
        EXPECT_EQ(empty.flags() & 0x4C6u, 0x4C6u);
    }
    // Both inputs lie a fraction beyond the int range, and dropping the fraction brings them
    // exactly onto the limits.
    EXPECT_EQ(PvDoSimpleDisplayObject::truncateToRect(-2147483648.5), INT_MIN);
    EXPECT_EQ(PvDoSimpleDisplayObject::truncateToRect(2147483647.9), INT_MAX);
}

TEST(PvDoSimpleDisplayObject, ALineIsNeverDegradedAndSmallObjectsAre)
{
    PvDoRecordScene scene;
    scene.info.degradeEnabled = true;
    scene.info.smallSizeInDrawing = 3; // a zoomed-out view: 1.5 pixels are 3 drawing units
    PvDoSimpleDisplayObject line;
    line.addWorldDrawRecord(new PvDoTraitRecord);
    // The line spans 1.2 by 1.2 units, well under the limit of 3, yet its one output must be the
    // line itself. The trait record before it adds no output.
    line.addWorldDrawRecord(simpleLine(10, 10, 11.2, 11.2));
    EXPECT_TRUE(line.draw(scene.info, nullptr));
    ASSERT_EQ(scene.renderer.outputs().size(), 1u);

    // A tiny object of three records draws one diagonal of its rectangle instead.
    scene.renderer.calls.clear();
    PvDoSimpleDisplayObject tiny;
    tiny.addWorldDrawRecord(new PvDoTraitRecord);
    // The two lines span 1.6 units at most, under the limit of 3. Drawn in full they would give
    // two outputs, so a single one proves the short form was used.
    tiny.addWorldDrawRecord(simpleLine(20, 20, 21.5, 20.2));
    tiny.addWorldDrawRecord(simpleLine(21.5, 20.2, 20.1, 21.6));
    EXPECT_TRUE(tiny.draw(scene.info, nullptr));
    ASSERT_EQ(scene.renderer.outputs().size(), 1u);
    // scene.info is used again for the next object, so a draw must not leave this mark set in it.
    EXPECT_FALSE(scene.info.degradeDrawn);

    PvDoSimpleDisplayObject none;
    EXPECT_FALSE(none.draw(scene.info, nullptr)) << "no records";
    std::unique_ptr<PvDoDisplayObject> copy(tiny.copy());
    // The copy has a record list of its own, so each object can free its records without touching
    // the other's.
    EXPECT_NE(copy->getDisplyRecordHead(), tiny.getDisplyRecordHead());
    EXPECT_EQ(copy->flags(), tiny.flags());
}

TEST(PvDoSimpleDisplayObject, HighlightedSegmentsArePassedUnlessGrayed)
{
    PvDoRecordScene scene;
    PvDoPlineDisplayObject polyline;
    auto *segment = new PvDoPolyline2dLongSubRecord;
    const KtGePoint3d pts[2] = {{10, 10, 0}, {40, 10, 0}};
    segment->setVertexList(2, pts);
    // No object exists behind 0x5000. The lookup by id further down wraps the same number, and the
    // two need only compare equal.
    segment->setSubPlineId(0x5000);
    polyline.addWorldDrawRecord(simpleLine(10, 20, 40, 20));
    polyline.addWorldDrawRecord(segment);
    polyline.addFlags(kPvDoSubRecordsHighlighted);
    polyline.draw(scene.info, nullptr);
    // The plain line is the single output: with kPvDoSubRecordsHighlighted set, the segment is
    // passed over.
    EXPECT_EQ(scene.renderer.outputs().size(), 1u);
    polyline.addFlags(kPvDoGrayed);
    polyline.draw(scene.info, nullptr);
    // The recorded calls are not cleared between the draws, so the 3 is the 1 from before plus
    // both records, now that the gray flag lets the segment through.
    EXPECT_EQ(scene.renderer.outputs().size(), 3u);

    PvVector<PvDoDisplayRecord *> records;
    // Sub-indices count from 1. With one segment in the list, 0 and 2 both fall outside and must
    // leave the vector empty.
    EXPECT_FALSE(polyline.getRecordsWithSubIdx(0, records));
    EXPECT_FALSE(polyline.getRecordsWithSubIdx(2, records));
    EXPECT_TRUE(records.isEmpty());
    EXPECT_TRUE(polyline.getRecordsWithSubIdx(1, records));
    EXPECT_EQ(records.length(), 1);
    EXPECT_TRUE(
            polyline.getRecordsWithId(KtDbObjectId(reinterpret_cast<KtDbStub *>(0x5000)), records));
    // Matches are appended to the caller's vector and not put in place of its contents: the same
    // segment found a second time raises the length from 1 to 2.
    EXPECT_EQ(records.length(), 2);
    EXPECT_FALSE(polyline.getRecordsWithId(KtDbObjectId(), records));
}

TEST(PvDoSimpleDisplayObject, IsSimpleDrawableTakesExactClassesOnly)
{
    PvDoTestDrawing drawing;
    KtDbLine line;
    EXPECT_TRUE(PvDoSimpleDisplayObject::isSimpleDrawable(&line));
    KtDbLayerTableRecord layer;
    EXPECT_FALSE(PvDoSimpleDisplayObject::isSimpleDrawable(&layer));
    EXPECT_FALSE(PvDoSimpleDisplayObject::isSimpleDrawable(nullptr));
    // A kind taken by its registered name; the raster image it derives from is not simple.
    KtDbWipeout wipeout;
    EXPECT_TRUE(PvDoSimpleDisplayObject::isSimpleDrawable(&wipeout));
    KtDbRasterImage image;
    EXPECT_FALSE(PvDoSimpleDisplayObject::isSimpleDrawable(&image));
}

TEST(PvDoPlineDegradeRecord, CentreLineWhileThinnerThanAPixelAndAHalf)
{
    PvDoRecordScene scene;
    PvDoSimpleDisplayObject owner;
    auto *degrade = new PvDoPlineDegrade2dDoubleRecord;
    owner.addWorldDrawRecord(degrade);
    owner.addWorldDrawRecord(simpleLine(0, 5, 9, 5)); // the wide geometry
    const KtGePoint3d centre[2] = {{0, 5, 0}, {9, 5, 0}};
    degrade->setMaxWidth(0.5);
    // A true result lets the replay go on to the wide geometry. Without points there is no centre
    // line to draw in its place.
    EXPECT_TRUE(degrade->draw(scene.info)) << "no points yet";
    degrade->setVertexList(2, centre);
    degrade->setSkipRecord(owner.getDisplyRecordTail());
    EXPECT_EQ(degrade->getSkipRecord(), owner.getDisplyRecordTail());

    // An odd pen width of 7 shows two things below: the centre line is drawn at width 1, and the
    // old width is put back afterwards.
    scene.renderer.penWidth = 7;
    // The comparison is strict. A width of 0.5 is below 0.6, so the centre line is drawn and false
    // is returned; at 0.5 against 0.5 the wide geometry stays and no output is added.
    scene.info.worldPixelSize = 0.6;
    EXPECT_FALSE(degrade->draw(scene.info));
    ASSERT_EQ(scene.renderer.outputs().size(), 1u);
    EXPECT_EQ(scene.renderer.outputs()[0].width, 1);
    EXPECT_EQ(scene.renderer.penWidth, 7);
    scene.info.worldPixelSize = 0.5;
    EXPECT_TRUE(degrade->draw(scene.info));
    EXPECT_EQ(scene.renderer.outputs().size(), 1u);

    std::unique_ptr<PvDoDisplayRecord> copy(degrade->copy());
    EXPECT_EQ(static_cast<PvDoPlineDegrade2dDoubleRecord *>(copy.get())->maxWidth(), 0.5);
    EXPECT_EQ(copy->pointCount(), 2);

    PvDoPlineDegrade3dRecord solid;
    solid.setVertexList(2, centre);
    solid.addFlag(kPvDoSelectionGeom);
    scene.info.worldPixelSize = 5;
    EXPECT_TRUE(solid.draw(scene.info)) << "selection geometry outside render mode 3";
}

// A vertex's sub-polyline index is its place in its 2D or 3D polyline, counted from 1.
TEST(PvDoPlineDisplayObject, AVertexIndexCountsFromOneInEitherPolyline)
{
    PvDoTestDrawing drawing;
    KtArray<KtGePoint3d> run;
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(5, 0, 0), KtGePoint3d(5, 5, 1)})
        run.append(p);
    const KtDbObjectId line = drawing.addLine();

    const struct
    {
        const char *name;
        std::vector<KtDbObjectId> vertices;
    } cases[] = {
            {"2D", simpleVertexIds<KtDb2dPolyline>(simpleAddToModelSpace(
                           *drawing.db, new KtDb2dPolyline(KtDb::kSimplePoly2d, run)))},
            {"3D", simpleVertexIds<KtDb3dPolyline>(simpleAddToModelSpace(
                           *drawing.db, new KtDb3dPolyline(KtDb::kSimplePoly3d, run)))},
    };

    PvDoPlineDisplayObject object;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // simpleVertexIds returns an empty list when the polyline can't be opened, and the loop
        // below would then pass without checking anything.
        ASSERT_EQ(c.vertices.size(), 3u);
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            int index = 0;
            EXPECT_TRUE(object.getSubIdxWithId(c.vertices[i], index));
            EXPECT_EQ(index, int(i) + 1);
        }
    }
    // An object that no polyline owns has no index.
    int index = -7;
    EXPECT_FALSE(object.getSubIdxWithId(line, index));
    // A failed lookup leaves the caller's variable alone. The value -7 could not come from a count
    // that starts at 1.
    EXPECT_EQ(index, -7);
}
