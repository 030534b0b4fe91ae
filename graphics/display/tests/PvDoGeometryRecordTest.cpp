// Point, line, polyline and polygon records in their three coordinate forms.

#include "KtGeMatrix3d.h"
#include "PvDoDisplayObject.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoPolyline3dRecord.h"
#include "PvDoRecordTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

using Sel = PvDoSelectionMethod;

// Writes the offsets into the fourth column of a default matrix, which the tests rely on being the
// identity. With z left out the result shifts x and y only, enough for the 2D records, which drop
// z anyway.
PvGrMatrix3d geomTranslation(double x, double y, double z = 0.0)
{
    KtGeMatrix3d m;
    m(0, 3) = x;
    m(1, 3) = y;
    m(2, 3) = z;
    return PvGrMatrix3d(m);
}

/// A display object that only lists records, for replaying them.
class GeomListObject : public PvDoDisplayObject
{};

// Turns the integer device points of a recorded call into pairs, which gtest can compare as a
// whole vector and print on a mismatch. The operation name and pen width are not carried over, so
// callers check those separately.
std::vector<std::pair<int, int>> geomPixels(const PvDoRecordingRenderer::Call &call)
{
    std::vector<std::pair<int, int>> out;
    for (const tagPOINT &p : call.points)
        out.emplace_back(p.x, p.y);
    return out;
}

} // namespace

TEST(PvDoPolyline2dLongRecord, RoundsAndClampsIntoTheIntegerForm)
{
    const struct
    {
        double in;
        int out;
    } cases[] = {{2.5, 3},
                 {-2.5, -2},
                 {3e9, 2147483647},
                 {-3e9, -2147483647},
                 {-1.3, 0},
                 {-1.6, -1},
                 {1.9, 2},
                 {2147483646.6, 2147483647},
                 {-2147483648.0, -2147483647},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(pvDoRoundToLong(c.in), c.out);
        // Each value goes in as x and negated as y, so every row tests both signs. The second
        // vertex is there because a polyline refuses fewer than two points, and the z of 7 has no
        // place in the 2D form.
        const KtGePoint3d p[2] = {{c.in, -c.in, 7}, {0, 0, 0}};
        PvDoPolyline2dLongRecord polyline;
        polyline.setVertexList(2, p);
        // An assertion that stops the test, because the next lines index into the point array.
        ASSERT_EQ(polyline.pointCount(), 2);
        EXPECT_EQ(polyline.points()[0].x, c.out);
        // The expected y is computed from -c.in and not written as -c.out, since the rounding is
        // not symmetric: for 2.5 the x is 3 but the y is -2.
        EXPECT_EQ(polyline.points()[0].y, pvDoRoundToLong(-c.in));
    }
}

// A count that does not suit the record is ignored without any error, and the points held before
// stay as they were. A line wants exactly two points, a point exactly one, a polyline at least two
// and a polygon at least three.
TEST(PvDoPolyline2dLongRecord, SetVertexListTakesOnlyTheCountsOfItsKind)
{
    // The coordinates 1, 2 and 3 differ per vertex, so a single x value tells which vertices a
    // record took.
    const KtGePoint3d three[3] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}};

    PvDoLine2dLongRecord line;
    // Three points are refused as a whole, not cut down to two: both ends still hold their initial
    // zeros. The points of a line can be read before any are set.
    line.setVertexList(3, three);
    EXPECT_EQ(line.points()[0].x, 0);
    EXPECT_EQ(line.points()[1].x, 0);
    line.setVertexList(2, three);
    EXPECT_EQ(line.points()[1].x, 2);

    PvDoPoint2dLongRecord point;
    point.setVertexList(2, three);
    EXPECT_EQ(point.point().x, 0);
    // Passes the third vertex alone, so an x of 3 shows that the one point was taken from the
    // given address.
    point.setVertexList(1, three + 2);
    EXPECT_EQ(point.point().x, 3);
    EXPECT_EQ(point.pointCount(), 1);

    PvDoPolyline2dLongRecord polyline;
    polyline.setVertexList(3, three);
    // Neither a count below the minimum nor a null pointer clears the record; the three points set
    // first must survive both calls.
    polyline.setVertexList(1, three);
    polyline.setVertexList(3, nullptr);
    EXPECT_EQ(polyline.pointCount(), 3);
    EXPECT_EQ(polyline.points()[2].x, 3);

    PvDoPolygon2dDoubleRecord polygon;
    // Refused on a fresh polygon, so there is still no array: the count is 0 and the pointer null.
    // Readers have to cope with that state.
    polygon.setVertexList(2, three);
    EXPECT_EQ(polygon.pointCount(), 0);
    EXPECT_EQ(polygon.points(), nullptr);
    polygon.setVertexList(3, three);
    EXPECT_EQ(polygon.pointCount(), 3);

    PvDoPolyline3dRecord world;
    world.setVertexList(1, three);
    EXPECT_EQ(world.pointCount(), 0);

    // A record without a point list.
    PvDoDisplayRecord &base = polyline;
    // The count can be asked for through the base type and still gives the polygon's three points.
    // Setting points raises no flags either, as the next check shows.
    EXPECT_EQ(static_cast<PvDoDisplayRecord &>(polygon).pointCount(), 3);
    EXPECT_EQ(base.getFlag(), 0u);
}

