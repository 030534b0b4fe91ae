// The polygon mesh: construction, its runtime class, sizes a file sets freely, the vertex type
// read from the flag byte, and LIST.

#include "KtDbPolygonMesh.h"

#include "KtDbCurve.h"
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbObjectIterator.h"
#include "KtDbPolygonMeshVertex.h"
#include "KtGiFaceData.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvEntityTestSupport.h"
#include "PvPlanarTestDraw.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Exercises polygon meshes whose M and N sizes need not agree with the number of vertices they
// hold. Meshes are built from flat point lists, row by row with N points to a row, then drawn into
// a recorder that keeps the size, last vertex and face visibility of the mesh primitive. The drawn
// size must follow what the vertices can fill, with origin points completing a partial row. Other
// tests read a vertex from DXF groups, walk the vertices, check the class registration and collect
// the text of LIST.
class KtDbPolygonMeshTest : public PvEntityDatabaseTest
{};

/// A world draw that records the mesh primitive's size.
class PvPolygonMeshDraw : public PvPlanarWorldDraw
{
public:
    bool mesh(std::uint32_t rows, std::uint32_t columns, const KtGePoint3d *vertices,
              const KtGiEdgeData *, const KtGiFaceData *faces, const KtGiVertexData *,
              bool) const override
    {
        meshRows = rows;
        meshColumns = columns;
        // Emptied first, so a call without face visibility leaves an empty list and not that of an
        // earlier call.
        visibility.clear();
        // A grid has one face fewer than vertices in each direction: 4 rows by 3 columns give 3 *
        // 2 = 6 flags.
        if (faces && faces->visibility())
            visibility.assign(faces->visibility(),
                              faces->visibility() + (rows - 1) * (columns - 1));
        // The last vertex tells whether the grid ends in a real point or in a filler.
        lastPoint = vertices[rows * columns - 1];
        ++meshes;
        // False lets drawing go on; true would ask the caller to stop.
        return false;
    }

    // The members are mutable because the overridden primitive is const and still has to record.
    mutable std::uint32_t meshRows = 0;
    mutable std::uint32_t meshColumns = 0;
    mutable KtGePoint3d lastPoint;
    mutable std::vector<int> visibility;
    mutable int meshes = 0;
};

// Gathers the text of LIST in one string, whatever pieces it comes in.
class PvPolygonMeshListHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

// Builds an open mesh of count vertices, however many m and n call for. The caller owns the
// result. n must not be zero, as it divides the index.
KtDbPolygonMesh *pmTestMesh(int count, short m, short n)
{
    KtArray<KtGePoint3d> points;
    // All vertices lie at z = 1, so none can be mistaken for a filler at the origin.
    for (int i = 0; i < count; ++i)
        points.append(KtGePoint3d(i % n, i / n, 1.0));
    return new KtDbPolygonMesh(KtDb::kSimpleMesh, m, n, points, false, false);
}

} // namespace

TEST_F(KtDbPolygonMeshTest, ConstructorStoresTheTypeAndTheVerticesRowByRow)
{
    KtArray<KtGePoint3d> points;
    for (int i = 0; i < 6; ++i)
        points.append(KtGePoint3d(i % 3, i / 3, 0));
    KtDbPolygonMesh mesh(KtDb::kCubicSurfaceMesh, 2, 3, points, true, false);
    EXPECT_EQ(mesh.polyMeshType(), KtDb::kCubicSurfaceMesh);
    EXPECT_EQ(mesh.mSize(), 2);
    EXPECT_EQ(mesh.nSize(), 3);
    EXPECT_TRUE(mesh.isMClosed());
    EXPECT_FALSE(mesh.isNClosed());
    // The iterator belongs to the caller, hence the unique_ptr.
    std::unique_ptr<KtDbObjectIterator> it(mesh.vertexIterator());
    ASSERT_TRUE(it);
    int i = 0;
    for (it->start(); !it->done(); it->step(), ++i) {
        const auto *vertex = KtDbPolygonMeshVertex::cast(it->entity());
        ASSERT_NE(vertex, nullptr);
        // Stops before points[i] runs past its end if the walk yields too many vertices; the count
        // after the loop catches too few.
        ASSERT_LT(i, 6);
        EXPECT_TRUE(vertex->position().isEqualTo(points[i])) << i;
    }
    EXPECT_EQ(i, 6);
}

TEST_F(KtDbPolygonMeshTest, RegisteredUnderTheEntityNotTheCurve)
{
    // Files name the mesh's parent "AcDbEntity"; the runtime tests follow the registration, so a
    // runtime-class cast to the curve gives nothing even though the C++ class is a curve.
    KtDbPolygonMesh mesh;
    // Asserted first because the name check below goes through this pointer.
    ASSERT_NE(KtDbPolygonMesh::desc()->myParent(), nullptr);
    EXPECT_EQ(KtDbPolygonMesh::desc()->myParent(), KtDbEntity::desc());
    EXPECT_STREQ(KtDbPolygonMesh::desc()->myParent()->name(), L"AcDbEntity");
    EXPECT_TRUE(mesh.isA()->isDerivedFrom(KtDbEntity::desc()));
    EXPECT_FALSE(mesh.isA()->isDerivedFrom(KtDbCurve::desc()));
    EXPECT_EQ(KtDbCurve::cast(&mesh), nullptr);
}

