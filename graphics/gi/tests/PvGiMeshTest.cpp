// The mesh and shell entries: a mesh's cells as faces, edges or outlines, its smooth normals,
// and a shell brought into world coordinates for the shell stage.

#include "KtCmEntityColor.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbFace.h"
#include "KtDbPolygonMesh.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "KtGiVertexData.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvDoPolyline3dRecord.h"
#include "PvDoShellRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiRealDrawingSupport.h"
#include "PvGsManagerImpl.h"
#include "PvGsTestFakes.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

/// Keeps what reaches the shell stage, with copies of the edge and vertex data it was given
/// (which live only for the call).
class ShellCapture : public PvGiWorldDrawImpl
{
public:
    // One entry per shellProc call. The edge vectors run parallel to the edges of the face list,
    // face after face, and the normals parallel to the vertices; an empty vector means that the
    // array was not passed.
    struct Shell
    {
        std::vector<KtGePoint3d> vertices;
        std::vector<int> faces;
        std::vector<std::int64_t> edgeMarkers;
        std::vector<std::uint8_t> edgeVisibility;
        std::vector<short> edgeColors;
        // Separates a call with no vertex data at all from one whose vertex data merely has no
        // normals; both leave the normals vector empty.
        bool vertexData = false;
        std::vector<KtGeVector3d> normals;
        // Kept as the bare pointer that was passed, so the tests compare it by address with their
        // own colour array and do not read through it.
        const KtCmEntityColor *vertexColors = nullptr;
    };

    // Copies first and draws afterwards: with passOn unset the base stage is not entered, so a
    // shell leaves no records in the display object.
    void shellProc(int vertexCount, const KtGePoint3d *vertices, int faceListSize,
                   const int *faceList, const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                   const KtGiVertexData *vertexData) override
    {
        Shell s;
        s.vertices.assign(vertices, vertices + vertexCount);
        s.faces.assign(faceList, faceList + faceListSize);
        // A face list holds a count followed by that many vertex indices, and edge arrays have one
        // entry per index. For {4, 1, 0, 2, 3, 4, 3, 2, 4, 5} pos goes 0, 5, 10 and edges ends at
        // 8. The absolute value lets a negative count be stepped over by its size.
        int edges = 0;
        for (int pos = 0; pos < faceListSize; pos += 1 + std::abs(faceList[pos]))
            edges += std::abs(faceList[pos]);
        if (edgeData && edgeData->selectionMarkers())
            s.edgeMarkers.assign(edgeData->selectionMarkers(),
                                 edgeData->selectionMarkers() + edges);
        if (edgeData && edgeData->visibility())
            s.edgeVisibility.assign(edgeData->visibility(), edgeData->visibility() + edges);
        if (edgeData && edgeData->colors())
            s.edgeColors.assign(edgeData->colors(), edgeData->colors() + edges);
        if (vertexData) {
            s.vertexData = true;
            // Normals belong to vertices, so their length is vertexCount and not the edge total
            // used above.
            if (vertexData->normals())
                s.normals.assign(vertexData->normals(), vertexData->normals() + vertexCount);
            s.vertexColors = vertexData->trueColors();
        }
        shells.push_back(std::move(s));
        if (passOn)
            PvGiWorldDrawImpl::shellProc(vertexCount, vertices, faceListSize, faceList, edgeData,
                                         faceData, vertexData);
    }

    std::vector<Shell> shells;
    // Set it when a test looks at the records made from a shell as well as at the shell itself; it
    // has to be set before the draw call.
    bool passOn = false;
};

// Ties a view in the given render mode, a capturing world draw and the display object that
// receives the records. A new one per case starts with no shells and no records, so counts need no
// subtraction.
struct MeshFixture
{
    explicit MeshFixture(int mode)
    {
        PvGiFixtureSupport::lookDown(view, mode);
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
    }

    // The destructor body runs before any member is destroyed, so the world draw lets go of the
    // object while both still exist.
    ~MeshFixture() { worldDraw.popCurrentDisplayObject(); }

    // Picks the geometry records whose dynamic type is T or derives from it, keeping their order.
    // The pointers refer to records of the fixture's object, so they must not outlive the fixture.
    template <class T> std::vector<T *> recordsOf()
    {
        std::vector<T *> out;
        for (PvDoDisplayRecord *r : PvGiFixtureSupport::geometryRecords(object))
            if (auto *t = dynamic_cast<T *>(r))
                out.push_back(t);
        return out;
    }

