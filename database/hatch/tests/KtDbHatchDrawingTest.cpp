// The hatch's line cache, drawing and geometry: evaluation through the graphics system's hatch
// evaluator, the solid-fill shell, the fallback drawing, transforms and areas.

#include "KtDbDatabase.h"
#include "KtDbHatch.h"
#include "KtDbHatchImp.h"
#include "KtDbIdMapping.h"
#include "KtDbSystemInternals.h"
#include "KtGeCircArc2d.h"
#include "KtGeLineSeg2d.h"
#include "KtGeMatrix2d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePolyline2dWithBulge.h"
#include "KtHatchPatternManager.h"
#include "PvEntityTestSupport.h"
#include "PvHatchDrawingDoubles.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Reaches members that the public class does not offer, such as isEvaluated, shellCache and draw.
// The cast is unchecked, so the implementation object behind the pointer has to be a KtDbHatchImp.
KtDbHatchImp *drawImp(KtDbHatch *hatch)
{
    return static_cast<KtDbHatchImp *>(KtDbSystemInternals::getImpObject(hatch));
}

// Corners run counter-clockwise from the lower left and the first one is not repeated at the end.
// Tests depend on both: the order makes ktgePolylineArea positive, corner 0 is the start point
// that the offset and mirror checks look for, and side 1 is the right-hand one that gets the
// bulge.
KtArray<KtGePoint2d> drawSquare(double x0, double y0, double side)
{
    KtArray<KtGePoint2d> points;
    points.append(KtGePoint2d(x0, y0));
    points.append(KtGePoint2d(x0 + side, y0));
    points.append(KtGePoint2d(x0 + side, y0 + side));
    points.append(KtGePoint2d(x0, y0 + side));
    return points;
}

// Gives each test an open hatch that already lives in a database, plus an evaluator whose recorder
// counts the evaluations. Tests that draw use a separate PvHatchWorldDraw, so calls made for
// evaluation and calls made for drawing are counted apart.
class KtDbHatchDrawingTest : public PvEntityDatabaseTest
{
protected:
    // The default drawing brings the "ACAD" application the pattern origin is kept under.
    KtDbHatchDrawingTest() : PvEntityDatabaseTest(true) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        // The manager is reached through a free function rather than owned by the fixture, so it
        // is reset here and again in TearDown to keep patterns from passing between tests.
        ktdbHatchPatternManager()->reset();
        // The evaluator is shared with the host by address. A test that sets this pointer to null
        // switches evaluation off for the rest of that test.
        m_host.host.hatchInternal.evaluator = &evaluator;
        hatch = new KtDbHatch;
        // The hatch stays open after this call, which is why the tests can use the raw pointer
        // without opening it by id.
        ASSERT_EQ(db->addKtDbObject(hatchId, hatch), Tavo::eOk);
        evaluator.setDatabase(db.get());
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp failed on an assertion, so the pointer may
        // still be null here. Closing comes before the base class's teardown, as the hatch belongs
        // to the database.
        if (hatch)
            (void)hatch->close();
        ktdbHatchPatternManager()->reset();
        PvEntityDatabaseTest::TearDown();
    }

    /// A user-defined hatch of spacing 0.5 in a square of side 2 at the origin.
    void userSquare()
    {
        // A failed ASSERT leaves only this helper, not the test that called it. No pattern is set,
        // so the square relies on the type and angle of a new hatch.
        ASSERT_EQ(hatch->appendLoop(KtDbHatch::kOutermost, drawSquare(0, 0, 2), KtArray<double>()),
                  Tavo::eOk);
        ASSERT_EQ(hatch->setPatternScale(0.5), Tavo::eOk);
    }

    PvHatchHostScope m_host;
    PvHatchWorldDraw evaluator;
    KtDbHatch *hatch = nullptr;
    KtDbObjectId hatchId;
};

} // namespace

TEST_F(KtDbHatchDrawingTest, EvaluationTakesTheEvaluatorsClippedSegments)
{
    userSquare();
    // Adding a loop and setting the scale does not evaluate; that waits for evaluateHatch or a
    // draw.
    EXPECT_FALSE(drawImp(hatch)->isEvaluated());
    EXPECT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    EXPECT_TRUE(drawImp(hatch)->isEvaluated());
    EXPECT_EQ(evaluator.recorder().drawHatchCalls, 1);
    const int n = hatch->numHatchLines();
    // With spacing 0.5 the lines at y = 0.5, 1.0 and 1.5 lie strictly inside the square of side 2.
    // Lines falling on the edges y = 0 and y = 2 may or may not be counted, hence a lower bound
    // instead of an exact number.
    ASSERT_GE(n, 3);
    for (int i = 0; i < n; ++i) {
        KtGePoint2d s, e;
        ASSERT_EQ(hatch->getHatchLineDataAt(i, s, e), Tavo::eOk);
        // The pattern angle is 0, so each segment is horizontal and is clipped to the full width,
        // from x = 0 to x = 2.
        EXPECT_NEAR(s.y, e.y, 1e-12);
        EXPECT_NEAR(s.x, 0.0, 1e-9);
        EXPECT_NEAR(e.x, 2.0, 1e-9);
    }
    // The value (7, 7) is a marker: a rejected index has to leave the caller's point as it was.
    // Valid indices run from 0 to n - 1, so both -1 and n are tried.
    KtGePoint2d s(7, 7), e(7, 7);
    EXPECT_EQ(hatch->getHatchLineDataAt(-1, s, e), Tavo::eInvalidInput);
    EXPECT_EQ(hatch->getHatchLineDataAt(n, s, e), Tavo::eInvalidInput);
    EXPECT_EQ(s, KtGePoint2d(7, 7));

    // Evaluating again replaces the segments instead of adding to them.
    EXPECT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    EXPECT_EQ(hatch->numHatchLines(), n);

    // Without an evaluator nothing is made, and the hatch still counts as evaluated.
    m_host.host.hatchInternal.evaluator = nullptr;
    // The old segments are dropped even though no new ones can be made, so the count falls from n
    // to 0 instead of keeping a stale picture.
    EXPECT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    EXPECT_EQ(hatch->numHatchLines(), 0);
    EXPECT_TRUE(drawImp(hatch)->isEvaluated());
}

