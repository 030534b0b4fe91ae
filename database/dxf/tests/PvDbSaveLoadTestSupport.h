/*
 * Builds a small drawing, passes it through DXF and reduces drawings to plain strings so that two
 * of them can be compared. The fixture's SetUp fills db, saveLoadSnapshot turns the contents of a
 * database into text, and saveAndLoad writes db to a scratch file and reads it into a second
 * database. The text of each entity comes from saveLoadDescribe, which puts the handle first. The
 * two expect functions then compare either two snapshots or each described entity with the object
 * found under the same handle after loading, so a change in the line format affects both sides
 * alike as long as the handle stays the first word.
 */
#pragma once

// A drawing with the default contents, a few entities of each kind, a block with its reference
// and a page setup, and a snapshot of what the save and load tests compare of a drawing: each
// block's entities with their handles and key fields, the layouts, the page setups and the keys
// of the named-objects dictionary.

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbArc.h"
#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbFaceRecord.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayout.h"
#include "KtDbLine.h"
#include "KtDbMInsertBlock.h"
#include "KtDbMline.h"
#include "KtDbObjectIterator.h"
#include "KtDbPlotSettings.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbPolyline.h"
#include "KtDbText.h"
#include "PvDbSpaceContents.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// Each wide character is cut to one char, which is exact for the ASCII names used here. A null
// pointer gives an empty string, so callers may pass a name pointer that a getter left null.
inline std::string saveLoadNarrow(const wchar_t *text)
{
    std::string out;
    for (const wchar_t *p = text; p && *p; ++p)
        out += static_cast<char>(*p);
    return out;
}

// The digits are read back by saveLoadExpectSameEntities, which builds a KtDbHandle from them. The
// buffer has room for 16 characters and the terminator.
inline std::string saveLoadHandle(KtDbObjectId id)
{
    wchar_t buffer[17];
    id.handle().getIntoAsciiBuffer(buffer);
    return saveLoadNarrow(buffer);
}

// Nine significant digits keep noise in the last bits of a double out of the comparison. A number
// takes at most 16 characters this way, as in -1.23456789e-308, so three of them with the
// punctuation fit the buffer.
inline std::string saveLoadPoint(const KtGePoint3d &p)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.9g,%.9g,%.9g)", p.x, p.y, p.z);
    return buffer;
}

// Rounds as saveLoadPoint does: the angle 1.5707963267948966 becomes 1.57079633, so values that
// differ only after the ninth digit compare equal.
inline std::string saveLoadNumber(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

// The layer name of an entity.
inline std::string saveLoadLayer(const KtDbEntity *entity)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, entity->layerId(), KtDb::kForRead) != Tavo::eOk)
        return "?";
    // The question mark also stands when the object is not a layer record or gives no name, so a
    // bad layer shows up as a difference in the text and does not stop the snapshot.
    std::string name = "?";
    if (auto *layer = KtDbLayerTableRecord::cast(object)) {
        const wchar_t *text = nullptr;
        // The name is copied into the string while the record is still open, so the result does
        // not depend on the record after close.
        if (layer->getName(text) == Tavo::eOk)
            name = saveLoadNarrow(text);
    }
    (void)object->close();
    return name;
}

