// The entity records of R12 files as the loader turns them into database entities: framing,
// skipped and deleted records, the classes that inserts, polylines, vertices and dimensions
// become, extended data, jumps between sections, and damaged records.
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDb3dPolyline.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDimensionImp.h"
#include "KtDbExtents.h"
#include "KtDbFaceRecord.h"
#include "KtDbLine.h"
#include "KtDbMInsertBlock.h"
#include "KtDbObjectIterator.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbVXTableRecord.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtDbXData.h"
#include "KtGiWorldDrawForExtent.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvDwgR12TestFile.h"
#include "PvDwgTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace r12t = pvr12test;

namespace {

class PvDwgR12Entities : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        pvDwgTestStartRuntime();
        m_path = (std::filesystem::temp_directory_path()
                  / ("pv-r12-entity-" + std::to_string(::getpid()) + ".dwg"))
                         .string();
    }

    void TearDown() override
    {
        std::filesystem::remove(m_path);
        PvDbDxfRuntimeTest::TearDown();
    }

    /// Writes the file and reads it with readDwgFile; the status.
    Tavo::ErrorStatus read(KtDbDatabase &db, r12t::File &file)
    {
        (void)file.writeTo(m_path);
        return pvDwgReadAndClose(db, m_path).read;
    }

    /// Each model-space entity in turn.
    static void forEach(KtDbDatabase &db, const std::function<void(KtDbEntity *)> &visit)
    {
        const KtDbObjectId space = pvSpaceId(db);
        ASSERT_FALSE(space.isNull());
        pvForEachSpaceEntity(space, visit);
    }

    std::string m_path;
};

/// A record of version 16 with a handle (option 0x20) in front of its body.
r12t::Entity r12Entity(unsigned type, unsigned flags, const r12t::Bytes &fields,
                       unsigned handle = 0, unsigned option = 0)
{
    r12t::Entity entity;
    entity.type = type;
    entity.layer = -1;
    entity.flags = flags;
    entity.option = option | (handle ? 0x20u : 0u);
    if (handle)
        entity.body.u8(2).u8(handle >> 8).u8(handle & 0xFF);
    entity.body.append(fields);
    return entity;
}

r12t::Entity r12Line(double x1, double y1, double x2, double y2, unsigned handle = 0)
{
    r12t::Bytes fields;
    fields.dbl(x1).dbl(y1).dbl(0).dbl(x2).dbl(y2).dbl(0);
    return r12Entity(1, 0, fields, handle);
}

/// A dimension of type byte kind with its three definition points.
r12t::Entity r12Dimension(unsigned kind)
{
    r12t::Bytes fields;
    fields.i16(-1).pt3(10, 0, 0).pt2(5, 5).u8(kind);
    fields.pt3(0, 0, 0).pt3(10, 0, 0).pt3(5, 5, 0);
    return r12Entity(23, 0x02 | 0x08 | 0x10 | 0x20, fields);
}

r12t::Entity r12SequenceEnd()
{
    r12t::Bytes fields;
    fields.i32(0);
    return r12Entity(17, 0, fields);
}

} // namespace

// A deleted text (0x87), an unknown type and a stub type are consumed by their length and
// yield nothing; the line after them is read, the one after a type byte of 255 is not.
TEST_F(PvDwgR12Entities, SkippedRecordsAreConsumedWhole)
{
    r12t::File file;
    r12t::Bytes text;
    text.dbl(1).dbl(2).dbl(2.5).str("gone");
    r12t::Entity deleted = r12Entity(7, 0, text);
    deleted.type = 0x87;
    file.addEntity(file.entityList(), deleted);
    file.addEntity(file.entityList(), r12Entity(30, 0, r12t::Bytes().fill(12)));
    file.addEntity(file.entityList(), r12Entity(5, 0, r12t::Bytes().fill(7)));
    file.addEntity(file.entityList(), r12Line(0, 0, 3, 4));
    // A type byte of 255 ends the section before its end address.
    file.addBytes(file.entityList(), r12t::sectionEnd());
    file.addEntity(file.entityList(), r12Line(0, 0, 5, 5));
    KtDbDatabase db(false, true);
    ASSERT_EQ(read(db, file), Tavo::eOk);
    const auto counts = pvSpaceCounts(db);
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts.count(L"LINE") ? counts.at(L"LINE") : 0, 1);
}