TEST_F(KtDbHatchDrawingTest, TessellationSkipsLoopsAndClosesGapsForSolidFills)
{
    KtDbHatchImp *imp = drawImp(hatch);
    // Two arcs of the unit circle with a gap between them, a not-closed loop and a text island.
    KtArray<void *> edges;
    KtArray<int> types;
    edges.append(new KtGeCircArc2d(KtGePoint2d(0, 0), 1.0, 0.0, M_PI));
    // This arc ends at angle 2 pi, the point (1, 0) where the first arc starts. The one gap is
    // therefore between pi and pi + 0.1, about 0.1 long, and a solid fill needs a single segment
    // to close it.
    edges.append(new KtGeCircArc2d(KtGePoint2d(0, 0), 1.0, M_PI + 0.1, 2 * M_PI));
    types.append(KtDbHatch::kCirArc);
    types.append(KtDbHatch::kCirArc);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kDefault, edges, types), Tavo::eOk);
    // The flag alone decides how this loop is treated: its four corners are those of an ordinary
    // square.
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kNotClosed, drawSquare(5, 5, 1), KtArray<double>()),
              Tavo::eOk);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kTextbox | KtDbHatch::kTextIsland, drawSquare(9, 9, 1),
                                KtArray<double>()),
              Tavo::eOk);
    imp->setOffsetVector(KtGeVector2d(10, 0));

    PvVector<KtGeLineSeg2d> segments;
    KtArray<int> numbers, loopTypes;
    // Three loops go in and two come out, as the flat form leaves the text island out. The arc
    // loop and the not-closed square remain, in the order they were added.
    ASSERT_EQ(imp->fillSegmentLoopLtArrays(segments, numbers, loopTypes), Tavo::eOk);
    ASSERT_EQ(loopTypes.length(), 2) << "the pattern hatch keeps the not-closed loop";
    const int patternCount = segments.length();
    // The same loops are tessellated again as a solid fill from here on; patternCount holds the
    // size of the pattern result for comparison.
    ASSERT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);

    PvVector<PvVector<KtGeLineSeg2d>> perLoop;
    // The per-loop form filters nothing: the not-closed loop and the text island both keep their
    // slot, so indices match those of the hatch's loops. The return value is the sum over the
    // slots, here the arcs plus two squares of equal segment count.
    const int total = imp->fillSegmentLoopLtArrays(perLoop);
    ASSERT_EQ(perLoop.length(), 3);
    const int square = perLoop[1].length();
    ASSERT_GE(square, 4);
    EXPECT_EQ(total, perLoop[0].length() + 2 * square);
    // The polyline loops are shifted by the offset vector, but not in the per-loop form.
    EXPECT_EQ(perLoop[1][0].startPoint(), KtGePoint2d(5, 5));
    // The square is the last loop in the flat array, so its first segment sits square places
    // before the end. Its start is (5, 5) + (10, 0) = (15, 5).
    EXPECT_EQ(segments[patternCount - square].startPoint(),
              perLoop[1][0].startPoint() + KtGeVector2d(10, 0));

    PvVector<KtGeLineSeg2d> solid;
    // The arrays are reused from the pattern call, so they are emptied to make the counts below
    // those of the solid fill alone.
    numbers.setLogicalLength(0);
    loopTypes.setLogicalLength(0);
    ASSERT_EQ(imp->fillSegmentLoopLtArrays(solid, numbers, loopTypes), Tavo::eOk);
    ASSERT_EQ(loopTypes.length(), 1);
    // The not-closed square is left out; the gap between the arcs adds one closing segment.
    EXPECT_EQ(solid.length(), patternCount - square + 1);
    for (int i = 0; i < numbers.length(); ++i)
        EXPECT_EQ(numbers[i], 0);
}

