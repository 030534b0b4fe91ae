// The fill hatch record: its loops, placement, fill description and replay.

#include "PvDoFillHatchRecord.h"

#include "KtCmColor.h"
#include "PvDoRecordTestSupport.h"
#include "PvGsEnvironment.h"
#include "PvTagFillOutInfo.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using FillSel = PvDoSelectionMethod;

/// A new array of the points, for a record to take over.
KtGePoint3d *fillLoop(std::initializer_list<KtGePoint3d> points)
{
    // The array comes from new[] and passes to the record with setVertexList, so a test must not
    // delete it.
    auto *out = new KtGePoint3d[points.size()];
    std::copy(points.begin(), points.end(), out);
    return out;
}

PvGrMatrix3d fillMatrix(double scale, double x, double y = 0.0)
{
    // Scales first and then moves, so x becomes scale * x plus the offset; the translation itself
    // is not scaled.
    KtGeMatrix3d m;
    m(0, 0) = m(1, 1) = m(2, 2) = scale;
    m(0, 3) = x;
    m(1, 3) = y;
    return PvGrMatrix3d(m);
}

/// A record with a triangle loop, a two-point loop and a null loop, and a gradient
/// description named "LINEAR" with two colours.
std::unique_ptr<PvDoFillHatchRecord> fillRecord()
{
    // The third loop has a count of 4 but no points. It keeps its place in the list, so code
    // walking the loops must test the pointer before it trusts the count.
    auto record = std::make_unique<PvDoFillHatchRecord>();
    auto *info = new PvTagFillOutInfo;
    info->kind = PvTagFillOutInfo::kGradient;
    info->setGradientName(L"LINEAR");
    KtCmColor colors[2];
    (void)colors[0].setColorIndex(1);
    (void)colors[1].setColorIndex(5);
    // The tests read the colours after this local array is gone, so the description has to hold
    // its own copy.
    info->setColors(colors, 2);
    info->angle = 0.5;
    info->shift = 1;
    // The record takes over the heap-built description; nothing here deletes it.
    record->setFillOutInfo(info);
    record->setVertexList(3, fillLoop({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}));
    record->setVertexList(2, fillLoop({{20, 0, 0}, {30, 5, 0}}));
    record->setVertexList(4, nullptr);
    return record;
}

/// Answers alternately true and false from its polylines, starting with true.
class FillAlternatingRenderer : public PvDoRecordingRenderer
{
public:
    // Logs the polyline through the base class but drops its answer. The counter is raised before
    // the test, so the first call gives 1 and true, the second 2 and false.
    bool polylineOut(const tagPOINT *p, int n) override
    {
        PvDoRecordingRenderer::polylineOut(p, n);
        return (++m_polylines % 2) == 1;
    }

    using PvDoRecordingRenderer::polylineOut;

private:
    // Runs on for the renderer's whole life, so a test that relies on the order of answers needs a
    // new renderer.
    int m_polylines = 0;
};

} // namespace

TEST(PvDoFillHatchRecord, TransformActsInThePlacementsSpace)
{
    const struct
    {
        const char *name;
        PvGrMatrix3d placement;
        double moved;
    } cases[] = {{"identity placement", PvGrMatrix3d(), 1.0},
                 {"placement scaling by 2", fillMatrix(2, 0), 0.5}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto record = fillRecord();
        record->setPlacement(c.placement);
        // The move is given in world space, but the loops are stored before placement, so it has
        // to be carried back through the placement. With a scale of 2, the point at 10 is placed
        // at 20, moves to 21 and is stored as 10.5, a shift of 0.5.
        record->transform(fillMatrix(1, 1));
        EXPECT_DOUBLE_EQ(record->loop(0)[1].x, 10.0 + c.moved);
        EXPECT_DOUBLE_EQ(record->loop(0)[2].x, c.moved);
        EXPECT_DOUBLE_EQ(record->loop(1)[1].x, 30.0 + c.moved);
        EXPECT_DOUBLE_EQ(record->loop(0)[2].y, 10.0);
        // The null loop passes through the transform untouched and keeps its count.
        EXPECT_EQ(record->loop(2), nullptr);
        EXPECT_EQ(record->loopPointCount(2), 4);
    }
}

