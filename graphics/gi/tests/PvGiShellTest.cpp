// The shell stage: which records a shell becomes in each render mode, the triangles of its
// faces, the face normal, and the edges with their data.

#include "KtCmEntityColor.h"
#include "KtDbDatabase.h"
#include "KtGiEdgeData.h"
#include "KtGiFaceData.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoPolyline3dRecord.h"
#include "PvDoShellRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiShellHelper.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using Triangle = std::array<int, 3>;

// The unit square in z = 0, counter-clockwise seen from +Z, and a second one beside it.
const KtGePoint3d kSquares[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}};
// A face list holds a count followed by that many vertex indices, so one square takes 5 integers.
const int kOneSquare[5] = {4, 0, 1, 2, 3};
// The sixth integer is the second face's count and the seventh is its first vertex; both happen to
// be 4.
const int kTwoSquares[10] = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7};

// Draws shells into a display object of its own and reads back what was written there. The
// constructor makes the view and the object current, so a test needs to call fill() or set traits
// before shell(), and then looks at records().
struct ShellFixture
{
    explicit ShellFixture(int mode)
    {
        PvGiFixtureSupport::lookDown(view, mode);
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
    }

    // The object is declared last and so destroyed first; it must be taken off the world draw
    // before that happens.
    ~ShellFixture() { worldDraw.popCurrentDisplayObject(); }

    /// The drawing's fill mode, with the shell's fill type filled.
    void fill(bool fillMode)
    {
        // An ASSERT leaves this helper and not the test that called it. The database is attached
        // to the context here and nowhere else in the fixture, so tests without fill() run without
        // it.
        ASSERT_EQ(drawing.db->setFillmode(fillMode), Tavo::eOk);
        worldDraw.context()->setDatabase(drawing.db.get());
        worldDraw.subEntityTraits().setFillType(kKtGiFillAlways);
    }

    /// A layer the view knows, frozen or not.
    KtDbObjectId layer(bool frozen)
    {
        // A line's id serves as the layer's id. The view finds layer traits by id, so the kind of
        // object behind it does not matter to these tests.
        const KtDbObjectId id = drawing.addLine();
        PvGiLayerTraitsData traits;
        if (frozen)
            traits.flags |= PvGiLayerTraitsData::kFrozen;
        view.setLayer(id, traits);
        return id;
    }

    void shell(int vertexCount, const KtGePoint3d *vertices, int size, const int *faces,
               const KtGiEdgeData *edges = nullptr, const KtGiFaceData *faceData = nullptr)
    {
        worldDraw.shellProc(vertexCount, vertices, size, faces, edges, faceData, nullptr);
    }

    std::vector<PvDoDisplayRecord *> records()
    {
        return PvGiFixtureSupport::geometryRecords(object);
    }

    // Keeps the order in which the records were written. The cast also accepts classes derived
    // from T, and the list is gathered anew at each call.
    template <class T> std::vector<T *> recordsOf()
    {
        std::vector<T *> out;
        for (PvDoDisplayRecord *r : records())
            if (auto *t = dynamic_cast<T *>(r))
                out.push_back(t);
        return out;
    }

    /// The indices of the triangle records of kind T, in order.
    template <class T> std::vector<Triangle> triangles()
    {
        std::vector<Triangle> out;
        for (T *t : recordsOf<T>())
            out.push_back({t->indices()[0], t->indices()[1], t->indices()[2]});
        return out;
    }

    PvDoTestDrawing drawing;
    PvFakeGsView view;
    PvGiWorldDrawImpl worldDraw;
    PvDoComplexDisplayObject object;
};

TEST(PvGiShell, FaceNormalFollowsTheLoopsTurn)
{
    // Points 0 to 3 are a square of side 2; points 4 and 5 extend its lower edge along x for the
    // collinear loop.
    const KtGePoint3d points[6] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0},
                                   {0, 2, 0}, {4, 0, 0}, {6, 0, 0}};
    const PvGiShellFaceIterator iterator(points);

    // The expected normals have unit length although the square's area is 4, and a loop without a
    // plane gives the zero vector. A loop counter-clockwise from above points down to -Z. For the
    // figure of eight the fan triangles (0, 2, 1) and (0, 1, 3) have cross products of -4 and +4
    // in z: the sum is zero, and the second, counter-clockwise one decides.
    struct Case
    {
        const char *name;
        std::vector<int> loop;
        KtGeVector3d normal;
    } const cases[] = {
            {"counter-clockwise square", {0, 1, 2, 3}, {0, 0, -1}},
            {"clockwise square", {0, 3, 2, 1}, {0, 0, 1}},
            // The two lobes cancel: the one turning against the first fan triangle wins.
            {"figure of eight", {0, 2, 1, 3}, {0, 0, -1}},
            {"collinear", {0, 1, 4, 5}, {0, 0, 0}},
            {"two vertices", {0, 1}, {0, 0, 0}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeVector3d n =
                pvgiFaceNormal(static_cast<int>(c.loop.size()), iterator, c.loop.data());
        EXPECT_TRUE(n.isEqualTo(c.normal)) << n.x << " " << n.y << " " << n.z;
    }
}