TEST_F(KtDbPolygonMeshTest, SizesBelowTwoOrFarAboveTheVerticesDrawOnlyWhatTheVerticesFill)
{
    struct Case
    {
        short m;
        short n;
        int count;
        std::uint32_t rows; // 0: nothing drawn
        std::uint32_t columns;
    };

    // Each size has to be tested by itself: -32768 * -32768 is a positive 1073741824, so a check
    // of the product alone would accept it. In the large case the 65539 vertices fill two rows of
    // 32767 and start a third, so 3 rows are drawn and not 32767.
    const Case cases[] = {
            {1, 3, 9, 0, 0},
            {3, 1, 9, 0, 0},
            {-3, 3, 9, 0, 0},
            {3, -3, 9, 0, 0},
            {-32768, -32768, 9, 0, 0},
            // Two full rows and five points of a third.
            {32767, 32767, 2 * 32767 + 5, 3, 32767},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "x" + std::to_string(c.n));
        std::unique_ptr<KtDbPolygonMesh> mesh(pmTestMesh(c.count, c.m, c.n));
        PvPolygonMeshDraw draw;
        // The time limit catches work that grows with the declared sizes, over a billion grid
        // points in the last case, rather than with the vertices.
        const auto start = std::chrono::steady_clock::now();
        // Drawing nothing still counts as complete, so no viewport call is requested.
        EXPECT_TRUE(mesh->worldDraw(&draw));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(1));
        EXPECT_EQ(draw.meshes, c.rows == 0 ? 0 : 1);
        EXPECT_EQ(draw.meshRows, c.rows);
        EXPECT_EQ(draw.meshColumns, c.columns);
        if (c.rows == 3) // the rest of the last row is origin fillers
            EXPECT_TRUE(draw.lastPoint.isEqualTo(KtGePoint3d::kOrigin));
        if (c.rows == 0) {
            KtArray<KtRxObject *> pieces;
            // What draws nothing cannot be exploded either: an error comes back and the output
            // array stays empty.
            EXPECT_EQ(mesh->explode(pieces), Tavo::eDegenerateGeometry);
            EXPECT_TRUE(pieces.isEmpty());
        }
    }
}

TEST_F(KtDbPolygonMeshTest, VertexTypeFollowsTheFlagByteRead)
{
    struct Case
    {
        int flags;
        KtDb::PolyMeshVertexType type;
    };

    // 64 marks a polygon mesh vertex, 16 a control point and 8 a fitted one: 80 = 64 + 16 and 72 =
    // 64 + 8. In 24 = 16 + 8 both are set and control wins, even without the 64.
    const Case cases[] = {{64, KtDb::kSimpleMeshVertex},
                          {80, KtDb::kControlMeshVertex},
                          {72, KtDb::kFitMeshVertex},
                          {24, KtDb::kControlMeshVertex}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        PvEntityDxfGroups groups(db.get(),
                                 "8\n0\n100\nAcDbVertex\n100\n"
                                 "AcDbPolygonMeshVertex\n10\n1.0\n20\n2.0\n30\n3.0\n70\n"
                                         + std::to_string(c.flags) + "\n",
                                 false, "VERTEX");
        groups.filer->haltAtClassBoundries(true);
        KtDbPolygonMeshVertex vertex;
        EXPECT_EQ(vertex.dxfInFields(groups.filer.get()), Tavo::eOk);
        EXPECT_EQ(vertex.vertexType(), c.type);
        EXPECT_TRUE(vertex.position().isEqualTo(KtGePoint3d(1, 2, 3)));
    }
}

TEST_F(KtDbPolygonMeshTest, ListPrintsTheControlSizes)
{
    PvPolygonMeshListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    // 20 vertices fill the 4 x 5 grid exactly.
    std::unique_ptr<KtDbPolygonMesh> mesh(pmTestMesh(20, 4, 5));
    (void)mesh->makeNClosed();
    mesh->list();
    (void)ktdbSetHostApplicationServices(nullptr);
    // Searching on from the label keeps a 4x5 elsewhere in the listing from passing the check.
    const std::size_t label = host.shown.find(L"Mesh Density:");
    ASSERT_NE(label, std::wstring::npos) << host.shown;
    EXPECT_NE(host.shown.find(L"4x5", label), std::wstring::npos) << host.shown;
    EXPECT_NE(host.shown.find(L"Mesh:N Closed"), std::wstring::npos);
    EXPECT_EQ(host.shown.find(L"Mesh:M Closed"), std::wstring::npos);
}

TEST_F(KtDbPolygonMeshTest, ClosingInMTakesThreeRowsTheVerticesFill)
{
    struct Case
    {
        int count;
        std::uint32_t rows;
        bool hidden; // the last faces of the filled row are hidden
    };

    // A 3 x 3 mesh closed in M over six vertices draws two open rows; over seven, three rows
    // and the first again, the faces from the filled row on hidden where they touch fillers.
    const Case cases[] = {{6, 2, false}, {7, 4, true}, {9, 4, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        KtArray<KtGePoint3d> points;
        for (int i = 0; i < c.count; ++i)
            points.append(KtGePoint3d(i % 3, i / 3, 1.0));
        KtDbPolygonMesh mesh(KtDb::kSimpleMesh, 3, 3, points, true, false);
        PvPolygonMeshDraw draw;
        EXPECT_TRUE(mesh.worldDraw(&draw));
        EXPECT_EQ(draw.meshRows, c.rows);
        EXPECT_EQ(draw.meshColumns, 3u);
        // Four rows by three columns have six faces, two to a band. The third row holds one vertex
        // and two fillers, so each face in the two bands beside it touches a filler and is hidden;
        // only the first band stays visible.
        const std::vector<int> hidden = {1, 1, 0, 0, 0, 0};
        EXPECT_EQ(draw.visibility, c.hidden ? hidden : std::vector<int>());
    }
}
