// The polyface and the polygon mesh: appending, filing groups, the drawn shell and grid,
// explode, grips and transformation.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbFace.h"
#include "KtDbFaceRecord.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbMeshImp.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolyFaceMeshVertex.h"
#include "KtDbPolygonMesh.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGiFaceData.h"
#include "KtRxClass.h"
#include "PvDbDxfFilerStub.h"
#include "PvEntityTestSupport.h"
#include "PvPlanarTestDraw.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class KtDbMeshTest : public PvEntityDatabaseTest
{};

/// Records the integer and point groups written, as "code=value" and "code:point".
class PvMeshDxfFiler : public PvDbDxfSinkFiler
{
public:
    PvMeshDxfFiler(KtDb::KtDbDwgVersion version, int type) : PvDbDxfSinkFiler(version), m_type(type)
    {}

    int filerType() const override { return m_type; }

    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        groups.push_back(std::to_string(code) + "=" + std::to_string(value));
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &, int) override
    {
        groups.push_back(std::to_string(code) + ":3d");
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &, int) override
    {
        groups.push_back(std::to_string(code) + ":2d");
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &, int) override
    {
        groups.push_back(std::to_string(code) + ":v");
        return Tavo::eOk;
    }

    std::string joined() const
    {
        std::string text;
        for (const std::string &group : groups)
            text += (text.empty() ? "" : " ") + group;
        return text;
    }

    std::vector<std::string> groups;

private:
    int m_type;
};

/// A world draw that also records the mesh primitive.
class PvMeshWorldDraw : public PvPlanarWorldDraw
{
public:
    bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
              const KtGiEdgeData *, const KtGiFaceData *faces, const KtGiVertexData *,
              bool) const override
    {
        meshRows = rows;
        meshColumns = columns;
        meshPoints.assign(vertices, vertices + rows * columns);
        meshVisibility.clear();
        if (faces && faces->visibility())
            meshVisibility.assign(faces->visibility(),
                                  faces->visibility() + (rows - 1) * (columns - 1));
        ++meshes;
        return false;
    }

    mutable std::uint32_t meshRows = 0;
    mutable std::uint32_t meshColumns = 0;
    mutable std::vector<KtGePoint3d> meshPoints;
    mutable std::vector<int> meshVisibility;
    mutable int meshes = 0;
};

KtDbPolyFaceMesh *meshOfSquareAndTriangle()
{
    auto *mesh = new KtDbPolyFaceMesh;
    const KtGePoint3d points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
    for (const KtGePoint3d &p : points)
        EXPECT_EQ(mesh->appendVertex(new KtDbPolyFaceMeshVertex(p)), Tavo::eOk);
    EXPECT_EQ(mesh->appendFaceRecord(new KtDbFaceRecord(1, 2, -3, 4)), Tavo::eOk);
    EXPECT_EQ(mesh->appendFaceRecord(new KtDbFaceRecord(2, 5, 3, 3)), Tavo::eOk);
    return mesh;
}

// A 3 x 3 grid at z = row, x = column; count vertices of it in row order.
KtDbPolygonMesh *gridMesh(int count, bool mClosed = false, bool nClosed = false)
{
    KtArray<KtGePoint3d> points;
    for (int i = 0; i < count; ++i)
        points.append(KtGePoint3d(i % 3, 0, i / 3));
    return new KtDbPolygonMesh(KtDb::kSimpleMesh, 3, 3, points, mClosed, nClosed);
}

} // namespace

