// Where the angular engine puts the text: along the arc by DIMJUST, off it by DIMTAD and DIMTVP,
// beyond an arc end, moved by DIMTMOVE, at a user position, and the extension arc that carries
// the dimension circle on to user text beyond the arc ends.

#include "KtAngularRecomputorEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kAngTextTestTol = 1e-9;
constexpr double kAngTextTestPi = 3.14159265358979323846;

// The angle a chord spans at radius 10, worked out here on its own.
double angTextTestChord(double chord, double radius = 10.0)
{
    return std::acos(1.0 - chord * chord / (2.0 * radius * radius));
}

KtGePoint3d angTextTestOnCircle(double angle, double radius = 10.0)
{
    return KtGePoint3d(radius * std::cos(angle), radius * std::sin(angle), 0.0);
}

KtGeVector3d angTextTestDir(double angle)
{
    return KtGeVector3d(std::cos(angle), std::sin(angle), 0.0);
}

// Text 4 x 1 (5 x 2 with its gaps) centred on the point.
void angTextTestPutText(KtAngularRecomputorEngine &engine, const KtGePoint3d &at)
{
    engine.mTextPosition = at;
    engine.mTextExtents =
            KtDbExtents(at - KtGeVector3d(2.0, 0.5, 0.0), at + KtGeVector3d(2.0, 0.5, 0.0));
}

// A right angle about the origin: extension line 1 along X, line 2 along Y, the dimension arc
// of radius 10 between them, the extension lines coming from radius 5. Gap 0.5 (negative for a
// frame); arrowheads 1 and 2 long, size 1, so that their chord angles differ.
KtAngularRecomputorEngine angTextTestEngine(std::uint16_t just = 0, std::uint16_t tad = 0,
                                            double tvp = 0.0, double gap = 0.5)
{
    KtAngularRecomputorEngine engine;
    engine.setTextParams(just, tad, gap);
    engine.mDimTvp = tvp;
    engine.mCenter = KtGePoint3d(0, 0, 0);
    engine.mArcCenter = engine.mCenter;
    engine.mRadius = 10.0;
    engine.mXLine1Radius = 5.0;
    engine.mDefPoint1 = KtGePoint3d(5, 0, 0);
    engine.mDefPoint2 = KtGePoint3d(0, 5, 0);
    engine.mDimLineStart = KtGePoint3d(10, 0, 0);
    engine.mDimLineEnd = KtGePoint3d(0, 10, 0);
    engine.mArrow1Point = engine.mDimLineStart;
    engine.mArrow2Point = engine.mDimLineEnd;
    engine.mExtLine1Dir = KtGeVector3d::kXAxis;
    engine.mExtLine2Dir = KtGeVector3d::kYAxis;
    engine.mStartAngle = 0.0;
    engine.mEndAngle = kAngTextTestPi / 2.0;
    engine.mSweepAngle = kAngTextTestPi / 2.0;
    engine.mArcMidPoint = angTextTestOnCircle(kAngTextTestPi / 4.0);
    engine.mMidDir = angTextTestDir(kAngTextTestPi / 4.0);
    engine.setAszParams(1.0, 2.0, 1.0, 0);
    engine.mArrow1Angle = angTextTestChord(1.0);
    engine.mArrow2Angle = angTextTestChord(2.0);
    angTextTestPutText(engine, engine.mArcMidPoint);
    return engine;
}

void angTextExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected,
                        const std::string &what = {})
{
    EXPECT_NEAR(actual.x, expected.x, kAngTextTestTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kAngTextTestTol) << what;
    EXPECT_NEAR(actual.z, 0.0, kAngTextTestTol) << what;
}

void angTextExpectDir(const KtGeVector3d &actual, const KtGeVector3d &expected,
                      const std::string &what = {})
{
    EXPECT_NEAR(actual.x, expected.x, kAngTextTestTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kAngTextTestTol) << what;
}

} // namespace

