// The angular layout engine: the order of the extension lines, the arc geometry, the fit of
// text and arrowheads, the arrowhead directions, the tails and the cuts of the text box.

#include "KtAngularRecomputorEngine.h"

#include "KtGeMatrix3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kAngularLayoutPi = 3.141592653589793;
// Computed coordinates and angles are compared within this tolerance. Values the engine should
// merely store or copy, such as an arrow size of 2.5, are compared exactly with EXPECT_EQ.
constexpr double kAngularLayoutTol = 1e-9;

double angularLayoutRad(double degrees)
{
    return degrees * kAngularLayoutPi / 180.0;
}

// Takes degrees so that the case tables stay readable, and measures about the origin, which the
// tests built on it use as the centre of the arc. Angles held in radians must be converted before
// they are passed in.
KtGePoint3d angularLayoutPolar(double radius, double degrees)
{
    return KtGePoint3d(radius * std::cos(angularLayoutRad(degrees)),
                       radius * std::sin(angularLayoutRad(degrees)), 0.0);
}

void angularLayoutExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kAngularLayoutTol);
    EXPECT_NEAR(actual.y, expected.y, kAngularLayoutTol);
    EXPECT_NEAR(actual.z, expected.z, kAngularLayoutTol);
}

// The third component is checked against zero rather than passed in: a direction that leaves the
// dimension plane fails whatever its x and y are.
void angularLayoutExpectVector(const KtGeVector3d &actual, double x, double y)
{
    EXPECT_NEAR(actual.x, x, kAngularLayoutTol);
    EXPECT_NEAR(actual.y, y, kAngularLayoutTol);
    EXPECT_NEAR(actual.z, 0.0, kAngularLayoutTol);
}

// The box lies in the plane z = 0 whatever the z of its centre. A width of 4 about (0, 10) gives
// corners at x = -2 and x = 2, with no gap added; growing the box by the gap is left to the
// engine.
KtDbExtents angularLayoutBox(double width, double height, const KtGePoint3d &center)
{
    return KtDbExtents(KtGePoint3d(center.x - width / 2, center.y - height / 2, 0),
                       KtGePoint3d(center.x + width / 2, center.y + height / 2, 0));
}

// The kind-specific steps of a three-point angle about mCenter: the extension lines point at
// the definition points, the arc runs through the arc point.
class AngularLayoutTestEngine : public KtAngularRecomputorEngine
{
public:
    // The two vectors keep the length of their definition points' distance, for example 5 or 7.
    // The layout later multiplies them by a radius, so they must have been brought to unit length
    // by then; the order test checks both lengths for 1.
    void calcDimExtLineDir() override
    {
        mExtLine1Dir = mDefPoint1 - mCenter;
        mExtLine2Dir = mDefPoint2 - mCenter;
    }

    void calcExtLinePoints() override
    {
        testDimExtLineOrder();
        mArcCenter = mCenter;
        mDimLineStart = mCenter + mExtLine1Dir * mRadius;
        mDimLineEnd = mCenter + mExtLine2Dir * mRadius;
        mSweepAngle = mExtLine1Dir.angleTo(mExtLine2Dir, KtGeVector3d::kZAxis);
        KtGeVector3d middle = mExtLine1Dir;
        middle.rotateBy(mSweepAngle / 2.0, KtGeVector3d::kZAxis);
        mArcMidPoint = mCenter + middle * mRadius;
    }
};

// Extension lines from the origin at the two angles (degrees), their origins 5 out, the arc of
// the given radius through the middle of the counter-clockwise sweep from line 1 to line 2.
AngularLayoutTestEngine angularLayoutEngine(double line1, double line2, double radius)
{
    AngularLayoutTestEngine engine;
    engine.mDefPoint1 = angularLayoutPolar(5.0, line1);
    engine.mDefPoint2 = angularLayoutPolar(5.0, line2);
    double sweep = line2 - line1;
    // A sweep across the X axis comes out negative and needs a full turn added. From 300 to 60
    // degrees the difference is -240, so the sweep is 120 and the arc point lands at 300 + 60 =
    // 360 degrees, inside the sweep. Without this the arc point would lie on the far side and the
    // lines would be swapped.
    if (sweep < 0.0)
        sweep += 360.0;
    engine.mArcPoint = angularLayoutPolar(radius, line1 + sweep / 2.0);
    // The angles come second because calcExtLineAngles draws on the line directions, the arc
    // centre and the arc's middle point, which calcExtLinePoints has just set.
    engine.calcExtLinePoints();
    engine.calcExtLineAngles();
    return engine;
}

