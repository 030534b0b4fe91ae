// Hatch regeneration through the world draw: when drawHatch draws, how boundary loops are
// sampled and joined, which loops the hatch style keeps, text boxes cut out of a fill, bridged
// gaps, the gradient's description and what a fill record receives.

#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtGeCircArc2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGePolyline2dWithBulge.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoFillHatchRecord.h"
#include "PvGiContextImpl.h"
#include "PvGiFillHatchRegenEngine.h"
#include "PvGiFixtureSupport.h"
#include "PvGiHatchFixture.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiPatternHatchRegenEngine.h"
#include "PvGsTestFakes.h"
#include "PvTagFillOutInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using HatchPoints = std::vector<KtGePoint2d>;

/// Loop type bit of a loop on the outside of the hatch.
constexpr int kHatchExternal = 1;

// Copies the points in order and adds no closing point. A caller that needs the first corner
// repeated must list it twice.
KtArray<KtGePoint2d> hatchArray(const HatchPoints &points)
{
    KtArray<KtGePoint2d> out;
    for (const KtGePoint2d &p : points)
        out.append(p);
    return out;
}

// Copies the loop out of the cache, so it can be compared as a plain vector with the expected
// points.
HatchPoints hatchPoints(const AUXI_HATCH::PvGiPointLoop &loop)
{
    return HatchPoints(loop.begin(), loop.end());
}

// The size check comes first because the loop below indexes both vectors by the expected size. A
// failed ASSERT leaves only this helper, so the calling test runs on after it.
void hatchExpectPoints(const HatchPoints &actual, const HatchPoints &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(actual[i].isEqualTo(expected[i]))
                << i << ": (" << actual[i].x << ", " << actual[i].y << ")";
}

/// An edge loop of line segments through the points, in order, without closing it.
void hatchAppendLines(KtDbHatch &hatch, int loopType, const HatchPoints &points)
{
    // The edges travel as untyped pointers, so the two arrays must stay parallel: entry i of types
    // says what entry i of edges points to.
    KtArray<void *> edges;
    KtArray<int> types;
    // Written as i + 1 < size so that an empty list gives no segment; size() - 1 would wrap round
    // to a huge unsigned number. Five points give four segments.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        edges.append(new KtGeLineSeg2d(points[i], points[i + 1]));
        types.append(KtDbHatch::kLine);
    }
    ASSERT_EQ(hatch.appendLoop(loopType, edges, types), Tavo::eOk);
}

// The four corners without a repeated first one. Wherever a test expects five points for this
// square, the fifth is the closing point added on the way to the fill.
const HatchPoints kHatchSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

/// A solid hatch in a drawing, a plan view and the world draw regenerating into a display
/// object.
class PvGiHatchRegenEngineTest : public PvGiHatchFixture<PvGiWorldDrawImpl>
{
protected:
    // The last argument is what SetUp compares with isSolidFill(), so a pattern that does not load
    // as a solid fill stops the test before its body.
    PvGiHatchRegenEngineTest() : PvGiHatchFixture(KtDbHatch::kPreDefined, L"SOLID", true) {}

    /// The fill records of the display object.
    std::vector<PvDoFillHatchRecord *> fills()
    {
        // The pointers are borrowed from the display object. Tests that draw again empty the
        // object first and fetch the record anew.
        std::vector<PvDoFillHatchRecord *> out;
        for (PvDoDisplayRecord *r : PvGiFixtureSupport::geometryRecords(object))
            if (auto *fill = dynamic_cast<PvDoFillHatchRecord *>(r))
                out.push_back(fill);
        return out;
    }

    /// The one fill record drawn, or a failure.
    PvDoFillHatchRecord *drawOneFill()
    {
        // EXPECT is used here because gtest's ASSERT macros work only in functions returning void.
        // The result may therefore be null after a failure, and callers must check it before use.
        // All fills in the object are counted, so a test that draws repeatedly has to call
        // removeAllRecord() between draws.
        EXPECT_TRUE(worldDraw.drawHatch(hatch, nullptr));
        const std::vector<PvDoFillHatchRecord *> all = fills();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all[0];
    }