TEST(KtAngularEngineTextPlacement, InsideTextFollowsDimjustAlongTheArc)
{
    // Beside an extension line: the half gapped width 2.5 as a chord, twice the gap as an arc
    // length, and the chord angle of arrowhead 2 at both ends (arrowhead 1 is shorter).
    const double e = angTextTestChord(2.5) + 2.0 * 0.5 / 10.0 + angTextTestChord(2.0);

    struct Case
    {
        std::uint16_t just;
        KtGePoint3d position;
        std::int16_t parts;
        bool inside;
    };

    const std::vector<Case> cases = {
            {0, angTextTestOnCircle(kAngTextTestPi / 4.0), 2, true},
            {1, angTextTestOnCircle(kAngTextTestPi / 2.0 - e), 2, true},
            {2, angTextTestOnCircle(e), 2, true},
            // Over an extension line: half the gapped width and DIMEXE 0.3 out along it.
            {3, KtGePoint3d(12.8, 0, 0), 1, false},
            {4, KtGePoint3d(0, 12.8, 0), 1, false},
    };
    for (const Case &c : cases) {
        const std::string what = "DIMJUST " + std::to_string(c.just);
        KtAngularRecomputorEngine engine = angTextTestEngine(c.just);
        engine.adjustTextLocation(0, 0.3);
        angTextExpectPoint(engine.mTextPosition, c.position, what);
        EXPECT_EQ(engine.mDimLineParts, c.parts) << what;
        EXPECT_EQ(engine.mTextInside, c.inside) << what;
        if (c.just <= 2) {
            // Along the arc, reading clockwise in the upper right quarter; the arc breaks.
            const double at = std::atan2(c.position.y, c.position.x);
            angTextExpectDir(engine.mTextDir, KtGeVector3d(std::sin(at), -std::cos(at), 0), what);
            EXPECT_TRUE(engine.mTextOnDimLine) << what;
        }
    }

    // Text above the arc sits one gapped chord nearer the extension line.
    KtAngularRecomputorEngine above = angTextTestEngine(2, 1);
    above.adjustTextByHor(0.3);
    angTextExpectPoint(above.mTextPosition, angTextTestOnCircle(e - angTextTestChord(1.0)));
}

TEST(KtAngularEngineTextPlacement, TextOverAnExtensionLineLeansAwayFromItsOrigin)
{
    // An origin outside the arc turns the text inward; it still reads left to right.
    KtAngularRecomputorEngine outward = angTextTestEngine(3);
    outward.adjustTextByHor(0.3);
    angTextExpectPoint(outward.mTextPosition, KtGePoint3d(12.8, 0, 0));
    angTextExpectDir(outward.mTextDir, KtGeVector3d::kXAxis);

    KtAngularRecomputorEngine inward = angTextTestEngine(3);
    inward.mDefPoint1 = KtGePoint3d(15, 0, 0);
    inward.adjustTextByHor(0.3);
    angTextExpectPoint(inward.mTextPosition, KtGePoint3d(7.2, 0, 0));
    angTextExpectDir(inward.mTextDir, KtGeVector3d::kXAxis);
}

