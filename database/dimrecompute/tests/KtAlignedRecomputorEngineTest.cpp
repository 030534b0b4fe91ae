// The linear dimensions' layout engine: the set-up of the dimension geometry, the text box and
// its cuts, the fit of text and arrowheads, and the pieces of the dimension line.

#include "KtAlignedRecomputorEngine.h"

#include "KtGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

namespace {

constexpr double kAlignedTestPi = 3.141592653589793;
constexpr double kAlignedTestTol = 1e-9;

KtDbExtents alignedTestBox(double width, double height, const KtGePoint3d &center = {})
{
    return KtDbExtents(KtGePoint3d(center.x - width / 2, center.y - height / 2, 0),
                       KtGePoint3d(center.x + width / 2, center.y + height / 2, 0));
}

void expectAlignedPoint(const KtGePoint3d &actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, kAlignedTestTol);
    EXPECT_NEAR(actual.y, y, kAlignedTestTol);
    EXPECT_NEAR(actual.z, 0.0, kAlignedTestTol);
}

void expectAlignedVector(const KtGeVector3d &actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, kAlignedTestTol);
    EXPECT_NEAR(actual.y, y, kAlignedTestTol);
    EXPECT_NEAR(actual.z, 0.0, kAlignedTestTol);
}

// A horizontal aligned dimension of the given length at y 5, the text centred on its line with
// a box width x height (gap not included), and arrowheads of the given length and size.
KtAlignedRecomputorEngine alignedTestEngine(double length, double width, double height, double gap,
                                            double arrowLength, double arrowSize)
{
    KtAlignedRecomputorEngine engine;
    engine.mDefPoint1 = KtGePoint3d(0, 0, 0);
    engine.mDefPoint2 = KtGePoint3d(length, 0, 0);
    engine.mDimLinePoint = KtGePoint3d(0, 5, 0);
    engine.setTextParams(0, 0, gap);
    engine.setAszParams(arrowLength, arrowLength, arrowSize, 0);
    engine.preprocessData(0.0, false, 0.0);
    engine.mTextPosition = engine.mDimLineMidPoint;
    engine.mTextExtents = alignedTestBox(width, height, engine.mTextPosition);
    return engine;
}

} // namespace

TEST(KtAlignedRecomputorEngine, StartsWithItsDocumentedStateAndTransformsItsPoints)
{
    KtAlignedRecomputorEngine engine;
    EXPECT_EQ(engine.mTextCutLength, 0.0);
    EXPECT_FALSE(engine.mTextCutLengthValid);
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
    KtRecomputorEngine &base = engine;
    base.tranformBy(KtGeMatrix3d::translation(KtGeVector3d(10, 20, 30)));
    expectAlignedPoint(engine.mDefPoint1, 11, 21);
    expectAlignedPoint(engine.mDefPoint2, 12, 21);
    expectAlignedPoint(engine.mDimLinePoint, 11, 23);
}