    /// An engine of the fill kind for the hatch, its loops linearised as hatchGenerate does.
    std::unique_ptr<PvGiFillHatchRegenEngine> linearised(double deviation = 1e-9)
    {
        auto engine =
                std::make_unique<PvGiFillHatchRegenEngine>(deviation, 1, 0.0, hatch, &worldDraw);
        // The answer is dropped on purpose: a loop left out by its flags answers -1, which is an
        // ordinary outcome here. Tests that care about the answer call LinearizePath again
        // themselves.
        for (int i = hatch->numLoops() - 1; i >= 0; --i)
            (void)engine->LinearizePath(i);
        return engine;
    }
};

// The answer of drawHatch says who is responsible for the hatch: false leaves the drawing to the
// caller, true means it has been dealt with, even if nothing was drawn.
TEST_F(PvGiHatchRegenEngineTest, DrawHatchAnswersForTheLayerTheFillModeAndAFailedRegeneration)
{
    ASSERT_EQ(hatch->appendLoop(kHatchExternal, hatchArray(kHatchSquare), KtArray<double>()),
              Tavo::eOk);
    // An unrelated line is drawn first, so that the object holds one record. Its survival or
    // removal shows whether a call to drawHatch touched the display object.
    const KtGePoint3d line[2] = {{0, 0, 0}, {5, 5, 0}};
    ASSERT_TRUE(worldDraw.polyline(2, line));
    const std::size_t before = PvGiFixtureSupport::geometryRecords(object).size();
    ASSERT_EQ(before, 1u);

    EXPECT_FALSE(worldDraw.drawHatch(nullptr, nullptr));

    // Fill mode off: the caller draws the hatch, nothing here is touched.
    ASSERT_EQ(db->setFillmode(false), Tavo::eOk);
    // The record count must stay at one: a refusal may not add a partial fill or remove the line
    // drawn earlier.
    EXPECT_FALSE(worldDraw.drawHatch(hatch, nullptr));
    EXPECT_EQ(PvGiFixtureSupport::geometryRecords(object).size(), before);
    ASSERT_EQ(db->setFillmode(true), Tavo::eOk);

    // The hatch's layer frozen in the view: handled here, and what was drawn is gone.
    PvGiLayerTraitsData frozen;
    frozen.flags |= PvGiLayerTraitsData::kFrozen;
    view.setLayer(hatch->layerId(), frozen);
    // Checked before the call, because the invalid extents expected afterwards prove a reset only
    // if they were valid until then.
    EXPECT_TRUE(worldDraw.currentExtents().isValidExtents());
    EXPECT_TRUE(worldDraw.drawHatch(hatch, nullptr));
    // The head is null, so the polyline drawn before the hatch went too, not just the hatch's own
    // output.
    EXPECT_EQ(object.getDisplyRecordHead(), nullptr);
    EXPECT_FALSE(worldDraw.currentExtents().isValidExtents());

    // The layer test of the traits refuses: the caller draws.
    worldDraw.subEntityTraits().setLayer(hatch->layerId());
    // The view still holds the frozen layer from the step above. What changes the answer from true
    // to false is that the layer has now been set on the traits as well.
    EXPECT_FALSE(worldDraw.drawHatch(hatch, nullptr));
}