TEST(KtAngularEngineTextPlacement, DimtadAndDimtvpOffsetCentredText)
{
    struct Case
    {
        std::uint16_t tad;
        double tvp;
        double gap;
        double xline1Radius;
        double offset; // along the outward radial direction of the arc middle
        bool onDimLine;
    };

    const std::vector<Case> cases = {
            {0, 0.0, 0.5, 5, 0.0, true},
            {0, 1e-6, 0.5, 5, 0.0, true},
            {0, 0.69, 0.5, 5, 0.69, true},
            {0, 0.7, 0.5, 5, 0.7, false},
            {0, -1.0, 0.5, 5, -1.0, false},
            // Half the text height and the gap; a frame adds the gap once more.
            {1, 0.0, 0.5, 5, 1.0, false},
            {1, 0.0, -0.5, 5, 1.5, false},
            {3, 0.0, 0.5, 5, 1.0, false},
            // Outside: away from the extension lines' origins.
            {2, 0.0, 0.5, 5, 1.0, false},
            {2, 0.0, 0.5, 15, -1.0, false},
    };
    const KtGePoint3d middle = angTextTestOnCircle(kAngTextTestPi / 4.0);
    const KtGeVector3d out = angTextTestDir(kAngTextTestPi / 4.0);
    for (const Case &c : cases) {
        const std::string what = "DIMTAD " + std::to_string(c.tad) + " DIMTVP "
                                 + std::to_string(c.tvp) + " gap " + std::to_string(c.gap)
                                 + " origins at " + std::to_string(c.xline1Radius);
        KtAngularRecomputorEngine engine = angTextTestEngine(0, c.tad, c.tvp, c.gap);
        engine.mXLine1Radius = c.xline1Radius;
        engine.adjustTextLocation(0, 0.3);
        angTextExpectPoint(engine.mTextPosition, middle + c.offset * out, what);
        EXPECT_EQ(engine.mTextOnDimLine, c.onDimLine) << what;
        EXPECT_TRUE(engine.mTextInside) << what;
    }

    // A split text learns its offset but stays where it is.
    KtAngularRecomputorEngine split = angTextTestEngine(0, 1);
    split.mTextSplitX = true;
    split.adjustTextLocation(0, 0.3);
    angTextExpectPoint(split.mTextPosition, middle);
    EXPECT_FALSE(split.mTextOnDimLine);
}

TEST(KtAngularEngineTextPlacement, HorizontalTextClearsTheArcByItsExtentAlongTheRadius)
{
    // Outside the arc: the gapped box 5 x 2 seen at 45 degrees reaches 0.7071 * (2.5 + 1).
    KtAngularRecomputorEngine outside = angTextTestEngine(0, 2);
    outside.mTextHorizontal = true;
    outside.adjustTextLocation(0, 0.3);
    const double reach = std::sqrt(0.5) * 3.5;
    angTextExpectPoint(outside.mTextPosition,
                       angTextTestOnCircle(kAngTextTestPi / 4.0)
                               + reach * angTextTestDir(kAngTextTestPi / 4.0));
    angTextExpectDir(outside.mTextDir, KtGeVector3d::kXAxis);
    EXPECT_FALSE(outside.mTextOnDimLine);

    // Centred horizontal text never moves; DIMTVP only decides whether the arc breaks.
    struct Case
    {
        double tvp;
        bool user;
        bool onDimLine;
    };

    for (const Case &c : std::vector<Case>{
                 {0.0, false, true}, {0.5, false, false}, {0.5, true, true}, {0.7, true, false}}) {
        const std::string what = "DIMTVP " + std::to_string(c.tvp) + (c.user ? " user" : "");
        KtAngularRecomputorEngine engine = angTextTestEngine(0, 0, c.tvp);
        engine.mTextHorizontal = true;
        engine.mUserDefPosition = c.user;
        engine.adjustTextBySpecialVect();
        EXPECT_EQ(engine.mTextOnDimLine, c.onDimLine) << what;
        angTextExpectPoint(engine.mTextPosition, angTextTestOnCircle(kAngTextTestPi / 4.0), what);
    }
}

TEST(KtAngularEngineTextPlacement, TextOverAnExtensionLineLengthensItUnderTheText)
{
    struct Case
    {
        std::uint16_t just;
        KtGePoint3d origin;
        KtGePoint3d position;
        KtGePoint3d lineEnd;
    };

    // The line runs on by the text width 4 and the gap, the way it comes from its origin.
    const std::vector<Case> cases = {
            {3, {5, 0, 0}, {12.8, 1, 0}, {14.5, 0, 0}},
            {4, {0, 15, 0}, {-1, 7.2, 0}, {0, 5.5, 0}},
    };
    for (const Case &c : cases) {
        const std::string what = "DIMJUST " + std::to_string(c.just);
        KtAngularRecomputorEngine engine = angTextTestEngine(c.just, 1);
        (c.just == 3 ? engine.mDefPoint1 : engine.mDefPoint2) = c.origin;
        engine.adjustTextLocation(0, 0.3);
        angTextExpectPoint(engine.mTextPosition, c.position, what);
        angTextExpectPoint(c.just == 3 ? engine.mDimLineStart : engine.mDimLineEnd, c.lineEnd,
                           what);
        EXPECT_FALSE(engine.mTextOnDimLine) << what;
        EXPECT_FALSE(engine.mTextInside) << what;
    }
}

