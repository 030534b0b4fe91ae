// Wires, wire lists and silhouettes: their DWG records, counts read from files, and the wires
// built from modeler edges.

#include "KtDbDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbViewportTable.h"
#include "KtGeMatrix3d.h"
#include "KtGiDummyViewport.h"
#include "KtRxModuleGlobal.h"
#include "PvDbMemoryTestFiler.h"
#include "PvModelerWires.h"
#include "PvPlanarTestDraw.h"
#include "PvWiresFakeModeler.h"

#include <gtest/gtest.h>

namespace {

// Stores its data like the base filer; only the type it reports differs, and wrWire decides by
// that type how much of its colour to file.
class WireUndoFiler : public PvDbMemoryTestFiler
{
public:
    int filerType() const override { return KtDb::kUndoFiler; }
};

/// One wire record as a file holds it: kind 1, two points, no transform.
void writeWireRecord(KtDbDwgFiler &filer, int marker, unsigned short colorIndex)
{
    (void)filer.writeUInt8(1);
    (void)filer.writeInt32(marker);
    (void)filer.writeUInt16(colorIndex);
    (void)filer.writeInt32(-1);
    (void)filer.writeUInt16(2);
    (void)filer.writePoint3d(KtGePoint3d(0, 0, 0));
    (void)filer.writePoint3d(KtGePoint3d(1, 2, 3));
    (void)filer.writeBool(false);
}

} // namespace

TEST(PvModelerWire, FiledColourIndexAndMarkerAreBroughtInRange)
{
    struct Case
    {
        int marker;
        unsigned short color;
        // Marker and colour index expected after reading, which differ from the written ones where
        // the file's value is out of range.
        int markerRead;
        short colorRead;
    };

    // A positive marker is negated, so 5 becomes -5 and 1 becomes -1, while 0 and negative markers
    // stay. A colour index above 256 becomes 256, as 300 and 65535 show; 256 itself and 7 pass
    // unchanged.
    const Case cases[] = {{5, 300, -5, 256}, {-3, 256, -3, 256}, {0, 7, 0, 7}, {1, 65535, -1, 256}};
    for (const Case &c : cases) {
        PvDbMemoryTestFiler filer;
        writeWireRecord(filer, c.marker, c.color);
        // The record was written into this same filer, so it has to go back to the start before
        // reading.
        filer.rewindForRead();
        wrWire wire;
        ASSERT_EQ(wire.dwgIn(&filer), Tavo::eOk);
        EXPECT_EQ(wire.marker(), c.markerRead) << c.marker;
        EXPECT_EQ(wire.color().colorIndex(), c.colorRead) << c.color;
        EXPECT_EQ(wire.kind(), wrWire::kPolyline);
        ASSERT_EQ(wire.points().length(), 2);
        EXPECT_TRUE(wire.points()[1].isEqualTo(KtGePoint3d(1, 2, 3)));
    }
}

