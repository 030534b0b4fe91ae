// The subdivision mesh: edge derivation, bounded counts from DWG, DXF groups and round trips,
// drawing by level, and the meshes of the corpus.

#include "KtDbSubDMesh.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbSubDMeshImp.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingWorldDraw.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The cast is unchecked, so the argument must really be a KtDbSubDMesh. The result is a borrowed
// pointer that the tests neither delete nor keep beyond the mesh.
KtDbSubDMeshImp *meshImp(KtDbSubDMesh *mesh)
{
    return static_cast<KtDbSubDMeshImp *>(KtDbSystemInternals::getImpObject(mesh));
}

// Copies the list into a standard vector, which gtest can compare with == and print element by
// element when a check fails.
std::vector<int> toVector(const KtArray<std::int32_t> &list)
{
    return std::vector<int>(list.asArrayPtr(), list.asArrayPtr() + list.length());
}

/// The groups of a MESH after its entity part.
std::string meshGroups(const std::string &own)
{
    // The text passed in is appended as it stands, so it has to begin with a group code and end
    // with a newline, or the pairs of code and value fall out of step.
    return "100\nAcDbEntity\n8\n0\n100\nAcDbSubDMesh\n" + own;
}

// Puts the count in group 92 and then one 10, 20, 30 triple per vertex. A count of 4 gives
// (0,0,0), (1,1,0), (2,0,0) and (3,1,0), so the points are distinct and the largest x is count -
// 1.
std::string vertexGroups(int count)
{
    std::string groups = "92\n" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        groups += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 2) + "\n30\n0\n";
    return groups;
}

// Repeats the code before each value and writes no count; callers put the count group in front
// themselves. An empty list gives an empty string, which suits a count of zero.
std::string intGroups(int code, const std::vector<int> &values)
{
    std::string groups;
    for (int value : values)
        groups += std::to_string(code) + "\n" + std::to_string(value) + "\n";
    return groups;
}

/// Records the selection markers in force and those given with each polyline.
class MeshRecordingDraw : public PvGiRecordingWorldDraw
{
public:
    using PvGiRecordingWorldDraw::PvGiRecordingWorldDraw;

    // The standard display kind makes a level zero mesh draw; a test sets another kind before
    // worldDraw to see nothing drawn.
    KtGiRegenType regen = kKtGiStandardDisplay;
    // Holds -1 until the mesh sets a marker, so a polyline drawn before that can be told from a
    // marked one.
    std::int64_t marker = -1;
    bool selectionGeom = false;
    // Per polyline: the traits' marker, the polyline's own marker, selection geometry.
    mutable std::vector<std::pair<std::int64_t, std::int64_t>> markers;
    // Mutable because polyline is const and still has to record. Entry k belongs to the same
    // polyline as markers[k].
    mutable std::vector<bool> geom;

    KtGiRegenType regenType() const override { return regen; }

    void setSelectionMarker(std::int64_t value) override { marker = value; }

    void setSelectionGeom(bool on) override { selectionGeom = on; }

    // Notes the marker and the selection flag as they are at the moment of the call, because the
    // mesh changes both between edges and vertices. The base class then records the polyline
    // itself, so the tests can use one index for polylines, markers and geom.
    bool polyline(std::uint32_t count, const KtGePoint3d *points, const KtGeVector3d *normal,
                  std::int64_t own) const override
    {
        markers.emplace_back(marker, own);
        geom.push_back(selectionGeom);
        return PvGiRecordingWorldDraw::polyline(count, points, normal, own);
    }
};

class KtDbSubDMeshTest : public PvEntityDatabaseTest
{
protected:
    KtDbSubDMeshTest() : PvEntityDatabaseTest(true) {}

    /// Reads groups into mesh; the status of dxfInFields.
    Tavo::ErrorStatus readDxf(KtDbSubDMesh &mesh, const std::string &own)
    {
        PvEntityDxfGroups groups(db.get(), meshGroups(own), false, "MESH");
        groups.filer->haltAtClassBoundries(true);
        return mesh.dxfInFields(groups.filer.get());
    }

    // The process id keeps test programs that run side by side from writing the same file. Within
    // one process the name depends on the extension alone, so a test has to remove its file before
    // the next one is written.
    std::wstring tempPath(const char *extension) const
    {
        // An unset and an empty TMPDIR both lead to /tmp; without the second test an empty one
        // would put the file in the root directory.
        const char *dir = std::getenv("TMPDIR");
        const std::string path = std::string(dir && *dir ? dir : "/tmp") + "/pvsubdmesh_"
                                 + std::to_string(getpid()) + extension;
        // Widens byte by byte, which keeps the characters right as long as the path is plain
        // ASCII. Callers narrow it the same way to remove the file.
        return std::wstring(path.begin(), path.end());
    }
};