// Handle, class, layer and the key geometry of an entity, in one line.
inline std::string saveLoadDescribe(KtDbEntity *entity)
{
    // The prefix common to all kinds. A line with handle 2A on layer 0 reads "2A KtDbLine 0
    // (1,2,0)(10.5,-5.25,0)". Without the blank after the handle the lookup by handle could not
    // cut it off.
    std::string text = saveLoadHandle(entity->objectId()) + " "
                       + saveLoadNarrow(entity->isA()->name()) + " " + saveLoadLayer(entity);
    // The first cast that succeeds decides the branch, so a class has to be tested before any base
    // class of it. An entity of a kind not listed keeps just the prefix: its handle, class and
    // layer are still compared, its geometry is not.
    if (auto *line = KtDbLine::cast(entity)) {
        text += " " + saveLoadPoint(line->startPoint()) + saveLoadPoint(line->endPoint());
    } else if (auto *arc = KtDbArc::cast(entity)) {
        text += " " + saveLoadPoint(arc->center()) + " r" + saveLoadNumber(arc->radius()) + " a"
                + saveLoadNumber(arc->startAngle()) + "-" + saveLoadNumber(arc->endAngle());
    } else if (auto *circle = KtDbCircle::cast(entity)) {
        text += " " + saveLoadPoint(circle->center()) + " r" + saveLoadNumber(circle->radius());
    } else if (auto *lw = KtDbPolyline::cast(entity)) {
        // The vertices lie inside the entity and have no handles of their own. Only their points
        // enter the text, not the third argument that SetUp passes for vertex 1.
        for (unsigned int i = 0; i < lw->numVerts(); ++i) {
            KtGePoint3d point;
            (void)lw->getPointAt(i, point);
            text += " " + saveLoadPoint(point);
        }
    } else if (auto *poly = KtDb2dPolyline::cast(entity)) {
        // The vertices are objects with their own handles, which go into the text, so a load that
        // renumbers them is seen even when the points agree. The iterator belongs to this function
        // and is deleted after the loop; a null one gives no vertices.
        KtDbObjectIterator *it = poly->vertexIterator();
        for (; it && !it->done(); it->step()) {
            KtDbObject *object = nullptr;
            // A vertex that does not open is left out, which shortens the line and so shows as a
            // difference. The continue still steps the iterator, because the step is in the loop
            // header.
            if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            if (auto *vertex = KtDb2dVertex::cast(object))
                text += " " + saveLoadHandle(vertex->objectId())
                        + saveLoadPoint(vertex->position());
            (void)object->close();
        }
        delete it;
    } else if (auto *poly3d = KtDb3dPolyline::cast(entity)) {
        // The closed flag and the curve type are kept by the polyline and not by its vertices, so
        // they are written before the walk.
        text += std::string(poly3d->isClosed() ? " closed" : " open") + " t"
                + std::to_string(int(poly3d->polyType()));
        KtDbObjectIterator *it = poly3d->vertexIterator();
        for (; it && !it->done(); it->step()) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            // The vertex type is added after the point, so two vertices at the same place but of
            // different types do not compare equal.
            if (auto *vertex = KtDb3dPolylineVertex::cast(object))
                text += " " + saveLoadHandle(vertex->objectId()) + saveLoadPoint(vertex->position())
                        + "v" + std::to_string(int(vertex->vertexType()));
            (void)object->close();
        }
        delete it;
    } else if (auto *faceMesh = KtDbPolyFaceMesh::cast(entity)) {
        // The counts the mesh reports stand beside the list of what the iterator finds, so the
        // line changes when either of them does.
        text += " v" + std::to_string(faceMesh->numVertices()) + " f"
                + std::to_string(faceMesh->numFaces());
        KtDbObjectIterator *it = faceMesh->vertexIterator();
        for (; it && !it->done(); it->step()) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            // One iterator delivers both vertices and face records; the cast tells them apart, and
            // they are written in the order they come.
            if (auto *vertex = KtDbPolyFaceMeshVertex::cast(object)) {
                text += " " + saveLoadHandle(vertex->objectId())
                        + saveLoadPoint(vertex->position());
            } else if (auto *face = KtDbFaceRecord::cast(object)) {
                text += " " + saveLoadHandle(face->objectId()) + "[";
                // All four corners are written, whatever their number. With 1, 2 and 3 set and the
                // fourth zero the text is [1,2,3,0]; a corner that cannot be read also stays at
                // the initial 0.
                for (unsigned short k = 0; k < 4; ++k) {
                    short number = 0;
                    (void)face->getVertexAt(k, number);
                    // Negative numbers keep their sign, so a change of sign in a corner counts as
                    // a difference.
                    text += (k ? "," : "") + std::to_string(number);
                }
                text += "]";
            }
            (void)object->close();
        }
        delete it;
    } else if (auto *gridMesh = KtDbPolygonMesh::cast(entity)) {
        // For example " 4x3 d0x0 t0 monc" is a mesh of 4 by 3, densities 0, type 0, open in M and
        // closed in N.
        text += " " + std::to_string(gridMesh->mSize()) + "x" + std::to_string(gridMesh->nSize())
                + " d" + std::to_string(gridMesh->mSurfaceDensity()) + "x"
                + std::to_string(gridMesh->nSurfaceDensity()) + " t"
                + std::to_string(int(gridMesh->polyMeshType()))
                + (gridMesh->isMClosed() ? " mc" : " mo") + (gridMesh->isNClosed() ? "nc" : "no");
        KtDbObjectIterator *it = gridMesh->vertexIterator();
        for (; it && !it->done(); it->step()) {
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
                continue;
            if (auto *vertex = KtDbPolygonMeshVertex::cast(object))
                text += " " + saveLoadHandle(vertex->objectId()) + saveLoadPoint(vertex->position())
                        + "v" + std::to_string(int(vertex->vertexType()));
            (void)object->close();
        }
        delete it;
    } else if (auto *mline = KtDbMline::cast(entity)) {
        // The style is given by its handle and not by its name, so the style object must also keep
        // its handle for the line to match.
        text += " " + saveLoadHandle(mline->style()) + " s" + saveLoadNumber(mline->scale()) + " j"
                + std::to_string(int(mline->justification()));
        // The points are read by index from the entity itself, with no objects to open and no
        // handles to write.
        for (int i = 0; i < mline->numVertices(); ++i)
            text += " " + saveLoadPoint(mline->vertexAt(i));
    } else if (auto *attribute = KtDbAttribute::cast(entity)) {
        // Tag and value are joined by an equals sign, so a tag DOORNO with the value 12 reads
        // "DOORNO=12". A change in either one alters the line.
        text += " " + saveLoadPoint(attribute->position()) + " "
                + saveLoadNarrow(attribute->tagConst()) + "="
                + saveLoadNarrow(attribute->textStringConst());
    } else if (auto *definition = KtDbAttributeDefinition::cast(entity)) {
        text += " " + saveLoadPoint(definition->position()) + " "
                + saveLoadNarrow(definition->tagConst()) + "="
                + saveLoadNarrow(definition->textStringConst());
    } else if (auto *textEntity = KtDbText::cast(entity)) {
        text += " " + saveLoadPoint(textEntity->position()) + " "
                + saveLoadNarrow(textEntity->textStringConst());
    } else if (auto *insert = KtDbBlockReference::cast(entity)) {
        KtDbObject *object = nullptr;
        // The reference stores an id, so the block's name has to be fetched from the record. If
        // the record does not open, the name is missing from the line and only the position
        // follows.
        if (ktdbOpenKtDbObject(object, insert->blockTableRecord(), KtDb::kForRead) == Tavo::eOk) {
            const wchar_t *name = nullptr;
            if (auto *record = KtDbBlockTableRecord::cast(object))
                (void)record->getName(name);
            // Written before the record is closed, because name was obtained from it. If no name
            // was read the pointer is still null and adds an empty string.
            text += " " + saveLoadNarrow(name);
            (void)object->close();
        }
        text += " " + saveLoadPoint(insert->position());
        // Tested inside this branch because an array insert is also a block reference and needs
        // the name and position above. Three columns and two rows spaced 10 and 5 add " 3x2 10,5".
        if (auto *array = KtDbMInsertBlock::cast(entity))
            text += " " + std::to_string(array->columns()) + "x" + std::to_string(array->rows())
                    + " " + saveLoadNumber(array->columnSpacing()) + ","
                    + saveLoadNumber(array->rowSpacing());
    }
    return text;
}

