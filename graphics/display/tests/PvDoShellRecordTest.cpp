// Shell vertex lists, their triangles and the whole-shell record of the shaded modes.

#include "PvDoShellRecord.h"

#include "PvDoDisplayObject.h"
#include "PvDoRecordTestSupport.h"
#include "PvGiLayerTraitsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using ShellSel = PvDoSelectionMethod;

/// A display object that only lists records.
class ShellListObject : public PvDoDisplayObject
{};

// Vertices 0 to 3 run round the square from the origin. The last one, (0, 10), is what the tests
// with indices outside the list expect to see.
const KtGePoint3d kShellSquare[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

// The offsets go in the fourth column, the translation part of the matrix, so points move and
// vectors do not.
PvGrMatrix3d shellTranslation(double x, double y, double z = 0.0)
{
    KtGeMatrix3d m;
    m(0, 3) = x;
    m(1, 3) = y;
    m(2, 3) = z;
    return PvGrMatrix3d(m);
}

// Reduces a recorded call to plain integer pairs, which gtest can compare and print as a whole.
std::vector<std::pair<int, int>> shellPixels(const PvDoRecordingRenderer::Call &call)
{
    std::vector<std::pair<int, int>> out;
    for (const tagPOINT &p : call.points)
        out.emplace_back(p.x, p.y);
    return out;
}

KtCmEntityColor shellIndexColor(short index)
{
    KtCmEntityColor c;
    (void)c.setColorIndex(index);
    return c;
}

/// A shell record over the square with two faces, both of the given colour and layer.
std::unique_ptr<PvDoShellRecord> shellSquare(const KtCmEntityColor &color, KtDbObjectId layer,
                                             const KtGeVector3d *normals = nullptr)
{
    auto shell = std::make_unique<PvDoShellRecord>();
    shell->setVertexList(4, kShellSquare, normals);
    // The two faces share the diagonal from vertex 0 to vertex 2 and together cover the square.
    // Drawn whole, they list as 0, 1, 2, 0, 2, 3.
    const int a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
    shell->addTriangeFace(a, color, layer, KtGeVector3d(0, 0, 1));
    shell->addTriangeFace(b, color, layer, KtGeVector3d(0, 0, 1));
    return shell;
}

} // namespace

TEST(PvDoShellVertexList2dLongRecord, StoresRoundedPointsAndIgnoresEmptyInput)
{
    // Halves round upwards, so 2.5 becomes 3 and -2.5 becomes -2. Values beyond the 32-bit range
    // are clamped, symmetrically: -3e9 gives -2147483647, one above the smallest value the type
    // holds.
    const KtGePoint3d p[4] = {{2.5, 1, 5}, {-2.5, 0, 0}, {3e9, 0, 0}, {-3e9, 0, 0}};
    PvDoShellVertexList2dLongRecord list;
    list.setVertexList(4, p);
    ASSERT_EQ(list.vertexCount(), 4u);
    EXPECT_EQ(list.points()[0].x, 3);
    EXPECT_EQ(list.points()[1].x, -2);
    EXPECT_EQ(list.points()[2].x, 2147483647);
    EXPECT_EQ(list.points()[3].x, -2147483647);

    // A zero count, a null point array and a null colour array are each ignored. None of them
    // clears the list, so the four points from before must still be there.
    list.setVertexList(0, p);
    list.setVertexList(2, nullptr);
    list.setVertexColors(nullptr);
    EXPECT_EQ(list.vertexCount(), 4u);
    EXPECT_EQ(list.points()[0].x, 3);
    EXPECT_EQ(list.vertexColors(), nullptr);

    std::unique_ptr<PvDoDisplayRecord> copy(list.copy());
    auto *other = static_cast<PvDoShellVertexList2dLongRecord *>(copy.get());
    ASSERT_EQ(other->vertexCount(), 4u);
    // The copy has to own its points: a shared array would tie its contents to the life of the
    // source.
    EXPECT_NE(other->points(), list.points());
    EXPECT_EQ(other->points()[3].x, -2147483647);
    EXPECT_EQ(other->points()[0].y, 1);
}