/// The meshes of a drawing's model space, opened for read; closed by the caller's closeAll.
struct MeshesOf
{
    // Borrowed pointers to open objects that belong to the database; the destructor closes them.
    std::vector<KtDbSubDMesh *> meshes;

    // Any step that fails leaves the list short or empty instead of reporting an error, so callers
    // have to check how many meshes they got. The table and the record are closed again here,
    // while the meshes stay open.
    explicit MeshesOf(KtDbDatabase &db)
    {
        KtDbBlockTable *table = nullptr;
        if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
            return;
        KtDbBlockTableRecord *model = nullptr;
        if (table->getAt(L"*Model_Space", model, KtDb::kForRead) == Tavo::eOk) {
            KtDbBlockTableRecordIterator *it = nullptr;
            (void)model->newIterator(it);
            // The null test skips the walk when no iterator was made.
            for (; it && !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                // An entity that does not open is passed over; continue still runs step(), so the
                // walk goes on.
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                // A mesh stays open and is kept, while an entity of another class is closed at
                // once because nobody would close it later.
                if (auto *mesh = KtDbSubDMesh::cast(entity))
                    meshes.push_back(mesh);
                else
                    (void)entity->close();
            }
            // The iterator belongs to the caller. It goes before the record it walks is closed,
            // and deleting a null pointer does nothing.
            delete it;
            (void)model->close();
        }
        (void)table->close();
    }

    // Closing here also covers a test that leaves early through an ASSERT. Pointers taken from the
    // list must not be used after this, and the database has to outlive the object.
    ~MeshesOf()
    {
        for (KtDbSubDMesh *mesh : meshes)
            (void)mesh->close();
    }
};

/// Everything a mesh files: the integers as text, the coordinates and creases as numbers.
struct MeshValues
{
    // Compared exactly. The lists are set apart by " | " so that a value moving from one list to
    // the next changes the text.
    std::string integers;
    // The x, y and z of the vertices in order, followed by the creases.
    std::vector<double> reals;

    /// Equal integers, reals to a relative 1e-14 (a DXF file of 16 decimals may round the last
    /// digit of a value read from DWG).
    bool operator==(const MeshValues &other) const
    {
        // The sizes must agree before the loop, which uses one index for both vectors.
        if (integers != other.integers || reals.size() != other.reals.size())
            return false;
        // The tolerance is absolute for magnitudes up to 1 and grows with the value above that:
        // 1e-14 at 0.5, about 2e-10 at 19999.5.
        for (size_t i = 0; i < reals.size(); ++i)
            if (std::fabs(reals[i] - other.reals[i]) > 1e-14 * std::max(1.0, std::fabs(reals[i])))
                return false;
        return true;
    }
};

// gtest finds this by the argument's namespace and uses it in failure messages. The reals are
// given as a number because a mesh of 40000 vertices has 120000 coordinates.
void PrintTo(const MeshValues &values, std::ostream *out)
{
    *out << values.integers << " / " << values.reals.size() << " reals";
}

// Builds a snapshot that does not refer to the mesh, so it can still be compared once the mesh is
// closed or its database is gone.
MeshValues describeMesh(KtDbSubDMesh *mesh)
{
    const KtDbSubDMeshImp *imp = meshImp(mesh);
    MeshValues values;
    std::string &text = values.integers;
    // A mesh with blend crease 1, level 2 and 40000 vertices starts as "1 2 40000", and the face
    // list follows after " |".
    text = std::to_string(imp->blendCrease()) + " " + std::to_string(imp->subDLevel()) + " "
           + std::to_string(imp->vertices().length());
    for (int i = 0; i < imp->vertices().length(); ++i) {
        const KtGePoint3d &p = imp->vertices()[i];
        values.reals.insert(values.reals.end(), {p.x, p.y, p.z});
    }
    text += " |";
    for (int value : toVector(imp->faceList()))
        text += " " + std::to_string(value);
    text += " |";
    for (int value : toVector(imp->edges()))
        text += " " + std::to_string(value);
    // The number of creases goes into the text and their values into the reals, where they follow
    // the coordinates without a separator.
    text += " | " + std::to_string(imp->creases().length());
    for (int i = 0; i < imp->creases().length(); ++i)
        values.reals.push_back(imp->creases()[i]);
    // Overrides are described by their number alone; a test that cares about their content has to
    // compare the elements themselves.
    text += " | " + std::to_string(imp->overrides().length());
    return values;
}

/// Keeps what LIST shows.
class MeshListHost : public PvDbTestHost
{
public:
    // Appends by length, so the text need not end in a null, and output that arrives in several
    // pieces joins up in order.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

/// A drawing whose classes are numbered as DWG files need them.
class KtDbSubDMeshSaveTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbSubDMeshSaveTest() : PvDbSaveLoadDrawingTest(true) {}
};

} // namespace