TEST_F(KtDbHatchDrawingTest, SolidFillShellRespectsIslands)
{
    ASSERT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kOutermost, drawSquare(0, 0, 4), KtArray<double>()),
              Tavo::eOk);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kDefault, drawSquare(1, 1, 2), KtArray<double>()),
              Tavo::eOk);
    EXPECT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    EXPECT_EQ(evaluator.recorder().drawHatchCalls, 0) << "a fill has no pattern to clip";
    // The cache belongs to the hatch and the pointer is borrowed. For a solid fill the evaluation
    // leaves its result here instead of in the hatch lines.
    const KtDbHatchShellCache *cache = drawImp(hatch)->shellCache();
    ASSERT_NE(cache, nullptr);
    double area = 0.0;
    int faces = 0;
    // The face list is a run of groups, a corner count followed by that many vertex indices. A
    // triangle takes four entries, 3, a, b, c, so the next group starts at i + 4.
    for (int i = 0; i < cache->faceList.length(); i += 1 + cache->faceList[i]) {
        ASSERT_EQ(cache->faceList[i], 3);
        const KtGePoint3d &a = cache->vertices[cache->faceList[i + 1]];
        const KtGePoint3d &b = cache->vertices[cache->faceList[i + 2]];
        const KtGePoint3d &c = cache->vertices[cache->faceList[i + 3]];
        // The cross product of two sides is twice the signed area, positive for counter-clockwise
        // corners. A sum of areas that are not negative cannot hide an overlap behind a flipped
        // triangle.
        const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GE(twice, -1e-12) << "triangles keep one winding";
        area += 0.5 * twice;
        // No triangle covers the island's centre.
        const KtGePoint2d m(2, 2);
        // Positive when r lies to the left of the line from p to q. Three positive results mean
        // that r is strictly inside a counter-clockwise triangle; a centre lying exactly on a
        // shared edge does not count as covered.
        auto side = [](const KtGePoint3d &p, const KtGePoint3d &q, const KtGePoint2d &r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        EXPECT_FALSE(side(a, b, m) > 0 && side(b, c, m) > 0 && side(c, a, m) > 0);
        ++faces;
    }
    EXPECT_NEAR(area, 16.0 - 4.0, 1e-9);
    // Visibility is stored per triangle edge, three entries for each face, without the counts that
    // the face list carries.
    EXPECT_EQ(cache->edgeVisibility.length(), faces * 3);
    // The four sides of the square and of the island show; the bridge between them does not.
    int shown = 0;
    for (std::uint8_t visible : cache->edgeVisibility)
        shown += visible ? 1 : 0;
    EXPECT_EQ(shown, 8);
    EXPECT_EQ(hatch->numHatchLines(), 0);

    // The fallback drawing draws it as one shell with the solid-fill draw flag restored after.
    PvHatchWorldDraw view;
    // Views with a deviation of 0.01 or coarser can now reuse the shell checked above instead of
    // building it again.
    drawImp(hatch)->setCurveDeviation(0.01);
    (void)drawImp(hatch)->draw(&view, view.geometry(), hatch, false);
    ASSERT_EQ(view.recorder().shells.size(), 1u);
    // The length handed to the shell call is that of the whole face list, four entries per
    // triangle with the leading count included.
    EXPECT_EQ(view.recorder().shells[0].second, static_cast<std::uint32_t>(faces * 4));
    EXPECT_EQ(view.traits().drawFlags(), 0u);
    EXPECT_EQ(view.recorder().depth, 0);

    // One or two segments make no shell.
    KtDbHatch thin;
    ASSERT_EQ(thin.setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    KtArray<void *> edges;
    KtArray<int> types;
    // The two lines run from (0, 0) to (1, 0) and back, a closed loop that encloses no area.
    edges.append(new KtGeLineSeg2d(KtGePoint2d(0, 0), KtGePoint2d(1, 0)));
    edges.append(new KtGeLineSeg2d(KtGePoint2d(1, 0), KtGePoint2d(0, 0)));
    types.append(KtDbHatch::kLine);
    types.append(KtDbHatch::kLine);
    ASSERT_EQ(thin.appendLoop(KtDbHatch::kDefault, edges, types), Tavo::eOk);
    // Evaluation still reports eOk without a shell, so code that uses shellCache has to test the
    // pointer and not the status.
    EXPECT_EQ(thin.evaluateHatch(), Tavo::eOk);
    EXPECT_EQ(drawImp(&thin)->shellCache(), nullptr);
}

TEST_F(KtDbHatchDrawingTest, FillmodeOffDrawsNothingButExtentsStillGetTheLoops)
{
    userSquare();
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kDefault, drawSquare(0.5, 0.5, 1), KtArray<double>()),
              Tavo::eOk);
    ASSERT_EQ(db->setFillmode(false), Tavo::eOk);
    PvHatchWorldDraw view;
    view.setDatabase(db.get());
    // The draw returns true although nothing is drawn, so the result says nothing about output.
    // The hatch is not evaluated either: its line count stays 0.
    EXPECT_TRUE(hatch->worldDraw(&view));
    EXPECT_EQ(view.recorder().drawHatchCalls, 0);
    EXPECT_TRUE(view.recorder().polylines.empty());
    EXPECT_EQ(hatch->numHatchLines(), 0);

    // A view made for extents gets the loop outlines as polygons, one per loop, whatever FILLMODE
    // says. Without them the hatch would have no size while FILLMODE is off.
    PvHatchWorldDraw extents(kKtGiForExtents);
    extents.setDatabase(db.get());
    EXPECT_TRUE(hatch->worldDraw(&extents));
    ASSERT_EQ(extents.recorder().polygons.size(), 2u);
    EXPECT_GE(extents.recorder().polygons[0].size(), 4u);
    EXPECT_TRUE(extents.recorder().polylines.empty());
    EXPECT_EQ(extents.recorder().depth, 0);

    // With FILLMODE on the graphics system's drawing takes it; when it declines, the fallback
    // evaluates and draws the segments.
    ASSERT_EQ(db->setFillmode(true), Tavo::eOk);
    // Makes this view's drawHatch accept the hatch. One call is then recorded and no polylines
    // follow, since the fallback is not needed.
    view.recorder().drawsHatches = true;
    EXPECT_TRUE(hatch->worldDraw(&view));
    EXPECT_EQ(view.recorder().drawHatchCalls, 1);
    EXPECT_TRUE(view.recorder().polylines.empty());
    // While dragging, a hatch that is in no database skips drawHatch and goes straight to the
    // fallback. The call count therefore stays at 1 although the view would accept hatches.
    view.dragging = true;
    KtDbHatch dragged;
    ASSERT_EQ(dragged.appendLoop(KtDbHatch::kOutermost, drawSquare(0, 0, 2), KtArray<double>()),
              Tavo::eOk);
    EXPECT_TRUE(dragged.worldDraw(&view));
    EXPECT_EQ(view.recorder().drawHatchCalls, 1) << "a dragged hatch without id is drawn here";
    EXPECT_FALSE(view.recorder().polylines.empty());
    EXPECT_EQ(view.traits().drawFlags(), 0u);
}