// The integer form rounds on the way in, applies the matrix to the rounded value and makes
// integers again afterwards. The double form keeps the fraction, and a matrix with a projective
// part is not divided through for 2D points.
TEST(PvDoPolyline2dLongRecord, TransformAndExtentsRoundAfterTheMatrix)
{
    const KtGePoint3d one[1] = {{1, 1, 5}};
    const PvGrMatrix3d shift = geomTranslation(0.4, 0.4);

    PvDoPoint2dLongRecord point;
    point.setVertexList(1, one);
    KtGeExtents3d ext;
    EXPECT_TRUE(point.calExtents(ext, shift));
    // The stored point (1, 1) moves to (1.4, 1.4) and is rounded back to 1, so the box holds whole
    // units. The z of 5 was dropped when the vertex was set.
    EXPECT_EQ(ext.minPoint(), KtGePoint3d(1, 1, 0));
    EXPECT_EQ(ext.maxPoint(), KtGePoint3d(1, 1, 0));
    point.transform(shift);
    EXPECT_EQ(point.point().x, 1); // 1.9 truncated
    EXPECT_EQ(point.point().y, 1);

    PvDoPoint2dDoubleRecord exact;
    exact.setVertexList(1, one);
    exact.transform(shift);
    // The same point and shift in the double form: 1 + 0.4 stays 1.4 with no rounding.
    EXPECT_DOUBLE_EQ(exact.point().x, 1.4);

    // The 2D forms measure at z = 0, the 3d form with its z through the matrix.
    const KtGePoint3d two[2] = {{0, 0, 3}, {2, 4, 6}};
    PvDoPolyline2dDoubleRecord flat;
    flat.setVertexList(2, two);
    KtGeExtents3d flatExt;
    flat.calExtents(flatExt, PvGrMatrix3d());
    EXPECT_EQ(flatExt.minPoint().z, 0.0);
    EXPECT_EQ(flatExt.maxPoint().z, 0.0);
    PvDoPolyline3dRecord world;
    world.setVertexList(2, two);
    KtGeExtents3d worldExt;
    world.calExtents(worldExt, geomTranslation(0, 0, 1));
    // Only z is shifted here: 3 + 1 gives 4 and 6 + 1 gives 7, while x and y keep the range of the
    // two vertices.
    EXPECT_EQ(worldExt.minPoint(), KtGePoint3d(0, 0, 4));
    EXPECT_EQ(worldExt.maxPoint(), KtGePoint3d(2, 4, 7));

    // A projective matrix sends 2D points to (0, 0).
    KtGeMatrix3d projective;
    // A nonzero entry in the bottom row makes the matrix projective. For the point (2, 4) the
    // divisor would be 2 + 1 = 3, and dividing would give about (0.67, 1.33), which rounds to (1,
    // 1). The zeros expected below thus tell the two treatments apart.
    projective(3, 0) = 1.0;
    PvDoLine2dLongRecord line;
    line.setVertexList(2, two);
    line.transform(PvGrMatrix3d(projective));
    // The second point is the one to look at, because the first lies at (0, 0) before the
    // transform as well.
    EXPECT_EQ(line.points()[1].x, 0);
    EXPECT_EQ(line.points()[1].y, 0);

    // An empty record reports true and leaves the box alone.
    PvDoPolyline2dLongRecord empty;
    KtGeExtents3d none;
    // True does not mean that the box was filled. A caller that needs a box has to ask
    // isValidExtents.
    EXPECT_TRUE(empty.calExtents(none, PvGrMatrix3d()));
    EXPECT_FALSE(none.isValidExtents());
}