TEST(KtAngularEngineTextPlacement, TextThatDoesNotFitGoesBeyondAnArcEnd)
{
    const double c = angTextTestChord(1.0);

    struct Case
    {
        std::uint16_t just;
        std::uint16_t tad;
        bool arrowsInside;
        double angle; // of the point beyond the arc end
        double away;  // +1: the tangent away runs counter-clockwise
        bool textLine;
    };

    const std::vector<Case> cases = {
            {0, 1, true, -c, -1.0, true},
            {2, 1, false, -2.0 * c, -1.0, true},
            {1, 1, true, kAngTextTestPi / 2.0 + c, 1.0, true},
            {1, 1, false, kAngTextTestPi / 2.0 + 2.0 * c, 1.0, true},
            // Centred text without DIMTVP has no text line.
            {0, 0, true, -c, -1.0, false},
    };
    for (const Case &k : cases) {
        const std::string what = "DIMJUST " + std::to_string(k.just) + " DIMTAD "
                                 + std::to_string(k.tad)
                                 + (k.arrowsInside ? " arrows in" : " arrows out");
        KtAngularRecomputorEngine engine = angTextTestEngine(k.just, k.tad);
        engine.mTextInside = false;
        engine.mArrowsInside = k.arrowsInside;
        engine.adjustTextLocation(0, 0.3);
        const KtGePoint3d p = angTextTestOnCircle(k.angle);
        const KtGeVector3d radial = angTextTestDir(k.angle);
        const KtGeVector3d n = k.away * KtGeVector3d(-radial.y, radial.x, 0);
        const double lift = k.tad == 0 ? 0.0 : 1.0;
        angTextExpectPoint(engine.mTextPosition, p + 2.5 * n + lift * radial, what);
        EXPECT_EQ(engine.mHasTextLine, k.textLine) << what;
        if (k.textLine) {
            angTextExpectPoint(engine.mTextLineStart, p, what);
            angTextExpectPoint(engine.mTextLineEnd, p + 5.0 * n, what);
        }
        EXPECT_FALSE(engine.mTextOnDimLine) << what;
        EXPECT_FALSE(engine.mTextInside) << what;
    }

    // The two calls of their own: the angle beyond the end is one or two chord angles of DIMASZ.
    KtAngularRecomputorEngine only = angTextTestEngine(0, 1);
    only.textOnlyToOutside();
    angTextExpectPoint(only.mTextLineStart, angTextTestOnCircle(-c));
    KtAngularRecomputorEngine both = angTextTestEngine(0, 1);
    both.textAndArrowToOutside();
    angTextExpectPoint(both.mTextLineStart, angTextTestOnCircle(-2.0 * c));
    KtAngularRecomputorEngine over = angTextTestEngine(3, 1);
    over.textAndArrowToOutside();
    EXPECT_FALSE(over.mHasTextLine);
}

TEST(KtAngularEngineTextPlacement, HorizontalTextOutsideHangsOnALevelTextLine)
{
    const double c = angTextTestChord(1.0);

    struct Case
    {
        std::uint16_t just;
        double angle;
        double side; // +1: to the right
    };

    // The text line runs out by the largest arrow length 2, the text past it, lifted by half
    // its height and the gap; the line then runs on under the text.
    for (const Case &k : std::vector<Case>{{0, -c, 1.0}, {1, kAngTextTestPi / 2.0 + c, -1.0}}) {
        const std::string what = "DIMJUST " + std::to_string(k.just);
        KtAngularRecomputorEngine engine = angTextTestEngine(k.just, 1);
        engine.mTextHorizontal = true;
        engine.mTextInside = false;
        engine.adjustTextLocation(0, 0.3);
        const KtGePoint3d p = angTextTestOnCircle(k.angle);
        const KtGeVector3d u = k.side * KtGeVector3d::kXAxis;
        angTextExpectPoint(engine.mTextPosition, p + 4.5 * u + KtGeVector3d(0, 1, 0), what);
        angTextExpectPoint(engine.mTextLineStart, p, what);
        angTextExpectPoint(engine.mTextLineEnd, p + 7.0 * u, what);
        angTextExpectDir(engine.mTextDir, KtGeVector3d::kXAxis, what);
    }
}