TEST(PvDoShellVertexList2dDoubleRecord, CopiesColoursOnlyWhenTheSourceHasThem)
{
    // The list without colours must copy to a null colour array, because triangles choose between
    // a plain polygon and a coloured face by whether that array exists.
    PvDoShellVertexList2dDoubleRecord plain;
    plain.setVertexList(4, kShellSquare);
    std::unique_ptr<PvDoDisplayRecord> plainCopy(plain.copy());
    EXPECT_EQ(static_cast<PvDoShellVertexList2dDoubleRecord *>(plainCopy.get())->vertexColors(),
              nullptr);

    const KtCmEntityColor colors[4] = {shellIndexColor(1), shellIndexColor(2), shellIndexColor(3),
                                       shellIndexColor(4)};
    PvDoShellVertexList2dDoubleRecord coloured;
    coloured.setVertexList(4, kShellSquare);
    coloured.setVertexColors(colors);
    coloured.addFlag(kPvDoSelectionGeom);
    std::unique_ptr<PvDoDisplayRecord> copy(coloured.copy());
    auto *other = static_cast<PvDoShellVertexList2dDoubleRecord *>(copy.get());
    ASSERT_NE(other->vertexColors(), nullptr);
    EXPECT_NE(other->vertexColors(), coloured.vertexColors());
    EXPECT_EQ(other->vertexColors()[3].color(), colors[3].color());
    EXPECT_EQ(other->getFlag(), unsigned(kPvDoSelectionGeom));

    // A vertex list is never hit and marks no marker.
    long long marker = 9;
    EXPECT_FALSE(coloured.isSelected(pvDoTestWindow(ShellSel::kCrossing), PvGrMatrix3d(), marker));
    EXPECT_EQ(marker, 0);
}

TEST(PvDoShellTriangle2dDoubleRecord, AnIndexOutsideTheListFetchesTheLastVertex)
{
    PvDoShellVertexList2dDoubleRecord list;
    list.setVertexList(4, kShellSquare);

    // The list holds indices 0 to 3. Index 4, index 1000 and index -1 all fetch vertex 3, at (0,
    // 10), and the position within the triangle is kept: {0, 4, 1} gives (0, 0), (0, 10), (10, 0).
    const struct
    {
        const char *name;
        int index[3];
        std::vector<std::pair<int, int>> pixels;
    } cases[] = {
            {"inside", {0, 1, 2}, {{0, 0}, {10, 0}, {10, 10}}},
            {"equal to the count", {0, 4, 1}, {{0, 0}, {0, 10}, {10, 0}}},
            {"above the count", {1000, 1, 0}, {{0, 10}, {10, 0}, {0, 0}}},
            {"negative", {-1, 2, 0}, {{0, 10}, {10, 10}, {0, 0}}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene(0);
        PvDoShellTriangle2dDoubleRecord triangle(c.index[0], c.index[1], c.index[2], &list);
        EXPECT_TRUE(triangle.draw(scene.info));
        const auto out = scene.renderer.outputs();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].op, "polygon"); // no colours: a plain three-point polygon
        EXPECT_EQ(shellPixels(out[0]), c.pixels);

        KtGeExtents3d ext;
        EXPECT_TRUE(triangle.calExtents(ext, shellTranslation(100, 0)));
        // The expected minimum comes from the pixels drawn, moved by the 100 of the matrix.
        // Measuring and drawing must agree on the replaced vertex, or the extents would not cover
        // what is shown.
        const int minX = std::min({c.pixels[0].first, c.pixels[1].first, c.pixels[2].first});
        EXPECT_DOUBLE_EQ(ext.minPoint().x, 100.0 + minX); // the same fetch measures
    }
}