TEST(PvModelerWire, RecordRoundTripKeepsPointsTransformAndUndoColour)
{
    wrWire wire;
    const KtGePoint3d points[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    wire.polyline(3, points);
    // Already negative, so reading does not change it and the round trip can compare it directly.
    wire.setMarker(-4);
    KtCmEntityColor color;
    (void)color.setRGB(10, 20, 30);
    wire.setColor(color);

    // The undo filer keeps the whole colour word; a file filer the index only.
    WireUndoFiler undo;
    TavoSpaEntityList table;
    ASSERT_EQ(wire.dwgOut(&undo, table), Tavo::eOk);
    undo.rewindForRead();
    wrWire back;
    ASSERT_EQ(back.dwgIn(&undo), Tavo::eOk);
    EXPECT_EQ(back.color().color(), color.color());
    EXPECT_EQ(back.marker(), -4);
    ASSERT_EQ(back.points().length(), 3);
    EXPECT_TRUE(back.points()[2].isEqualTo(KtGePoint3d(1, 1, 0)));
    EXPECT_EQ(back.transform(), nullptr);
    // The wire keeps no modeler edge, so filing it adds nothing to the edge table.
    EXPECT_TRUE(table.isEmpty());

    PvDbMemoryTestFiler file;
    ASSERT_EQ(wire.dwgOut(&file, table), Tavo::eOk);
    file.rewindForRead();
    // Reads into a wire that already holds the undo record, so the colour checked next must come
    // from the second record.
    ASSERT_EQ(back.dwgIn(&file), Tavo::eOk);
    EXPECT_EQ(back.color().colorIndex(), color.colorIndex());
    // The colour was set by RGB, and a file record carries just an index, so the index agrees
    // while the full colour word does not come back.
    EXPECT_NE(back.color().color(), color.color());
}

TEST(PvModelerWire, BrokenRecordsLeaveNoHalfList)
{
    // A wire count far beyond the data left.
    {
        PvDbMemoryTestFiler filer;
        (void)filer.writeBool(true);
        (void)filer.writeInt32(1000000);
        // A single record follows the announced million, so the count has to be refused against
        // the data left.
        writeWireRecord(filer, -1, 1);
        filer.rewindForRead();
        wrWiresCache cache;
        EXPECT_EQ(cache.dwgIn(&filer), Tavo::eDwgObjectImproperlyRead);
        EXPECT_FALSE(cache.isPresent());
        EXPECT_EQ(cache.length(), 0);
    }
    // Two wires announced, one there.
    {
        PvDbMemoryTestFiler filer;
        (void)filer.writeBool(true);
        (void)filer.writeInt32(2);
        writeWireRecord(filer, -1, 1);
        // The cut of three bytes falls into the second record. The first wire can be read whole
        // and must still be dropped when the second one fails.
        writeWireRecord(filer, -1, 1);
        (void)filer.buffer().truncate(filer.buffer().length() - 3);
        filer.rewindForRead();
        wrWiresCache cache;
        // Which error comes back is left open here; what matters is that the failure is reported
        // and the cache ends up empty and not present.
        EXPECT_NE(cache.dwgIn(&filer), Tavo::eOk);
        EXPECT_FALSE(cache.isPresent());
        EXPECT_EQ(cache.length(), 0);
    }
    // A point count beyond the data left.
    {
        PvDbMemoryTestFiler filer;
        (void)filer.writeUInt8(4);
        (void)filer.writeInt32(-1);
        (void)filer.writeUInt16(1);
        (void)filer.writeInt32(-1);
        (void)filer.writeUInt16(60000);
        (void)filer.writePoint3d(KtGePoint3d(1, 1, 1));
        filer.rewindForRead();
        wrWire wire;
        // 60000 points are announced and one is there. The count is checked against the remaining
        // data, as the wire count is above.
        EXPECT_EQ(wire.dwgIn(&filer), Tavo::eDwgObjectImproperlyRead);
        EXPECT_TRUE(wire.points().isEmpty());
        // The kind byte in the record was 4, but a refused record leaves the wire without kind or
        // points.
        EXPECT_EQ(wire.kind(), wrWire::kNothing);
    }
    // A negative silhouette count, and a kind this system does not know.
    {
        PvDbMemoryTestFiler filer;
        (void)filer.writeInt32(-1);
        filer.rewindForRead();
        wrSilhouetteCache silhouettes;
        // A negative count is refused with the same error as one that is too large, and the cache
        // stays empty.
        EXPECT_EQ(silhouettes.dwgIn(&filer), Tavo::eDwgObjectImproperlyRead);
        EXPECT_EQ(silhouettes.length(), 0);

        PvDbMemoryTestFiler odd;
        writeWireRecord(odd, -1, 1);
        // The kind is the first byte that writeWireRecord() writes, so this turns the 1 into an
        // unknown 9 and leaves the rest of the record valid.
        odd.buffer().data()[0] = 9;
        odd.rewindForRead();
        wrWire wire;
        // An unknown kind is no reading error: the record is accepted and the wire becomes
        // kNothing, a kind for which no figure is drawn.
        ASSERT_EQ(wire.dwgIn(&odd), Tavo::eOk);
        EXPECT_EQ(wire.kind(), wrWire::kNothing);
    }
}

TEST(PvModelerWire, SilhouetteNumberWidthFollowsTheVersion)
{
    wrSilhouette silhouette;
    silhouette.setViewportNumber(3);
    silhouette.setView(KtGePoint3d(0, 0, 10), KtGePoint3d(0, 0, 0), KtGeVector3d(0, 1, 0), true);
    auto *wire = new wrWire();
    wire->circle(KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 0), KtGePoint3d(-1, 0, 0));
    silhouette.appendWire(wire);

    long long lengths[2] = {0, 0};
    // The two versions lie on either side of the change in width of the viewport number.
    const KtDb::KtDbDwgVersion versions[2] = {KtDb::kDwgAC1021, KtDb::kDwgAC1024};
    for (int i = 0; i < 2; ++i) {
        PvDbMemoryTestFiler filer;
        // Set before writing and left alone for reading, since both directions choose the width of
        // the number by it.
        filer.m_version = versions[i];
        TavoSpaEntityList table;
        ASSERT_EQ(silhouette.dwgOut(&filer, table), Tavo::eOk);
        lengths[i] = filer.tell();
        filer.rewindForRead();
        wrSilhouette back;
        ASSERT_EQ(back.dwgIn(&filer), Tavo::eOk);
        // Reading must end exactly where writing did. A viewport number read in the wrong width
        // would shift each field after it.
        EXPECT_EQ(filer.tell(), lengths[i]);
        EXPECT_EQ(back.viewportNumber(), 3u);
        EXPECT_TRUE(back.isPerspective());
        EXPECT_TRUE(back.isValid());
        EXPECT_TRUE(back.cameraLocation().isEqualTo(KtGePoint3d(0, 0, 10)));
        ASSERT_EQ(back.wires().length(), 1);
        EXPECT_EQ(back.wires()[0]->kind(), wrWire::kCircle);
    }
    // The in-memory filer writes 3 in one byte as a 32-bit number and in two as a 64-bit one.
    EXPECT_EQ(lengths[1], lengths[0] + 1);
}

