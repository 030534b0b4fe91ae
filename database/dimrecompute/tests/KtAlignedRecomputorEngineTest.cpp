// The linear dimensions' layout engine: the set-up of the dimension geometry, the text box and
// its cuts, the fit of text and arrowheads, and the pieces of the dimension line.

#include "KtAlignedRecomputorEngine.h"

#include "KtGeMatrix3d.h"
#include "PvDimBoxText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

namespace {

// Angles go to the engine in radians. No double holds pi exactly, so cos(kAlignedLayoutPi / 2) is
// a tiny non-zero number, and results that pass through an angle have to be compared with a
// tolerance.
constexpr double kAlignedLayoutPi = 3.141592653589793;
// Stays well below the 1e-6 offsets that some cases below use on purpose. A looser value would let
// a vector of (-1e-6, 1) pass for (1e-6, 1) and hide a wrong turn.
constexpr double kAlignedLayoutTol = 1e-9;

// Gives the box by its middle, because the tests think of a text as a size around its position.
// The z of the centre is dropped, so the box lies flat: 4 x 2 around (5, 5) runs from (3, 4) to
// (7, 6).
KtDbExtents alignedLayoutBox(double width, double height, const KtGePoint3d &center = {})
{
    return KtDbExtents(KtGePoint3d(center.x - width / 2, center.y - height / 2, 0),
                       KtGePoint3d(center.x + width / 2, center.y + height / 2, 0));
}

// Takes no z, yet checks it against 0. A result that leaves the plane z = 0 therefore fails even
// when its x and y are right.
void expectLayoutPoint(const KtGePoint3d &actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, kAlignedLayoutTol);
    EXPECT_NEAR(actual.y, y, kAlignedLayoutTol);
    EXPECT_NEAR(actual.z, 0.0, kAlignedLayoutTol);
}

void expectLayoutVector(const KtGeVector3d &actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, kAlignedLayoutTol);
    EXPECT_NEAR(actual.y, y, kAlignedLayoutTol);
    EXPECT_NEAR(actual.z, 0.0, kAlignedLayoutTol);
}

// A horizontal aligned dimension of the given length at y 5, the text centred on its line with
// a box width x height (gap not included), and arrowheads of the given length and size.
KtAlignedRecomputorEngine alignedLayoutEngine(double length, double width, double height,
                                              double gap, double arrowLength, double arrowSize)
{
    // The order below matters: the middle of the line exists only after preprocessData has worked
    // out both ends, and the text is centred on that middle. With a length of 10 the line runs
    // from (0,5) to (10,5) and the text sits at (5,5).
    KtAlignedRecomputorEngine engine;
    engine.mDefPoint1 = KtGePoint3d(0, 0, 0);
    engine.mDefPoint2 = KtGePoint3d(length, 0, 0);
    engine.mDimLinePoint = KtGePoint3d(0, 5, 0);
    // Only the gap differs between callers. Its sign carries meaning as well: a negative gap
    // stands for a framed text, as the tests of distanceToHorText and applyAddedText show.
    engine.setTextParams(0, 0, gap);
    // Both arrowheads get the same length, and the size is passed apart from it, since a tick has
    // length 0 but still has a size. The last argument holds the flip bits, 0 for none.
    engine.setAszParams(arrowLength, arrowLength, arrowSize, 0);
    engine.preprocessData(0.0, false, 0.0);
    engine.mTextPosition = engine.mDimLineMidPoint;
    // The box is built around the text position of this moment. Tests that move mTextPosition
    // afterwards leave the box behind, and their expected values still follow the new position, so
    // the engine takes the size from the box and the place from mTextPosition.
    engine.mTextExtents = alignedLayoutBox(width, height, engine.mTextPosition);
    return engine;
}

} // namespace

// Code that reads a field before the layout steps have run relies on these start values. The
// second half moves the points by a matrix and checks where they land.
TEST(KtAlignedRecomputorEngine, StartsWithItsDocumentedStateAndTransformsItsPoints)
{
    KtAlignedRecomputorEngine engine;
    EXPECT_EQ(engine.mTextCutLength, 0.0);
    EXPECT_FALSE(engine.mTextCutLengthValid);
    // The three directions start as unit axes rather than zero vectors, so an engine whose
    // preprocessData has not run still has a usable frame. The text cut tests depend on that when
    // they leave mDimLineDir alone.
    EXPECT_EQ(engine.mLeaderDir, KtGeVector3d::kXAxis);
    EXPECT_EQ(engine.mDimLineDir, KtGeVector3d::kXAxis);
    EXPECT_EQ(engine.mExtLineDir, KtGeVector3d::kYAxis);
    EXPECT_TRUE(engine.mJustifyAllowed);
    for (const bool flag : {engine.mDimLineHorizontal, engine.mHasTail1, engine.mHasTail2,
                            engine.mOneHalfSuppressed, engine.mHasLowerText, engine.mHasSplitCode,
                            engine.mHasJogGapLine, engine.mJogPositionSet})
        EXPECT_FALSE(flag);
    for (const KtGePoint3d &p :
         {engine.mDimLinePoint, engine.mDimLineMidPoint, engine.mDimLine1Start, engine.mDimLine2End,
          engine.mTail1Start, engine.mTail2End, engine.mJogPoint, engine.mJogGapLineStart})
        EXPECT_EQ(p, KtGePoint3d::kOrigin);

    engine.mDefPoint1 = KtGePoint3d(1, 1, 4);
    engine.mDefPoint2 = KtGePoint3d(2, 1, 4);
    engine.mDimLinePoint = KtGePoint3d(1, 3, 4);
    // The call goes through a reference to the base class, so it also shows that the move reaches
    // the engine's points when the caller knows no more than the base type.
    KtRecomputorEngine &base = engine;
    base.tranformBy(KtGeMatrix3d::translation(KtGeVector3d(10, 20, 30)));
    // The points start at z 4 and are shifted by 30, yet the helper expects z 0. The
    // transformation must therefore flatten the result into the plane as well as move it: (1, 1,
    // 4) becomes (11, 21, 0) and not (11, 21, 34).
    expectLayoutPoint(engine.mDefPoint1, 11, 21);
    expectLayoutPoint(engine.mDefPoint2, 12, 21);
    expectLayoutPoint(engine.mDimLinePoint, 11, 23);
}