// Inserts: flags 0x30 with 0 columns give a multiple insert of 1 column; none of 0xF0 a plain
// block reference that keeps the record's handle. A circle of radius -2 gets 0.
TEST_F(PvDwgR12Entities, InsertsAndCircles)
{
    r12t::File file;
    r12t::Bytes multiple;
    multiple.i16(0).pt2(1, 2).i16(0).i16(3);
    file.addEntity(file.entityList(), r12Entity(14, 0x30, multiple));
    r12t::Bytes negative;
    negative.i16(0).pt2(7, 8).i16(-1).i16(-5);
    file.addEntity(file.entityList(), r12Entity(14, 0x30, negative));
    r12t::Bytes plain;
    plain.i16(0).pt2(4, 5).dbl(2.0);
    file.addEntity(file.entityList(), r12Entity(14, 0x01, plain, 0x4A1));
    r12t::Bytes circle;
    circle.dbl(1).dbl(1).dbl(-2);
    file.addEntity(file.entityList(), r12Entity(3, 0, circle));
    KtDbDatabase db(false, true);
    ASSERT_EQ(read(db, file), Tavo::eOk);
    int multiples = 0;
    int references = 0;
    int circles = 0;
    forEach(db, [&](KtDbEntity *entity) {
        if (auto *m = KtDbMInsertBlock::cast(entity)) {
            ++multiples;
            // A negative count is one column or row, as no count is.
            const bool first = m->position() == KtGePoint3d(1, 2, 0);
            EXPECT_TRUE(first || m->position() == KtGePoint3d(7, 8, 0));
            EXPECT_EQ(m->columns(), 1);
            EXPECT_EQ(m->rows(), first ? 3 : 1);
        } else if (auto *r = KtDbBlockReference::cast(entity)) {
            ++references;
            KtDbHandle handle;
            r->getKtDbHandle(handle);
            EXPECT_EQ(handle.value(), 0x4A1u);
            EXPECT_DOUBLE_EQ(r->scaleFactors().sx, 2.0);
        } else if (auto *c = KtDbCircle::cast(entity)) {
            ++circles;
            EXPECT_EQ(c->radius(), 0.0);
        }
    });
    EXPECT_EQ(multiples, 2);
    EXPECT_EQ(references, 1);
    EXPECT_EQ(circles, 1);
}

// An insert and its attributes keep the colour their records give: BYLAYER without a colour byte
// (not the header's current colour, which is BYBLOCK here; an attribute's colour never set would
// leave it undrawn), the index of the byte otherwise.
TEST_F(PvDwgR12Entities, AttributesTakeTheirRecordsColour)
{
    r12t::File file;
    r12t::Bytes insert;
    insert.i16(0).pt2(2, 2);
    file.addEntity(file.entityList(), r12Entity(14, 0, insert, 0, 0x80));
    r12t::Bytes plain;
    plain.dbl(2).dbl(2).dbl(0.1).str("4").str("PLAIN").u8(0);
    file.addEntity(file.entityList(), r12Entity(16, 0, plain));
    r12t::Entity coloured = r12Entity(16, 0, r12t::Bytes(), 0, 0x01);
    coloured.body.u8(3).dbl(3).dbl(3).dbl(0.1).str("5").str("RED").u8(0);
    file.addEntity(file.entityList(), coloured);
    file.addEntity(file.entityList(), r12SequenceEnd());
    KtDbDatabase db(false, true);
    ASSERT_EQ(read(db, file), Tavo::eOk);
    std::map<std::wstring, int> colours;
    forEach(db, [&](KtDbEntity *entity) {
        auto *reference = KtDbBlockReference::cast(entity);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->colorIndex(), 256);
        std::unique_ptr<KtDbObjectIterator> it(reference->attributeIterator());
        for (; it && !it->done(); it->step()) {
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead), Tavo::eOk);
            if (auto *text = KtDbText::cast(object))
                colours[text->textStringConst()] = KtDbEntity::cast(object)->colorIndex();
            (void)object->close();
        }
    });
    EXPECT_EQ(colours, (std::map<std::wstring, int>{{L"4", 256}, {L"5", 3}}));
}