// Builds wires straight from modeler edges. The arguments are the edge, the deviation, the default
// colour, the marker and whether the wire takes the edge over; the kind of the edge decides the
// kind of the wire.
TEST(PvModelerWire, WiresFromEdgesTakeTheirShape)
{
    // Declared before the wires so that it is destroyed after them: a wire that kept its edge
    // deletes it through the modeler.
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    KtCmEntityColor color;
    (void)color.setColorIndex(3);

    wrWire line(m.edge(PvWiresFakeEntity::kLine, {{0, 0, 0}, {2, 0, 0}})->handle(), 0.1, color, 7,
                false);
    EXPECT_EQ(line.kind(), wrWire::kPolyline);
    EXPECT_EQ(line.points().length(), 2);
    EXPECT_EQ(line.marker(), 7);
    EXPECT_EQ(line.color().colorIndex(), 3);

    PvWiresFakeEntity *red = m.edge(PvWiresFakeEntity::kCircle, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    // A colour on the edge itself wins over the one passed in, so the circle gets index 1 instead
    // of 3.
    red->hasColor = true;
    (void)red->color.setColorIndex(1);
    wrWire circle(red->handle(), 0.1, color, 1, true);
    EXPECT_EQ(circle.kind(), wrWire::kCircle);
    EXPECT_EQ(circle.color().colorIndex(), 1);
    // Kept only for curves: this edge is released.
    EXPECT_EQ(circle.edge(), nullptr);
    // Just the circle's edge is counted. The line was built with the last argument false, which
    // leaves its edge alone.
    EXPECT_EQ(m.deleted, 1);

    // The points are the same three as for the circle, so the different kind comes from the edge
    // and not from its geometry.
    wrWire arc(m.edge(PvWiresFakeEntity::kArc, {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}})->handle(), 0.1,
               color, 1, false);
    EXPECT_EQ(arc.kind(), wrWire::kArc);

    PvWiresFakeEntity *curve = m.edge(PvWiresFakeEntity::kCurve);
    // The number of points the fake answers when it is asked how finely to tessellate the curve.
    curve->pointCount = 17;
    {
        wrWire kept(curve->handle(), 0.1, color, 1, true);
        EXPECT_EQ(kept.kind(), wrWire::kCurve);
        EXPECT_EQ(kept.points().length(), 17);
        EXPECT_EQ(kept.edge(), curve->handle());

        // A copy keeps a copy of the edge.
        wrWire copy(kept);
        EXPECT_NE(copy.edge(), nullptr);
        EXPECT_NE(copy.edge(), kept.edge());
    }
    // One deletion from the circle plus two at the end of the block, for the edge of kept and for
    // the copy's own. If the copy shared its edge, the same entity would be deleted twice.
    EXPECT_EQ(m.deleted, 3);

    wrWire skipped(m.edge(PvWiresFakeEntity::kSkipped)->handle(), 0.1, color, 1, false);
    EXPECT_EQ(skipped.kind(), wrWire::kNothing);
    wrWire bare(m.edge(PvWiresFakeEntity::kNoGeometry)->handle(), 0.1, color, 1, false);
    // An edge without geometry still counts as a curve, with an empty point list, whereas a
    // skipped edge gives kNothing.
    EXPECT_EQ(bare.kind(), wrWire::kCurve);
    EXPECT_TRUE(bare.points().isEmpty());
}