TEST_F(KtDbMeshTest, PolyFaceAppendingKeepsVerticesFirstAndChecksTheNumbers)
{
    KtDbPolyFaceMesh mesh;
    EXPECT_EQ(mesh.appendVertex(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(mesh.appendFaceRecord(nullptr), Tavo::eInvalidInput);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(mesh.appendVertex(new KtDbPolyFaceMeshVertex(KtGePoint3d(i, 0, 0))), Tavo::eOk);

    struct Case
    {
        short c[4];
        Tavo::ErrorStatus expected;
    };

    // The numbers are checked up to and including the first 0.
    const Case cases[] = {{{1, 2, 3, 0}, Tavo::eOk},
                          {{1, -4, 2, 0}, Tavo::eInvalidMeshVertexIndex},
                          {{1, 0, 9, 9}, Tavo::eOk},
                          {{0, 7, 7, 7}, Tavo::eOk},
                          {{-3, 2, 1, -3}, Tavo::eOk}};
    int accepted = 0;
    for (const Case &c : cases) {
        auto *face = new KtDbFaceRecord(c.c[0], c.c[1], c.c[2], c.c[3]);
        const Tavo::ErrorStatus es = mesh.appendFaceRecord(face);
        EXPECT_EQ(es, c.expected) << c.c[0] << "," << c.c[1] << "," << c.c[2] << "," << c.c[3];
        if (es == Tavo::eOk)
            ++accepted;
        else
            delete face;
    }
    auto *late = new KtDbPolyFaceMeshVertex;
    EXPECT_EQ(mesh.appendVertex(late), Tavo::eVertexAfterFace);
    delete late;
    KtDbObjectId id;
    auto *vertex = new KtDbPolyFaceMeshVertex;
    auto *face = new KtDbFaceRecord(1, 2, 3, 0);
    EXPECT_EQ(mesh.appendVertex(id, vertex), Tavo::eNoDatabase);
    EXPECT_EQ(mesh.appendFaceRecord(id, face), Tavo::eNoDatabase);
    delete vertex;
    delete face;
    EXPECT_EQ(mesh.numVertices(), 3);
    EXPECT_EQ(mesh.numFaces(), accepted);
    ASSERT_NE(mesh.faceRecordAt(1), nullptr);
    short number = 0;
    EXPECT_EQ(mesh.faceRecordAt(1)->getVertexAt(2, number), Tavo::eOk);
    EXPECT_EQ(number, 9);
}

TEST_F(KtDbMeshTest, VertexTypesAndFlagsOfNewVertices)
{
    KtDbPolyFaceMeshVertex faceVertex;
    KtDbPolygonMeshVertex gridVertex;
    PvMeshDxfFiler filer(KtDb::kDwgAC1027, KtDb::kFileFiler);
    ASSERT_EQ(faceVertex.dxfOutFields(&filer), Tavo::eOk);
    EXPECT_NE(filer.joined().find("70=192"), std::string::npos) << filer.joined();
    filer.groups.clear();
    ASSERT_EQ(gridVertex.dxfOutFields(&filer), Tavo::eOk);
    EXPECT_NE(filer.joined().find("70=64"), std::string::npos) << filer.joined();
    EXPECT_EQ(gridVertex.vertexType(), KtDb::kSimpleMeshVertex);
}

TEST_F(KtDbMeshTest, MeshRecordsFollowTheVersionAndTheFilerKind)
{
    struct Case
    {
        bool polyface;
        int version;
        int type;
        const char *groups;
    };

    // The polyface flag word always carries 64; below version value 12 there is no dummy point
    // and, outside a bag, no counts.
    const Case cases[] = {
            {true, KtDb::kDwgAC1027, KtDb::kFileFiler, "66=1 10:3d 70=64 71=5 72=2"},
            {true, 11, KtDb::kFileFiler, "66=1 70=64"},
            {true, KtDb::kDwgAC1027, KtDb::kBagFiler,
             "66=1 10:3d 70=64 210:v 71=5 72=2 73=0 74=0 75=0"},
            {false, KtDb::kDwgAC1027, KtDb::kFileFiler, "66=1 10:3d 70=48 71=3 72=3"},
            {false, KtDb::kDwgAC1027, KtDb::kBagFiler,
             "66=1 10:3d 70=48 210:v 71=3 72=3 73=0 74=0 75=0"},
    };
    std::unique_ptr<KtDbPolyFaceMesh> faceMesh(meshOfSquareAndTriangle());
    std::unique_ptr<KtDbPolygonMesh> grid(gridMesh(9, false, true));
    for (const Case &c : cases) {
        PvMeshDxfFiler filer(static_cast<KtDb::KtDbDwgVersion>(c.version), c.type);
        KtDbEntity *entity = c.polyface ? static_cast<KtDbEntity *>(faceMesh.get()) : grid.get();
        ASSERT_EQ(entity->dxfOutFields(&filer), Tavo::eOk);
        // The entity base writes its own groups first; compare from the marker on.
        const std::string all = filer.joined();
        const std::size_t from = all.find("66=1");
        ASSERT_NE(from, std::string::npos) << all;
        EXPECT_EQ(all.substr(from), c.groups) << c.polyface << " " << c.version << " " << c.type;
    }
}

TEST_F(KtDbMeshTest, PolyFaceDrawsOneShellWithHiddenEdgesUnlessSplframe)
{
    std::unique_ptr<KtDbPolyFaceMesh> mesh(meshOfSquareAndTriangle());
    for (const bool frame : {false, true}) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(db->setSplframe(frame), Tavo::eOk);
        PvPlanarWorldDraw draw;
        draw.drawContext.setDatabase(db.get());
        EXPECT_TRUE(mesh->worldDraw(&draw));
        ASSERT_EQ(draw.log.shells.size(), 1u);
        const PvPlanarDrawLog::Shell &shell = draw.log.shells[0];
        EXPECT_EQ(shell.vertices.size(), 5u);
        // The fourth number equal to the third makes a triangle.
        EXPECT_EQ(shell.faces, (std::vector<int>{4, 0, 1, 2, 3, 3, 1, 4, 2}));
        const std::vector<int> visible = frame ? std::vector<int>{1, 1, 1, 1, 1, 1, 1}
                                               : std::vector<int>{1, 1, 0, 1, 1, 1, 1};
        EXPECT_EQ(shell.visibility, visible);
    }
    KtDbPolyFaceMesh empty;
    PvPlanarWorldDraw draw;
    draw.drawContext.setDatabase(db.get());
    EXPECT_TRUE(empty.worldDraw(&draw));
    EXPECT_TRUE(draw.log.shells.empty());
}

TEST_F(KtDbMeshTest, PolyFaceExplodesToOneFacePerRecord)
{
    std::unique_ptr<KtDbPolyFaceMesh> mesh(meshOfSquareAndTriangle());
    KtArray<KtRxObject *> pieces;
    ASSERT_EQ(mesh->explode(pieces), Tavo::eOk);
    ASSERT_EQ(pieces.length(), 2);
    auto *square = KtDbFace::cast(pieces[0]);
    auto *triangle = KtDbFace::cast(pieces[1]);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(triangle, nullptr);
    KtGePoint3d corner;
    bool visible = true;
    EXPECT_EQ(square->isEdgeVisibleAt(2, visible), Tavo::eOk);
    EXPECT_FALSE(visible);
    EXPECT_EQ(triangle->getVertexAt(3, corner), Tavo::eOk);
    EXPECT_TRUE(corner.isEqualTo(KtGePoint3d(1, 1, 0)));
    for (KtRxObject *piece : pieces)
        delete piece;
}

TEST_F(KtDbMeshTest, PolygonGridFillsMissingPointsAndHidesTheirFaces)
{
    struct Case
    {
        int count;
        bool mClosed;
        bool nClosed;
        std::uint32_t rows;
        std::uint32_t columns;
        std::vector<int> visibility; // empty: no face data
        int exploded;
    };

    const Case cases[] = {
            {9, false, false, 3, 3, {}, 4},     {7, false, false, 3, 3, {1, 1, 0, 0}, 2},
            {9, false, true, 3, 4, {}, 6},      {9, true, false, 4, 3, {}, 6},
            {5, false, false, 2, 3, {1, 0}, 1}, {3, false, false, 0, 0, {}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.mClosed ? " M" : "") + (c.nClosed ? " N" : ""));
        std::unique_ptr<KtDbPolygonMesh> mesh(gridMesh(c.count, c.mClosed, c.nClosed));
        PvMeshWorldDraw draw;
        EXPECT_TRUE(mesh->worldDraw(&draw));
        EXPECT_EQ(draw.meshRows, c.rows);
        EXPECT_EQ(draw.meshColumns, c.columns);
        EXPECT_EQ(draw.meshVisibility, c.visibility);
        if (c.nClosed) // every row ends on its first point again
            EXPECT_TRUE(draw.meshPoints[3].isEqualTo(draw.meshPoints[0]));
        if (c.count == 7) // the points missing from the last row are origin fillers
            EXPECT_TRUE(draw.meshPoints[8].isEqualTo(KtGePoint3d::kOrigin));
        KtArray<KtRxObject *> pieces;
        const Tavo::ErrorStatus es = mesh->explode(pieces);
        if (c.exploded < 0) {
            EXPECT_EQ(es, Tavo::eDegenerateGeometry);
        } else {
            EXPECT_EQ(es, Tavo::eOk);
            EXPECT_EQ(pieces.length(), c.exploded);
        }
        for (KtRxObject *piece : pieces)
            delete piece;
    }
}

