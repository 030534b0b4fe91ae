// The 3D polylines, polyface meshes and polygon meshes of the corpus's drawings: they load with
// their vertex chains, and a DXF and a DWG save of AC1015 give them back as they were; so does a
// spline-fit 3D polyline built here.

#include "KtDb3dPolyline.h"
#include "KtDb3dPolylineImp.h"
#include "KtDb3dPolylineVertex.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFaceRecord.h"
#include "KtDbFunctions.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbSystemInternals.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbSaveLoadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

/// What one of the chained entities holds: its kind ("pline3d", "pface" or "pmesh"), its flags,
/// the number of vertices and faces, and the vertex positions and face indices as text.
struct Poly3dCorpusEntity
{
    std::string kind;
    // The packing depends on the kind. A 3D polyline holds its flag word without bit 8, with the
    // curve type from bit 16 up. A polygon mesh holds 1 and 32 for closure in M and N, its type
    // from bit 8, the M size from bit 16 and the N size from bit 24. A polyface mesh leaves it 0.
    int flags = 0;
    int vertices = 0;
    int faces = 0;
    // Vertices and faces are joined in the order the iterator gives them, so a reordered chain
    // compares as different even when its counts agree.
    std::string chain;

    // Positions are compared through the chain text, so two coordinates count as equal when they
    // agree to the twelve digits printed there.
    bool operator==(const Poly3dCorpusEntity &other) const
    {
        return kind == other.kind && flags == other.flags && vertices == other.vertices
               && faces == other.faces && chain == other.chain;
    }
};

std::string poly3dCorpusPoint(const KtGePoint3d &p)
{
    // Three numbers of at most 19 characters each, as in -1.23456789012e-308, plus the brackets
    // and commas come to 61 characters, so the buffer does not truncate.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.12g,%.12g,%.12g)", p.x, p.y, p.z);
    return buffer;
}

/// Walks the chain of a resident complex entity, adding each vertex and face to the record.
void poly3dCorpusChain(KtDbObjectIterator *it, Poly3dCorpusEntity &entry)
{
    for (it->start(); !it->done(); it->step()) {
        KtDbObject *object = nullptr;
        // A vertex that does not open is left out, which shows up later as a smaller count and a
        // shorter chain rather than as a failure here.
        if (ktdbOpenKtDbObject(object, it->objectId(), KtDb::kForRead) != Tavo::eOk)
            continue;
        if (auto *vertex = KtDb3dPolylineVertex::cast(object)) {
            ++entry.vertices;
            // The vertex type goes in front of the position. A control vertex that came back as a
            // fit vertex at the same place would otherwise go unnoticed.
            entry.chain += std::to_string(static_cast<int>(vertex->vertexType()))
                           + poly3dCorpusPoint(vertex->position());
        } else if (auto *vertex = KtDbPolyFaceMeshVertex::cast(object)) {
            ++entry.vertices;
            entry.chain += poly3dCorpusPoint(vertex->position());
        } else if (auto *vertex = KtDbPolygonMeshVertex::cast(object)) {
            ++entry.vertices;
            entry.chain += poly3dCorpusPoint(vertex->position());
        } else if (auto *face = KtDbFaceRecord::cast(object)) {
            // Faces are counted apart from vertices but share the chain text, so their place among
            // the vertices is compared as well.
            ++entry.faces;
            entry.chain += "[";
            for (unsigned short i = 0; i < 4; ++i) {
                // Starting from 0 for each slot keeps the index of the previous slot from carrying
                // over. A face on vertices 1, 2 and 3 with an empty fourth slot reads "[1,2,3,0]".
                short index = 0;
                (void)face->getVertexAt(i, index);
                entry.chain += std::to_string(index) + (i < 3 ? "," : "]");
            }
        }
        (void)object->close();
    }
}