TEST(KtAngularEngineTextPlacement, DimtmoveMovesTextThatDoesNotFit)
{
    const KtGeVector3d mid = angTextTestDir(kAngTextTestPi / 4.0);
    const KtGePoint3d p0 = KtGePoint3d(0, 0, 0) + 12.0 * mid;

    // 2: twice the arrow size beyond the arc middle, no leader.
    KtAngularRecomputorEngine free = angTextTestEngine();
    free.mTextInside = false;
    free.adjustTextLocation(2, 0.3);
    angTextExpectPoint(free.mTextPosition, p0);
    EXPECT_TRUE(free.mTextMovedFlag);
    EXPECT_TRUE(free.mTextInside);
    EXPECT_FALSE(free.mHasLeader);
    EXPECT_FALSE(free.mHasTextLine);
    angTextExpectDir(free.mTextDir, KtGeVector3d(mid.y, -mid.x, 0));

    // 1 along the arc: a text line from the arc middle, the text half its height and a gap on.
    KtAngularRecomputorEngine line = angTextTestEngine();
    line.mTextInside = false;
    line.adjustTextLocation(1, 0.3);
    angTextExpectPoint(line.mTextPosition, p0 + 1.0 * mid);
    EXPECT_TRUE(line.mHasTextLine);
    angTextExpectPoint(line.mTextLineStart, line.mArcMidPoint);
    angTextExpectPoint(line.mTextLineEnd, p0);
    EXPECT_TRUE(line.mTextMovedFlag);

    // 1, horizontal and centred: a leader whose landing ends one arrow size before the text.
    KtAngularRecomputorEngine centred = angTextTestEngine();
    centred.mTextHorizontal = true;
    centred.mTextInside = false;
    centred.adjustTextLocation(1, 0.3);
    EXPECT_TRUE(centred.mHasLeader);
    angTextExpectPoint(centred.mLeaderMiddle, p0);
    angTextExpectPoint(centred.mLeaderStart, p0 + KtGeVector3d(1, 0, 0));
    angTextExpectPoint(centred.mTextPosition, p0 + KtGeVector3d(3.5, 0, 0));

    // 1, horizontal, framed and above: the landing runs under the text and the gap doubles for
    // the rest of the recomputation.
    KtAngularRecomputorEngine framed = angTextTestEngine(0, 1, 0.0, -0.5);
    framed.mTextHorizontal = true;
    framed.mTextInside = false;
    framed.adjustTextLocation(1, 0.3);
    EXPECT_TRUE(framed.mHasLeader);
    angTextExpectPoint(framed.mLeaderStart, p0 + KtGeVector3d(4.5, 0, 0));
    angTextExpectPoint(framed.mTextPosition, p0 + KtGeVector3d(2.5, 1.0, 0));
    EXPECT_DOUBLE_EQ(framed.mGap, 1.0);

    // Text over an extension line that does not fit stays where it is.
    KtAngularRecomputorEngine over = angTextTestEngine(3);
    over.mTextInside = false;
    over.adjustTextLocation(1, 0.3);
    angTextExpectPoint(over.mTextPosition, over.mArcMidPoint);
    EXPECT_FALSE(over.mTextInside);
    EXPECT_FALSE(over.mTextMovedFlag);
}