TEST_F(KtDbMeshTest, GripsMoveVerticesAndTransformRefusesNonUniformScale)
{
    std::unique_ptr<KtDbPolygonMesh> grid(gridMesh(9));
    std::unique_ptr<KtDbPolyFaceMesh> faces(meshOfSquareAndTriangle());
    for (KtDbEntity *mesh :
         {static_cast<KtDbEntity *>(grid.get()), static_cast<KtDbEntity *>(faces.get())}) {
        SCOPED_TRACE(mesh->isA()->name());
        KtArray<KtGePoint3d> grips;
        KtArray<int> modes;
        KtArray<int> ids;
        ASSERT_EQ(mesh->getGripPoints(grips, modes, ids), Tavo::eOk);
        const KtGePoint3d second = grips[1];
        KtArray<int> indices;
        indices.append(1);
        EXPECT_EQ(mesh->moveGripPointsAt(indices, KtGeVector3d()), Tavo::eInvalidInput);
        EXPECT_EQ(mesh->moveGripPointsAt(KtArray<int>(), KtGeVector3d(0, 0, 1)),
                  Tavo::eInvalidInput);
        ASSERT_EQ(mesh->moveGripPointsAt(indices, KtGeVector3d(0, 0, 5)), Tavo::eOk);
        KtGeMatrix3d squash;
        squash(1, 1) = 2.0;
        EXPECT_EQ(mesh->transformBy(squash), Tavo::eCannotScaleNonUniformly);
        ASSERT_EQ(mesh->transformBy(KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0))), Tavo::eOk);
        KtArray<KtGePoint3d> moved;
        ASSERT_EQ(mesh->getGripPoints(moved, modes, ids), Tavo::eOk);
        ASSERT_EQ(moved.length(), grips.length());
        EXPECT_TRUE(moved[1].isEqualTo(second + KtGeVector3d(10, 0, 5)));
        EXPECT_TRUE(moved[0].isEqualTo(grips[0] + KtGeVector3d(10, 0, 0)));
    }
}

