// Where the linear engine puts text at its default position: along the line by DIMJUST, off it
// by DIMTAD and DIMTVP, outside with a text line, moved away by DIMTMOVE, and horizontal
// outside text of a sloped line.

#include "KtAlignedRecomputorEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Tight enough to tell the leader's lean factor 0.30000022401913873 from a plain 0.3, which over a
// rise of 5.25 differ by about 1.2e-6.
constexpr double kTextPlaceTestTol = 1e-9;

// Text 20 x 5, gap 1 (so 22 x 7 with gaps), arrowheads 2.5; the dimension measures (0,0) to
// (100,0) and its line runs at y 10, unless a test turns it.
KtAlignedRecomputorEngine textPlaceEngine(std::uint16_t just = 0, std::uint16_t tad = 0,
                                          double tvp = 0.0)
{
    // Builds a finished line by hand, so that the placement steps can be tested without
    // preprocessData. Tests that need another state overwrite fields on the returned engine before
    // calling it.
    KtAlignedRecomputorEngine engine;
    engine.setTextParams(just, tad, 1.0);
    engine.setAszParams(2.5, 2.5, 2.5, 0);
    engine.mDimTvp = tvp;
    engine.mDefPoint1 = KtGePoint3d(0, 0, 0);
    engine.mDefPoint2 = KtGePoint3d(100, 0, 0);
    engine.mDimLineStart = KtGePoint3d(0, 10, 0);
    engine.mDimLineEnd = KtGePoint3d(100, 10, 0);
    engine.mArrow1Point = engine.mDimLineStart;
    engine.mArrow2Point = engine.mDimLineEnd;
    engine.mDimLineMidPoint = KtGePoint3d(50, 10, 0);
    engine.mDimLinePoint = engine.mDimLineEnd;
    engine.mDimLineDir = KtGeVector3d::kXAxis;
    engine.mExtLineDir = KtGeVector3d::kYAxis;
    engine.mDimLineHorizontal = true;
    engine.mTextPosition = engine.mDimLineMidPoint;
    // The box is centred on the origin, not on the text position. Its size is what the expected
    // values draw on: 20 x 5 bare, 22 x 7 with the gap of 1 on each side.
    engine.mTextExtents = KtDbExtents(KtGePoint3d(-10, -2.5, 0), KtGePoint3d(10, 2.5, 0));
    return engine;
}

// The same dimension turned about (0,10) so that its line rises by the given angle.
KtAlignedRecomputorEngine textPlaceSlopedEngine(double angle, std::uint16_t just = 0,
                                                std::uint16_t tad = 0)
{
    // Starts from the flat engine for the text, gap and arrowhead settings, then replaces the
    // points and directions that have to follow the slope.
    KtAlignedRecomputorEngine engine = textPlaceEngine(just, tad);
    const KtGeVector3d dir(std::cos(angle), std::sin(angle), 0);
    const KtGeVector3d ext(-std::sin(angle), std::cos(angle), 0);
    engine.mDimLineDir = dir;
    engine.mExtLineDir = ext;
    engine.mDimLineStart = KtGePoint3d(0, 10, 0);
    engine.mDimLineEnd = engine.mDimLineStart + 100.0 * dir;
    // Stepping 10 back along the extension direction keeps the measured points as far from the
    // line as in the flat set-up; at angle 0 they are (0,0) and (100,0) again.
    engine.mDefPoint1 = engine.mDimLineStart - 10.0 * ext;
    engine.mDefPoint2 = engine.mDimLineEnd - 10.0 * ext;
    engine.mArrow1Point = engine.mDimLineStart;
    engine.mArrow2Point = engine.mDimLineEnd;
    engine.mDimLineMidPoint = engine.mDimLineStart + 50.0 * dir;
    engine.mTextPosition = engine.mDimLineMidPoint;
    engine.mDimLineHorizontal = false;
    return engine;
}

// Besides x and y this requires z to be 0, so each use also checks that the point has stayed in
// the plane.
void textPlaceExpectPoint(const KtGePoint3d &actual, double x, double y,
                          const std::string &what = {})
{
    EXPECT_NEAR(actual.x, x, kTextPlaceTestTol) << what;
    EXPECT_NEAR(actual.y, y, kTextPlaceTestTol) << what;
    EXPECT_NEAR(actual.z, 0.0, kTextPlaceTestTol) << what;
}

void textPlaceExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected,
                          const std::string &what = {})
{
    // The expected z is not passed on: the comparison is against 0 whatever the expected point
    // holds.
    textPlaceExpectPoint(actual, expected.x, expected.y, what);
}

} // namespace

// DIMJUST 1 gives 11 + 2.5 + 1 = 14.5 from the start, and 2 mirrors it to 100 - 14.5 = 85.5.
// DIMJUST 3 and 4 put the centre at 10 + 1.25 + 11 = 22.25 over an extension line, turn the text
// along Y and report it as outside with an unbroken line.
TEST(KtAlignedEngineTextPlacement, InsideTextFollowsDimjust)
{
    struct Case
    {
        std::uint16_t just;
        // When false, DIMJUST 1 and 2 are expected to fall back to the middle, x 50.
        bool justifyAllowed;
        KtGePoint3d position;
        KtGeVector3d dir;
        bool inside;
        std::int16_t parts;
    };

    // Beside an extension line: half width with gaps 11, arrow size 2.5 and the gap 1. Over an
    // extension line: half width 11 and DIMEXE 1.25 up the extension line.
    const std::vector<Case> cases = {
            {0, true, {50, 10, 0}, KtGeVector3d::kXAxis, true, 2},
            {1, true, {14.5, 10, 0}, KtGeVector3d::kXAxis, true, 2},
            {2, true, {85.5, 10, 0}, KtGeVector3d::kXAxis, true, 2},
            {1, false, {50, 10, 0}, KtGeVector3d::kXAxis, true, 2},
            {2, false, {50, 10, 0}, KtGeVector3d::kXAxis, true, 2},
            {3, true, {0, 22.25, 0}, KtGeVector3d::kYAxis, false, 1},
            {4, true, {100, 22.25, 0}, KtGeVector3d::kYAxis, false, 1},
    };
    for (const Case &c : cases) {
        const std::string what = "DIMJUST " + std::to_string(c.just)
                                 + (c.justifyAllowed ? "" : " without room to justify");
        KtAlignedRecomputorEngine engine = textPlaceEngine(c.just);
        engine.mJustifyAllowed = c.justifyAllowed;
        // The first argument is the DIMTMOVE value and the second the DIMEXE length, 1.25
        // throughout these tests.
        engine.adjustTextLocation(0, 1.25);
        textPlaceExpectPoint(engine.mTextPosition, c.position, what);
        // Without a leader, the home point is the text position itself.
        textPlaceExpectPoint(engine.mTextHomePoint, c.position, what);
        EXPECT_TRUE(engine.mTextDir.isEqualTo(c.dir)) << what;
        EXPECT_EQ(engine.mTextInside, c.inside) << what;
        EXPECT_EQ(engine.mDimLineParts, c.parts) << what;
        if (c.just < 3) {
            EXPECT_TRUE(engine.mTextOnDimLine) << what;
        }
    }
}

TEST(KtAlignedEngineTextPlacement, JustifiedTextUsesTheCutOfHorizontalTextAndTheSuppressedHalf)
{
    // Horizontal text inside: the chord along the line replaces the width.
    KtAlignedRecomputorEngine cut = textPlaceEngine(1);
    // The cut of 30 has to be flagged as valid to be taken as already measured. Half of it
    // replaces the 11 of the gapped width, so the text lands at 15 + 2.5 + 1 = 18.5 instead of
    // 14.5.
    cut.mTextHorizontalInside = true;
    cut.mTextCutLength = 30.0;
    cut.mTextCutLengthValid = true;
    cut.adjustTextByHor(1.25);
    textPlaceExpectPoint(cut.mTextPosition, 15 + 2.5 + 1, 10);

    // One half suppressed and text above the line: one gap nearer the extension line.
    KtAlignedRecomputorEngine above = textPlaceEngine(1, 1);
    above.mOneHalfSuppressed = true;
    above.adjustTextByHor(1.25);
    textPlaceExpectPoint(above.mTextPosition, 13.5, 10);
    // With DIMTAD 0 the suppressed half changes nothing, and the usual 14.5 holds.
    KtAlignedRecomputorEngine centred = textPlaceEngine(1, 0);
    centred.mOneHalfSuppressed = true;
    centred.adjustTextByHor(1.25);
    textPlaceExpectPoint(centred.mTextPosition, 14.5, 10);
}