/// Handle: every 3D polyline and mesh of every block of the drawing.
std::map<std::string, Poly3dCorpusEntity> poly3dCorpusEntities(KtDbDatabase &db)
{
    std::map<std::string, Poly3dCorpusEntity> found;
    KtDbBlockTable *table = nullptr;
    // An empty map is the answer on failure; the callers' checks on sizes and counts then fail.
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return found;
    pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *) {
        KtDbBlockTableRecordIterator *it = nullptr;
        (void)record->newIterator(it);
        // The iterator is still null if it could not be made; the loop then ends at once and the
        // delete below does nothing.
        for (; it && !it->done(); it->step()) {
            KtDbEntity *entity = nullptr;
            if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                continue;
            Poly3dCorpusEntity entry;
            // Stays empty for an entity of another kind, which is how such entities are kept out
            // of the result.
            std::unique_ptr<KtDbObjectIterator> chain;
            if (auto *pline = KtDb3dPolyline::cast(entity)) {
                entry.kind = "pline3d";
                // The flag word and curve type are read from the implementation object, which
                // holds them as raw numbers. The cast is valid because the entity has just been
                // found to be a 3D polyline.
                const auto *imp = static_cast<const KtDb3dPolylineImp *>(
                        KtDbSystemInternals::getImpObject(pline));
                // Bit 8 of a DXF flag word is the class's own and is not kept by DWG.
                entry.flags = (imp->polylineFlags() & ~8) | (imp->curveType() << 16);
                // The iterator belongs to the caller, so it is handed to the unique_ptr, which
                // frees it before the next entity.
                chain.reset(pline->vertexIterator());
            } else if (auto *face = KtDbPolyFaceMesh::cast(entity)) {
                entry.kind = "pface";
                chain.reset(face->vertexIterator());
            } else if (auto *mesh = KtDbPolygonMesh::cast(entity)) {
                entry.kind = "pmesh";
                // An open 3 by 4 mesh gets 3 << 16 for M and 4 << 24 for N, on top of its type in
                // bits 8 and up. A change in closure, type or size therefore makes the entities
                // unequal.
                entry.flags = (mesh->isMClosed() ? 1 : 0) | (mesh->isNClosed() ? 32 : 0)
                              | (static_cast<int>(mesh->polyMeshType()) << 8)
                              | (mesh->mSize() << 16) | (mesh->nSize() << 24);
                chain.reset(mesh->vertexIterator());
            }
            if (chain) {
                poly3dCorpusChain(chain.get(), entry);
                // The handle is the key because it is kept in the saved file, while an object id
                // has meaning only within the database that gave it. This is what lets an entity
                // be found again after a reload.
                found[saveLoadHandle(entity->objectId())] = entry;
            }
            (void)entity->close();
        }
        delete it;
    });
    (void)table->close();
    return found;
}