    /// The point lists of the 3D polyline records, in order.
    std::vector<std::vector<KtGePoint3d>> polylines()
    {
        std::vector<std::vector<KtGePoint3d>> out;
        // The points are copied out, so the lists stay usable whatever happens to the records
        // later.
        for (PvDoPolyline3dRecord *r : recordsOf<PvDoPolyline3dRecord>())
            out.emplace_back(r->points(), r->points() + r->pointCount());
        return out;
    }

    PvDoTestDrawing drawing;
    PvFakeGsView view;
    ShellCapture worldDraw;
    PvDoComplexDisplayObject object;
};

/// A rows x columns grid in z = 0: column j at x = j, row i at y = i.
std::vector<KtGePoint3d> grid(int rows, int columns)
{
    // Row-major order: vertex (i, j) has index i * columns + j. In a 3 x 3 grid index 5 is row 1,
    // column 2, at (2, 1, 0). The expected face and edge lists below depend on this.
    std::vector<KtGePoint3d> points;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            points.emplace_back(j, i, 0);
    return points;
}

// True for a line of exactly two points that joins a and b in either direction. The size test
// comes first because it guards the indexing, and it also makes a longer outline that passes
// through both points count as no match.
bool sameSegment(const std::vector<KtGePoint3d> &line, const KtGePoint3d &a, const KtGePoint3d &b)
{
    return line.size() == 2
           && ((line[0].isEqualTo(a) && line[1].isEqualTo(b))
               || (line[0].isEqualTo(b) && line[1].isEqualTo(a)));
}

} // namespace

// The face of cell (i, j) runs (i, j + 1), (i, j), (i + 1, j), (i + 1, j + 1). With 3 columns,
// cell (0, 1) gives 2, 1, 4, 5; with 2 columns, cell (1, 0) gives 3, 2, 4, 5. The vertex order
// decides the direction of the normals and the order of the edge data in later tests.
TEST(PvGiMesh, CellsBecomeQuadrilateralFacesRowByRow)
{
    struct Case
    {
        const char *name;
        int rows;
        int columns;
        std::vector<int> faces;
    } const cases[] = {
            {"2 x 2", 2, 2, {4, 1, 0, 2, 3}},
            {"2 x 3", 2, 3, {4, 1, 0, 3, 4, 4, 2, 1, 4, 5}},
            {"3 x 2", 3, 2, {4, 1, 0, 2, 3, 4, 3, 2, 4, 5}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MeshFixture f(3);
        const std::vector<KtGePoint3d> points = grid(c.rows, c.columns);
        EXPECT_TRUE(f.worldDraw.mesh(c.rows, c.columns, points.data()));
        ASSERT_EQ(f.worldDraw.shells.size(), 1u);
        EXPECT_EQ(f.worldDraw.shells[0].faces, c.faces);
        EXPECT_EQ(f.worldDraw.shells[0].vertices, points);
        // Outside the smooth-shaded modes no vertex data goes on.
        EXPECT_FALSE(f.worldDraw.shells[0].vertexData);
    }
}

// In this mode a mesh without edge data skips the shell stage and gives one closed outline per
// cell. Inner edges therefore appear twice, once for each neighbour.
TEST(PvGiMesh, WireframeWithoutEdgeDataOutlinesEveryCell)
{
    // A real polygon mesh of 3 x 3 vertices, drawn in 3D wireframe and not filled.
    MeshFixture f(2);
    KtArray<KtGePoint3d> points;
    for (const KtGePoint3d &p : grid(3, 3))
        points.append(p);
    // Neither direction is closed, so 3 x 3 vertices make 2 x 2 cells and four outlines; closing a
    // direction would add cells that lead back to the first row or column.
    KtDbPolygonMesh mesh(KtDb::kSimpleMesh, 3, 3, points, false, false);
    EXPECT_TRUE(mesh.worldDraw(f.worldDraw.giWorldDraw()));

    EXPECT_TRUE(f.worldDraw.shells.empty());
    const auto lines = f.polylines();
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t cell = 0; cell < lines.size(); ++cell) {
        SCOPED_TRACE(cell);
        ASSERT_EQ(lines[cell].size(), 5u);
        EXPECT_TRUE(lines[cell][4].isEqualTo(lines[cell][0]));
        // Cell (i, j) starts at its corner (i, j + 1), like its face.
        const double i = static_cast<double>(cell / 2);
        // Outlines come row by row with two cells to a row, so cell 3 is i = 1, j = 1: it starts
        // at (2, 1) and has (1, 2) as its opposite corner.
        const double j = static_cast<double>(cell % 2);
        EXPECT_TRUE(lines[cell][0].isEqualTo(KtGePoint3d(j + 1, i, 0)));
        EXPECT_TRUE(lines[cell][2].isEqualTo(KtGePoint3d(j, i + 1, 0)));
    }

    // Filled, or in a face mode, the same mesh is one shell instead.
    for (const int mode : {2, 3}) {
        SCOPED_TRACE(mode);
        MeshFixture g(mode);
        if (mode == 2)
            g.worldDraw.subEntityTraits().setFillType(kKtGiFillAlways);
        EXPECT_TRUE(mesh.worldDraw(g.worldDraw.giWorldDraw()));
        EXPECT_EQ(g.worldDraw.shells.size(), 1u);
        // passOn is unset, so a shell cannot leave polylines here; any that appeared would be cell
        // outlines drawn beside the shell.
        EXPECT_TRUE(g.polylines().empty());
    }
}