TEST(KtAlignedEngineTextPlacement, CentredTextAvoidsTheOneFullArrowhead)
{
    struct Case
    {
        double length1, length2;
        bool arrowsInside;
        std::uint16_t tad;
        double x;
    };

    // The last two rows have the arrowheads outside. Text in the line then returns to 50, while
    // text above it keeps the shift to 51.25.
    const std::vector<Case> cases = {
            {2.5, 2.5, true, 0, 50}, {2.5, 0, true, 0, 51.25},  {0, 2.5, true, 0, 48.75},
            {2.5, 0, false, 0, 50},  {2.5, 0, false, 1, 51.25},
    };
    for (const Case &c : cases) {
        KtAlignedRecomputorEngine engine = textPlaceEngine(0, c.tad);
        engine.mArrow1Length = c.length1;
        engine.mArrow2Length = c.length2;
        engine.mArrowsInside = c.arrowsInside;
        engine.adjustTextByHor(1.25);
        EXPECT_NEAR(engine.mTextPosition.x, c.x, kTextPlaceTestTol)
                << c.length1 << " " << c.length2 << " inside " << c.arrowsInside << " DIMTAD "
                << c.tad;
    }
}

// DIMTVP moves the text by multiples of 5, and the text leaves the line once the move reaches 3.5:
// 0.7 gives exactly 3.5 and is off, 0.69 gives 3.45 and is still on. A value of 4e-6 has to count
// as 0, since its shift of 2e-5 would show at this tolerance.
TEST(KtAlignedEngineTextPlacement, InsideTextMovesOffTheLineByDimtadAndDimtvp)
{
    struct Case
    {
        std::uint16_t tad;
        double tvp;
        bool frame;
        // Tells DIMTAD 1 from DIMTAD 2. With the line at y -10, DIMTAD 1 still moves up to -6.5,
        // while DIMTAD 2 moves away from the measured points to -13.5.
        bool below; // the dimension line below the measured points
        double y;
        // Not the same as lying at y 10: DIMTAD 4 leaves the text at that height here but is
        // expected to report it as off the line.
        bool onDimLine;
    };

    // Half the height with gaps is 3.5; DIMTVP counts bare heights (5).
    const std::vector<Case> cases = {
            {0, 0.0, false, false, 10, true},     {0, 0.7, false, false, 13.5, false},
            {0, 0.69, false, false, 13.45, true}, {0, -1.0, false, false, 5, false},
            {0, 4e-6, false, false, 10, true},    {1, 0.0, false, false, 13.5, false},
            {1, 0.0, true, false, 14.5, false},   {2, 0.0, false, false, 13.5, false},
            {2, 0.0, false, true, -13.5, false},  {3, 0.0, false, false, 13.5, false},
            {4, 0.0, false, false, 10, false},    {1, 0.0, false, true, -6.5, false},
    };
    for (const Case &c : cases) {
        const std::string what = "DIMTAD " + std::to_string(c.tad) + " DIMTVP "
                                 + std::to_string(c.tvp) + (c.frame ? " framed" : "")
                                 + (c.below ? " below" : "");
        KtAlignedRecomputorEngine engine = textPlaceEngine(0, c.tad, c.tvp);
        // The negative gap turns the frame on and keeps the gap at 1. The framed row then sits one
        // more gap away, 10 + 3.5 + 1 = 14.5.
        if (c.frame)
            engine.setTextParams(0, c.tad, -1.0);
        if (c.below) {
            // Measured points at y 0, the line at y -10.
            engine.mDimLineStart.y = engine.mDimLineEnd.y = engine.mDimLineMidPoint.y = -10;
            engine.mTextPosition = engine.mDimLineMidPoint;
            // The extension direction runs from the measured points to the line, so it has to turn
            // over along with the line.
            engine.mExtLineDir = -KtGeVector3d::kYAxis;
        }
        engine.adjustTextLocation(0, 1.25);
        textPlaceExpectPoint(engine.mTextPosition, 50, c.y, what);
        EXPECT_EQ(engine.mTextOnDimLine, c.onDimLine) << what;
        EXPECT_TRUE(engine.mTextInside) << what;
        EXPECT_FALSE(engine.mHasTextLine) << what;
    }
}