// preprocessData lays the dimension line through the given point and slides each origin along the
// extension direction until it meets that line. An aligned dimension takes its direction from
// origin 1 to origin 2, a rotated one from the rotation angle.
TEST(KtAlignedRecomputorEngine, PreprocessSetsUpTheDimensionGeometry)
{
    const double q = kAlignedLayoutPi / 4;
    const double r = std::sqrt(0.5);

    struct Case
    {
        const char *name;
        KtGePoint3d origin1, origin2, linePoint;
        // Angle between dimension line and extension lines, with 0 meaning perpendicular. At pi/4
        // on the line y = 5, origin (0,0) slides along (1,1) to (5,5) and origin (10,0) to (15,5).
        // An angle of pi/2 gives the same result as 0.
        double oblique;
        bool rotated;
        double rotation;
        KtGePoint3d start, end;
        // The dimension direction runs from start to end, so a rotation by pi still yields (1,0).
        // The extension direction runs from origin 2 to the line end: with the line at x = 3 and
        // origin 2 at (10,4) it is (-1,0), although origin 1 lies on the other side. If that
        // stretch has no length, the direction of the angle stays.
        KtGeVector3d dimDir, extDir;
        bool horizontal;
    };

    // clang-format off
    const Case cases[] = {
            {"aligned", {0, 0, 0}, {10, 0, 0}, {3, 5, 0}, 0, false, 0, {0, 5, 0}, {10, 5, 0},
             {1, 0, 0}, {0, 1, 0}, true},
            {"aligned, rotation plays no part", {0, 0, 0}, {10, 0, 0}, {3, 5, 0}, 0, false, 1.0,
             {0, 5, 0}, {10, 5, 0}, {1, 0, 0}, {0, 1, 0}, true},
            {"aligned oblique pi/4", {0, 0, 0}, {10, 0, 0}, {3, 5, 0}, q, false, 0, {5, 5, 0},
             {15, 5, 0}, {1, 0, 0}, {r, r, 0}, true},
            {"aligned oblique pi/2 is none", {0, 0, 0}, {10, 0, 0}, {3, 5, 0}, kAlignedLayoutPi / 2,
             false, 0, {0, 5, 0}, {10, 5, 0}, {1, 0, 0}, {0, 1, 0}, true},
            {"aligned slanted", {0, 0, 0}, {6, 8, 0}, {-8, 6, 0}, 0, false, 0, {-8, 6, 0},
             {-2, 14, 0}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}, false},
            {"aligned line on the other side", {0, 0, 0}, {10, 0, 0}, {3, -5, 0}, 0, false, 0,
             {0, -5, 0}, {10, -5, 0}, {1, 0, 0}, {0, -1, 0}, true},
            {"aligned line through origin 2 keeps the angle's direction", {0, 0, 0}, {10, 0, 0},
             {3, 0, 0}, q, false, 0, {0, 0, 0}, {10, 0, 0}, {1, 0, 0}, {r, r, 0}, true},
            {"aligned equal origins", {2, 2, 0}, {2, 2, 0}, {2, 7, 0}, 0, false, 0, {2, 7, 0},
             {2, 7, 0}, {1, 0, 0}, {0, 1, 0}, true},
            {"aligned equal origins oblique pi/4, line through them", {2, 2, 0}, {2, 2, 0},
             {2, 2, 0}, q, false, 0, {2, 2, 0}, {2, 2, 0}, {1, 0, 0}, {r, r, 0}, true},
            {"rotated 0", {0, 0, 0}, {10, 4, 0}, {3, 7, 0}, 0, true, 0, {0, 7, 0}, {10, 7, 0},
             {1, 0, 0}, {0, 1, 0}, true},
            {"rotated pi/2", {0, 0, 0}, {10, 4, 0}, {3, 7, 0}, 0, true, kAlignedLayoutPi / 2,
             {3, 0, 0}, {3, 4, 0}, {0, 1, 0}, {-1, 0, 0}, false},
            {"rotated pi, line reversed", {0, 0, 0}, {10, 4, 0}, {3, 7, 0}, 0, true, kAlignedLayoutPi,
             {0, 7, 0}, {10, 7, 0}, {1, 0, 0}, {0, 1, 0}, true},
            {"rotated 0 oblique pi/4", {0, 0, 0}, {10, 0, 0}, {3, 5, 0}, q, true, 0, {5, 5, 0},
             {15, 5, 0}, {1, 0, 0}, {r, r, 0}, true},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine;
        engine.mDefPoint1 = c.origin1;
        engine.mDefPoint2 = c.origin2;
        // This point is input and output at once. It comes in as some point on the line, such as
        // (3,5), and leaves as the end of the line, here (10,5), so a caller that needs the picked
        // point has to keep a copy.
        engine.mDimLinePoint = c.linePoint;
        engine.preprocessData(c.oblique, c.rotated, c.rotation);
        expectLayoutPoint(engine.mDimLineStart, c.start.x, c.start.y);
        expectLayoutPoint(engine.mDimLineEnd, c.end.x, c.end.y);
        expectLayoutPoint(engine.mDimLinePoint, c.end.x, c.end.y);
        // The arrowheads start out exactly on the two line ends. Later steps measure the line, its
        // tails and its cuts from these points.
        expectLayoutPoint(engine.mArrow1Point, c.start.x, c.start.y);
        expectLayoutPoint(engine.mArrow2Point, c.end.x, c.end.y);
        expectLayoutPoint(engine.mDimLineMidPoint, (c.start.x + c.end.x) / 2,
                          (c.start.y + c.end.y) / 2);
        expectLayoutVector(engine.mDimLineDir, c.dimDir.x, c.dimDir.y);
        expectLayoutVector(engine.mExtLineDir, c.extDir.x, c.extDir.y);
        EXPECT_EQ(engine.mDimLineHorizontal, c.horizontal);
    }
}