// The text, width x height without the gap, at the middle of the arc.
void angularLayoutText(AngularLayoutTestEngine &engine, double width, double height, double gap)
{
    // The justification and vertical placement already on the engine are passed back in, so only
    // the gap changes. A case that wants other values must set them before calling this helper.
    engine.setTextParams(engine.mDimJust, engine.mDimTad, gap);
    engine.mTextPosition = engine.mArcMidPoint;
    engine.mTextExtents = angularLayoutBox(width, height, engine.mTextPosition);
}

} // namespace

TEST(KtAngularRecomputorEngine, StartsEmptyAndTransformsItsPointsIntoThePlane)
{
    KtAngularRecomputorEngine engine;
    EXPECT_EQ(engine.mMidDir, KtGeVector3d::kYAxis);
    for (const double value :
         {engine.mStartAngle, engine.mEndAngle, engine.mSweepAngle, engine.mRadius,
          engine.mXLine1Radius, engine.mArrow1Angle, engine.mGapAngle, engine.mExtArcEndAngle})
        EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(engine.mHasTailArc1);
    EXPECT_FALSE(engine.mHasTailArc2);
    EXPECT_EQ(engine.measurement(), 0.0);

    engine.mCenter = KtGePoint3d(10, 20, 4);
    engine.mArcPoint = KtGePoint3d(13, 24, 4);
    engine.mDefPoint1 = KtGePoint3d(15, 20, 4);
    engine.mDefPoint2 = KtGePoint3d(10, 27, 4);
    KtRecomputorEngine &base = engine;
    // The call goes through the base type, so the test covers what a holder of a
    // KtRecomputorEngine reference gets. The z of 4 becomes 5 under the translation, yet each
    // point is expected at 0: besides being moved, the points are flattened into the plane.
    base.tranformBy(KtGeMatrix3d::translation(KtGeVector3d(-10, -20, 1)));
    angularLayoutExpectPoint(engine.mCenter, KtGePoint3d(0, 0, 0));
    angularLayoutExpectPoint(engine.mArcPoint, KtGePoint3d(3, 4, 0));
    angularLayoutExpectPoint(engine.mDefPoint1, KtGePoint3d(5, 0, 0));
    angularLayoutExpectPoint(engine.mDefPoint2, KtGePoint3d(0, 7, 0));
}

TEST(KtAngularRecomputorEngine, ArrowheadsAndGapBecomeChordAnglesAtTheArcRadius)
{
    KtAngularRecomputorEngine engine;
    engine.mRadius = 10.0;
    // A chord as long as the radius spans a sixth of the circle.
    EXPECT_NEAR(engine.chordAngle(10.0), kAngularLayoutPi / 3.0, kAngularLayoutTol);
    // The chord formula is acos(1 - c * c / (2 * r * r)). At radius 10 a length of 10 gives
    // acos(0.5), and a length of 5 gives acos(0.875). The radius has to be set before this call,
    // since the arrowhead angles are worked out here and stored. The last argument is a bit mask:
    // 3 flips both arrowheads.
    engine.setAszParams(10.0, 5.0, 2.5, 3);
    EXPECT_NEAR(engine.mArrow1Angle, kAngularLayoutPi / 3.0, kAngularLayoutTol);
    EXPECT_NEAR(engine.mArrow2Angle, std::acos(1.0 - 25.0 / 200.0), kAngularLayoutTol);
    EXPECT_EQ(engine.mArrowSize, 2.5);
    EXPECT_TRUE(engine.mArrow1Flipped);
    EXPECT_TRUE(engine.mArrow2Flipped);

    // With a radius of 0 the ratio of chord to radius has no finite value. The expected answer is
    // half a turn, the angle of the longest chord a circle can have, rather than a NaN that would
    // spread through the layout.
    engine.mRadius = 0.0;
    EXPECT_NEAR(engine.chordAngle(1.0), kAngularLayoutPi, kAngularLayoutTol);
}