TEST(PvDoShellTriangle2dLongRecord, WithVertexColoursDrawsOneColouredFace)
{
    PvDoRecordScene scene(0);
    const KtCmEntityColor colors[4] = {shellIndexColor(1), shellIndexColor(2), shellIndexColor(3),
                                       shellIndexColor(4)};
    PvDoShellVertexList2dLongRecord list;
    list.setVertexList(4, kShellSquare);
    list.setVertexColors(colors);
    // Index 9 is outside the list of four and falls back to vertex 3, so the first two corners
    // coincide at (0, 10).
    PvDoShellTriangle2dLongRecord triangle(3, 9, 1, &list);

    EXPECT_TRUE(triangle.draw(scene.info));
    const auto out = scene.renderer.outputs();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].op, "shell");
    EXPECT_EQ(shellPixels(out[0]), (std::vector<std::pair<int, int>>{{0, 10}, {0, 10}, {10, 0}}));
    // The face indexes the three points handed over with it, not the vertex list, hence 0, 1, 2
    // where the triangle itself holds 3, 9, 1.
    EXPECT_EQ(out[0].faces, (std::vector<int>{0, 1, 2})); // one face over its three points
    EXPECT_EQ(out[0].normals, nullptr);
    const unsigned int mode = scene.renderer.getDrawMode();
    // Colours follow the same fallback as points: index 9 takes the colour of vertex 3. Picking
    // the colour by another rule would tint a corner with a vertex that is not drawn there.
    EXPECT_EQ(out[0].faceData,
              (std::vector<unsigned int>{scene.device.getRGBColor(colors[3], mode),
                                         scene.device.getRGBColor(colors[3], mode),
                                         scene.device.getRGBColor(colors[1], mode)}));
}

TEST(PvDoShellTriangle2dLongRecord, WithoutVertexListDrawsMeasuresAndHitsNothing)
{
    PvDoRecordScene scene(0);
    PvDoShellVertexList2dLongRecord empty; // no setVertexList: no vertex to fall back to
    PvDoShellTriangle2dLongRecord orphan(0, 1, 2, nullptr);
    PvDoShellTriangle2dLongRecord overEmpty(0, 1, 2, &empty);
    // A missing list and an empty list behave alike. Drawing and measuring still return true, so
    // the result says nothing about whether there was geometry; the extents stay invalid, which is
    // how a caller can tell.
    for (PvDoShellTriangle2dLongRecord *t : {&orphan, &overEmpty}) {
        EXPECT_TRUE(t->draw(scene.info));
        KtGeExtents3d ext;
        EXPECT_TRUE(t->calExtents(ext, PvGrMatrix3d()));
        EXPECT_FALSE(ext.isValidExtents());
        long long marker = 5;
        EXPECT_FALSE(t->isSelected(pvDoTestWindow(ShellSel::kCrossing), PvGrMatrix3d(), marker));
    }
    EXPECT_TRUE(scene.renderer.outputs().empty());
}

TEST(PvDoShellTriangle2dLongRecord, IsHitInsideTheTriangleOnly)
{
    PvDoShellVertexList2dLongRecord list;
    list.setVertexList(4, kShellSquare);
    PvDoShellTriangle2dLongRecord triangle(0, 1, 2, &list); // below the diagonal x = y
    // Makes a pick box one unit wide around the given point, passed as its two opposite corners.
    const auto pick = [](double x, double y) {
        return pvDoTestLink(ShellSel::kPoint, ShellSel::kCrossing,
                            {{x - 0.5, y - 0.5, 0}, {x + 0.5, y + 0.5, 0}});
    };
    long long marker = 3;
    EXPECT_TRUE(triangle.isSelected(pick(8, 2), PvGrMatrix3d(), marker));
    EXPECT_EQ(marker, 0);
    // (2, 8) lies within the triangle's bounding box but above the diagonal, so a test against
    // extents alone would wrongly report a hit.
    EXPECT_FALSE(triangle.isSelected(pick(2, 8), PvGrMatrix3d(), marker));
}