/// The kinds and sizes of the entities, sorted: "pline3d 4 0 closed" and the like.
std::vector<std::string> poly3dCorpusSizes(const std::map<std::string, Poly3dCorpusEntity> &all)
{
    std::vector<std::string> sizes;
    for (const auto &entry : all) {
        const Poly3dCorpusEntity &e = entry.second;
        std::string text =
                e.kind + " " + std::to_string(e.vertices) + " " + std::to_string(e.faces);
        if (e.kind == "pline3d")
            text += (e.flags & 1) ? " closed" : " open";
        // The shifts bind tighter than the masks, so the sizes packed above come apart again: 3 <<
        // 16 | 4 << 24 reads "3x4".
        if (e.kind == "pmesh")
            text += " " + std::to_string(e.flags >> 16 & 0xFF) + "x"
                    + std::to_string(e.flags >> 24 & 0xFF);
        sizes.push_back(text);
    }
    // The map runs in the order of the handles. Sorting frees the expected lists from that order,
    // but it is a sort of text: "pline3d 256" comes before "pline3d 4".
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

/// One POLYLINE of an R12 file, with the groups of its vertices.
struct Poly3dCorpusR12Polyline
{
    int flags = 0;
    int curveType = 0;

    struct Vertex
    {
        KtGePoint3d position;
        bool elevation = false;
        int flags = 0;
        // Groups 71 to 74 in that order; a slot the file does not give stays 0.
        short indices[4] = {0, 0, 0, 0};
    };

    std::vector<Vertex> vertices;
};

/// The POLYLINE records of the ENTITIES section of a text R12 DXF file, read group by group. A
/// vertex without 30 takes its z from 38.
std::vector<Poly3dCorpusR12Polyline> poly3dCorpusReadR12(const std::string &path)
{
    // Opened as binary, so line ends arrive as they are in the file and the carriage return is
    // taken off by hand below.
    std::ifstream in(path, std::ios::binary);
    std::vector<Poly3dCorpusR12Polyline> found;
    std::string code;
    std::string value;
    std::string section;
    // Set by a "0 SECTION" pair, so that the group 2 which follows is taken as the section's name
    // and not as some other name.
    bool nextIsName = false;

    enum { kNone, kPolyline, kVertex } current = kNone;

    bool zSeen = false;
    double elevation = 0.0;
    // The z can be settled only once the whole vertex has been read, since 30 may come after 38.
    // This runs at each group 0, and once more after the loop for a vertex that ends the file.
    auto finishVertex = [&]() {
        if (current == kVertex && !zSeen && !found.empty())
            found.back().vertices.back().position.z = elevation;
    };
    // A DXF file is a run of line pairs, a group code and then its value. A code without a value
    // line ends the loop.
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        // atoi skips the blanks before the code and stops at a carriage return, so the code line
        // needs no trimming.
        const int group = std::atoi(code.c_str());
        if (group == 0) {
            // Must come before the state is reset, because it acts only while the current record
            // is still a vertex.
            finishVertex();
            current = kNone;
            nextIsName = value == "SECTION";
            // Records of other sections are passed over, so polylines inside block definitions are
            // not collected.
            if (section != "ENTITIES")
                continue;
            if (value == "POLYLINE") {
                found.emplace_back();
                current = kPolyline;
            } else if (value == "VERTEX" && !found.empty()) {
                // A VERTEX belongs to the latest POLYLINE. The SEQEND that closes the chain
                // matches neither name, so its groups are ignored.
                found.back().vertices.emplace_back();
                current = kVertex;
                zSeen = false;
                elevation = 0.0;
            }
            continue;
        }
        if (group == 2 && nextIsName) {
            section = value;
            nextIsName = false;
            continue;
        }
        if (current == kPolyline) {
            if (group == 70)
                found.back().flags = std::atoi(value.c_str());
            else if (group == 75)
                found.back().curveType = std::atoi(value.c_str());
        } else if (current == kVertex) {
            // Fetched anew for each group, because adding a vertex or polyline may move the
            // vectors' storage.
            Poly3dCorpusR12Polyline::Vertex &vertex = found.back().vertices.back();
            const double number = std::atof(value.c_str());
            switch (group) {
            case 10:
                vertex.position.x = number;
                break;
            case 20:
                vertex.position.y = number;
                break;
            case 30:
                vertex.position.z = number;
                zSeen = true;
                break;
            case 38:
                elevation = number;
                break;
            case 70:
                vertex.flags = std::atoi(value.c_str());
                break;
            case 71:
            case 72:
            case 73:
            case 74:
                // Group 71 goes to slot 0 and group 74 to slot 3. The sign is kept, as DXF marks
                // an invisible edge with a negative index.
                vertex.indices[group - 71] = static_cast<short>(std::atoi(value.c_str()));
                break;
            default:
                break;
            }
        }
    }
    finishVertex();
    return found;
}