// The groups leave out 94, so the reader has to derive the edges by walking the faces. It is also
// expected to give each derived edge a crease.
TEST_F(KtDbSubDMeshTest, FacesWithoutEdgesDeriveEachSideOnceSmallerIndexFirst)
{
    struct Case
    {
        const char *name;
        int vertices;
        std::vector<int> faces;
        // Index pairs laid end to end, so the number of edges is half the length.
        std::vector<int> edges;
        // What numOfEdges reports is the sides of the faces walked, not the distinct edges: two
        // triangles sharing one side have 6 sides and 5 edges, and a side with a bad index still
        // counts.
        int sides;
    };

    // In the two triangles the first gives 0 1, 1 2 and 0 2. The second starts with side 2 1,
    // which is 1 2 again and is dropped, then adds 1 3 and 2 3. The quad's closing side 3 0 is
    // stored as 0 3.
    const Case cases[] = {
            {"quad", 4, {4, 0, 1, 2, 3}, {0, 1, 1, 2, 2, 3, 0, 3}, 4},
            {"two triangles", 4, {3, 0, 1, 2, 3, 2, 1, 3}, {0, 1, 1, 2, 0, 2, 1, 3, 2, 3}, 6},
            // A vertex index outside the list drops only the sides that use it.
            {"index outside", 3, {3, 0, 1, 7}, {0, 1}, 3},
            // The walk stops at a face whose count is not positive or runs past the list.
            {"zero count", 3, {3, 0, 1, 2, 0, 5, 1}, {0, 1, 1, 2, 0, 2}, 3},
            {"past the end", 3, {3, 0, 1, 2, 9, 0, 1}, {0, 1, 1, 2, 0, 2}, 3},
            {"negative count", 3, {-2, 0, 1}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbSubDMesh mesh;
        // Group 93 counts the integers of the face list, not the faces: the quad is written as 5
        // for {4, 0, 1, 2, 3}.
        ASSERT_EQ(readDxf(mesh, "71\n2\n72\n0\n91\n0\n" + vertexGroups(c.vertices) + "93\n"
                                        + std::to_string(c.faces.size()) + "\n"
                                        + intGroups(90, c.faces) + "95\n0\n90\n0\n"),
                  Tavo::eOk);
        KtDbSubDMeshImp *imp = meshImp(&mesh);
        // The list is kept whole even where the walk stops early; just the derived edges are
        // shorter.
        EXPECT_EQ(toVector(imp->faceList()), c.faces);
        EXPECT_EQ(toVector(imp->edges()), c.edges);
        EXPECT_EQ(imp->creases().length(), static_cast<int>(c.edges.size() / 2));
        // Starts at -1 so that the expected 0 of the negative count has to be written by the call.
        int sides = -1;
        EXPECT_EQ(mesh.numOfEdges(sides), Tavo::eOk);
        EXPECT_EQ(sides, c.sides);
    }
    // Creases read without their edges stay with the edges derived; the others have none.
    KtDbSubDMesh creased;
    // The quad derives four edges but the groups carry two creases: 0.5 goes to edge 0 1, 2.0 to
    // edge 1 2, and the list is filled up with zeros.
    ASSERT_EQ(readDxf(creased, "71\n2\n72\n0\n91\n0\n" + vertexGroups(4) + "93\n5\n"
                                       + intGroups(90, {4, 0, 1, 2, 3})
                                       + "95\n2\n140\n0.5\n140\n2.0\n90\n0\n"),
              Tavo::eOk);
    const KtArray<double> &creases = meshImp(&creased)->creases();
    ASSERT_EQ(creases.length(), 4);
    EXPECT_EQ(creases[0], 0.5);
    EXPECT_EQ(creases[1], 2.0);
    EXPECT_EQ(creases[2], 0.0);
    EXPECT_EQ(creases[3], 0.0);
    KtDbSubDMesh empty;
    int sides = 0;
    // A mesh without data is refused with a status, unlike the negative count above, which answers
    // eOk with 0 sides.
    EXPECT_EQ(empty.numOfEdges(sides), Tavo::eInvalidContext);
}

TEST_F(KtDbSubDMeshTest, DxfGroupsReadInOrderAndBadSequencesKeepWhatWasRead)
{
    // Edges given by the file are kept as they are; the overrides come whole.
    KtDbSubDMesh mesh;
    // After the creases, 90 gives the number of overrides. An override has its marker in 91, its
    // number of properties in 92, and then per property a type in 90 followed by the value: type 0
    // takes a 63, type 2 another 90, and type 3 nothing.
    ASSERT_EQ(readDxf(mesh,
                      "71\n2\n72\n1\n91\n300\n" + vertexGroups(3) + "93\n4\n"
                              + intGroups(90, {3, 0, 1, 2}) + "94\n1\n" + intGroups(90, {2, 0})
                              + "95\n1\n140\n0.5\n90\n2\n91\n7\n92\n3\n90\n0\n63\n5\n90\n2\n90\n"
                                "33554687\n90\n3\n91\n8\n92\n0\n"),
              Tavo::eOk);
    KtDbSubDMeshImp *imp = meshImp(&mesh);
    EXPECT_EQ(imp->blendCrease(), 1u);
    // 300 is 256 + 44, and the level keeps the low byte.
    EXPECT_EQ(imp->subDLevel(), 44);
    // The larger index stays first, whereas a derived edge would read 0 2.
    EXPECT_EQ(toVector(imp->edges()), (std::vector<int>{2, 0}));
    ASSERT_EQ(imp->creases().length(), 1);
    EXPECT_EQ(imp->creases()[0], 0.5);
    ASSERT_EQ(imp->overrides().length(), 2);
    const KtDbSubDMeshImp::OverrideElem &first = imp->overrides()[0];
    EXPECT_EQ(first.marker, 7);
    ASSERT_EQ(first.data.length(), 3);
    EXPECT_EQ(first.data[0].color.colorIndex(), 5);
    EXPECT_EQ(first.data[1].transparency, 33554687u);
    EXPECT_EQ(first.data[2].type, KtDbSubDMeshImp::kMaterialMapper);
    // Its property count is 0, so the element exists with its marker and no data.
    EXPECT_EQ(imp->overrides()[1].marker, 8);

    struct Bad
    {
        const char *name;
        std::string groups;
    };

    // The first case has a group code that does not belong to a mesh; the next two have a 90 where
    // a 92 or a 330 is due; the last simply ends after type 2. Groups 71, 72 and 91 are left out,
    // and the vertices are read without them.
    const Bad bad[] = {
            {"unknown group", vertexGroups(2) + "62\n1\n"},
            {"no 92 after a marker", vertexGroups(2) + "90\n1\n91\n4\n90\n0\n"},
            {"no 330 after a material", vertexGroups(2) + "90\n1\n91\n4\n92\n1\n90\n1\n90\n5\n"},
            {"no 90 after a transparency", vertexGroups(2) + "90\n1\n91\n4\n92\n1\n90\n2\n"},
    };
    for (const Bad &b : bad) {
        SCOPED_TRACE(b.name);
        KtDbSubDMesh broken;
        EXPECT_EQ(readDxf(broken, b.groups), Tavo::eBadDxfSequence);
        // A failed read does not roll back, so both vertices are still there.
        EXPECT_EQ(meshImp(&broken)->vertices().length(), 2);
    }
    // Without its subclass the record is not a mesh.
    KtDbSubDMesh bare;
    // The groups are spelled out here because meshGroups would add the AcDbSubDMesh marker whose
    // absence is tested.
    PvEntityDxfGroups groups(db.get(), "100\nAcDbEntity\n8\n0\n", false, "MESH");
    groups.filer->haltAtClassBoundries(true);
    EXPECT_EQ(bare.dxfInFields(groups.filer.get()), Tavo::eBadDxfSequence);
    // A count far beyond the groups reserves nothing of that size.
    KtDbSubDMesh huge;
    // Both counts claim two billion entries where one vertex and one integer follow. The closing
    // 90 is taken as a face integer, because the face list is still waiting for values, and so it
    // does not act as the override count.
    EXPECT_EQ(readDxf(huge, "92\n2000000000\n10\n1\n20\n2\n30\n3\n93\n2000000000\n90\n0\n"),
              Tavo::eOk);
    EXPECT_EQ(meshImp(&huge)->vertices().length(), 1);
    EXPECT_EQ(meshImp(&huge)->faceList().length(), 1);
}

TEST_F(KtDbSubDMeshTest, DwgLevelKeepsItsLowByteAndCountsBeyondTheDataStopTheRead)
{
    KtDbSubDMesh source;
    // An empty mesh supplies the entity part of the record. The qualified call in the lambda
    // writes that part without the mesh's own fields, which are then written by hand in the order
    // the reader expects.
    KtDbSubDMeshImp *sourceImp = meshImp(&source);
    // The record as the DWG fields give it, with the level and the counts chosen here.
    auto record = [&](int level, int vertexCount, int faceCount, int edgeCount) {
        auto filer = std::make_unique<PvDbMemoryTestFiler>();
        (void)sourceImp->KtDbEntityImp::dwgOutFields(filer.get());
        (void)filer->writeInt16(2);
        (void)filer->writeBool(false);
        (void)filer->writeInt32(level);
        (void)filer->writeInt32(vertexCount);
        // At most three points are written whatever the count claims, and a negative count writes
        // none, so the count and the data can disagree.
        for (int i = 0; i < std::min(vertexCount, 3); ++i)
            (void)filer->writePoint3d(KtGePoint3d(i, 0, 0));
        (void)filer->writeInt32(faceCount);
        // The four integers are present just for a count of 4; a larger count is followed directly
        // by the edge count.
        for (int value : {3, 0, 1, 2})
            if (faceCount == 4)
                (void)filer->writeInt32(value);
        (void)filer->writeInt32(edgeCount);
        (void)filer->writeInt32(0);
        (void)filer->writeInt32(0);
        // Without this the reader would start where the writing ended.
        filer->rewindForRead();
        return filer;
    };
    {
        auto filer = record(300, 3, 4, 0);
        KtDbSubDMesh mesh;
        EXPECT_EQ(mesh.dwgInFields(filer.get()), Tavo::eOk);
        EXPECT_EQ(meshImp(&mesh)->subDLevel(), 44);
        // No edges in the record: they are derived.
        EXPECT_EQ(toVector(meshImp(&mesh)->edges()), (std::vector<int>{0, 1, 1, 2, 0, 2}));
    }
    // The cases are too many vertices, a negative number of vertices, and too many face integers
    // after three good vertices.
    for (const auto &counts :
         {std::make_pair(2000000000, 4), std::make_pair(-1, 4), std::make_pair(3, 1500000000)}) {
        auto filer = record(0, counts.first, counts.second, 0);
        KtDbSubDMesh mesh;
        EXPECT_EQ(mesh.dwgInFields(filer.get()), Tavo::eDwgObjectImproperlyRead);
        // The filer carries the error too, so code that checks the filer instead of the return
        // value also sees the failure.
        EXPECT_EQ(filer->filerStatus(), Tavo::eDwgObjectImproperlyRead);
        EXPECT_LE(meshImp(&mesh)->vertices().length(), 3);
    }
    {
        // Twice the edge count would overflow.
        auto filer = record(0, 3, 4, 1200000000);
        // Twice 1200000000 is 2400000000, above the 2147483647 that a 32-bit signed integer can
        // hold, so the count has to be tested before it is doubled.
        KtDbSubDMesh mesh;
        EXPECT_EQ(mesh.dwgInFields(filer.get()), Tavo::eDwgObjectImproperlyRead);
        // The faces come before the edges in the record and stay as read.
        EXPECT_EQ(meshImp(&mesh)->faceList().length(), 4);
    }
}

TEST_F(KtDbSubDMeshSaveTest, DxfAndDwgSavesKeepEveryValueAndIndicesAbove32767)
{
    auto *mesh = new KtDbSubDMesh;
    KtDbSubDMeshImp *imp = meshImp(mesh);
    imp->setBlendCrease(1);
    imp->setSubDLevel(2);
    // One third has no finite binary or decimal form, so the z values show whether 16 decimals in
    // DXF are enough for the comparison.
    for (int i = 0; i < 40000; ++i)
        imp->vertices().append(KtGePoint3d(i * 0.5, -i, 1.0 / 3.0));
    // A quad and a triangle with indices on both sides of 32767, the largest 16-bit signed value;
    // 39999 is the last vertex.
    for (int value : {4, 0, 1, 39999, 32768, 3, 32767, 32768, 39998})
        imp->faceList().append(value);
    // Has to follow the vertices and faces it works from and come before the crease is set, since
    // it also sizes the crease list. The faces give seven edges, and crease 1 belongs to edge 1
    // 39999.
    imp->updateEdges();
    imp->creases()[1] = 2.5;
    KtDbSubDMeshImp::OverrideElem elem;
    elem.marker = 42;
    KtDbSubDMeshImp::OverrideData color;
    color.type = KtDbSubDMeshImp::kColor;
    (void)color.color.setColorIndex(3);
    elem.data.append(color);
    KtDbSubDMeshImp::OverrideData transparency;
    transparency.type = KtDbSubDMeshImp::kTransparency;
    transparency.transparency = 0x02000080u;
    elem.data.append(transparency);
    imp->overrides().append(elem);
    KtDbObjectId id;
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        // From here the database owns the mesh, so the test closes it and does not delete it.
        ASSERT_EQ(model->appendKtDbEntity(id, mesh), Tavo::eOk);
        (void)mesh->close();
        (void)model->close();
    }
    MeshValues before;
    KtDbSubDMeshImp::OverrideElem beforeElem;
    {
        MeshesOf meshes(*db);
        // Must stop the test when the list is empty, because the next lines take element 0.
        ASSERT_EQ(meshes.meshes.size(), 1u);
        before = describeMesh(meshes.meshes[0]);
        // Kept apart from the description, which holds no more than the number of overrides.
        beforeElem = meshImp(meshes.meshes[0])->overrides()[0];
    }
    // Checks the description before it serves as the reference: an index cut to 16 signed bits
    // would turn 39999 into -25537 and already fail here.
    EXPECT_NE(before.integers.find("| 4 0 1 39999 32768 3 32767 32768 39998 |"), std::string::npos);
    for (const char *extension : {".dxf", ".dwg"}) {
        SCOPED_TRACE(extension);
        const std::wstring path = tempPath("mesh", extension);
        const bool dxf = std::string(extension) == ".dxf";
        ASSERT_EQ(dxf ? db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1027)
                      : db->saveAs(path.c_str(), false, KtDb::kDwgAC1027),
                  Tavo::eOk);
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                dxf ? read.dxfIn(path.c_str()) : read.readDwgFile(path.c_str());
        // Removed before the load is checked, so a failed load leaves no file behind.
        std::remove(std::string(path.begin(), path.end()).c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        // Declared after the database, so it is destroyed first and closes its meshes while the
        // database still exists.
        MeshesOf meshes(read);
        ASSERT_EQ(meshes.meshes.size(), 1u);
        EXPECT_EQ(describeMesh(meshes.meshes[0]), before);
        EXPECT_TRUE(meshImp(meshes.meshes[0])->overrides()[0] == beforeElem);
    }
}