// Follows one square from the hatch's 2d boundary to the 3d points of the record. The elevation
// supplies z, so corner (10, 10) must arrive as (10, 10, 2).
TEST_F(PvGiHatchRegenEngineTest, SolidHatchBecomesOneFillRecordInWorldCoordinates)
{
    ASSERT_EQ(hatch->setElevation(2.0), Tavo::eOk);
    ASSERT_EQ(hatch->appendLoop(kHatchExternal, hatchArray(kHatchSquare), KtArray<double>()),
              Tavo::eOk);
    PvDoFillHatchRecord *fill = drawOneFill();
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->loopCount(), 1);
    // Four corners give five points, since the loop in the record repeats its first point at the
    // end.
    ASSERT_EQ(fill->loopPointCount(0), 5);
    const HatchPoints expected = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(fill->loop(0)[i].isEqualTo(KtGePoint3d(expected[i].x, expected[i].y, 2.0)))
                << i;
    }
    ASSERT_NE(fill->fillOutInfo(), nullptr);
    EXPECT_EQ(fill->fillOutInfo()->kind, PvTagFillOutInfo::kSolid);
    // The record's extents went to the world draw's.
    EXPECT_TRUE(worldDraw.currentExtents().maxPoint().isEqualTo(KtGePoint3d(10, 10, 2)));
}

TEST_F(PvGiHatchRegenEngineTest, SamplePolylineEdgeEndsEveryLoopOnItsFirstVertex)
{
    const KtGePoint2d a(0, 0), b(4, 0), c(4, 3), d(0, 3);
    // The same tolerance that separates straight segments from arcs. The cases use it as a bulge
    // to sit exactly on the limit, and the arc below uses a value above it.
    const double tol = KtGeContext::gTol.vectorTol();

    // Without bulges each vertex gives one point. An open polyline has its last vertex replaced by
    // the first, so a, b, c, d becomes a, b, c, a; a closed one gets the first appended, making
    // five points. With bulges each segment writes both its ends, so three closed vertices give
    // three segments and six points, with the inner corners doubled.
    struct Case
    {
        const char *name;
        HatchPoints vertices;
        std::vector<double> bulges;
        bool closed;
        HatchPoints expected; // empty: compare the count only
        int count;
    } const cases[] = {
            {"open, no bulges", {a, b, c, d}, {}, false, {a, b, c, a}, 4},
            {"closed, no bulges", {a, b, c, d}, {}, true, {a, b, c, d, a}, 5},
            // With bulges every straight segment gives both ends.
            {"short bulge array", {a, b, c}, {0.0}, true, {a, b, b, c, c, a}, 6},
            {"bulge of the tolerance is straight", {a, b}, {tol, tol}, true, {a, b, b, a}, 4},
            // The closing segment's bulge is read only with as many bulges as vertices.
            {"one bulge short of the closing one", {a, b, c}, {0, 0}, true, {a, b, b, c, c, a}, 6},
            // Coincident vertices make no arc: the segment stays straight and nothing throws.
            {"bulged segment of coincident vertices",
             {a, b, b},
             {0, 1, 0},
             true,
             {a, b, b, b, b, a},
             6},
    };

    // The arc setter refuses coincident ends by throwing.
    EXPECT_ANY_THROW(KtGeCircArc2d().set(b, b, 1.0, false));
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        PvGiFillHatchRegenEngine engine(1e-9, 1, 0.0, hatch, &worldDraw);
        KtGePolyline2dWithBulge polyline(hatchArray(k.vertices));
        // Bulges are appended one at a time because the array may be shorter than the vertex list;
        // several cases depend on exactly that.
        for (double bulge : k.bulges)
            polyline.mBulges.append(bulge);
        polyline.mClosed = k.closed;
        // A loop has to be started in the cache before sampling, as the sampled points are read
        // back from the cache's current loop.
        AUXI_HATCH::PvGiPolyCache &cache = engine.loopCache();
        (void)cache.StartNewPoly();
        // Neither 0 nor -1, the two answers the engine gives in this test, so a call that throws
        // before assigning cannot pass for either.
        int result = -2;
        EXPECT_NO_THROW(result = engine.SamplePolylineEdge(polyline, &cache));
        EXPECT_EQ(result, 0);
        hatchExpectPoints(hatchPoints(*cache.current()), k.expected);
    }

    // A bulge just above the tolerance becomes an arc of sampled points.
    PvGiFillHatchRegenEngine engine(1e-9, 1, 0.0, hatch, &worldDraw);
    KtGePolyline2dWithBulge arc(hatchArray({a, b}));
    arc.mBulges.append(2 * tol + 1e-3);
    arc.mClosed = false;
    (void)engine.loopCache().StartNewPoly();
    EXPECT_EQ(engine.SamplePolylineEdge(arc, &engine.loopCache()), 0);
    // A straight segment between a and b would give just two points, so more than two shows that
    // the arc branch was taken.
    EXPECT_GT(engine.loopCache().current()->length(), 2);

    KtGePolyline2dWithBulge empty;
    // A polyline without vertices has no first point to end on and is answered with -1.
    EXPECT_EQ(engine.SamplePolylineEdge(empty, &engine.loopCache()), -1);
}

