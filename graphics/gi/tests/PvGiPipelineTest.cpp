// The line pipeline: which record each figure becomes, the walls and shells of thick
// polylines, and infinite lines cut to the view.

#include "KtCmEntityColor.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoPolyline2dDoubleRecord.h"
#include "PvDoPolyline2dLongRecord.h"
#include "PvDoPolyline3dRecord.h"
#include "PvDoTraitRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGsTestFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using PvGiFixtureSupport::ShellRecorder;

// Ties a fake view, a shell-recording world draw and a target object together for one test block.
// Figures drawn through worldDraw end up either as records in object or as entries in
// worldDraw.shells, so a test reads both places to see which path was taken.
struct PipelineFixture
{
    // The body runs after all three members are built, so the addresses handed to worldDraw refer
    // to live objects. The mode steers the output: in these tests 0 gives 2d records, 2 gives 3d
    // polylines, and 4 can give shells.
    explicit PipelineFixture(int mode = 0)
    {
        PvGiFixtureSupport::lookDown(view, mode);
        worldDraw.setCurrentGsView(&view);
        worldDraw.pushCurrentDisplayObject(&object);
    }

    // Pops before any member is destroyed. Since object is declared last it is destroyed first, so
    // without this pop worldDraw would still have it pushed as current object when it goes away.
    ~PipelineFixture() { worldDraw.popCurrentDisplayObject(); }

    /// The geometry records, trait records left out.
    std::vector<PvDoDisplayRecord *> records()
    {
        return PvGiFixtureSupport::geometryRecords(object);
    }

    PvFakeGsView view;
    ShellRecorder worldDraw;
    PvDoComplexDisplayObject object;
};

// Gives null when the record is not a T or derived from T, so it serves for positive and negative
// kind checks alike. A match on a base class does not rule out a derived record.
template <class T> T *as(PvDoDisplayRecord *record)
{
    return dynamic_cast<T *>(record);
}

TEST(PvGiPipeline, PolylineOutPicksTheRecordKindAndFlavour)
{
    const KtGePoint3d same[2] = {{1, 1, 0}, {1, 1, 0}};
    const KtGePoint3d two[2] = {{0, 0, 0}, {4, 0, 0}};
    {
        PipelineFixture f(0);
        // A single point leaves no record, which is why the four calls here yield three records.
        // Two coincident points shrink to a point record, and two distinct ones become a line.
        f.worldDraw.polyline(1, two);
        f.worldDraw.polyline(2, same);
        f.worldDraw.polyline(2, two);
        // A sub id keeps the polyline form even for two points, because the line record chosen for
        // the same points above is not used when an id has to be carried.
        f.worldDraw.polyline(2, two, nullptr, 5);
        auto r = f.records();
        ASSERT_EQ(r.size(), 3u);
        EXPECT_TRUE(as<PvDoPoint2dDoubleRecord>(r[0]));
        EXPECT_TRUE(as<PvDoLine2dDoubleRecord>(r[1]));
        auto *sub = as<PvDoPolyline2dDoubleSubRecord>(r[2]);
        ASSERT_TRUE(sub);
        EXPECT_EQ(sub->getSubPlineId(), 5);
    }
    {
        PipelineFixture f(0);
        f.worldDraw.setIntegerCoordinates(true);
        f.worldDraw.polyline(2, same);
        auto r = f.records();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(as<PvDoPoint2dLongRecord>(r[0]));
    }
    {
        PipelineFixture f(2);
        // In mode 2 coincident points are not reduced to a point record: both survive in a 3d
        // polyline.
        f.worldDraw.polyline(2, same);
        auto r = f.records();
        ASSERT_EQ(r.size(), 1u);
        auto *rec = as<PvDoPolyline3dRecord>(r[0]);
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->pointCount(), 2);
    }
}