TEST_F(KtDbSubDMeshTest, LevelZeroDrawsEveryEdgeAndVertexAndOtherLevelsNothing)
{
    KtDbSubDMesh mesh;
    // Group 94 counts edges, so 6 is followed by 12 integers, while the 8 in group 93 counts
    // integers.
    ASSERT_EQ(readDxf(mesh, vertexGroups(4) + "93\n8\n"
                                    + intGroups(90, {3, 0, 1, 2, 3, 2, 1, 3})
                                    // An edge whose index is outside the vertices is not drawn.
                                    + "94\n6\n"
                                    + intGroups(90, {0, 1, 1, 2, 0, 2, 1, 3, 2, 3, 2, 9})
                                    + "95\n0\n90\n0\n"),
              Tavo::eOk);
    {
        MeshRecordingDraw draw(db.get());
        // The result is false whether or not something was drawn, so the recorded polylines are
        // what tells the two apart.
        EXPECT_FALSE(mesh.worldDraw(&draw));
        // Five edges and four vertices; the sixth edge, 2 9, is left out.
        ASSERT_EQ(draw.polylines.size(), 9u);
        for (int k = 0; k < 5; ++k) {
            // Edges come first with their marker set on the traits: 2, 10, 18, 26 and 34. Their
            // polylines carry no marker of their own, which is the -1.
            EXPECT_EQ(draw.markers[k].first, 8 * k + 2);
            EXPECT_EQ(draw.markers[k].second, -1);
            EXPECT_FALSE(draw.geom[k]);
        }
        for (int k = 0; k < 4; ++k) {
            // Vertices pass the marker with the polyline instead: 3, 11, 19 and 27.
            EXPECT_EQ(draw.markers[5 + k].second, 8 * k + 3);
            EXPECT_TRUE(draw.geom[5 + k]);
            // A vertex is drawn as a polyline whose two points coincide.
            EXPECT_EQ(draw.polylines[5 + k].points[0], draw.polylines[5 + k].points[1]);
        }
        // The flag has to be switched off again after the vertices, or later geometry would count
        // as selection geometry.
        EXPECT_FALSE(draw.selectionGeom);
        // Regeneration kinds other than 2, 6 and 7 draw nothing.
        MeshRecordingDraw explode(db.get());
        explode.regen = kKtGiForExplode;
        EXPECT_FALSE(mesh.worldDraw(&explode));
        EXPECT_TRUE(explode.polylines.empty());
    }
    // The same mesh is used again, so the level is the one thing that can account for the empty
    // drawing.
    meshImp(&mesh)->setSubDLevel(1);
    MeshRecordingDraw draw(db.get());
    EXPECT_FALSE(mesh.worldDraw(&draw));
    EXPECT_TRUE(draw.polylines.empty());
}