// Face visibility has one entry per cell, row by row, so index 1 is cell (0, 1). Its outline would
// start at (2, 0), a point where no other cell starts, which is why looking at the first point is
// enough.
TEST(PvGiMesh, WireframeLeavesOutCellsTheFaceDataHides)
{
    MeshFixture f(2);
    const std::vector<KtGePoint3d> points = grid(3, 3);
    const std::uint8_t visibility[4] = {1, 0, 1, 1};
    KtGiFaceData faces;
    faces.setVisibility(visibility);
    EXPECT_TRUE(f.worldDraw.mesh(3, 3, points.data(), nullptr, &faces));
    const auto lines = f.polylines();
    ASSERT_EQ(lines.size(), 3u);
    for (const auto &line : lines)
        EXPECT_FALSE(line[0].isEqualTo(KtGePoint3d(2, 0, 0))) << "cell (0, 1) is hidden";
}

// Giving edge data sends the mesh through the shell stage even in the mode that otherwise outlines
// cells. The mesh numbers its edges once each, while a shell wants one entry per face edge, so the
// values of shared edges have to be repeated.
TEST(PvGiMesh, EdgeDataFollowsEachFaceEdge)
{
    // 3 x 3: row edges 0 to 5 (two per row), then column edges 6 to 11 (two per column). The
    // inner column edge 9, from (1, 1) to (2, 1), is shared by the faces of cells (1, 0) and
    // (1, 1).
    const std::vector<KtGePoint3d> points = grid(3, 3);
    std::int64_t markers[12];
    short colors[12];
    std::uint8_t visibility[12];
    // Markers and colours differ for every edge, so an entry copied from the wrong edge shows up;
    // visibility singles out edge 9 alone.
    for (int k = 0; k < 12; ++k) {
        markers[k] = 100 + k;
        colors[k] = static_cast<short>(k + 1);
        visibility[k] = k == 9 ? 0 : 1;
    }
    KtGiEdgeData edges;
    edges.setSelectionMarkers(markers);
    edges.setColors(colors);
    edges.setVisibility(visibility);

    MeshFixture f(2);
    // Needed for the second half of the test, which counts the polylines drawn from the captured
    // shell.
    f.worldDraw.passOn = true;
    EXPECT_TRUE(f.worldDraw.mesh(3, 3, points.data(), &edges));
    ASSERT_EQ(f.worldDraw.shells.size(), 1u);
    const ShellCapture::Shell &shell = f.worldDraw.shells[0];
    // Each face runs over its top, left, bottom and right edge.
    const std::vector<int> order = {0, 6, 2, 8, 1, 8, 3, 10, 2, 7, 4, 9, 3, 9, 5, 11};
    // Looks the values up through the edge order. Cell (1, 0) uses top 2, left 7, bottom 4 and
    // right 9, so its markers are 102, 107, 104, 109, and its last visibility entry is 0.
    std::vector<std::int64_t> expectedMarkers;
    std::vector<short> expectedColors;
    std::vector<std::uint8_t> expectedVisibility;
    for (const int edge : order) {
        expectedMarkers.push_back(markers[edge]);
        expectedColors.push_back(colors[edge]);
        expectedVisibility.push_back(visibility[edge]);
    }
    EXPECT_EQ(shell.edgeMarkers, expectedMarkers);
    EXPECT_EQ(shell.edgeColors, expectedColors);
    EXPECT_EQ(shell.edgeVisibility, expectedVisibility);

    // Drawn, the hidden inner edge is missing from both faces.
    const auto lines = f.polylines();
    // Four faces with four edges make 16 lines, and the hidden edge is taken out of two faces,
    // which leaves 14. Other shared edges are still drawn once per face.
    EXPECT_EQ(lines.size(), 14u);
    // Edge 9 is named by row and column above; as points, (row 1, column 1) to (row 2, column 1)
    // is (1, 1) to (1, 2).
    for (const auto &line : lines)
        EXPECT_FALSE(sameSegment(line, KtGePoint3d(1, 1, 0), KtGePoint3d(1, 2, 0)));
}