// A justified attribute stands about its alignment point, whatever first point the file holds
// (here 40 units off): the box it draws ends at that point (right, top) or has it as its middle.
TEST_F(PvDwgR12Entities, AJustifiedAttributeIsPlacedAboutItsAlignmentPoint)
{
    r12t::File file;
    r12t::Bytes insert;
    insert.i16(0).pt2(2, 2);
    file.addEntity(file.entityList(), r12Entity(14, 0, insert, 0, 0x80));
    // The horizontal mode (0x40), the alignment point (0x80) and the vertical mode (0x200).
    constexpr unsigned kJustified = 0x40 | 0x80 | 0x200;
    r12t::Bytes rightTop;
    rightTop.dbl(50).dbl(50).dbl(2).str("right").str("RT").u8(0);
    rightTop.u8(KtDb::kTextRight).dbl(10).dbl(5).u8(KtDb::kTextTop);
    file.addEntity(file.entityList(), r12Entity(16, kJustified, rightTop));
    r12t::Bytes middle;
    middle.dbl(50).dbl(50).dbl(2).str("middle").str("MI").u8(0);
    middle.u8(KtDb::kTextMid).dbl(-10).dbl(-5).u8(KtDb::kTextBase);
    file.addEntity(file.entityList(), r12Entity(16, kJustified, middle));
    file.addEntity(file.entityList(), r12SequenceEnd());
    KtDbDatabase db(false, true);
    ASSERT_EQ(read(db, file), Tavo::eOk);
    std::map<std::wstring, KtDbExtents> boxes;
    forEach(db, [&](KtDbEntity *entity) {
        auto *reference = KtDbBlockReference::cast(entity);
        ASSERT_NE(reference, nullptr);
        std::unique_ptr<KtDbObjectIterator> it(reference->attributeIterator());
        for (; it && !it->done(); it->step()) {
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead), Tavo::eOk);
            if (auto *text = KtDbText::cast(object)) {
                KtGiWorldDrawForExtent draw;
                draw.setDatabase(&db);
                (void)text->worldDraw(&draw);
                draw.getExtents(boxes[text->textStringConst()]);
            }
            (void)object->close();
        }
    });
    ASSERT_EQ(boxes.size(), 2u);
    const KtDbExtents &rt = boxes[L"right"];
    EXPECT_NEAR(rt.maxPoint().x, 10.0, 1e-6);
    EXPECT_NEAR(rt.maxPoint().y, 5.0, 1e-6);
    const KtDbExtents &mi = boxes[L"middle"];
    EXPECT_NEAR((mi.minPoint().x + mi.maxPoint().x) / 2.0, -10.0, 1e-6);
    EXPECT_NEAR((mi.minPoint().y + mi.maxPoint().y) / 2.0, -5.0, 1e-6);
}