// DIMTAD 1 would raise aligned text by 3.5. Horizontal text inside a line sloped by 0.5 radians is
// expected to ignore it, stay at the middle and read along X.
TEST(KtAlignedEngineTextPlacement, HorizontalTextInsideASlopedLineStaysOnItAboveTheLine)
{
    KtAlignedRecomputorEngine engine = textPlaceSlopedEngine(0.5, 0, 1);
    engine.mTextHorizontalInside = true;
    engine.mTextHorizontal = true;
    engine.adjustTextLocation(0, 1.25);
    textPlaceExpectPoint(engine.mTextPosition, engine.mDimLineMidPoint);
    EXPECT_TRUE(engine.mTextOnDimLine);
    EXPECT_TRUE(engine.mTextDir.isEqualTo(KtGeVector3d::kXAxis));
}

TEST(KtAlignedEngineTextPlacement, TextOverAnExtensionLineLengthensIt)
{
    // DIMJUST 3, DIMTAD 1: the text runs up extension line 1 and moves to its left by half
    // its height with gaps; the extension line reaches past it by the width with gaps.
    KtAlignedRecomputorEngine engine = textPlaceEngine(3, 1);
    // The extension line's end rises by the full gapped width, 10 + 22 = 32, while the text centre
    // stays at 22.25 as without DIMTAD. The other end of the dimension line must not move.
    engine.adjustTextLocation(0, 1.25);
    textPlaceExpectPoint(engine.mTextPosition, -3.5, 22.25);
    textPlaceExpectPoint(engine.mDimLineStart, 0, 32);
    textPlaceExpectPoint(engine.mDimLineEnd, 100, 10);
    EXPECT_FALSE(engine.mTextInside);

    // A dimension line through its origin takes the perpendicular of the line instead.
    KtAlignedRecomputorEngine through = textPlaceEngine(4, 1);
    // Puts the second measured point on the end of the line, so the two points give no direction
    // for the extension line. The result has to match the ordinary case: up to 32, with the text
    // 3.5 to the left at 96.5.
    through.mDefPoint2 = through.mDimLineEnd;
    through.adjustTextLocation(0, 1.25);
    textPlaceExpectPoint(through.mDimLineEnd, 100, 32);
    textPlaceExpectPoint(through.mTextPosition, 96.5, 22.25);
}

// In the line, the text centre lies an arrow size and half the gapped width beyond the end: 100 +
// 2.5 + 11 = 113.5. Arrowheads outside push it a further 2.5 to 116. Text above or raised has its
// line run under it to 100 + 22 + 2.5 = 124.5, or 127 with arrowheads outside.
TEST(KtAlignedEngineTextPlacement, OutsideTextGetsATextLine)
{
    struct Case
    {
        std::string what;
        std::uint16_t just;
        std::uint16_t tad;
        double tvp;
        bool arrowsInside;
        // A second arrowhead without size leaves nothing to clear, so the text line starts at 100
        // instead of 102.5. The text and the far end of the line stay at 116 and 127.
        bool zeroArrow;
        KtGePoint3d position, lineStart, lineEnd;
    };

    // Width with gaps 22; the text line is an arrow size long, or runs under the whole text
    // (width with gaps plus an arrow size) when the text sits above it.
    const std::vector<Case> cases = {
            {"centred", 0, 0, 0.0, true, false, {113.5, 10, 0}, {100, 10, 0}, {102.5, 10, 0}},
            {"arrows outside", 0, 0, 0.0, false, false, {116, 10, 0}, {102.5, 10, 0}, {105, 10, 0}},
            {"beside line 1", 1, 0, 0.0, true, false, {-13.5, 10, 0}, {0, 10, 0}, {-2.5, 10, 0}},
            {"raised", 0, 0, 1.0, true, false, {113.5, 15, 0}, {100, 10, 0}, {124.5, 10, 0}},
            {"above", 0, 1, 0.0, true, false, {113.5, 13.5, 0}, {100, 10, 0}, {124.5, 10, 0}},
            {"above, arrows outside",
             0,
             1,
             0.0,
             false,
             false,
             {116, 13.5, 0},
             {102.5, 10, 0},
             {127, 10, 0}},
            {"above, zero arrow",
             0,
             1,
             0.0,
             false,
             true,
             {116, 13.5, 0},
             {100, 10, 0},
             {127, 10, 0}},
    };
    for (const Case &c : cases) {
        KtAlignedRecomputorEngine engine = textPlaceEngine(c.just, c.tad, c.tvp);
        // Set by hand in place of the fitting step, which would otherwise decide where text and
        // arrowheads go.
        engine.mTextInside = false;
        engine.mArrowsInside = c.arrowsInside;
        engine.mArrow2Zero = c.zeroArrow;
        engine.adjustTextLocation(0, 1.25);
        textPlaceExpectPoint(engine.mTextPosition, c.position, c.what);
        textPlaceExpectPoint(engine.mTextHomePoint, c.position, c.what);
        EXPECT_TRUE(engine.mHasTextLine) << c.what;
        textPlaceExpectPoint(engine.mTextLineStart, c.lineStart, c.what);
        textPlaceExpectPoint(engine.mTextLineEnd, c.lineEnd, c.what);
        EXPECT_FALSE(engine.mTextOnDimLine) << c.what;
        EXPECT_FALSE(engine.mHasLeader) << c.what;
    }
}