/// Appends the 3D polylines and polyface meshes read from an R12 file to the model space.
void poly3dCorpusBuildR12(KtDbDatabase &db, const std::vector<Poly3dCorpusR12Polyline> &read)
{
    KtDbBlockTable *table = nullptr;
    // A failing ASSERT here leaves only this helper, not the test that called it; the test then
    // fails on the sizes it expects.
    ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    for (const Poly3dCorpusR12Polyline &pline : read) {
        // In the POLYLINE flag word 8 means a 3D polyline and 64 a polyface mesh. A record with
        // neither bit, such as a 2D polyline, is skipped.
        if (pline.flags & 8) {
            KtArray<KtGePoint3d> points;
            for (const auto &vertex : pline.vertices)
                points.append(vertex.position);
            // Made as simple and open, so the points are taken as they stand. The file's flag word
            // and curve type are then set directly, which brings in the closed bit without fitting
            // a new curve.
            auto *made = new KtDb3dPolyline(KtDb::kSimplePoly3d, points, false);
            auto *imp = static_cast<KtDb3dPolylineImp *>(KtDbSystemInternals::getImpObject(made));
            // Bit 8 is dropped because the class itself stands for it: a closed polyline's 9
            // becomes 1.
            imp->setPolylineFlags(static_cast<std::uint16_t>(pline.flags & ~8));
            imp->setCurveType(static_cast<std::int16_t>(pline.curveType));
            made->setDatabaseDefaults(&db);
            EXPECT_EQ(model->appendKtDbEntity(made), Tavo::eOk);
            (void)made->close();
        } else if (pline.flags & 64) {
            auto *mesh = new KtDbPolyFaceMesh;
            mesh->setDatabaseDefaults(&db);
            // The mesh goes into the model space before its vertices and faces, which are then
            // appended through the calls that hand back an object id.
            EXPECT_EQ(model->appendKtDbEntity(mesh), Tavo::eOk);
            for (const auto &vertex : pline.vertices) {
                KtDbObjectId id;
                // A corner carries 64 and 128 together, 192, while a face record carries 128
                // alone. Testing 64 therefore tells them apart.
                if (vertex.flags & 64) {
                    auto *corner = new KtDbPolyFaceMeshVertex(vertex.position);
                    EXPECT_EQ(mesh->appendVertex(id, corner), Tavo::eOk);
                    (void)corner->close();
                } else {
                    auto *face = new KtDbFaceRecord(vertex.indices[0], vertex.indices[1],
                                                    vertex.indices[2], vertex.indices[3]);
                    EXPECT_EQ(mesh->appendFaceRecord(id, face), Tavo::eOk);
                    (void)face->close();
                }
            }
            (void)mesh->close();
        }
    }
    (void)model->close();
}

class KtDb3dPolylineCorpusTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDb3dPolylineCorpusTest() : PvDbSaveLoadDrawingTest(true) {}
};

} // namespace