// The dimension type byte picks the class: 0x85 three-point angular with user-set text, 0x26
// ordinate with its single-referenced block, 0x07 fails the load with eInvalidIndex.
TEST_F(PvDwgR12Entities, DimensionTypeBytePicksTheClass)
{
    {
        r12t::File file;
        file.addEntity(file.entityList(), r12Dimension(0x85));
        file.addEntity(file.entityList(), r12Dimension(0x26));
        file.addEntity(file.entityList(), r12Dimension(0x00));
        KtDbDatabase db(false, true);
        ASSERT_EQ(read(db, file), Tavo::eOk);
        int angular = 0;
        int ordinate = 0;
        int rotated = 0;
        forEach(db, [&](KtDbEntity *entity) {
            if (auto *a = KtDb3PointAngularDimension::cast(entity)) {
                ++angular;
                EXPECT_FALSE(a->isUsingDefaultTextPosition());
                EXPECT_EQ(a->centerPoint(), KtGePoint3d(5, 5, 0));
            } else if (auto *o = KtDbOrdinateDimension::cast(entity)) {
                ++ordinate;
                EXPECT_TRUE(static_cast<KtDbDimensionImp *>(KtDbSystemInternals::getImpObject(o))
                                    ->singleReferencedBlock());
                EXPECT_EQ(o->definingPoint(), KtGePoint3d(0, 0, 0));
                EXPECT_EQ(o->leaderEndPoint(), KtGePoint3d(10, 0, 0));
            } else if (KtDbRotatedDimension::cast(entity)) {
                ++rotated;
                EXPECT_TRUE(KtDbDimension::cast(entity)->isUsingDefaultTextPosition());
            }
        });
        EXPECT_EQ(angular, 1);
        EXPECT_EQ(ordinate, 1);
        EXPECT_EQ(rotated, 1);
    }
    r12t::File bad;
    bad.addEntity(bad.entityList(), r12Dimension(0x07));
    KtDbDatabase db(false, true);
    EXPECT_EQ(read(db, bad), Tavo::eInvalidIndex);
}

// A polyline with flag byte 0x40 becomes a polyface mesh: a vertex with entity flags 0x4000 a
// face record with its indexes, the others mesh vertices; the sequence end carries an int32.
TEST_F(PvDwgR12Entities, PolyfaceMeshVerticesAndFaceRecords)
{
    r12t::File file;
    r12t::Bytes polyline;
    polyline.u8(0x40);
    file.addEntity(file.entityList(), r12Entity(19, 0x01, polyline));
    for (int i = 0; i < 3; ++i) {
        r12t::Bytes vertex;
        vertex.dbl(i).dbl(i * 2);
        file.addEntity(file.entityList(), r12Entity(20, 0, vertex));
    }
    r12t::Bytes face;
    face.i16(1).i16(2).i16(-3);
    file.addEntity(file.entityList(), r12Entity(20, 0x4000 | 0x20 | 0x40 | 0x80, face));
    file.addEntity(file.entityList(), r12SequenceEnd());
    file.addEntity(file.entityList(), r12Line(0, 0, 1, 1));
    KtDbDatabase db(false, true);
    ASSERT_EQ(read(db, file), Tavo::eOk);
    int meshes = 0;
    int lines = 0;
    forEach(db, [&](KtDbEntity *entity) {
        lines += KtDbLine::cast(entity) ? 1 : 0;
        auto *mesh = KtDbPolyFaceMesh::cast(entity);
        if (!mesh)
            return;
        ++meshes;
        KtDbObjectIterator *it = mesh->vertexIterator();
        int vertices = 0;
        int faces = 0;
        for (; it && !it->done(); it->step()) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            if (KtDbPolyFaceMeshVertex::cast(object)) {
                ++vertices;
            } else if (auto *record = KtDbFaceRecord::cast(object)) {
                ++faces;
                short index = 0;
                EXPECT_EQ(record->getVertexAt(2, index), Tavo::eOk);
                EXPECT_EQ(index, -3);
            }
            (void)object->close();
        }
        delete it;
        EXPECT_EQ(vertices, 3);
        EXPECT_EQ(faces, 1);
    });
    EXPECT_EQ(meshes, 1);
    EXPECT_EQ(lines, 1);
}

