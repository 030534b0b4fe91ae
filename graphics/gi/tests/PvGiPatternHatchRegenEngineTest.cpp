// Pattern hatches regenerated through the world draw: the scan lines of each family cut into
// spans by the boundary and the text boxes, dashes laid from the line point, the failures that
// empty the hatch, the segment's ways out of the world draw, the hatch-evaluation world draw,
// and the transformed patterns of a real drawing staying inside their boundaries.

#include "PvGiPatternHatchRegenEngine.h"

#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeBoundBlock2d.h"
#include "KtGeCircArc2d.h"
#include "KtGeExtents2d.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtHatchPatternLine.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoDrawingTestSupport.h"
#include "PvDoManager.h"
#include "PvGiContextImpl.h"
#include "PvGiFixtureSupport.h"
#include "PvGiHatchFixture.h"
#include "PvGiLinetypeEngineImpl.h"
#include "PvGiRealDrawingSupport.h"
#include "PvGiWorldDrawImplForHatchEvaluate.h"
#include "PvGiWorldDrawImplForHide.h"
#include "PvGsManagerImpl.h"
#include "PvGsTestFakes.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kPatternTol = 1e-9;
// Loop types for appendLoop. Loops of the first type bound the hatch; those of the second are cut
// out of it and do not make a boundary by themselves.
constexpr int kPatternExternal = 1;
constexpr int kPatternTextbox = 8;

struct PatternSegment
{
    KtGePoint3d start, end;

    double length() const { return start.distanceTo(end); }
};

/// Writes records as the world draw does and keeps every line handed to polylineOut.
class PatternRecordingDraw : public PvGiWorldDrawImpl
{
public:
    void polylineOut(int count, const KtGePoint3d *points) override
    {
        // Takes down two-point lines only, then lets the base write its record, so the segment
        // list and the record count of the object can be checked against each other.
        if (count == 2)
            segments.push_back({points[0], points[1]});
        PvGiWorldDrawImpl::polylineOut(count, points);
    }

    // Grows over all draws and is not emptied by a failing hatch. A test that draws twice clears
    // it in between, and a test of failure can still see what had been drawn before.
    std::vector<PatternSegment> segments;
};

/// A hidden-line world draw that tells which output stage a segment took.
class PatternHideDraw : public PvGiWorldDrawImplForHide
{
public:
    // Neither override calls the base, so no records are written and the object needs no view or
    // display object; the two members alone tell which stage was used.
    void polylineOut(int, const KtGePoint3d *) override { ++plain; }

    void polylineOutForHide(int count, const KtGePoint3d *points) override
    {
        if (count == 2)
            hidden.push_back({points[0], points[1]});
    }

    int plain = 0;
    std::vector<PatternSegment> hidden;
};

/// A linetype engine that draws (or declines) what it is given.
class PatternLinetypeEngine : public PvGiLinetypeEngineImpl
{
public:
    using PvGiLinetypeEngineImpl::tessellate;

    // The result decides the caller's next step: true means that the line has been drawn, false
    // that the caller has to draw it plainly. The using declaration keeps this overload from
    // hiding the base's others.
    bool tessellate(bool, bool, int count, const KtGePoint3d *, PvGiWorldDrawImpl *,
                    const KtDbLinetypeTableRecord *, double scale, const KtGeVector3d *) override
    {
        ++calls;
        lastCount = count;
        lastScale = scale;
        return draws;
    }

    bool draws = true;
    int calls = 0;
    int lastCount = 0;
    double lastScale = 0.0;
};

// The angle is in radians. The offset leads from one line to the next in the axes of the hatch
// plane, not along the line: a vertical family one unit apart has offset (1, 0) or (-1, 0).
// Positive dashes are drawn, negative ones are gaps, and no dashes means a continuous line.
KtHatchPatternLine patternLine(double angle, KtGePoint2d base, KtGeVector2d offset,
                               std::vector<double> dashes = {})
{
    KtHatchPatternLine line;
    line.mAngle = angle;
    line.mBasePoint = base;
    line.mOffset = offset;
    for (double d : dashes)
        line.mDashes.append(d);
    return line;
}

// The first point is not repeated at the end; the loops built from such rings are closed all the
// same.
KtArray<KtGePoint2d> patternRing(std::initializer_list<KtGePoint2d> points)
{
    KtArray<KtGePoint2d> out;
    for (const KtGePoint2d &p : points)
        out.append(p);
    return out;
}