// The same face drawn in three modes: 2 gives edges only, 4 triangles only, 6 both. The hidden
// edge affects the edge count but not the triangles.
TEST(PvGiMesh, ThreeDFaceDrawsItsVisibleEdgesAndItsTriangles)
{
    const KtGePoint3d c[4] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
    KtDbFace face(c[0], c[1], c[2], c[3]);
    // Edge k runs from corner k to the next one, so index 1 hides the side from (4, 0) to (4, 3)
    // and three sides stay visible.
    ASSERT_EQ(face.makeEdgeInvisibleAt(1), Tavo::eOk);

    struct Case
    {
        int mode;
        std::size_t edges;
        std::size_t triangles;
    } const cases[] = {{2, 3, 0}, {4, 0, 2}, {6, 3, 2}};

    for (const Case &k : cases) {
        SCOPED_TRACE(k.mode);
        MeshFixture f(k.mode);
        f.worldDraw.passOn = true;
        EXPECT_TRUE(face.worldDraw(f.worldDraw.giWorldDraw()));
        const auto lines = f.polylines();
        ASSERT_EQ(lines.size(), k.edges);
        for (const auto &line : lines)
            EXPECT_FALSE(sameSegment(line, c[1], c[2])) << "edge 1 is invisible";
        EXPECT_EQ(f.recordsOf<PvDoShellTriangle3dRecord>().size(), k.triangles);
        // However many triangles there are, they come under a single shell record; a mode without
        // triangles has no shell record either.
        EXPECT_EQ(f.recordsOf<PvDoShellRecord>().size(), k.triangles ? 1u : 0u);
    }
}

// Modes 5 and 7 ask for a normal at each vertex, mode 4 does not. Where the first and last columns
// coincide, the normals must be averaged across the seam, or the shading would show a crease
// there.
TEST(PvGiMesh, SmoothShadingGetsVertexNormalsAcrossAClosedSeam)
{
    // A square tube of 2 rows around the z axis: 5 columns at 0, 90, 180, 270 and 360 degrees
    // close across columns; 4 columns (up to 270) leave it open.
    auto tube = [](int columns) {
        std::vector<KtGePoint3d> points;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < columns; ++j) {
                // Rounding makes the coordinates exact: cos(90 degrees) comes out near 6e-17 and
                // becomes 0. The column at 360 degrees then equals the one at 0 exactly, which is
                // what closes the tube.
                const double a = j * M_PI / 2;
                points.emplace_back(std::round(std::cos(a)), std::round(std::sin(a)), i);
            }
        return points;
    };
    // The faces beside the vertex (1, 0) have normals (-h, h, 0) and (-h, -h, 0). Closed, they
    // average to (-1, 0, 0); open, only the second face touches the vertex, and its own normal
    // stays.
    const double h = 1 / std::sqrt(2.0);

    struct Case
    {
        const char *name;
        int mode;
        int columns;
        bool normals;
        KtGeVector3d first;
    } const cases[] = {
            {"closed, Gouraud", 5, 5, true, {-1, 0, 0}},
            {"closed, Gouraud with edges", 7, 5, true, {-1, 0, 0}},
            {"open, Gouraud", 5, 4, true, {-h, -h, 0}},
            {"closed, flat", 4, 5, false, {}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MeshFixture f(c.mode);
        const std::vector<KtGePoint3d> points = tube(c.columns);
        EXPECT_TRUE(f.worldDraw.mesh(2, c.columns, points.data()));
        ASSERT_EQ(f.worldDraw.shells.size(), 1u);
        const ShellCapture::Shell &shell = f.worldDraw.shells[0];
        ASSERT_EQ(shell.vertexData, c.normals);
        // The flat case has no normals to compare, and its default vector in the table is not
        // read.
        if (!c.normals)
            continue;
        ASSERT_EQ(shell.normals.size(), points.size());
        for (int i = 0; i < 2; ++i) {
            // Start of row i in the row-major list: index 0 for the first row, then 5 or 4 for the
            // second, depending on the columns.
            const KtGeVector3d &n = shell.normals[i * c.columns];
            EXPECT_TRUE(n.isEqualTo(c.first)) << i << ": " << n.x << " " << n.y << " " << n.z;
            // Column 4 lies on column 0 but is a vertex of its own, so it has to receive the same
            // averaged normal.
            if (c.columns == 5)
                EXPECT_TRUE(shell.normals[i * c.columns + 4].isEqualTo(n));
        }
    }
}