TEST_F(PvGiHatchRegenEngineTest, CurvesAreSampledAsTheWorldDrawCountsArcs)
{
    PvGiHatchRegenEngine engine(1e-9, 1, 0.0, hatch, &worldDraw);
    const KtGeLineSeg2d line(KtGePoint2d(0, 0), KtGePoint2d(100, 0));
    // A line needs only its two ends, whatever its length; 100 units still give 2.
    EXPECT_EQ(engine.GetNumSampleOfCurve(&line), 2);
    const KtGeCircArc2d arc(KtGePoint2d(0, 0), 50.0, 0.0, 3.0);
    // Compared with the world draw's own count for the same angles and radius instead of a fixed
    // number, so the test holds if the arc resolution changes, as long as both sides agree.
    EXPECT_EQ(engine.GetNumSampleOfCurve(&arc),
              worldDraw.GetNumSampleOfCurve(KtGe::kEllipArc2d, 0.0, 3.0, 50.0));

    // The pattern engine shares the base's loops and sampling.
    PvGiPatternHatchRegenEngine pattern(1e-9, 1, 0.0, hatch, &worldDraw);
    EXPECT_EQ(pattern.GetNumSampleOfCurve(&line), 2);
    EXPECT_EQ(pattern.getWorldDraw(), &worldDraw);
}

// The first vertex must set both corners of the extents. Had they started at the origin, the
// minimum after (3, -2) would be (0, -2) and the maximum (3, 0).
TEST_F(PvGiHatchRegenEngineTest, TrackedExtentsStartAtTheFirstVertexAfterClear)
{
    PvGiPatternHatchRegenEngine engine(1e-9, 1, 0.0, hatch, &worldDraw);
    engine.Clear();
    engine.setExtentsTracking(true);
    AUXI_HATCH::PvGiPolyCache &cache = engine.loopCache();
    (void)cache.StartNewPoly();
    (void)engine.AddVertex(KtGePoint2d(3, -2), &cache);
    EXPECT_TRUE(engine.extentsMin().isEqualTo(KtGePoint2d(3, -2)));
    EXPECT_TRUE(engine.extentsMax().isEqualTo(KtGePoint2d(3, -2)));
    (void)engine.AddVertex(KtGePoint2d(-1, 5), &cache);
    // Each coordinate is tracked on its own: the minimum takes x from the second vertex and y from
    // the first, the maximum the other way round.
    EXPECT_TRUE(engine.extentsMin().isEqualTo(KtGePoint2d(-1, -2)));
    EXPECT_TRUE(engine.extentsMax().isEqualTo(KtGePoint2d(3, 5)));

    // Without a clip boundary the loops stay as they are.
    EXPECT_TRUE(engine.xclipBoundary());
    // The answer true alone does not show that the loop survived, so its count, length and first
    // point are checked too.
    ASSERT_EQ(cache.count(), 1);
    EXPECT_EQ(cache.poly(0).length(), 2);
    EXPECT_TRUE(cache.poly(0)[0].isEqualTo(KtGePoint2d(3, -2)));
}