KtArray<KtGePoint2d> patternBox(double x0, double y0, double x1, double y1)
{
    return patternRing({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

/// A user-defined pattern hatch in a drawing, a plan view and the world draw regenerating into
/// a display object; the tests set the placed pattern lines themselves.
class PvGiPatternHatchRegenEngineTest : public PvGiHatchFixture<PatternRecordingDraw>
{
protected:
    PvGiPatternHatchRegenEngineTest() : PvGiHatchFixture(KtDbHatch::kUserDefined, L"_USER", false)
    {}

    // Reaches the implementation object behind the hatch, where the placed pattern lines and the
    // stored hatch lines are held.
    KtDbHatchImp *imp() const
    {
        return static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch));
    }

    void setLines(std::initializer_list<KtHatchPatternLine> lines)
    {
        // Replaces the placed lines in the implementation object, bypassing the pattern
        // definition. The old ones must go first, since push_back would add to them.
        PvVector<KtHatchPatternLine> &held = imp()->patternLines();
        held.setLogicalLength(0);
        for (const KtHatchPatternLine &line : lines)
            held.push_back(line);
    }

    void addLoop(int type, const KtArray<KtGePoint2d> &points)
    {
        // The empty bulge array makes all sides straight. A failing ASSERT leaves just this
        // helper, not the test that called it.
        ASSERT_EQ(hatch->appendLoop(type, points, KtArray<double>()), Tavo::eOk);
    }

    /// An engine with the hatch's loops linearised as the world draw's hatch helper does.
    std::unique_ptr<PvGiPatternHatchRegenEngine> linearised()
    {
        // Runs the engine without drawHatch, because drawHatch returns true even for a hatch that
        // was emptied, while Generate gives the code itself. Generate is left to the caller.
        auto engine = std::make_unique<PvGiPatternHatchRegenEngine>(1e-3, 1, hatch->elevation(),
                                                                    hatch, &worldDraw);
        // Both caches are emptied before the loops go in, so that boundary loops and text boxes
        // are those the hatch has now.
        engine->loopCache().Clear();
        engine->textBoxCache().Clear();
        for (int i = hatch->numLoops() - 1; i >= 0; --i)
            (void)engine->LinearizePath(i);
        return engine;
    }

    // Counts what the display object holds at this moment, which can drop back to 0, unlike the
    // list of segments.
    std::size_t recordCount() { return PvGiFixtureSupport::geometryRecords(object).size(); }
};

TEST_F(PvGiPatternHatchRegenEngineTest, ContinuousFamilyGivesOneSegmentPerLineInsideTheSquare)
{
    addLoop(kPatternExternal, patternBox(0, 0, 10, 10));
    // Starting at 0.5 with a step of 1 puts lines at 0.5, 1.5 up to 9.5, ten in all and clear of
    // the horizontal sides.
    setLines({patternLine(0.0, {0, 0.5}, {0, 1})});
    ASSERT_TRUE(worldDraw.drawHatch(hatch, nullptr));

    ASSERT_EQ(worldDraw.segments.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        const PatternSegment &s = worldDraw.segments[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.length(), 10.0, kPatternTol);
        EXPECT_NEAR(s.start.y, 0.5 + double(i), kPatternTol);
        // The lower of the two x values is taken, as the direction of a segment is not part of
        // what is checked.
        EXPECT_NEAR(std::fmin(s.start.x, s.end.x), 0.0, kPatternTol);
    }
    EXPECT_EQ(recordCount(), 10u) << "one line record per segment";
}

// On y = 5 the lower side at each side vertex then ends on the line without crossing it, and the
// upper side crosses once: two crossings, one span of 10. Counting a vertex for both sides or for
// neither would upset the pairing of entries and exits.
TEST_F(PvGiPatternHatchRegenEngineTest, VertexOnAHatchLineCountsAsBelowIt)
{
    // A diamond whose side vertices lie on the line y = 5 and whose bottom vertex on y = 0.
    addLoop(kPatternExternal, patternRing({{5, 0}, {10, 5}, {5, 10}, {0, 5}}));
    setLines({patternLine(0.0, {0, 0}, {0, 1})});
    ASSERT_TRUE(worldDraw.drawHatch(hatch, nullptr));

    bool middle = false;
    for (const PatternSegment &s : worldDraw.segments) {
        const double y = s.start.y;
        // Half the diamond's width at height y: 3 at y = 3, so x must stay within 2 to 8. At the
        // top and bottom vertices it is 0, which leaves room for no more than a point.
        const double halfWidth = 5.0 - std::fabs(y - 5.0);
        EXPECT_LE(std::fabs(s.start.x - 5.0), halfWidth + 1e-5) << y;
        EXPECT_LE(std::fabs(s.end.x - 5.0), halfWidth + 1e-5) << y;
        if (std::fabs(y - 5.0) < kPatternTol) {
            middle = true;
            EXPECT_NEAR(s.length(), 10.0, 1e-5);
        }
    }
    // Without this flag the test would also pass if the line at y = 5 had been lost altogether.
    EXPECT_TRUE(middle) << "the line through both side vertices spans the diamond";
}

TEST_F(PvGiPatternHatchRegenEngineTest, DashesStartAtWholePeriodsFromTheLinePoint)
{
    addLoop(kPatternExternal, patternBox(0, 0, 10, 4));
    // The line points move along the lines from one line to the next.
    setLines({patternLine(0.0, {0.3, 0.5}, {0.2, 1}, {0.5, -0.25})});
    ASSERT_TRUE(worldDraw.drawHatch(hatch, nullptr));
    ASSERT_FALSE(worldDraw.segments.empty());
    for (const PatternSegment &s : worldDraw.segments) {
        // The line number is recovered from the height: y = 2.5 gives k = 2 and a line point at
        // 0.7. Dashes then start at 0.7, 1.45 and so on, and one period back at -0.05.
        const double k = std::round(s.start.y - 0.5);
        const double from = s.start.x - (0.3 + 0.2 * k);
        const double periods = from / 0.75;
        SCOPED_TRACE(s.start.x);
        EXPECT_LE(s.length(), 0.5 + kPatternTol);
        // A dash that begins left of the box is cut and starts at x = 0, off the period, like the
        // one from -0.05 that is left with 0 to 0.45. Such starts are passed over.
        if (s.start.x > kPatternTol)
            EXPECT_NEAR(periods, std::round(periods), 1e-9) << "a dash starts on a period";
        EXPECT_LE(s.end.x, 10.0 + kPatternTol);
    }
}

TEST_F(PvGiPatternHatchRegenEngineTest, TextBoxesCutTheirSpansOut)
{
    addLoop(kPatternExternal, patternBox(0, 0, 10, 10));
    addLoop(kPatternTextbox, patternBox(4, 4, 6, 6));       // mid-span
    addLoop(kPatternTextbox, patternBox(8, 6.3, 11, 6.7));  // over a span's end
    addLoop(kPatternTextbox, patternBox(-1, 8.3, 11, 8.7)); // over a whole span
    setLines({patternLine(0.0, {0, 0.5}, {0, 1})});
    ASSERT_TRUE(worldDraw.drawHatch(hatch, nullptr));

    std::vector<std::vector<double>> spans(10);
    for (const PatternSegment &s : worldDraw.segments) {
        const int k = int(std::floor(s.start.y));
        ASSERT_TRUE(k >= 0 && k < 10);
        // Each segment adds its low and high end, so a line in two pieces reads {0, 4, 6, 10}. The
        // comparison relies on the pieces of a line arriving from left to right.
        spans[k].push_back(std::fmin(s.start.x, s.end.x));
        spans[k].push_back(std::fmax(s.start.x, s.end.x));
    }
    const std::vector<double> whole = {0, 10};
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        std::vector<double> expected = whole;
        if (k == 4 || k == 5)
            expected = {0, 4, 6, 10};
        else if (k == 6)
            expected = {0, 8};
        else if (k == 8)
            expected = {};
        // A fatal check, because the loop after it indexes the spans by the expected size.
        ASSERT_EQ(spans[k].size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(spans[k][i], expected[i], kPatternTol);
    }
}

// The period is 4e-7 + 4e-7 = 8e-7. Such a line is skipped and counts as no failure, unlike the
// families further down that empty the whole hatch.
TEST_F(PvGiPatternHatchRegenEngineTest, PatternLineTooShortToDashIsLeftOutAlone)
{
    addLoop(kPatternExternal, patternBox(0, 0, 10, 10));
    // The first line's period lies below 1e-6; the vertical family after it is still drawn.
    setLines({patternLine(0.0, {0, 0.5}, {0, 1}, {4e-7, -4e-7}),
              patternLine(M_PI / 2, {0.5, 0}, {-1, 0})});
    ASSERT_TRUE(worldDraw.drawHatch(hatch, nullptr));
    // The vertical family steps by -1 from x = 0.5, away from the box, so its ten lines at 0.5 to
    // 9.5 have the numbers 0 to -9: lines are found on both sides of the base point.
    ASSERT_EQ(worldDraw.segments.size(), 10u);
    for (const PatternSegment &s : worldDraw.segments)
        EXPECT_NEAR(s.start.x, s.end.x, kPatternTol) << "vertical";
}

TEST_F(PvGiPatternHatchRegenEngineTest, DoubledUserPatternCrossesOnceWithItsSecondFamily)
{
    addLoop(kPatternExternal, patternBox(0, 0, 10, 10));
    // The hatch builds the crossing family itself: the two lines are drawn once each.
    ASSERT_EQ(hatch->setPatternSpace(1.0), Tavo::eOk);
    ASSERT_EQ(hatch->setPatternDouble(true), Tavo::eOk);
    // With both families already in the hatch, crossing them once more would give more than the 20
    // segments expected next, ten for each family.
    ASSERT_EQ(hatch->numPatternDefinitions(), 2);
    ASSERT_TRUE(worldDraw.drawHatch(hatch, nullptr));
    EXPECT_EQ(worldDraw.segments.size(), 20u);

    // A doubled user pattern holding only its first line gets the crossing family here.
    worldDraw.segments.clear();
    // The double flag is still set but only one placed line is left, so the engine has to supply
    // the perpendicular family; the ten vertical segments counted below are the proof.
    setLines({patternLine(0.0, {0, 0.5}, {0, 1})});
    ASSERT_TRUE(worldDraw.drawHatch(hatch, nullptr));
    ASSERT_EQ(worldDraw.segments.size(), 20u);
    int vertical = 0;
    for (const PatternSegment &s : worldDraw.segments)
        if (std::fabs(s.start.x - s.end.x) < kPatternTol) {
            ++vertical;
            EXPECT_NEAR(s.length(), 10.0, kPatternTol);
        }
    EXPECT_EQ(vertical, 10);
}

// Each case pairs a good vertical family with one that cannot be generated. The failure must take
// back the whole hatch, including the segments of the good family and whatever the object held
// before.
TEST_F(PvGiPatternHatchRegenEngineTest, FailingFamilyEmptiesTheHatch)
{
    // The height of 200 matters for the case with spacing 1e-3: it asks for about 200000 lines,
    // twice what a hatch may have.
    addLoop(kPatternExternal, patternBox(0, 0, 10, 200));

    struct Case
    {
        const char *name;
        KtHatchPatternLine line;
    } const cases[] = {
            {"offset along the lines", patternLine(0.0, {0, 0.5}, {2, 0})},
            {"no offset", patternLine(0.0, {0, 0.5}, {0, 0})},
            {"offset too short", patternLine(0.0, {0, 0.5}, {0, 1e-4})},
            {"more lines than segments allowed", patternLine(0.0, {0, 0}, {0, 1e-3})},
            {"dashes all gaps on a long span", patternLine(0.0, {0, 0.5}, {0, 1}, {-1e-3})},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGePoint3d line[2] = {{0, 0, 0}, {5, 5, 0}};
        // Puts a record into the object beforehand, so that the later count of 0 shows it was
        // emptied and not merely left untouched.
        ASSERT_TRUE(worldDraw.polyline(2, line));
        ASSERT_GT(recordCount(), 0u);
        // The good family stands first, so segments have already been drawn when the second one
        // fails.
        setLines({patternLine(M_PI / 2, {0.5, 0}, {1, 0}), c.line});
        // The pool count is static and carries over from earlier cases and tests, so it is
        // compared with its value before the run and not with a fixed number.
        const int poolBefore = PvGiPatternHatchRegenEngine::ms_nInstances;

        std::unique_ptr<PvGiPatternHatchRegenEngine> engine = linearised();
        EXPECT_EQ(engine->Generate(), 2109);
        EXPECT_TRUE(engine->usesSharedPool()) << "nothing allocated for the failing family";
        EXPECT_LE(PvGiPatternHatchRegenEngine::ms_nInstances, std::max(poolBefore, 200));

        // The return value does not report the failure: the hatch counts as handled, and the empty
        // object with its invalid extents is what shows it.
        EXPECT_TRUE(worldDraw.drawHatch(hatch, nullptr));
        EXPECT_EQ(recordCount(), 0u) << "what was drawn before the failure is gone too";
        EXPECT_FALSE(worldDraw.currentExtents().isValidExtents());
    }
}

// The limit applies to the hatch as a whole, not to one family: 100000 segments pass, and a single
// one from a second family tips it over.
TEST_F(PvGiPatternHatchRegenEngineTest, HundredThousandSegmentsAreDrawnAndOneMoreFails)
{
    addLoop(kPatternExternal, patternBox(0, 0, 1, 100));
    // 100000 lines of one crossing each, and a family of one line after them.
    const KtHatchPatternLine dense = patternLine(0.0, {0, 5e-4}, {0, 1e-3});
    // The next lines of this family lie 20 away from x = 0.5, outside a box that is 1 wide, so it
    // adds exactly one segment.
    const KtHatchPatternLine one = patternLine(M_PI / 2, {0.5, 0}, {-20, 0});

    setLines({dense});
    std::unique_ptr<PvGiPatternHatchRegenEngine> engine = linearised();
    ASSERT_EQ(engine->Generate(), 0);
    // Lines run from 0.0005 to 99.9995 in steps of 0.001, which makes 100000; the half step at the
    // start keeps them off the box's horizontal sides.
    EXPECT_EQ(engine->lineCount(), 100000);
    EXPECT_FALSE(engine->usesSharedPool()) << "dense families keep lines of their own";
    EXPECT_EQ(PvGiHatchRegenEngine::g_nTotalNumberOfLines, 100000);
    EXPECT_EQ(worldDraw.segments.size(), 100000u);

    worldDraw.segments.clear();
    setLines({dense, one});
    // A new engine is made after the lines have changed, with its loops linearised again.
    engine = linearised();
    EXPECT_EQ(engine->Generate(), 2109);
    EXPECT_EQ(worldDraw.segments.size(), 100000u) << "the 100001st is not drawn";
}

// The height 1e7 divided by the step 1e-3 gives line numbers near 1e10, beyond a 32-bit integer,
// whose limit is about 2.1e9. The box is 10 high, so 10000 lines are drawn.
TEST_F(PvGiPatternHatchRegenEngineTest, LinesFarFromTheirOriginKeepTheirPlaces)
{
    // Line indices of about 1e10 from the pattern's origin: the lines stay where the origin
    // and the offset put them.
    addLoop(kPatternExternal, patternBox(0, 1e7, 10, 1e7 + 10));
    setLines({patternLine(0.0, {0, 5e-4}, {0, 1e-3})});
    ASSERT_TRUE(worldDraw.drawHatch(hatch, nullptr));
    ASSERT_EQ(worldDraw.segments.size(), 10000u);
    // First, one in the middle and last: an error that grows with the line number would show at
    // the far end even if the first line were right.
    for (std::size_t i : {std::size_t(0), std::size_t(4321), std::size_t(9999)}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(worldDraw.segments[i].start.y, 1e7 + 5e-4 + 1e-3 * double(i), 1e-6);
        EXPECT_NEAR(worldDraw.segments[i].length(), 10.0, 1e-6);
    }
}

// Tells two outcomes apart: -1 when there is no boundary loop to fill, and 0, a success, when
// there is one but no line of the family meets it.
TEST_F(PvGiPatternHatchRegenEngineTest, BoundaryOfNoLoopOrMissingTheFamilyDrawsNothing)
{
    // Only a text box: no boundary loop.
    addLoop(kPatternTextbox, patternBox(0, 0, 10, 10));
    setLines({patternLine(0.0, {0, 0.5}, {0, 1})});
    EXPECT_EQ(linearised()->Generate(), -1);

    // Lines that miss the boundary draw nothing.
    addLoop(kPatternExternal, patternBox(0, 0, 10, 0.4));
    // The lines lie at 0.5 and then 100 apart, while the boundary ends at 0.4, so none of them
    // passes through it.
    setLines({patternLine(0.0, {0, 0.5}, {0, 100})});
    EXPECT_EQ(linearised()->Generate(), 0);
    EXPECT_TRUE(worldDraw.segments.empty());
}

// A segment first goes to the linetype engine if one is asked for. When that engine declines, or
// none is asked for, it goes to the plain output; the hidden-line world draw sends it to its own
// stage instead.
TEST_F(PvGiPatternHatchRegenEngineTest, SegmentTakesTheLinetypeTheClipOrTheHiddenLineStage)
{
    const KtGePoint3d a(0, 0, 0), b(3, 4, 0);

    PatternLinetypeEngine linetype;
    worldDraw.setLinetypeEngine(&linetype);
    EXPECT_TRUE(worldDraw.patternHatchSegment(a, b, true, nullptr, 2.5));
    EXPECT_EQ(linetype.calls, 1);
    EXPECT_EQ(linetype.lastCount, 2);
    EXPECT_EQ(linetype.lastScale, 2.5);
    EXPECT_TRUE(worldDraw.segments.empty()) << "drawn by the linetype";

    linetype.draws = false;
    EXPECT_TRUE(worldDraw.patternHatchSegment(a, b, true, nullptr, 1.0));
    EXPECT_EQ(worldDraw.segments.size(), 1u) << "declined: drawn plainly";
    EXPECT_TRUE(worldDraw.patternHatchSegment(a, b, false, nullptr, 1.0));
    // The count stays at 2 from the two earlier calls, so with the flag off the engine is not even
    // consulted.
    EXPECT_EQ(linetype.calls, 2) << "no linetype asked for";
    EXPECT_EQ(worldDraw.segments.size(), 2u);
    // The engine is a local of this test, while the world draw belongs to the fixture and outlives
    // it; the pointer must not remain.
    worldDraw.setLinetypeEngine(nullptr);

    PatternHideDraw hide;
    EXPECT_TRUE(hide.patternHatchSegment(a, b, false, nullptr, 1.0));
    EXPECT_EQ(hide.plain, 0);
    ASSERT_EQ(hide.hidden.size(), 1u);
    EXPECT_TRUE(hide.hidden[0].end.isEqualTo(b));
}

// This world draw stores the segments in the hatch in plane coordinates and draws nothing. The
// hatch faces down at elevation 3, so plane and world coordinates differ and a mix-up can be seen.
TEST_F(PvGiPatternHatchRegenEngineTest, EvaluationWorldDrawStoresSegmentsInTheHatchPlane)
{
    addLoop(kPatternExternal, patternBox(0, 0, 10, 10));
    setLines({patternLine(0.0, {0, 0.5}, {0, 1})});
    // A hatch seen from below: its plane's x axis runs against the world's.
    ASSERT_EQ(hatch->setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    ASSERT_EQ(hatch->setElevation(3.0), Tavo::eOk);

    PvGiWorldDrawImplForHatchEvaluate evaluate;
    // The hatch has to be named before drawHatch, and again for the next hatch, since the mapping
    // from world to plane belongs to it.
    evaluate.setHatchObj(hatch);
    EXPECT_TRUE(evaluate.drawHatch(hatch, nullptr));
    KtDbHatchImp *hatchImp = imp();
    ASSERT_EQ(hatchImp->numHatchLines(), 10);
    for (int i = 0; i < 10; ++i) {
        KtGePoint2d start, end;
        ASSERT_EQ(hatchImp->getHatchLineDataAt(i, start, end), Tavo::eOk);
        SCOPED_TRACE(i);
        EXPECT_NEAR(start.y, 0.5 + i, kPatternTol);
        EXPECT_NEAR(end.y, 0.5 + i, kPatternTol);
        EXPECT_NEAR(std::fabs(end.x - start.x), 10.0, kPatternTol);
        // The plane's x runs from 0 to 10 here, while the same points in the world have x from 0
        // to -10; a negative value would mean that world coordinates were stored.
        EXPECT_GE(std::fmin(start.x, end.x), -kPatternTol) << "plane, not world, coordinates";
    }
    EXPECT_EQ(recordCount(), 0u);

    // The next hatch lies in the world's plane: its segments are not mapped by the first's.
    auto *flat = new KtDbHatch;
    KtDbObjectId id;
    // From here the database owns the hatch, so the test closes it at the end and does not delete
    // it.
    ASSERT_EQ(db->addKtDbObject(id, flat), Tavo::eOk);
    flat->setDatabaseDefaults(db.get());
    ASSERT_EQ(flat->setPattern(KtDbHatch::kUserDefined, L"_USER"), Tavo::eOk);
    ASSERT_EQ(flat->appendLoop(kPatternExternal, patternBox(20, 0.5, 30, 1.5), KtArray<double>()),
              Tavo::eOk);
    evaluate.setHatchObj(flat);
    EXPECT_TRUE(evaluate.drawHatch(flat, nullptr));
    auto *flatImp = static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(flat));
    ASSERT_GT(flatImp->numHatchLines(), 0);
    KtGePoint2d start, end;
    ASSERT_EQ(flatImp->getHatchLineDataAt(0, start, end), Tavo::eOk);
    // This box starts at x = 20. With the first hatch's mapping still in force the values would
    // come out negated, at -20 and below.
    EXPECT_GE(std::fmin(start.x, end.x), 20.0 - kPatternTol);
    (void)flat->close();
}

// The parameters of a scan line are sorted and read in pairs, entry then exit: {0, 2, 4, 6} means
// drawn from 0 to 2 and from 4 to 6. Cutting a box out may add a pair, move an end or remove
// pairs, but must leave an even count.
TEST(PvGiInstance, ClipAwayBlockCutsBoxesOutOfSpans)
{
    struct Case
    {
        const char *name;
        std::vector<double> params;
        // A box from 3 to 5 against {0, 2, 4, 6} starts in the gap: the first span stays and the
        // second loses 4 to 5, which leaves {0, 2, 5, 6}.
        double lo, hi; // the box along the line
        std::vector<double> expected;
    } const cases[] = {
            {"inside a span", {0, 10}, 3, 5, {0, 3, 5, 10}},
            {"over a span's end", {0, 10}, 8, 12, {0, 8}},
            {"over a span's start", {0, 10}, -2, 1, {1, 10}},
            {"over the whole span", {0, 10}, -1, 11, {}},
            {"in a gap", {0, 2, 4, 6}, 2.5, 3, {0, 2, 4, 6}},
            {"from a gap into a span", {0, 2, 4, 6}, 3, 5, {0, 2, 5, 6}},
            {"across two spans", {0, 2, 4, 6}, 1, 5, {0, 1, 5, 6}},
    };

    const KtGeVector2d direction(1, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvGiInstance line;
        // The line starts at the origin and its direction has length 1, so a parameter is simply
        // the x coordinate.
        line.Set(KtGePoint2d(0, 0), direction, KtGeVector2d(0, 1));
        for (double p : c.params)
            line.Insert(p);
        // The box from lo to hi along the line, from y = -1 to y = 1, closed.
        const KtGePoint2d box[5] = {{c.lo, -1}, {c.hi, -1}, {c.hi, 1}, {c.lo, 1}, {c.lo, -1}};
        // The heights of the box corners relative to the line. Both signs occur, so the box
        // straddles the line; the fifth value repeats the first, as the point list does, and the
        // count passed is that of the four sides.
        const double projections[5] = {-1, -1, 1, 1, -1};
        line.ClipAwayBlock(direction, box, projections, 4, 1e-6);
        ASSERT_EQ(line.length(), int(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(line[int(i)], c.expected[i], kPatternTol);
    }
}

TEST(PvGiInstance, SortAndSearchKeepTheParametersInOrder)
{
    for (int n : {7, 30, 120}) {
        SCOPED_TRACE(n);
        PvGiInstance line;
        // 37 shares no factor with 7, 30 or 120, so i * 37 % n runs through 0 to n - 1 once each
        // in mixed order: for n = 7 it gives 0, 2, 4, 6, 1, 3, 5. After sorting, the value equals
        // its index.
        for (int i = 0; i < n; ++i)
            line.Add(double((i * 37) % n));
        EXPECT_FALSE(line.sorted);
        line.Sort();
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(line[i], double(i));
        // Neither a valid index nor -1, so a call that leaves it unset would be noticed.
        int index = -2;
        // A value within the tolerance counts as found: 4 + 1e-7 matches 4 under 1e-6.
        EXPECT_TRUE(line.Search(4.0 + 1e-7, 1e-6, index));
        EXPECT_EQ(index, 4);
        // A near duplicate is refused, and index names the entry already there. The new value 2.5
        // goes in between 2 and 3, which makes its index 3 as well.
        EXPECT_FALSE(line.AddSort(3.0 + 1e-8, 1e-6, index));
        EXPECT_EQ(index, 3);
        EXPECT_TRUE(line.AddSort(2.5, 1e-6, index));
        EXPECT_EQ(index, 3);
        EXPECT_EQ(line.BinarySearch(-1.0, 0, line.length() - 1), -1);
        // Takes out two entries from index 0, the values 0 and 1, so 2 moves to the front.
        line.Remove(0, 2);
        EXPECT_EQ(line[0], 2.0);
    }
}

} // namespace

namespace {

/// Keeps, for every hatch drawn, the world box of its boundary loops and the segments drawn
/// for it.
class PatternRealDraw : public PvGiWorldDrawImpl
{
public:
    struct Hatch
    {
        KtDbObjectId id;
        KtGeExtents3d box;
        bool drawn = false;
        std::vector<PatternSegment> segments;
    };

    // The entry is added before the base draws, because the segments produced during that draw are
    // attached to the last entry. The method is const in the base, hence the cast to reach the
    // list.
    bool drawHatch(KtDbHatch *hatch, TavoGiWorldDraw *worldDraw) const override
    {
        auto *self = const_cast<PatternRealDraw *>(this);
        self->hatches.push_back({hatch->objectId(), boundaryBox(*hatch), false, {}});
        self->hatches.back().drawn = PvGiWorldDrawImpl::drawHatch(hatch, worldDraw);
        return self->hatches.back().drawn;
    }

    // Notes the segment before it is passed on, so it is kept whichever way the base sends it.
    // With no hatch drawn yet there is no entry to attach it to.
    bool patternHatchSegment(const KtGePoint3d &start, const KtGePoint3d &end, bool withLinetype,
                             const KtDbLinetypeTableRecord *record, double scale) override
    {
        if (!hatches.empty())
            hatches.back().segments.push_back({start, end});
        return PvGiWorldDrawImpl::patternHatchSegment(start, end, withLinetype, record, scale);
    }

    // One entry per drawing of a hatch, not per hatch: a hatch in a block may come up again under
    // the same id with another transform.
    std::vector<Hatch> hatches;

private:
    /// The loops' box in the hatch plane, carried to the world like the hatch's geometry.
    KtGeExtents3d boundaryBox(KtDbHatch &hatch) const
    {
        auto *imp = static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(&hatch));
        KtGeExtents2d plane;
        // Adds the axis-parallel box of a curve and not just its ends, since an arc can reach
        // beyond them.
        const auto grow = [&](const KtGeCurve2d &curve) {
            KtGePoint2d low, high;
            curve.orthoBoundBlock().getMinMaxPoints(low, high);
            plane.addPoint(low);
            plane.addPoint(high);
        };
        for (int loop = 0; loop < hatch.numLoops(); ++loop) {
            if (const KtGePolyline2dWithBulge *pline = imp->getEdgePlineOfLoop(loop)) {
                const int n = pline->mVertices.length();
                for (int i = 0; i < n; ++i) {
                    plane.addPoint(pline->mVertices[i]);
                    // The bulge list may be shorter than the vertex list; missing entries count as
                    // straight. The last vertex's bulge is used only in a closed loop, where it
                    // leads back to vertex 0 through the modulo.
                    const double bulge = i < pline->mBulges.length() ? pline->mBulges[i] : 0.0;
                    if (std::fabs(bulge) > 1e-10 && (i + 1 < n || pline->mClosed)) {
                        const KtGePoint2d &next = pline->mVertices[(i + 1) % n];
                        // An arc needs two distinct ends. A bulge of 1 is a half circle: from (0,
                        // 0) to (2, 0) it reaches 1 away from the chord, which the vertices alone
                        // would miss.
                        if (!next.isEqualTo(pline->mVertices[i]))
                            grow(KtGeCircArc2d().set(pline->mVertices[i], next, bulge, false));
                    }
                }
                continue;
            }
            for (int e = 0; e < imp->getEdgeCountOfLoop(loop); ++e)
                if (const KtGeCurve2d *curve = imp->getEdgeOfLoop(loop, e))
                    grow(*curve);
        }
        KtGeMatrix3d toWorld;
        getModelToWorldTransform(toWorld);
        // The right-hand factor acts first: from the hatch plane to the hatch's own space, then
        // through the model transform in force, such as that of a block reference. This is why the
        // box is made during the draw and not afterwards.
        toWorld = toWorld * KtGeMatrix3d::planeToWorld(hatch.normal());
        KtGeExtents3d box;
        // All four corners are carried over, as after a rotation two opposite ones no longer span
        // the box. The result can be larger than the boundary itself, so the check it serves is a
        // loose one.
        for (double x : {plane.minPoint().x, plane.maxPoint().x})
            for (double y : {plane.minPoint().y, plane.maxPoint().y}) {
                KtGePoint3d p(x, y, hatch.elevation());
                p.transformBy(toWorld);
                box.addPoint(p);
            }
        return box;
    }
};

// The tolerance matters most across the hatch plane: a flat hatch has a box of no thickness, and
// without the margin a rounding error in z would count as outside.
bool patternInside(const KtGeExtents3d &box, const KtGePoint3d &p, double tol)
{
    return p.x >= box.minPoint().x - tol && p.y >= box.minPoint().y - tol
           && p.z >= box.minPoint().z - tol && p.x <= box.maxPoint().x + tol
           && p.y <= box.maxPoint().y + tol && p.z <= box.maxPoint().z + tol;
}

} // namespace

TEST(PvGiPatternHatchRealDrawing, TransformedPatternsStayInsideTheirBoundaries)
{
    const std::string path = pvCorpusPath("dxf/ezdxf/examples_dxf__transform_hatch_pattern.dxf");
    if (!std::ifstream(path).good())
        GTEST_SKIP() << "no corpus";
    std::string why;
    std::unique_ptr<KtDbDatabase> db = realDrawingLoad(path, why);
    ASSERT_NE(db, nullptr) << why;
    const KtGeExtents3d extents(db->extmin(), db->extmax());
    ASSERT_TRUE(extents.isValidExtents());

    constexpr int kWidth = 1280, kHeight = 1024;
    PvGsManagerImpl gsManager;
    PvFakeGsDevice device;
    PvFakeGsView view;
    PvDoManager manager;
    PatternRealDraw worldDraw;
    gsManager.setDatabase(db.get());
    device.setManager(&gsManager);
    view.setDevice(&device);
    device.setSize(kWidth, kHeight);
    ASSERT_TRUE(view.lookAtExtents(extents, kWidth, kHeight));
    view.setLayersOf(*db);
    worldDraw.setCurrentGsView(&view);
    worldDraw.setDisplayObjectManager(&manager);
    worldDraw.context()->setDatabase(db.get());

    // Keeps the drawn objects until the end of the test; declared after the manager and the world
    // draw, they are destroyed before both.
    std::vector<std::unique_ptr<PvDoDisplayObject>> objects;
    ASSERT_TRUE(pvDoForEachEntity(*db, [&](KtDbEntity &entity) {
        unsigned int flags = 0;
        objects.emplace_back(worldDraw.internalDraw(&entity, flags, false));
    }));

    std::vector<KtDbObjectId> ids;
    std::vector<KtDbObjectId> drawn;
    for (const PatternRealDraw::Hatch &h : worldDraw.hatches) {
        SCOPED_TRACE(h.id.handle().value());
        EXPECT_TRUE(h.drawn);
        // Ids are entered once, since a hatch can appear several times in the list. It counts as
        // drawn if at least one of its drawings gave a segment.
        if (!h.segments.empty() && std::find(drawn.begin(), drawn.end(), h.id) == drawn.end())
            drawn.push_back(h.id);
        // An invalid box would make the comparison below meaningless, so the test stops here.
        ASSERT_TRUE(h.box.isValidExtents());
        for (const PatternSegment &s : h.segments) {
            EXPECT_TRUE(patternInside(h.box, s.start, 1e-6));
            EXPECT_TRUE(patternInside(h.box, s.end, 1e-6));
        }
        if (std::find(ids.begin(), ids.end(), h.id) == ids.end())
            ids.push_back(h.id);
    }
    // Counts distinct hatches and not drawings; the number also guards against the loop above
    // having had little or nothing to check.
    EXPECT_EQ(ids.size(), 16u) << "every pattern hatch of the drawing, those of the block too";
    // Seven of the patterns are coarser than their 10 x 10 boundaries: no line, or only the
    // gap of a dash, passes through them.
    EXPECT_EQ(drawn.size(), 9u);
}