namespace {

/// Keeps the lines printed for meshes.
class PvMeshAuditInfo : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    void printError(const KtDbObject *object, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        // The entity base's findings of the layer and linetype, which the test database lacks,
        // are not kept.
        if (KtDbPolyFaceMesh::cast(object) && !std::wcsstr(value, L"Id (0)"))
            lines.push_back(std::wstring(value) + L" | " + validation + L" | " + defaultValue);
    }

    std::vector<std::wstring> lines;
};

} // namespace

TEST_F(KtDbMeshTest, PolyFaceAuditRemovesFacesPastTheVerticesAndThenTheMesh)
{
    for (const bool fix : {false, true}) {
        SCOPED_TRACE(fix);
        auto *mesh = meshOfSquareAndTriangle();
        // A file may give a face record whose numbers point past the vertices.
        auto *imp = static_cast<KtDbPolyFaceMeshImp *>(KtDbSystemInternals::getImpObject(mesh));
        imp->appendLoaded(new KtDbFaceRecord(1, 2, 9, 0));
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, mesh), Tavo::eOk);
        ASSERT_EQ(mesh->close(), Tavo::eOk);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        PvMeshAuditInfo info;
        info.setFixErrors(fix);
        EXPECT_EQ(object->audit(&info), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        ASSERT_GE(info.lines.size(), 2u);
        EXPECT_NE(info.lines[0].find(L"Invalid vertex index | Removed"), std::wstring::npos);
        EXPECT_EQ(info.lines[1], L"Polyface Mesh face's number | Invalid | Updated");
        if (fix)
            EXPECT_EQ(KtDbPolyFaceMesh::cast(object)->numFaces(), 2);
        (void)object->close();
    }

    // With every face record past the vertices the mesh has no valid face left and goes.
    auto *mesh = new KtDbPolyFaceMesh;
    auto *imp = static_cast<KtDbPolyFaceMeshImp *>(KtDbSystemInternals::getImpObject(mesh));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(mesh->appendVertex(new KtDbPolyFaceMeshVertex(KtGePoint3d(i, 0, 0))), Tavo::eOk);
    imp->appendLoaded(new KtDbFaceRecord(1, 2, 4, 0));
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, mesh), Tavo::eOk);
    ASSERT_EQ(mesh->close(), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    PvMeshAuditInfo info;
    info.setFixErrors(true);
    EXPECT_EQ(object->audit(&info), Tavo::eUnrecoverableErrors);
    ASSERT_FALSE(info.lines.empty());
    EXPECT_EQ(info.lines.back(), L"Polyface Mesh has no valid faces | Invalid | Removed");
    EXPECT_TRUE(object->isErased());
    (void)object->close();
}