// With parallel lines the intersection that normally gives the ends does not exist. The test fixes
// the fallback, in which the given point becomes the line end and everything else is derived from
// it.
TEST(KtAlignedRecomputorEngine, ExtensionLinesAlongTheDimensionLineKeepThePointAndDirections)
{
    // An oblique angle of pi lays the extension lines on the dimension line: there is no cut,
    // and the dimension-line point must stay where it was instead of becoming undefined.
    struct Case
    {
        const char *name;
        bool rotated;
        // The fallback start differs by kind. The aligned case steps back from the kept point by
        // the distance between the origins, 3 - 10 = -7, while in the rotated case start and end
        // fall together at (3,5) and the direction still comes from the rotation.
        KtGePoint3d start;
        KtGeVector3d dimDir, extDir;
    };

    // The extension lines then run from origin 2 to the kept point.
    const double l = std::sqrt(74.0);
    const Case cases[] = {
            {"aligned", false, {-7, 5, 0}, {1, 0, 0}, {-7 / l, 5 / l, 0}},
            {"rotated", true, {3, 5, 0}, {1, 0, 0}, {-7 / l, 5 / l, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine;
        engine.mDefPoint1 = KtGePoint3d(0, 0, 0);
        engine.mDefPoint2 = KtGePoint3d(10, 0, 0);
        engine.mDimLinePoint = KtGePoint3d(3, 5, 0);
        engine.preprocessData(kAlignedLayoutPi, c.rotated, 0.0);
        expectLayoutPoint(engine.mDimLinePoint, 3, 5);
        expectLayoutPoint(engine.mDimLineEnd, 3, 5);
        expectLayoutPoint(engine.mDimLineStart, c.start.x, c.start.y);
        expectLayoutVector(engine.mDimLineDir, c.dimDir.x, c.dimDir.y);
        expectLayoutVector(engine.mExtLineDir, c.extDir.x, c.extDir.y);
        // Checked on its own because an undefined end would spread into the middle point, and from
        // there into the text position and whatever is measured from it.
        EXPECT_TRUE(std::isfinite(engine.mDimLineMidPoint.x));
        EXPECT_TRUE(std::isfinite(engine.mDimLineMidPoint.y));
    }
}

// The cut is made in one of two ways: with an endless line through the text position along
// mDimLineDir, or with the finite stretch between the two arrowhead points. The return value tells
// how many of the two output points were written.
TEST(KtAlignedRecomputorEngine, CutsSegmentsWithTheGappedTextBox)
{
    // A 4 x 2 text at the origin (the gap grows it to 5 x 3 where set).
    const double d = 1 / std::sqrt(5.0);

    struct Case
    {
        const char *name;
        double gap, textAngle;
        KtGeVector3d dimDir;
        // When set, the stretch from a1 to a2 counts and dimDir is left empty; otherwise dimDir
        // counts and a1 and a2 stay at the origin.
        bool useDimLine;
        KtGePoint3d a1, a2;
        // A stretch that ends inside the box yields 1, since it crosses one side. Touching a
        // corner yields 2 with the same point twice, because two sides meet there: the line from
        // (-4,-1) to (0,3) meets the box just at (-2,1).
        int count;
        KtGePoint3d p1, p2;
    };

    // Lies far outside the box, so an output point that the engine should have left alone can be
    // told from a computed one. Callers must look at the count before they use the points.
    const KtGePoint3d untouched(99, 99, 0);
    // clang-format off
    const Case cases[] = {
            {"along the text", 0, 0, {1, 0, 0}, false, {}, {}, 2, {-2, 0, 0}, {2, 0, 0}},
            {"along the text with gap", 0.5, 0, {1, 0, 0}, false, {}, {}, 2, {-2.5, 0, 0},
             {2.5, 0, 0}},
            {"across a turned text", 0, kAlignedLayoutPi / 2, {1, 0, 0}, false, {}, {}, 2, {-1, 0, 0},
             {1, 0, 0}},
            {"through two corners, bottom left first", 0, 0, {2 * d, d, 0}, false, {}, {}, 2,
             {-2, -1, 0}, {2, 1, 0}},
            {"through two corners, top left first", 0, 0, {2 * d, -d, 0}, false, {}, {}, 2,
             {-2, 1, 0}, {2, -1, 0}},
            {"dimension line through the box", 0, 0, {}, true, {-10, 0.5, 0}, {10, 0.5, 0}, 2,
             {-2, 0.5, 0}, {2, 0.5, 0}},
            {"dimension line missing the box", 0, 0, {}, true, {-10, 3, 0}, {10, 3, 0}, 0,
             untouched, untouched},
            {"dimension line ending inside", 0, 0, {}, true, {0, 0, 0}, {5, 0, 0}, 1, {2, 0, 0},
             untouched},
            {"touching one corner", 0, 0, {}, true, {-4, -1, 0}, {0, 3, 0}, 2, {-2, 1, 0},
             {-2, 1, 0}},
            {"one corner and the opposite side", 0, 0, {}, true, {-3, 2, 0}, {1, -2, 0}, 0,
             untouched, untouched},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine;
        engine.setTextParams(0, 0, c.gap);
        engine.mTextExtents = alignedLayoutBox(4, 2);
        // The cut uses the box as it stands, so the gap has to be added first. With 0.5 the half
        // width grows from 2 to 2.5, which is where the gapped case is cut.
        engine.addGapToTextExtents(true);
        engine.mTextAngle = c.textAngle;
        // The default direction is kept for the stretch cases; writing the empty vector from the
        // table would leave the engine with a direction of length zero.
        if (!c.useDimLine)
            engine.mDimLineDir = c.dimDir;
        engine.mArrow1Point = c.a1;
        engine.mArrow2Point = c.a2;
        KtGePoint3d p1 = untouched;
        KtGePoint3d p2 = untouched;
        EXPECT_EQ(engine.getIntersectionPoints(p1, p2, c.useDimLine), c.count);
        expectLayoutPoint(p1, c.p1.x, c.p1.y);
        expectLayoutPoint(p2, c.p2.x, c.p2.y);
    }
}

// The length of text along the dimension line is computed once and kept behind
// mTextCutLengthValid. Changing the box, the angle or the direction does not clear the flag, so
// code that changes them must do so itself.
TEST(KtAlignedRecomputorEngine, CachesTheTextCutLength)
{
    KtAlignedRecomputorEngine engine;
    engine.mTextExtents = alignedLayoutBox(4, 2);
    // The direction (2, 1) runs corner to corner through the 4 x 2 box, so the cut is as long as
    // its diagonal: 16 + 4 = 20 under the root.
    const double diagonal = std::sqrt(20.0);
    engine.mDimLineDir = KtGeVector3d(2, 1, 0).normal();
    // Measures along X for the time of the call and then puts the direction back, which the next
    // check confirms. The result lands in the same cache, so a following lengthTextOnDimLine
    // returns 4 and not the diagonal of about 4.47.
    EXPECT_NEAR(engine.lengthTextOnXDir(), 4.0, kAlignedLayoutTol);
    expectLayoutVector(engine.mDimLineDir, 2 / std::sqrt(5.0), 1 / std::sqrt(5.0));
    EXPECT_TRUE(engine.mTextCutLengthValid);
    EXPECT_NEAR(engine.lengthTextOnDimLine(), 4.0, kAlignedLayoutTol) << "the cached value";

    engine.mTextCutLengthValid = false;
    EXPECT_NEAR(engine.lengthTextOnDimLine(), diagonal, kAlignedLayoutTol);
    // Ten times wider, but the flag is still set, so the old length has to come back.
    engine.mTextExtents = alignedLayoutBox(40, 2);
    EXPECT_NEAR(engine.lengthTextOnDimLine(), diagonal, kAlignedLayoutTol);

    // A turned text cut across.
    engine.mTextCutLengthValid = false;
    engine.mTextExtents = alignedLayoutBox(4, 2);
    engine.mTextPosition = KtGePoint3d(0, 0, 0);
    engine.mTextAngle = kAlignedLayoutPi / 4;
    engine.mDimLineDir = KtGeVector3d(0, 1, 0);
    // The vertical cut meets the box at 45 degrees and leaves through its long sides, which are 2
    // apart: 2 / sin(45 degrees) = 2.83, or 2 times the root of 2.
    EXPECT_NEAR(engine.lengthTextOnDimLine(), 2 * std::sqrt(2.0), kAlignedLayoutTol);
}

// These measures add the gap themselves, so the box is passed without it. testTextInside compares
// the extent of the turned box along the line with the line length, and an equal length still
// counts as inside.
TEST(KtAlignedRecomputorEngine, MeasuresTheTextBoxAlongDirections)
{
    // A 4 x 2 text box with a gap of 0.5, 5 x 3 with it, on a dimension line 5 long.
    struct Case
    {
        const char *name;
        double textAngle;
        // For a turned text the needed length is width times cosine plus height times sine. At 45
        // degrees that is (5 + 3) * 0.7071 = 5.657. The added 1e-9 keeps rounding from deciding
        // the cases that should just fit.
        double lineLength;
        bool inside;
    };

    const Case cases[] = {
            {"along, exactly as long", 0, 5, true},
            {"along, a bit longer", 0, 4.99, false},
            {"across", kAlignedLayoutPi / 2, 3 + 1e-9, true},
            {"across, too long", kAlignedLayoutPi / 2, 2.99, false},
            {"at 135 degrees folds to 45", 3 * kAlignedLayoutPi / 4, 8 * std::sqrt(0.5) + 1e-9,
             true},
            {"at 135 degrees, shorter", 3 * kAlignedLayoutPi / 4, 8 * std::sqrt(0.5) - 1e-6, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine;
        engine.setTextParams(0, 0, 0.5);
        engine.mTextExtents = alignedLayoutBox(4, 2);
        engine.mDimLineEnd = KtGePoint3d(c.lineLength, 0, 0);
        engine.mTextDir = KtGeVector3d::kXAxis;
        engine.mTextDir.rotateBy(c.textAngle, KtGeVector3d::kZAxis);
        EXPECT_EQ(engine.testTextInside(), c.inside);
    }

    KtAlignedRecomputorEngine engine;
    engine.setTextParams(0, 0, 0.5);
    engine.mTextExtents = alignedLayoutBox(4, 2);
    engine.mTextVertDir = KtGeVector3d::kYAxis;
    // The distance is half the box along the given direction plus the gap: 2 / 2 + 0.5 = 1.5
    // upwards and 4 / 2 + 0.5 = 2.5 sideways. The sign of the direction makes no difference, as -X
    // shows.
    EXPECT_NEAR(engine.distanceToHorText(), 1.5, kAlignedLayoutTol);
    engine.mTextVertDir = -KtGeVector3d::kXAxis;
    EXPECT_NEAR(engine.distanceToHorText(), 2.5, kAlignedLayoutTol);
    // The negative gap counts by its size and then once more for the frame: 2 + 0.5 + 0.5 = 3.
    engine.setTextParams(0, 0, -0.5);
    EXPECT_NEAR(engine.distanceToHorText(), 3.0, kAlignedLayoutTol) << "a frame adds one gap";
}

TEST(KtAlignedRecomputorEngine, TellsTextBetweenExtensionLinesAndTurnsItToRead)
{
    KtAlignedRecomputorEngine engine;
    engine.mDefPoint1 = KtGePoint3d(0, 0, 0);
    engine.mDefPoint2 = KtGePoint3d(10, 0, 0);
    engine.mDimLinePoint = KtGePoint3d(0, 5, 0);
    engine.preprocessData(0.0, false, 0.0);
    // The ends themselves count as outside, while 0.01 is already between.
    const std::pair<double, bool> positions[] = {
            {5.0, true}, {0.01, true}, {0.0, false}, {10.0, false}, {-3.0, false}};
    for (const auto &[x, between] : positions) {
        SCOPED_TRACE(x);
        // The text stands at y 8, three above the line, so the result shows that its place along
        // the line decides and its height does not.
        engine.mTextPosition = KtGePoint3d(x, 8, 0);
        EXPECT_EQ(engine.testTextBetweenExtLines(), between);
    }

    struct Case
    {
        const char *name;
        // Readable means left to right as seen in the UCS, not in world axes. With the UCS turned
        // by 90 degrees, the world direction (1,0) points down its Y axis and has to be reversed
        // to (-1,0).
        KtGeVector3d ucsX, ucsY, in, out;
    };

    const KtGeVector3d x = KtGeVector3d::kXAxis;
    const KtGeVector3d y = KtGeVector3d::kYAxis;
    const Case cases[] = {
            {"left to right stays", x, y, {1, 0, 0}, {1, 0, 0}},
            {"right to left turns", x, y, {-1, 0, 0}, {1, 0, 0}},
            {"down turns up", x, y, {0, -1, 0}, {0, 1, 0}},
            {"almost down turns up", x, y, {-1e-6, -1, 0}, {1e-6, 1, 0}},
            {"almost up stays", x, y, {-1e-6, 1, 0}, {-1e-6, 1, 0}},
            {"turned UCS", y, -x, {1, 0, 0}, {-1, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine.mUcsXAxis = c.ucsX;
        engine.mUcsYAxis = c.ucsY;
        engine.mTextDir = c.in;
        engine.correctTextDirection();
        expectLayoutVector(engine.mTextDir, c.out.x, c.out.y);
    }
}

// The first question is whether text, arrowheads and gaps fit together; if so, all go inside and
// the fit mode plays no part. If not, the mode chooses what moves out, and it can keep inside just
// what fits alone.
TEST(KtAlignedRecomputorEngine, PlacesTextAndArrowheadsByTheFit)
{
    // Arrowheads 1 long on each side. "both fit, not together": line 10, gap 0.5, text 7 wide
    // (8 with gaps); "narrow": line 4, gap 0.25, size 1.5, text 2.5 wide (3 with gaps, less
    // than the 3.5 that two arrowheads and gaps take).
    struct Case
    {
        const char *name;
        double length, width, gap, arrowSize;
        // On a line of 10 with a text of 8, mode 0 moves both out, 1 keeps the text, 2 keeps the
        // arrowheads, 3 keeps the text if it takes more room than the arrowheads, and 4 keeps
        // both. When neither fits alone, as on a line of 2, modes 1 and 3 move both out.
        std::uint16_t atfit;
        // Forces the text inside even if it is longer than the line: 30 on a line of 10 stays in
        // and the arrowheads go out.
        bool dimtix;
        // Justification along the line is allowed in the cases where everything fits with room to
        // spare, and in none where the fit mode or DIMTIX had to decide.
        bool arrowsInside, textInside, justifyAllowed;
        // Two parts leave room for a text inside the line. With the text outside nothing
        // interrupts the line, so one part is enough.
        std::int16_t parts;
    };

    const Case cases[] = {
            {"all fit", 10, 3, 0.5, 1, 0, false, true, true, true, 2},
            {"fit 0", 10, 7, 0.5, 1, 0, false, false, false, false, 1},
            {"fit 1", 10, 7, 0.5, 1, 1, false, false, true, false, 2},
            {"fit 2", 10, 7, 0.5, 1, 2, false, true, false, false, 1},
            {"fit 3, text wider than arrowheads", 10, 7, 0.5, 1, 3, false, false, true, false, 2},
            {"fit 3, narrow text", 4, 2.5, 0.25, 1.5, 3, false, true, false, false, 1},
            {"fit 4", 10, 7, 0.5, 1, 4, false, true, true, false, 2},
            {"nothing fits, fit 1", 2, 3, 0.5, 1, 1, false, false, false, false, 1},
            {"nothing fits, fit 3", 2, 3, 0.5, 1, 3, false, false, false, false, 1},
            {"DIMTIX, too long", 10, 30, 0.5, 1, 0, true, false, true, false, 2},
            {"DIMTIX, all fit", 10, 3, 0.5, 1, 0, true, true, true, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine =
                alignedLayoutEngine(c.length, c.width, 1, c.gap, 1, c.arrowSize);
        engine.adjustTextAndArrowsPlace(c.atfit, c.dimtix);
        EXPECT_EQ(engine.mArrowsInside, c.arrowsInside);
        EXPECT_EQ(engine.mTextInside, c.textInside);
        EXPECT_EQ(engine.mJustifyAllowed, c.justifyAllowed);
        EXPECT_EQ(engine.mDimLineParts, c.parts);
        EXPECT_FALSE(engine.mTextHorizontal);
    }
}

// On the line the needed length is 2 for the arrowheads, 7 for the text and 1 for the gaps, which
// makes 10. That equals the line length and does not fit, so this comparison is strict. Off the
// line the 1 falls away and 9 fits.
TEST(KtAlignedRecomputorEngine, CountsTheGapOnBothSidesOnlyForTextOnTheLine)
{
    // Line 10, arrowheads 1 + 1, text 7 with gaps: with a gap on both sides (1) it is exactly
    // too long, above the line it fits.
    struct Case
    {
        const char *name;
        std::uint16_t tad;
        double tvp;
        bool allFit;
    };

    const Case cases[] = {
            {"centred", 0, 0.0, false},
            {"above", 1, 0.0, true},
            {"moved off by DIMTVP", 0, 0.7, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = alignedLayoutEngine(10, 6, 1, 0.5, 1, 1);
        engine.mDimTad = c.tad;
        engine.mDimTvp = c.tvp;
        // Fit mode 0 moves the text out as soon as not everything fits, so mTextInside has to
        // follow mAllFit in this test.
        engine.adjustTextAndArrowsPlace(0, false);
        EXPECT_EQ(engine.mAllFit, c.allFit);
        EXPECT_EQ(engine.mTextInside, c.allFit);
    }
}

// A horizontal text on a vertical line takes up its height rather than its width. Along the line
// it needs 9 + 2 = 11 and does not fit in 10; kept horizontal it needs only 1 + 2 plus its gaps.
TEST(KtAlignedRecomputorEngine, KeepsTextHorizontalWhereAsked)
{
    // A vertical dimension line 10 long; a 9 wide text fits only when kept horizontal.
    for (const bool tih : {false, true}) {
        SCOPED_TRACE(tih);
        KtAlignedRecomputorEngine engine;
        engine.mDefPoint1 = KtGePoint3d(0, 0, 0);
        engine.mDefPoint2 = KtGePoint3d(0, 10, 0);
        engine.mDimLinePoint = KtGePoint3d(-5, 0, 0);
        engine.setAszParams(1, 1, 1, 0);
        engine.preprocessData(0.0, false, 0.0);
        engine.mTextPosition = engine.mDimLineMidPoint;
        engine.mTextExtents = alignedLayoutBox(9, 1, engine.mTextPosition);
        // mDimTih alone does not turn the text here. The direction handed in must already agree
        // with the flag, because the fit is measured with mTextDir.
        engine.mTextDir = tih ? KtGeVector3d::kXAxis : KtGeVector3d::kYAxis;
        engine.mDimTih = tih;
        engine.adjustTextAndArrowsPlace(0, false);
        EXPECT_EQ(engine.mTextHorizontalInside, tih);
        EXPECT_EQ(engine.mAllFit, tih);
        EXPECT_EQ(engine.mArrowsInside, tih);
        EXPECT_EQ(engine.mTextHorizontal, tih);
    }

    // Outside text turns horizontal by DIMTOH, inside text not.
    KtAlignedRecomputorEngine outside = alignedLayoutEngine(2, 3, 1, 0.5, 1, 1);
    outside.mDimToh = true;
    outside.adjustTextAndArrowsPlace(1, false);
    EXPECT_FALSE(outside.mTextInside);
    EXPECT_TRUE(outside.mTextHorizontal);
    KtAlignedRecomputorEngine inside = alignedLayoutEngine(10, 3, 1, 0.5, 1, 1);
    inside.mDimToh = true;
    inside.adjustTextAndArrowsPlace(1, false);
    EXPECT_TRUE(inside.mTextInside);
    EXPECT_FALSE(inside.mTextHorizontal);
}

// With mDimJust 3 the text width of 30 must not enter the fit. The arrowheads need 2 plus two gaps
// of 0.5, thus 3: a line of 10 has room, one of 2.5 does not, although the arrowheads alone would
// go in.
TEST(KtAlignedRecomputorEngine, TextOverAnExtensionLineDecidesOnlyTheArrowheads)
{
    const std::tuple<double, bool, bool> lengths[] = {{10.0, true, true}, {2.5, false, false}};
    for (const auto &[length, arrowsFit, arrowsInside] : lengths) {
        SCOPED_TRACE(length);
        KtAlignedRecomputorEngine engine = alignedLayoutEngine(length, 30, 1, 0.5, 1, 1);
        engine.mDimJust = 3;
        // Preset so that the later check can tell a value left alone from one that was computed.
        engine.mTextInside = false;
        engine.adjustTextAndArrowsPlace(0, false);
        EXPECT_EQ(engine.mArrowsFit, arrowsFit);
        EXPECT_EQ(engine.mArrowsInside, arrowsInside);
        EXPECT_FALSE(engine.mTextInside) << "left as it was";
        EXPECT_FALSE(engine.mAllFit);
        EXPECT_EQ(engine.mDimLineParts, 2);
    }
}

namespace {

// The dimension line (0,5)-(10,5) of alignedLayoutEngine with a 4 x 2 text at (5,5), no gap.
KtAlignedRecomputorEngine alignedLayoutLineEngine(double arrowLength, double arrowSize)
{
    return alignedLayoutEngine(10, 4, 2, 0, arrowLength, arrowSize);
}

} // namespace

// The line is broken only where the text box cuts the stretch between the arrowheads. Without a
// cut there is one part, and both inner ends keep their start value at the origin.
TEST(KtAlignedRecomputorEngine, BreaksTheDimensionLineAtTheText)
{
    struct Case
    {
        const char *name;
        bool onLine;
        KtGePoint3d text;
        bool reversed;
        std::int16_t parts;
        // Each end belongs to the arrowhead of the same number, not to left or right. The box from
        // 3 to 7 gives end 1 at 3 when arrowhead 1 is at x 0, and at 7 when it is at x 10.
        KtGePoint3d end1, end2;
    };

    const Case cases[] = {
            {"centred text", true, {5, 5, 0}, false, 2, {3, 5, 0}, {7, 5, 0}},
            {"arrowhead 1 on the right", true, {5, 5, 0}, true, 2, {7, 5, 0}, {3, 5, 0}},
            {"box misses the line", true, {5, 9, 0}, false, 1, {}, {}},
            {"box on the line beyond arrowhead 2", true, {15, 5, 0}, false, 1, {}, {}},
            {"text not on the line", false, {5, 5, 0}, false, 1, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = alignedLayoutLineEngine(1, 1);
        engine.mTextOnDimLine = c.onLine;
        engine.mTextPosition = c.text;
        if (c.reversed)
            std::swap(engine.mArrow1Point, engine.mArrow2Point);
        engine.intersectDimLineWithText();
        EXPECT_EQ(engine.mDimLineParts, c.parts);
        expectLayoutPoint(engine.mDimLine1End, c.end1.x, c.end1.y);
        expectLayoutPoint(engine.mDimLine2End, c.end2.x, c.end2.y);
    }
}

// calcDirectionArrows settles the side and direction of each arrowhead, and calcDimLinesPoints
// then places the line pieces. They run in this order because the start of a piece depends on the
// side its arrowhead ended up on.
TEST(KtAlignedRecomputorEngine, TurnsArrowheadsAndStartsTheLineBehindThem)
{
    // The line (0,5)-(10,5); arrowheads of size 1, 1 long or ticks.
    struct Case
    {
        const char *name;
        bool inside;
        // Bit 1 flips the first arrowhead and bit 2 the second, each relative to the common side.
        // With the arrowheads outside, a value of 2 brings the second one back in, so its line
        // piece starts at 10 - 1 = 9.
        std::uint16_t flips;
        double length;
        std::int16_t parts;
        bool inside1, inside2;
        KtGeVector3d dir1, dir2;
        // An inside arrowhead covers the line over its length, so the line starts behind it, at 1
        // and 9; an outside one leaves the start at 0 and 10, and so does a tick of length 0. With
        // a single part each end is set to the other start, 9 and 1, so either piece spans the
        // whole line.
        double start1, start2, end1, end2;
    };

    // clang-format off
    const Case cases[] = {
            {"inside", true, 0, 1, 2, true, true, {1, 0, 0}, {-1, 0, 0}, 1, 9, 3, 7},
            {"outside", false, 0, 1, 2, false, false, {-1, 0, 0}, {1, 0, 0}, 0, 10, 3, 7},
            {"inside, flipped", true, 3, 1, 2, false, false, {-1, 0, 0}, {1, 0, 0}, 0, 10, 3, 7},
            {"outside, second flipped", false, 2, 1, 2, false, true, {-1, 0, 0}, {-1, 0, 0}, 0, 9,
             3, 7},
            {"ticks inside", true, 0, 0, 2, true, true, {1, 0, 0}, {-1, 0, 0}, 0, 10, 3, 7},
            {"flipped ticks turn across", true, 3, 0, 2, false, false, {0, -1, 0}, {0, 1, 0}, 0, 10,
             3, 7},
            {"one part", true, 0, 1, 1, true, true, {1, 0, 0}, {-1, 0, 0}, 1, 9, 9, 1},
            {"no parts", true, 0, 1, 0, true, true, {1, 0, 0}, {-1, 0, 0}, 99, 99, 3, 7},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = alignedLayoutLineEngine(c.length, 1);
        engine.setAszParams(c.length, c.length, 1, c.flips);
        engine.mArrowsInside = c.inside;
        engine.mDimLineParts = c.parts;
        // Recognisable values show that with no parts the starts are not written at all.
        engine.mDimLine1Start = engine.mDimLine2Start = KtGePoint3d(99, 5, 0);
        engine.mDimLine1End = KtGePoint3d(3, 5, 0);
        engine.mDimLine2End = KtGePoint3d(7, 5, 0);
        engine.calcDirectionArrows();
        engine.calcDimLinesPoints();
        EXPECT_EQ(engine.mArrow1Inside, c.inside1);
        EXPECT_EQ(engine.mArrow2Inside, c.inside2);
        expectLayoutVector(engine.mArrow1Dir, c.dir1.x, c.dir1.y);
        expectLayoutVector(engine.mArrow2Dir, c.dir2.x, c.dir2.y);
        expectLayoutPoint(engine.mDimLine1Start, c.start1, 5);
        expectLayoutPoint(engine.mDimLine2Start, c.start2, 5);
        expectLayoutPoint(engine.mDimLine1End, c.end1, 5);
        expectLayoutPoint(engine.mDimLine2End, c.end2, 5);
    }
}

// A tail is the short line behind an outside arrowhead, one arrow size long. On the side where an
// outside text stands no tail is drawn. The extension by DIMDLE concerns ticks drawn inside, and
// it moves the line starts outwards.
TEST(KtAlignedRecomputorEngine, AddsTailsAndTheDimensionLineExtension)
{
    // The line (0,5)-(10,5), arrow size 1; arrowheads 0.5 long, or ticks (0). The tail flags
    // and how far DIMDLE 0.25 moves the line starts; a missing tail is written as nan.
    const double no = std::nan("");

    struct Case
    {
        const char *name;
        double length;
        bool arrowsInside, textInside, user;
        std::uint16_t just, flips;
        bool leader;
        KtGePoint3d home;
        // The tail begins where the arrowhead ends: 0 - 0.5 = -0.5, and one size further at -1.5.
        // Flipped arrowheads start their tails a full size away instead, at -1 and 11, and flipped
        // ticks get none.
        double tail1Start, tail1End, tail2Start, tail2End;
        double shift1, shift2;
    };

    // clang-format off
    const Case cases[] = {
            {"arrowheads out, text in", 0.5, false, true, false, 0, 0, false, {}, -0.5, -1.5, 10.5,
             11.5, 0, 0},
            {"ticks out, text in: no extension", 0, false, true, false, 0, 0, false, {}, 0, -1, 10,
             11, 0, 0},
            {"text out beyond line 2", 0.5, false, false, false, 0, 0, false, {}, -0.5, -1.5, no,
             no, 0, 0},
            {"text out, DIMJUST 1", 0.5, false, false, false, 1, 0, false, {}, no, no, 10.5, 11.5,
             0, 0},
            {"text out, DIMJUST 3, ticks", 0, false, false, false, 3, 0, false, {}, no, no, no, no,
             0, 0},
            {"user text with a leader on side 2", 0.5, false, false, true, 0, 0, true, {12, 8, 0},
             -0.5, -1.5, no, no, 0, 0},
            {"user text with a leader on side 1", 0.5, false, false, true, 0, 0, true, {-2, 8, 0},
             no, no, 10.5, 11.5, 0, 0},
            {"flipped inside", 0.5, true, true, false, 0, 3, false, {}, -1, -2, 11, 12, 0, 0},
            {"flipped ticks", 0, true, true, false, 0, 3, false, {}, no, no, no, no, -0.25, 0.25},
            {"ticks in, text in", 0, true, true, false, 0, 0, false, {}, no, no, no, no, -0.25,
             0.25},
            {"ticks in, text out beyond line 2", 0, true, false, false, 0, 0, false, {}, no, no, no,
             no, -0.25, 0},
            {"ticks in, text out, DIMJUST 1", 0, true, false, false, 1, 0, false, {}, no, no, no,
             no, 0, 0},
            {"ticks in, user text out", 0, true, false, true, 0, 0, false, {}, no, no, no, no,
             -0.25, 0},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = alignedLayoutLineEngine(c.length, 1);
        engine.setAszParams(c.length, c.length, 1, c.flips);
        engine.mArrowsInside = c.arrowsInside;
        engine.mTextInside = c.textInside;
        engine.mUserDefPosition = c.user;
        engine.mDimJust = c.just;
        engine.mHasLeader = c.leader;
        engine.mTextHomePoint = c.home;
        engine.calcDirectionArrows();
        engine.calcDimLinesPoints();
        // The starts are noted before the call so that the check sees the shift alone, whatever
        // calcDimLinesPoints made of them.
        const double from1 = engine.mDimLine1Start.x;
        const double from2 = engine.mDimLine2Start.x;
        engine.addDimLineTails(0.25);
        EXPECT_EQ(engine.mHasTail1, !std::isnan(c.tail1Start));
        EXPECT_EQ(engine.mHasTail2, !std::isnan(c.tail2Start));
        if (engine.mHasTail1) {
            expectLayoutPoint(engine.mTail1Start, c.tail1Start, 5);
            expectLayoutPoint(engine.mTail1End, c.tail1End, 5);
        }
        if (engine.mHasTail2) {
            expectLayoutPoint(engine.mTail2Start, c.tail2Start, 5);
            expectLayoutPoint(engine.mTail2End, c.tail2End, 5);
        }
        EXPECT_NEAR(engine.mDimLine1Start.x - from1, c.shift1, kAlignedLayoutTol);
        EXPECT_NEAR(engine.mDimLine2Start.x - from2, c.shift2, kAlignedLayoutTol);
    }
}

// correctDimLinesPoints ends the pieces at the two edges of the gapped text and never beyond the
// dimension line itself.
TEST(KtAlignedRecomputorEngine, StopsTheRemainingHalfAtTheFarSideOfTheText)
{
    // The line (0,5)-(10,5) with its middle at 5; a text 3 wide with its gaps.
    struct Case
    {
        const char *name;
        double textX;
        // The text reaches 1.5 to either side. At x 3 that gives 1.5 and 4.5; at x 9 it would give
        // 7.5 and 10.5, and the second is held at 10; at 0.5 it would give -1 and 2, and the first
        // is held at 0.
        double end1, end2;
    };

    const Case cases[] = {
            {"text inside", 3, 1.5, 4.5},
            {"text over extension line 2", 9, 7.5, 10},
            {"text over extension line 1", 0.5, 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = alignedLayoutEngine(10, 2, 1, 0.5, 1, 1);
        engine.mTextPosition = KtGePoint3d(c.textX, 5, 0);
        engine.mDimLineParts = 1;
        engine.correctDimLinesPoints();
        expectLayoutPoint(engine.mDimLine1End, c.end1, 5);
        expectLayoutPoint(engine.mDimLine2End, c.end2, 5);
    }
}

// An outside text is joined to the arrowhead next to it. If the half of the line on that side is
// suppressed, the join has to reach the arrowhead of the half that is still drawn, or the text
// would hang in the air.
TEST(KtAlignedRecomputorEngine, MovesLeaderAndTextLineOffASuppressedHalf)
{
    // Arrowheads at (0,5) and (10,5), outside text at x -4 (side 1) or 14 (side 2).
    const KtGePoint3d a1(0, 5, 0);
    const KtGePoint3d a2(10, 5, 0);
    // Stands for a leader start that must not be changed. The start moves when text and arrowheads
    // are both outside, DIMTMOVE is 0 and the text is on the side of the suppressed half; breaking
    // any one of these leaves it alone.
    const KtGePoint3d keep(-99, -99, 0);

    struct LeaderCase
    {
        const char *name;
        bool sd1, sd2;
        double textX;
        std::int16_t tmove;
        bool textInside, arrowsInside;
        KtGePoint3d start;
    };

    const LeaderCase leaders[] = {
            {"half 1 off, text on side 1", true, false, -4, 0, false, false, a2},
            {"half 1 off, text on side 2", true, false, 14, 0, false, false, keep},
            {"half 2 off, text on side 2", false, true, 14, 0, false, false, a1},
            {"half 2 off, text on side 1", false, true, -4, 0, false, false, keep},
            {"DIMTMOVE 1", true, false, -4, 1, false, false, keep},
            {"text inside", true, false, -4, 0, true, false, keep},
            {"arrowheads inside", true, false, -4, 0, false, true, keep},
    };
    for (const LeaderCase &c : leaders) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = alignedLayoutLineEngine(1, 1);
        engine.mTextPosition = KtGePoint3d(c.textX, 5, 0);
        engine.mDimTmove = c.tmove;
        engine.mTextInside = c.textInside;
        engine.mArrowsInside = c.arrowsInside;
        engine.mLeaderStart = keep;
        engine.adjustLeaderForDimsd(c.sd1, c.sd2);
        expectLayoutPoint(engine.mLeaderStart, c.start.x, c.start.y);
    }

    // The text line runs from near arrowhead 1 out to the text: along the line, or bent up.
    struct LineCase
    {
        const char *name;
        bool sd1, sd2;
        double textX;
        // With the arrowheads inside, a straight text line is drawn back to the near arrowhead
        // just when there is a tail; without one it stays as it is.
        bool arrowsInside, tail;
        // Decides which end is moved. A line along the dimension line gets a new start and still
        // ends at the text: (10,5) to (-4,5). A bent one keeps its start at (-1,5) and gets a new
        // end, (10,5), so it runs back along the dimension line.
        bool along;
        KtGePoint3d start, end;
    };

    const KtGePoint3d s(-1, 5, 0);
    const KtGePoint3d alongEnd(-4, 5, 0);
    const KtGePoint3d upEnd(-4, 8, 0);
    const LineCase lines[] = {
            {"outside, along", true, false, -4, false, false, true, a2, alongEnd},
            {"outside, bent", true, false, -4, false, false, false, s, a2},
            {"inside, along, with tail", true, false, -4, true, true, true, a1, alongEnd},
            {"inside, along, no tail", true, false, -4, true, false, true, s, alongEnd},
            {"inside, bent", true, false, -4, true, false, false, s, a1},
            {"text on the kept side", true, false, 14, false, false, true, s, alongEnd},
            {"half 2 off, outside, along", false, true, 14, false, false, true, a1, alongEnd},
            {"half 2 off, inside, along, with tail", false, true, 14, true, true, true, a2,
             alongEnd},
    };
    for (const LineCase &c : lines) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine = alignedLayoutLineEngine(1, 1);
        engine.mTextPosition = KtGePoint3d(c.textX, 5, 0);
        engine.mTextInside = false;
        engine.mArrowsInside = c.arrowsInside;
        engine.mHasTail1 = engine.mHasTail2 = c.tail;
        // The same line near arrowhead 1 serves the side 2 cases too. The side is taken from
        // mTextPosition, so the end that is not replaced simply has to come back unchanged.
        engine.mTextLineStart = s;
        engine.mTextLineEnd = c.along ? alongEnd : upEnd;
        engine.adjustTextLineForDimsd(c.sd1, c.sd2);
        expectLayoutPoint(engine.mTextLineStart, c.start.x, c.start.y);
        expectLayoutPoint(engine.mTextLineEnd, c.end.x, c.end.y);
    }
}

// applyAddedText turns the lower text to the direction of the main text, sets it directly beneath
// and, for a framed dimension, builds the frame anew.
TEST(KtAlignedRecomputorEngine, PlacesTheLowerTextAndItsFrame)
{
    // The main text 4 x 1 at (5,5) with a gap of 0.5; the lower text 6 x 0.8 (when measured
    // along X; it comes in turned, where its box would read 0.8 x 6).
    struct Case
    {
        const char *name;
        double gap;
        KtGeVector3d textDir;
        // The centres are half of both heights apart, 0.5 + 0.4 = 0.9, with no gap between, which
        // gives y 4.1. For a text that reads upwards, beneath means towards +X, hence x 5.9.
        KtGePoint3d location;
        int frameCount;
    };

    const Case cases[] = {
            {"framed", -0.5, {1, 0, 0}, {5, 4.1, 0}, 4},
            {"unframed", 0.5, {1, 0, 0}, {5, 4.1, 0}, 1},
            {"text turned along Y", 0.5, {0, 1, 0}, {5.9, 5, 0}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine;
        engine.setTextParams(0, 0, c.gap);
        engine.mTextPosition = KtGePoint3d(5, 5, 0);
        engine.mTextExtents = alignedLayoutBox(4, 1, engine.mTextPosition);
        engine.mTextDir = c.textDir;
        PvDimBoxText lower(6, 0.8, KtGePoint3d(0, 0, 0));
        // Starts the lower text in a direction that is wrong for two of the cases. Measured before
        // being turned, its height would read 6 and the distance would come out as 0.5 + 3 = 3.5.
        ASSERT_EQ(lower.setDirection(KtGeVector3d::kYAxis), Tavo::eOk);
        KtArray<KtGePoint3d> frame;
        // A leftover point shows what happens to the array: with a frame it is thrown away and
        // four corners remain, without one it stays untouched as the single entry.
        frame.append(KtGePoint3d(-1, -1, 0));
        engine.applyAddedText(&lower, frame);
        expectLayoutPoint(lower.location(), c.location.x, c.location.y);
        expectLayoutVector(lower.direction(), c.textDir.x, c.textDir.y);
        ASSERT_EQ(frame.length(), c.frameCount);
        if (c.frameCount != 4)
            continue;
        // From one gap below the lower text (its bottom at 3.7), the main text's height and
        // two gaps high, as wide as the gapped main text.
        expectLayoutPoint(frame[0], 2.5, 3.2);
        expectLayoutPoint(frame[1], 2.5, 5.2);
        expectLayoutPoint(frame[2], 7.5, 5.2);
        expectLayoutPoint(frame[3], 7.5, 3.2);
    }
}