TEST(KtAngularEngineTextPlacement, TextAlongTheArcReadsFromLeftToRight)
{
    struct Case
    {
        std::uint16_t just;
        double middle;
        KtGeVector3d dir;
        KtGeVector3d expected;
    };

    const std::vector<Case> cases = {
            {0, kAngTextTestPi / 2.0, {1, 0, 0}, {1, 0, 0}},
            {0, 3.0 * kAngTextTestPi / 2.0, {-1, 0, 0}, {1, 0, 0}},
            // On the right the text reads upward.
            {0, 0.0, {0, -1, 0}, {0, 1, 0}},
            {3, 0.0, {-1, 0, 0}, {1, 0, 0}},
            {4, 0.0, {-0.1, -1, 0}, {0.1, 1, 0}},
            {4, 0.0, {0.1, -1, 0}, {0.1, -1, 0}},
    };
    for (const Case &c : cases) {
        const std::string what =
                "DIMJUST " + std::to_string(c.just) + " middle at " + std::to_string(c.middle);
        KtAngularRecomputorEngine engine = angTextTestEngine(c.just);
        engine.mArcMidPoint = angTextTestOnCircle(c.middle);
        engine.mTextDir = c.dir;
        engine.correctTextDir();
        angTextExpectDir(engine.mTextDir, c.expected, what);
    }
}

TEST(KtAngularEngineTextPlacement, UserTextOnTheMovedArcTakesItsOffsets)
{
    struct Case
    {
        double angle;
        std::uint16_t tad;
        double tvp;
        KtGeVector3d dir;
        KtGeVector3d offset;
        bool onDimLine;
    };

    const double s60 = std::sqrt(3.0) / 2.0;
    const std::vector<Case> cases = {
            {kAngTextTestPi / 3.0, 0, 0.0, {s60, -0.5, 0}, {0, 0, 0}, true},
            {kAngTextTestPi / 3.0, 0, 0.5, {s60, -0.5, 0}, {0.25, 0.5 * s60, 0}, true},
            {kAngTextTestPi / 3.0, 0, 0.7, {s60, -0.5, 0}, {0.35, 0.7 * s60, 0}, false},
            {kAngTextTestPi / 3.0, 2, 0.0, {s60, -0.5, 0}, {0.5, s60, 0}, false},
            // Lower left: turned to read left to right, "above" then points to the centre.
            {4.0 * kAngTextTestPi / 3.0, 1, 0.0, {s60, -0.5, 0}, {0.5, s60, 0}, false},
            {4.0 * kAngTextTestPi / 3.0, 2, 0.0, {s60, -0.5, 0}, {-0.5, -s60, 0}, false},
    };
    for (const Case &c : cases) {
        const std::string what = "at " + std::to_string(c.angle) + " DIMTAD "
                                 + std::to_string(c.tad) + " DIMTVP " + std::to_string(c.tvp);
        KtAngularRecomputorEngine engine = angTextTestEngine(0, c.tad, c.tvp);
        engine.mRadius = 12.0;
        engine.mUserDefPosition = true;
        const KtGePoint3d at = angTextTestOnCircle(c.angle, 12.0);
        angTextTestPutText(engine, at);
        engine.adjustUserDefText(0, 1.0, 0.3);
        angTextExpectDir(engine.mTextDir, c.dir, what);
        angTextExpectPoint(engine.mTextPosition, at + c.offset, what);
        EXPECT_EQ(engine.mTextOnDimLine, c.onDimLine) << what;
    }

    // DIMTIH with the text inside keeps it horizontal and where the user put it.
    KtAngularRecomputorEngine level = angTextTestEngine(0, 1);
    level.mDimTih = true;
    level.mUserDefPosition = true;
    angTextTestPutText(level, angTextTestOnCircle(kAngTextTestPi / 3.0));
    level.adjustUserDefText(0, 1.0, 0.3);
    EXPECT_TRUE(level.mTextHorizontal);
    angTextExpectDir(level.mTextDir, KtGeVector3d::kXAxis);
    angTextExpectPoint(level.mTextPosition, angTextTestOnCircle(kAngTextTestPi / 3.0));
}