TEST(PvDoShellTriangle3dRecord, DrawsByRenderModeFacingAndFlag2)
{
    // In the x-y plane the triangle faces the view direction (0, 0, 1); in the x-z plane it is
    // seen edge on and only its two first edges are drawn.
    const KtGePoint3d facing[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    // With y fixed at 5 the triangle's normal runs along y, at right angles to the view direction.
    // Seen from the front its corners fall on one line, which a filled polygon could not show.
    const KtGePoint3d edgeOn[3] = {{0, 5, 0}, {10, 5, 0}, {0, 5, 10}};

    // Modes 0 and 2 choose the polygon or the polyline by facing. Mode 3 draws outlines and needs
    // flag 2 even for a facing triangle. The selection geometry flag stops mode 2 but not mode 3
    // with flag 2, so it does not hide a triangle in every mode.
    const struct
    {
        const char *name;
        int mode;
        const KtGePoint3d *points;
        unsigned int flags;
        const char *op; // null: nothing drawn
    } cases[] = {
            {"mode 0 facing", 0, facing, 0, "polygon"},
            {"mode 2 facing", 2, facing, 0, "polygon"},
            {"mode 0 edge on", 0, edgeOn, 0, "polyline"},
            {"mode 2 edge on", 2, edgeOn, 0, "polyline"},
            {"mode 3 without flag 2", 3, facing, 0, nullptr},
            {"mode 3 with flag 2", 3, facing, kPvDoFlag2, "polyline"},
            {"mode 3 selection geometry", 3, facing, kPvDoSelectionGeom | kPvDoFlag2, "polyline"},
            {"mode 2 selection geometry", 2, facing, kPvDoSelectionGeom, nullptr},
            {"mode 1", 1, facing, 0, nullptr},
            {"mode 5", 5, facing, kPvDoFlag2, nullptr},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene(c.mode);
        PvDoShellVertexList3dRecord list;
        list.setVertexList(3, c.points);
        PvDoShellTriangle3dRecord triangle(0, 1, 2, &list);
        // The flags go on the triangle, not on the vertex list, and have to be in place before the
        // draw that reads them.
        triangle.addFlag(int(c.flags));
        EXPECT_TRUE(triangle.draw(scene.info));
        const auto out = scene.renderer.outputs();
        if (!c.op) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].op, c.op);
        EXPECT_EQ(out[0].points.size(), 3u); // an open polyline: no closing point added
    }
}

TEST(PvDoShellTriangle3dRecord, IsSelectableOnlyInTheShadedModes)
{
    PvDoShellTriangle3dRecord triangle;
    // Starts as false so that the true expected without a view must have been written by the call.
    bool selectable = false;
    PvDoSelectContext noView;
    EXPECT_FALSE(triangle.checkCurrentSegmentSelect(noView, selectable));
    EXPECT_TRUE(selectable);
    for (int mode : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(mode);
        PvFakeGsView view;
        view.setMode(mode);
        PvDoSelectContext context;
        context.view = &view;
        // The return value is false in every mode; the answer is in the second argument. The
        // variable is shared by all passes, so the call has to write it each time: a value left
        // from mode 7 would make mode 8 fail.
        EXPECT_FALSE(triangle.checkCurrentSegmentSelect(context, selectable));
        EXPECT_EQ(selectable, mode >= 3 && mode <= 7);
    }
}

TEST(PvDoShellTriangle3dRecord, MovesWithItsVertexListOnly)
{
    PvDoShellVertexList3dRecord list;
    list.setVertexList(3, kShellSquare);
    PvDoShellTriangle3dRecord triangle(0, 1, 2, &list);
    // Moving the triangle by 50 must change nothing, since its points are in the list. In a
    // display object both records are transformed, and moving the points in both places would
    // shift them twice.
    triangle.transform(shellTranslation(50, 0)); // the triangle holds no points of its own
    list.transform(shellTranslation(0, 0, 7));
    KtGeExtents3d ext;
    EXPECT_TRUE(triangle.calExtents(ext, PvGrMatrix3d()));
    EXPECT_DOUBLE_EQ(ext.minPoint().x, 0.0);
    EXPECT_DOUBLE_EQ(ext.minPoint().z, 7.0);
    EXPECT_DOUBLE_EQ(ext.maxPoint().x, 10.0);
}

