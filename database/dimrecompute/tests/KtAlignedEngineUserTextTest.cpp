// The aligned engine with text placed by the user (DIMTMOVE 0, 1 and 2), its leaders and text
// lines, and the jog symbol.

#include "KtAlignedRecomputorEngine.h"
#include "KtDbExtents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected coordinates are decimals such as 11.6 or 12.9, which binary doubles can't hold exactly,
// so they are compared within this margin and not for equality.
constexpr double kUserTextTestTol = 1e-9;

// Compares x and y only; a change in z passes unnoticed. A failure is reported at the lines in
// here and not at the caller, so the SCOPED_TRACE in the table tests is what tells which case
// failed.
void expectPoint(const KtGePoint3d &actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, kUserTextTestTol);
    EXPECT_NEAR(actual.y, y, kUserTextTestTol);
}

// Origins (0,0) and (10,0), the dimension line at y 5; a text 2 by 1 with a gap of 0.1 (2.2 by
// 1.2 with gaps), arrowheads 0.5 long, DIMEXE 0.625 in the calls. The engine is set up as the
// set-up step leaves it, without running it.
KtAlignedRecomputorEngine horizontalEngine(const KtGePoint3d &text)
{
    KtAlignedRecomputorEngine engine;
    engine.setTextParams(0, 0, 0.1);
    engine.setAszParams(0.5, 0.5, 0.5, 0);
    engine.mDefPoint1 = KtGePoint3d(0, 0, 0);
    engine.mDefPoint2 = KtGePoint3d(10, 0, 0);
    engine.mDimLinePoint = KtGePoint3d(10, 5, 0);
    // Each end of the dimension line starts out at its arrow point. Tests with DIMTMOVE 0 then
    // check that both pairs move together to the height of the text.
    engine.mDimLineStart = engine.mArrow1Point = KtGePoint3d(0, 5, 0);
    engine.mDimLineEnd = engine.mArrow2Point = KtGePoint3d(10, 5, 0);
    engine.mDimLineMidPoint = KtGePoint3d(5, 5, 0);
    engine.mDimLineDir = KtGeVector3d::kXAxis;
    engine.mExtLineDir = KtGeVector3d::kYAxis;
    engine.mDimLineHorizontal = true;
    engine.mDimAtfit = 3;
    // Marks the text as placed by the user. The jog tests start from this engine too and clear the
    // flag again, because it changes when a jog is allowed.
    engine.mUserDefPosition = true;
    engine.mTextPosition = text;
    // The box must stay centred on the text position. From the centre it reaches 1 sideways and
    // 0.5 up, or 1.1 and 0.6 with the gap of 0.1; most expected values below are built from these
    // two gapped halves.
    engine.mTextExtents = KtDbExtents(KtGePoint3d(text.x - 1, text.y - 0.5, 0),
                                      KtGePoint3d(text.x + 1, text.y + 0.5, 0));
    return engine;
}

// The same with origins (0,0) and (0,10) and the dimension line at x -5, running up.
KtAlignedRecomputorEngine verticalEngine(const KtGePoint3d &text)
{
    // Only the geometry of the line is replaced. The text box keeps its width of 2 along x, so
    // across this upright line it is measured as horizontal text.
    KtAlignedRecomputorEngine engine = horizontalEngine(text);
    engine.mDefPoint2 = KtGePoint3d(0, 10, 0);
    engine.mDimLinePoint = KtGePoint3d(-5, 10, 0);
    engine.mDimLineStart = engine.mArrow1Point = KtGePoint3d(-5, 0, 0);
    engine.mDimLineEnd = engine.mArrow2Point = KtGePoint3d(-5, 10, 0);
    engine.mDimLineMidPoint = KtGePoint3d(-5, 5, 0);
    engine.mDimLineDir = KtGeVector3d::kYAxis;
    // Points from the origins at x 0 towards the dimension line at x -5, as kYAxis does from y 0
    // to y 5 in the horizontal set-up.
    engine.mExtLineDir = -KtGeVector3d::kXAxis;
    engine.mDimLineHorizontal = false;
    return engine;
}

constexpr double kUserTextTestDimexe = 0.625;

} // namespace