TEST(PvModelerWire, TessellationCountsOutsideTheRangeAreSampledEvenly)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;

    struct Case
    {
        // What the modeler answers as its point count, and how many points the wire must then ask
        // for.
        int answer;
        int sampled;
    };

    // -1: the modeler fails, taken as 2000.
    const Case cases[] = {{2, 2}, {1999, 1999}, {2000, 2000}, {1, 2}, {0, 2}, {-1, 2000}};
    for (const Case &c : cases) {
        PvWiresFakeEntity *curve = m.edge(PvWiresFakeEntity::kCurve);
        curve->pointCount = c.answer;
        wrWire wire(curve->handle(), 0.1, KtCmEntityColor(), -1, false);
        // Checks the number requested from the modeler; the next line checks the number of points
        // that reach the wire.
        EXPECT_EQ(m.lastPointsAsked, c.sampled) << c.answer;
        EXPECT_EQ(wire.points().length(), c.sampled) << c.answer;
    }
}

TEST(PvModelerWire, KeptEdgeIsFiledByIndexAndRestoredFromTheTable)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    PvWiresFakeEntity *curve = m.edge(PvWiresFakeEntity::kCurve);
    wrWiresCache cache;
    TavoSpaEntityList edges;
    edges.append(curve->handle());
    // The first of the last two flags makes the wire keep its edge, which is what lets it be filed
    // by index instead of by points.
    ASSERT_TRUE(cache._genEdgeAcisData(edges, KtCmEntityColor(), 0.5, -1, -1, nullptr, nullptr,
                                       true, false));
    ASSERT_TRUE(cache.isPresent());
    EXPECT_EQ(cache.deviation(), 0.5);
    // A transform since tessellation is filed with the wire.
    KtGeMatrix3d move;
    move.setToTranslation(KtGeVector3d(0, 5, 0));
    cache._transformBy(move);
    // The wire keeps the movement as a matrix of its own, because points tessellated again from
    // the edge would otherwise lose it.
    ASSERT_NE(cache.wires()[0]->transform(), nullptr);

    PvDbMemoryTestFiler filer;
    TavoSpaEntityList table;
    ASSERT_EQ(cache.dwgOut(&filer, table), Tavo::eOk);
    ASSERT_EQ(table.length(), 1);
    // The table receives the edge itself, while the wire record holds just its position there, 0
    // for this first one.
    EXPECT_EQ(table[0], curve->handle());

    filer.rewindForRead();
    wrWiresCache back;
    ASSERT_EQ(back.dwgIn(&filer), Tavo::eOk);
    ASSERT_EQ(back.length(), 1);
    const wrWire &wire = *back.wires()[0];
    EXPECT_EQ(wire.edgeIndex(), 0);
    // No points are filed for a wire with a kept edge; they have to be tessellated again after
    // loading.
    EXPECT_TRUE(wire.points().isEmpty());
    ASSERT_NE(wire.transform(), nullptr);
    EXPECT_TRUE(wire.transform()->isEqualTo(move));

    // Stands in for the edge as it would be read back: a different entity from the one filed, at
    // the same position in the list.
    PvWiresFakeEntity *restored = m.edge(PvWiresFakeEntity::kCurve);
    restored->pointCount = 5;
    TavoSpaEntityList read;
    read.append(restored->handle());
    back._setEdgeEntDataFromMap(read);
    EXPECT_EQ(back.wires()[0]->edge(), restored->handle());
    // The wire now owns the edge, and its slot in the list is cleared so that the edge does not
    // have two owners.
    EXPECT_EQ(read[0], nullptr);
    // The first regeneration gives the points again, moved by the filed transform.
    back._regenAcisEdgeData(TavoSpaEntityList(), 0.5);
    ASSERT_EQ(back.wires()[0]->points().length(), 5);
    // The fake's first point is the origin, so the filed translation of (0, 5, 0) puts it at (0,
    // 5, 0).
    EXPECT_TRUE(back.wires()[0]->points()[0].isEqualTo(KtGePoint3d(0, 5, 0)));
}

