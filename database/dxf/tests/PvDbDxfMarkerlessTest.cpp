// Entities and table records of a current DXF file written without their 100 groups, as small
// tools write them, come in with every value the file gives, and keep them through a save.
#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDbAlignedDimension.h"
#include "KtDbArc.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbEllipse.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbMText.h"
#include "KtDbObjectIterator.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPoint.h"
#include "KtDbPolyline.h"
#include "KtDbSolid.h"
#include "KtDbSpline.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

// Turns the model space and three named table records of a loaded drawing into text and compares
// the text with fixed lists. The test loads a fixture, compares, saves it, loads the saved file
// into a second database and compares with the same lists, so a value lost on the way in or out
// shows as a differing string. mlModelSpace walks the space and has mlDescribe build each entity's
// text from the small helpers for numbers, points and record names. The lists depend on the exact
// form those helpers write, spaces included, so a change to one must be matched in the other.
std::string mlNarrow(const wchar_t *text)
{
    std::string out;
    // A null text gives an empty string. Each wide character is cut to one char, which is enough
    // for the ASCII strings expected below.
    for (const wchar_t *p = text; p && *p; ++p)
        out += static_cast<char>(*p);
    return out;
}

// Six significant digits hide rounding in the last places, so values that went through text and
// back still compare equal: half of pi prints as 1.5708, and 2 as plain 2.
std::string mlNumber(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", value);
    return buffer;
}

std::string mlPoint(const KtGePoint3d &p)
{
    return "(" + mlNumber(p.x) + "," + mlNumber(p.y) + "," + mlNumber(p.z) + ")";
}

// The "?" makes a reference that doesn't open visible in the compared text. Opening through the
// base record class lets one helper serve layers, text styles and blocks.
std::string mlRecordName(KtDbObjectId id)
{
    KtDbSymbolTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
        return "?";
    const wchar_t *name = nullptr;
    (void)record->getName(name);
    // Copied before the close, so nothing reads through name once the record is closed.
    std::string out = mlNarrow(name);
    (void)record->close();
    return out;
}

// Takes over the iterator and deletes it; a null one gives an empty string. A vertex that doesn't
// open is passed over, so it shows as a shorter list. One vertex reads like " (10,0,0)b0.5", the
// number after b being its bulge.
std::string mlVertices(KtDbObjectIterator *it)
{
    std::string text;
    for (; it && !it->done(); it->step()) {
        KtDb2dVertex *vertex = nullptr;
        if (ktdbOpenObjectAs(it->objectId(), vertex, KtDb::kForRead) != Tavo::eOk)
            continue;
        text += " " + mlPoint(vertex->position()) + "b" + mlNumber(vertex->bulge());
        (void)vertex->close();
    }
    delete it;
    return text;
}

// Owns and deletes its iterator as mlVertices does. An attribute reads as tag, text and position,
// for example " NUM=17(50,49,0)"; an insert with none adds nothing.
std::string mlAttributes(KtDbObjectIterator *it)
{
    std::string text;
    for (; it && !it->done(); it->step()) {
        KtDbAttribute *attribute = nullptr;
        if (ktdbOpenObjectAs(it->objectId(), attribute, KtDb::kForRead) != Tavo::eOk)
            continue;
        text += " " + mlNarrow(attribute->tagConst()) + "=" + mlNarrow(attribute->textStringConst())
                + mlPoint(attribute->position());
        (void)attribute->close();
    }
    delete it;
    return text;
}