TEST(PvDoShellRecord, DrawsOnlyInTheShadedModesAndHandsNormalsOnlyIn5And7)
{
    const KtGeVector3d normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};

    // Modes 0, 1, 2 and 8 draw nothing. Values beyond the usual range, 10 and -1, do draw, so the
    // rule is a list of excluded modes and not a range of accepted ones.
    const struct
    {
        int mode;
        bool drawn;
        bool normals;
    } cases[] = {{0, false, false}, {1, false, false}, {2, false, false}, {3, true, false},
                 {4, true, false},  {5, true, true},   {6, true, false},  {7, true, true},
                 {8, false, false}, {9, true, false},  {10, true, false}, {-1, true, false}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        PvDoRecordScene scene(c.mode);
        // Normals are supplied in every case, so a null pointer in the recorded call is a result
        // of the mode and not of missing data.
        auto shell = shellSquare(shellIndexColor(1), KtDbObjectId(), normals);
        EXPECT_TRUE(shell->draw(scene.info));
        const auto out = scene.renderer.outputs();
        if (!c.drawn) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].op, "shell");
        EXPECT_EQ(out[0].points.size(), 4u);
        EXPECT_EQ(out[0].faces, (std::vector<int>{0, 1, 2, 0, 2, 3}));
        // Colours are given per corner and not per face: two faces of three corners make six
        // entries.
        EXPECT_EQ(out[0].faceData.size(), 6u);
        EXPECT_EQ(out[0].normals != nullptr, c.normals);
    }
}

TEST(PvDoShellRecord, ColoursFacesByModeLayerAndLock)
{
    const KtDbObjectId layer = pvDoTestId(7);
    PvGiLayerTraitsData traits;
    traits.color = shellIndexColor(5);
    // Copied before the flag is added, so both sets share colour 5 and differ in the lock alone.
    PvGiLayerTraitsData locked = traits;
    locked.flags |= PvGiLayerTraitsData::kLocked;
    KtCmEntityColor byLayer;
    (void)byLayer.setColorMethod(KtCmEntityColor::kByLayer);
    const KtCmEntityColor red = shellIndexColor(1);

    // Index 256 is resolved like the by-layer method, to the layer's colour. A layer the view does
    // not know leaves the face's colour as it is. In mode 3 the background wins over both the
    // face's own colour and the lock, and no fade is applied.
    const struct
    {
        const char *name;
        int mode;
        const PvGiLayerTraitsData *layerTraits;
        KtCmEntityColor face;
        KtCmEntityColor expected;
        unsigned int flags;
        bool background;
    } cases[] = {
            {"by layer", 4, &traits, byLayer, traits.color, 0, false},
            {"index 256", 4, &traits, shellIndexColor(256), traits.color, 0, false},
            {"own colour", 4, &traits, red, red, 0, false},
            {"locked layer", 6, &locked, byLayer, traits.color, PvGsDeviceImpl::kLockedFade, false},
            {"unknown layer keeps its own", 4, nullptr, byLayer, byLayer, 0, false},
            {"mode 3 background", 3, &locked, red, red, 0, true},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene(c.mode);
        scene.device.setBackgroundColor(0xAB123456);
        // A null entry leaves the layer unregistered with the view, although the faces still name
        // its id.
        if (c.layerTraits)
            scene.view.setLayer(layer, *c.layerTraits);
        auto shell = shellSquare(c.face, layer);
        EXPECT_TRUE(shell->draw(scene.info));
        const auto out = scene.renderer.outputs();
        ASSERT_EQ(out.size(), 1u);
        // The top byte of the background is dropped, so 0xAB123456 is expected as 0x123456. Other
        // cases ask the device for the colour with the fade flags of the row.
        const unsigned int want =
                c.background ? 0x123456u : scene.device.getRGBColor(c.expected, c.flags);
        EXPECT_EQ(out[0].faceData, std::vector<unsigned int>(6, want));
    }
}