// Flag byte 0x08 gives a 3D polyline; 0x01 a closed 2D polyline, not a curve-fit one, whose
// vertices without a start width take its default one. A line of version 16 with option 0x04
// has both z at 0; without it, both z values are read.
TEST_F(PvDwgR12Entities, PolylineFlagsAndLineHeights)
{
    r12t::File file;
    r12t::Bytes closed;
    closed.u8(0x01).dbl(0.5);
    file.addEntity(file.entityList(), r12Entity(19, 0x01 | 0x02, closed));
    r12t::Bytes wide;
    wide.dbl(1).dbl(1).dbl(2.0);
    file.addEntity(file.entityList(), r12Entity(20, 0x02, wide));
    file.addEntity(file.entityList(), r12Entity(20, 0, r12t::Bytes().dbl(2).dbl(2)));
    file.addEntity(file.entityList(), r12SequenceEnd());
    r12t::Bytes spatial;
    spatial.u8(0x08);
    file.addEntity(file.entityList(), r12Entity(19, 0x01, spatial));
    file.addEntity(file.entityList(), r12Entity(20, 0, r12t::Bytes().dbl(1).dbl(1)));
    file.addEntity(file.entityList(), r12SequenceEnd());
    file.addEntity(file.entityList(),
                   r12Entity(1, 0, r12t::Bytes().dbl(0).dbl(0).dbl(0).dbl(1).dbl(1), 0, 0x04));
    file.addEntity(file.entityList(),
                   r12Entity(1, 0, r12t::Bytes().dbl(0).dbl(0).dbl(4).dbl(1).dbl(1).dbl(6)));
    KtDbDatabase db(false, true);
    ASSERT_EQ(read(db, file), Tavo::eOk);
    int polylines2d = 0;
    int polylines3d = 0;
    std::vector<double> heights;
    forEach(db, [&](KtDbEntity *entity) {
        if (auto *p2 = KtDb2dPolyline::cast(entity)) {
            ++polylines2d;
            EXPECT_TRUE(p2->isClosed());
            EXPECT_EQ(p2->polyType(), KtDb::kSimplePoly2d);
            std::vector<double> starts;
            KtDbObjectIterator *it = p2->vertexIterator();
            for (; it && !it->done(); it->step()) {
                KtDbObject *object = nullptr;
                if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                    continue;
                if (auto *vertex = KtDb2dVertex::cast(object))
                    starts.push_back(vertex->startWidth());
                (void)object->close();
            }
            delete it;
            EXPECT_EQ(starts, (std::vector<double>{0.5, 0.5}));
        } else if (KtDb3dPolyline::cast(entity)) {
            ++polylines3d;
        } else if (auto *line = KtDbLine::cast(entity)) {
            heights.push_back(line->startPoint().z);
            heights.push_back(line->endPoint().z);
        }
    });
    EXPECT_EQ(polylines2d, 1);
    EXPECT_EQ(polylines3d, 1);
    EXPECT_EQ(heights, (std::vector<double>{0, 0, 4, 6}));
}