TEST(PvGiShell, ShadedModesWriteTrianglesAndEdgesOnlyWithEdgesModes)
{
    // Modes 4 and 5 stop after the shaded record; modes 6 and 7 go on to write the outline.
    struct Case
    {
        int mode;
        bool edges;
    } const cases[] = {{4, false}, {5, false}, {6, true}, {7, true}};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        ShellFixture f(c.mode);
        f.shell(4, kSquares, 5, kOneSquare);
        const auto records = f.records();
        // One vertex list, two triangles and the shell record make four. The check is fatal
        // because records 0 and 3 are indexed below.
        ASSERT_GE(records.size(), 4u);
        // The vertex list first, the triangles over it, then the whole shell.
        auto *list = dynamic_cast<PvDoShellVertexList3dRecord *>(records[0]);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->vertexCount(), 4u);
        const auto triangles = f.recordsOf<PvDoShellTriangle3dRecord>();
        ASSERT_EQ(triangles.size(), 2u);
        for (auto *t : triangles)
            EXPECT_EQ(t->vertexListRecord(), list);
        auto *shaded = dynamic_cast<PvDoShellRecord *>(records[3]);
        ASSERT_TRUE(shaded);
        // The shell record counts triangles, not the faces handed in: one square gives 2.
        EXPECT_EQ(shaded->faceCount(), 2);
        EXPECT_EQ(shaded->vertexCount(), 4u);
        const auto edges = f.recordsOf<PvDoPolyline3dRecord>();
        // Without edges the four records are the whole output, so the lower bound above becomes an
        // exact count.
        if (!c.edges) {
            EXPECT_EQ(records.size(), 4u);
            continue;
        }
        // Without edge data the loop is one closed polyline.
        ASSERT_EQ(edges.size(), 1u);
        // Four corners and the first one repeated to close the loop.
        ASSERT_EQ(edges[0]->pointCount(), 5);
        EXPECT_EQ(edges[0]->points()[4], kSquares[0]);
        // The helper is current just while a shell is being drawn; a pointer left behind would
        // refer to a shell that is finished.
        EXPECT_EQ(f.worldDraw.currentShellHelper(), nullptr);
    }
}