// One gap lies on each side of the tolerance 1e-6. At 5e-7 the end moves onto the start; at 2e-6
// the last point must not become the start, neither by snapping nor by an appended closing point.
TEST(PvGiHatchPolyCache, MakeClosedSnapsAnEndWithinTheTolerance)
{
    for (const double gap : {5e-7, 2e-6}) {
        SCOPED_TRACE(gap);
        AUXI_HATCH::PvGiPolyCache cache;
        (void)cache.StartNewPoly();
        cache.current()->push_back(KtGePoint2d(0, 0));
        cache.current()->push_back(KtGePoint2d(1, 0));
        cache.current()->push_back(KtGePoint2d(gap, 0));
        cache.MakeClosed(1e-6);
        // Compared exactly, because a comparison with a tolerance could take the unsnapped end for
        // the start as well.
        EXPECT_EQ(cache.current()->last().x == 0.0, gap < 1e-6);
    }
}

// Five loops go in, and their index is the order of appending: external 0, outermost 1, plain 2,
// not closed 3, duplicate 4. The last two never count, so the normal style keeps three, the outer
// style the first two and the ignore style just the external one.
TEST_F(PvGiHatchRegenEngineTest, HatchStyleKeepsLoopsByTheirFlags)
{
    const int external = kHatchExternal | KtDbHatch::kPolyline;
    const int outermost = KtDbHatch::kOutermost | KtDbHatch::kPolyline;
    ASSERT_EQ(hatch->appendLoop(external, hatchArray(kHatchSquare), KtArray<double>()), Tavo::eOk);
    ASSERT_EQ(hatch->appendLoop(outermost, hatchArray({{2, 2}, {8, 2}, {8, 8}, {2, 8}}),
                                KtArray<double>()),
              Tavo::eOk);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kPolyline, hatchArray({{4, 4}, {6, 4}, {6, 6}}),
                                KtArray<double>()),
              Tavo::eOk);
    // Loops left out by their type flags: not closed and not derived, or a duplicate.
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kNotClosed, hatchArray(kHatchSquare), KtArray<double>()),
              Tavo::eOk);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kDuplicate, hatchArray(kHatchSquare), KtArray<double>()),
              Tavo::eOk);

    const struct
    {
        KtDbHatch::HatchStyle style;
        int loops;
    } cases[] = {{KtDbHatch::kNormal, 3}, {KtDbHatch::kOuter, 2}, {KtDbHatch::kIgnore, 1}};

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        ASSERT_EQ(hatch->setHatchStyle(c.style), Tavo::eOk);
        // Each style draws the same hatch again, and drawOneFill expects exactly one fill in the
        // object.
        ASSERT_TRUE(object.removeAllRecord());
        PvDoFillHatchRecord *fill = drawOneFill();
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->loopCount(), c.loops);
    }
    auto engine = linearised();
    // A left-out loop and an index past the end get the same answer, so -1 alone does not tell a
    // caller which of them it met.
    EXPECT_EQ(engine->LinearizePath(3), -1);
    EXPECT_EQ(engine->LinearizePath(4), -1);
    EXPECT_EQ(engine->LinearizePath(5), -1) << "no such loop";
}

// The box spans x from 8 to 12 and the square ends at x = 10, so only the part from 8 to 10 is cut
// away, between y = 4 and y = 6.
TEST_F(PvGiHatchRegenEngineTest, FourLineTextBoxIsCutOutOfTheFill)
{
    ASSERT_EQ(hatch->appendLoop(kHatchExternal | KtDbHatch::kPolyline, hatchArray(kHatchSquare),
                                KtArray<double>()),
              Tavo::eOk);
    // A box over the right edge of the square.
    hatchAppendLines(*hatch, KtDbHatch::kTextbox, {{8, 4}, {12, 4}, {12, 6}, {8, 6}, {8, 4}});
    {
        // Linearising only sorts the loops: the box waits in a cache of its own and the square is
        // still whole. The cut shows up in the record drawn below.
        auto engine = linearised();
        EXPECT_EQ(engine->textBoxCache().count(), 1);
        EXPECT_EQ(engine->loopCache().count(), 1);
    }
    PvDoFillHatchRecord *fill = drawOneFill();
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->loopCount(), 1);
    // The square with a notch: eight corners, the first repeated.
    ASSERT_EQ(fill->loopPointCount(0), 9);
    // The inner corner is searched for at every index, so the test does not depend on where the
    // cut loop starts or which way it runs.
    bool notch = false;
    for (int i = 0; i < 9; ++i)
        notch = notch || fill->loop(0)[i].isEqualTo(KtGePoint3d(8, 4, 0));
    EXPECT_TRUE(notch);
    EXPECT_TRUE(fill->loop(0)[0].isEqualTo(fill->loop(0)[8]));
}