// The result has to follow the side the measured points are on. With the line at 10 the text goes
// up to 13.5, and with the line at -10 it goes down to -13.5. The text's vertical direction turns
// over with it.
TEST(KtAlignedEngineTextPlacement, DimtadTwoPutsOutsideHorizontalTextAwayFromTheMeasuredPoints)
{
    for (const bool below : {false, true}) {
        KtAlignedRecomputorEngine engine = textPlaceEngine(0, 2);
        if (below) {
            // The text position is left at y 10 on purpose of the set-up alone: the expected -13.5
            // has to come from the line's own points.
            engine.mDimLineStart.y = engine.mDimLineEnd.y = engine.mDimLineMidPoint.y = -10;
            engine.mExtLineDir = -KtGeVector3d::kYAxis;
        }
        engine.mTextInside = false;
        engine.mTextHorizontal = true;
        engine.adjustTextLocation(0, 1.25);
        // Half the height with gaps off the line, on the far side from y 0.
        textPlaceExpectPoint(engine.mTextPosition, 113.5, below ? -13.5 : 13.5,
                             below ? "below" : "above");
        EXPECT_TRUE(engine.mTextVertDir.isEqualTo(below ? -KtGeVector3d::kYAxis
                                                        : KtGeVector3d::kYAxis));
        EXPECT_TRUE(engine.mHasTextLine);
    }
}

// DIMJUST 3 has no place beside the line for outside text, so the position stays at the (50,10) it
// was given. DIMTMOVE 1 is passed to check that it adds no leader either.
TEST(KtAlignedEngineTextPlacement, OutsideTextOverAnExtensionLineStaysWhereItWas)
{
    KtAlignedRecomputorEngine engine = textPlaceEngine(3);
    engine.mTextInside = false;
    engine.adjustTextLocation(1, 1.25);
    textPlaceExpectPoint(engine.mTextPosition, 50, 10);
    EXPECT_FALSE(engine.mHasTextLine);
    EXPECT_FALSE(engine.mHasLeader);
    EXPECT_FALSE(engine.mTextOnDimLine);
}