TEST(PvDoShellRecord, FadesGrayedDrawingAndSkipsFacesOfOffLayersOutsideTheShadedRange)
{
    const KtDbObjectId off = pvDoTestId(3);
    PvGiLayerTraitsData offTraits;
    offTraits.flags |= PvGiLayerTraitsData::kOff;
    const KtCmEntityColor red = shellIndexColor(1);

    PvDoRecordScene scene(10); // above 9: layers decide which faces are listed
    scene.view.setLayer(off, offTraits);
    scene.info.grayed = true;
    PvDoShellRecord shell;
    shell.setVertexList(4, kShellSquare, nullptr);
    const int a[3] = {0, 1, 2}, b[3] = {0, 2, 3};
    shell.addTriangeFace(a, red, off, KtGeVector3d());
    // The second face has a null layer id. It must still be listed, so a face without a layer does
    // not count as one on an off layer.
    shell.addTriangeFace(b, red, KtDbObjectId(), KtGeVector3d());
    EXPECT_TRUE(shell.draw(scene.info));
    auto out = scene.renderer.outputs();
    ASSERT_EQ(out.size(), 1u);
    // The skipped face takes its three colours with it: indices and colours must stay the same
    // length, here three each.
    EXPECT_EQ(out[0].faces, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(out[0].faceData,
              std::vector<unsigned int>(
                      3, scene.device.getRGBColor(red, PvGsDeviceImpl::kSecondFade)));

    // In the shaded range the off layer's face is listed.
    PvDoRecordScene shaded(4);
    shaded.view.setLayer(off, offTraits);
    // The same record is drawn again, which shows that the off face was passed over at draw time
    // and not removed from the shell.
    EXPECT_TRUE(shell.draw(shaded.info));
    out = shaded.renderer.outputs();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].faces.size(), 6u);
}

TEST(PvDoShellRecord, KeepsFaceIndicesInsideTheVertexList)
{
    PvDoRecordScene scene(4);
    PvDoShellRecord shell;
    shell.setVertexList(4, kShellSquare, nullptr);
    // With four vertices, 7 and -2 are both replaced by the last index, 3, while 1 stays: the face
    // goes out as 3, 3, 1. The renderer would otherwise read outside the point array.
    const int bad[3] = {7, -2, 1};
    shell.addTriangeFace(bad, shellIndexColor(1), KtDbObjectId(), KtGeVector3d());
    // A null index array is ignored, so the count stays at 1.
    shell.addTriangeFace(nullptr, shellIndexColor(1), KtDbObjectId(), KtGeVector3d());
    EXPECT_EQ(shell.faceCount(), 1);
    EXPECT_TRUE(shell.draw(scene.info));
    const auto out = scene.renderer.outputs();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].faces, (std::vector<int>{3, 3, 1}));

    // Faces without vertices have nothing to point at: nothing is drawn.
    PvDoShellRecord noVertices;
    // The same indices as above now have no last vertex to fall back to, so the draw returns true
    // and hands nothing to the renderer.
    noVertices.addTriangeFace(bad, shellIndexColor(1), KtDbObjectId(), KtGeVector3d());
    PvDoRecordScene empty(4);
    EXPECT_TRUE(noVertices.draw(empty.info));
    EXPECT_TRUE(empty.renderer.outputs().empty());
}