TEST_F(KtDb3dPolylineCorpusTest, ChainedEntitiesComeBackFromDxfAndDwgSaves)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";

    struct Case
    {
        const char *file;
        // In the sorted text form of poly3dCorpusSizes; the order matters, since whole vectors are
        // compared.
        std::vector<std::string> sizes;
    };

    const Case cases[] = {
            {"dxf/libredwg/test__test-data__example_2000.dxf", {"pface 6 3", "pline3d 4 0 closed"}},
            {"dxf/libredwg/test__test-data__2000__TS1.dxf", {"pmesh 12 0 3x4"}},
            {"dxf/libredwg/test__test-data__2000__PolyLine3D.dxf", {"pline3d 6 0 open"}},
            {"dxf/libredwg/test__test-data__example_r12.dxf",
             {"pface 6 3", "pline3d 129 0 open", "pline3d 224 0 open", "pline3d 256 0 open",
              "pline3d 4 0 closed"}},
    };
    // Kept beyond the loop so that the first drawing can be compared with its DWG twin at the end.
    std::map<std::string, std::map<std::string, Poly3dCorpusEntity>> loaded;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string full = pvDbCorpusPath() + "/" + c.file;
        // The database does not load R12 DXF files: the R12 file's records are read here and
        // built into the fixture's drawing.
        const bool r12 = std::string(c.file).find("_r12") != std::string::npos;
        // Not used for the R12 case, where source refers to the fixture's drawing instead. It is
        // declared outside the branch because source must outlive it.
        KtDbDatabase loadedFile(false, true);
        if (r12)
            poly3dCorpusBuildR12(*db, poly3dCorpusReadR12(full));
        else
            ASSERT_EQ(loadedFile.dxfIn(std::wstring(full.begin(), full.end()).c_str()), Tavo::eOk);
        KtDbDatabase &source = r12 ? *db : loadedFile;
        const std::map<std::string, Poly3dCorpusEntity> before = poly3dCorpusEntities(source);
        loaded[c.file] = before;
        // Checked before saving, so that a drawing which loaded with nothing in it cannot pass the
        // comparisons below unnoticed.
        EXPECT_EQ(poly3dCorpusSizes(before), c.sizes);
        for (const bool dwg : {false, true}) {
            SCOPED_TRACE(dwg ? "DWG" : "DXF");
            const std::wstring path = tempPath("poly3dcorpus", dwg ? ".dwg" : ".dxf");
            ASSERT_EQ(dwg ? source.saveAs(path.c_str(), false, KtDb::kDwgAC1015)
                          : source.dxfOut(path.c_str(), 16, KtDb::kDwgAC1015),
                      Tavo::eOk);
            KtDbDatabase read(false, true);
            // The status is held back and asserted only after the file has been moved or removed,
            // so a failed read leaves no temporary file behind.
            const Tavo::ErrorStatus es =
                    dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
            // PV_KEEP_POLY3D_FILES names a folder that keeps the files written, for outside
            // readers.
            const std::string written(path.begin(), path.end());
            if (const char *keep = std::getenv("PV_KEEP_POLY3D_FILES")) {
                std::string name = c.file;
                // Folder and extension are taken off and the new extension added:
                // ".../test__test-data__2000__TS1.dxf" is kept as "test__test-data__2000__TS1.dwg"
                // for the DWG save.
                name = name.substr(name.rfind('/') + 1);
                name = name.substr(0, name.rfind('.')) + (dwg ? ".dwg" : ".dxf");
                std::rename(written.c_str(), (std::string(keep) + "/" + name).c_str());
            } else {
                std::remove(written.c_str());
            }
            ASSERT_EQ(es, Tavo::eOk);
            const std::map<std::string, Poly3dCorpusEntity> after = poly3dCorpusEntities(read);
            // The count catches entities that appeared in the save; the loop below catches those
            // that were lost or changed.
            EXPECT_EQ(after.size(), before.size());
            for (const auto &entry : before) {
                const auto back = after.find(entry.first);
                ASSERT_NE(back, after.end()) << entry.first;
                EXPECT_TRUE(back->second == entry.second)
                        << entry.first << " " << entry.second.kind << ": " << entry.second.chain
                        << " became " << back->second.chain;
            }
        }
    }

    // The DWG twin of the first drawing holds the same.
    const std::string twin = pvDbCorpusPath() + "/dwg/libredwg/test__test-data__example_2000.dwg";
    KtDbDatabase dwg(false, true);
    ASSERT_EQ(dwg.readDwgFile(std::wstring(twin.begin(), twin.end()).c_str()), Tavo::eOk);
    const std::map<std::string, Poly3dCorpusEntity> fromDwg = poly3dCorpusEntities(dwg);
    const std::map<std::string, Poly3dCorpusEntity> &fromDxf = loaded[cases[0].file];
    EXPECT_EQ(poly3dCorpusSizes(fromDwg), cases[0].sizes);
    // Matching by handle works across the two files only because the twins carry the same handles.
    for (const auto &entry : fromDxf) {
        const auto same = fromDwg.find(entry.first);
        ASSERT_NE(same, fromDwg.end()) << entry.first;
        EXPECT_TRUE(same->second == entry.second)
                << entry.first << ": " << entry.second.chain << " / " << same->second.chain;
    }
}