TEST_F(KtDbMeshTest, PolyFaceSnapsJoinConsecutiveVerticesNotFaceEdges)
{
    KtDbPolyFaceMesh mesh;
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0)})
        ASSERT_EQ(mesh.appendVertex(new KtDbPolyFaceMeshVertex(p)), Tavo::eOk);
    ASSERT_EQ(mesh.appendFaceRecord(new KtDbFaceRecord(1, 2, 3, 0)), Tavo::eOk);
    KtArray<KtGePoint3d> snaps;
    ASSERT_EQ(mesh.getOsnapPoints(KtDb::kOsModeMid, 0, KtGePoint3d(), KtGePoint3d(), KtGeMatrix3d(),
                                  snaps),
              Tavo::eOk);
    // The midpoints of A-B and B-C; C-A is no segment.
    ASSERT_EQ(snaps.length(), 2);
    EXPECT_TRUE(snaps[0].isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_TRUE(snaps[1].isEqualTo(KtGePoint3d(4, 2, 0)));
}

TEST_F(KtDbMeshTest, IntersectionsOfSharedEdgesComeOnce)
{
    const KtGePoint3d corners[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    KtDbPolyFaceMesh faces;
    for (const KtGePoint3d &p : corners)
        ASSERT_EQ(faces.appendVertex(new KtDbPolyFaceMeshVertex(p)), Tavo::eOk);
    ASSERT_EQ(faces.appendFaceRecord(new KtDbFaceRecord(1, 2, 3, 0)), Tavo::eOk);
    ASSERT_EQ(faces.appendFaceRecord(new KtDbFaceRecord(1, 3, 4, 0)), Tavo::eOk);
    KtArray<KtGePoint3d> grid;
    for (int i : {0, 1, 3, 2})
        grid.append(corners[i]);
    KtDbPolygonMesh quad(KtDb::kSimpleMesh, 2, 2, grid, false, false);
    KtDbLine across(KtGePoint3d(-1, 1, 0), KtGePoint3d(3, 1, 0));
    // The polyface meets x = 0, the shared diagonal at x = 1 (once) and x = 2; the grid its two
    // columns.
    for (const auto &[mesh, expected] :
         {std::pair<KtDbEntity *, int>{&faces, 3}, std::pair<KtDbEntity *, int>{&quad, 2}}) {
        SCOPED_TRACE(mesh->isA()->name());
        KtArray<KtGePoint3d> points;
        ASSERT_EQ(mesh->intersectWith(&across, KtDb::kExtendNeither, points), Tavo::eOk);
        EXPECT_EQ(points.length(), expected);
    }
}

// Regression: the mesh took the fill type the entity drawn before it left (a solid, a wide
// polyline), and its faces were drawn filled where only the visible edges show.
TEST_F(KtDbMeshTest, PolyFaceDrawsOnlyItsVisibleEdgesWhateverFillCameBefore)
{
    std::unique_ptr<KtDbPolyFaceMesh> mesh(meshOfSquareAndTriangle());
    for (KtGiFillType before : {kKtGiFillAlways, kKtGiFillNever}) {
        SCOPED_TRACE(before == kKtGiFillAlways ? "after a filled entity" : "after an outline");
        PvPlanarWorldDraw draw;
        draw.drawContext.setDatabase(db.get());
        draw.traits.setFillType(before);
        EXPECT_TRUE(mesh->worldDraw(&draw));
        ASSERT_EQ(draw.log.shells.size(), 1u);
        const PvPlanarDrawLog::Shell &shell = draw.log.shells[0];
        EXPECT_EQ(shell.fill, kKtGiFillNever);
        // The square's third edge, from corner -3, is hidden.
        EXPECT_EQ(shell.visibility, (std::vector<int>{1, 1, 0, 1, 1, 1, 1}));
        EXPECT_EQ(draw.traits.fillType(), before);
    }
}

TEST_F(KtDbMeshTest, SizesPromisingMoreThanTheVerticesCostNothing)
{
    // Sizes as a damaged file may give them, over nine vertices.
    std::unique_ptr<KtDbPolygonMesh> mesh(gridMesh(9, true, true));
    ASSERT_EQ(mesh->setMSize(32000), Tavo::eOk);
    ASSERT_EQ(mesh->setNSize(32000), Tavo::eOk);
    PvMeshWorldDraw draw;
    EXPECT_TRUE(mesh->worldDraw(&draw));
    EXPECT_EQ(draw.meshes, 0);
    KtArray<KtGePoint3d> snaps;
    EXPECT_EQ(mesh->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                   KtGeMatrix3d(), snaps),
              Tavo::eOk);
    // The first row's eight segments.
    EXPECT_EQ(snaps.length(), 16);
    KtArray<KtRxObject *> pieces;
    EXPECT_EQ(mesh->explode(pieces), Tavo::eDegenerateGeometry);
    ASSERT_EQ(mesh->setMSize(-3), Tavo::eOk);
    EXPECT_EQ(mesh->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                   KtGeMatrix3d(), snaps),
              Tavo::eOk);
}