// A segment whose ends coincide is a dot in the DOTS pattern and is dropped for other patterns.
// The name is compared with its case: "DOTS" draws both segments, "dots" just the real one.
TEST_F(KtDbHatchDrawingTest, ZeroLengthSegmentsDrawForDotPatternsOnly)
{
    const struct
    {
        const wchar_t *name;
        size_t polylines;
    } cases[] = {{L"DOTS", 2}, {L"ANSI31", 1}, {L"dots", 1}};

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        // The hatch is shared by the three cases, so the segments of one case have to be gone
        // before the next draws. If they stayed, ANSI31 would give two polylines instead of one.
        KtDbHatchImp *imp = drawImp(hatch);
        (void)hatch->setPattern(KtDbHatch::kPreDefined, c.name);
        imp->setCurveDeviation(0.01);
        // Marks the hatch as evaluated so that draw uses the two segments added by hand. Otherwise
        // it would evaluate a hatch that has no loops; the fine deviation set before guards
        // against a re-evaluation for the view.
        imp->setEvaluated(true);
        // The zero-length segment goes first and the ordinary one second, so skipping the first
        // must not stop the drawing of the second.
        imp->appendHatchLines(KtGePoint2d(1, 1), KtGePoint2d(1, 1));
        imp->appendHatchLines(KtGePoint2d(0, 0), KtGePoint2d(1, 0));
        PvHatchWorldDraw view;
        (void)imp->draw(&view, view.geometry(), hatch, false);
        EXPECT_EQ(view.recorder().polylines.size(), c.polylines);
    }
}

// A gradient draws its shell with the gradient draw flags; exploded it is a plain fill, and the
// hatch stays a gradient with the deviation it had.
TEST_F(KtDbHatchDrawingTest, ExplodingAGradientDrawsAPlainFillAndKeepsTheGradient)
{
    ASSERT_EQ(hatch->setHatchObjectType(KtDbHatch::kGradientObject), Tavo::eOk);
    KtCmColor colors[2];
    (void)colors[0].setRGB(255, 0, 0);
    (void)colors[1].setRGB(0, 0, 255);
    // One value per colour, rising from 0 to 1.
    float values[2] = {0.0f, 1.0f};
    ASSERT_EQ(hatch->setGradientColors(2, colors, values), Tavo::eOk);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kOutermost, drawSquare(0, 0, 2), KtArray<double>()),
              Tavo::eOk);
    KtDbHatchImp *imp = drawImp(hatch);

    PvHatchWorldDraw view;
    // The hatch is not evaluated yet, so this draw evaluates it and the hatch takes over the
    // view's deviation of 0.5.
    view.curveDeviation = 0.5;
    (void)imp->draw(&view, view.geometry(), hatch, false);
    ASSERT_EQ(view.recorder().shellFlags.size(), 1u);
    // A normal draw uses 24, that is 16 + 8; the exploding draw below uses 16, without the 8 that
    // sets the gradient apart.
    EXPECT_EQ(view.recorder().shellFlags[0], 24u);
    EXPECT_DOUBLE_EQ(imp->curveDeviation(), 0.5);

    PvHatchWorldDraw explode(kKtGiForExplode);
    // Finer than the 0.5 the hatch holds. An ordinary view would leave its 0.01 behind in the
    // hatch, so the check for 0.5 afterwards shows that exploding puts the old value back.
    explode.curveDeviation = 0.01;
    (void)imp->draw(&explode, explode.geometry(), hatch, false);
    ASSERT_EQ(explode.recorder().shellFlags.size(), 1u);
    EXPECT_EQ(explode.recorder().shellFlags[0], 16u);
    EXPECT_TRUE(hatch->isGradient());
    EXPECT_DOUBLE_EQ(imp->curveDeviation(), 0.5);
    EXPECT_EQ(explode.traits().drawFlags(), 0u);
    EXPECT_EQ(explode.recorder().depth, 0);
}

// The background colour comes from the hatch's own extended data; the ECS matrix from its
// normal and elevation.
TEST_F(KtDbHatchDrawingTest, BackgroundColourAndEcsMatrix)
{
    KtDbHatchImp *imp = drawImp(hatch);
    // Without extended data there is no background, which is reported as kNone and not as some
    // default colour.
    EXPECT_EQ(imp->backgroundColor().colorMethod(), KtCmEntityColor::kNone);

    // Extended data is kept under a registered application name, so the name has to be in the
    // database before setXData.
    ASSERT_TRUE(db->newRegApp(L"HATCHBACKGROUNDCOLOR"));
    KtCmColor blue;
    (void)blue.setRGB(0, 0, 255);
    // The list holds the application name under 1001 and the colour as a 32-bit integer under
    // 1071. It is released right after setXData and the colour is still found, so the hatch does
    // not depend on the caller's list.
    resbuf *data = ktutBuildList(1001, L"HATCHBACKGROUNDCOLOR", 1071,
                                 static_cast<int>(blue.color()), RB_NONE);
    ASSERT_EQ(hatch->setXData(data), Tavo::eOk);
    ktutRelRb(data);
    KtCmColor back = imp->backgroundColor();
    EXPECT_EQ(back.colorMethod(), KtCmEntityColor::kByColor);
    EXPECT_EQ(back.blue(), 255);
    // With no strings in the data the name is a null pointer, not an empty string; callers must
    // check before using it.
    EXPECT_EQ(back.colorName(), nullptr);

    // The two 1000 strings are told apart by their order: the colour name comes first, the book
    // name second.
    data = ktutBuildList(1001, L"HATCHBACKGROUNDCOLOR", 1071, static_cast<int>(blue.color()), 1000,
                         L"DEEP", 1000, L"BOOK", RB_NONE);
    ASSERT_EQ(hatch->setXData(data), Tavo::eOk);
    ktutRelRb(data);
    back = imp->backgroundColor();
    EXPECT_STREQ(back.colorName(), L"DEEP");
    EXPECT_STREQ(back.bookName(), L"BOOK");

    EXPECT_TRUE(imp->ecs2Wcs().isEqualTo(KtGeMatrix3d()));
    ASSERT_EQ(hatch->setElevation(5.0), Tavo::eOk);
    EXPECT_TRUE(imp->ecs2Wcs().isEqualTo(KtGeMatrix3d::translation(KtGeVector3d(0, 0, 5))));
    ASSERT_EQ(hatch->setNormal(KtGeVector3d(1, 0, 0)), Tavo::eOk);
    // The origin of the hatch plane lands at normal times elevation, 5 * (1, 0, 0) = (5, 0, 0).
    // Changing the normal keeps the elevation set before.
    const KtGePoint3d raised = imp->ecs2Wcs() * KtGePoint3d(0, 0, 0);
    EXPECT_TRUE(raised.isEqualTo(KtGePoint3d(5, 0, 0))) << raised.x << "," << raised.y;
}