// A closed cubic spline-fit polyline keeps its curve type, its control and fit vertices through
// both saves.
TEST_F(KtDb3dPolylineCorpusTest, SplineFitPolylineComesBackFromDxfAndDwgSaves)
{
    KtArray<KtGePoint3d> points;
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 1),
                                 KtGePoint3d(10, 10, 2), KtGePoint3d(0, 10, 3)})
        points.append(p);
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
    (void)table->close();
    auto *polyline = new KtDb3dPolyline(KtDb::kCubicSplinePoly3d, points, true);
    polyline->setDatabaseDefaults(db.get());
    ASSERT_EQ(model->appendKtDbEntity(polyline), Tavo::eOk);
    EXPECT_EQ(polyline->polyType(), KtDb::kCubicSplinePoly3d);
    ASSERT_EQ(polyline->close(), Tavo::eOk);
    ASSERT_EQ(model->close(), Tavo::eOk);

    const std::map<std::string, Poly3dCorpusEntity> before = poly3dCorpusEntities(*db);
    ASSERT_EQ(before.size(), 1u);
    // A reference into the map, which must therefore stay alive until the last comparison of this
    // test.
    const Poly3dCorpusEntity &made = before.begin()->second;
    // Closed is 1, spline-fit is 4, and curve type 6, the cubic B-spline, sits from bit 16 up.
    // Together that is 5 + 393216 = 393221.
    EXPECT_EQ(made.flags, 1 | 4 | (6 << 16));
    // The four control vertices are in the chain, so a greater count means that fit vertices were
    // made too.
    EXPECT_GT(made.vertices, 4);
    // An R12 file holds the flag word with bit 8, the curve type and the fit and control
    // vertices.
    {
        const std::wstring path = tempPath("poly3dspline12");
        ASSERT_EQ(db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
        const std::string written(path.begin(), path.end());
        std::ifstream file(written, std::ios::binary);
        std::string text;
        // Carriage returns are dropped so that the searches below can be written with plain
        // newlines.
        for (std::istreambuf_iterator<char> c(file), end; c != end; ++c)
            if (*c != '\r')
                text += *c;
        // Closed before the rename or remove, which some platforms refuse on an open file.
        file.close();
        if (const char *keep = std::getenv("PV_KEEP_POLY3D_FILES"))
            std::rename(written.c_str(), (std::string(keep) + "/spline3d_r12.dxf").c_str());
        else
            std::remove(written.c_str());
        // The drawing's 2D polylines come first: the 3D one is the last POLYLINE.
        const std::size_t start = text.rfind("\nPOLYLINE\n");
        ASSERT_NE(start, std::string::npos);
        // Cut at the first VERTEX, so a 70 group of a vertex cannot be mistaken for the polyline's
        // own.
        const std::string record = text.substr(start, text.find("\nVERTEX\n", start) - start);
        // Closed 1, spline-fit 4 and 3D polyline 8 add up to 13.
        EXPECT_NE(record.find("\n 70\n    13\n"), std::string::npos) << record;
        EXPECT_NE(record.find("\n 75\n     6\n"), std::string::npos) << record;
        // A control vertex carries 16 for the spline frame and 32 for a 3D polyline vertex, which
        // is 48. A fit vertex carries 8 and 32, which is 40 in the next check. Both searches use
        // the whole text, because the record was cut before its vertices.
        EXPECT_NE(text.find("\n 70\n    48\n"), std::string::npos);
        EXPECT_NE(text.find("\n 70\n    40\n"), std::string::npos);
    }
    for (const bool dwg : {false, true}) {
        SCOPED_TRACE(dwg ? "DWG" : "DXF");
        const std::wstring path = tempPath("poly3dspline", dwg ? ".dwg" : ".dxf");
        ASSERT_EQ(dwg ? db->saveAs(path.c_str(), false, KtDb::kDwgAC1015)
                      : db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1015),
                  Tavo::eOk);
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus es =
                dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        const std::string written(path.begin(), path.end());
        if (const char *keep = std::getenv("PV_KEEP_POLY3D_FILES"))
            std::rename(written.c_str(),
                        (std::string(keep) + (dwg ? "/spline3d.dwg" : "/spline3d.dxf")).c_str());
        else
            std::remove(written.c_str());
        ASSERT_EQ(es, Tavo::eOk);
        const std::map<std::string, Poly3dCorpusEntity> after = poly3dCorpusEntities(read);
        ASSERT_EQ(after.size(), 1u);
        // Only the contents are compared here; the handle is not needed to find the one entity
        // there is.
        EXPECT_TRUE(after.begin()->second == made)
                << made.chain << " became " << after.begin()->second.chain;
    }
}