TEST(KtAngularEngineTextPlacement, UserTextWithALeaderLandsTowardTheArcMiddle)
{
    struct Case
    {
        KtGePoint3d at;
        std::uint16_t tad;
        KtGePoint3d start;
        KtGePoint3d middle;
    };

    // The gapped box is 5 x 2 about the text; the arc middle is at (7.07, 7.07).
    const std::vector<Case> cases = {
            // Centred: the landing leaves the near side by the arrow size.
            {{20, 20, 0}, 0, {17.5, 20, 0}, {16.5, 20, 0}},
            {{-5, 20, 0}, 0, {-2.5, 20, 0}, {-1.5, 20, 0}},
            // Otherwise under the text, one gap below its foot.
            {{20, 20, 0}, 1, {22, 19, 0}, {17.5, 19, 0}},
            {{-5, 20, 0}, 1, {-7, 19, 0}, {-2.5, 19, 0}},
            {{-5, 20, 0}, 2, {-3, 19, 0}, {-7.5, 19, 0}},
    };
    for (const Case &c : cases) {
        const std::string what =
                "at " + std::to_string(c.at.x) + " DIMTAD " + std::to_string(c.tad);
        KtAngularRecomputorEngine engine = angTextTestEngine(0, c.tad);
        engine.mUserDefPosition = true;
        angTextTestPutText(engine, c.at);
        engine.adjustUserDefText(1, 1.0, 0.3);
        EXPECT_TRUE(engine.mHasLeader) << what;
        EXPECT_FALSE(engine.mTextOnDimLine) << what;
        angTextExpectPoint(engine.mLeaderStart, c.start, what);
        angTextExpectPoint(engine.mLeaderMiddle, c.middle, what);
        angTextExpectPoint(engine.mLeaderEnd, engine.mArcMidPoint, what);
    }

    // Text whose box is taller than its distance from the circle breaks the arc instead.
    KtAngularRecomputorEngine touching = angTextTestEngine();
    touching.mUserDefPosition = true;
    angTextTestPutText(touching, angTextTestOnCircle(1.0, 10.5));
    touching.adjustUserDefText(1, 1.0, 0.3);
    EXPECT_FALSE(touching.mHasLeader);
    EXPECT_TRUE(touching.mTextOnDimLine);
}

TEST(KtAngularEngineTextPlacement, FreelyMovedUserTextKeepsToTheCircleOrTheUcs)
{
    const double s60 = std::sqrt(3.0) / 2.0;
    KtAngularRecomputorEngine tangent = angTextTestEngine();
    tangent.mUserDefPosition = true;
    angTextTestPutText(tangent, angTextTestOnCircle(4.0 * kAngTextTestPi / 3.0, 14.0));
    tangent.adjustUserDefText(2, 1.0, 0.3);
    angTextExpectDir(tangent.mTextDir, KtGeVector3d(s60, -0.5, 0));
    EXPECT_FALSE(tangent.mTextHorizontal);

    KtAngularRecomputorEngine atCentre = angTextTestEngine();
    atCentre.mUcsXAxis = angTextTestDir(0.3);
    atCentre.mUserDefPosition = true;
    angTextTestPutText(atCentre, atCentre.mArcCenter);
    atCentre.adjustUserDefText(2, 1.0, 0.3);
    EXPECT_TRUE(atCentre.mTextHorizontal);
    angTextExpectDir(atCentre.mTextDir, angTextTestDir(0.3));
}