// The hatch remembers the deviation it was evaluated with. Drawing at 0.1 evaluates, 0.5 reuses
// the finer result, and 0.05 evaluates again, so the count goes 1, 1, 2 and the stored deviation
// 0.1, 0.1, 0.05. The count is read from the fixture's evaluator, not from the view.
TEST_F(KtDbHatchDrawingTest, FinerViewsReevaluateCoarserOnesDoNot)
{
    userSquare();
    KtDbHatchImp *imp = drawImp(hatch);
    PvHatchWorldDraw view;
    view.curveDeviation = 0.1;
    (void)imp->draw(&view, view.geometry(), hatch, false);
    EXPECT_EQ(evaluator.recorder().drawHatchCalls, 1);
    EXPECT_DOUBLE_EQ(imp->curveDeviation(), 0.1);
    view.curveDeviation = 0.5;
    (void)imp->draw(&view, view.geometry(), hatch, false);
    EXPECT_EQ(evaluator.recorder().drawHatchCalls, 1);
    EXPECT_DOUBLE_EQ(imp->curveDeviation(), 0.1);
    view.curveDeviation = 0.05;
    (void)imp->draw(&view, view.geometry(), hatch, false);
    EXPECT_EQ(evaluator.recorder().drawHatchCalls, 2);
    EXPECT_DOUBLE_EQ(imp->curveDeviation(), 0.05);
}

TEST_F(KtDbHatchDrawingTest, AreasOfPolylineAndEdgeLoops)
{
    KtArray<double> bulged;
    bulged.append(0.0);
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 means 180 degrees. On a side
    // of length 2 the half circle has radius 1 and adds pi / 2 to the area.
    bulged.append(1.0); // the side from (2, 0) to (2, 2) bows out to a half circle
    bulged.append(0.0);
    bulged.append(0.0);
    KtArray<KtGePoint2d> repeated = drawSquare(0, 0, 2);
    // The corner (2, 2) now appears twice in a row. The side of length zero between the two must
    // add nothing and must not upset the loop.
    repeated.insertAt(2, KtGePoint2d(2, 2));

    const struct
    {
        KtArray<KtGePoint2d> points;
        KtArray<double> bulges;
        double area;
    } cases[] = {{drawSquare(0, 0, 2), KtArray<double>(), 4.0},
                 {drawSquare(0, 0, 2), bulged, 4.0 + M_PI / 2.0},
                 {repeated, KtArray<double>(), 4.0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.area);
        EXPECT_NEAR(ktgePolylineArea(c.points, c.bulges), c.area, 1e-9);
        KtDbHatch one;
        ASSERT_EQ(one.appendLoop(KtDbHatch::kOutermost, c.points, c.bulges), Tavo::eOk);
        // Starts at a value that no case expects, so a call that reported success without writing
        // the result would fail the check.
        double area = -1.0;
        ASSERT_EQ(one.getArea(area), Tavo::eOk);
        EXPECT_NEAR(area, c.area, 1e-9);
    }
    KtArray<KtGePoint2d> clockwise = drawSquare(0, 0, 2);
    // The free function returns a signed area, so reversing the corners turns 4 into -4.
    clockwise.reverse();
    EXPECT_NEAR(ktgePolylineArea(clockwise, KtArray<double>()), -4.0, 1e-9);

    // An outer loop with an island of edges: the island is cut out.
    KtDbHatch holed;
    ASSERT_EQ(holed.appendLoop(KtDbHatch::kOutermost, drawSquare(0, 0, 4), KtArray<double>()),
              Tavo::eOk);
    KtArray<void *> edges;
    KtArray<int> types;
    // The edges run head to tail from (1, 1) and end there. The arc has centre (3, 2) and goes
    // from (3, 1) to (3, 3), bulging away from the 2 by 2 square, so the island measures 4 + pi /
    // 2, about 5.57, and 16 less that leaves about 10.43.
    edges.append(new KtGeLineSeg2d(KtGePoint2d(1, 1), KtGePoint2d(3, 1)));
    edges.append(new KtGeCircArc2d(KtGePoint2d(3, 2), 1.0, -M_PI / 2, M_PI / 2));
    edges.append(new KtGeLineSeg2d(KtGePoint2d(3, 3), KtGePoint2d(1, 3)));
    edges.append(new KtGeLineSeg2d(KtGePoint2d(1, 3), KtGePoint2d(1, 1)));
    // One type per edge, in the order of the edges; the array tells appendLoop what each untyped
    // pointer points to.
    for (int i : {KtDbHatch::kLine, KtDbHatch::kCirArc, KtDbHatch::kLine, KtDbHatch::kLine})
        types.append(i);
    ASSERT_EQ(holed.appendLoop(KtDbHatch::kDefault, edges, types), Tavo::eOk);
    double area = 0.0;
    ASSERT_EQ(holed.getArea(area), Tavo::eOk);
    EXPECT_NEAR(area, 16.0 - (4.0 + M_PI / 2.0), 1e-9);

    KtDbHatch empty;
    // The variable still holds the area of the hatch before, so this shows that a hatch without
    // loops succeeds and writes 0.
    ASSERT_EQ(empty.getArea(area), Tavo::eOk);
    EXPECT_EQ(area, 0.0);
}