TEST(PvDoPolyline2dLongRecord, TheBoxUnderTheIdentityIsThatOfEveryPointRoundedAgain)
{
    // Stored as (-2, 4), (0, -7), (6, 3); measured, each coordinate is rounded once more,
    // which moves the negative ones up by one: x from -1 to 6, y from -6 to 4.
    const KtGePoint3d points[3] = {{-3.2, 4, 0}, {-1, -7.6, 0}, {6, 2.5, 0}};
    // On storing, -3.2 + 0.5 = -2.7 is cut to -2, -7.6 + 0.5 = -7.1 to -7, and 2.5 + 0.5 to 3. On
    // measuring, -2 + 0.5 = -1.5 is cut to -1 and -7 + 0.5 = -6.5 to -6, while whole positive
    // values stay put.
    PvDoPolyline2dLongRecord polyline;
    polyline.setVertexList(3, points);
    KtGeExtents3d box;
    EXPECT_TRUE(polyline.calExtents(box, PvGrMatrix3d()));
    EXPECT_EQ(box.minPoint(), KtGePoint3d(-1, -6, 0));
    EXPECT_EQ(box.maxPoint(), KtGePoint3d(6, 4, 0));

    // A box held before grows only where the points reach beyond it.
    KtGeExtents3d held(KtGePoint3d(-5, -1, -2), KtGePoint3d(2, 9, 1));
    EXPECT_TRUE(polyline.calExtents(held, PvGrMatrix3d()));
    // Only the lowest y and the highest x move, from -1 to -6 and from 2 to 6. The held x of -5, y
    // of 9 and both z limits already reach past the points.
    EXPECT_EQ(held.minPoint(), KtGePoint3d(-5, -6, -2));
    EXPECT_EQ(held.maxPoint(), KtGePoint3d(6, 9, 1));

    // The same points measured one by one through a matrix that is no identity but moves
    // nothing by a whole unit agree with it.
    KtGeExtents3d shifted;
    // An offset of 1e-9 is too small to change any result: 6.500000001 is still cut to 6 and
    // -1.499999999 to -1. A shortcut for the identity must therefore round negative values a
    // second time too, or the two boxes would differ.
    EXPECT_TRUE(polyline.calExtents(shifted, geomTranslation(1e-9, 1e-9)));
    EXPECT_EQ(shifted.minPoint(), box.minPoint());
    EXPECT_EQ(shifted.maxPoint(), box.maxPoint());
}

// Reading points out takes two calls: one with a null buffer to learn the count, then one with a
// buffer that has room for that many.
TEST(PvDoPolyline3dRecord, GetGePointsCopiesWhenGivenABuffer)
{
    const KtGePoint3d two[2] = {{1, 2, 3}, {4, 5, 6}};
    PvDoPolyline3dRecord world;
    world.setVertexList(2, two);
    int count = 0;
    EXPECT_TRUE(world.getGePoints(nullptr, count));
    EXPECT_EQ(count, 2);
    // Starts out as zeros, so the z of 6 in the last entry can only come from the copy.
    PvGrPoint3d out[2] = {};
    EXPECT_TRUE(world.getGePoints(out, count));
    EXPECT_EQ(out[1].z, 6.0);

    PvDoPolyline2dDoubleRecord flat;
    count = 7;
    // The 2D form has no 3D points to give. It returns false and leaves the count at 7, so a
    // caller must look at the result before using the count.
    EXPECT_FALSE(flat.getGePoints(out, count));
    EXPECT_EQ(count, 7);
}