TEST_F(KtDbMeshTest, PolyFaceFlagWordWrittenToDxfAlwaysHasBit64)
{
    std::unique_ptr<KtDbPolyFaceMesh> mesh(meshOfSquareAndTriangle());
    auto *imp = static_cast<KtDbPolyFaceMeshImp *>(KtDbSystemInternals::getImpObject(mesh.get()));
    // A flag word as a file may give it, without the polyface bit.
    imp->setPolylineFlags(1);
    for (const int version : {static_cast<int>(KtDb::kDwgAC1027), 11}) {
        PvMeshDxfFiler filer(static_cast<KtDb::KtDbDwgVersion>(version), KtDb::kFileFiler);
        ASSERT_EQ(mesh->dxfOutFields(&filer), Tavo::eOk);
        EXPECT_NE(filer.joined().find("70=65"), std::string::npos) << filer.joined();
        filer.groups.clear();
        ASSERT_EQ(imp->dxfOutFields_R12(&filer), Tavo::eOk);
        EXPECT_NE(filer.joined().find("70=65"), std::string::npos) << filer.joined();
    }
}

TEST_F(KtDbMeshTest, PolyFaceCountsStopAt32767InsteadOfWrapping)
{
    KtDbPolyFaceMesh mesh;
    auto *imp = static_cast<KtDbPolyFaceMeshImp *>(KtDbSystemInternals::getImpObject(&mesh));
    for (int i = 0; i < 32767; ++i)
        ASSERT_EQ(mesh.appendVertex(new KtDbPolyFaceMeshVertex(KtGePoint3d(i, 0, 0))), Tavo::eOk)
                << i;
    auto *extra = new KtDbPolyFaceMeshVertex;
    EXPECT_EQ(mesh.appendVertex(extra), Tavo::eInvalidInput);
    delete extra;
    EXPECT_EQ(mesh.numVertices(), 32767);

    // Face records read from a file are all kept, but their count stops too; an append past it
    // is refused.
    for (int i = 0; i < 32768; ++i)
        imp->appendLoaded(new KtDbFaceRecord(1, 2, 3, 0));
    EXPECT_EQ(mesh.numFaces(), 32767);
    EXPECT_NE(mesh.faceRecordAt(32767), nullptr);
    auto *face = new KtDbFaceRecord(1, 2, 3, 0);
    EXPECT_EQ(mesh.appendFaceRecord(face), Tavo::eInvalidInput);
    delete face;
    EXPECT_EQ(mesh.numFaces(), 32767);
}