TEST_F(KtDbHatchDrawingTest, TransformsCarrySegmentsPatternAndLoops)
{
    userSquare();
    ASSERT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    const int n = hatch->numHatchLines();
    KtGePoint2d s0, e0;
    ASSERT_EQ(hatch->getHatchLineDataAt(0, s0, e0), Tavo::eOk);

    // The evaluated segments move along with the hatch: the count stays the same and segment 0 is
    // shifted by (3, 4), with no call to evaluateHatch in between.
    ASSERT_EQ(hatch->transformBy(KtGeMatrix3d::translation(KtGeVector3d(3, 4, 0))), Tavo::eOk);
    EXPECT_EQ(hatch->numHatchLines(), n);
    KtGePoint2d s, e;
    ASSERT_EQ(hatch->getHatchLineDataAt(0, s, e), Tavo::eOk);
    EXPECT_TRUE(s.isEqualTo(s0 + KtGeVector2d(3, 4)));

    KtGeMatrix3d scale;
    scale.setToScaling(2.0);
    ASSERT_EQ(hatch->transformBy(scale), Tavo::eOk);
    // The scale set by userSquare was 0.5, and the factor 2 makes it 1.0. A uniform scaling leaves
    // the angle alone.
    EXPECT_NEAR(hatch->patternScale(), 1.0, 1e-12);
    EXPECT_NEAR(hatch->patternAngle(), 0.0, 1e-12);

    KtGeMatrix3d turn;
    turn.setToRotation(M_PI / 2, KtGeVector3d::kZAxis);
    ASSERT_EQ(hatch->transformBy(turn), Tavo::eOk);
    EXPECT_NEAR(hatch->patternAngle(), M_PI / 2, 1e-12);

    KtDbHatch mirrored;
    ASSERT_EQ(mirrored.appendLoop(KtDbHatch::kOutermost, drawSquare(1, 0, 2), KtArray<double>()),
              Tavo::eOk);
    KtGeMatrix3d mirror;
    // Mirrors across the plane x = 0. The pattern direction (1, 0) becomes (-1, 0), a half turn
    // that may come out as pi or -pi, hence the absolute value below. The first corner goes from
    // (1, 0) to (-1, 0).
    mirror.setToMirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
    ASSERT_EQ(mirrored.transformBy(mirror), Tavo::eOk);
    EXPECT_NEAR(std::fabs(mirrored.patternAngle()), M_PI, 1e-12);
    KtArray<KtGePoint2d> points;
    KtArray<double> bulges;
    int type = 0;
    ASSERT_EQ(mirrored.getLoopAt(0, type, points, bulges), Tavo::eOk);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint2d(-1, 0)));

    KtGeMatrix3d skew;
    // Adds half of y to x, a shear that would not keep angles. The transform is refused and the
    // angle must be exactly what it was, so the refusal comes before the hatch's angle is changed.
    skew.entry[0][1] = 0.5;
    const double before = mirrored.patternAngle();
    EXPECT_EQ(mirrored.transformBy(skew), Tavo::eCannotScaleNonUniformly);
    EXPECT_EQ(mirrored.patternAngle(), before);
}

TEST_F(KtDbHatchDrawingTest, BulgedPolylinesBecomeEdgesUnderNonUniformMaps)
{
    KtArray<double> bulges;
    for (double b : {0.0, 1.0, 0.0, 0.0})
        bulges.append(b);
    // Works on a bare loop, without a hatch around it, to reach the flag in the second argument of
    // transformBy.
    KtDbHatchImp::Loop loop;
    loop.loopType = KtDbHatch::kPolyline;
    auto *poly = new KtGePolyline2dWithBulge();
    poly->mVertices = drawSquare(0, 0, 2);
    poly->mBulges = bulges;
    poly->mClosed = true;
    // The vertices, bulges and closed flag are written straight into the fields, so the lengths
    // are brought up to date after the last of them.
    poly->updateLengths();
    loop.setPolyline(poly);
    KtGeMatrix2d stretch;
    // Stretches x by 2 and leaves y, which turns a circular arc into an elliptical one that a
    // bulge cannot express.
    stretch(0, 0) = 2.0;
    // With true the loop stays a polyline even under this uneven map; with false it is turned into
    // edges.
    loop.transformBy(stretch, true);
    EXPECT_TRUE(loop.isPolyline()) << "kept";
    loop.transformBy(stretch, false);
    ASSERT_FALSE(loop.isPolyline());
    ASSERT_NE(loop.edges, nullptr);
    // Four sides give four edges, the closing side included. Side 0 has bulge 0 and becomes a
    // line; side 1 has bulge 1.0 and becomes an elliptical arc.
    ASSERT_EQ(loop.edges->length(), 4);
    EXPECT_EQ((*loop.edges)[0]->type(), KtGe::kLineSeg2d);
    EXPECT_EQ((*loop.edges)[1]->type(), KtGe::kEllipArc2d);
}