// A copy has to keep the exact record type, the flags, the points and the sub-polyline id, and
// must share no point array with its source.
TEST(PvDoPolyline2dLongRecord, CopiesCarryFlagsPointsAndIdsButNoLink)
{
    const KtGePoint3d pts[3] = {{1, 1, 0}, {5, 1, 0}, {5, 5, 0}};
    PvDoPolyline2dLongSubRecord sub;
    sub.setVertexList(3, pts);
    sub.setSubPlineId(0x1234);
    // The two flags are the bits 1 and 8, which is why the combined value below is 9 and why 8
    // remains once the selection bit is taken out.
    sub.addFlag(kPvDoSelectionGeom | kPvDoHighlightedSegment);
    PvDoPolygon2dLongRecord next;
    sub.setNext(&next);

    // copy() returns a record that the caller must free, hence the unique_ptr.
    std::unique_ptr<PvDoDisplayRecord> copy(sub.copy());
    auto *c = dynamic_cast<PvDoPolyline2dLongSubRecord *>(copy.get());
    ASSERT_NE(c, nullptr);
    // The source is linked to another record at this point. Had the copy kept that link, two
    // chains would run into the same tail.
    EXPECT_EQ(c->getNext(), nullptr);
    EXPECT_EQ(c->getFlag(), 9u);
    EXPECT_TRUE(c->isSubPlineRecord());
    EXPECT_EQ(c->getSubPlineId(), 0x1234);
    ASSERT_EQ(c->pointCount(), 3);
    // Different addresses mean that each record has its own array, so changing or freeing one
    // leaves the other intact.
    EXPECT_NE(c->points(), sub.points());
    EXPECT_EQ(c->points()[2].y, 5);
    c->removeFlag(kPvDoSelectionGeom);
    EXPECT_EQ(c->getFlag(), 8u);
    EXPECT_EQ(sub.getFlag(), 9u);

    // This polygon was never given points, so copying has to work without an array as well.
    std::unique_ptr<PvDoDisplayRecord> polygon(next.copy());
    EXPECT_NE(dynamic_cast<PvDoPolygon2dLongRecord *>(polygon.get()), nullptr);
    // The source is a temporary that is gone after this statement; the copy must stand without it.
    std::unique_ptr<PvDoDisplayRecord> iso(PvDoIsoline3dRecord().copy());
    EXPECT_NE(dynamic_cast<PvDoIsoline3dRecord *>(iso.get()), nullptr);
}

// A record flagged as selection geometry is drawn in render mode 3 and skipped in the other modes
// from 0 to 8. The flag affects drawing alone: extents and hit tests answer as for a plain record.
TEST(PvDoPrimitiveRecord, SelectionGeometryDrawsOnlyInRenderModeThree)
{
    const KtGePoint3d pts[2] = {{1, 1, 0}, {5, 5, 0}};
    for (int mode = 0; mode <= 8; ++mode) {
        SCOPED_TRACE(mode);
        // A new scene per mode, so the output counts below start from zero.
        PvDoRecordScene scene(mode);
        PvDoLine2dLongRecord gated;
        gated.setVertexList(2, pts);
        gated.addFlag(kPvDoSelectionGeom);
        PvDoLine2dLongRecord plain;
        plain.setVertexList(2, pts);
        // Returns true even when the flag keeps the record from being drawn, so the result cannot
        // tell whether there was any output. The recorded calls can.
        EXPECT_TRUE(gated.draw(scene.info));
        EXPECT_EQ(scene.renderer.outputs().size(), mode == 3 ? 1u : 0u);
        EXPECT_TRUE(plain.draw(scene.info));
        // The outputs add up over both draws: 1 + 1 in mode 3, 0 + 1 in the others.
        EXPECT_EQ(scene.renderer.outputs().size(), mode == 3 ? 2u : 1u);

        // The base gate itself: true without flag 1 or in mode 3.
        EXPECT_TRUE(plain.PvDoPrimitiveRecord::draw(scene.info));
        // Naming the base class skips the line's own draw. The base answers false for "do not
        // draw", whereas the line's draw above reported true in the same situation.
        EXPECT_EQ(gated.PvDoPrimitiveRecord::draw(scene.info), mode == 3);

        // Extents and hit tests do not look at the flag.
        KtGeExtents3d ext;
        gated.calExtents(ext, PvGrMatrix3d());
        EXPECT_EQ(ext.maxPoint(), KtGePoint3d(5, 5, 0));
        // Starts at a value other than 0, so that the reset to 0 on a hit can be seen.
        long long marker = 5;
        EXPECT_TRUE(gated.isSelected(pvDoTestWindow(Sel::kCrossing), PvGrMatrix3d(), marker));
        EXPECT_EQ(marker, 0);
    }
}