TEST_F(KtDbMeshTest, LoadedFacesPastTheVerticesAreSkippedEverywhere)
{
    // A(0,0,0), B(4,0,0), C(4,4,0), one good face and three read from a file that point past
    // the three vertices.
    KtDbPolyFaceMesh mesh;
    auto *imp = static_cast<KtDbPolyFaceMeshImp *>(KtDbSystemInternals::getImpObject(&mesh));
    for (const KtGePoint3d &p : {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0), KtGePoint3d(4, 4, 0)})
        ASSERT_EQ(mesh.appendVertex(new KtDbPolyFaceMeshVertex(p)), Tavo::eOk);
    imp->appendLoaded(new KtDbFaceRecord(1, 2, -9, 0));
    ASSERT_EQ(mesh.appendFaceRecord(new KtDbFaceRecord(1, 2, 3, 0)), Tavo::eOk);
    imp->appendLoaded(new KtDbFaceRecord(-32768, 1, 2, 3));
    // Past the first 0 too: audit would remove it, so nothing uses it.
    imp->appendLoaded(new KtDbFaceRecord(1, 0, 9, 9));
    ASSERT_EQ(mesh.numFaces(), 4);

    PvPlanarWorldDraw draw;
    draw.drawContext.setDatabase(db.get());
    EXPECT_TRUE(mesh.worldDraw(&draw));
    ASSERT_EQ(draw.log.shells.size(), 1u);
    EXPECT_EQ(draw.log.shells[0].faces, (std::vector<int>{3, 0, 1, 2}));

    KtArray<KtRxObject *> pieces;
    ASSERT_EQ(mesh.explode(pieces), Tavo::eOk);
    EXPECT_EQ(pieces.length(), 1);
    for (KtRxObject *piece : pieces)
        delete piece;

    // x = 2 meets A-B at (2,0,0) and C-A at (2,2,0); the bad faces add nothing.
    KtDbLine across(KtGePoint3d(2, -1, 0), KtGePoint3d(2, 5, 0));
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(mesh.intersectWith(&across, KtDb::kExtendNeither, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 2);
}

namespace {
class PvMeshListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};
} // namespace

TEST_F(KtDbMeshTest, PolyFaceListCountsVerticesAndFaceRecords)
{
    KtDbPolyFaceMesh mesh;
    for (const KtGePoint3d &p :
         {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(0, 1, 0)})
        ASSERT_EQ(mesh.appendVertex(new KtDbPolyFaceMeshVertex(p)), Tavo::eOk);
    ASSERT_EQ(mesh.appendFaceRecord(new KtDbFaceRecord(1, 2, 3, 0)), Tavo::eOk);
    ASSERT_EQ(mesh.appendFaceRecord(new KtDbFaceRecord(1, 3, 4, 0)), Tavo::eOk);
    PvMeshListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    mesh.list();
    (void)ktdbSetHostApplicationServices(nullptr);
    EXPECT_NE(host.shown.find(L"Polyface mesh"), std::wstring::npos) << host.shown;
    const std::size_t label = host.shown.find(L"Number of vertices:");
    ASSERT_NE(label, std::wstring::npos) << host.shown;
    const std::size_t value = host.shown.find_first_not_of(L' ', label + 19);
    EXPECT_EQ(std::stoi(host.shown.substr(value, 8)), 6) << host.shown;
}

TEST_F(KtDbMeshTest, APolyFaceCopyKeepsItsFlagWordAndSurfaceType)
{
    KtDbPolyFaceMesh source;
    ASSERT_EQ(source.appendVertex(new KtDbPolyFaceMeshVertex(KtGePoint3d(0, 0, 0))), Tavo::eOk);
    ASSERT_EQ(source.appendVertex(new KtDbPolyFaceMeshVertex(KtGePoint3d(1, 0, 0))), Tavo::eOk);
    ASSERT_EQ(source.appendVertex(new KtDbPolyFaceMeshVertex(KtGePoint3d(0, 1, 0))), Tavo::eOk);
    ASSERT_EQ(source.appendFaceRecord(new KtDbFaceRecord(1, 2, 3, 0)), Tavo::eOk);
    auto *from = static_cast<KtDbPolyFaceMeshImp *>(KtDbSystemInternals::getImpObject(&source));
    from->setPolylineFlags(64 | 1);
    from->setCurveType(6);

    KtDbPolyFaceMesh copy;
    ASSERT_EQ(copy.copyFrom(&source), Tavo::eOk);
    auto *to = static_cast<KtDbPolyFaceMeshImp *>(KtDbSystemInternals::getImpObject(&copy));
    EXPECT_EQ(to->polylineFlags(), 64 | 1);
    EXPECT_EQ(to->curveType(), 6);
    EXPECT_EQ(copy.numVertices(), 3);
    EXPECT_EQ(copy.numFaces(), 1);
}