TEST_F(KtDbHatchDrawingTest, EdgeAccessorsOriginAndSnaps)
{
    userSquare();
    KtDbHatchImp *imp = drawImp(hatch);
    EXPECT_TRUE(imp->isPolylineOfLoop(0));
    // A polyline loop counts as a single edge however many sides it has. The type query answers
    // even for index 5, the polyline comes from getEdgePlineOfLoop, and getEdgeOfLoop gives null,
    // so callers should ask isPolylineOfLoop first.
    EXPECT_EQ(imp->getEdgeCountOfLoop(0), 1);
    EXPECT_EQ(imp->getEdgeTypeOfLoop(0, 5), 34);
    EXPECT_NE(imp->getEdgePlineOfLoop(0), nullptr);
    EXPECT_EQ(imp->getEdgeOfLoop(0, 0), nullptr);

    EXPECT_EQ(hatch->originPoint(), KtGePoint2d(0, 0));
    ASSERT_EQ(hatch->setOriginPoint(KtGePoint2d(3, 4)), Tavo::eOk);
    EXPECT_EQ(hatch->originPoint(), KtGePoint2d(3, 4));
    // The origin is kept as extended data: the application name under 1001, then one point under
    // 1010 and nothing more. The caller owns the returned list and releases it.
    resbuf *data = hatch->xData(L"ACAD");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->restype, 1001);
    ASSERT_NE(data->rbnext, nullptr);
    EXPECT_EQ(data->rbnext->restype, 1010);
    EXPECT_EQ(data->rbnext->rbnext, nullptr);
    ktutRelRb(data);

    ASSERT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    KtArray<KtGePoint3d> snaps;
    // Marker 1 gives the two ends of one segment, not those of the whole hatch. Marker 0 is
    // refused, so the numbering of segments starts at 1. The hatch is evaluated first because the
    // snaps come from its segments.
    EXPECT_EQ(hatch->getOsnapPoints(KtDb::kOsModeEnd, 1, KtGePoint3d(), KtGePoint3d(),
                                    KtGeMatrix3d(), snaps),
              Tavo::eOk);
    EXPECT_EQ(snaps.length(), 2);
    EXPECT_EQ(hatch->getOsnapPoints(KtDb::kOsModeEnd, 0, KtGePoint3d(), KtGePoint3d(),
                                    KtGeMatrix3d(), snaps),
              Tavo::eInvalidInput);

    GUID id{};
    ASSERT_EQ(hatch->getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x44658B6Cu);
    EXPECT_FALSE(hatch->castShadows());
    EXPECT_EQ(hatch->swapReferences(KtDbIdMapping()), Tavo::eNotImplementedYet);
}

TEST_F(KtDbHatchDrawingTest, EndpointOrderingComparesWithinTheTolerance)
{
    PvVector<PvVector<KtGeLineSeg2d>> segments;
    segments.setLogicalLength(1);
    const double t = 1e-6;
    // The x values are 0, 0.5 t and 2 t, one pair within the tolerance and one beyond it. The y
    // values are chosen so that the two rules would disagree if mixed up.
    segments[0].push_back(KtGeLineSeg2d(KtGePoint2d(0, 0), KtGePoint2d(0.5 * t, 10)));
    segments[0].push_back(KtGeLineSeg2d(KtGePoint2d(2 * t, -5), KtGePoint2d(0, 0)));
    // The comparer holds a pointer to the segments, so they have to outlive it.
    const LineSegComparer less{&segments, t};
    // The last number picks the end of the segment, 1 for its start and 0 for its end. This gives
    // (0, 0) for origin, (0.5 t, 10) for high and (2 t, -5) for right.
    const SegDescript origin{0, 0, 1};
    const SegDescript high{0, 0, 0};
    const SegDescript right{0, 1, 1};
    // The x values differ by half the tolerance and count as equal, so y decides and 0 comes
    // before 10.
    EXPECT_TRUE(less(origin, high));
    EXPECT_FALSE(less(high, origin));
    // Here x differs by twice the tolerance and decides alone, although right has the lower y.
    // Both pairs are also tried in reverse, as a sort needs an order that never holds both ways.
    EXPECT_TRUE(less(origin, right));
    EXPECT_FALSE(less(right, origin));
}