TEST(PvDoPolyline2dLongRecord, EachFormReachesTheRendererAsItStands)
{
    PvDoRecordScene scene;
    // One array serves three records, which take its first one, two and three points. The first
    // vertex has fractions, to show that each form ends up on the same pixel.
    const KtGePoint3d pts[3] = {{1.4, 2.6, 0}, {10, 20, 9}, {30, 5, 0}};
    GeomListObject object;
    auto *point = new PvDoPoint2dDoubleRecord;
    point->setVertexList(1, pts);
    auto *line = new PvDoLine2dLongRecord;
    line->setVertexList(2, pts);
    auto *polyline = new PvDoPolyline3dRecord;
    polyline->setVertexList(3, pts);
    object.addWorldDrawRecord(point);
    object.addWorldDrawRecord(line);
    object.addWorldDrawRecord(polyline);
    // Replays the records in the order they were added, which is what the fixed indexes into the
    // output below depend on.
    EXPECT_TRUE(object.draw(scene.info, nullptr));

    const auto out = scene.renderer.outputs();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].op, "point");
    // The double record still holds (1.4, 2.6) when drawn and is rounded to (1, 3) on the way to
    // the renderer. The integer line below was rounded when its vertices were set and arrives at
    // the same pixel.
    EXPECT_EQ(geomPixels(out[0]), (std::vector<std::pair<int, int>>{{1, 3}}));
    EXPECT_EQ(out[1].op, "polyline");
    EXPECT_EQ(geomPixels(out[1]), (std::vector<std::pair<int, int>>{{1, 3}, {10, 20}}));
    EXPECT_EQ(geomPixels(out[2]), (std::vector<std::pair<int, int>>{{1, 3}, {10, 20}, {30, 5}}));
}

// The fill gives way to an outline only if there is an environment, hatches are hidden in it and a
// pan or zoom is active. The three other rows each break one of these conditions and must still
// fill.
TEST(PvDoPolygon2dLongRecord, OutlineDuringPanWithHatchesHidden)
{
    const KtGePoint3d tri[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};

    struct Case
    {
        const char *name;
        // When false, no environment is created and the two settings after it go unused, so the
        // panning flag in that row has no effect.
        bool haveEnvironment;
        bool zoomDisplayHatch;
        bool panning;
        const char *expected;
    } cases[] = {
            {"no environment", false, false, true, "polygon"},
            {"panning, hatches hidden", true, false, true, "polyline"},
            {"panning, hatches shown", true, true, true, "polygon"},
            {"not panning", true, false, false, "polygon"},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene;
        if (c.haveEnvironment) {
            PvGsEnvironment &env = scene.device.addEnvironment();
            env.zoomDisplayHatch = c.zoomDisplayHatch;
            env.panOrZoomActive = c.panning;
            scene.info.environment = &env;
        }
        // A width unlike the 1 used for the outline, so the check at the end of the loop notices
        // if the old pen width is not put back.
        scene.renderer.setPenWidth(4);
        PvDoPolygon2dLongRecord polygon;
        polygon.setVertexList(3, tri);
        EXPECT_TRUE(polygon.draw(scene.info));
        const auto out = scene.renderer.outputs();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].op, c.expected);
        if (out[0].op == "polyline") {
            EXPECT_EQ(out[0].width, 1);
            // Three vertices give four points: a polyline does not close itself, so the first
            // point is repeated at the end.
            EXPECT_EQ(geomPixels(out[0]),
                      (std::vector<std::pair<int, int>>{{0, 0}, {10, 0}, {0, 10}, {0, 0}}));
        }
        EXPECT_EQ(scene.renderer.penWidth, 4);
    }
}