TEST(PvGiShell, CounterClockwiseSquareIsTwoFanTriangles)
{
    ShellFixture f(4);
    f.shell(4, kSquares, 5, kOneSquare);
    // Both triangles start at vertex 0, and they keep the turn of the face.
    const std::vector<Triangle> expected = {{0, 1, 2}, {0, 2, 3}};
    EXPECT_EQ(f.triangles<PvDoShellTriangle3dRecord>(), expected);
    auto shaded = f.recordsOf<PvDoShellRecord>();
    ASSERT_EQ(shaded.size(), 1u);
    ASSERT_EQ(shaded[0]->faceCount(), 2);
    // The last corner of the second triangle, (0, 2, 3), is vertex 3.
    EXPECT_EQ(shaded[0]->face(1).index[2], 3);
    const KtGeExtents3d &box = f.worldDraw.currentExtents();
    EXPECT_EQ(box.minPoint(), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(box.maxPoint(), KtGePoint3d(1, 1, 0));
}

TEST(PvGiShell, FillModeDecidesTriangleFlagAndLineModeOutput)
{
    // A shell counts as filled when both the fill type and the drawing's fill mode say so. With
    // either off, the shaded mode still writes its two triangles but sets bit 1 on them, while
    // wireframe writes none.
    struct Case
    {
        const char *name;
        int mode;
        bool fillType;
        bool fillMode;
        std::size_t triangles;
        bool flag1;
    } const cases[] = {
            {"shaded, fill mode off", 4, true, false, 2, true},
            {"shaded, not filled", 4, false, true, 2, true},
            {"shaded, filled", 4, true, true, 2, false},
            {"wireframe, filled", 2, true, true, 2, false},
            {"wireframe, fill mode off", 2, true, false, 0, false},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f(c.mode);
        f.fill(c.fillMode);
        // fill() sets the fill type to always, so the override has to come after it.
        if (!c.fillType)
            f.worldDraw.subEntityTraits().setFillType(kKtGiFillNever);
        f.shell(4, kSquares, 5, kOneSquare);
        const auto triangles = f.recordsOf<PvDoShellTriangle3dRecord>();
        ASSERT_EQ(triangles.size(), c.triangles);
        for (auto *t : triangles)
            EXPECT_EQ((t->getFlag() & 1) != 0, c.flag1);
        if (c.mode != 2)
            continue;
        // In wireframe the edges are drawn; those of a filled shell serve selection only.
        const auto edges = f.recordsOf<PvDoPolyline3dRecord>();
        ASSERT_EQ(edges.size(), 1u);
        // The bit is expected exactly when triangles were written: the outline of the unfilled
        // shell is ordinary geometry and stays unmarked.
        EXPECT_EQ((edges[0]->getFlag() & 1) != 0, c.triangles > 0);
        // The switch that marks records for selection must be off again, or whatever is drawn next
        // would carry it.
        EXPECT_FALSE(f.worldDraw.subEntityTraits().selectionGeom());
    }
}

TEST(PvGiShell, IntegerTwoDimensionalTrianglesShareTheVertexList)
{
    ShellFixture f(0);
    f.fill(true);
    // Has to be set before the shell is drawn, as it chooses the integer record classes over the
    // double ones.
    f.worldDraw.setIntegerCoordinates(true);
    f.shell(4, kSquares, 5, kOneSquare);
    const auto lists = f.recordsOf<PvDoShellVertexList2dLongRecord>();
    ASSERT_EQ(lists.size(), 1u);
    const auto triangles = f.recordsOf<PvDoShellTriangle2dLongRecord>();
    ASSERT_EQ(triangles.size(), 2u);
    // Both triangles refer to the same list record, so the square's vertices are stored once.
    for (auto *t : triangles)
        EXPECT_EQ(t->vertexListRecord(), lists[0]);
    EXPECT_TRUE(f.recordsOf<PvDoShellRecord>().empty());
    EXPECT_TRUE(f.recordsOf<PvDoShellTriangle3dRecord>().empty());
}

TEST(PvGiShell, HiddenLineTrianglesTakeTheOutlineFlag)
{
    ShellFixture f(3);
    // Set before the shell is drawn, since the triangles take their flags as they are written.
    // fill() is not called: both triangles are expected without it.
    f.worldDraw.context()->setProperty(0x02, true);
    f.shell(4, kSquares, 5, kOneSquare);
    const auto triangles = f.recordsOf<PvDoShellTriangle3dRecord>();
    ASSERT_EQ(triangles.size(), 2u);
    for (auto *t : triangles)
        EXPECT_TRUE(t->getFlag() & kPvDoFlag2);
}

// A face handed to the face stage on its own, within a shell whose vertices are current.
class FaceStage : public PvGiWorldDrawImpl
{
public:
    // Ignores the face list and the data arguments; the face and the normal come from the members,
    // so a test can hand over lists that a shell would not pass on.
    void shellProc(int vertexCount, const KtGePoint3d *vertices, int, const int *,
                   const KtGiEdgeData *, const KtGiFaceData *, const KtGiVertexData *) override
    {
        // The helper lives on this call's stack, so it is made current for the single face and
        // cleared again before it goes out of scope.
        PvGiShellHelper helper(*this, KtCmEntityColor(), KtDbObjectId(), KtDbObjectId());
        helper.setShellVertexList(static_cast<unsigned int>(vertexCount), vertices);
        setCurrentShellHelper(&helper);
        shellFaceOut(static_cast<int>(face.size()), face.data(), normal);
        setCurrentShellHelper(nullptr);
    }

    // Collects triangles in place of writing records. A null normal is noted as (9, 9, 9), which
    // equals none of the expected normals and so fails the comparison.
    void triangleOut(const int *indices, const KtGeVector3d *given) override
    {
        triangles.push_back({indices[0], indices[1], indices[2]});
        normals.push_back(given ? *given : KtGeVector3d(9, 9, 9));
    }

    std::vector<int> face;
    // Not owned; it points to a vector of the running test and may be null, which means that the
    // face has to find its own.
    const KtGeVector3d *normal = nullptr;
    std::vector<Triangle> triangles;
    std::vector<KtGeVector3d> normals;
};

TEST(PvGiShell, FaceStageProjectsStripsOrDropsFaces)
{
    const KtGePoint3d points[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0},
                                   {0, 1, 0}, {2, 0, 0}, {3, 0, 0}};
    // By the rule of pvgiFaceNormal the square's own normal is the downward one, so this vector is
    // the opposite of it.
    const KtGeVector3d up(0, 0, 1);
    const KtGeVector3d down(0, 0, -1);
    const KtGeVector3d sideways(1, 0, 0);

    // A normal lying in the square's plane leaves nothing to project, so that face is dropped,
    // whereas a lone triangle needs no projection and is passed through with the same normal. The
    // collinear face has no plane and becomes a strip of consecutive triples, (0, 1, 4) and (1, 4,
    // 5), with +Z as its normal.
    struct Case
    {
        const char *name;
        std::vector<int> face;
        const KtGeVector3d *normal;
        std::vector<Triangle> triangles;
        KtGeVector3d passed;
    } const cases[] = {
            {"lone triangle keeps its normal", {3, 0, 1, 2}, &sideways, {{0, 1, 2}}, sideways},
            {"own normal", {4, 0, 1, 2, 3}, nullptr, {{0, 1, 2}, {0, 2, 3}}, down},
            {"given normal along its own", {4, 0, 1, 2, 3}, &down, {{0, 1, 2}, {0, 2, 3}}, down},
            // Projected along its own normal, but the given one is passed on.
            {"given normal opposite", {4, 0, 1, 2, 3}, &up, {{0, 1, 2}, {0, 2, 3}}, up},
            {"given normal in its plane", {4, 0, 1, 2, 3}, &sideways, {}, {}},
            {"collinear strip", {4, 0, 1, 4, 5}, nullptr, {{0, 1, 4}, {1, 4, 5}}, up},
            {"two vertices", {2, 0, 1}, nullptr, {}, {}},
            {"index outside the vertices", {4, 0, 1, 2, 6}, nullptr, {}, {}},
            {"loop past the face's end", {5, 0, 1, 2, 3}, nullptr, {}, {}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FaceStage stage;
        stage.face = c.face;
        stage.normal = c.normal;
        // Six vertices make 5 the highest valid index, so the row using 6 is just past the end.
        // The zero size and null pointers are not read by the override.
        stage.shellProc(6, points, 0, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(stage.triangles, c.triangles);
        // For a dropped face no normals were collected, so the empty expected normal in those rows
        // is not compared.
        for (const KtGeVector3d &n : stage.normals)
            EXPECT_TRUE(n.isEqualTo(c.passed));
    }
}

TEST(PvGiShell, FaceStageWithoutShellDrawsNothing)
{
    FaceStage stage;
    // shellFaceOut is called directly, without the override that makes a helper current, so there
    // are no vertices to look up and the face must be given up.
    stage.shellFaceOut(5, kOneSquare, nullptr);
    EXPECT_TRUE(stage.triangles.empty());
    ShellFixture f(4);
    const int indices[3] = {0, 1, 2};
    // The same condition one stage later: the real triangleOut with a view and a display object,
    // but no current shell.
    f.worldDraw.triangleOut(indices, nullptr);
    EXPECT_TRUE(f.records().empty());
}

TEST(PvGiShell, EdgeDataKeepsItsNumberingPastInvisibleFaces)
{
    // Face 0 is invisible; of face 1's edges (4 to 7) edges 5 and 6 are hidden.
    const std::uint8_t faceVisibility[2] = {0, 1};
    // Edges are numbered through the whole list, so the invisible face still uses up 0 to 3. If it
    // were skipped without counting, face 1 would read entries 0 to 3, all visible, and the hidden
    // edges would be drawn.
    const std::uint8_t edgeVisibility[8] = {1, 1, 1, 1, 1, 0, 0, 1};
    KtGiFaceData faceData;
    faceData.setVisibility(faceVisibility);
    KtGiEdgeData edgeData;
    edgeData.setVisibility(edgeVisibility);
    ShellFixture f(2);
    f.shell(8, kSquares, 10, kTwoSquares, &edgeData, &faceData);
    const auto edges = f.recordsOf<PvDoPolyline3dRecord>();
    // Edge 4 runs from vertex 4 to 5 and edge 7 from vertex 7 back to 4. They come as two records,
    // although they meet at vertex 4.
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0]->points()[0], kSquares[4]);
    EXPECT_EQ(edges[0]->points()[1], kSquares[5]);
    EXPECT_EQ(edges[1]->points()[0], kSquares[7]);
    EXPECT_EQ(edges[1]->points()[1], kSquares[4]);
}