// When a smooth mode needs normals that the caller did not supply, they travel together with the
// caller's colours. They live only for the call, so a pointer to them left in the caller's object
// would dangle.
TEST(PvGiMesh, CallersVertexDataIsNotChanged)
{
    const std::vector<KtGePoint3d> points = grid(2, 2);
    const KtCmEntityColor colors[4];
    KtGiVertexData given;
    given.setTrueColors(colors);
    MeshFixture f(5);
    EXPECT_TRUE(f.worldDraw.mesh(2, 2, points.data(), nullptr, nullptr, &given));
    ASSERT_EQ(f.worldDraw.shells.size(), 1u);
    const ShellCapture::Shell &shell = f.worldDraw.shells[0];
    EXPECT_EQ(shell.vertexColors, colors);
    ASSERT_EQ(shell.normals.size(), 4u);
    // The face runs (1, 0), (0, 0), (0, 1). Its first two edges are (-1, 0) and (0, 1), whose
    // cross product is -1 along z, hence normals that point down.
    for (const KtGeVector3d &n : shell.normals)
        EXPECT_TRUE(n.isEqualTo(KtGeVector3d(0, 0, -1)));
    // The normals were the call's own: the caller's data must not point at them now.
    EXPECT_EQ(given.normals(), nullptr);

    // Normals given by the caller leave the mesh without vertex data.
    const KtGeVector3d normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    given.setNormals(normals);
    MeshFixture g(5);
    EXPECT_TRUE(g.worldDraw.mesh(2, 2, points.data(), nullptr, nullptr, &given));
    ASSERT_EQ(g.worldDraw.shells.size(), 1u);
    // The colours are still set in the same object, yet they do not go on either: the whole vertex
    // data is dropped.
    EXPECT_FALSE(g.worldDraw.shells[0].vertexData);
}

// Checks the return value and the shell stage together: a refused call returns false and must not
// have reached shellProc. The accepted mesh and shell cases show that the same data passes when
// nothing is wrong.
TEST(PvGiMesh, EntriesRefuseWhatTheyCannotDraw)
{
    const std::vector<KtGePoint3d> points = grid(2, 2);
    const int faces[5] = {4, 0, 1, 3, 2};
    using Entry = std::function<bool(PvGiWorldDrawImpl &)>;

    struct Case
    {
        const char *name;
        bool frozen;
        Entry entry;
        bool result;
    } const cases[] = {
            {"mesh", false, [&](auto &w) { return w.mesh(2, 2, points.data()); }, true},
            {"mesh of no rows", false, [&](auto &w) { return w.mesh(0, 2, points.data()); }, false},
            {"mesh without points", false, [](auto &w) { return w.mesh(2, 2, nullptr); }, false},
            {"mesh on a frozen layer", true, [&](auto &w) { return w.mesh(2, 2, points.data()); },
             false},
            {"shell", false, [&](auto &w) { return w.shell(4, points.data(), 5, faces); }, true},
            {"shell of one vertex", false,
             [&](auto &w) { return w.shell(1, points.data(), 5, faces); }, false},
            {"shell without points", false, [&](auto &w) { return w.shell(4, nullptr, 5, faces); },
             false},
            {"shell without faces", false,
             [&](auto &w) { return w.shell(4, points.data(), 5, nullptr); }, false},
            {"shell of a short face list", false,
             [&](auto &w) { return w.shell(4, points.data(), 1, faces); }, false},
            {"shell on a frozen layer", true,
             [&](auto &w) { return w.shell(4, points.data(), 5, faces); }, false},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 4 sends a mesh to the shell stage, so one count of shells serves both entries; in
        // mode 2 a plain mesh would arrive as outlines.
        MeshFixture f(4);
        if (c.frozen) {
            // The id of a new object serves as the layer's id. The view holds frozen traits under
            // it and the draw traits name the same id, so the entry finds its layer frozen.
            const KtDbObjectId layer = f.drawing.addLine();
            PvGiLayerTraitsData traits;
            traits.flags |= PvGiLayerTraitsData::kFrozen;
            f.view.setLayer(layer, traits);
            f.worldDraw.subEntityTraits().setLayer(layer);
        }
        EXPECT_EQ(c.entry(f.worldDraw), c.result);
        EXPECT_EQ(f.worldDraw.shells.size(), c.result ? 1u : 0u);
    }
}