// Only a text loop of four lines counts as a box to cut. Three lines or an arc are filled as an
// ordinary second loop. A box clear of the square is collected but cuts nothing, and one flagged
// as a text island reaches neither the box cache nor the fill.
TEST_F(PvGiHatchRegenEngineTest, OtherTextLoopsAndBoxesOutsideTheBoundaryLeaveTheFill)
{
    const HatchPoints outside = {{20, 20}, {30, 20}, {30, 25}, {20, 25}, {20, 20}};

    struct Case
    {
        const char *name;
        // A function rather than a list of points, since the cases differ in edge type and flags.
        // It runs after the boundary is appended, so the square stays loop 0.
        std::function<void(KtDbHatch &)> textLoop;
        int textBoxes;
        int fillLoops;
    } const cases[] = {
            {"three lines",
             [](KtDbHatch &h) {
                 // Four points, the last repeating the first, make three segments.
                 hatchAppendLines(h, KtDbHatch::kTextbox, {{2, 2}, {6, 2}, {6, 6}, {2, 2}});
             },
             0, 2},
            {"one arc",
             [](KtDbHatch &h) {
                 KtArray<void *> edges;
                 KtArray<int> types;
                 // A full circle: one edge that closes on itself.
                 edges.append(new KtGeCircArc2d(KtGePoint2d(5, 5), 2.0, 0.0, 6.283185307179586));
                 types.append(KtDbHatch::kCirArc);
                 ASSERT_EQ(h.appendLoop(KtDbHatch::kTextbox, edges, types), Tavo::eOk);
             },
             0, 2},
            {"box outside the boundary",
             [&](KtDbHatch &h) { hatchAppendLines(h, KtDbHatch::kTextbox, outside); }, 1, 1},
            {"text island box",
             [&](KtDbHatch &h) {
                 hatchAppendLines(h, KtDbHatch::kTextbox | KtDbHatch::kTextIsland, outside);
             },
             0, 1},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's hatch, so loops of the previous case must go first.
        // Removing index 0 until none is left avoids tracking how the indices shift.
        while (hatch->numLoops() > 0)
            ASSERT_EQ(hatch->removeLoopAt(0), Tavo::eOk);
        ASSERT_TRUE(object.removeAllRecord());
        ASSERT_EQ(hatch->appendLoop(kHatchExternal | KtDbHatch::kPolyline, hatchArray(kHatchSquare),
                                    KtArray<double>()),
                  Tavo::eOk);
        c.textLoop(*hatch);
        EXPECT_EQ(linearised()->textBoxCache().count(), c.textBoxes);
        PvDoFillHatchRecord *fill = drawOneFill();
        ASSERT_NE(fill, nullptr);
        ASSERT_EQ(fill->loopCount(), c.fillLoops);
        // The square, drawn first, keeps its corners.
        EXPECT_EQ(fill->loopPointCount(0), 5);
    }
}