TEST_F(KtDbSubDMeshTest, CorpusMeshesLoadDrawSaveAndReloadEqual)
{
    struct File
    {
        const char *name;
        size_t meshes;
    };

    const File files[] = {{"dxf/libredwg/test__test-data__2004__Surface.dxf", 2},
                          {"dwg/libredwg/test__test-data__2004__Surface.dwg", 2}};
    for (const File &file : files) {
        SCOPED_TRACE(file.name);
        const std::string full = pvCorpusPath(file.name);
        // The corpus may be absent on a machine, and then the test is skipped instead of failing.
        if (!std::ifstream(full).good())
            GTEST_SKIP() << "no corpus";
        const std::wstring wide(full.begin(), full.end());
        const bool dwg = full.compare(full.size() - 4, 4, ".dwg") == 0;
        KtDbDatabase source(false, true);
        ASSERT_EQ(dwg ? source.readDwgFile(wide.c_str()) : source.dxfIn(wide.c_str()), Tavo::eOk);
        // Outlives the block below, so the meshes are closed again before the drawing is saved.
        std::vector<MeshValues> before;
        {
            MeshesOf meshes(source);
            ASSERT_EQ(meshes.meshes.size(), file.meshes);
            for (KtDbSubDMesh *mesh : meshes.meshes) {
                const KtDbSubDMeshImp *imp = meshImp(mesh);
                EXPECT_GT(imp->vertices().length(), 0);
                EXPECT_GT(imp->edges().length(), 0);
                MeshRecordingDraw draw(&source);
                (void)mesh->worldDraw(&draw);
                // One polyline per edge and per vertex holds just for level zero and edges whose
                // indices are in range, so this checks both for the corpus meshes.
                EXPECT_EQ(draw.polylines.size(), static_cast<size_t>(imp->edges().length() / 2
                                                                     + imp->vertices().length()));
                before.push_back(describeMesh(mesh));
            }
        }
        // Saving in the version the file came in keeps conversion between versions out of the
        // comparison.
        const auto version = static_cast<KtDb::KtDbDwgVersion>(source.originalFileVersion());
        for (bool asDwg : {false, true}) {
            const std::wstring path = tempPath(asDwg ? ".dwg" : ".dxf");
            ASSERT_EQ(asDwg ? source.saveAs(path.c_str(), false, version)
                            : source.dxfOut(path.c_str(), 16, version),
                      Tavo::eOk);
            KtDbDatabase read(false, true);
            const Tavo::ErrorStatus loaded =
                    asDwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
            std::remove(std::string(path.begin(), path.end()).c_str());
            ASSERT_EQ(loaded, Tavo::eOk);
            MeshesOf meshes(read);
            std::vector<MeshValues> after;
            for (KtDbSubDMesh *mesh : meshes.meshes)
                after.push_back(describeMesh(mesh));
            // Compares the whole vectors, so a missing mesh or a changed order fails as well as a
            // changed value.
            EXPECT_EQ(after, before) << (asDwg ? "DWG" : "DXF");
        }
    }
}