// Horizontal outside text hangs on a tail that continues the sloped line by an arrow size, then
// runs along X. At 45 degrees the line ends at about (70.71, 80.71), the tail at (72.48, 82.48),
// and the text centre is 13.5 further right at x 85.98.
TEST(KtAlignedEngineTextPlacement, HorizontalOutsideTextOfASlopedLine)
{
    const double pi = 3.141592653589793;

    struct Case
    {
        std::string what;
        double angle;
        std::uint16_t just;
        bool textLine;
    };

    // The last two angles straddle 15 degrees, about 0.261799 radians: 0.2618 still gets a text
    // line and 0.2617 does not.
    const std::vector<Case> cases = {
            {"steep, beside line 2", pi / 4, 0, true},
            {"steep, beside line 1", pi / 4, 1, true},
            {"just over 15 degrees", 0.2618, 0, true},
            {"flat", 0.2617, 0, false},
    };
    for (const Case &c : cases) {
        KtAlignedRecomputorEngine engine = textPlaceSlopedEngine(c.angle, c.just);
        engine.mTextInside = false;
        engine.mDimToh = true;
        engine.mTextHorizontal = true;
        engine.adjustTextLocation(0, 1.25);
        const KtGeVector3d dir = engine.mDimLineDir;
        const KtGeVector3d x = KtGeVector3d::kXAxis;
        // DIMTAD 0 on a steep line keeps an arrow size between the text and the line.
        const double half = 11 + (c.textLine ? 2.5 : 0);
        const bool second = c.just == 0;
        const KtGePoint3d base = second ? engine.mDimLineEnd : engine.mDimLineStart;
        const double sign = second ? 1 : -1;
        textPlaceExpectPoint(engine.mTextPosition, base + sign * (2.5 * dir + half * x), c.what);
        EXPECT_TRUE(engine.mTextDir.isEqualTo(x)) << c.what;
        const KtGePoint3d tailEnd = base + sign * 2.5 * dir;
        // Tail 2 belongs to the end of the line and tail 1 to its start; the other tail is not
        // checked.
        if (second) {
            EXPECT_TRUE(engine.mHasTail2) << c.what;
            textPlaceExpectPoint(engine.mTail2Start, base, c.what);
            textPlaceExpectPoint(engine.mTail2End, tailEnd, c.what);
        } else {
            EXPECT_TRUE(engine.mHasTail1) << c.what;
            textPlaceExpectPoint(engine.mTail1Start, base, c.what);
            textPlaceExpectPoint(engine.mTail1End, tailEnd, c.what);
        }
        EXPECT_EQ(engine.mHasTextLine, c.textLine) << c.what;
        if (c.textLine) {
            textPlaceExpectPoint(engine.mTextLineStart, tailEnd, c.what);
            textPlaceExpectPoint(engine.mTextLineEnd, tailEnd + sign * 2.5 * x, c.what);
        }
    }
}

TEST(KtAlignedEngineTextPlacement, RotatedOutsideTextOfASteepLineMeasuresItsCutAlongX)
{
    // Text turned a quarter turn: along X its gapped box spans its height with gaps, 7. The
    // cached cut along the sloped line is thrown away for it.
    KtAlignedRecomputorEngine engine = textPlaceSlopedEngine(3.141592653589793 / 4);
    // The quarter turn swaps the sides of the 22 x 7 box as seen along X, so half the cut is 3.5
    // where unturned text has 11.
    engine.mTextAngle = 3.141592653589793 / 2;
    engine.mTextHorizontalInside = true;
    engine.mTextInside = false;
    engine.mDimToh = true;
    // A deliberately wrong value marked as valid. If it were reused, the text would land 49.5 from
    // the tail plus an arrow size, far from the expected 6.
    engine.mTextCutLength = 99.0;
    engine.mTextCutLengthValid = true;
    engine.adjustTextLocation(0, 1.25);
    EXPECT_NEAR(engine.mTextCutLength, 7.0, kTextPlaceTestTol);
    textPlaceExpectPoint(engine.mTextPosition, engine.mDimLineEnd + 2.5 * engine.mDimLineDir
                                                       + (3.5 + 2.5) * KtGeVector3d::kXAxis);
    ASSERT_TRUE(engine.mHasTextLine);
    textPlaceExpectPoint(engine.mTextLineEnd, engine.mTail2End + 2.5 * KtGeVector3d::kXAxis);
}

TEST(KtAlignedEngineTextPlacement, HorizontalOutsideTextOfANearlyLevelLineAboveItGetsATextLine)
{
    // Within 1e-4 of the X axis, text above the line still gets a line under the whole text.
    KtAlignedRecomputorEngine engine = textPlaceSlopedEngine(5e-5, 0, 1);
    engine.mTextInside = false;
    engine.mDimToh = true;
    engine.mTextHorizontal = true;
    engine.adjustTextLocation(0, 1.25);
    ASSERT_TRUE(engine.mHasTextLine);
    textPlaceExpectPoint(engine.mTextLineStart, engine.mTail2End);
    textPlaceExpectPoint(engine.mTextLineEnd, engine.mTail2End + 21.0 * KtGeVector3d::kXAxis);

    // The counterpart: 0.1 radians is beyond 1e-4 yet under 15 degrees, and no text line is
    // expected there.
    KtAlignedRecomputorEngine flat = textPlaceSlopedEngine(0.1, 0, 1);
    flat.mTextInside = false;
    flat.mDimToh = true;
    flat.mTextHorizontal = true;
    flat.adjustTextLocation(0, 1.25);
    EXPECT_FALSE(flat.mHasTextLine);
}