TEST(PvGiShell, LineModesTestEachFaceAndEdgeLayer)
{
    // Both squares give 4 triangles, and the frozen face layer takes 2 away in mode 0. Without
    // edge data the outlines number 2, one for each square. With edge layers the edges are drawn
    // singly, 8 in all, and mode 0 leaves out the frozen one, which gives 7.
    struct Case
    {
        const char *name;
        int mode;
        bool edgeLayers;
        std::size_t triangles;
        std::size_t edges;
    } const cases[] = {
            // The face on the frozen layer is left out, in line modes only.
            {"faces, 2D", 0, false, 2, 2},
            {"faces, shaded", 6, false, 4, 2},
            // Only mode 0 draws an edge on its own layer.
            {"edges, 2D", 0, true, 4, 7},
            {"edges, wireframe", 2, true, 4, 8},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellFixture f(c.mode);
        f.fill(true);
        const KtDbObjectId frozen = f.layer(true);
        const KtDbObjectId thawed = f.layer(false);
        const KtDbObjectId faceLayers[2] = {frozen, thawed};
        KtGiFaceData faceData;
        // Just edge 0, the first edge of the first square, lies on the frozen layer.
        const KtDbObjectId edgeLayers[8] = {frozen, thawed, thawed, thawed,
                                            thawed, thawed, thawed, thawed};
        KtGiEdgeData edgeData;
        edgeData.setLayers(edgeLayers);
        if (!c.edgeLayers)
            faceData.setLayers(faceLayers);
        // The face data is always passed but has no layers in the edge rows, so either face layers
        // or edge layers are in play, not both.
        f.shell(8, kSquares, 10, kTwoSquares, c.edgeLayers ? &edgeData : nullptr, &faceData);
        std::size_t triangles = 0;
        std::size_t edges = 0;
        for (PvDoDisplayRecord *r : f.records()) {
            // The mode decides between 2D and 3D classes, so both are counted. Each record adds 0
            // or 1, whichever cast succeeds.
            triangles += dynamic_cast<PvDoShellTriangle2dDoubleRecord *>(r)
                         || dynamic_cast<PvDoShellTriangle3dRecord *>(r);
            edges += dynamic_cast<PvDoLine2dDoubleRecord *>(r)
                     || dynamic_cast<PvDoPolyline2dDoubleRecord *>(r)
                     || dynamic_cast<PvDoPolyline3dRecord *>(r);
        }
        EXPECT_EQ(triangles, c.triangles);
        EXPECT_EQ(edges, c.edges);
    }
}