// The reader takes no 2018 file: the MESH of one is read from its groups, put in a drawing,
// saved as DXF and DWG and read back.
TEST_F(KtDbSubDMeshSaveTest, TheMeshOfA2018FileSavesAndReloadsEqual)
{
    std::ifstream in(pvCorpusPath("dxf/ezdxf/examples_dxf__uncommon.dxf"));
    if (!in.good())
        GTEST_SKIP() << "no corpus";
    std::string code;
    std::string value;
    std::string groups;
    // Set by a group 0 naming a MESH, and the scan ends at the group 0 after it, so the first mesh
    // of the file is the one taken.
    bool inMesh = false;
    // Collecting starts at the AcDbEntity marker; the groups between the entity's name and that
    // marker are left out.
    bool inEntity = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        // getline leaves the carriage return of a Windows line end in place, and "MESH\r" would
        // not match.
        for (std::string *line : {&code, &value})
            if (!line->empty() && line->back() == '\r')
                line->pop_back();
        // Skips the blanks that pad a DXF group code and throws if the line is not a number. The
        // code is written out again without padding.
        const int number = std::stoi(code);
        if (number == 0) {
            if (inMesh)
                break;
            inMesh = value == "MESH";
            continue;
        }
        if (inMesh && number == 100 && value == "AcDbEntity")
            inEntity = true;
        if (inEntity)
            groups += std::to_string(number) + "\n" + value + "\n";
    }
    ASSERT_FALSE(groups.empty());
    auto *mesh = new KtDbSubDMesh;
    {
        PvEntityDxfGroups input(db.get(), groups, false, "MESH");
        input.filer->haltAtClassBoundries(true);
        ASSERT_EQ(mesh->dxfInFields(input.filer.get()), Tavo::eOk);
    }
    const KtDbSubDMeshImp *imp = meshImp(mesh);
    EXPECT_EQ(imp->vertices().length(), 56);
    EXPECT_EQ(imp->faceList().length(), 270);
    // 216 integers are 108 pairs, which matches the 108 creases.
    EXPECT_EQ(imp->edges().length(), 216);
    EXPECT_EQ(imp->creases().length(), 108);
    MeshRecordingDraw draw(db.get());
    (void)mesh->worldDraw(&draw);
    EXPECT_EQ(draw.polylines.size(), 108u + 56u);
    // Taken before the mesh joins the drawing, so a change made by appending it would show after
    // the reload too.
    const MeshValues before = describeMesh(mesh);
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        ASSERT_EQ(model->appendKtDbEntity(mesh), Tavo::eOk);
        (void)mesh->close();
        (void)model->close();
    }
    for (bool dwg : {false, true}) {
        const std::wstring path = tempPath("uncommon", dwg ? ".dwg" : ".dxf");
        ASSERT_EQ(dwg ? db->saveAs(path.c_str(), false, KtDb::kDwgAC1027)
                      : db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1027),
                  Tavo::eOk);
        KtDbDatabase read(false, true);
        const Tavo::ErrorStatus loaded =
                dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str());
        std::remove(std::string(path.begin(), path.end()).c_str());
        ASSERT_EQ(loaded, Tavo::eOk);
        MeshesOf meshes(read);
        ASSERT_EQ(meshes.meshes.size(), 1u);
        EXPECT_EQ(describeMesh(meshes.meshes[0]), before) << (dwg ? "DWG" : "DXF");
    }
}