TEST(PvGiPipeline, ExtentsGrowByEveryRecordedPointAndSkipNaN)
{
    const double nan = std::nan("");

    struct Case
    {
        const char *name;
        std::vector<KtGePoint3d> points;
        // When false the box must stay empty, and low and high are not compared.
        bool valid;
        KtGePoint3d low;
        KtGePoint3d high;
    } const cases[] = {
            {"plain", {{2, 3, 0}, {-1, 5, 1}, {0, 4, -2}}, true, {-1, 3, -2}, {2, 5, 1}},
            // A NaN point leaves the box empty and the next point starts it again.
            {"leading NaN", {{nan, nan, nan}, {2, 3, 0}, {-1, 5, 1}}, true, {-1, 3, 0}, {2, 5, 1}},
            // Inside a valid box a NaN coordinate is passed over; the others still count.
            {"NaN inside", {{2, 3, 0}, {nan, 9, 0}, {-1, 5, 1}}, true, {-1, 3, 0}, {2, 9, 1}},
            {"only NaN", {{nan, 1, 0}, {1, nan, 0}}, false, {}, {}},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PipelineFixture f(0);
        f.worldDraw.polyline(static_cast<std::uint32_t>(c.points.size()), c.points.data());
        // Held by reference, so the checks after the second polyline see the grown box without
        // fetching it again.
        const KtGeExtents3d &box = f.worldDraw.currentExtents();
        ASSERT_EQ(box.isValidExtents(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(box.minPoint(), c.low);
        EXPECT_EQ(box.maxPoint(), c.high);
        // A second figure widens the box it finds.
        const KtGePoint3d more[2] = {{10, -10, 0}, {11, 0, 0}};
        // Both sides move: x reaches 11, beyond every high in the table, and y drops to -10, below
        // every low.
        f.worldDraw.polyline(2, more);
        EXPECT_EQ(box.maxPoint().x, 11.0);
        EXPECT_EQ(box.minPoint().y, -10.0);
    }

    PipelineFixture f(0);
    // With growth off the same kind of call must leave the box in its initial, invalid state.
    f.worldDraw.setGrowExtents(false);
    const KtGePoint3d two[2] = {{0, 0, 0}, {4, 0, 0}};
    f.worldDraw.polyline(2, two);
    EXPECT_FALSE(f.worldDraw.currentExtents().isValidExtents());
}

TEST(PvGiPipeline, PolygonFlagsAndOutline)
{
    const KtGePoint3d triangle[3] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
    {
        PipelineFixture f(0);
        // With fill off the triangle is recorded as a closed outline: three corners plus the first
        // one repeated, so four points with point 3 back at (0, 0).
        f.worldDraw.subEntityTraits().setFillType(kKtGiFillNever);
        EXPECT_TRUE(f.worldDraw.polygon(3, triangle));
        auto r = f.records();
        ASSERT_EQ(r.size(), 1u);
        auto *outline = as<PvDoPolyline2dDoubleRecord>(r[0]);
        ASSERT_TRUE(outline);
        // Needed beside the cast above, which would also succeed if the polygon record derived
        // from the polyline record.
        EXPECT_FALSE(as<PvDoPolygon2dDoubleRecord>(r[0]));
        ASSERT_EQ(outline->pointCount(), 4);
        EXPECT_EQ(outline->points()[3].x, 0.0);
        EXPECT_EQ(outline->points()[3].y, 0.0);
    }
    {
        PipelineFixture f(0);
        f.worldDraw.subEntityTraits().setFillType(kKtGiFillAlways);
        KtCmEntityColor none;
        ASSERT_EQ(none.setColorMethod(KtCmEntityColor::kNone), Tavo::eOk);
        f.worldDraw.subEntityTraits().setTrueColor(none);
        f.worldDraw.polygon(3, triangle);
        f.worldDraw.subEntityTraits().setSelectionGeom(true);
        f.worldDraw.polygon(3, triangle);
        auto r = f.records();
        ASSERT_EQ(r.size(), 2u);
        ASSERT_TRUE(as<PvDoPolygon2dDoubleRecord>(r[0]));
        // The mask 5 looks at bits 1 and 4 only and ignores the rest of the flag word. The polygon
        // drawn with colour method none has 4 alone; the one drawn after selection geometry is
        // switched on has 1 alone, although the test never sets the colour back.
        EXPECT_EQ(r[0]->getFlag() & 5u, 4u);
        EXPECT_EQ(r[1]->getFlag() & 5u, 1u);
    }
}

TEST(PvGiPipeline, ThickPolylineBecomesWallsInWireframeAndAShellWhenShaded)
{
    const KtGePoint3d points[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const KtGeVector3d up(0, 0, 1);
    {
        PipelineFixture f(2);
        // Replaces the plan view set by the fixture and must come before drawing. Seen along z the
        // walls would have no visible height.
        f.view.setViewDir(KtGeVector3d(1, 1, 1).normal());
        f.worldDraw.subEntityTraits().setThickness(2.0);
        f.worldDraw.polyline(3, points, &up);
        auto r = f.records();
        ASSERT_EQ(r.size(), 2u);
        for (auto *record : r) {
            auto *wall = as<PvDoPolyline3dRecord>(record);
            ASSERT_TRUE(wall);
            // Each of the two segments gives one closed wall: four corners and the first again.
            // Corner 2 lies on the raised edge, at z = 0 + 2.
            ASSERT_EQ(wall->pointCount(), 5);
            EXPECT_TRUE(wall->points()[0].isEqualTo(wall->points()[4]));
            EXPECT_DOUBLE_EQ(wall->points()[2].z, 2.0);
        }
    }
    {
        // Seen along the thickness it is the plain polyline.
        PipelineFixture f(2);
        f.worldDraw.subEntityTraits().setThickness(2.0);
        f.worldDraw.polyline(3, points, &up);
        auto r = f.records();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0]->pointCount(), 3);
    }
    {
        PipelineFixture f(4);
        f.view.setViewDir(KtGeVector3d(1, 1, 1).normal());
        f.worldDraw.subEntityTraits().setThickness(2.0);
        f.worldDraw.polyline(3, points, &up);
        // In mode 4 the walls bypass the records and arrive as one shell, so the object stays
        // empty.
        EXPECT_TRUE(f.records().empty());
        ASSERT_FALSE(f.worldDraw.shells.empty());
        const auto &shell = f.worldDraw.shells.back();
        ASSERT_EQ(shell.vertices.size(), 6u);
        EXPECT_DOUBLE_EQ(shell.vertices[3].z, 2.0);
        // Each face is a corner count followed by vertex indices. The vertices run in base and top
        // pairs, two for each polyline point: face 0, 1, 3, 2 goes up at the first point and down
        // at the second, and the next face reuses edge 2-3. Two faces of 1 + 4 entries make ten.
        EXPECT_EQ(shell.faces, (std::vector<int>{4, 0, 1, 3, 2, 4, 2, 3, 5, 4}));
    }
}

TEST(PvGiPipeline, InfiniteLineRunsOneWayCutAtTheViewCircle)
{
    PipelineFixture f(0);
    const KtGePoint3d p1(-0.5, 0, 0), p2(0.5, 0, 0);
    f.worldDraw.xline(p1, p2);
    // The same line with its points exchanged must come out running the same way as the first.
    f.worldDraw.xline(p2, p1);
    auto r = f.records();
    ASSERT_EQ(r.size(), 2u);
    for (auto *record : r) {
        auto *line = as<PvDoLine2dDoubleRecord>(record);
        ASSERT_TRUE(line);
        // The sign is left open here, since either direction is acceptable. The next check ties
        // both records to one direction, and the last places the ends opposite each other about x
        // = 0.
        EXPECT_NEAR(std::fabs(line->points()[0].x), std::sqrt(2.0), 1e-12);
        EXPECT_NEAR(line->points()[0].x, as<PvDoLine2dDoubleRecord>(r[0])->points()[0].x, 1e-12);
        EXPECT_NEAR(line->points()[1].x, -line->points()[0].x, 1e-12);
    }
    // Infinite lines do not widen the extents.
    EXPECT_TRUE(f.worldDraw.growExtents());

    PipelineFixture rays(0);
    // Starts at x = 5, outside the circle of radius sqrt(2), and runs away from it, so nothing is
    // recorded. The second ray starts inside at 0.25, keeps that start and is cut only at its far
    // end.
    rays.worldDraw.ray(KtGePoint3d(5, 0, 0), KtGePoint3d(6, 0, 0));
    rays.worldDraw.ray(KtGePoint3d(0.25, 0, 0), KtGePoint3d(1, 0, 0));
    auto rr = rays.records();
    ASSERT_EQ(rr.size(), 1u);
    auto *ray = as<PvDoLine2dDoubleRecord>(rr[0]);
    ASSERT_TRUE(ray);
    EXPECT_DOUBLE_EQ(ray->points()[0].x, 0.25);
    EXPECT_NEAR(ray->points()[1].x, std::sqrt(2.0), 1e-12);
}

TEST(PvGiPipeline, InfiniteLineDirectionIsJudgedAfterTheModelTransform)
{
    const KtGePoint3d p1(-0.5, 0, 0), p2(0.5, 0, 0);
    PipelineFixture plain(0);
    plain.worldDraw.xline(p1, p2);
    PipelineFixture mirrored(0);
    // The point reflection keeps the line where it is and swaps its two points.
    ASSERT_TRUE(mirrored.worldDraw.pushModelTransform(KtGeMatrix3d::scaling(-1.0)));
    // The transform sends -0.5 to 0.5 and 0.5 to -0.5. If the direction were settled before it was
    // applied, the recorded ends would be swapped compared with the plain line and both checks
    // below would fail.
    mirrored.worldDraw.xline(p1, p2);
    ASSERT_TRUE(mirrored.worldDraw.popModelTransform());
    auto a = plain.records();
    auto b = mirrored.records();
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    auto *la = as<PvDoLine2dDoubleRecord>(a[0]);
    auto *lb = as<PvDoLine2dDoubleRecord>(b[0]);
    ASSERT_TRUE(la && lb);
    EXPECT_NEAR(lb->points()[0].x, la->points()[0].x, 1e-12);
    EXPECT_NEAR(lb->points()[1].x, la->points()[1].x, 1e-12);
}

TEST(PvGiPipeline, OutStagesWriteNothingWithoutAView)
{
    const KtGePoint3d triangle[3] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
    // Built by hand because the fixture always sets a view. The out stages are called directly,
    // and the null record head shows that not even a trait record is written.
    PvGiWorldDrawImpl worldDraw;
    PvDoComplexDisplayObject object;
    worldDraw.pushCurrentDisplayObject(&object);
    worldDraw.polylineOut(3, triangle);
    worldDraw.polylineOutWithSubId(3, triangle, 5);
    worldDraw.polygonOut(3, triangle);
    worldDraw.popCurrentDisplayObject();
    EXPECT_EQ(object.getDisplyRecordHead(), nullptr);
    EXPECT_FALSE(worldDraw.currentExtents().isValidExtents());
}

TEST(PvGiPipeline, FrozenLayerKeepsPolylinesAndDropsPolygons)
{
    PipelineFixture f(0);
    PvDoTestDrawing drawing;
    // The id serves as the key under which the view finds the frozen flag, so the same value must
    // go to the view and to the traits.
    const KtDbObjectId layer = drawing.addLine();
    PvGiLayerTraitsData traits;
    traits.flags = PvGiLayerTraitsData::kFrozen;
    f.view.setLayer(layer, traits);
    f.worldDraw.subEntityTraits().setLayer(layer);
    const KtGePoint3d triangle[3] = {{0, 0, 0}, {4, 0, 0}, {0, 3, 0}};
    EXPECT_TRUE(f.worldDraw.polyline(3, triangle));
    // The refused polygon returns false and adds nothing, so the single record left is the
    // polyline's.
    EXPECT_FALSE(f.worldDraw.polygon(3, triangle));
    auto r = f.records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FALSE(as<PvDoPolygon2dDoubleRecord>(r[0]));
}

TEST(PvGiPipeline, FilledPiecesByModeAndExtrusion)
{
    const KtGePoint3d square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const KtGeVector3d oblique(0, 1, 1);
    const KtGeVector3d up(0, 0, 1);

    // One call of polygonProc and what it should leave behind. The pointers refer to the local
    // vectors above, and a null extrusion means none is passed.
    struct Case
    {
        const char *name;
        int mode;
        const KtGeVector3d *normal;
        const KtGeVector3d *extrusion;
        bool solid;
        int polygons;
        // Point counts of the records that are not polygons, in drawing order. An unclosed square
        // outline has 4, while each extruded wall has 5 because it returns to its first corner.
        // Four walls from four points show that the side from the last corner to the first is
        // included.
        std::vector<int> outlinePoints;
        // Length of the face list, not a number of faces: one quad takes 1 + 4 = 5 entries, and 0
        // means no shell was drawn.
        std::size_t shellFaces;
        // Comes last so that only the row that turns fill off has to name it.
        KtGiFillType fill = kKtGiFillAlways;
    };

    // Above the line modes a fill seen in plan stays the filled polygon it is in the line modes
    // (the hidden and shaded modes of the screen paint no shell faces); anything else is a face.
    const Case cases[] = {
            {"flat in plan", 0, &up, nullptr, false, 1, {}, 0},
            {"oblique outline, not closed", 0, &oblique, nullptr, false, 0, {4}, 0},
            {"oblique solid", 0, &oblique, nullptr, true, 1, {}, 0},
            {"fill in plan, hidden", 3, &up, nullptr, false, 1, {}, 0},
            {"fill in plan, shaded", 4, &up, nullptr, false, 1, {}, 0},
            {"shaded face seen obliquely", 4, &oblique, nullptr, false, 0, {}, 5},
            {"shaded face, fill off", 4, &up, nullptr, false, 0, {}, 5, kKtGiFillNever},
            {"extruded walls, closing side too", 2, &up, &oblique, false, 0, {5, 5, 5, 5}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PipelineFixture f(c.mode);
        f.worldDraw.subEntityTraits().setFillType(c.fill);
        f.worldDraw.polygonProc(4, square, c.normal, c.extrusion, c.solid);
        int polygons = 0;
        std::vector<int> outlines;
        for (auto *record : f.records()) {
            if (as<PvDoPolygon2dDoubleRecord>(record) || as<PvDoPolygon3dRecord>(record))
                ++polygons;
            else
                outlines.push_back(record->pointCount());
        }
        EXPECT_EQ(polygons, c.polygons);
        EXPECT_EQ(outlines, c.outlinePoints);
        const auto &shells = f.worldDraw.shells;
        // Only the last shell is measured. The empty test comes first because back() on an empty
        // vector is undefined.
        EXPECT_EQ(shells.empty() ? 0u : shells.back().faces.size(), c.shellFaces);
    }
}

} // namespace