TEST(PvModelerWire, PresentCacheWithoutWiresKeepsItsCount)
{
    // Drawings hold an isoline cache that is present with no wires as true and count 0; a
    // cache never generated is false alone.
    for (const bool present : {true, false}) {
        wrWiresCache cache;
        cache.setPresent(present);
        PvDbMemoryTestFiler filer;
        TavoSpaEntityList table;
        ASSERT_EQ(cache.dwgOut(&filer, table), Tavo::eOk);
        filer.rewindForRead();
        // Starts as the opposite of the expected value, so a read that leaves it untouched would
        // show.
        bool flag = !present;
        ASSERT_EQ(filer.readBool(&flag), Tavo::eOk);
        EXPECT_EQ(flag, present);
        int count = -1;
        // The count is in the record only behind a true flag. Reading it after a false one would
        // run past the data.
        if (present) {
            ASSERT_EQ(filer.readInt32(&count), Tavo::eOk);
            EXPECT_EQ(count, 0);
        }

        // The checks above consumed the record, so the cache reads it again from the start.
        filer.rewindForRead();
        wrWiresCache back;
        ASSERT_EQ(back.dwgIn(&filer), Tavo::eOk);
        EXPECT_EQ(back.isPresent(), present);
        EXPECT_EQ(back.length(), 0);
    }
}

TEST(PvModelerWire, RefusedRegenerationKeepsTheFiledPoints)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    PvDbMemoryTestFiler filer;
    (void)filer.writeBool(true);
    (void)filer.writeInt32(1);
    writeWireRecord(filer, -1, 1);
    filer.rewindForRead();
    wrWiresCache cache;
    ASSERT_EQ(cache.dwgIn(&filer), Tavo::eOk);
    // The record was filed as a polyline of two points; as a curve the wire matches the kind that
    // an edge without geometry gives.
    cache.wires()[0]->setKind(wrWire::kCurve);
    PvWiresFakeEntity *bare = m.edge(PvWiresFakeEntity::kNoGeometry);
    TavoSpaEntityList edges;
    edges.append(bare->handle());
    cache._regenAcisEdgeData(edges, 0.25);
    // The edge yields no points, so the two from the file stay instead of being replaced by an
    // empty list.
    EXPECT_EQ(cache.wires()[0]->points().length(), 2);
    // The new deviation is recorded although the points were not replaced.
    EXPECT_EQ(cache.deviation(), 0.25);
}