TEST_F(KtDbSubDMeshTest, ListShowsTheFaceAndVertexCountsAndTheBox)
{
    KtDbSubDMesh mesh;
    ASSERT_EQ(readDxf(mesh, vertexGroups(4) + "93\n8\n" + intGroups(90, {3, 0, 1, 2, 3, 2, 1, 3})
                                    + "95\n0\n90\n0\n"),
              Tavo::eOk);
    MeshListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    mesh.list();
    KtDbSubDMesh empty;
    // A host of its own keeps the two outputs apart. Both hosts are locals, so the service pointer
    // is cleared after the second listing and does not outlive them.
    MeshListHost emptyHost;
    (void)ktdbSetHostApplicationServices(&emptyHost);
    empty.list();
    (void)ktdbSetHostApplicationServices(nullptr);
    // Finds the label, skips its colon and the spaces after it, and takes the rest of that line. A
    // missing label is reported as a failure and gives an empty string, so the checks after it
    // still run.
    auto valueAfter = [](const std::wstring &shown, const wchar_t *label) {
        const size_t at = shown.find(label);
        EXPECT_NE(at, std::wstring::npos) << label;
        if (at == std::wstring::npos)
            return std::wstring();
        const size_t start = shown.find_first_not_of(L' ', shown.find(L':', at) + 1);
        return shown.substr(start, shown.find_first_of(L"\r\n", start) - start);
    };
    // The face list has 8 integers but 2 faces, so the listing has to walk the list and not show
    // its length.
    EXPECT_EQ(valueAfter(host.shown, L"Initial mesh face count:"), L"2");
    EXPECT_EQ(valueAfter(host.shown, L"Initial mesh vertex count:"), L"4");
    EXPECT_NE(host.shown.find(L"Bounding Box:"), std::wstring::npos);
    // The vertices run from x = 0 to x = 3, so the upper corner has to contain a 3.
    EXPECT_NE(valueAfter(host.shown, L"Upper Bound:").find(L"3"), std::wstring::npos) << host.shown;
    EXPECT_EQ(valueAfter(emptyHost.shown, L"Initial mesh face count:"), L"0");
}