// A polyline of a block whose sequence end is missing: the block end stays the block's, and
// the polyline keeps its vertex.
TEST_F(PvDwgR12Entities, BlockEndingInsideAPolyline)
{
    r12t::File file;
    file.addBlock("B", 0);
    file.addEntity(file.blocks(), r12Entity(12, 0, r12t::Bytes().pt2(0, 0)));
    file.addEntity(file.blocks(), r12Entity(19, 0, r12t::Bytes()));
    file.addEntity(file.blocks(), r12Entity(20, 0, r12t::Bytes().dbl(1).dbl(1)));
    file.addEntity(file.blocks(), r12Entity(13, 0, r12t::Bytes()));
    KtDbDatabase db(false, true);
    ASSERT_EQ(read(db, file), Tavo::eOk);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId blockId;
    EXPECT_EQ(table->getAt(L"B", blockId), Tavo::eOk);
    (void)table->close();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, blockId, KtDb::kForRead), Tavo::eOk);
    auto *record = KtDbBlockTableRecord::cast(object);
    ASSERT_NE(record, nullptr);
    KtDbBlockEnd *end = nullptr;
    ASSERT_EQ(record->openBlockEnd(end, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(end->isErased());
    (void)end->close();
    int polylines = 0;
    pvForEachSpaceEntity(blockId, [&](KtDbEntity *entity) {
        if (auto *polyline = KtDb2dPolyline::cast(entity)) {
            ++polylines;
            KtDbObjectIterator *it = polyline->vertexIterator();
            int vertices = 0;
            for (; it && !it->done(); it->step())
                ++vertices;
            delete it;
            EXPECT_EQ(vertices, 1);
        }
    });
    (void)object->close();
    EXPECT_EQ(polylines, 1);
}

// A paper-space viewport whose VX record names its address: the record takes the viewport, is
// named "1" for viewport number 1, and the viewport is on as the record says.
TEST_F(PvDwgR12Entities, ViewportJoinsItsVXRecord)
{
    r12t::File file;
    file.addVX("7", static_cast<std::int32_t>(file.entityListStart()), 1, 0x01);
    r12t::Entity viewport = r12Entity(24, 0, r12t::Bytes(), 0, 0x40);
    viewport.extraFlags = 0x04;
    viewport.body.i16(1).pt3(5, 5, 0).dbl(10).dbl(8).i16(1);
    file.addEntity(file.entityList(), viewport);
    KtDbDatabase db(false, true);
    ASSERT_EQ(read(db, file), Tavo::eOk);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    const KtDbObjectId paper = table->paperSpaceId();
    (void)table->close();
    int viewports = 0;
    pvForEachSpaceEntity(paper, [&](KtDbEntity *entity) {
        auto *vp = KtDbViewport::cast(entity);
        if (!vp)
            return;
        ++viewports;
        EXPECT_DOUBLE_EQ(vp->width(), 10.0);
        EXPECT_TRUE(vp->isOn());
        EXPECT_FALSE(vp->isUcsSavedWithViewport());
        const KtDbObjectId vxId =
                static_cast<KtDbViewportImp *>(KtDbSystemInternals::getImpObject(vp))
                        ->vxTableRecordId();
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, vxId, KtDb::kForRead), Tavo::eOk);
        auto *vx = KtDbVXTableRecord::cast(object);
        ASSERT_NE(vx, nullptr);
        KtString name;
        (void)vx->getName(name);
        EXPECT_EQ(name.compare(L"1"), 0);
        EXPECT_EQ(vx->viewportEntityId(), vp->objectId());
        (void)object->close();
    });
    EXPECT_EQ(viewports, 1);
}