// While highlighting, the colours decide and not the pan state: a brush equal to the background
// yields an outline, any other brush a filled polygon.
TEST(PvDoPolygon3dRecord, HighlightOverTheBackgroundDrawsTheOutline)
{
    const KtGePoint3d tri[3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    for (const bool brushIsBackground : {true, false}) {
        SCOPED_TRACE(brushIsBackground);
        PvDoRecordScene scene(2);
        PvGsEnvironment &env = scene.device.addEnvironment();
        // Together with the next line this is the state that forces an outline in normal drawing.
        // The filled polygon expected for the other brush shows that it plays no part here.
        env.zoomDisplayHatch = false;
        env.panOrZoomActive = true; // not consulted while highlighting
        scene.info.environment = &env;
        scene.device.setBackgroundColor(0x123456);
        scene.renderer.setBrush(brushIsBackground ? 0x123456 : 0x654321, 0);
        scene.renderer.setDrawMode(1);
        PvDoPolygon3dRecord polygon;
        polygon.setVertexList(3, tri);
        polygon.draw(scene.info);
        const auto out = scene.renderer.outputs();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].op, brushIsBackground ? "polyline" : "polygon");
    }
}

TEST(PvDoIsoline3dRecord, HiddenInTheShadedAndHiddenModes)
{
    const KtGePoint3d pts[2] = {{0, 0, 0}, {10, 10, 0}};
    for (int mode = 0; mode <= 9; ++mode) {
        SCOPED_TRACE(mode);
        PvDoRecordScene scene(mode);
        PvDoIsoline3dRecord iso;
        iso.setVertexList(2, pts);
        EXPECT_TRUE(iso.draw(scene.info));
        // Mode 3 is among the hidden ones, although selection geometry is drawn in just that mode.
        // Skipping an isoline is no failure: draw returns true in all ten modes.
        const bool hidden = mode == 3 || mode == 4 || mode == 5 || mode == 8;
        EXPECT_EQ(scene.renderer.outputs().size(), hidden ? 0u : 1u);
    }
}

// A polygon is tested with the edge from its last point back to its first; a polyline with the
// same points is not. The triangle and window are chosen so that this one edge decides the answer.
TEST(PvDoPolygon2dLongRecord, SelectionOfPolygons)
{
    const KtGePoint3d tri[3] = {{2, 2, 0}, {8, 2, 0}, {2, 8, 0}};
    // The two first edges lie outside the window (12, 0)-(20, 4) ... except the closing edge
    // from (2, 8) back to (2, 2), which a thin window around x = 2 crosses.
    const PvDoSelectorLink acrossClosing =
            pvDoTestLink(Sel::kWindow, Sel::kCrossing, {{1, 4, 0}, {3, 5, 0}});
    PvDoPolygon2dLongRecord polygon;
    // The edge from (2, 2) to (8, 2) runs below the window, which starts at y = 4. The edge from
    // (8, 2) to (2, 8) lies on x + y = 10, while the window's far corner (3, 5) reaches only 8. No
    // vertex lies inside either.
    polygon.setVertexList(3, tri);
    long long marker = 9;
    EXPECT_TRUE(polygon.isSelected(acrossClosing, PvGrMatrix3d(), marker));
    EXPECT_EQ(marker, 0);

    // The same as an open polyline misses: only the closing edge is hit.
    PvDoPolyline2dLongRecord open;
    open.setVertexList(3, tri);
    EXPECT_FALSE(open.isSelected(acrossClosing, PvGrMatrix3d(), marker));

    // Outside mode needs the closing edge to miss as well.
    const PvDoSelectorLink outside =
            pvDoTestLink(Sel::kWindow, Sel::kOutside, {{1, 4, 0}, {3, 5, 0}});
    EXPECT_TRUE(open.isSelected(outside, PvGrMatrix3d(), marker));
    EXPECT_FALSE(polygon.isSelected(outside, PvGrMatrix3d(), marker));

    // A polygon without colour is never selected, not even wholly inside a window.
    for (const Sel::SelectionMode mode : {Sel::kInside, Sel::kCrossing, Sel::kOutside}) {
        SCOPED_TRACE(mode);
        PvDoPolygon3dRecord none;
        none.setVertexList(3, tri);
        none.addFlag(kPvDoNoColorPolygon);
        marker = 9;
        // The flag overrides the geometry in all three modes, outside mode included, and a refused
        // record leaves the marker at 9.
        EXPECT_FALSE(none.isSelected(pvDoTestWindow(mode), PvGrMatrix3d(), marker));
        EXPECT_EQ(marker, 9);
    }
    PvDoPolygon2dDoubleRecord inside;
    inside.setVertexList(3, tri);
    // The same triangle without the flag is selected, so the window does contain it.
    EXPECT_TRUE(inside.isSelected(pvDoTestWindow(Sel::kInside), PvGrMatrix3d(), marker));
}