// Files older than the mesh's class hold it as a proxy or leave it out; the drawing keeps it.
TEST_F(KtDbSubDMeshSaveTest, OlderSavesLeaveTheDrawingsMeshAsItWas)
{
    auto *mesh = new KtDbSubDMesh;
    KtDbSubDMeshImp *imp = meshImp(mesh);
    // Gives (0,0,0), (1,1,0) and (2,4,0), a real triangle.
    for (int i = 0; i < 3; ++i)
        imp->vertices().append(KtGePoint3d(i, i * i, 0));
    for (int value : {3, 0, 1, 2})
        imp->faceList().append(value);
    imp->updateEdges();
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        ASSERT_EQ(model->appendKtDbEntity(mesh), Tavo::eOk);
        (void)mesh->close();
        (void)model->close();
    }
    MeshValues before;
    {
        MeshesOf meshes(*db);
        ASSERT_EQ(meshes.meshes.size(), 1u);
        before = describeMesh(meshes.meshes[0]);
    }

    struct Form
    {
        const char *name;
        bool dwg;
        KtDb::KtDbDwgVersion version;
    };

    for (const Form &form :
         {Form{"dxf12", false, KtDb::kDwgAC1009}, Form{"dxf2000", false, KtDb::kDwgAC1015},
          Form{"dwg2000", true, KtDb::kDwgAC1015}, Form{"dwg2004", true, KtDb::kDwgAC1018}}) {
        SCOPED_TRACE(form.name);
        const std::wstring path =
                tempPath(std::string("old") + form.name, form.dwg ? ".dwg" : ".dxf");
        // A failed save does not end the test here, so the file is still removed and the remaining
        // forms still run.
        EXPECT_EQ(form.dwg ? db->saveAs(path.c_str(), false, form.version)
                           : db->dxfOut(path.c_str(), 16, form.version),
                  Tavo::eOk);
        // The oldest form is written but not read back.
        if (form.version != KtDb::kDwgAC1009) {
            KtDbDatabase read(false, true);
            EXPECT_EQ(form.dwg ? read.readDwgFile(path.c_str()) : read.dxfIn(path.c_str()),
                      Tavo::eOk);
        }
        std::remove(std::string(path.begin(), path.end()).c_str());
        // Looks at the drawing that was saved, not the one read back. Doing it after each form
        // shows which save changed the mesh.
        MeshesOf meshes(*db);
        ASSERT_EQ(meshes.meshes.size(), 1u);
        EXPECT_EQ(describeMesh(meshes.meshes[0]), before);
    }
}