TEST(KtAlignedEngineUserText, MoveTwoKeepsTheTextAndDecidesWhetherItBreaksTheLine)
{
    struct Case
    {
        const char *name;
        KtGePoint3d text;
        bool inside;
        bool onLine;
    };

    // The second box spans y 4.8 to 5.8 and still covers the line at 5. The third starts at 5.3
    // and clears it, yet counts as inside although its centre is 0.8 away, more than DIMEXE alone.
    // The fifth spans x 0 to 2 and would cover arrowhead 1, which takes up 0 to 0.5, so the line
    // stays whole.
    const Case cases[] = {
            {"centred on the line", {5, 5, 0}, true, true},
            {"box still reaches over the line", {5, 5.3, 0}, true, true},
            {"beside the line within DIMEXE", {5, 5.8, 0}, true, false},
            {"away from the line", {5, 8, 0}, false, false},
            {"on the line, too close to arrowhead 1", {1, 5, 0}, true, false},
            {"beyond extension line 2", {13, 5, 0}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = horizontalEngine(c.text);
        engine.adjustUserDefText(2, 0.5, kUserTextTestDimexe);
        // With DIMTMOVE 2 the text must stay exactly where it was put, whatever is decided about
        // the line.
        expectPoint(engine.mTextPosition, c.text.x, c.text.y);
        EXPECT_EQ(engine.mTextInside, c.inside);
        EXPECT_EQ(engine.mTextOnDimLine, c.onLine);
        // Only text that sits on the line splits it; text that is merely inside leaves one piece.
        EXPECT_EQ(engine.mDimLineParts, c.onLine ? 2 : 1);
        EXPECT_FALSE(engine.mHasLeader);
        EXPECT_FALSE(engine.mHasTextLine);
        EXPECT_TRUE(engine.mArrowsInside) << "the line is long enough for both arrowheads";
    }
}

TEST(KtAlignedEngineUserText, MoveTwoTurnsOutsideTextHorizontalWithDimtoh)
{
    // The text is 4 away from the line at x -5, so it counts as outside, which is where DIMTOH
    // applies.
    KtAlignedRecomputorEngine engine = verticalEngine({-9, 5, 0});
    engine.mDimToh = true;
    engine.adjustUserDefText(2, 0.5, kUserTextTestDimexe);
    EXPECT_TRUE(engine.mTextHorizontal);
    EXPECT_NEAR(engine.mTextDir.x, 1.0, kUserTextTestTol);
    expectPoint(engine.mTextPosition, -9, 5);

    // The same placement without setting mDimToh: the text follows the upright line, so its
    // direction is +y.
    KtAlignedRecomputorEngine aligned = verticalEngine({-9, 5, 0});
    aligned.adjustUserDefText(2, 0.5, kUserTextTestDimexe);
    EXPECT_FALSE(aligned.mTextHorizontal);
    EXPECT_NEAR(aligned.mTextDir.y, 1.0, kUserTextTestTol) << "reads bottom to top";
}

TEST(KtAlignedEngineUserText, MoveZeroDrawsTheDimensionLineThroughTheText)
{
    struct Case
    {
        const char *name;
        std::uint16_t tad;
        double textX;
        bool onLine;
        bool arrowsInside;
        double textY;
    };

    // The line is redrawn at y 8 in each case. At x 4 the gapped box spans 2.9 to 5.1 and leaves
    // both arrowheads room. At x 1 it spans -0.1 to 2.1 and covers arrowhead 1, so the arrowheads
    // go outside while the text still breaks the line. With DIMTAD 1 the text is lifted by half
    // its gapped height, 8 + 0.6 = 8.6.
    const Case cases[] = {
            {"centred text that fits breaks the line", 0, 4, true, true, 8},
            {"centred text too close to arrowhead 1", 0, 1, true, false, 8},
            {"text above the line", 1, 4, false, true, 8.6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = horizontalEngine({c.textX, 8, 0});
        engine.mDimTad = c.tad;
        engine.adjustUserDefText(0, 0.5, kUserTextTestDimexe);
        EXPECT_TRUE(engine.mTextInside);
        expectPoint(engine.mArrow1Point, 0, 8);
        expectPoint(engine.mArrow2Point, 10, 8);
        expectPoint(engine.mDimLineStart, 0, 8);
        expectPoint(engine.mDimLineEnd, 10, 8);
        // The home point stays on the dimension line; only mTextPosition takes the lift for text
        // above it.
        expectPoint(engine.mTextHomePoint, c.textX, 8);
        expectPoint(engine.mTextPosition, c.textX, c.textY);
        EXPECT_EQ(engine.mTextOnDimLine, c.onLine);
        EXPECT_EQ(engine.mArrowsInside, c.arrowsInside);
        EXPECT_FALSE(engine.mHasLeader);
        EXPECT_FALSE(engine.mHasTextLine);
    }
}

TEST(KtAlignedEngineUserText, MoveZeroPushesOutsideTextClearOfTheArrowhead)
{
    struct Case
    {
        const char *name;
        double textX;
        std::uint16_t atfit;
        double pushedX;
        double lineStartX;
        double lineEndX;
    };

    // Arrowheads inside keep one arrow size, outside ones two, plus half the gapped width.
    const Case cases[] = {
            {"arrowheads inside", 10.8, 3, 11.6, 10, 10.5},
            {"arrowheads outside", 10.8, 0, 12.1, 10.5, 11.0},
            {"far enough already", 14, 3, 14, 10, 12.9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = horizontalEngine({c.textX, 8, 0});
        engine.mDimAtfit = c.atfit;
        engine.adjustUserDefText(0, 0.5, kUserTextTestDimexe);
        EXPECT_FALSE(engine.mTextInside);
        expectPoint(engine.mArrow2Point, 10, 8);
        expectPoint(engine.mTextPosition, c.pushedX, 8);
        expectPoint(engine.mTextHomePoint, c.pushedX, 8);
        // ASSERT leaves the whole test function, so if the text line is absent its points are not
        // compared and the remaining cases do not run.
        ASSERT_TRUE(engine.mHasTextLine);
        expectPoint(engine.mTextLineStart, c.lineStartX, 8);
        expectPoint(engine.mTextLineEnd, c.lineEndX, 8);
        EXPECT_EQ(engine.mDimLineParts, 1);
    }
}

TEST(KtAlignedEngineUserText, MoveZeroLandsHorizontalOutsideText)
{
    KtAlignedRecomputorEngine engine = horizontalEngine({14, 8, 0});
    engine.mDimToh = true;
    engine.adjustUserDefText(0, 0.5, kUserTextTestDimexe);
    EXPECT_TRUE(engine.mTextHorizontal);
    ASSERT_TRUE(engine.mHasLeader);
    EXPECT_FALSE(engine.mHasTextLine);
    // The leader's end lies on the dimension line and its start at the text. The start is the
    // gapped edge, 14 - 1.1 = 12.9, and the middle lies one arrow size before it, at 12.4, which
    // makes the last stretch a landing 0.5 long.
    expectPoint(engine.mLeaderEnd, 10, 8);
    expectPoint(engine.mLeaderStart, 12.9, 8);
    expectPoint(engine.mLeaderMiddle, 12.4, 8);
    expectPoint(engine.mDimLineStart, 0, 8);
    expectPoint(engine.mDimLineEnd, 10, 8);
    expectPoint(engine.mTextPosition, 14, 8);

    // Text above its landing: the landing runs under the whole text, less one gap at its far
    // end, and the text sits half its gapped height above it.
    KtAlignedRecomputorEngine above = horizontalEngine({14, 8, 0});
    above.mDimToh = true;
    above.mDimTad = 1;
    above.adjustUserDefText(0, 0.5, kUserTextTestDimexe);
    ASSERT_TRUE(above.mHasLeader);
    expectPoint(above.mLeaderEnd, 10, 8);
    expectPoint(above.mLeaderMiddle, 12.9, 8);
    // The far gapped edge is 14 + 1.1 = 15.1; less one gap of 0.1 this gives 15. The near edge at
    // 12.9 is now the middle point of the leader.
    expectPoint(above.mLeaderStart, 15, 8);
    expectPoint(above.mTextPosition, 14, 8.6);
    expectPoint(above.mDimLineEnd, 10, 8);

    // Dropped just beyond the extension line the landing would fold back over the dimension
    // line: it is rebuilt one arrow size beyond the arrowhead, the text beyond it.
    KtAlignedRecomputorEngine folded = horizontalEngine({10.3, 8, 0});
    folded.mDimToh = true;
    folded.adjustUserDefText(0, 0.5, kUserTextTestDimexe);
    ASSERT_TRUE(folded.mHasLeader);
    expectPoint(folded.mLeaderEnd, 10, 8);
    expectPoint(folded.mLeaderMiddle, 10.5, 8);
    expectPoint(folded.mLeaderStart, 11, 8);
    expectPoint(folded.mTextHomePoint, 12.1, 8);
    expectPoint(folded.mTextPosition, 12.1, 8);
}

TEST(KtAlignedEngineUserText, ParallelCutsKeepTheDimensionLine)
{
    // A degenerate set-up where the extension lines run along the dimension line: no cut
    // exists, so the points stay as they were instead of becoming undefined.
    KtAlignedRecomputorEngine engine = horizontalEngine({4, 8, 0});
    engine.mExtLineDir = KtGeVector3d::kXAxis;
    // Called directly, without adjustUserDefText. With the usual extension direction a point at y
    // 8 would lift the line to y 8; here all four points must remain at y 5.
    engine.correctExtLinePoints(KtGePoint3d(4, 8, 0));
    expectPoint(engine.mArrow1Point, 0, 5);
    expectPoint(engine.mArrow2Point, 10, 5);
    expectPoint(engine.mDimLineStart, 0, 5);
    expectPoint(engine.mDimLineEnd, 10, 5);
}

TEST(KtAlignedEngineUserText, MoveOneInsideOrWithALeaderToTheMidpoint)
{
    // The text is 0.5 from the line, within 0.625 + 0.5 = 1.125. Its gapped box spans y 4.9 to 6.1
    // and reaches over the line, so the line is broken although the text is not centred on it.
    KtAlignedRecomputorEngine near = horizontalEngine({5, 5.5, 0});
    near.adjustUserDefText(1, 0.5, kUserTextTestDimexe);
    EXPECT_TRUE(near.mTextInside) << "within DIMEXE and half the text height";
    EXPECT_FALSE(near.mHasLeader);
    EXPECT_TRUE(near.mTextOnDimLine);
    EXPECT_EQ(near.mDimLineParts, 2);
    expectPoint(near.mTextPosition, 5, 5.5);

    KtAlignedRecomputorEngine far = horizontalEngine({5, 9, 0});
    far.adjustUserDefText(1, 0.5, kUserTextTestDimexe);
    EXPECT_FALSE(far.mTextInside);
    ASSERT_TRUE(far.mHasLeader);
    EXPECT_FALSE(far.mTextOnDimLine);
    EXPECT_EQ(far.mDimLineParts, 1);
    expectPoint(far.mLeaderEnd, 5, 5);
    // The text is shifted so that its left edge, and not its centre, lies at the chosen x 5: the
    // centre becomes 6 and the gapped edge 6 - 1.1 = 4.9. The landing here is 0.2 long, not one
    // arrow size.
    expectPoint(far.mLeaderStart, 4.9, 9);
    expectPoint(far.mLeaderMiddle, 4.7, 9);
    // The text starts at the leader.
    expectPoint(far.mTextPosition, 6, 9);
}

TEST(KtAlignedEngineUserText, MoveOneAlignedTextBesideTheLineGetsATextLine)
{
    struct Case
    {
        const char *name;
        std::uint16_t tad;
        double textY;
        double lineEndX;
    };

    // The text is dropped 0.2 off the line and drawn back to it, to y 5, or to 5 + 0.6 = 5.6 when
    // above. The text line stops at the near gapped edge, 14 - 1.1 = 12.9, or runs under the whole
    // gapped width to 14 + 1.1 = 15.1.
    const Case cases[] = {
            {"centred on the line", 0, 5, 12.9},
            {"above the line", 1, 5.6, 15.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = horizontalEngine({14, 5.2, 0});
        engine.mDimTad = c.tad;
        engine.adjustUserDefText(1, 0.5, kUserTextTestDimexe);
        EXPECT_FALSE(engine.mHasLeader);
        ASSERT_TRUE(engine.mHasTextLine);
        expectPoint(engine.mTextLineStart, 10, 5);
        expectPoint(engine.mTextLineEnd, c.lineEndX, 5);
        expectPoint(engine.mTextPosition, 14, c.textY);
    }
}

TEST(KtAlignedEngineUserText, MoveOneHorizontalTextBeyondTheLineLeadsAlongItsExtension)
{
    struct Case
    {
        const char *name;
        double textX;
        bool alongExtension;
        double leaderStartX;
        double textX2;
    };

    // The dimension line runs up at x -5; the text's horizontal line meets its extension above
    // arrowhead 2 at (-5, 14).
    const Case cases[] = {
            {"text on the far side, room for it", -3, true, -4.1, -3},
            {"text on the far side, too close", -4, true, -4.5, -3.4},
            {"text on the measured side", -7, false, 0, -7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = verticalEngine({c.textX, 14, 0});
        engine.mDimToh = true;
        engine.adjustUserDefText(1, 0.5, kUserTextTestDimexe);
        EXPECT_TRUE(engine.mTextHorizontal);
        ASSERT_TRUE(engine.mHasLeader);
        // Only these cases read leaderStartX and textX2; for an ordinary leader just its end on
        // the dimension line is checked.
        if (c.alongExtension) {
            expectPoint(engine.mLeaderEnd, -5, 10);
            expectPoint(engine.mLeaderMiddle, -5, 14);
            expectPoint(engine.mLeaderStart, c.leaderStartX, 14);
            expectPoint(engine.mTextPosition, c.textX2, 14);
        } else {
            // An ordinary leader to the midpoint.
            expectPoint(engine.mLeaderEnd, -5, 5);
        }
    }
}

namespace {

// A one-piece line from (0.5,5) to (9.5,5) behind inward arrowheads, text 1 high inside.
KtAlignedRecomputorEngine jogEngine()
{
    KtAlignedRecomputorEngine engine = horizontalEngine({5, 5, 0});
    engine.mUserDefPosition = false;
    engine.mDimLineParts = 1;
    engine.mDimLine1Start = engine.mDimLine2End = KtGePoint3d(0.5, 5, 0);
    engine.mDimLine2Start = engine.mDimLine1End = KtGePoint3d(9.5, 5, 0);
    // A position no test computes, so a call that gives up can be seen to have left mJogPoint
    // untouched.
    engine.mJogPoint = KtGePoint3d(-1, -1, 0);
    return engine;
}

// The same line broken by the text between x 4 and 6.
KtAlignedRecomputorEngine jogTwoPieceEngine()
{
    KtAlignedRecomputorEngine engine = jogEngine();
    engine.mDimLineParts = 2;
    // The ends, not the starts, are the sides facing the text. Each piece is 3.5 long: 0.5 to 4
    // and 6 to 9.5.
    engine.mDimLine1End = KtGePoint3d(4, 5, 0);
    engine.mDimLine2End = KtGePoint3d(6, 5, 0);
    return engine;
}

} // namespace

TEST(KtAlignedEngineJog, DefaultPositionKeepsClearOfTheText)
{
    struct Case
    {
        const char *name;
        std::uint16_t tad;
        std::uint16_t just;
        double x;
    };

    // The line behind the arrowheads is 9 long and starts at 0.5, so a quarter is 0.5 + 2.25 =
    // 2.75 and three quarters 0.5 + 6.75 = 7.25. Text above the line moves the jog off the middle,
    // away from the end where the text sits.
    const Case cases[] = {
            {"text on the line: the middle", 0, 1, 5},
            {"text above, centred: a quarter", 1, 0, 2.75},
            {"text above, at extension line 1: three quarters", 1, 1, 7.25},
            {"text above, at extension line 2: a quarter", 2, 2, 2.75},
            {"text over extension line 1: three quarters", 1, 3, 7.25},
            {"text over extension line 2: a quarter", 1, 4, 2.75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = jogEngine();
        // Passed by reference and overwritten with the chosen point. mJogPositionSet is not set
        // here, so the incoming (3,3) has no influence.
        KtGePoint3d position(3, 3, 0);
        engine.caleDimJogMidpoint(position, 1.5, c.tad, c.just);
        expectPoint(engine.mJogPoint, c.x, 5);
        expectPoint(position, c.x, 5);
    }

    KtAlignedRecomputorEngine twoPieces = jogTwoPieceEngine();
    KtGePoint3d position(3, 3, 0);
    twoPieces.caleDimJogMidpoint(position, 1.5, 0, 0);
    expectPoint(twoPieces.mJogPoint, 2.25, 5);
    expectPoint(position, 2.25, 5);
    // Piece 1 shrinks to a length of 1, less than the jog height of 1.5, so the jog goes to the
    // middle of piece 2, (6 + 9.5) / 2 = 7.75.
    twoPieces.mDimLine1End = KtGePoint3d(1.5, 5, 0);
    twoPieces.caleDimJogMidpoint(position, 1.5, 0, 0);
    // Piece 1 is now shorter than the jog.
    expectPoint(twoPieces.mJogPoint, 7.75, 5);
}

TEST(KtAlignedEngineJog, NoRoomForADefaultJogStoresThePlaneOrigin)
{
    KtAlignedRecomputorEngine engine = jogEngine();
    KtGePoint3d position(3, 3, 0);
    // 9.5 exceeds the line length of 9. The caller's position becomes (0,0), while mJogPoint keeps
    // its earlier value.
    engine.caleDimJogMidpoint(position, 9.5, 1, 0);
    expectPoint(position, 0, 0);
    expectPoint(engine.mJogPoint, -1, -1);

    KtAlignedRecomputorEngine twoPieces = jogTwoPieceEngine();
    position = KtGePoint3d(3, 3, 0);
    // A height of 4 fits neither piece of 3.5, though it would fit the line as a whole.
    twoPieces.caleDimJogMidpoint(position, 4, 0, 0);
    expectPoint(position, 0, 0);
    expectPoint(twoPieces.mJogPoint, -1, -1);
}

TEST(KtAlignedEngineJog, UserPositionIsClampedToTheLine)
{
    struct Case
    {
        const char *name;
        bool twoPieces;
        KtGePoint3d dragged;
        double jogX;
        double storedX;
    };

    // Jog height 1.5: the jog keeps 0.75 from the ends of its piece.
    const Case cases[] = {
            {"on the line", false, {3, 8, 0}, 3, 3},
            {"beyond extension line 1", false, {-3, 7, 0}, 1.25, 1.25},
            {"beyond extension line 2", false, {12, 2, 0}, 8.75, 8.75},
            {"near the outer end", false, {0.8, 5, 0}, 1.25, 1.25},
            {"near the inner end", false, {9.2, 5, 0}, 8.75, 9.2},
            {"on piece 2", true, {8, 6, 0}, 8, 8},
            {"near the text end of piece 1", true, {3.8, 6, 0}, 3.25, 3.8},
            {"in the text gap", true, {5.5, 6, 0}, 3.25, 5.5},
            {"two pieces, beyond extension line 2", true, {11, 6, 0}, 8.75, 8.75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = c.twoPieces ? jogTwoPieceEngine() : jogEngine();
        engine.mJogPositionSet = true;
        KtGePoint3d position = c.dragged;
        // DIMTAD 1 with centred text would put a default jog at 2.75; a set position takes
        // precedence over that.
        engine.caleDimJogMidpoint(position, 1.5, 1, 0);
        expectPoint(engine.mJogPoint, c.jogX, 5);
        expectPoint(position, c.storedX, 5);
    }
}

TEST(KtAlignedEngineJog, SymbolCutsTheLineAroundTheZigzag)
{
    KtAlignedRecomputorEngine engine = jogEngine();
    KtArray<KtGePoint3d> corners;
    ASSERT_TRUE(engine.makeJogSymbol(KtGePoint3d(3, 7, 0), 1.5, corners, true, true));
    // Checked with ASSERT because the corners are indexed next.
    ASSERT_EQ(corners.length(), 4);
    expectPoint(corners[0], 3.75, 5);
    expectPoint(corners[1], 3.25, 4.25);
    expectPoint(corners[2], 2.75, 5.75);
    expectPoint(corners[3], 2.25, 5);
    expectPoint(engine.mDimLine1End, 2.25, 5);
    expectPoint(engine.mDimLine2End, 3.75, 5);
    EXPECT_FALSE(engine.mHasJogGapLine);

    // With one half suppressed the line stops at the text (4 to 6); the jog on the drawn half
    // leaves a further segment to the text.
    KtAlignedRecomputorEngine half = jogTwoPieceEngine();
    half.mDimLineParts = 1;
    KtArray<KtGePoint3d> halfCorners;
    ASSERT_TRUE(half.makeJogSymbol(KtGePoint3d(8, 5, 0), 1.5, halfCorners, true, false));
    EXPECT_TRUE(half.mHasJogGapLine);
    // This is the value mDimLine1End had before the cut moved it to 8 + 0.75 = 8.75, so it has to
    // be taken over before that end is overwritten.
    expectPoint(half.mJogGapLineEnd, 4, 5);
    expectPoint(half.mJogGapLineStart, 7.25, 5);
    expectPoint(half.mDimLine1End, 8.75, 5);
    KtAlignedRecomputorEngine suppressed = jogTwoPieceEngine();
    suppressed.mDimLineParts = 1;
    KtArray<KtGePoint3d> none;
    EXPECT_FALSE(suppressed.makeJogSymbol(KtGePoint3d(2, 5, 0), 1.5, none, true, false))
            << "the jog would fall on the suppressed half";
    EXPECT_EQ(none.length(), 0);
}

TEST(KtAlignedEngineJog, TwoPieceLineIsCutOnTheJogsSide)
{
    KtAlignedRecomputorEngine engine = jogTwoPieceEngine();
    KtArray<KtGePoint3d> corners;
    ASSERT_TRUE(engine.makeJogSymbol(KtGePoint3d(8, 5, 0), 1.5, corners, true, true));
    EXPECT_TRUE(engine.mHasJogGapLine);
    // Piece 2 becomes two stretches, 9.5 to 8.75 and 7.25 to 6, with the zigzag between them; the
    // second is the gap line. Piece 1 is left alone.
    expectPoint(engine.mJogGapLineEnd, 6, 5);
    expectPoint(engine.mJogGapLineStart, 7.25, 5);
    expectPoint(engine.mDimLine2End, 8.75, 5);
    expectPoint(engine.mDimLine1End, 4, 5);

    // Too close to the text: the jog takes the end of dimension line 1 and bridges nothing.
    KtAlignedRecomputorEngine close = jogTwoPieceEngine();
    KtArray<KtGePoint3d> closeCorners;
    // Centred at 6.5 the jog would reach 5.75, into the text gap that ends at 6. It is moved to
    // piece 1 with its edge at the text, spanning 4 down to 4 - 1.5 = 2.5.
    ASSERT_TRUE(close.makeJogSymbol(KtGePoint3d(6.5, 5, 0), 1.5, closeCorners, true, true));
    EXPECT_FALSE(close.mHasJogGapLine);
    expectPoint(closeCorners[0], 4, 5);
    expectPoint(closeCorners[3], 2.5, 5);
    expectPoint(close.mDimLine1End, 2.5, 5);
    expectPoint(close.mDimLine2End, 6, 5);
}

TEST(KtAlignedEngineJog, RefusedWithoutRoomOrInwardArrowheads)
{
    struct Case
    {
        const char *name;
        double factor;
        KtGePoint3d at;
        bool textInside;
        bool made;
    };

    // The line is 10 long with arrowheads of 0.5: a jog up to 9 high fits in its middle.
    const Case cases[] = {
            {"jog height plus two arrowheads fill the line", 9, {5, 5, 0}, true, true},
            {"line shorter than jog height plus two arrowheads", 9.01, {5, 5, 0}, true, false},
            {"closer to an end than half the jog and an arrowhead", 1.5, {1.2, 5, 0}, true, false},
            {"beyond an extension line", 1.5, {11, 5, 0}, true, false},
            {"default text outside", 1.5, {3, 5, 0}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = jogEngine();
        engine.mTextInside = c.textInside;
        KtArray<KtGePoint3d> corners;
        EXPECT_EQ(engine.makeJogSymbol(c.at, c.factor, corners, true, true), c.made);
        // A refused jog must leave the caller's array empty, not partly filled.
        EXPECT_EQ(corners.length(), c.made ? 4 : 0);
    }
    // The same as the last refused case except for mUserDefPosition, so that flag alone makes the
    // difference.
    KtAlignedRecomputorEngine user = jogEngine();
    user.mTextInside = false;
    user.mUserDefPosition = true;
    KtArray<KtGePoint3d> corners;
    EXPECT_TRUE(user.makeJogSymbol(KtGePoint3d(3, 5, 0), 1.5, corners, true, true))
            << "text placed by the user needs no inward arrowhead";
}