TEST(PvDoFillHatchRecord, CopyOwnsItsLoopsAndDescription)
{
    auto source = fillRecord();
    source->setPlacement(fillMatrix(2, 3));
    source->addFlag(kPvDoSelectionGeom);
    PvFakeGsView view;
    // The view is set so that the copy can be checked for the same pointer: the description refers
    // to a view without owning it, unlike its name and colours.
    source->fillOutInfo()->view = &view;

    std::unique_ptr<PvDoDisplayRecord> copied(source->copy());
    // The copy is returned as a base pointer; the cast relies on copy producing the same record
    // type.
    auto *copy = static_cast<PvDoFillHatchRecord *>(copied.get());
    ASSERT_EQ(copy->loopCount(), 3);
    EXPECT_NE(copy->loop(0), source->loop(0));
    EXPECT_EQ(copy->loop(2), nullptr);
    EXPECT_EQ(copy->loopPointCount(2), 4);
    EXPECT_EQ(copy->getFlag(), unsigned(kPvDoSelectionGeom));
    EXPECT_EQ(copy->placement().classBits(), source->placement().classBits());
    const PvTagFillOutInfo *info = copy->fillOutInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info, source->fillOutInfo());
    // Different addresses with equal contents show a deep copy. A shared name or colour array
    // would be freed twice once both records are gone.
    EXPECT_NE(info->gradientName, source->fillOutInfo()->gradientName);
    EXPECT_STREQ(info->gradientName, L"LINEAR");
    ASSERT_EQ(info->colorCount, 2);
    EXPECT_NE(info->colors, source->fillOutInfo()->colors);
    EXPECT_EQ(info->colors[1].colorIndex(), 5);
    EXPECT_EQ(info->shift, 1);
    EXPECT_DOUBLE_EQ(info->angle, 0.5);
    EXPECT_EQ(info->view, &view);

    // Destroying the copy leaves the source whole (the sanitizer sees any shared array).
    copied.reset();
    // From here on copy and info point into the destroyed record, so the remaining checks go
    // through source.
    EXPECT_DOUBLE_EQ(source->loop(1)[1].x, 30.0);
    EXPECT_STREQ(source->fillOutInfo()->gradientName, L"LINEAR");
    EXPECT_EQ(source->fillOutInfo()->colors[0].colorIndex(), 1);

    // A record without a description copies to one without.
    source->setFillOutInfo(nullptr);
    std::unique_ptr<PvDoDisplayRecord> bare(source->copy());
    EXPECT_EQ(static_cast<PvDoFillHatchRecord *>(bare.get())->fillOutInfo(), nullptr);
}

TEST(PvDoFillHatchRecord, DrawHandsTheFillTheLoopsInItsOwnCoordinates)
{
    PvDoRecordScene scene(2);
    auto record = fillRecord();
    // The fill's plane is the world moved by (100, 0): its own coordinates lie 100 to the left.
    record->fillOutInfo()->fillMatrix = fillMatrix(1, 100);
    // Draw also stores the current view in the description before the fill is handed over, which
    // the view check below depends on.
    EXPECT_TRUE(record->draw(scene.info));
    const auto out = scene.renderer.outputs();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].op, "fill");
    // The renderer receives the record's own description, not a copy, so it is valid only as long
    // as the record keeps it.
    EXPECT_EQ(out[0].fill, record->fillOutInfo());
    EXPECT_EQ(out[0].loops, 3); // the null loop is still an entry
    EXPECT_EQ(record->fillOutInfo()->view, &scene.view);
    // The loops span x from 0 to 30 in the world. Taking them through the inverse of the fill
    // matrix subtracts 100, which gives -100 to -70.
    EXPECT_DOUBLE_EQ(out[0].extents.minPoint().x, -100.0);
    EXPECT_DOUBLE_EQ(out[0].extents.maxPoint().x, -70.0);
    EXPECT_DOUBLE_EQ(out[0].extents.maxPoint().y, 10.0);
}