TEST(KtAngularRecomputorEngine, ExtensionLinesRunCounterClockwiseThroughTheArcPoint)
{
    struct Case
    {
        const char *name;
        KtGePoint3d def1, def2, arcPoint;
        bool swapped;
        double sweep;
    };

    const Case cases[] = {
            {"arc point inside the sweep",
             {5, 0, 0},
             {0, 7, 0},
             angularLayoutPolar(3, 45),
             false,
             kAngularLayoutPi / 2},
            {"arc point outside the sweep",
             {5, 0, 0},
             {0, 7, 0},
             angularLayoutPolar(3, 225),
             true,
             3 * kAngularLayoutPi / 2},
            {"arc point at the vertex, lines apart",
             {5, 0, 0},
             {0, 7, 0},
             {0, 0, 0},
             true,
             3 * kAngularLayoutPi / 2},
            {"arc point at the vertex, lines together",
             {5, 0, 0},
             {7, 0, 0},
             {0, 0, 0},
             false,
             0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AngularLayoutTestEngine engine;
        engine.mDefPoint1 = c.def1;
        engine.mDefPoint2 = c.def2;
        engine.mArcPoint = c.arcPoint;
        engine.calcExtLinePoints();
        const KtGePoint3d first = c.swapped ? c.def2 : c.def1;
        const KtGePoint3d second = c.swapped ? c.def1 : c.def2;
        angularLayoutExpectPoint(engine.mDefPoint1, first);
        angularLayoutExpectPoint(engine.mDefPoint2, second);
        EXPECT_NEAR(engine.mExtLine1Dir.length(), 1.0, kAngularLayoutTol);
        EXPECT_NEAR(engine.mExtLine2Dir.length(), 1.0, kAngularLayoutTol);
        EXPECT_NEAR(engine.mXLine1Radius, first.distanceTo(KtGePoint3d::kOrigin),
                    kAngularLayoutTol);
        EXPECT_NEAR(engine.mRadius, c.arcPoint.distanceTo(KtGePoint3d::kOrigin), kAngularLayoutTol);
        EXPECT_NEAR(engine.mSweepAngle, c.sweep, kAngularLayoutTol);
    }
}

TEST(KtAngularRecomputorEngine, ArcAnglesAndMiddleDirection)
{
    // A sweep across the X axis: from 300 degrees to 60.
    AngularLayoutTestEngine engine = angularLayoutEngine(300, 60, 10);
    // The start angle is larger than the end angle here, 300 degrees against 60. Each angle is
    // kept within one turn by itself, so code that subtracts them has to allow for the wrap. The
    // middle of the 120 degree sweep falls on the X axis.
    EXPECT_NEAR(engine.mStartAngle, 5 * kAngularLayoutPi / 3, kAngularLayoutTol);
    EXPECT_NEAR(engine.mEndAngle, kAngularLayoutPi / 3, kAngularLayoutTol);
    angularLayoutExpectVector(engine.mMidDir, 1, 0);
    angularLayoutExpectVector(engine.getMiddleVector(), 1, 0);

    // Without a middle away from the centre the middle lies opposite both lines.
    engine.mExtLine1Dir = KtGeVector3d::kXAxis;
    engine.mExtLine2Dir = KtGeVector3d::kYAxis;
    // Putting the middle point on the centre leaves no vector from which to read the middle
    // direction. The fallback is the negated sum of the two line directions brought to unit
    // length: for the X and Y axes that is -sqrt(0.5) in both components.
    engine.mArcMidPoint = engine.mArcCenter;
    engine.calcExtLineAngles();
    angularLayoutExpectVector(engine.mMidDir, -std::sqrt(0.5), -std::sqrt(0.5));
}

TEST(KtAngularRecomputorEngine, UserTextPutsTheArcPointInTheThirdAwayFromIt)
{
    struct Case
    {
        const char *name;
        KtGePoint3d text;
        double arcDegrees;
    };

    const Case cases[] = {
            {"text near line 1", {8, 1, 0}, 60},
            {"text near line 2", {1, 8, 0}, 30},
            {"text on the bisector", {6, 6, 0}, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AngularLayoutTestEngine engine;
        engine.mDefPoint1 = KtGePoint3d(5, 0, 0);
        engine.mDefPoint2 = KtGePoint3d(0, 5, 0);
        // The arc point's own radius of 3 does not survive. Its direction still settles the order
        // of the lines, but the new radius is the text's distance from the centre, for example
        // sqrt(65) for text at (8, 1).
        engine.mArcPoint = angularLayoutPolar(3, 45);
        engine.mTextPosition = c.text;
        engine.calcDimArcPoint();
        const double radius = c.text.distanceTo(KtGePoint3d::kOrigin);
        EXPECT_NEAR(engine.mRadius, radius, kAngularLayoutTol);
        angularLayoutExpectPoint(engine.mArcPoint, angularLayoutPolar(radius, c.arcDegrees));
    }
}

TEST(KtAngularRecomputorEngine, HandedBackArcPointIsTheThirdPointFartherFromTheText)
{
    struct Case
    {
        const char *name;
        KtGePoint3d text;
        double arcDegrees;
    };

    // The third points come from turning arrowhead 1 by 30 and 60 degrees about the centre. Text
    // at (0, 12) is about 11.1 from the first and 6.0 from the second, so the first wins. Unlike
    // calcDimArcPoint, this step keeps the arc's radius of 10 and ignores the text's distance from
    // the centre. A tie again goes to 30 degrees.
    const Case cases[] = {
            {"text near arrowhead 2", {0, 12, 0}, 30},
            {"text near arrowhead 1", {12, 0, 0}, 60},
            {"text equally far from both", {9, 9, 0}, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtAngularRecomputorEngine engine;
        engine.mArrow1Point = KtGePoint3d(10, 0, 0);
        engine.mArrow2Point = KtGePoint3d(0, 10, 0);
        engine.mSweepAngle = kAngularLayoutPi / 2;
        engine.mTextPosition = c.text;
        engine.correctDimArcPoint();
        angularLayoutExpectPoint(engine.mArcPoint, angularLayoutPolar(10, c.arcDegrees));
    }
}

TEST(KtAngularRecomputorEngine, FitOfTextAndArrowheadsAtTheDefaultPosition)
{
    // Lines at 45 and 135 degrees, radius 10: the chord is horizontal and the limit lines are
    // vertical. Arrowheads of length 1 span 0.1 rad, the gap of 0.5 another 0.05 rad; text 11
    // wide clears the limits only when no gap angle is reserved beside it.
    struct Case
    {
        const char *name;
        std::uint16_t just, tad;
        bool tix;
        double width, line2;
        bool allFit, arrowsFit, textFits, arrowsInside, textInside;
    };

    // The chord limits at 45 and 135 degrees are 14.14 apart. Text 11 wide grows to 12 with the
    // gap on both sides. Past the arrowheads alone 12.66 is left, enough for text above the line;
    // once centred text also reserves the gap angle, only 11.87 is left and the arrowheads go
    // outside. Text 14 wide grows to 15, more than the whole chord, and stays in only by DIMTIX. A
    // sweep from 45 to 50 degrees is about 0.087 rad, too little for two arrowheads of 0.1.
    const Case cases[] = {
            {"small text", 0, 0, false, 2, 135, true, true, true, true, true},
            {"centred text reserves the gap", 0, 0, false, 11, 135, false, true, true, false, true},
            {"text above reserves none", 0, 1, false, 11, 135, true, true, true, true, true},
            {"DIMTIX keeps the text inside", 0, 0, true, 14, 135, false, true, false, false, true},
            {"nothing fits a narrow sweep", 0, 0, false, 2, 50, false, false, false, false, false},
            {"text over line 1, arrows fit", 3, 0, false, 2, 135, false, true, false, true, true},
            {"text over line 2, arrows do not", 4, 0, false, 2, 50, false, false, false, false,
             true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AngularLayoutTestEngine engine = angularLayoutEngine(45, c.line2, 10);
        engine.mDimJust = c.just;
        engine.mDimTad = c.tad;
        angularLayoutText(engine, c.width, 1, 0.5);
        engine.setAszParams(1, 1, 1, 0);
        // A position far off the arc shows that the method places the text itself. Even text
        // justified over an extension line is expected at the arc's middle after this step.
        engine.mTextPosition = KtGePoint3d(99, 99, 0);
        engine.adjustTextAndArrowsPlace(3, c.tix);
        angularLayoutExpectPoint(engine.mTextPosition, engine.mArcMidPoint);
        EXPECT_EQ(engine.mAllFit, c.allFit);
        EXPECT_EQ(engine.mArrowsFit, c.arrowsFit);
        EXPECT_EQ(engine.mTextFits, c.textFits);
        EXPECT_EQ(engine.mArrowsInside, c.arrowsInside);
        EXPECT_EQ(engine.mTextInside, c.textInside);
        EXPECT_NEAR(engine.mGapAngle, engine.chordAngle(0.5), kAngularLayoutTol);
        EXPECT_FALSE(engine.mTextHorizontal);
    }
}

TEST(KtAngularRecomputorEngine, HorizontalTextByDimtihAndDimtoh)
{
    struct Case
    {
        const char *name;
        double width;
        bool tih, toh, horizontalInside, horizontal;
    };

    // Text 2 wide fits between the lines and so answers to DIMTIH; text 30 wide exceeds the 14.14
    // chord, goes outside and answers to DIMTOH. With mTextHorizontalInside set, neither switch
    // makes the text horizontal.
    const Case cases[] = {
            {"inside text, DIMTIH on", 2, true, false, false, true},
            {"inside text, only DIMTOH on", 2, false, true, false, false},
            {"outside text, DIMTOH on", 30, false, true, false, true},
            {"a text rotation wins", 2, true, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AngularLayoutTestEngine engine = angularLayoutEngine(45, 135, 10);
        angularLayoutText(engine, c.width, 1, 0.5);
        engine.setAszParams(1, 1, 1, 0);
        engine.mDimTih = c.tih;
        engine.mDimToh = c.toh;
        engine.mTextHorizontalInside = c.horizontalInside;
        engine.mTextAngle = 0.3;
        engine.mTextDir = KtGeVector3d(0, 1, 0);
        // This axis is deliberately neither the X axis nor the text direction set above it.
        // Horizontal text must take over exactly (0.6, 0.8) and have its angle reset to 0; text
        // left alone keeps its angle of 0.3 and the direction (0, 1).
        engine.mUcsXAxis = KtGeVector3d(0.6, 0.8, 0);
        engine.adjustTextAndArrowsPlace(3, false);
        EXPECT_EQ(engine.mTextHorizontal, c.horizontal);
        EXPECT_EQ(engine.mTextAngle, c.horizontal ? 0.0 : 0.3);
        if (c.horizontal)
            angularLayoutExpectVector(engine.mTextDir, 0.6, 0.8);
        else
            angularLayoutExpectVector(engine.mTextDir, 0, 1);
    }
}

TEST(KtAngularRecomputorEngine, TextInsideTheLimitsByItsRotatedBox)
{
    // Text 14 x 1 at the top of a quarter arc between 45 and 135 degrees: too wide lying down,
    // within the limits when turned upright, unless DIMTIH keeps it horizontal.
    AngularLayoutTestEngine engine = angularLayoutEngine(45, 135, 10);
    angularLayoutText(engine, 14, 1, 0);
    engine.addGapToTextExtents(true);
    // The limits at 50 and 130 degrees stand at x = -6.43 and 6.43, so 12.86 is free between them.
    // Lying down the text needs 14 and is refused; turned a quarter it needs 1 and passes. DIMTIH
    // makes the check ignore the rotation, which brings back the 14.
    const KtGePoint3d limit1 = angularLayoutPolar(10, 50);
    const KtGePoint3d limit2 = angularLayoutPolar(10, 130);
    EXPECT_FALSE(engine.isTextIn(limit1, limit2));
    engine.mTextAngle = kAngularLayoutPi / 2;
    EXPECT_TRUE(engine.isTextIn(limit1, limit2));
    engine.mDimTih = true;
    EXPECT_FALSE(engine.isTextIn(limit1, limit2));

    // Arc ends that coincide leave no room at all.
    engine.mDimTih = false;
    // The rotation is still a quarter turn, which passed a moment ago with the same limits. The
    // refusal here therefore comes from the coinciding arc ends alone: they give no chord along
    // which the text could be measured.
    engine.mDimLineEnd = engine.mDimLineStart;
    EXPECT_FALSE(engine.isTextIn(limit1, limit2));
}

TEST(KtAngularRecomputorEngine, ArrowheadDirectionsFollowTheFlipsAndSitOnTheArc)
{
    const double half = std::acos(1.0 - 1.0 / 200.0) / 2.0; // arrowhead 1 at radius 10
    const double s = std::sin(half);
    const double k = std::cos(half);

    struct Case
    {
        const char *name;
        bool arrowsInside;
        std::uint16_t flips;
        double length1;
        bool inside1, inside2;
        double dir1x, dir1y, dir2x, dir2y;
    };

    // A direction runs from the arrowhead's tip to its base along the chord, so it leans off the
    // tangent by half the arrowhead's angle. At (10, 0) the inside direction is (-s, k), toward
    // larger angles, and the outside one (-s, -k). Flip bit 1 belongs to arrowhead 1 and bit 2 to
    // arrowhead 2, and a set bit reverses the side that mArrowsInside gives. With zero length
    // there is no lean: the outside direction (0, -1) turned counter-clockwise by a quarter gives
    // (1, 0).
    const Case cases[] = {
            {"inside", true, 0, 1, true, true, -s, k, k, -s},
            {"outside", false, 0, 1, false, false, -s, -k, -k, -s},
            {"first flipped", true, 1, 1, false, true, -s, -k, k, -s},
            {"second flipped outside", false, 2, 1, false, true, -s, -k, k, -s},
            // A zero-length flipped arrowhead turns a further quarter turn.
            {"first flipped of zero length", true, 1, 0, false, true, 1, 0, k, -s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AngularLayoutTestEngine engine = angularLayoutEngine(0, 90, 10);
        engine.setAszParams(c.length1, 1, 1, c.flips);
        engine.mArrowsInside = c.arrowsInside;
        engine.applyFlipArrows();
        EXPECT_EQ(engine.mArrow1Inside, c.inside1);
        EXPECT_EQ(engine.mArrow2Inside, c.inside2);
        engine.calcDirectionArrows();
        angularLayoutExpectVector(engine.mArrow1Dir, c.dir1x, c.dir1y);
        angularLayoutExpectVector(engine.mArrow2Dir, c.dir2x, c.dir2y);

        // The drawn arc stops at the base of an arrowhead that lies inside, so the line does not
        // run through it. At an arrowhead outside, the arc goes all the way to the extension line.
        engine.prepareDimArc();
        EXPECT_NEAR(engine.mDrawStartAngle, c.inside1 ? engine.mArrow1Angle : 0.0,
                    kAngularLayoutTol);
        EXPECT_NEAR(engine.mDrawEndAngle,
                    kAngularLayoutPi / 2 - (c.inside2 ? engine.mArrow2Angle : 0.0),
                    kAngularLayoutTol);
    }
}

TEST(KtAngularRecomputorEngine, TailsBeyondTheArrowheads)
{
    // A quarter arc from 0 to 90 degrees at radius 10; DIMASZ 2 spans c, arrowheads of length
    // 1 span a.
    const double c = std::acos(1.0 - 4.0 / 200.0);
    const double a = std::acos(1.0 - 1.0 / 200.0);
    const double end = kAngularLayoutPi / 2;

    struct Tail
    {
        bool made;
        double from, to;
    };

    struct Case
    {
        const char *name;
        bool arrowsInside, textInside, userText, soxd;
        std::uint16_t just, flips;
        double length;
        Tail tail1, tail2;
    };

    const Case cases[] = {
            {"text outside at line 1", true, false, false, false, 0, 0, 1, {true, -c, 0}, {}},
            {"text outside at line 2",
             true,
             false,
             false,
             false,
             1,
             0,
             1,
             {},
             {true, end, end + c}},
            {"text inside", true, true, false, false, 0, 0, 1, {}, {}},
            {"text at a user position", true, false, true, false, 2, 0, 1, {}, {}},
            {"DIMSOXD, text at line 1", false, false, false, true, 2, 0, 1, {true, -2 * c, 0}, {}},
            {"DIMSOXD, text at line 2",
             false,
             false,
             false,
             true,
             1,
             0,
             1,
             {},
             {true, end, end + 2 * c}},
            {"DIMSOXD, text inside", false, true, false, true, 0, 0, 1, {}, {}},
            {"arrowheads outside",
             false,
             true,
             false,
             false,
             0,
             0,
             1,
             {true, -a - c, -a},
             {true, end + a, end + a + c}},
            {"arrowheads outside of zero length", false, true, false, false, 0, 3, 0, {}, {}},
            {"flipped arrowhead 2",
             true,
             true,
             false,
             false,
             0,
             2,
             1,
             {},
             {true, end + a, end + a + c}},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        AngularLayoutTestEngine engine = angularLayoutEngine(0, 90, 10);
        engine.mDimJust = t.just;
        engine.setAszParams(t.length, t.length, 2, t.flips);
        engine.mArrowsInside = t.arrowsInside;
        engine.mTextInside = t.textInside;
        engine.mUserDefPosition = t.userText;
        // The flips must be resolved before the tails are made, because a tail belongs to an
        // arrowhead that ends up outside. In the last case only arrowhead 2 is flipped out, and
        // only it gets a tail.
        engine.applyFlipArrows();
        engine.addTailDimLineArc(2, t.soxd);

        const struct
        {
            bool has;
            const KtGeCircArc2d &arc;
            Tail expected;
        } tails[] = {{engine.mHasTailArc1, engine.mTailArc1, t.tail1},
                     {engine.mHasTailArc2, engine.mTailArc2, t.tail2}};

        for (const auto &tail : tails) {
            EXPECT_EQ(tail.has, tail.expected.made);
            // A wrong flag has already been reported by the check above. The arc is skipped then,
            // since its points mean nothing unless a tail was both made and expected.
            if (!tail.has || !tail.expected.made)
                continue;
            const KtGePoint3d from =
                    angularLayoutPolar(10, tail.expected.from * 180 / kAngularLayoutPi);
            const KtGePoint3d to =
                    angularLayoutPolar(10, tail.expected.to * 180 / kAngularLayoutPi);
            EXPECT_NEAR(tail.arc.startPoint().x, from.x, kAngularLayoutTol);
            EXPECT_NEAR(tail.arc.startPoint().y, from.y, kAngularLayoutTol);
            EXPECT_NEAR(tail.arc.endPoint().x, to.x, kAngularLayoutTol);
            EXPECT_NEAR(tail.arc.endPoint().y, to.y, kAngularLayoutTol);
            EXPECT_NEAR(tail.arc.radius(), 10, kAngularLayoutTol);
        }
    }
}

TEST(KtAngularRecomputorEngine, TextBoxBreaksTheArcOnlyAtTwoCuts)
{
    // A quarter arc from 45 to 135 degrees at radius 10; the box is the text grown by the gap.
    const double cut = std::atan2(std::sqrt(100.0 - 2.5 * 2.5), 2.5);

    struct Case
    {
        const char *name;
        KtGePoint3d text;
        double width, height, arrowLength;
        bool onDimLine;
        std::int16_t parts;
        bool arrowsInside;
    };

    // The 4 x 1 text with its gap reaches from x = -2.5 to 2.5 and its sides cut the arc at about
    // 75.5 and 104.5 degrees. That leaves 0.533 rad on each side: a length of 6 spans 0.609 rad
    // and is sent outside. The flat box, grown to 20 x 1.2, crosses the arc through its top near x
    // = 1.41 and its bottom near x = 4.93 on both sides, four cuts in all. A box at the arc's end
    // catches one cut. Neither count breaks the arc.
    const Case cases[] = {
            {"text across the arc", {0, 10, 0}, 4, 1, 1, true, 2, true},
            {"arrowheads longer than the room beside the text",
             {0, 10, 0},
             4,
             1,
             6,
             true,
             2,
             false},
            {"text off the arc", {0, 10, 0}, 4, 1, 1, false, 1, true},
            {"four cuts of a flat wide box", {0, 9.3, 0}, 19, 0.2, 1, true, 1, true},
            {"one cut at an arc end", angularLayoutPolar(10, 45), 1, 0.5, 1, true, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AngularLayoutTestEngine engine = angularLayoutEngine(45, 135, 10);
        angularLayoutText(engine, c.width, c.height, 0.5);
        engine.mTextPosition = c.text;
        // The helper put the box at the arc's middle, so it is rebuilt around the position of this
        // case. Moving the position alone would leave the box where it was.
        engine.mTextExtents = angularLayoutBox(c.width, c.height, c.text);
        engine.setAszParams(c.arrowLength, c.arrowLength, 1, 0);
        engine.mTextOnDimLine = c.onDimLine;
        engine.intersectTextBoxWithDimArc(true);
        EXPECT_EQ(engine.mDimLineParts, c.parts);
        EXPECT_EQ(engine.mArrowsInside, c.arrowsInside);
        if (c.parts == 2) {
            EXPECT_NEAR(engine.mTextCutStartAngle, cut, kAngularLayoutTol);
            EXPECT_NEAR(engine.mTextCutEndAngle, kAngularLayoutPi - cut, kAngularLayoutTol);
        } else {
            // For an unbroken arc the cuts are swapped round to the arc's own ends: the first is
            // the end angle and the second the start angle. The stretch from the start to the
            // first cut is then the entire arc.
            EXPECT_NEAR(engine.mTextCutStartAngle, engine.mEndAngle, kAngularLayoutTol);
            EXPECT_NEAR(engine.mTextCutEndAngle, engine.mStartAngle, kAngularLayoutTol);
        }
    }
}

TEST(KtAngularRecomputorEngine, AngularSpanOfTheText)
{
    AngularLayoutTestEngine engine = angularLayoutEngine(45, 135, 10);
    angularLayoutText(engine, 4, 1, 0.5);
    engine.mTextCutStartAngle = 1.3;
    engine.mTextCutEndAngle = 1.8;
    engine.calcTextAngles();
    EXPECT_EQ(engine.mTextStartAngle, 1.3);
    EXPECT_EQ(engine.mTextEndAngle, 1.8);

    // A whole arc: half the text width and the gap on either side of the text's direction.
    engine.mDimLineParts = 1;
    engine.calcTextAngles();
    // Half the width, 2, spans acos(0.98), about 0.200 rad, and the gap of 0.5 about 0.050, so the
    // text covers roughly 1.320 to 1.821 rad. The two angles are added separately; a single chord
    // of 2.5 would give a slightly different span.
    const double span = std::acos(1.0 - 4.0 / 200.0) + std::acos(1.0 - 0.25 / 200.0);
    EXPECT_NEAR(engine.mTextStartAngle, kAngularLayoutPi / 2 - span, kAngularLayoutTol);
    EXPECT_NEAR(engine.mTextEndAngle, kAngularLayoutPi / 2 + span, kAngularLayoutTol);
}