// Answers regenAbort with true from its n-th question on.
class AbortingDraw : public PvGiWorldDrawImpl
{
public:
    // Counts first and then compares: with abortAt at 2 the first question gets false, and the
    // second and all later ones get true. An abortAt of 0 or 1 aborts at once.
    bool regenAbort() const override { return ++asked >= abortAt; }

    // Mutable because the question is asked through a const method.
    mutable int asked = 0;
    int abortAt = 0;
};

TEST(PvGiShell, AbortKeepsTheRecordsWrittenAndPutsTheStateBack)
{
    // With abortAt at 2, question 1 lets the first face through and question 2 stops the second,
    // leaving 2 triangles. With 5, questions 1 and 2 pass both faces for filling, 3 passes the
    // first face for its edges, 4 passes its first edge and 5 stops the second.
    struct Case
    {
        const char *name;
        int mode;
        int abortAt;
        std::size_t triangles;
        std::size_t shaded;
        std::size_t edges;
    } const cases[] = {
            // Asked before each face: the second face is not drawn, nor the shaded record.
            {"between faces", 4, 2, 2, 0, 0},
            // Asked before each face and each edge: the second edge is not drawn.
            {"between edges", 2, 5, 4, 0, 1},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvFakeGsView view;
        PvGiFixtureSupport::lookDown(view, c.mode);
        PvDoTestDrawing drawing;
        // Wireframe writes triangles for a filled shell alone, so the fill mode and the fill type
        // set below are both needed for the second row.
        ASSERT_EQ(drawing.db->setFillmode(true), Tavo::eOk);
        PvDoComplexDisplayObject object;
        AbortingDraw worldDraw;
        worldDraw.abortAt = c.abortAt;
        worldDraw.setCurrentGsView(&view);
        worldDraw.context()->setDatabase(drawing.db.get());
        worldDraw.subEntityTraits().setFillType(kKtGiFillAlways);
        worldDraw.pushCurrentDisplayObject(&object);
        // Holds no arrays, but passing it makes the outline go edge by edge. A null pointer would
        // give one closed polyline, with no place to stop between two edges.
        KtGiEdgeData edgeData;
        worldDraw.shellProc(8, kSquares, 10, kTwoSquares, &edgeData, nullptr, nullptr);
        worldDraw.popCurrentDisplayObject();
        std::size_t triangles = 0;
        std::size_t shaded = 0;
        std::size_t edges = 0;
        for (PvDoDisplayRecord *r : PvGiFixtureSupport::geometryRecords(object)) {
            triangles += dynamic_cast<PvDoShellTriangle3dRecord *>(r) != nullptr;
            shaded += dynamic_cast<PvDoShellRecord *>(r) != nullptr;
            edges += dynamic_cast<PvDoPolyline3dRecord *>(r) != nullptr;
        }
        EXPECT_EQ(triangles, c.triangles);
        EXPECT_EQ(shaded, c.shaded);
        EXPECT_EQ(edges, c.edges);
        // An early exit must clean up like a full run: the helper is cleared and the selection
        // switch is off.
        EXPECT_EQ(worldDraw.currentShellHelper(), nullptr);
        EXPECT_FALSE(worldDraw.subEntityTraits().selectionGeom());
    }
}