TEST(PvDoFillHatchRecord, WithoutLoopsMeasuresNothingButStillFills)
{
    PvDoRecordScene scene(0);
    PvDoFillHatchRecord record;
    record.setVertexList(3, nullptr);
    // Starts with a valid box so that an unwanted write would show: a failed measurement must
    // leave the caller's extents alone.
    KtGeExtents3d ext(KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6));
    EXPECT_FALSE(record.calExtents(ext, PvGrMatrix3d()));
    EXPECT_DOUBLE_EQ(ext.minPoint().x, 1.0);
    EXPECT_DOUBLE_EQ(ext.maxPoint().z, 6.0);

    EXPECT_TRUE(record.draw(scene.info));
    const auto out = scene.renderer.outputs();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].op, "fill");
    // With no points to add, the extents stay inverted, the minimum at 1e20 above the maximum at
    // -1e20. That marks them as empty, so a receiver must not take them for a real box.
    EXPECT_DOUBLE_EQ(out[0].extents.minPoint().x, 1e20);
    EXPECT_DOUBLE_EQ(out[0].extents.minPoint().z, 1e20);
    EXPECT_DOUBLE_EQ(out[0].extents.maxPoint().y, -1e20);
}

TEST(PvDoFillHatchRecord, CalExtentsAppliesThePlacementFirst)
{
    auto record = fillRecord();
    record->setPlacement(fillMatrix(2, 0));
    KtGeExtents3d ext;
    EXPECT_TRUE(record->calExtents(ext, fillMatrix(1, 5)));
    EXPECT_DOUBLE_EQ(ext.minPoint().x, 5.0);
    // The far point 30 is doubled by the placement and then moved by 5, giving 65. The other order
    // would give 70.
    EXPECT_DOUBLE_EQ(ext.maxPoint().x, 65.0);
    EXPECT_DOUBLE_EQ(ext.maxPoint().y, 20.0);

    // The builder of the plan modes measures with the inverse of the placement: world again.
    KtGeExtents3d world;
    const PvGrMatrix3d placement = fillMatrix(2, 7);
    record->setPlacement(placement);
    // The placement takes 30 to 67 and its inverse brings it back to 30. The checks allow a tiny
    // tolerance because the inverse is computed in floating point.
    EXPECT_TRUE(record->calExtents(world, PvGrMatrix3d(placement.m_matrix.inverse())));
    EXPECT_NEAR(world.minPoint().x, 0.0, 1e-12);
    EXPECT_NEAR(world.maxPoint().x, 30.0, 1e-12);
}

TEST(PvDoFillHatchRecord, PanOrZoomWithHatchesHiddenPaintsNothing)
{
    // Painting is suppressed when both conditions meet, a pan in progress and hatches hidden for
    // it; either one alone still paints.
    const struct
    {
        const char *name;
        bool zoomDisplayHatch;
        bool panning;
        bool painted;
    } cases[] = {{"hidden during a pan", false, true, false},
                 {"shown during a pan", true, true, true},
                 {"hidden setting without a pan", false, false, true}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PvDoRecordScene scene(0);
        PvGsEnvironment env;
        env.zoomDisplayHatch = c.zoomDisplayHatch;
        env.panOrZoomActive = c.panning;
        scene.info.environment = &env;
        auto record = fillRecord();
        // A suppressed hatch still reports true, so the caller cannot tell it from a painted one
        // by the result.
        EXPECT_TRUE(record->draw(scene.info));
        EXPECT_EQ(scene.renderer.outputs().size(), c.painted ? 1u : 0u);
    }
}