// What the tests compare of a drawing.
struct SaveLoadSnapshot
{
    // Block name: the description of each of its entities in order.
    std::map<std::string, std::vector<std::string>> blocks;
    // Layout name: handle and tab order.
    std::map<std::string, std::string> layouts;
    // Page setup name: handle and settings.
    std::map<std::string, std::string> pageSetups;
    // The keys of the named-objects dictionary.
    std::vector<std::string> namedKeys;
};

// Collects keys and ids first and finishes with the iterator before a caller opens any entry. A
// null dictionary gives an empty list, and the order is that of the iterator.
inline std::vector<std::pair<std::string, KtDbObjectId>> saveLoadEntries(KtDbDictionary *dict)
{
    std::vector<std::pair<std::string, KtDbObjectId>> entries;
    KtDbDictionaryIterator *it = dict ? dict->newIterator() : nullptr;
    for (; it && !it->done(); it->next())
        entries.emplace_back(saveLoadNarrow(it->name()), it->objectId());
    delete it;
    return entries;
}

// The result holds strings only, with no ids or pointers, so it remains usable after db is changed
// or destroyed. A block table that does not open fails the test; a dictionary that does not open
// just leaves its part empty.
inline SaveLoadSnapshot saveLoadSnapshot(KtDbDatabase *db)
{
    SaveLoadSnapshot snap;
    KtDbBlockTable *table = nullptr;
    EXPECT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    if (table) {
        pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *name) {
            // Indexing the map creates the entry even for a block without entities, so an empty
            // block is still required when this snapshot is the expected one.
            std::vector<std::string> &entities = snap.blocks[saveLoadNarrow(name)];
            KtDbBlockTableRecordIterator *inner = nullptr;
            (void)record->newIterator(inner);
            for (; inner && !inner->done(); inner->step()) {
                KtDbEntity *entity = nullptr;
                // An entity that does not open is missing from the list, which then differs from
                // that of a drawing where it opens.
                if (inner->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                // The position in the list is the drawing order of the block, so reordered
                // entities count as a difference.
                entities.push_back(saveLoadDescribe(entity));
                (void)entity->close();
            }
            delete inner;
        });
        (void)table->close();
    }
    KtDbDictionary *layouts = nullptr;
    if (db->getLayoutDictionary(layouts, KtDb::kForRead) == Tavo::eOk) {
        for (const auto &entry : saveLoadEntries(layouts)) {
            KtDbObject *object = nullptr;
            // The handle is taken from the id alone, so an entry whose object does not open still
            // leaves a value in the map.
            std::string value = saveLoadHandle(entry.second);
            if (ktdbOpenKtDbObject(object, entry.second, KtDb::kForRead) == Tavo::eOk) {
                if (auto *layout = KtDbLayout::cast(object)) {
                    const wchar_t *name = nullptr;
                    (void)layout->getLayoutName(name);
                    // The layout's own name is stored beside the dictionary key, so the two can be
                    // seen to drift apart. A first tab named Layout1 with handle 1E gives "1E
                    // Layout1 tab 1".
                    value += " " + saveLoadNarrow(name) + " tab "
                             + std::to_string(layout->getTabOrder());
                } else {
                    value += " not a layout";
                }
                (void)object->close();
            }
            snap.layouts[entry.first] = value;
        }
        (void)layouts->close();
    }
    KtDbDictionary *setups = nullptr;
    if (db->getPlotSettingsDictionary(setups, KtDb::kForRead) == Tavo::eOk) {
        for (const auto &entry : saveLoadEntries(setups)) {
            KtDbObject *object = nullptr;
            std::string value = saveLoadHandle(entry.second);
            if (ktdbOpenKtDbObject(object, entry.second, KtDb::kForRead) == Tavo::eOk) {
                // The same three outcomes as for layouts: the full text, a note on the wrong
                // class, or the handle alone.
                if (auto *settings = KtDbPlotSettings::cast(object)) {
                    const wchar_t *name = nullptr;
                    (void)settings->getPlotSettingsName(name);
                    // Flags are written as 1 or 0. The page setup made in SetUp turns on the first
                    // two, giving "Site A3 borders 1 styles 1" before the third.
                    value += " " + saveLoadNarrow(name) + " borders "
                             + std::to_string(settings->plotViewportBorders()) + " styles "
                             + std::to_string(settings->showPlotStyles()) + " hidden "
                             + std::to_string(settings->plotHidden());
                } else {
                    value += " not plot settings";
                }
                (void)object->close();
            }
            snap.pageSetups[entry.first] = value;
        }
        (void)setups->close();
    }
    KtDbDictionary *named = nullptr;
    if (db->getNamedObjectsDictionary(named, KtDb::kForRead) == Tavo::eOk) {
        // The drawing properties a save as R2000 adds for good are left out.
        for (const auto &entry : saveLoadEntries(named))
            if (entry.first != "DWGPROPS")
                snap.namedKeys.push_back(entry.first);
        (void)named->close();
    }
    return snap;
}