// The values the file gives an entity, after its layer and colour index.
std::string mlDescribe(KtDbEntity *entity)
{
    // Index 256 means colour by layer, so c256 marks an entity with no colour of its own.
    std::string text =
            mlRecordName(entity->layerId()) + " c" + std::to_string(entity->colorIndex());
    // The first cast that fits decides the branch. An entity that none fits keeps just its layer
    // and colour, so a new type in the fixture needs a branch here before its values are compared.
    if (auto *line = KtDbLine::cast(entity)) {
        text += " " + mlPoint(line->startPoint()) + mlPoint(line->endPoint());
        // Extended data is looked at for lines alone, and from it the strings, group 1000. The
        // chain belongs to the caller and is released as a whole after the walk.
        if (resbuf *xdata = line->xData(L"ACAD")) {
            for (const resbuf *rb = xdata; rb; rb = rb->rbnext)
                if (rb->restype == 1000)
                    text += " x'" + mlNarrow(rb->resval.rstring) + "'";
            (void)ktutRelRb(xdata);
        }
    } else if (auto *point = KtDbPoint::cast(entity)) {
        text += " " + mlPoint(point->position());
    } else if (auto *arc = KtDbArc::cast(entity)) {
        // An arc from 30 to 120 degrees reads "a0.523599-2.0944".
        text += " " + mlPoint(arc->center()) + " r" + mlNumber(arc->radius()) + " a"
                + mlNumber(arc->startAngle()) + "-" + mlNumber(arc->endAngle());
    } else if (auto *circle = KtDbCircle::cast(entity)) {
        text += " " + mlPoint(circle->center()) + " r" + mlNumber(circle->radius());
    } else if (auto *dtext = KtDbText::cast(entity)) {
        // A justified text's position follows from its alignment point.
        text += " h" + mlNumber(dtext->height()) + " '" + mlNarrow(dtext->textStringConst()) + "' a"
                + mlNumber(dtext->rotation()) + " " + mlRecordName(dtext->textStyle()) + " m"
                + std::to_string(dtext->horizontalMode()) + ","
                + std::to_string(dtext->verticalMode()) + " " + mlPoint(dtext->alignmentPoint());
    } else if (auto *solid = KtDbSolid::cast(entity)) {
        // Corners come in stored order, which for a solid runs crosswise: the expected text has
        // (0,1,0) before (1,1,0), where a walk around the square would swap them.
        for (unsigned short i = 0; i < 4; ++i) {
            KtGePoint3d corner;
            (void)solid->getPointAt(i, corner);
            text += " " + mlPoint(corner);
        }
    } else if (auto *insert = KtDbBlockReference::cast(entity)) {
        const KtGeScale3d scale = insert->scaleFactors();
        text += " " + mlRecordName(insert->blockTableRecord()) + " " + mlPoint(insert->position())
                + " s" + mlNumber(scale.sx) + "," + mlNumber(scale.sy) + "," + mlNumber(scale.sz)
                + " a" + mlNumber(insert->rotation()) + mlAttributes(insert->attributeIterator());
    } else if (auto *poly = KtDb2dPolyline::cast(entity)) {
        // mlVertices deletes the iterator made here, so it must not be kept or used again.
        text += std::string(poly->isClosed() ? " closed" : " open")
                + mlVertices(poly->vertexIterator());
    } else if (auto *lw = KtDbPolyline::cast(entity)) {
        text += lw->isClosed() ? " closed" : " open";
        // Writes the same form as mlVertices, so both kinds of polyline read alike in the lists.
        for (unsigned int i = 0; i < lw->numVerts(); ++i) {
            KtGePoint3d corner;
            double bulge = 0.0;
            (void)lw->getPointAt(i, corner);
            (void)lw->getBulgeAt(i, bulge);
            text += " " + mlPoint(corner) + "b" + mlNumber(bulge);
        }
    } else if (auto *ellipse = KtDbEllipse::cast(entity)) {
        // The major axis is a vector from the centre; adding it to the origin turns it into a
        // point that mlPoint can print.
        text += " " + mlPoint(ellipse->center()) + " "
                + mlPoint(KtGePoint3d::kOrigin + ellipse->majorAxis()) + " q"
                + mlNumber(ellipse->radiusRatio()) + " a" + mlNumber(ellipse->startAngle()) + "-"
                + mlNumber(ellipse->endAngle());
    } else if (auto *spline = KtDbSpline::cast(entity)) {
        text += " d" + std::to_string(spline->degree());
        // Degree and control points are what is compared for a spline; knots and weights don't
        // appear in the text.
        for (int i = 0; i < spline->numControlPoints(); ++i) {
            KtGePoint3d control;
            (void)spline->getControlPointAt(i, control);
            text += " " + mlPoint(control);
        }
    } else if (auto *mtext = KtDbMText::cast(entity)) {
        // This buffer belongs to the caller, unlike the text from textStringConst above, and is
        // freed once its characters have been copied.
        wchar_t *contents = mtext->contents();
        text += " " + mlPoint(mtext->location()) + " h" + mlNumber(mtext->textHeight()) + " w"
                + mlNumber(mtext->width()) + " t" + std::to_string(mtext->attachment()) + " '"
                + mlNarrow(contents) + "' " + mlRecordName(mtext->textStyle());
        std::free(contents);
    } else if (auto *dim = KtDbAlignedDimension::cast(entity)) {
        // The block goes through mlRecordName, so a dimension whose block doesn't open ends in "?"
        // where "*D1" is expected.
        text += " " + mlPoint(dim->xLine1Point()) + mlPoint(dim->xLine2Point())
                + mlPoint(dim->dimLinePoint()) + " " + mlRecordName(dim->dimBlockId());
    }
    return text;
}