// Checks how single edges are chained into one loop when their ends do not simply follow on, and
// that a break too wide to join is recorded in gapFlag.
TEST_F(PvGiHatchRegenEngineTest, EdgesAreJoinedTurnedRoundOrBridged)
{
    // An edge starting 0.000005 from the last point is joined there with a single point. One whose
    // far end meets the last point is turned round. If it meets the loop's start instead, the
    // points so far are reversed: (0, 0), (10, 0) becomes (10, 0), (0, 0) and then goes on to (0,
    // 10). A start 0.001 away is too far, so both points are kept and a straight bridge joins
    // them.
    struct Case
    {
        const char *name;
        std::vector<std::pair<KtGePoint2d, KtGePoint2d>> lines;
        HatchPoints expected;
        bool gap;
    } const cases[] = {
            {"continued within 1e-5",
             {{{0, 0}, {10, 0}}, {{10, 0.000005}, {10, 10}}, {{10, 10}, {0, 0}}},
             {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
             false},
            {"reversed edge",
             {{{0, 0}, {10, 0}}, {{10, 10}, {10, 0}}, {{10, 10}, {0, 0}}},
             {{0, 0}, {10, 0}, {10, 10}, {0, 0}},
             false},
            {"edge meeting the start",
             {{{0, 0}, {10, 0}}, {{0, 10}, {0, 0}}, {{0, 10}, {10, 0}}},
             {{10, 0}, {0, 0}, {0, 10}, {10, 0}},
             false},
            {"gap of 1e-3",
             {{{0, 0}, {10, 0}}, {{10, 0.001}, {10, 10}}, {{10, 10}, {0, 0}}},
             {{0, 0}, {10, 0}, {10, 0.001}, {10, 10}, {0, 0}},
             true},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        while (hatch->numLoops() > 0)
            ASSERT_EQ(hatch->removeLoopAt(0), Tavo::eOk);
        KtArray<void *> edges;
        KtArray<int> types;
        for (const auto &l : c.lines) {
            edges.append(new KtGeLineSeg2d(l.first, l.second));
            types.append(KtDbHatch::kLine);
        }
        ASSERT_EQ(hatch->appendLoop(kHatchExternal, edges, types), Tavo::eOk);
        // A new engine for each case, so that neither loops nor the gap flag carry over from the
        // one before.
        auto engine = linearised();
        ASSERT_EQ(engine->loopCache().count(), 1);
        hatchExpectPoints(hatchPoints(engine->loopCache().poly(0)), c.expected);
        EXPECT_EQ(engine->gapFlag(), c.gap);

        // A bridged loop reaches the fill with its first point appended once more.
        ASSERT_TRUE(object.removeAllRecord());
        PvDoFillHatchRecord *fill = drawOneFill();
        ASSERT_NE(fill, nullptr);
        ASSERT_EQ(fill->loopCount(), 1);
        // The gap case has five linearised points and so six in the record; the other cases keep
        // their four.
        EXPECT_EQ(fill->loopPointCount(0), static_cast<int>(c.expected.size()) + (c.gap ? 1 : 0));
    }
}

TEST_F(PvGiHatchRegenEngineTest, LoopsAreClosedBeyondTheDeviationAndShortOnesDropped)
{
    // An open run of three lines: its end lies 10 from its start.
    hatchAppendLines(*hatch, kHatchExternal, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The end (0, 10) lies 10 from the start. That exceeds a deviation of 1e-3, so a closing point
    // makes five; with a deviation of 100 the ends count as meeting and the four points stay.
    EXPECT_EQ(linearised(1e-3)->loopCache().poly(0).length(), 5);
    EXPECT_EQ(linearised(100.0)->loopCache().poly(0).length(), 4);

    // Two lines there and back make no area.
    ASSERT_EQ(hatch->removeLoopAt(0), Tavo::eOk);
    hatchAppendLines(*hatch, kHatchExternal, {{0, 0}, {10, 0}, {0, 0}});
    auto engine = linearised();
    // The dropped loop is taken out of the cache altogether, which leaves no current loop. Code
    // that reads current() after linearising has to expect null.
    EXPECT_EQ(engine->loopCache().count(), 0);
    EXPECT_EQ(engine->loopCache().current(), nullptr);
    // Nothing to fill: the record is not made and nothing leaks.
    EXPECT_TRUE(worldDraw.drawHatch(hatch, nullptr));
    EXPECT_TRUE(fills().empty());
}

TEST_F(PvGiHatchRegenEngineTest, GradientReachesTheRendererWithItsShiftTruncated)
{
    // A fatal failure inside the helper would return from the helper only; this wrapper ends the
    // test as well, before a hatch that is not a gradient gets drawn.
    ASSERT_NO_FATAL_FAILURE(pvGiMakeLinearGradient(hatch));
    ASSERT_EQ(hatch->setGradientAngle(0.5), Tavo::eOk);
    ASSERT_EQ(hatch->appendLoop(kHatchExternal, hatchArray(kHatchSquare), KtArray<double>()),
              Tavo::eOk);
    // The shift is a float on the hatch and a whole number in the fill's description. It is cut
    // off, not rounded: 0.7 becomes 0, and only 1.0 gives 1.
    for (const auto &c : {std::make_pair(0.7f, 0), std::make_pair(1.0f, 1)}) {
        SCOPED_TRACE(c.first);
        ASSERT_EQ(hatch->setGradientShift(c.first), Tavo::eOk);
        ASSERT_TRUE(object.removeAllRecord());
        PvDoFillHatchRecord *fill = drawOneFill();
        ASSERT_NE(fill, nullptr);
        const PvTagFillOutInfo *info = fill->fillOutInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, PvTagFillOutInfo::kGradient);
        EXPECT_EQ(info->shift, c.second);
        EXPECT_DOUBLE_EQ(info->angle, 0.5);
        ASSERT_NE(info->gradientName, nullptr);
        EXPECT_STREQ(info->gradientName, L"LINEAR");
        ASSERT_EQ(info->colorCount, 2);
        // The second of the two colours the helper set is pure blue, so this also shows that the
        // order of the colours is kept.
        EXPECT_EQ(info->colors[1].blue(), 255);
    }

    // The colour reader replaces what the caller held, and refuses a plain fill.
    KtCmColor *held = new KtCmColor[3];
    // Starts at 3 to match the array held, so the 2 read back must come from the hatch.
    int count = 3;
    EXPECT_TRUE(PvGiFuncForHatchRegen::get_trueClrStream(hatch, &held, &count));
    EXPECT_EQ(count, 2);
    ASSERT_EQ(hatch->setHatchObjectType(KtDbHatch::kHatchObject), Tavo::eOk);
    // The refusal also clears the output: the pointer becomes null and the count 0, so no colours
    // of the earlier call remain for the caller to read or free.
    EXPECT_FALSE(PvGiFuncForHatchRegen::get_trueClrStream(hatch, &held, &count));
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(count, 0);
    // An arbitrary start value: a null hatch must leave it alone, while the hatch, a plain one
    // since the type change above, must set it to 0.
    int kind = 7;
    PvGiFuncForHatchRegen::get_IsGra(nullptr, kind);
    EXPECT_EQ(kind, 7);
    PvGiFuncForHatchRegen::get_IsGra(hatch, kind);
    EXPECT_EQ(kind, 0);
}

TEST_F(PvGiHatchRegenEngineTest, HatchOutWithoutDisplayObjectFreesWhatItIsGiven)
{
    // Takes away the object SetUp pushed, so hatchOut has nowhere to put a record.
    worldDraw.popCurrentDisplayObject();
    PvVector<KtGePoint3d *> loops;
    PvVector<int> counts;
    // Nothing in the test deletes the points or the fill information: hatchOut takes them over
    // even when it draws nothing. Both vectors must come back empty, so that the caller keeps no
    // pointer to them.
    loops.push_back(new KtGePoint3d[3]);
    counts.push_back(3);
    worldDraw.hatchOut(loops, counts, new PvTagFillOutInfo);
    EXPECT_TRUE(loops.isEmpty());
    EXPECT_TRUE(counts.isEmpty());
    // Pushed again because TearDown pops once; each pop needs its push.
    worldDraw.pushCurrentDisplayObject(&object);
    EXPECT_TRUE(fills().empty());
}

} // namespace