TEST_F(KtDbHatchDrawingTest, BenchmarkTessellationAndAreaOfATenThousandEdgeLoop)
{
    // A star-shaped loop of 10,000 line and arc edges.
    constexpr int kEdges = 10000;
    KtArray<void *> edges;
    KtArray<int> types;
    std::vector<KtGePoint2d> corners;
    for (int i = 0; i < kEdges; ++i) {
        const double a = 2 * M_PI * i / kEdges;
        // Corners alternate between radius 100 and 90, which makes neighbouring edges change
        // direction at each corner.
        const double r = i % 2 ? 90.0 : 100.0;
        corners.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    for (int i = 0; i < kEdges; ++i) {
        const KtGePoint2d &a = corners[i];
        // The modulo joins the last corner to the first, so the loop closes without a repeated
        // point.
        const KtGePoint2d &b = corners[(i + 1) % kEdges];
        // Each fourth edge is an arc, 2,500 of the 10,000. The sum of circular segments further
        // down steps by 4 and has to match this rule.
        if (i % 4 == 0) {
            edges.append(new KtGeCircArc2d(a, b, 0.2, false));
            types.append(KtDbHatch::kCirArc);
        } else {
            edges.append(new KtGeLineSeg2d(a, b));
            types.append(KtDbHatch::kLine);
        }
    }
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kOutermost, edges, types), Tavo::eOk);
    KtDbHatchImp *imp = drawImp(hatch);
    imp->setCurveDeviation(0.01);

    const auto t0 = std::chrono::steady_clock::now();
    PvVector<KtGeLineSeg2d> segments(1024, 256);
    KtArray<int> numbers(1024, 256);
    KtArray<int> loopTypes;
    ASSERT_EQ(imp->fillSegmentLoopLtArrays(segments, numbers, loopTypes), Tavo::eOk);
    const auto t1 = std::chrono::steady_clock::now();
    double area = 0.0;
    ASSERT_EQ(hatch->getArea(area), Tavo::eOk);
    const auto t2 = std::chrono::steady_clock::now();
    // The bare baseline: the shoelace sum over the corners.
    double bare = 0.0;
    for (int i = 0; i < kEdges; ++i) {
        const KtGePoint2d &a = corners[i];
        const KtGePoint2d &b = corners[(i + 1) % kEdges];
        bare += 0.5 * (a.x * b.y - b.x * a.y);
    }
    const auto t3 = std::chrono::steady_clock::now();
    // Each arc adds its circular segment, r^2 / 2 (theta - sin theta).
    double segmentsArea = 0.0;
    for (int i = 0; i < kEdges; i += 4) {
        const double chord = corners[i].distanceTo(corners[(i + 1) % kEdges]);
        // The arcs were made with bulge 0.2, so their angle is 4 * atan(0.2), about 0.79 radians.
        // Half of it has a sine of about 0.385, which makes the radius 1.3 times the chord.
        const double theta = 4.0 * std::atan(0.2);
        const double r = chord / (2.0 * std::sin(theta / 2.0));
        segmentsArea += 0.5 * r * r * (theta - std::sin(theta));
    }
    const auto us = [](auto a, auto b) {
        // Raised to at least one microsecond, so a very short baseline cannot make the ratios
        // printed below divide by zero.
        return std::max<double>(1.0, std::chrono::duration<double, std::micro>(b - a).count());
    };
    // Each edge gives at least one segment; arcs may give more, depending on the deviation of
    // 0.01.
    EXPECT_GE(segments.length(), kEdges);
    // The tolerance is relative: the corners alone enclose about 28,274, so the area may be off by
    // roughly 0.03. The times are printed and not checked, so a slow machine does not fail the
    // test.
    EXPECT_NEAR(area, bare + segmentsArea, 1e-6 * bare);
    std::printf("10,000-edge loop: tessellation %.0f us (%d segments), area %.0f us, bare "
                "shoelace %.0f us; ratios %.1f and %.1f\n",
                us(t0, t1), segments.length(), us(t1, t2), us(t2, t3), us(t0, t1) / us(t2, t3),
                us(t1, t2) / us(t2, t3));
}

// A solid fill of a square with 900 square islands: its shell covers the square less the
// islands exactly, in a time that grows gently with the islands.
TEST_F(KtDbHatchDrawingTest, BenchmarkShellOfASolidFillWithNineHundredIslands)
{
    constexpr int kRows = 30;
    // The side is 91. Islands of side 1.5 start at 1, 4, 7 and so on up to 88, so the last ends at
    // 89.5 and none touches the outer square or another island.
    constexpr double kSide = 3.0 * kRows + 1.0;
    ASSERT_EQ(hatch->setPattern(KtDbHatch::kPreDefined, L"SOLID"), Tavo::eOk);
    ASSERT_EQ(hatch->appendLoop(KtDbHatch::kOutermost, drawSquare(0, 0, kSide), KtArray<double>()),
              Tavo::eOk);
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kRows; ++j)
            ASSERT_EQ(hatch->appendLoop(KtDbHatch::kDefault,
                                        drawSquare(1 + 3.0 * i, 1 + 3.0 * j, 1.5),
                                        KtArray<double>()),
                      Tavo::eOk);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(hatch->evaluateHatch(), Tavo::eOk);
    // The clock stops before the checks, whose loop over triangles and 900 centres would otherwise
    // swamp the time of the evaluation.
    const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
    const KtDbHatchShellCache *cache = drawImp(hatch)->shellCache();
    ASSERT_NE(cache, nullptr);
    double area = 0.0;
    for (int i = 0; i < cache->faceList.length(); i += 1 + cache->faceList[i]) {
        const KtGePoint3d &a = cache->vertices[cache->faceList[i + 1]];
        const KtGePoint3d &b = cache->vertices[cache->faceList[i + 2]];
        const KtGePoint3d &c = cache->vertices[cache->faceList[i + 3]];
        const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Slivers may come out minutely negative from rounding; a truly flipped triangle would not
        // pass.
        EXPECT_GE(twice, -1e-9);
        area += 0.5 * twice;
        // No triangle covers an island's centre.
        const auto side = [](const KtGePoint3d &p, const KtGePoint3d &q, double x, double y) {
            return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        };
        for (int r = 0; r < kRows * kRows; ++r) {
            // The division gives the column and the remainder the row, and 1.75 is the island's
            // start 1 plus half its side. For r = 31 the centre is (4.75, 4.75).
            const double x = 1.75 + 3.0 * (r / kRows);
            const double y = 1.75 + 3.0 * (r % kRows);
            EXPECT_FALSE(side(a, b, x, y) > 0 && side(b, c, x, y) > 0 && side(c, a, x, y) > 0)
                    << x << "," << y;
        }
    }
    // The expected area is 91 * 91 - 900 * 2.25 = 8281 - 2025 = 6256. Together with the single
    // winding and the uncovered centres, this shows that the islands are left out and no part is
    // counted twice.
    EXPECT_NEAR(area, kSide * kSide - kRows * kRows * 1.5 * 1.5, 1e-6);
    std::printf("solid fill of %d islands: shell in %.1f ms\n", kRows * kRows, ms);
}