// Each model-space entity by its class name, in the space's order.
std::vector<std::string> mlModelSpace(KtDbDatabase &db)
{
    // Failures aren't asserted in this function: a table or space that won't open gives an empty
    // list and an entity that won't open is left out, and either then differs from the expected
    // list.
    std::vector<std::string> out;
    KtDbBlockTable *blocks = nullptr;
    if (db.getBlockTable(blocks, KtDb::kForRead) != Tavo::eOk)
        return out;
    // The id is all that is needed from the table, so the table is closed before the space is
    // opened.
    const KtDbObjectId space = blocks->modelSpaceId();
    (void)blocks->close();
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(space, record, KtDb::kForRead) != Tavo::eOk)
        return out;
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)record->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        out.push_back(mlNarrow(entity->isA()->name()) + " " + mlDescribe(entity));
        (void)entity->close();
    }
    delete it;
    (void)record->close();
    return out;
}

// The named records of the layer, linetype and text style tables with their values.
std::map<std::string, std::string> mlRecords(KtDbDatabase &db)
{
    // A record that doesn't open leaves its key out, and the comparison of whole maps shows it as
    // missing.
    std::map<std::string, std::string> out;
    KtDbLayerTable *layers = nullptr;
    // Filled while the table is open and used after it is closed; the linetype and the text style
    // below go through the same steps.
    KtDbObjectId wallsId;
    if (db.getLayerTable(layers, KtDb::kForRead) == Tavo::eOk) {
        (void)layers->getAt(L"WALLS", wallsId);
        (void)layers->close();
    }
    KtDbLayerTableRecord *walls = nullptr;
    if (ktdbOpenObjectAs(wallsId, walls, KtDb::kForRead) == Tavo::eOk) {
        out["LAYER WALLS"] = "c" + std::to_string(walls->color().colorIndex());
        (void)walls->close();
    }
    KtDbLinetypeTable *linetypes = nullptr;
    KtDbObjectId dashedId;
    if (db.getLinetypeTable(linetypes, KtDb::kForRead) == Tavo::eOk) {
        (void)linetypes->getAt(L"DASHED", dashedId);
        (void)linetypes->close();
    }
    KtDbLinetypeTableRecord *dashed = nullptr;
    if (ktdbOpenObjectAs(dashedId, dashed, KtDb::kForRead) == Tavo::eOk) {
        const wchar_t *comments = nullptr;
        (void)dashed->comments(comments);
        // Dash lengths carry a sign, positive for a dash and negative for a gap, while the pattern
        // length adds their sizes: 0.5 and -0.25 give 0.75.
        std::string text = "'" + mlNarrow(comments) + "' l" + mlNumber(dashed->patternLength());
        for (int i = 0; i < dashed->numDashes(); ++i)
            text += " " + mlNumber(dashed->dashLengthAt(i));
        out["LTYPE DASHED"] = text;
        (void)dashed->close();
    }
    KtDbTextStyleTable *styles = nullptr;
    KtDbObjectId notesId;
    if (db.getTextStyleTable(styles, KtDb::kForRead) == Tavo::eOk) {
        (void)styles->getAt(L"NOTES", notesId);
        (void)styles->close();
    }
    KtDbTextStyleTableRecord *notes = nullptr;
    if (ktdbOpenObjectAs(notesId, notes, KtDb::kForRead) == Tavo::eOk) {
        const wchar_t *file = nullptr;
        (void)notes->fileName(file);
        // The h value is priorSize, the last height used with the style, and not a fixed text
        // height.
        out["STYLE NOTES"] = "w" + mlNumber(notes->xScale()) + " h" + mlNumber(notes->priorSize())
                             + " '" + mlNarrow(file) + "'";
        (void)notes->close();
    }
    return out;
}