// Gives each test a fresh drawing in db. A derived fixture picks the services through the
// constructor and may fill db in startDrawing before the common contents are added.
class PvDbSaveLoadDrawingTest : public PvEntityDatabaseTest
{
protected:
    /// With numberedClasses the drawing is built under the database's own services, which give
    /// each class of an object added a class record, as a file of classes needs.
    explicit PvDbSaveLoadDrawingTest(bool numberedClasses = false)
        : PvEntityDatabaseTest(true), m_numberedClasses(numberedClasses)
    {}

    void SetUp() override
    {
        // Must come first: it prepares the db that the lines below replace or fill.
        PvEntityDatabaseTest::SetUp();
        if (m_numberedClasses) {
            // The order matters: the first database is destroyed while the services it was made
            // under are still set, then the services are exchanged, and only then is the new
            // database made, so all its objects are created under the new ones.
            db.reset();
            m_testServices = KtDbImpObject::setDatabaseServices(&m_databaseServices);
            db = std::make_unique<KtDbDatabase>(true, true);
        }
        // Called from SetUp and not from the constructor, so an override in a derived fixture is
        // reached. What it puts into db must still include *Model_Space, which is looked up below.
        startDrawing();
        KtDbBlockTable *table = nullptr;
        // Open for write because DOOR is added. A failed ASSERT here leaves SetUp at once, with
        // the rest of the drawing not built.
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *door = new KtDbBlockTableRecord;
        // The record is named before the table receives it, so it can be found under DOOR from the
        // start.
        ASSERT_EQ(door->setName(L"DOOR"), Tavo::eOk);
        KtDbObjectId doorId;
        // Fills doorId for the block reference further down. From here on the record belongs to
        // the table and is closed, not deleted.
        ASSERT_EQ(table->add(doorId, door), Tavo::eOk);
        append(door, new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 2, 0)));
        // A quarter circle of radius 2 from (2,0,0) to (0,2,0), the point where the line above
        // ends.
        append(door, new KtDbArc(KtGePoint3d(0, 0, 0), 2, 0, 1.5707963267948966));
        ASSERT_EQ(door->close(), Tavo::eOk);

        KtDbBlockTableRecord *model = nullptr;
        // The model space record stays open for write after the table is closed, as it is an
        // object of its own.
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        // The coordinates include a negative one and fractions such as 10.5 and -5.25 that binary
        // and short decimal text both hold exactly.
        append(model, new KtDbLine(KtGePoint3d(1, 2, 0), KtGePoint3d(10.5, -5.25, 0)));
        append(model, new KtDbCircle(KtGePoint3d(3, 3, 0), KtGeVector3d::kZAxis, 1.5));
        append(model, new KtDbArc(KtGePoint3d(-4, 1, 0), 2.5, 0.25, 3.0));
        auto *lw = new KtDbPolyline;
        // Each vertex is inserted at the current count, 0, 1, then 2, so the points keep this
        // order.
        ASSERT_EQ(lw->addVertexAt(0, KtGePoint2d(0, 0)), Tavo::eOk);
        ASSERT_EQ(lw->addVertexAt(1, KtGePoint2d(5, 0), 0.5), Tavo::eOk);
        ASSERT_EQ(lw->addVertexAt(2, KtGePoint2d(5, 5)), Tavo::eOk);
        append(model, lw);
        // Vertices made with the polyline, before it joins the database.
        KtArray<KtGePoint3d> points;
        points.append(KtGePoint3d(0, 10, 0));
        points.append(KtGePoint3d(4, 12, 0));
        points.append(KtGePoint3d(8, 10, 0));
        // The snapshot lists a handle for each of the three vertices, so appending the polyline
        // has to bring them into the database with it.
        append(model, new KtDb2dPolyline(KtDb::kSimplePoly2d, points));
        append(model, new KtDbText(KtGePoint3d(2, -3, 0), L"Plan view", KtDbObjectId::kNull, 2.5));
        // Needs only the id; the DOOR record itself is already closed.
        append(model, new KtDbBlockReference(KtGePoint3d(20, 0, 0), doorId));
        ASSERT_EQ(model->close(), Tavo::eOk);

        auto *setup = new KtDbPlotSettings;
        // Named before it is added, since the dictionary files page setups by name.
        ASSERT_EQ(setup->setPlotSettingsName(L"Site A3"), Tavo::eOk);
        ASSERT_EQ(setup->setPlotViewportBorders(true), Tavo::eOk);
        ASSERT_EQ(setup->setShowPlotStyles(true), Tavo::eOk);
        // Hands the object over to the database, so it is closed afterwards and not deleted.
        ASSERT_EQ(setup->addToPlotSettingsDict(db.get()), Tavo::eOk);
        ASSERT_EQ(setup->close(), Tavo::eOk);
    }

    void TearDown() override
    {
        if (m_numberedClasses) {
            // The database goes before the services it was built under are replaced. The base
            // class then cleans up with the services its own SetUp worked with.
            db.reset();
            (void)KtDbImpObject::setDatabaseServices(m_testServices);
        }
        PvEntityDatabaseTest::TearDown();
    }

    /// Called before the drawing is built: a test that starts from a file reads it into db.
    virtual void startDrawing() {}

    // The record takes over the entity on success, so the caller must not delete it. A failed
    // ASSERT returns from this helper only: SetUp carries on, and the test is still marked as
    // failed.
    void append(KtDbBlockTableRecord *record, KtDbEntity *entity)
    {
        ASSERT_EQ(record->appendKtDbEntity(entity), Tavo::eOk);
        ASSERT_EQ(entity->close(), Tavo::eOk);
    }

    // The process id keeps test programs running side by side apart; within one process the suffix
    // must do so. With TMPDIR unset or empty, process 1234 and suffix "bin" give
    // /tmp/pvdxfsaveload_1234_bin.dxf.
    std::wstring tempPath(const std::string &suffix, const char *extension = ".dxf") const
    {
        const char *dir = std::getenv("TMPDIR");
        const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/pvdxfsaveload_"
                                 + std::to_string(getpid()) + "_" + suffix + extension;
        return std::wstring(path.begin(), path.end());
    }

    // Loads the DXF file at path into read and removes the file; the load's status.
    static Tavo::ErrorStatus loadAndRemove(KtDbDatabase &read, const std::wstring &path)
    {
        // The status is kept first, so the file is removed whether or not the load succeeds.
        const Tavo::ErrorStatus es = read.dxfIn(path.c_str());
        std::remove(std::string(path.begin(), path.end()).c_str());
        return es;
    }

    // Saves the drawing as DXF of version (precision -1: binary) to the scratch file named by
    // suffix, loads that into read and removes the file; the save's status when it fails, else
    // the load's.
    Tavo::ErrorStatus saveAndLoad(KtDbDatabase &read, const std::string &suffix, int precision,
                                  KtDb::KtDbDwgVersion version)
    {
        const std::wstring path = tempPath(suffix);
        const Tavo::ErrorStatus saved = db->dxfOut(path.c_str(), precision, version);
        if (saved != Tavo::eOk) {
            // A save that fails may have left part of a file behind, so it is removed here too,
            // and read is not touched.
            std::remove(std::string(path.begin(), path.end()).c_str());
            return saved;
        }
        return loadAndRemove(read, path);
    }