// Extended data naming an application record that the file flags deleted keeps that record
// through the purge, and the entity carries the group; a group naming no application is
// passed over.
TEST_F(PvDwgR12Entities, ExtendedDataKeepsItsApplication)
{
    r12t::File file;
    file.addRegApp("ACAD");
    file.addRegApp("UNUSED", 0x80);
    file.addRegApp("PVAPP", 0x80);
    r12t::Entity line = r12Line(0, 0, 1, 0);
    line.option |= 0x40;
    line.extraFlags = 0x02;
    // 1001 (index 9, no such application: passed over), 1070 (1); 1001 (index 2), 1070 (7).
    line.xdata.u8(1).i16(9).u8(70).i16(1).u8(1).i16(2).u8(70).i16(7);
    file.addEntity(file.entityList(), line);
    KtDbDatabase db(false, true);
    ASSERT_EQ(read(db, file), Tavo::eOk);
    KtDbRegAppTable *apps = nullptr;
    ASSERT_EQ(db.getRegAppTable(apps, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(apps->has(L"PVAPP"));
    EXPECT_FALSE(apps->has(L"UNUSED"));
    (void)apps->close();
    int found = 0;
    forEach(db, [&](KtDbEntity *entity) {
        resbuf *xdata = entity->xData(L"PVAPP");
        ASSERT_NE(xdata, nullptr);
        ASSERT_NE(xdata->rbnext, nullptr);
        EXPECT_EQ(xdata->rbnext->restype, 1070);
        EXPECT_EQ(xdata->rbnext->resval.rint, 7);
        (void)ktutRelRb(xdata);
        ++found;
    });
    EXPECT_EQ(found, 1);
}

// A jump with bit 31 continues the entity list in the extras section; a jump to itself or
// back to a place already jumped to ends the load with eDwgNeedsRecovery, as do a record
// shorter than its header (eInvalidInput) and one running past the file.
TEST_F(PvDwgR12Entities, JumpsAndDamagedRecords)
{
    {
        r12t::File file;
        file.addEntity(file.entityList(), r12Line(0, 0, 1, 0));
        file.addBytes(file.entityList(), r12t::jumpRecord(0x80000000u));
        file.addEntity(file.entityList(), r12Line(9, 9, 9, 9));
        const std::uint32_t back = file.entityListStart() + std::uint32_t(file.entityList().size());
        file.addEntity(file.entityList(), r12Line(0, 0, 0, 3));
        // The extras continue the list and jump back (an absolute address) behind the jump.
        file.addEntity(file.extras(), r12Line(0, 0, 0, 5));
        file.addBytes(file.extras(), r12t::jumpRecord(back));
        KtDbDatabase db(false, true);
        ASSERT_EQ(read(db, file), Tavo::eOk);
        std::vector<double> ends;
        forEach(db, [&](KtDbEntity *entity) {
            if (auto *line = KtDbLine::cast(entity))
                ends.push_back(line->endPoint().y);
        });
        // The line between the jump and the place jumped back to is never reached.
        EXPECT_EQ(ends, (std::vector<double>{0.0, 5.0, 3.0}));
    }

    struct Case
    {
        const char *name;
        std::function<void(r12t::File &)> make;
        Tavo::ErrorStatus expected;
    };

    const Case cases[] = {
            {"jump to itself",
             [](r12t::File &f) {
                 f.addEntity(f.entityList(), r12Line(0, 0, 1, 0));
                 const auto line = r12Line(0, 0, 1, 0).bytes(16);
                 f.addBytes(f.entityList(),
                            r12t::jumpRecord(f.entityListStart() + std::uint32_t(line.size())));
             },
             Tavo::eDwgNeedsRecovery},
            {"jump back twice",
             [](r12t::File &f) {
                 f.addEntity(f.entityList(), r12Line(0, 0, 1, 0));
                 f.addBytes(f.entityList(), r12t::jumpRecord(f.entityListStart()));
             },
             Tavo::eDwgNeedsRecovery},
            {"jump outside the file",
             [](r12t::File &f) { f.addBytes(f.entityList(), r12t::jumpRecord(0x3FFFFFF0u)); },
             Tavo::eDwgNeedsRecovery},
            {"length 0", [](r12t::File &f) { f.addEntity(f.entityList(), r12Line(0, 0, 1, 0), 0); },
             Tavo::eInvalidInput},
            {"length past the file",
             [](r12t::File &f) { f.addEntity(f.entityList(), r12Line(0, 0, 1, 0), 0xFFF0); },
             Tavo::eDwgNeedsRecovery},
            {"body read past its end",
             [](r12t::File &f) {
                 f.addEntity(f.entityList(), r12Entity(3, 0, r12t::Bytes().dbl(1)));
             },
             Tavo::eDwgNeedsRecovery},
            {"body of a block read past its end",
             [](r12t::File &f) {
                 f.addBlock("B", 0);
                 r12t::Bytes origin;
                 origin.pt2(0, 0);
                 f.addEntity(f.blocks(), r12Entity(12, 0, origin));
                 f.addEntity(f.blocks(), r12Entity(3, 0, r12t::Bytes().dbl(1)));
                 f.addEntity(f.blocks(), r12Entity(13, 0, r12t::Bytes()));
             },
             Tavo::eDwgNeedsRecovery},
            {"vertex of a polyline read past its end",
             [](r12t::File &f) {
                 r12t::Bytes polyline;
                 polyline.i16(0);
                 f.addEntity(f.entityList(), r12Entity(19, 0x01, polyline));
                 f.addEntity(f.entityList(), r12Entity(20, 0, r12t::Bytes().dbl(1)));
             },
             Tavo::eDwgNeedsRecovery},
            {"extended data longer than its record",
             [](r12t::File &f) {
                 r12t::Entity line = r12Line(0, 0, 1, 0);
                 line.option |= 0x40;
                 line.extraFlags = 0x02;
                 line.xdata.u8(70).i16(7);
                 auto bytes = line.bytes(16);
                 bytes[9] = 0xF0; // the length's low byte
                 f.addBytes(f.entityList(), bytes);
             },
             Tavo::eInvalidInput},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        r12t::File file;
        c.make(file);
        KtDbDatabase db(false, true);
        EXPECT_EQ(read(db, file), c.expected);
    }
}