// A polyline can keep its points in the same block as the record. This runs such a record beside
// one with a separate array and demands equal answers everywhere, so a reader that assumes one
// layout shows up as a difference.
TEST(PvDoPolyline2dLongRecord, PointsKeptInTheRecordsBlockAnswerAsAnArrayOfTheirOwn)
{
    using Point = PvGrPoint2d<int>;
    // Three, five and seven points vary the size of the block. The values cover halves, negatives
    // and, with 1e12, numbers past the integer range that get clamped.
    const std::vector<std::vector<KtGePoint3d>> lists = {
            {{1.4, 2.6, 0}, {10, 20, 9}, {30, 5, 0}},
            {{-3.2, 4, 0}, {-1, -7.6, 0}, {6, 2.5, 0}, {6, 8.5, 1}, {0.49, 0.5, 0}},
            {{-1e12, 3, 0}, {1e12, -3, 0}, {4, 4, 0}, {5, 9, 0}, {2, 2, 0}, {7, 1, 0}, {3, 3, 0}},
    };
    KtGeMatrix3d turn = KtGeMatrix3d::rotation(0.3, KtGeVector3d::kZAxis);
    turn(0, 3) = 2.5;
    const PvGrMatrix3d matrices[] = {PvGrMatrix3d(), geomTranslation(0.4, -0.6),
                                     PvGrMatrix3d(turn)};
    const PvDoSelectorLink links[] = {
            pvDoTestWindow(Sel::kInside),
            pvDoTestWindow(Sel::kCrossing),
            pvDoTestWindow(Sel::kOutside),
            pvDoTestLink(Sel::kFence, Sel::kCrossing, {{0, 3, 0}, {40, 3, 0}}),
            pvDoTestLink(Sel::kPoint, Sel::kCrossing, {{10, 20, 0}}),
    };
    // Compares point by point. The count check must stop the helper, or the loop could index past
    // the shorter array, but it ends only this lambda and not the whole test.
    const auto same = [](const PvDoPolyline2dLongRecord &a, const PvDoPolyline2dLongRecord &b) {
        ASSERT_EQ(a.pointCount(), b.pointCount());
        for (int i = 0; i < a.pointCount(); ++i) {
            EXPECT_EQ(a.points()[i].x, b.points()[i].x) << i;
            EXPECT_EQ(a.points()[i].y, b.points()[i].y) << i;
        }
    };
    for (const std::vector<KtGePoint3d> &list : lists) {
        SCOPED_TRACE(list.size());
        const auto count = static_cast<unsigned int>(list.size());
        PvDoPolyline2dLongRecord own;
        own.setVertexList(count, list.data());
        own.addFlag(kPvDoSelectionGeom);
        // The callback receives the room for the points and must fill all count entries itself. It
        // applies the same rounding as setVertexList, otherwise the two records would differ from
        // the start.
        std::unique_ptr<PvDoDisplayRecord> held(
                PvDoPolyline2dLongRecord::withPointsInPlace(count, [&](Point *out) {
                    for (unsigned int i = 0; i < count; ++i)
                        out[i] = {pvDoRoundToLong(list[i].x), pvDoRoundToLong(list[i].y)};
                }));
        auto *inPlace = dynamic_cast<PvDoPolyline2dLongRecord *>(held.get());
        ASSERT_NE(inPlace, nullptr);
        // Stricter than the cast above, which would also accept a derived class: the in-place
        // record must be of exactly the ordinary type.
        EXPECT_EQ(typeid(*inPlace), typeid(own));
        inPlace->addFlag(kPvDoSelectionGeom);
        EXPECT_EQ(inPlace->getFlag(), own.getFlag());
        EXPECT_EQ(inPlace->getNext(), nullptr);
        same(*inPlace, own);
        // Points handed over in their stored form make the same record too.
        PvDoPolyline2dLongRecord stored;
        // Takes integers as they are. Sending them through setVertexList would round them again
        // and turn a stored -2 into -1.
        stored.setStoredVertexList(count, inPlace->points());
        EXPECT_NE(stored.points(), inPlace->points());
        same(stored, own);

        // Every reader: the replay in each render mode, extents and hit tests through each
        // matrix, copies and transforms.
        for (int mode : {0, 3}) {
            // One recorder per record, so their calls can be compared side by side. Both records
            // carry the selection flag, so mode 0 compares two empty outputs and mode 3 two real
            // ones.
            PvDoRecordScene first(mode);
            PvDoRecordScene second(mode);
            EXPECT_EQ(own.draw(first.info), inPlace->draw(second.info));
            const auto a = first.renderer.outputs();
            const auto b = second.renderer.outputs();
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].op, b[i].op);
                EXPECT_EQ(geomPixels(a[i]), geomPixels(b[i]));
            }
        }
        for (const PvGrMatrix3d &m : matrices) {
            // Fresh boxes for each matrix, because calExtents only widens a box and old limits
            // would hide a difference.
            KtGeExtents3d a;
            KtGeExtents3d b;
            EXPECT_EQ(own.calExtents(a, m), inPlace->calExtents(b, m));
            EXPECT_EQ(a.minPoint(), b.minPoint());
            EXPECT_EQ(a.maxPoint(), b.maxPoint());
            for (const PvDoSelectorLink &link : links) {
                // Both markers start at the same 7, so the comparison holds whether a test resets
                // the marker or leaves it alone.
                long long ownMarker = 7;
                long long inPlaceMarker = 7;
                EXPECT_EQ(own.isSelected(link, m, ownMarker),
                          inPlace->isSelected(link, m, inPlaceMarker));
                EXPECT_EQ(ownMarker, inPlaceMarker);
            }
        }
        std::unique_ptr<PvDoDisplayRecord> copy(inPlace->copy());
        auto *copied = dynamic_cast<PvDoPolyline2dLongRecord *>(copy.get());
        ASSERT_NE(copied, nullptr);
        EXPECT_EQ(typeid(*copied), typeid(own));
        EXPECT_EQ(copied->getFlag(), own.getFlag());
        same(*copied, own);
        // Changes the points in place, so it has to follow the readers above. The turning matrix
        // gives fractions, which both records must cut to the same integers.
        own.transform(matrices[2]);
        inPlace->transform(matrices[2]);
        same(*inPlace, own);

        // New points move to an array of their own, and the record is freed as any other.
        const std::vector<KtGePoint3d> more(list.size() + 4, KtGePoint3d(3, 4, 0));
        // Four points more than before, so the new list cannot fit in the room made for the old
        // one.
        own.setVertexList(static_cast<unsigned int>(more.size()), more.data());
        inPlace->setVertexList(static_cast<unsigned int>(more.size()), more.data());
        same(*inPlace, own);
    }
    // One point is below the polyline minimum. The result is null and the callback must not run;
    // if it did, FAIL would report it.
    EXPECT_EQ(PvDoPolyline2dLongRecord::withPointsInPlace(1, [](Point *) { FAIL(); }), nullptr);
}