TEST(PvGiShell, FacesTakeTheirColoursAndLayers)
{
    KtCmEntityColor red;
    (void)red.setColorIndex(1);
    KtCmEntityColor byLayer;
    (void)byLayer.setColorMethod(KtCmEntityColor::kByLayer);
    // The second face is by layer on a layer the view does not know: it keeps the first's.
    const KtCmEntityColor colors[2] = {red, byLayer};
    KtGiFaceData faceData;
    faceData.setTrueColors(colors);
    ShellFixture f(4);
    // Read before the shell is drawn, because the faces change the colour in the traits as they
    // go.
    const std::uint32_t shellColor = f.worldDraw.subEntityTraits().trueColor().color();
    f.shell(8, kSquares, 10, kTwoSquares, nullptr, &faceData);
    auto shaded = f.recordsOf<PvDoShellRecord>();
    ASSERT_EQ(shaded.size(), 1u);
    // Two triangles for each square, so colours 0 and 1 belong to the red face and 2 and 3 to the
    // by-layer one.
    ASSERT_EQ(shaded[0]->faceCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shaded[0]->faceColor(i).color(), red.color()) << i;
    // After the faces the traits carry the shell's colour again.
    EXPECT_EQ(f.worldDraw.subEntityTraits().trueColor().color(), shellColor);
}

TEST(PvGiShell, MalformedFaceListsStayInsideTheirData)
{
    // A bad index costs just its own face, since the count still tells where the next one starts:
    // in the first row 9 is past the 8 vertices and the second square is still drawn. A count of 6
    // with two indices left ends the walk but keeps the face before it. A negative count is a hole
    // of the face before it, so a hole that runs past the list takes that face with it.
    struct Case
    {
        const char *name;
        std::vector<int> faces;
        std::size_t triangles;
    } const cases[] = {
            {"index past the vertices skips its face", {4, 0, 1, 2, 9, 4, 4, 5, 6, 7}, 2},
            {"negative index", {4, 0, 1, -2, 3, 3, 4, 5, 6}, 1},
            {"count past the list", {4, 0, 1, 2, 3, 6, 4, 5}, 2},
            {"hole past the list", {4, 0, 1, 2, 3, -5, 4, 5}, 0},
            {"lowest count", {4, 0, 1, 2, 3, -2147483647 - 1, 4}, 0},
            {"zero counts are skipped", {0, 4, 0, 1, 2, 3, 0}, 2},
    };

    // The row with the lowest count guards the change of sign: -2147483648 has no positive
    // counterpart in a 32-bit int.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Mode 6 writes triangles and edges, so both passes have to cope with the malformed list.
        ShellFixture f(6);
        f.shell(8, kSquares, static_cast<int>(c.faces.size()), c.faces.data());
        EXPECT_EQ(f.recordsOf<PvDoShellTriangle3dRecord>().size(), c.triangles);
    }
}

} // namespace