// The rise is 1.5 + 1.25 + 2.5 = 5.25, which puts the text at 15.25. Although the text starts as
// outside, it has to end up reported as inside, off the line, with the line in one part.
TEST(KtAlignedEngineTextPlacement, DimtmoveTwoPutsTextAboveTheMiddleWithoutALeader)
{
    // Rise: 1.5 gaps + DIMEXE 1.25 + half the bare height 2.5; below the line two more halves.
    KtAlignedRecomputorEngine above = textPlaceEngine();
    above.mTextInside = false;
    above.adjustTextLocation(2, 1.25);
    textPlaceExpectPoint(above.mTextPosition, 50, 15.25);
    textPlaceExpectPoint(above.mTextHomePoint, 50, 15.25);
    EXPECT_TRUE(above.mTextInside);
    EXPECT_FALSE(above.mTextOnDimLine);
    EXPECT_FALSE(above.mHasLeader);
    EXPECT_EQ(above.mDimLineParts, 1);

    KtAlignedRecomputorEngine below = textPlaceEngine();
    // Just the direction is turned over; the line stays at y 10. The move down is 5.25 + 5 =
    // 10.25, so the text ends at -0.25.
    below.mExtLineDir = -KtGeVector3d::kYAxis;
    below.mTextInside = false;
    below.adjustTextLocation(2, 1.25);
    textPlaceExpectPoint(below.mTextPosition, 50, 10 - 10.25);
}

// The leader's end is on the dimension line, its middle is the bend and its start is the far end
// of the landing. The bend lies at about (51.575, 15.25).
TEST(KtAlignedEngineTextPlacement, DimtmoveOneMakesALeaderFromTheMiddle)
{
    // The leader rises from the middle of the line by 5.25 (1.5 gaps, DIMEXE 1.25, half the
    // bare height) and leans 0.3 of that away from the text, which lies to the right (a = -X).
    const double bend = 50 + 0.30000022401913873 * 5.25;

    struct Case
    {
        std::string what;
        std::uint16_t tad;
        double tvp;
        double landing;     // beyond the bend: a stub of two gaps and a gap, or one gap
        double leaderStart; // beyond the bend: the stub, or the landing under the whole text
        double across;
    };

    // With DIMTAD 0 the stub is 2 long and the text begins a gap later, at 3. Above or raised, the
    // landing runs the full 22 under the text, which begins a gap in, at 1. The text is then
    // lifted by half its gapped height, 3.5, or by one bare height, 5.
    const std::vector<Case> cases = {
            {"centred on its landing", 0, 0.0, 3.0, 2.0, 0.0},
            {"above its landing", 1, 0.0, 1.0, 22.0, 3.5},
            {"raised by DIMTVP", 0, 1.0, 1.0, 22.0, 5.0},
    };
    for (const Case &c : cases) {
        KtAlignedRecomputorEngine engine = textPlaceEngine(0, c.tad, c.tvp);
        engine.mTextInside = false;
        engine.adjustTextLocation(1, 1.25);
        ASSERT_TRUE(engine.mHasLeader) << c.what;
        textPlaceExpectPoint(engine.mLeaderEnd, 50, 10, c.what);
        textPlaceExpectPoint(engine.mLeaderMiddle, bend, 15.25, c.what);
        textPlaceExpectPoint(engine.mLeaderStart, bend + c.leaderStart, 15.25, c.what);
        const double landing = bend + c.landing;
        // The position is the text's centre, half the bare width of 10 past the point where it
        // begins. In the first case that is about 51.575 + 3 + 10 = 64.575.
        textPlaceExpectPoint(engine.mTextPosition, landing + 10, 15.25 + c.across, c.what);
        // With a leader, the home point is the near edge of the text and not its centre, unlike in
        // the tests without one.
        textPlaceExpectPoint(engine.mTextHomePoint, landing, 15.25 + c.across, c.what);
        EXPECT_TRUE(engine.mTextInside) << c.what;
        EXPECT_FALSE(engine.mTextOnDimLine) << c.what;
        EXPECT_EQ(engine.mDimLineParts, 1) << c.what;
        // DIMTAD has to come out of the call with the value it went in with.
        EXPECT_EQ(engine.mDimTad, c.tad) << c.what;
    }
}