class PvDbDxfMarkerlessTest : public PvDbDxfRuntimeTest
{
protected:
    // Holds the saved copy; the fixture is read where it lies in the source tree.
    PvTempDir m_temp{"dxfmarkerless"};
};

// What the independent reader finds in the file (it refuses LWPOLYLINE, SPLINE and MTEXT
// without their markers: those rows are the file's own values); angles in radians.
const std::vector<std::string> kMarkerlessEntities = {
        "AcDbLine WALLS c1 (1,2,3)(4,5,6) x'kept'",
        "AcDbPoint 0 c256 (7,8,0)",
        "AcDbCircle 0 c5 (10,11,0) r2.5",
        "AcDbArc 0 c256 (20,21,0) r3 a0.523599-2.0944",
        "AcDbText 0 c256 h1.5 'Hello' a0.261799 NOTES m1,2 (32,31,0)",
        "AcDbSolid 0 c256 (0,0,0) (1,0,0) (0,1,0) (1,1,0)",
        "AcDbBlockReference 0 c256 TAG (50,51,0) s2,2,1 a1.5708 NUM=17(50,49,0)",
        "AcDb2dPolyline 0 c256 closed (0,0,0)b0 (10,0,0)b0.5 (10,10,0)b0",
        "AcDbPolyline 0 c256 closed (0,0,0)b0 (5,0,0)b1 (5,5,0)b0",
        "AcDbEllipse 0 c256 (60,60,0) (4,0,0) q0.5 a0-6.28319",
        "AcDbSpline 0 c256 d3 (0,0,0) (1,2,0) (3,2,0) (4,0,0)",
        "AcDbMText 0 c256 (70,70,0) h2 w30 t1 'Multi line' NOTES",
        "AcDbAlignedDimension 0 c256 (0,0,0)(10,0,0)(10,5,0) *D1",
};

// Compared as a whole map, so the keys must be the ones mlRecords writes, letter for letter.
const std::map<std::string, std::string> kMarkerlessRecords = {
        {"LAYER WALLS", "c3"},
        {"LTYPE DASHED", "'Dashed __ __' l0.75 0.5 -0.25"},
        {"STYLE NOTES", "w0.8 h2.5 'txt'"},
};

TEST_F(PvDbDxfMarkerlessTest, RecordsWithoutMarkersKeepTheirValuesThroughLoadAndSave)
{
    // There is no skip for this file as there is for the corpus drawings; it has to be present for
    // the test to pass.
    const std::wstring fixture = (std::filesystem::path(PV_TEST_SOURCE_DIR) / "tests" / "testdata"
                                  / "r15_no_subclass_markers.dxf")
                                         .wstring();
    auto db = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(db->dxfIn(fixture.c_str()), Tavo::eOk);
    EXPECT_EQ(mlModelSpace(*db), kMarkerlessEntities);
    EXPECT_EQ(mlRecords(*db), kMarkerlessRecords);

    // The engine's own save writes the markers; the values read back alike.
    const std::wstring saved = m_temp.wpath("saved.dxf");
    ASSERT_EQ(db->dxfOut(saved.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
    // A second database, so the values compared next can come only from the saved file.
    auto again = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(again->dxfIn(saved.c_str()), Tavo::eOk);
    // Both sides are vectors, so the save has to keep the order of the entities as well as their
    // values.
    EXPECT_EQ(mlModelSpace(*again), kMarkerlessEntities);
    EXPECT_EQ(mlRecords(*again), kMarkerlessRecords);
}

} // namespace