private:
    bool m_numberedClasses;
    // Members of this class are destroyed before those of the base class that holds db, so
    // TearDown has to drop db while these services still exist.
    KtDbImpDatabaseServices m_databaseServices;
    // The services in force before SetUp exchanged them; stays null when numberedClasses is false.
    KtDbObjectDatabaseServices *m_testServices = nullptr;
};

/// Every entity of before is found in read under its handle and is described as it was.
inline void saveLoadExpectSameEntities(const SaveLoadSnapshot &before, KtDbDatabase &read)
{
    // The block name is not part of an entity's line, so this check does not tell in which block
    // the entity is found after loading.
    for (const auto &block : before.blocks) {
        for (const std::string &entity : block.second) {
            SCOPED_TRACE(entity);
            // Takes the text up to the first blank: "2A KtDbLine 0 ..." gives "2A".
            const std::string handle = entity.substr(0, entity.find(' '));
            const std::wstring wideHandle(handle.begin(), handle.end());
            KtDbObjectId id;
            // A handle that is not found ends the whole check through ASSERT, while a differing
            // description below is only recorded and the loop goes on.
            ASSERT_EQ(read.getKtDbObjectId(id, false, KtDbHandle(wideHandle.c_str())), Tavo::eOk);
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
            if (auto *loaded = KtDbEntity::cast(object))
                EXPECT_EQ(saveLoadDescribe(loaded), entity);
            else
                ADD_FAILURE() << "not an entity";
            (void)object->close();
        }
    }
}

// Blocks are checked one way: each expected block must exist with equal entities in equal order,
// and further blocks in actual are accepted. Layouts and page setups must match exactly, extra
// entries included. The named keys are not compared here.
inline void saveLoadExpectSame(const SaveLoadSnapshot &expected, const SaveLoadSnapshot &actual)
{
    for (const auto &block : expected.blocks) {
        const auto found = actual.blocks.find(block.first);
        // Ends the function before found is dereferenced on the next line.
        ASSERT_NE(found, actual.blocks.end()) << block.first;
        EXPECT_EQ(found->second, block.second) << block.first;
    }
    EXPECT_EQ(actual.layouts, expected.layouts);
    EXPECT_EQ(actual.pageSetups, expected.pageSetups);
}