TEST(KtAngularEngineTextPlacement, ExtensionArcReachesUserTextBeyondAnArcEnd)
{
    // Gapped box 5 x 2 centred on the dimension circle.
    struct Case
    {
        double angle;
        std::uint16_t tad;
        std::uint16_t move;
        bool made;
    };

    const std::vector<Case> cases = {
            {kAngTextTestPi / 4.0, 0, 0, false}, // inside the sweep
            {110.0 * kAngTextTestPi / 180.0, 0, 0, true},
            {110.0 * kAngTextTestPi / 180.0, 0, 1, true},
            {-20.0 * kAngTextTestPi / 180.0, 0, 0, true},
            {-20.0 * kAngTextTestPi / 180.0, 0, 2, true},
    };
    for (const Case &c : cases) {
        const std::string what =
                "at " + std::to_string(c.angle) + " DIMTMOVE " + std::to_string(c.move);
        KtAngularRecomputorEngine engine = angTextTestEngine(0, c.tad);
        engine.mUserDefPosition = true;
        const KtGePoint3d at = angTextTestOnCircle(c.angle);
        angTextTestPutText(engine, at);
        ASSERT_EQ(engine.makeExtensionArc(c.move), c.made) << what;
        if (!c.made)
            continue;
        EXPECT_LT(engine.mExtArcStartAngle, engine.mExtArcEndAngle) << what;
        // It starts at the near arc end and stops where the circle enters the text box: the
        // right edge of text past line 2, the top edge of text before line 1.
        if (c.angle > 0.0) {
            EXPECT_NEAR(engine.mExtArcStartAngle, kAngTextTestPi / 2.0, kAngTextTestTol) << what;
            EXPECT_NEAR(10.0 * std::cos(engine.mExtArcEndAngle), at.x + 2.5, 1e-7) << what;
        } else {
            EXPECT_NEAR(engine.mExtArcEndAngle, 0.0, kAngTextTestTol) << what;
            EXPECT_NEAR(10.0 * std::sin(engine.mExtArcStartAngle), at.y + 1.0, 1e-7) << what;
        }
    }

    // Text above the circle with DIMTMOVE 0: the arc stops half a text width short of the text.
    KtAngularRecomputorEngine above = angTextTestEngine(0, 1);
    above.mUserDefPosition = true;
    angTextTestPutText(above, angTextTestOnCircle(110.0 * kAngTextTestPi / 180.0));
    ASSERT_TRUE(above.makeExtensionArc(0));
    EXPECT_NEAR(above.mExtArcStartAngle, kAngTextTestPi / 2.0, kAngTextTestTol);
    EXPECT_NEAR(above.mExtArcEndAngle, 110.0 * kAngTextTestPi / 180.0 - angTextTestChord(2.5),
                kAngTextTestTol);
}

TEST(KtAngularEngineTextPlacement, NoExtensionArcWithoutUserTextNearTheCircle)
{
    const KtGePoint3d beyond = angTextTestOnCircle(110.0 * kAngTextTestPi / 180.0);

    KtAngularRecomputorEngine defaultText = angTextTestEngine();
    angTextTestPutText(defaultText, beyond);
    EXPECT_FALSE(defaultText.makeExtensionArc(0));

    KtAngularRecomputorEngine leader = angTextTestEngine();
    leader.mUserDefPosition = true;
    leader.mHasLeader = true;
    angTextTestPutText(leader, beyond);
    EXPECT_FALSE(leader.makeExtensionArc(0));

    // Moved text that clears the circle by more than half its height.
    KtAngularRecomputorEngine clear = angTextTestEngine();
    clear.mUserDefPosition = true;
    angTextTestPutText(clear, angTextTestOnCircle(110.0 * kAngTextTestPi / 180.0, 11.5));
    EXPECT_FALSE(clear.makeExtensionArc(1));

    // A box that does not reach the circle outside the sweep cuts it nowhere.
    KtAngularRecomputorEngine far = angTextTestEngine();
    far.mUserDefPosition = true;
    angTextTestPutText(far, angTextTestOnCircle(kAngTextTestPi, 20.0));
    EXPECT_FALSE(far.makeExtensionArc(0));
}

TEST(KtAngularEngineTextPlacement, DimtvpBelowSevenTenthsBreaksTheArcAroundTheText)
{
    struct Case
    {
        double tvp;
        bool onDimLine;
        std::int16_t parts;
    };

    for (const Case &c : std::vector<Case>{{0.0, true, 2}, {0.69, true, 2}, {0.7, false, 1}}) {
        const std::string what = "DIMTVP " + std::to_string(c.tvp);
        KtAngularRecomputorEngine engine = angTextTestEngine(0, 0, c.tvp);
        engine.adjustTextAndArrowsPlace(3, false);
        ASSERT_TRUE(engine.mTextInside) << what;
        engine.adjustTextLocation(0, 0.3);
        // The recomputor measures the text again where it now stands.
        angTextTestPutText(engine, engine.mTextPosition);
        engine.fitTextAndArrows(true, true, true);
        engine.intersectTextBoxWithDimArc(true);
        EXPECT_EQ(engine.mTextOnDimLine, c.onDimLine) << what;
        EXPECT_EQ(engine.mDimLineParts, c.parts) << what;
    }
}