TEST(PvDoFillHatchRecord, FillOutlinesDrawLoopsOfThreePointsAndAnswerTheLast)
{
    {
        PvDoRecordScene scene(2);
        // Replaces the scene's renderer so that the polylines return different answers. It needs
        // its device and a beginDraw of its own before the record draws with it.
        FillAlternatingRenderer renderer;
        renderer.setDevice(&scene.device);
        renderer.beginDraw(&scene.view);
        scene.info.renderer = &renderer;
        scene.info.fillOutlines = true;
        auto record = fillRecord();
        // Adds a fourth loop, which becomes the second one drawn and so receives the answer false.
        record->setVertexList(3, fillLoop({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}));
        // Drawn: the first loop (true) and the fourth (false); the second has 2 points and
        // the third is null.
        EXPECT_FALSE(record->draw(scene.info));
        const auto out = renderer.outputs();
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].op, "polyline");
        EXPECT_EQ(out[0].points.size(), 3u); // open: no closing point
        // The second point at x = 5 identifies the added loop; the first loop has 10 there.
        EXPECT_EQ(out[1].points[1].x, 5);
    }
    {
        PvDoRecordScene scene(2);
        scene.info.fillOutlines = true;
        PvDoFillHatchRecord record;
        record.setVertexList(2, fillLoop({{0, 0, 0}, {1, 1, 0}}));
        // The result starts as false and changes only when a loop is drawn, so a record with
        // nothing but short loops returns false.
        EXPECT_FALSE(record.draw(scene.info)); // no loop drawn
        EXPECT_TRUE(scene.renderer.outputs().empty());
    }
}

TEST(PvDoFillHatchRecord, GatesAndRendererlessDraws)
{
    auto record = fillRecord();
    PvDoRecordScene scene(0);
    scene.info.renderer = nullptr;
    EXPECT_FALSE(record->draw(scene.info));

    // The flag alone turns the answer from false to true: a gated record counts as handled, even
    // with no renderer.
    record->addFlag(kPvDoSelectionGeom);
    EXPECT_TRUE(record->draw(scene.info)); // gated out before the renderer is needed
}

TEST(PvDoFillHatchRecord, IsNeverSelectedAndLeavesTheMarker)
{
    auto record = fillRecord();
    // An arbitrary non-zero start value, so that a marker reset to 0 would be noticed.
    long long marker = 42;
    for (auto mode : {FillSel::kCrossing, FillSel::kInside}) {
        EXPECT_FALSE(record->isSelected(pvDoTestWindow(mode), PvGrMatrix3d(), marker));
        EXPECT_EQ(marker, 42);
    }
    // One loop has its own polyline test.
    EXPECT_TRUE(PvDoFillHatchRecord::oneCurIsSelected(pvDoTestWindow(FillSel::kCrossing),
                                                      PvGrMatrix3d(), marker, 3, record->loop(0)));
    // A hit by the single-loop test does write the marker, setting it to 0, in contrast to
    // isSelected above.
    EXPECT_EQ(marker, 0);
}

TEST(PvDoFillHatchRecord, ClearingTheLoopsKeepsDescriptionAndPlacement)
{
    auto record = fillRecord();
    record->setPlacement(fillMatrix(3, 0));
    // Removes the loop entries themselves, including the null one, so the count falls from 3 to 0.
    record->clearVertexListArray();
    EXPECT_EQ(record->loopCount(), 0);
    ASSERT_NE(record->fillOutInfo(), nullptr);
    EXPECT_STREQ(record->fillOutInfo()->gradientName, L"LINEAR");
    // Non-zero class bits mean the placement is still something other than the identity, here the
    // scale by 3.
    EXPECT_NE(record->placement().classBits(), 0u);
    KtGeExtents3d ext;
    // With the loops gone there is nothing to measure, although the description and placement
    // remain.
    EXPECT_FALSE(record->calExtents(ext, PvGrMatrix3d()));
}