TEST(PvModelerWire, SilhouetteWiresCarryTheirFaceMarker)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    PvWiresFakeEntity *body = m.make(PvWiresFakeEntity::kBody);
    PvWiresFakeEntity *shell =
            m.make(PvWiresFakeEntity::kShell, m.make(PvWiresFakeEntity::kLump, body));
    // The three faces give 2, 0 and 1 silhouette edges, hence three wires in all.
    m.make(PvWiresFakeEntity::kFace, shell)->silhouetteEdges = 2;
    m.make(PvWiresFakeEntity::kFace, shell)->silhouetteEdges = 0;
    m.make(PvWiresFakeEntity::kFace, shell)->silhouetteEdges = 1;

    wrSilhouette silhouette;
    silhouette.setView(KtGePoint3d(0, 0, 5), KtGePoint3d(0, 0, 0), KtGeVector3d(0, 1, 0), false);
    silhouette.genAcisEdgeDataFromSilh(body->handle(), nullptr, KtCmEntityColor(), 0.3);
    ASSERT_EQ(silhouette.wires().length(), 3);
    EXPECT_EQ(silhouette.wires()[0]->marker(), -1);
    EXPECT_EQ(silhouette.wires()[1]->marker(), -1);
    // The marker is the negated one-based number of the face. The second face has no wire but
    // still counts, so the third face gives -3 and not -2.
    EXPECT_EQ(silhouette.wires()[2]->marker(), -3);
    EXPECT_NE(silhouette.wires()[2]->edge(), nullptr);
    EXPECT_TRUE(silhouette.isValid());
    // The module's drawing option is 0 while it works and given back after.
    EXPECT_EQ(m.optionDuringSilhouette, 0);
    EXPECT_EQ(m.option, 7);

    // The state is compared by view direction, up vector and projection. Looking from (0, 0, 5) to
    // the origin gives the direction (0, 0, -1).
    EXPECT_TRUE(silhouette.isSameState(KtGeVector3d(0, 0, -1), KtGeVector3d(0, 1, 0), false));
    EXPECT_FALSE(silhouette.isSameState(KtGeVector3d(0, 0, -1), KtGeVector3d(0, 1, 0), true));
    // A tilt of one thousandth already counts as another view.
    EXPECT_FALSE(silhouette.isSameState(KtGeVector3d(0, 1e-3, -1).normal(), KtGeVector3d(0, 1, 0),
                                        false));

    // A face that cannot have a silhouette empties it.
    m.make(PvWiresFakeEntity::kFace, shell)->silhouetteEdges = -1;
    // The first three faces could still give their wires, but one failing face leaves the whole
    // silhouette empty and invalid instead of partly filled.
    silhouette.genAcisEdgeDataFromSilh(body->handle(), nullptr, KtCmEntityColor(), 0.3);
    EXPECT_TRUE(silhouette.wires().isEmpty());
    EXPECT_FALSE(silhouette.isValid());
}

TEST(PvModelerWire, SilhouetteCacheRenumbersTransformsAndColours)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    wrSilhouetteCache cache;
    // Viewports 0, 1 and 2, the last one in perspective, so that the transform below meets both
    // projections.
    for (std::uint32_t i = 0; i < 3; ++i) {
        auto *silhouette = new wrSilhouette();
        silhouette->setViewportNumber(i);
        silhouette->setView(KtGePoint3d(0, 0, 5), KtGePoint3d(0, 0, 0), KtGeVector3d(0, 1, 0),
                            i == 2);
        auto *wire = new wrWire();
        const KtGePoint3d ends[2] = {{0, 0, 0}, {1, 0, 0}};
        wire->polyline(2, ends);
        silhouette->appendWire(wire);
        (void)silhouette->_genEdgeAcisData(TavoSpaEntityList(), KtCmEntityColor(), 0.5, -1, 0,
                                           nullptr, nullptr, true, true);
        cache.append(silhouette);
    }
    EXPECT_EQ(cache.find(1u), cache.silhouettes()[1]);
    // None of the three has a viewport id yet, but a null id must not match them.
    EXPECT_EQ(cache.find(KtDbObjectId()), nullptr);
    EXPECT_EQ(cache.numOfValidForDwgSilhouettes(), 3);

    // A perspective silhouette cannot follow a transform; the others move.
    KtGeMatrix3d scale;
    scale.setToScaling(2.0);
    cache.transformBy(scale);
    EXPECT_TRUE(cache.silhouettes()[0]->isValid());
    // A deviation is a length, so scaling by 2 takes it from 0.5 to 1.0 along with the points.
    EXPECT_EQ(cache.silhouettes()[0]->deviation(), 1.0);
    EXPECT_TRUE(cache.silhouettes()[0]->wires()[0]->points()[1].isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_FALSE(cache.silhouettes()[2]->isValid());
    EXPECT_TRUE(cache.silhouettes()[2]->wires().isEmpty());
    // With this answer from the fake modeler, the same scaling invalidates a parallel silhouette
    // too.
    m.keeps = false;
    cache.transformBy(scale);
    EXPECT_FALSE(cache.silhouettes()[0]->isValid());

    KtCmEntityColor color;
    (void)color.setColorIndex(2);
    cache.setColor(color);
    EXPECT_TRUE(cache.silhouettes()[1]->isColorChanged());

    cache.silhouettes()[1]->setViewportNumber(wrSilhouetteCache::kNoViewport);
    // Remembered by address, because removing the middle silhouette moves this one from index 2 to
    // index 1.
    wrSilhouette *last = cache.silhouettes()[2];
    cache.clearUnusedCacheItems();
    // Silhouettes 0 and 2 are invalid by now and still stay: clearing goes by the missing viewport
    // number, not by validity.
    ASSERT_EQ(cache.length(), 2);
    EXPECT_EQ(cache.silhouettes()[1], last);
    cache.clearViewportIDs();
    // With their viewports cleared, the remaining silhouettes all count as unused.
    cache.clearUnusedCacheItems();
    EXPECT_EQ(cache.length(), 0);

    cache.setChanged();
    EXPECT_FALSE(cache.isUnchanged());
    // Invalidating also resets the changed mark and leaves the viewport ids to be looked up again.
    cache.invalidateCache();
    EXPECT_TRUE(cache.isUnchanged());
    EXPECT_TRUE(cache.viewportIdsPending());
}