// The shell entry applies the model transform to vertices and normals before the shell stage,
// while colours pass through by pointer. Translation moves points but leaves directions alone. The
// quarter turn about x takes (0, 0, 1) to (0, -1, 0) and (0, 1, 0) to (0, 0, 1).
TEST(PvGiShell, EntryBringsVerticesAndNormalsIntoTheWorld)
{
    const KtGePoint3d points[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const KtGeVector3d normals[3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    const KtCmEntityColor colors[3];
    const int faces[4] = {3, 0, 1, 2};

    struct Case
    {
        const char *name;
        KtGeMatrix3d transform;
        std::vector<KtGeVector3d> normals;
    } const cases[] = {
            {"identity", KtGeMatrix3d(), {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
            {"translation",
             KtGeMatrix3d::translation(KtGeVector3d(5, 6, 7)),
             {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
            {"rotation about x",
             KtGeMatrix3d::rotation(M_PI / 2, KtGeVector3d::kXAxis),
             {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
            // Mirrored in x = 0: the normals are turned round so that they stay outward.
            {"mirror",
             KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis)),
             {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MeshFixture f(4);
        // Must precede the shell call, which reads the transform in force at that moment. A new
        // fixture per case keeps transforms from piling up.
        ASSERT_TRUE(f.worldDraw.pushModelTransform(c.transform));
        KtGiVertexData vertexData;
        vertexData.setNormals(normals);
        vertexData.setTrueColors(colors);
        EXPECT_TRUE(f.worldDraw.shell(3, points, 4, faces, nullptr, nullptr, &vertexData));
        ASSERT_EQ(f.worldDraw.shells.size(), 1u);
        const ShellCapture::Shell &shell = f.worldDraw.shells[0];
        ASSERT_EQ(shell.vertices.size(), 3u);
        ASSERT_EQ(shell.normals.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            // Mirror case for the second normal: (1, 0, 0) reflects to (-1, 0, 0) and is then
            // negated back to (1, 0, 0), while (0, 0, 1) is untouched by the reflection and ends
            // as (0, 0, -1).
            EXPECT_TRUE(shell.vertices[k].isEqualTo(c.transform * points[k])) << k;
            EXPECT_TRUE(shell.normals[k].isEqualTo(c.normals[k])) << k;
        }
        EXPECT_EQ(shell.vertexColors, colors);
        // The caller's normals stay as given.
        EXPECT_EQ(vertexData.normals(), normals);
        EXPECT_TRUE(f.worldDraw.popModelTransform());
    }
}

// Compares what is drawn for each 3D face of a real drawing with the corners and edge flags read
// from that same face, so no expected geometry is stored here. Skipped when the drawing is not at
// hand.
TEST(PvGiMesh, RealThreeDFacesDrawTheirVisibleEdgesOrTheirTriangles)
{
    const std::string path = pvCorpusPath("dxf/libredwg/test__test-data__2013__gh109_1.dxf");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    std::string why;
    std::unique_ptr<KtDbDatabase> db = realDrawingLoad(path, why);
    ASSERT_NE(db, nullptr) << why;
    const KtGeExtents3d extents(db->extmin(), db->extmax());
    ASSERT_TRUE(extents.isValidExtents());

    // The drawing's 3D faces lie in its blocks.
    std::vector<KtDbObjectId> faces;
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableIterator *blocks = nullptr;
    ASSERT_EQ(table->newIterator(blocks), Tavo::eOk);
    for (; !blocks->done(); blocks->step()) {
        KtDbBlockTableRecord *block = nullptr;
        if (blocks->getRecord(block, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (block->newIterator(it) == Tavo::eOk) {
            for (; !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                // Only the id is kept, and the entity is closed at once; the faces are opened
                // again by id in both mode passes.
                if (KtDbFace::cast(entity))
                    faces.push_back(entity->objectId());
                (void)entity->close();
            }
            delete it;
        }
        (void)block->close();
    }
    delete blocks;
    (void)table->close();
    // A fixed count also keeps the loops below from passing without having looked at a single
    // face.
    ASSERT_EQ(faces.size(), 132u);

    for (const int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        // The manager, device and view are declared before the world draw that points to them, so
        // they are destroyed after it. Both passes build their own set.
        PvGsManagerImpl gsManager;
        gsManager.setDatabase(db.get());
        PvFakeGsDevice device;
        device.setManager(&gsManager);
        PvFakeGsView view;
        view.setDevice(&device);
        device.setSize(1280, 1024);
        ASSERT_TRUE(view.lookAtExtents(extents, 1280, 1024));
        view.setLayersOf(*db);
        view.setMode(mode);
        PvDoManager manager;
        PvGiWorldDrawImpl worldDraw;
        worldDraw.setCurrentGsView(&view);
        worldDraw.setDisplayObjectManager(&manager);
        worldDraw.context()->setDatabase(db.get());

        for (const KtDbObjectId id : faces) {
            KtDbObject *object = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
            auto *face = KtDbFace::cast(object);
            KtGePoint3d corners[4];
            int visible = 0;
            // Corners and flags are read while the face is open. These checks are EXPECT, since a
            // failing ASSERT would return from the test before the close below.
            for (unsigned short k = 0; k < 4; ++k) {
                bool on = false;
                EXPECT_EQ(face->getVertexAt(k, corners[k]), Tavo::eOk);
                EXPECT_EQ(face->isEdgeVisibleAt(k, on), Tavo::eOk);
                visible += on ? 1 : 0;
            }
            unsigned int flags = 0;
            std::unique_ptr<PvDoDisplayObject> drawn(worldDraw.internalDraw(face, flags, false));
            (void)object->close();
            // Tested only after the face has been closed, so that leaving the test here does not
            // leave it open.
            ASSERT_NE(drawn, nullptr);
            std::size_t edges = 0;
            std::size_t triangles = 0;
            std::size_t lists = 0;
            for (PvDoDisplayRecord *r : PvGiFixtureSupport::geometryRecords(*drawn)) {
                if (auto *line = dynamic_cast<PvDoPolyline3dRecord *>(r)) {
                    ++edges;
                    // Every edge joins two corners of its face, one after the other.
                    ASSERT_EQ(line->pointCount(), 2);
                    const std::vector<KtGePoint3d> seg(line->points(), line->points() + 2);
                    bool found = false;
                    // The modulo joins corner 3 back to corner 0, giving the four sides 0-1, 1-2,
                    // 2-3 and 3-0.
                    for (int k = 0; k < 4; ++k)
                        found = found || sameSegment(seg, corners[k], corners[(k + 1) % 4]);
                    EXPECT_TRUE(found);
                } else if (auto *triangle = dynamic_cast<PvDoShellTriangle3dRecord *>(r)) {
                    ++triangles;
                    // The indices point into the face's own vertex list, which has four corners.
                    for (int k = 0; k < 3; ++k)
                        EXPECT_TRUE(triangle->indices()[k] >= 0 && triangle->indices()[k] < 4);
                } else if (dynamic_cast<PvDoShellVertexList3dRecord *>(r)) {
                    ++lists;
                }
            }
            if (mode == 2) {
                EXPECT_EQ(edges, static_cast<std::size_t>(visible));
                EXPECT_EQ(lists + triangles, 0u);
            } else {
                // One vertex list serves all triangles of a face. At least one triangle is asked
                // for and not two, because a 3D face whose last two corners coincide is itself a
                // triangle.
                EXPECT_EQ(edges, 0u);
                EXPECT_EQ(lists, 1u);
                EXPECT_GE(triangles, 1u);
            }
        }
    }
}