TEST(PvDoShellRecord, CopiesDeeplyTransformsAndIsNeverSelected)
{
    const KtGeVector3d normals[4] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    auto shell = shellSquare(shellIndexColor(2), pvDoTestId(4), normals);
    shell->addFlag(kPvDoFlag2);
    std::unique_ptr<PvDoDisplayRecord> copied(shell->copy());
    // The source is destroyed before the copy is read, so arrays shared between the two would show
    // up as reads of freed memory.
    shell.reset(); // the copy keeps its own arrays
    auto *copy = static_cast<PvDoShellRecord *>(copied.get());
    ASSERT_EQ(copy->vertexCount(), 4u);
    ASSERT_NE(copy->normals(), nullptr);
    EXPECT_EQ(copy->faceCount(), 2);
    EXPECT_EQ(copy->faceLayer(1), pvDoTestId(4));
    EXPECT_EQ(copy->getFlag(), unsigned(kPvDoFlag2));
    EXPECT_EQ(copy->getNext(), nullptr);

    copy->transform(shellTranslation(5, 0, 0));
    EXPECT_DOUBLE_EQ(copy->points()[1].x, 15.0);
    EXPECT_DOUBLE_EQ(copy->normals()[1].x, 1.0); // a vector ignores the translation

    KtGeExtents3d ext;
    // The matrix passed here adds to the move already stored in the points: x starts at 5 from the
    // transform and y ends at 10 + 1 = 11 from the argument.
    EXPECT_TRUE(copy->calExtents(ext, shellTranslation(0, 1, 0)));
    EXPECT_DOUBLE_EQ(ext.minPoint().x, 5.0);
    EXPECT_DOUBLE_EQ(ext.maxPoint().y, 11.0);

    long long marker = 8;
    EXPECT_FALSE(copy->isSelected(pvDoTestWindow(ShellSel::kCrossing), PvGrMatrix3d(), marker));
    EXPECT_EQ(marker, 0);
}

TEST(PvDoShellTriangle2dLongRecord, ACopiedListDrawsFromItsOwnVertexList)
{
    // The copy of a display object must not read the source's vertex list once it is gone.
    auto source = std::make_unique<ShellListObject>();
    // The list goes in ahead of its triangles, which name it by pointer. The checks below count on
    // it being the head of the copied records.
    auto *list = new PvDoShellVertexList2dLongRecord;
    list->setVertexList(4, kShellSquare);
    source->addWorldDrawRecord(list);
    source->addWorldDrawRecord(new PvDoShellTriangle2dLongRecord(0, 1, 2, list));
    source->addWorldDrawRecord(new PvDoShellTriangle2dLongRecord(0, 2, 3, list));

    std::unique_ptr<PvDoDisplayObject> copy(source->copy());
    source.reset();

    PvDoDisplayRecord *copiedList = copy->getDisplyRecordHead();
    ASSERT_NE(copiedList, nullptr);
    int triangles = 0;
    PvDoRecordScene scene(0);
    for (PvDoDisplayRecord *r = copiedList->getNext(); r; r = r->getNext()) {
        auto *t = static_cast<PvDoShellTriangle2dLongRecord *>(r);
        // Each copied triangle must point to the copied list. Comparing addresses matters because
        // a link to the source's list, now destroyed, might still happen to draw the right pixels.
        EXPECT_EQ(t->vertexListRecord(), copiedList);
        EXPECT_TRUE(r->draw(scene.info));
        ++triangles;
    }
    EXPECT_EQ(triangles, 2);
    EXPECT_EQ(scene.renderer.outputs().size(), 2u);
    KtGeExtents3d ext;
    EXPECT_TRUE(copy->calExtents(ext, PvGrMatrix3d()));
    EXPECT_DOUBLE_EQ(ext.maxPoint().x, 10.0);
}

TEST(PvDoShellTriangle2dLongRecord, ATriangleCopiedAloneKeepsItsSourceList)
{
    PvDoShellVertexList2dLongRecord list;
    list.setVertexList(4, kShellSquare);
    PvDoShellTriangle2dLongRecord triangle(0, 1, 2, &list);
    triangle.addFlag(kPvDoSelectionGeom);
    std::unique_ptr<PvDoDisplayRecord> copied(triangle.copy());
    auto *copy = static_cast<PvDoShellTriangle2dLongRecord *>(copied.get());
    // Copied outside a display object, the triangle still refers to the original list, so that
    // list has to outlive the copy. Switching to a copied list is a separate step, taken when the
    // list is copied as well.
    EXPECT_EQ(copy->vertexListRecord(), &list);
    EXPECT_EQ(copy->getFlag(), unsigned(kPvDoSelectionGeom));
    EXPECT_EQ(copy->indices()[2], 2);

    // Relinking without a copy of the list leaves the triangle on the source's list.
    pvDoRelinkShellTriangles({{&triangle, copy}});
    EXPECT_EQ(copy->vertexListRecord(), &list);
}