TEST(PvModelerWire, SilhouettesAreNumberedByTheViewportsOfModelSpace)
{
    // The class system is global to the process, so it is started only if nothing before this test
    // has done so.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    KtDbDatabase db(true, true);
    // The numbers refer to the viewport table of model space, so the drawing must be in that mode.
    ASSERT_TRUE(db.tilemode());
    KtDbObjectId first;
    {
        KtDbViewportTable *table = nullptr;
        ASSERT_EQ(db.getViewportTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbViewportTableIterator *iterator = nullptr;
        ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
        ASSERT_FALSE(iterator->done()) << "a new drawing has its active viewport";
        ASSERT_EQ(iterator->getRecordId(first), Tavo::eOk);
        // newIterator() leaves the iterator to the caller, who deletes it before the table is
        // closed.
        delete iterator;
        (void)table->close();
    }
    wrSilhouetteCache cache;
    auto *known = new wrSilhouette();
    known->setViewportNumber(0);
    cache.append(known);
    auto *gone = new wrSilhouette();
    // A number that no viewport of the new drawing has, so no id can be found for it.
    gone->setViewportNumber(40);
    cache.append(gone);

    cache.setupViewPortsObjectId(&db);
    EXPECT_FALSE(cache.viewportIdsPending());
    // Numbers follow the order of the viewport table: 0 is the first record its iterator gives.
    EXPECT_EQ(known->viewportId(), first);
    EXPECT_TRUE(gone->viewportId().isNull());
    EXPECT_EQ(cache.find(first), known);

    // Unchanged: a save keeps the list as it is.
    cache.prepareCacheForSave(&db);
    EXPECT_EQ(cache.length(), 2);
    // Once the cache is marked as changed, the save preparation drops the silhouette without a
    // viewport and keeps the known one under its number 0.
    cache.setChanged();
    cache.prepareCacheForSave(&db);
    ASSERT_EQ(cache.length(), 1);
    EXPECT_EQ(cache.silhouettes()[0], known);
    EXPECT_EQ(known->viewportNumber(), 0u);
}

namespace {

/// A viewport of a settable camera and deviation.
class WireTestViewport : public KtGiDummyViewport
{
public:
    KtGePoint3d location{0, 0, 10};
    KtGePoint3d target{0, 0, 0};
    KtGeVector3d up{0, 1, 0};
    bool perspective = false;

    void getCameraLocation(KtGePoint3d &point) const override { point = location; }

    void getCameraTarget(KtGePoint3d &point) const override { point = target; }

    void getCameraUpVector(KtGeVector3d &vector) const override { vector = up; }

    bool isPerspective() const override { return perspective; }
};

class WireTestViewportDraw : public PvPlanarViewportDraw
{
public:
    // Mutable because viewport() is const but returns a reference that can be modified.
    mutable WireTestViewport camera;
    double curveDeviation = 0.1;

    KtGiViewport &viewport() const override { return camera; }

    double deviation(KtGiDeviationType, const KtGePoint3d &) const override
    {
        // The same value for each type and point, so a test simulates zooming by changing one
        // field.
        return curveDeviation;
    }
};

} // namespace

TEST(PvModelerWire, SilhouetteFollowsViewAndDeviation)
{
    PvWiresFakeModelerScope scope;
    PvWiresFakeModeler &m = scope.modeler;
    PvWiresFakeEntity *body = m.make(PvWiresFakeEntity::kBody);
    m.make(PvWiresFakeEntity::kFace,
           m.make(PvWiresFakeEntity::kShell, m.make(PvWiresFakeEntity::kLump, body)));
    WireTestViewportDraw draw;
    wrSilhouette silhouette;
    // The point at which the deviation is asked for; this draw answers the same everywhere.
    const KtGePoint3d center;

    ASSERT_TRUE(silhouette.genAcisEdgeData(body->handle(), &draw, KtCmEntityColor(), center));
    EXPECT_TRUE(silhouette.isValid());
    EXPECT_EQ(silhouette.wires().length(), 1);
    EXPECT_EQ(silhouette.deviation(), 0.1);
    EXPECT_EQ(m.silhouetteCalls, 1);
    EXPECT_EQ(m.bulletinsDeleted, 1);

    // A zoom within 20 % keeps the points; a larger one tessellates the kept edges again.
    m.lastPointsAsked = 0;
    // 0.11 is 10 % off the stored 0.1. The stored value is not updated, so several small zooms in
    // a row are measured against the deviation the points were made with and cannot add up
    // unnoticed.
    draw.curveDeviation = 0.11;
    ASSERT_TRUE(silhouette.genAcisEdgeData(body->handle(), &draw, KtCmEntityColor(), center));
    EXPECT_EQ(m.lastPointsAsked, 0);
    EXPECT_EQ(silhouette.deviation(), 0.1);
    draw.curveDeviation = 0.5;
    ASSERT_TRUE(silhouette.genAcisEdgeData(body->handle(), &draw, KtCmEntityColor(), center));
    // New points were requested while the silhouette count stays at 1: the kept edges are sampled
    // again without the costlier computation of the silhouette.
    EXPECT_EQ(m.lastPointsAsked, 10);
    EXPECT_EQ(silhouette.deviation(), 0.5);
    EXPECT_EQ(m.silhouetteCalls, 1);

    // A turned view is computed again.
    draw.camera.up = KtGeVector3d(1, 0, 0);
    ASSERT_TRUE(silhouette.genAcisEdgeData(body->handle(), &draw, KtCmEntityColor(), center));
    EXPECT_EQ(m.silhouetteCalls, 2);
    EXPECT_TRUE(silhouette.cameraUpVector().isEqualTo(KtGeVector3d(1, 0, 0)));

    // In perspective a moved camera is a new view even along the same direction.
    draw.camera.perspective = true;
    // The switch of projection alone makes a new view, though camera, target and up vector are
    // unchanged.
    ASSERT_TRUE(silhouette.genAcisEdgeData(body->handle(), &draw, KtCmEntityColor(), center));
    EXPECT_EQ(m.silhouetteCalls, 3);
    // The same perspective view again reuses the result, so the count stays at 3.
    ASSERT_TRUE(silhouette.genAcisEdgeData(body->handle(), &draw, KtCmEntityColor(), center));
    EXPECT_EQ(m.silhouetteCalls, 3);
    draw.camera.location = KtGePoint3d(0, 0, 20);
    ASSERT_TRUE(silhouette.genAcisEdgeData(body->handle(), &draw, KtCmEntityColor(), center));
    EXPECT_EQ(m.silhouetteCalls, 4);
    // Each computation replaces the wires of the one before; after four of them the single face
    // still has one wire.
    EXPECT_EQ(silhouette.wires().length(), 1);
}