TEST(KtAlignedEngineTextPlacement, DimtmoveOneWithoutRoomForALeaderMovesTheTextAlone)
{
    // An arrow size above the rise less a gap (4.25) leaves no leader.
    KtAlignedRecomputorEngine engine = textPlaceEngine();
    // Just the size is raised; the two arrowhead lengths stay 2.5. The limit is 5.25 - 1 = 4.25,
    // so 4.5 is slightly too large.
    engine.mArrowSize = 4.5;
    engine.mTextInside = false;
    engine.adjustTextLocation(1, 1.25);
    EXPECT_FALSE(engine.mHasLeader);
    // The same bend and landing as with a leader, but here the position is the landing point
    // itself, without the half width of 10.
    const double landing = 50 + 0.30000022401913873 * 5.25 + 3.0;
    textPlaceExpectPoint(engine.mTextPosition, landing, 15.25);
    textPlaceExpectPoint(engine.mTextHomePoint, landing, 15.25);
}

// The bend is exactly 5.25 along the extension direction from the middle, without the 0.3 sideways
// lean that aligned text gets. On this sloped line, that direction is square to the line and not
// the Y axis.
TEST(KtAlignedEngineTextPlacement, DimtmoveOneWithHorizontalTextRisesStraightUp)
{
    KtAlignedRecomputorEngine engine = textPlaceSlopedEngine(0.5, 0, 1);
    engine.mTextInside = false;
    engine.mTextHorizontal = true;
    engine.mTextHorizontalInside = true;
    engine.adjustTextLocation(1, 1.25);
    ASSERT_TRUE(engine.mHasLeader);
    const KtGePoint3d bend = engine.mDimLineMidPoint + 5.25 * engine.mExtLineDir;
    textPlaceExpectPoint(engine.mLeaderMiddle, bend);
    EXPECT_TRUE(engine.mTextDir.isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(engine.mTextHorizontalInside) << "restored after the leader";
}

// A line without length or direction gives nothing to lay the text along. The text direction still
// has to have no z component, and the position has to stay at the midpoint.
TEST(KtAlignedEngineTextPlacement, ADegenerateDimensionLineKeepsTheTextInThePlane)
{
    KtAlignedRecomputorEngine engine = textPlaceEngine();
    engine.mDimLineDir = KtGeVector3d(0, 0, 0);
    engine.mDimLineStart = engine.mDimLineEnd = engine.mDimLineMidPoint;
    engine.adjustTextByHor(1.25);
    EXPECT_NEAR(engine.mTextDir.z, 0.0, kTextPlaceTestTol);
    textPlaceExpectPoint(engine.mTextPosition, 50, 10);
}

// On a line of 40 both fit, and DIMJUST 1 puts the text at 14.5. On 26 the text's 22 would fit
// alone but the 29 does not, so DIMJUST is ignored and the text is centred at 13.
TEST(KtAlignedEngineTextPlacement, JustifiedTextIsCentredWhenTextAndArrowheadsDoNotFitTogether)
{
    // Text and arrowheads take 2 gaps + 2 arrowheads + 22 = 29 on the line.
    struct Case
    {
        double length;
        double x;
    };

    for (const Case &c : std::vector<Case>{{40, 14.5}, {26, 13}}) {
        // Starts from a bare engine, so that the line and its midpoint come from preprocessData
        // and the room to justify from the fitting step, not from values set by hand.
        KtAlignedRecomputorEngine engine;
        engine.setTextParams(1, 0, 1.0);
        engine.setAszParams(2.5, 2.5, 2.5, 0);
        engine.mDefPoint1 = KtGePoint3d(0, 0, 0);
        engine.mDefPoint2 = KtGePoint3d(c.length, 0, 0);
        engine.mDimLinePoint = KtGePoint3d(3, 10, 0);
        // The order matters: the line has to exist before its midpoint is used as the text
        // position, and the text extents have to be set before the fitting step compares them with
        // the line.
        engine.preprocessData(0.0, false, 0.0);
        engine.mTextPosition = engine.mDimLineMidPoint;
        engine.mTextExtents = KtDbExtents(KtGePoint3d(-10, -2.5, 0), KtGePoint3d(10, 2.5, 0));
        engine.adjustTextAndArrowsPlace(3, true);
        // The text has to be found inside for both lengths, or the placement below would take the
        // outside path and prove nothing about justification.
        ASSERT_TRUE(engine.mTextInside) << c.length;
        engine.adjustTextLocation(0, 1.25);
        textPlaceExpectPoint(engine.mTextPosition, c.x, 10, std::to_string(c.length));
        EXPECT_TRUE(engine.mTextOnDimLine) << c.length;
    }
}