TEST(KtAlignedRecomputorEngine, PreprocessSetsUpTheDimensionGeometry)
{
    const double q = kAlignedTestPi / 4;
    const double r = std::sqrt(0.5);

    struct Case
    {
        const char *name;
        KtGePoint3d origin1, origin2, linePoint;
        double oblique;
        bool rotated;
        double rotation;
        KtGePoint3d start, end;
        KtGeVector3d dimDir, extDir;
        bool horizontal;
    };

    const Case cases[] = {
            {"aligned",
             {0, 0, 0},
             {10, 0, 0},
             {3, 5, 0},
             0,
             false,
             0,
             {0, 5, 0},
             {10, 5, 0},
             {1, 0, 0},
             {0, 1, 0},
             true},
            {"aligned, rotation plays no part",
             {0, 0, 0},
             {10, 0, 0},
             {3, 5, 0},
             0,
             false,
             1.0,
             {0, 5, 0},
             {10, 5, 0},
             {1, 0, 0},
             {0, 1, 0},
             true},
            {"aligned oblique pi/4",
             {0, 0, 0},
             {10, 0, 0},
             {3, 5, 0},
             q,
             false,
             0,
             {5, 5, 0},
             {15, 5, 0},
             {1, 0, 0},
             {r, r, 0},
             true},
            {"aligned oblique pi/2 is none",
             {0, 0, 0},
             {10, 0, 0},
             {3, 5, 0},
             kAlignedTestPi / 2,
             false,
             0,
             {0, 5, 0},
             {10, 5, 0},
             {1, 0, 0},
             {0, 1, 0},
             true},
            {"aligned slanted",
             {0, 0, 0},
             {6, 8, 0},
             {-8, 6, 0},
             0,
             false,
             0,
             {-8, 6, 0},
             {-2, 14, 0},
             {0.6, 0.8, 0},
             {-0.8, 0.6, 0},
             false},
            {"aligned line on the other side",
             {0, 0, 0},
             {10, 0, 0},
             {3, -5, 0},
             0,
             false,
             0,
             {0, -5, 0},
             {10, -5, 0},
             {1, 0, 0},
             {0, -1, 0},
             true},
            {"aligned line through origin 2 keeps the angle's direction",
             {0, 0, 0},
             {10, 0, 0},
             {3, 0, 0},
             q,
             false,
             0,
             {0, 0, 0},
             {10, 0, 0},
             {1, 0, 0},
             {r, r, 0},
             true},
            {"aligned equal origins",
             {2, 2, 0},
             {2, 2, 0},
             {2, 7, 0},
             0,
             false,
             0,
             {2, 7, 0},
             {2, 7, 0},
             {1, 0, 0},
             {0, 1, 0},
             true},
            {"aligned equal origins oblique pi/4, line through them",
             {2, 2, 0},
             {2, 2, 0},
             {2, 2, 0},
             q,
             false,
             0,
             {2, 2, 0},
             {2, 2, 0},
             {1, 0, 0},
             {r, r, 0},
             true},
            {"rotated 0",
             {0, 0, 0},
             {10, 4, 0},
             {3, 7, 0},
             0,
             true,
             0,
             {0, 7, 0},
             {10, 7, 0},
             {1, 0, 0},
             {0, 1, 0},
             true},
            {"rotated pi/2",
             {0, 0, 0},
             {10, 4, 0},
             {3, 7, 0},
             0,
             true,
             kAlignedTestPi / 2,
             {3, 0, 0},
             {3, 4, 0},
             {0, 1, 0},
             {-1, 0, 0},
             false},
            {"rotated pi, line reversed",
             {0, 0, 0},
             {10, 4, 0},
             {3, 7, 0},
             0,
             true,
             kAlignedTestPi,
             {0, 7, 0},
             {10, 7, 0},
             {1, 0, 0},
             {0, 1, 0},
             true},
            {"rotated 0 oblique pi/4",
             {0, 0, 0},
             {10, 0, 0},
             {3, 5, 0},
             q,
             true,
             0,
             {5, 5, 0},
             {15, 5, 0},
             {1, 0, 0},
             {r, r, 0},
             true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine;
        engine.mDefPoint1 = c.origin1;
        engine.mDefPoint2 = c.origin2;
        engine.mDimLinePoint = c.linePoint;
        engine.preprocessData(c.oblique, c.rotated, c.rotation);
        expectAlignedPoint(engine.mDimLineStart, c.start.x, c.start.y);
        expectAlignedPoint(engine.mDimLineEnd, c.end.x, c.end.y);
        expectAlignedPoint(engine.mDimLinePoint, c.end.x, c.end.y);
        expectAlignedPoint(engine.mArrow1Point, c.start.x, c.start.y);
        expectAlignedPoint(engine.mArrow2Point, c.end.x, c.end.y);
        expectAlignedPoint(engine.mDimLineMidPoint, (c.start.x + c.end.x) / 2,
                           (c.start.y + c.end.y) / 2);
        expectAlignedVector(engine.mDimLineDir, c.dimDir.x, c.dimDir.y);
        expectAlignedVector(engine.mExtLineDir, c.extDir.x, c.extDir.y);
        EXPECT_EQ(engine.mDimLineHorizontal, c.horizontal);
    }
}

TEST(KtAlignedRecomputorEngine, ExtensionLinesAlongTheDimensionLineKeepThePointAndDirections)
{
    // An oblique angle of pi lays the extension lines on the dimension line: there is no cut,
    // and the dimension-line point must stay where it was instead of becoming undefined.
    struct Case
    {
        const char *name;
        bool rotated;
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
        engine.preprocessData(kAlignedTestPi, c.rotated, 0.0);
        expectAlignedPoint(engine.mDimLinePoint, 3, 5);
        expectAlignedPoint(engine.mDimLineEnd, 3, 5);
        expectAlignedPoint(engine.mDimLineStart, c.start.x, c.start.y);
        expectAlignedVector(engine.mDimLineDir, c.dimDir.x, c.dimDir.y);
        expectAlignedVector(engine.mExtLineDir, c.extDir.x, c.extDir.y);
        EXPECT_TRUE(std::isfinite(engine.mDimLineMidPoint.x));
        EXPECT_TRUE(std::isfinite(engine.mDimLineMidPoint.y));
    }
}

TEST(KtAlignedRecomputorEngine, CutsSegmentsWithTheGappedTextBox)
{
    // A 4 x 2 text at the origin (the gap grows it to 5 x 3 where set).
    const double d = 1 / std::sqrt(5.0);

    struct Case
    {
        const char *name;
        double gap, textAngle;
        KtGeVector3d dimDir;
        bool useDimLine;
        KtGePoint3d a1, a2;
        int count;
        KtGePoint3d p1, p2;
    };

    const KtGePoint3d untouched(99, 99, 0);
    const Case cases[] = {
            {"along the text", 0, 0, {1, 0, 0}, false, {}, {}, 2, {-2, 0, 0}, {2, 0, 0}},
            {"along the text with gap",
             0.5,
             0,
             {1, 0, 0},
             false,
             {},
             {},
             2,
             {-2.5, 0, 0},
             {2.5, 0, 0}},
            {"across a turned text",
             0,
             kAlignedTestPi / 2,
             {1, 0, 0},
             false,
             {},
             {},
             2,
             {-1, 0, 0},
             {1, 0, 0}},
            {"through two corners, bottom left first",
             0,
             0,
             {2 * d, d, 0},
             false,
             {},
             {},
             2,
             {-2, -1, 0},
             {2, 1, 0}},
            {"through two corners, top left first",
             0,
             0,
             {2 * d, -d, 0},
             false,
             {},
             {},
             2,
             {-2, 1, 0},
             {2, -1, 0}},
            {"dimension line through the box",
             0,
             0,
             {},
             true,
             {-10, 0.5, 0},
             {10, 0.5, 0},
             2,
             {-2, 0.5, 0},
             {2, 0.5, 0}},
            {"dimension line missing the box",
             0,
             0,
             {},
             true,
             {-10, 3, 0},
             {10, 3, 0},
             0,
             untouched,
             untouched},
            {"dimension line ending inside",
             0,
             0,
             {},
             true,
             {0, 0, 0},
             {5, 0, 0},
             1,
             {2, 0, 0},
             untouched},
            {"touching one corner",
             0,
             0,
             {},
             true,
             {-4, -1, 0},
             {0, 3, 0},
             2,
             {-2, 1, 0},
             {-2, 1, 0}},
            {"one corner and the opposite side",
             0,
             0,
             {},
             true,
             {-3, 2, 0},
             {1, -2, 0},
             0,
             untouched,
             untouched},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine;
        engine.setTextParams(0, 0, c.gap);
        engine.mTextExtents = alignedTestBox(4, 2);
        engine.addGapToTextExtents(true);
        engine.mTextAngle = c.textAngle;
        if (!c.useDimLine)
            engine.mDimLineDir = c.dimDir;
        engine.mArrow1Point = c.a1;
        engine.mArrow2Point = c.a2;
        KtGePoint3d p1 = untouched;
        KtGePoint3d p2 = untouched;
        EXPECT_EQ(engine.getIntersectionPoints(p1, p2, c.useDimLine), c.count);
        expectAlignedPoint(p1, c.p1.x, c.p1.y);
        expectAlignedPoint(p2, c.p2.x, c.p2.y);
    }
}

TEST(KtAlignedRecomputorEngine, CachesTheTextCutLength)
{
    KtAlignedRecomputorEngine engine;
    engine.mTextExtents = alignedTestBox(4, 2);
    const double diagonal = std::sqrt(20.0);
    engine.mDimLineDir = KtGeVector3d(2, 1, 0).normal();
    EXPECT_NEAR(engine.lengthTextOnXDir(), 4.0, kAlignedTestTol);
    expectAlignedVector(engine.mDimLineDir, 2 / std::sqrt(5.0), 1 / std::sqrt(5.0));
    EXPECT_TRUE(engine.mTextCutLengthValid);
    EXPECT_NEAR(engine.lengthTextOnDimLine(), 4.0, kAlignedTestTol) << "the cached value";

    engine.mTextCutLengthValid = false;
    EXPECT_NEAR(engine.lengthTextOnDimLine(), diagonal, kAlignedTestTol);
    engine.mTextExtents = alignedTestBox(40, 2);
    EXPECT_NEAR(engine.lengthTextOnDimLine(), diagonal, kAlignedTestTol);

    // A turned text cut across.
    engine.mTextCutLengthValid = false;
    engine.mTextExtents = alignedTestBox(4, 2);
    engine.mTextPosition = KtGePoint3d(0, 0, 0);
    engine.mTextAngle = kAlignedTestPi / 4;
    engine.mDimLineDir = KtGeVector3d(0, 1, 0);
    EXPECT_NEAR(engine.lengthTextOnDimLine(), 2 * std::sqrt(2.0), kAlignedTestTol);
}

TEST(KtAlignedRecomputorEngine, MeasuresTheTextBoxAlongDirections)
{
    // A 4 x 2 text box with a gap of 0.5, 5 x 3 with it, on a dimension line 5 long.
    struct Case
    {
        const char *name;
        double textAngle;
        double lineLength;
        bool inside;
    };

    const Case cases[] = {
            {"along, exactly as long", 0, 5, true},
            {"along, a bit longer", 0, 4.99, false},
            {"across", kAlignedTestPi / 2, 3 + 1e-9, true},
            {"across, too long", kAlignedTestPi / 2, 2.99, false},
            {"at 135 degrees folds to 45", 3 * kAlignedTestPi / 4, 8 * std::sqrt(0.5) + 1e-9, true},
            {"at 135 degrees, shorter", 3 * kAlignedTestPi / 4, 8 * std::sqrt(0.5) - 1e-6, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAlignedRecomputorEngine engine;
        engine.setTextParams(0, 0, 0.5);
        engine.mTextExtents = alignedTestBox(4, 2);
        engine.mDimLineEnd = KtGePoint3d(c.lineLength, 0, 0);
        engine.mTextDir = KtGeVector3d::kXAxis;
        engine.mTextDir.rotateBy(c.textAngle, KtGeVector3d::kZAxis);
        EXPECT_EQ(engine.testTextInside(), c.inside);
    }

    KtAlignedRecomputorEngine engine;
    engine.setTextParams(0, 0, 0.5);
    engine.mTextExtents = alignedTestBox(4, 2);
    engine.mTextVertDir = KtGeVector3d::kYAxis;
    EXPECT_NEAR(engine.distanceToHorText(), 1.5, kAlignedTestTol);
    engine.mTextVertDir = -KtGeVector3d::kXAxis;
    EXPECT_NEAR(engine.distanceToHorText(), 2.5, kAlignedTestTol);
    engine.setTextParams(0, 0, -0.5);
    EXPECT_NEAR(engine.distanceToHorText(), 3.0, kAlignedTestTol) << "a frame adds one gap";
}

TEST(KtAlignedRecomputorEngine, TellsTextBetweenExtensionLinesAndTurnsItToRead)
{
    KtAlignedRecomputorEngine engine;
    engine.mDefPoint1 = KtGePoint3d(0, 0, 0);
    engine.mDefPoint2 = KtGePoint3d(10, 0, 0);
    engine.mDimLinePoint = KtGePoint3d(0, 5, 0);
    engine.preprocessData(0.0, false, 0.0);
    const std::pair<double, bool> positions[] = {
            {5.0, true}, {0.01, true}, {0.0, false}, {10.0, false}, {-3.0, false}};
    for (const auto &[x, between] : positions) {
        SCOPED_TRACE(x);
        engine.mTextPosition = KtGePoint3d(x, 8, 0);
        EXPECT_EQ(engine.testTextBetweenExtLines(), between);
    }

    struct Case
    {
        const char *name;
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
        expectAlignedVector(engine.mTextDir, c.out.x, c.out.y);
    }
}

TEST(KtAlignedRecomputorEngine, PlacesTextAndArrowheadsByTheFit)
{
    // Arrowheads 1 long on each side. "both fit, not together": line 10, gap 0.5, text 7 wide
    // (8 with gaps); "narrow": line 4, gap 0.25, size 1.5, text 2.5 wide (3 with gaps, less
    // than the 3.5 that two arrowheads and gaps take).
    struct Case
    {
        const char *name;
        double length, width, gap, arrowSize;
        std::uint16_t atfit;
        bool dimtix;
        bool arrowsInside, textInside, justifyAllowed;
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
                alignedTestEngine(c.length, c.width, 1, c.gap, 1, c.arrowSize);
        engine.adjustTextAndArrowsPlace(c.atfit, c.dimtix);
        EXPECT_EQ(engine.mArrowsInside, c.arrowsInside);
        EXPECT_EQ(engine.mTextInside, c.textInside);
        EXPECT_EQ(engine.mJustifyAllowed, c.justifyAllowed);
        EXPECT_EQ(engine.mDimLineParts, c.parts);
        EXPECT_FALSE(engine.mTextHorizontal);
    }
}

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
        KtAlignedRecomputorEngine engine = alignedTestEngine(10, 6, 1, 0.5, 1, 1);
        engine.mDimTad = c.tad;
        engine.mDimTvp = c.tvp;
        engine.adjustTextAndArrowsPlace(0, false);
        EXPECT_EQ(engine.mAllFit, c.allFit);
        EXPECT_EQ(engine.mTextInside, c.allFit);
    }
}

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
        engine.mTextExtents = alignedTestBox(9, 1, engine.mTextPosition);
        engine.mTextDir = tih ? KtGeVector3d::kXAxis : KtGeVector3d::kYAxis;
        engine.mDimTih = tih;
        engine.adjustTextAndArrowsPlace(0, false);
        EXPECT_EQ(engine.mTextHorizontalInside, tih);
        EXPECT_EQ(engine.mAllFit, tih);
        EXPECT_EQ(engine.mArrowsInside, tih);
        EXPECT_EQ(engine.mTextHorizontal, tih);
    }

    // Outside text turns horizontal by DIMTOH, inside text not.
    KtAlignedRecomputorEngine outside = alignedTestEngine(2, 3, 1, 0.5, 1, 1);
    outside.mDimToh = true;
    outside.adjustTextAndArrowsPlace(1, false);
    EXPECT_FALSE(outside.mTextInside);
    EXPECT_TRUE(outside.mTextHorizontal);
    KtAlignedRecomputorEngine inside = alignedTestEngine(10, 3, 1, 0.5, 1, 1);
    inside.mDimToh = true;
    inside.adjustTextAndArrowsPlace(1, false);
    EXPECT_TRUE(inside.mTextInside);
    EXPECT_FALSE(inside.mTextHorizontal);
}

TEST(KtAlignedRecomputorEngine, TextOverAnExtensionLineDecidesOnlyTheArrowheads)
{
    const std::tuple<double, bool, bool> lengths[] = {{10.0, true, true}, {2.5, false, false}};
    for (const auto &[length, arrowsFit, arrowsInside] : lengths) {
        SCOPED_TRACE(length);
        KtAlignedRecomputorEngine engine = alignedTestEngine(length, 30, 1, 0.5, 1, 1);
        engine.mDimJust = 3;
        engine.mTextInside = false;
        engine.adjustTextAndArrowsPlace(0, false);
        EXPECT_EQ(engine.mArrowsFit, arrowsFit);
        EXPECT_EQ(engine.mArrowsInside, arrowsInside);
        EXPECT_FALSE(engine.mTextInside) << "left as it was";
        EXPECT_FALSE(engine.mAllFit);
        EXPECT_EQ(engine.mDimLineParts, 2);
    }
}
