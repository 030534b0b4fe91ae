// Arc length dimensions: the measured length, the extension lines, the arc length symbol and
// the leader of the layout engine, and the block the recomputor builds.

#include "KtArcDimRecomputor.h"

#include "KtArcLenRecomputorEngine.h"
#include "KtDbArc.h"
#include "KtDbArcDimension.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimensionImp.h"
#include "KtDbExtents.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPoint.h"
#include "KtDbSolid.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "PvDimBlockContents.h"
#include "PvDimensionTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kArcTestPi = 3.141592653589793;
constexpr double kArcTestTol = 1e-9;

// The centre defaults to the origin. The result lies in z = 0 whatever the z of the centre, which
// suits the flat dimensions used throughout.
KtGePoint3d arcTestPolar(double radius, double degrees, const KtGePoint3d &center = {})
{
    const double a = degrees * kArcTestPi / 180.0;
    return KtGePoint3d(center.x + radius * std::cos(a), center.y + radius * std::sin(a), 0.0);
}

// Compares by distance, so one check covers all three coordinates. It prints both points on
// failure, because the distance alone would not show which coordinate is off.
void arcTestExpectPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_LE(actual.distanceTo(expected), kArcTestTol)
            << actual.x << "," << actual.y << "," << actual.z << " expected " << expected.x << ","
            << expected.y << "," << expected.z;
}

// The cross product is scaled by both lengths, so the test does not depend on how long the vectors
// are. Opposite directions count as parallel, and so does a zero vector; a caller that cares about
// the sense needs a dot product as well.
bool arcTestParallel(const KtGeVector3d &a, const KtGeVector3d &b)
{
    return std::fabs(a.x * b.y - a.y * b.x) <= kArcTestTol * a.length() * b.length();
}

/// Reaches the measuring step with the dimension's points set as a test needs.
class ArcMeasureProbe : public KtArcDimRecomputor
{
public:
    // Fills in the inputs that getDimParams would otherwise take from a dimension, then runs the
    // measuring step by itself. No style record is passed, so the result rests on these points,
    // the factor and the normal alone.
    double measure(const KtGePoint3d &center, const KtGePoint3d &end1, const KtGePoint3d &end2,
                   const KtGePoint3d &arcPoint, double factor, const KtGeVector3d &normal)
    {
        mNormal = normal;
        mCenterPoint = center;
        mXLine1Point = end1;
        mXLine2Point = end2;
        mDimArcPoint = arcPoint;
        mDimLfac = factor;
        updateMeasurement(nullptr);
        return mMeasurement;
    }
};

/// An engine for an arc about the origin of radius 10 from 0 degrees to sweep degrees, its
/// dimension arc through the bisector at arcRadius, with its extension lines computed.
KtArcLenRecomputorEngine arcTestEngine(double sweep, double arcRadius)
{
    KtArcLenRecomputorEngine engine;
    engine.mCenter = KtGePoint3d(0, 0, 0);
    engine.mDefPoint1 = arcTestPolar(10, 0);
    engine.mDefPoint2 = arcTestPolar(10, sweep);
    engine.mArcPoint = arcTestPolar(arcRadius, sweep / 2);
    // The steps run in the order of a real layout: points into the plane, then the extension lines
    // and the arc, then the angles that depend on them. The identity moves nothing, since the
    // points were given in the plane already.
    engine.tranformBy(KtGeMatrix3d::kIdentity);
    engine.calcExtLinePoints();
    engine.calcExtLineAngles();
    return engine;
}

} // namespace

TEST(KtArcDimRecomputor, MeasuresTheSweptArcScaledOnlyByAPositiveFactor)
{
    const KtGePoint3d c(0, 0, 0);

    // The length is the radius times the swept angle: 10 * pi / 2 = 15.708 for the quarter circle.
    // Factor 2 doubles it, while 0 and -2 leave it unscaled, so a factor that is not positive can
    // neither erase the length nor turn it negative. An arc point at (-8, -8) selects the other
    // 270 degrees and gives 47.124. Swapping the ends or reversing the normal must not change the
    // result.
    const struct
    {
        const char *name;
        KtGePoint3d end1;
        KtGePoint3d end2;
        KtGePoint3d arcPoint;
        double factor;
        KtGeVector3d normal;
        double expected;
    } cases[] = {
            {"quarter circle", KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0), KtGePoint3d(8, 8, 0),
             1.0, KtGeVector3d::kZAxis, 15.707963267948966},
            {"factor 2", KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0), KtGePoint3d(8, 8, 0), 2.0,
             KtGeVector3d::kZAxis, 31.41592653589793},
            {"factor 0", KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0), KtGePoint3d(8, 8, 0), 0.0,
             KtGeVector3d::kZAxis, 15.707963267948966},
            {"factor -2", KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0), KtGePoint3d(8, 8, 0), -2.0,
             KtGeVector3d::kZAxis, 15.707963267948966},
            // The arc point on the far side measures the other three quarters.
            {"arc point beyond the ends", KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0),
             KtGePoint3d(-8, -8, 0), 1.0, KtGeVector3d::kZAxis, 47.12388980384690},
            {"ends given the other way", KtGePoint3d(0, 10, 0), KtGePoint3d(10, 0, 0),
             KtGePoint3d(8, 8, 0), 1.0, KtGeVector3d::kZAxis, 15.707963267948966},
            {"dimension upside down", KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0),
             KtGePoint3d(8, 8, 0), 1.0, KtGeVector3d(0, 0, -1), 15.707963267948966},
            // An end on the centre takes its direction three times the arc point's angle on.
            {"second end on the centre", KtGePoint3d(10, 0, 0), c, arcTestPolar(5, 30), 1.0,
             KtGeVector3d::kZAxis, 10 * kArcTestPi / 2},
    };

    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        ArcMeasureProbe probe;
        // The tolerance is tighter than kArcTestTol, since the measurement is a short calculation
        // on round coordinates and any real mistake in it would be far larger.
        EXPECT_NEAR(probe.measure(c, test.end1, test.end2, test.arcPoint, test.factor, test.normal),
                    test.expected, 1e-12);
    }
}

TEST(KtArcLenRecomputorEngine, AMissingEndTurnsTheOtherThreeTimesTowardTheArcPoint)
{
    const KtGePoint3d c(0, 0, 0);

    const struct
    {
        const char *name;
        KtGePoint3d end1;
        KtGePoint3d end2;
        KtGePoint3d arcPoint;
        double dir1;
        double dir2;
    } cases[] = {
            {"second missing, arc point counter-clockwise", arcTestPolar(10, 0), c,
             arcTestPolar(5, 20), 0, 60},
            {"second missing, arc point clockwise", arcTestPolar(10, 0), c, arcTestPolar(5, -20), 0,
             -60},
            {"first missing", c, arcTestPolar(10, 90), arcTestPolar(5, 100), 120, 90},
            {"first missing, arc point clockwise", c, arcTestPolar(10, 90), arcTestPolar(5, 80), 60,
             90},
            {"both missing", c, c, arcTestPolar(5, 20), 90, 90},
            {"one missing, arc point on the centre", arcTestPolar(10, 0), c, c, 90, 90},
    };

    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        KtArcLenRecomputorEngine engine;
        engine.mCenter = c;
        engine.mDefPoint1 = test.end1;
        engine.mDefPoint2 = test.end2;
        engine.mArcPoint = test.arcPoint;
        engine.calcDimExtLineDir();
        // Adding the direction to the origin turns it into a point that can be compared with one
        // on the unit circle. This checks the angle and the unit length at once.
        arcTestExpectPoint(KtGePoint3d::kOrigin + engine.mExtLine1Dir, arcTestPolar(1, test.dir1));
        arcTestExpectPoint(KtGePoint3d::kOrigin + engine.mExtLine2Dir, arcTestPolar(1, test.dir2));
    }
}

TEST(KtArcLenRecomputorEngine, FromAQuarterCircleUpTheExtensionLinesAreRadialBelowParallel)
{
    const struct
    {
        double sweep;
        // The switch happens at exactly 90 degrees, which already counts as radial; 89.9 is still
        // parallel. The sweep of 200 shows that radial lines also hold beyond half a turn, where
        // the two ends look away from each other.
        bool radial;
    } cases[] = {{90.0, true}, {89.9, false}, {135.0, true}, {200.0, true}, {30.0, false}};

    for (const auto &test : cases) {
        SCOPED_TRACE(test.sweep);
        const KtArcLenRecomputorEngine engine = arcTestEngine(test.sweep, 12);
        // The dimension arc stays concentric when it lies outside the measured arc.
        arcTestExpectPoint(engine.mArcCenter, KtGePoint3d(0, 0, 0));
        EXPECT_NEAR(engine.mRadius, 12, kArcTestTol);
        EXPECT_NEAR(engine.mXLine1Radius, 10, kArcTestTol);
        EXPECT_NEAR(engine.mDimLineStart.distanceTo(engine.mArcCenter), 12, kArcTestTol);
        EXPECT_NEAR(engine.mDimLineEnd.distanceTo(engine.mArcCenter), 12, kArcTestTol);
        const KtGeVector3d line1 = engine.mDimLineStart - engine.mDefPoint1;
        const KtGeVector3d line2 = engine.mDimLineEnd - engine.mDefPoint2;
        if (test.radial) {
            arcTestExpectPoint(engine.mDimLineStart, arcTestPolar(12, 0));
            arcTestExpectPoint(engine.mDimLineEnd, arcTestPolar(12, test.sweep));
            EXPECT_NEAR(engine.mSweepAngle, test.sweep * kArcTestPi / 180, kArcTestTol);
        } else {
            // Short arcs have both extension lines running along the bisector. The dot product
            // below adds the sense: the line must lead outward from the measured arc to the
            // dimension arc, which the parallel test cannot tell.
            const KtGeVector3d bisector = arcTestPolar(1, test.sweep / 2) - KtGePoint3d::kOrigin;
            EXPECT_TRUE(arcTestParallel(line1, bisector));
            EXPECT_TRUE(arcTestParallel(line2, bisector));
            EXPECT_GT(line1.dotProduct(bisector), 0.0);
            // The arc between the parallel lines is narrower than the measured sweep.
            EXPECT_LT(engine.mSweepAngle, test.sweep * kArcTestPi / 180);
        }
        arcTestExpectPoint(engine.mArrow1Point, engine.mDimLineStart);
        arcTestExpectPoint(engine.mArrow2Point, engine.mDimLineEnd);
        arcTestExpectPoint(engine.mArcMidPoint, arcTestPolar(12, test.sweep / 2));
        EXPECT_NEAR(engine.mExtLine1Dir.length(), 1.0, kArcTestTol);
    }
}

TEST(KtArcLenRecomputorEngine, ADimensionArcInsideAShortArcIsTheArcMovedAlongItsBisector)
{
    // 60 degrees, the dimension arc dragged to radius 6: it keeps radius 10 and its centre moves
    // 4 back along the bisector so that it runs through the arc point.
    const KtArcLenRecomputorEngine engine = arcTestEngine(60, 6);
    const KtGeVector3d m = arcTestPolar(1, 30) - KtGePoint3d::kOrigin;
    // The radius is that of the measured arc and not the 6 at which the arc point was given. From
    // the moved centre the middle lies at -4 + 10 = 6 along the bisector, which is the arc point
    // again. Since the arc is only shifted, its sweep stays at 60 degrees.
    EXPECT_NEAR(engine.mRadius, 10, kArcTestTol);
    arcTestExpectPoint(engine.mArcCenter, KtGePoint3d::kOrigin - 4 * m);
    arcTestExpectPoint(engine.mDimLineStart, engine.mDefPoint1 - 4 * m);
    arcTestExpectPoint(engine.mDimLineEnd, engine.mDefPoint2 - 4 * m);
    arcTestExpectPoint(engine.mArcMidPoint, arcTestPolar(6, 30));
    EXPECT_NEAR(engine.mSweepAngle, kArcTestPi / 3, kArcTestTol);
}

TEST(KtArcLenRecomputorEngine, TheSymbolSitsBeforeOrAboveTheTextAndWidensItsBoxToIt)
{
    const double w = 2.0;
    const double h = 0.5;
    const double gap = 0.1;
    const KtGePoint3d at(5, 3, 0);
    // The upper symbol is centred h / 80 above the text position with a radius of 1.0875 * h. For
    // h = 0.5 the centre is at y = 3.00625 and the ends, at 0.809784 rad and its mirror angle, are
    // at y = 3.4.
    const double aboveCenterY = at.y + h / 80;
    const double aboveEndY = aboveCenterY + 1.0875 * h * std::sin(0.809784);

    // Before the text, the symbol has radius 0.8 * h = 0.4 and stands 0.2 * h off the text, so its
    // centre is at (3.5, 2.8). The box then starts at 5 - 1 - 0.1 - 0.8 - 0.1 = 3.0 instead of
    // 3.9. Above the text, the box top is 3.4 + 0.1 = 3.5, although the apex of the symbol reaches
    // 3.55.
    const struct
    {
        const char *name;
        std::uint16_t position;
        bool room;
        KtGePoint3d center;
        double radius;
        double start;
        double end;
        double boxMinX;
        double boxMaxY;
    } cases[] = {
            {"before", 0, true, KtGePoint3d(at.x - w / 2 - 0.2 * h - 0.8 * h, at.y - 0.4 * h, 0),
             0.8 * h, 0, kArcTestPi, at.x - w / 2 - 0.2 * h - 1.6 * h - gap, at.y + h / 2 + gap},
            {"before, box without room", 0, false,
             KtGePoint3d(at.x - w / 2 - 0.2 * h - 0.8 * h, at.y - 0.4 * h, 0), 0.8 * h, 0,
             kArcTestPi, at.x - w / 2 - gap, at.y + h / 2 + gap},
            // Only the ends of the symbol raise the box, not its apex.
            {"above", 1, true, KtGePoint3d(at.x, aboveCenterY, 0), 1.0875 * h, 0.809784, 2.33181,
             at.x - w / 2 - gap, aboveEndY + gap},
            // No symbol: the arc is left alone (radius -1: not checked).
            {"none", 2, true, KtGePoint3d(0, 0, 0), -1, 0, 0, at.x - w / 2 - gap,
             at.y + h / 2 + gap},
    };

    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        KtArcLenRecomputorEngine engine;
        engine.setTextParams(0, 0, gap);
        engine.mArcSymbolPos = test.position;
        engine.mTextPosition = at;
        engine.mTextExtents = KtDbExtents(KtGePoint3d(at.x - w / 2, at.y - h / 2, 0),
                                          KtGePoint3d(at.x + w / 2, at.y + h / 2, 0));
        // The symbol has to be laid out before the box is grown, because the box is widened to
        // take in the symbol arc. The flag passed to addGapToTextExtents decides whether that
        // widening happens; the gap itself is added either way.
        engine.applyArcParam();
        if (test.radius >= 0) {
            const KtGePoint2d center = engine.mSymbolArc.center();
            arcTestExpectPoint(KtGePoint3d(center.x, center.y, 0), test.center);
            EXPECT_NEAR(engine.mSymbolArc.radius(), test.radius, kArcTestTol);
            EXPECT_NEAR(engine.mSymbolArc.startAng(), test.start, kArcTestTol);
            EXPECT_NEAR(engine.mSymbolArc.endAng(), test.end, kArcTestTol);
            // A clockwise arc with the same two angles would be the lower half of the circle, so
            // the orientation is part of what makes the symbol an upper arc.
            EXPECT_FALSE(engine.mSymbolArc.isClockWise());
        }
        engine.addGapToTextExtents(test.room);
        EXPECT_NEAR(engine.mTextBoxExtents.minPoint().x, test.boxMinX, kArcTestTol);
        EXPECT_NEAR(engine.mTextBoxExtents.maxPoint().y, test.boxMaxY, kArcTestTol);
        // The right and bottom sides are the same for every case, since a symbol before or above
        // the text must not push them out.
        EXPECT_NEAR(engine.mTextBoxExtents.maxPoint().x, at.x + w / 2 + gap, kArcTestTol);
        EXPECT_NEAR(engine.mTextBoxExtents.minPoint().y, at.y - h / 2 - gap, kArcTestTol);
    }
}

TEST(KtArcLenRecomputorEngine, WithAnInspectionLabelTheSymbolStandsFurtherOffAndTurnsWithTheText)
{
    const double w = 2.0;
    const double h = 0.5;
    const KtGePoint3d at(5, 3, 0);
    KtArcLenRecomputorEngine engine;
    engine.setTextParams(0, 0, 0.1);
    engine.setInspection(true, false, false);
    engine.mArcSymbolPos = 0;
    engine.mTextPosition = at;
    engine.mTextExtents = KtDbExtents(KtGePoint3d(at.x - w / 2, at.y - h / 2, 0),
                                      KtGePoint3d(at.x + w / 2, at.y + h / 2, 0));
    // The label's own width and height are read back from the engine, so the expected place
    // follows from them and not from the bare text size. They must be read while the inspection
    // setting is still on.
    const double labelled = engine.textWidth(false);
    const double fullHeight = engine.textHeight(false);
    engine.applyArcParam();
    const KtGePoint2d center = engine.mSymbolArc.center();
    // (labelled - fullHeight) / 2 + 0.7 * fullHeight equals labelled / 2 + 0.2 * fullHeight. The
    // symbol thus keeps the proportions it has beside plain text, measured on the size of the
    // label; the last term is its radius.
    EXPECT_NEAR(center.x, at.x - (labelled - fullHeight) / 2 - 0.7 * fullHeight - 0.8 * fullHeight,
                kArcTestTol);

    // Turned with a text at a quarter turn, the symbol goes round the text position.
    engine.setInspection(false, false, false);
    // The symbol is laid out again without the label to get a fresh unturned place. It is at (3.5,
    // 2.8), which is (-1.5, -0.2) from the text position.
    engine.applyArcParam();
    const KtGePoint2d flat = engine.mSymbolArc.center();
    KtDbMText text;
    ASSERT_EQ(text.setDirection(KtGeVector3d::kYAxis), Tavo::eOk);
    engine.fitArcParam(&text);
    const KtGePoint2d turned = engine.mSymbolArc.center();
    // A quarter turn counter-clockwise sends an offset (dx, dy) to (-dy, dx). The offset (-1.5,
    // -0.2) becomes (0.2, -1.5), which puts the symbol's centre at (5.2, 1.5), before the text
    // along its new upward direction.
    EXPECT_NEAR(turned.x, at.x - (flat.y - at.y), kArcTestTol);
    EXPECT_NEAR(turned.y, at.y + (flat.x - at.x), kArcTestTol);
}

TEST(KtArcLenRecomputorEngine, ALeaderRunsFromTheMeasuredArcOnlyWhenTheDimensionArcIsNotInside)
{
    const struct
    {
        const char *name;
        double arcRadius;
        KtGePoint3d text;
        bool user;
        std::uint16_t tad;
        KtGePoint3d leaderStart;
        bool made;
        KtGePoint3d start;
        KtGePoint3d middle;
    } cases[] = {
            {"dimension arc inside", 8, KtGePoint3d(0, 20, 0), true, 0, KtGePoint3d(), false,
             KtGePoint3d(), KtGePoint3d()},
            // Beyond the dimension arc the leader ends on its circle.
            {"text beyond the arc", 15, KtGePoint3d(0, 20, 0), true, 0, KtGePoint3d(), true,
             KtGePoint3d(0, 10, 0), KtGePoint3d(0, 15, 0)},
            {"text inside the arc, centred", 15, KtGePoint3d(0, 14, 0), true, 0, KtGePoint3d(),
             true, KtGePoint3d(0, 10, 0), KtGePoint3d(0, 13.8, 0)},
            {"text inside the arc, above", 15, KtGePoint3d(0, 14, 0), true, 1, KtGePoint3d(), true,
             KtGePoint3d(0, 10, 0), KtGePoint3d(0, 15, 0)},
            {"dimension arc on the measured arc", 10, KtGePoint3d(0, 14, 0), true, 0, KtGePoint3d(),
             true, KtGePoint3d(0, 10, 0), KtGePoint3d(0, 10, 0)},
            // At the default position a start already toward the text is kept.
            {"start kept", 15, KtGePoint3d(0, 14, 0), false, 0, KtGePoint3d(0, 11, 0), true,
             KtGePoint3d(0, 11, 0), KtGePoint3d(0, 13.8, 0)},
            {"start moved", 15, KtGePoint3d(0, 14, 0), false, 0, KtGePoint3d(11, 0, 0), true,
             KtGePoint3d(0, 10, 0), KtGePoint3d(0, 13.8, 0)},
    };

    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        KtArcLenRecomputorEngine engine;
        engine.setTextParams(0, test.tad, 0.1);
        engine.mCenter = KtGePoint3d(0, 0, 0);
        engine.mDefPoint1 = KtGePoint3d(10, 0, 0);
        engine.mArcPoint = arcTestPolar(test.arcRadius, 45);
        // The middle of the arc is set by hand because the steps that compute it are not run here.
        // calcUserDefLeaderPoint is tested on nothing but the values given in this block.
        engine.mArcMidPoint = arcTestPolar(test.arcRadius, 45);
        engine.mTextPosition = test.text;
        engine.mUserDefPosition = test.user;
        // A start that was given counts only at the default text position, and only if it already
        // points toward the text. (0, 11) is kept even though it is not on the measured arc; (11,
        // 0) points elsewhere and is replaced by (0, 10).
        engine.mLeaderStart = test.leaderStart;
        ASSERT_EQ(engine.calcUserDefLeaderPoint(), test.made);
        if (!test.made)
            continue;
        arcTestExpectPoint(engine.mLeaderStart, test.start);
        arcTestExpectPoint(engine.mLeaderMiddle, test.middle);
    }
}

namespace {

struct ArcTestArc
{
    KtGePoint3d center;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;

    /// Whether the arc, counter-clockwise from start to end, passes the angle.
    bool spans(double angle) const
    {
        const double twoPi = 2 * kArcTestPi;
        const double sweep = std::fmod(std::fmod(end - start, twoPi) + twoPi, twoPi);
        const double offset = std::fmod(std::fmod(angle - start, twoPi) + twoPi, twoPi);
        return offset < sweep;
    }
};

/// The entities of a block or a build, copied out.
struct ArcTestBlock
{
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> lines;
    std::vector<ArcTestArc> arcs;
    std::vector<KtGePoint3d> points;
    int solids = 0;
    std::vector<std::wstring> texts;
    KtGePoint3d textLocation;
    KtGeVector3d textDirection;
    std::vector<double> fillFactors;

    // Sorts one entity by its class and copies what the tests compare. It does not take over the
    // entity: the caller deletes it or leaves it to its block. A class that is not listed here is
    // passed over without a failure.
    void take(KtDbEntity *entity)
    {
        if (auto *line = KtDbLine::cast(entity)) {
            lines.emplace_back(line->startPoint(), line->endPoint());
        } else if (auto *arc = KtDbArc::cast(entity)) {
            arcs.push_back({arc->center(), arc->radius(), arc->startAngle(), arc->endAngle()});
        } else if (auto *point = KtDbPoint::cast(entity)) {
            points.push_back(point->position());
        } else if (KtDbSolid::cast(entity) != nullptr) {
            ++solids;
        } else if (auto *text = KtDbMText::cast(entity)) {
            // The contents come back as a buffer that has to be freed, so the string is copied
            // before the buffer is released. A null result is stored as an empty text, since
            // constructing a wstring from a null pointer is not allowed.
            wchar_t *contents = text->contents();
            texts.emplace_back(contents ? contents : L"");
            void *buffer = contents;
            ktutDelBuffer(buffer);
            // Only one location and direction are kept, so a later text overwrites an earlier one.
            // The tests that read them first check that the block holds exactly one text.
            textLocation = text->location();
            textDirection = text->direction();
            double factor = 0.0;
            // A factor is recorded only when the text reports one. The list can therefore be
            // shorter than the list of texts, and its size tells whether a fill is present.
            if (text->getBackgroundScaleFactor(factor) == Tavo::eOk)
                fillFactors.push_back(factor);
        }
    }

    /// The arcs on the circle of that centre and radius.
    std::vector<ArcTestArc> on(const KtGePoint3d &center, double radius) const
    {
        std::vector<ArcTestArc> out;
        for (const ArcTestArc &arc : arcs) {
            if (arc.center.distanceTo(center) <= kArcTestTol
                && std::fabs(arc.radius - radius) <= kArcTestTol)
                out.push_back(arc);
        }
        return out;
    }
};

/// The style settings of one case.
struct ArcTestStyle
{
    short tad = 1;
    bool tofl = false;
    bool sd1 = false;
    bool sd2 = false;
};

/// Runs the steps of a recomputation with the style record the test hands in, so that what
/// the build does to that record shows.
class ArcBuildProbe : public KtArcDimRecomputor
{
public:
    using KtArcDimRecomputor::KtArcDimRecomputor;

    // The steps depend on each other: the parameters are read from the dimension, the measurement
    // is taken from them, and the build then lays out and creates the entities. Changes the build
    // makes to the style stay visible, because the caller holds the same record.
    ArcTestBlock build(KtDbDimension *dimension, KtDbDimStyleTableRecord *style)
    {
        getDimParams(dimension);
        updateMeasurement(style);
        KtArray<KtDbEntity *> entities;
        buildDimension(entities, style);
        ArcTestBlock out;
        for (int i = 0; i < entities.length(); ++i) {
            // The built entities belong to this function and are not put into a block. Each is
            // copied into the result first and deleted straight after, as nothing else would free
            // it.
            out.take(entities[i]);
            delete entities[i];
        }
        return out;
    }
};

class KtArcDimRecomputorBuildTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        addStandard();
        // A fatal failure inside a helper ends only that helper. The wrapper passes it on and
        // stops the set-up, so that no test measures text without a font.
        ASSERT_NO_FATAL_FAILURE(useBuiltInFont());
    }

    KtDbObjectId styleOf(const ArcTestStyle &settings)
    {
        // The counter gives each call a style name of its own, so tests that add several
        // dimensions do not change the settings of an earlier one.
        const KtDbObjectId id = addStyle((L"Arc" + std::to_wstring(++m_styles)).c_str());
        KtDbDimStyleTableRecord *style = nullptr;
        // The checks here use EXPECT because the function returns a value, and the ASSERT macros
        // work only in functions returning void.
        EXPECT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(style->setDimgap(0.09), Tavo::eOk);
        EXPECT_EQ(style->setDimasz(0.18), Tavo::eOk);
        // These offsets reappear in the block. An extension line starts 0.0625 beyond the measured
        // arc and ends 0.18 beyond the dimension arc, so for radii 10 and 12 it runs from 10.0625
        // to 12.18.
        EXPECT_EQ(style->setDimexo(0.0625), Tavo::eOk);
        EXPECT_EQ(style->setDimexe(0.18), Tavo::eOk);
        EXPECT_EQ(style->setDimdec(2), Tavo::eOk);
        EXPECT_EQ(style->setDimtad(settings.tad), Tavo::eOk);
        EXPECT_EQ(style->setDimtofl(settings.tofl), Tavo::eOk);
        EXPECT_EQ(style->setDimsd1(settings.sd1), Tavo::eOk);
        EXPECT_EQ(style->setDimsd2(settings.sd2), Tavo::eOk);
        // The text runs along the arc.
        EXPECT_EQ(style->setDimtih(false), Tavo::eOk);
        EXPECT_EQ(style->setDimtoh(false), Tavo::eOk);
        // The record is closed before its id is handed out. The dimension needs it for its layout,
        // and some tests open it for writing again.
        EXPECT_EQ(style->close(), Tavo::eOk);
        return id;
    }

    /// A dimension of the arc about the origin of the given radius from start degrees on by sweep
    /// degrees, its dimension arc at arcRadius, in model space with its block built.
    KtDbObjectId add(const ArcTestStyle &settings, double radius, double sweep, double arcRadius,
                     double start = 0.0)
    {
        auto *dimension = new KtDbArcDimension(KtGePoint3d(0, 0, 0), arcTestPolar(radius, start),
                                               arcTestPolar(radius, start + sweep),
                                               arcTestPolar(arcRadius, start + sweep / 2), nullptr,
                                               styleOf(settings));
        return appendToModelSpace(dimension);
    }

    ArcTestBlock contents(const KtDbObjectId &id)
    {
        ArcTestBlock out;
        pvVisitDimBlock(open(id, KtDb::kForRead), [&out](KtDbEntity *entity) { out.take(entity); });
        return out;
    }

private:
    int m_styles = 0;
};

} // namespace

TEST_F(KtArcDimRecomputorBuildTest, BuildsTheArcWithItsSymbolTextAndDefinitionPoints)
{
    const KtDbObjectId id = add({}, 10, 90, 12);

    KtDbArcDimension *dimension = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
    double value = 0.0;
    EXPECT_EQ(dimension->measurement(value), Tavo::eOk);
    EXPECT_NEAR(value, 15.707963267948966, 1e-9);
    // The arc point goes to the third of the sweep away from the text, which stands centred.
    arcTestExpectPoint(dimension->arcPoint(), arcTestPolar(12, 30));
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    const ArcTestBlock block = contents(id);
    // Radial extension lines from the measured arc to beyond the dimension arc.
    ASSERT_EQ(block.lines.size(), 2u);
    arcTestExpectPoint(block.lines[0].first, arcTestPolar(10.0625, 0));
    arcTestExpectPoint(block.lines[0].second, arcTestPolar(12.18, 0));
    arcTestExpectPoint(block.lines[1].first, arcTestPolar(10.0625, 90));
    arcTestExpectPoint(block.lines[1].second, arcTestPolar(12.18, 90));

    // Text above the arc: one whole arc between the bases of the two arrowheads.
    const std::vector<ArcTestArc> dimArcs = block.on(KtGePoint3d(0, 0, 0), 12);
    ASSERT_EQ(dimArcs.size(), 1u);
    // The arrowhead of 0.18 is a chord of the dimension arc, so its angle depends on the radius of
    // 12. Both ends of the drawn arc are drawn in by this angle to meet the arrowhead bases.
    const double arrow = KtRecomputorEngine::chordAngle(0.18, 12);
    EXPECT_NEAR(dimArcs[0].start, arrow, 1e-9);
    EXPECT_NEAR(dimArcs[0].end, kArcTestPi / 2 - arrow, 1e-9);
    EXPECT_EQ(block.solids, 2);

    ASSERT_EQ(block.texts.size(), 1u);
    // The measured 15.70796 is rounded to the two decimals set in the style. The code in front is
    // MText formatting that centres the text vertically, and it is part of the stored contents.
    EXPECT_EQ(block.texts[0], L"\\A1;15.71");
    // The symbol: a small upper half circle before the text, reading along it.
    ASSERT_EQ(block.arcs.size(), 2u);
    // There are exactly two arcs, and the smaller is taken as the symbol. This way the test does
    // not depend on the order in which the build adds them.
    const ArcTestArc &symbol =
            block.arcs[0].radius < block.arcs[1].radius ? block.arcs[0] : block.arcs[1];
    EXPECT_LT(symbol.radius, 0.5);
    // The dot product is negative when the symbol lies behind the text's location along its
    // reading direction, that is, before the first character. This holds at any rotation of the
    // text.
    EXPECT_LT((symbol.center - block.textLocation).dotProduct(block.textDirection), 0.0);

    // Centre, both arc ends and the arc point.
    ASSERT_EQ(block.points.size(), 4u);
    // The order is fixed: centre, first end, second end, arc point. The last is the moved arc
    // point at 30 degrees and not the one the dimension was created with.
    arcTestExpectPoint(block.points[0], KtGePoint3d(0, 0, 0));
    arcTestExpectPoint(block.points[1], arcTestPolar(10, 0));
    arcTestExpectPoint(block.points[2], arcTestPolar(10, 90));
    arcTestExpectPoint(block.points[3], arcTestPolar(12, 30));
}

TEST_F(KtArcDimRecomputorBuildTest, ArrowheadsOutsideDrawTheArcBetweenTheLinesOnlyUnderDimtofl)
{
    for (const bool tofl : {false, true}) {
        SCOPED_TRACE(tofl ? "DIMTOFL on" : "DIMTOFL off");
        ArcTestStyle settings;
        // Five degrees at radius 2.5 make an arc about 0.22 long, while two arrowheads of 0.18
        // need 0.36, so both go outside. Each of them then has its own tail, whatever DIMTOFL
        // says.
        settings.tofl = tofl;
        // 5 degrees at radius 2.5: no room for two arrowheads.
        const ArcTestBlock block = contents(add(settings, 2, 5, 2.5));
        const std::vector<ArcTestArc> dimArcs = block.on(KtGePoint3d(0, 0, 0), 2.5);
        int between = 0;
        int tails = 0;
        for (const ArcTestArc &arc : dimArcs)
            ++(arc.spans(2.5 * kArcTestPi / 180) ? between : tails);
        EXPECT_EQ(between, tofl ? 1 : 0);
        EXPECT_EQ(tails, 2);
        EXPECT_EQ(block.solids, 2);
    }
}

// The style is opened for writing and handed to the build directly, because the build may clear
// the two suppression switches in it. Reading them back afterwards shows whether it did.
TEST_F(KtArcDimRecomputorBuildTest, OneSuppressedHalfIsLeftOutOnlyWhereTheTextBreaksTheArc)
{
    const struct
    {
        const char *name;
        ArcTestStyle settings;
        double radius;
        double sweep;
        double arcRadius;
        // Set where the arc comes out whole. Suppressing half of an arc makes sense only when the
        // text splits it in two, so the build is expected to turn both switches off in that case.
        bool cleared;
    } cases[] = {
            // Centred text breaks the arc: only the piece from the text to line 2 is drawn.
            {"first half, text on the arc", {0, false, true, false}, 10, 90, 12, false},
            {"second half, text on the arc", {0, false, false, true}, 10, 90, 12, false},
            // The text goes outside: the arc is whole and both switches are cleared.
            {"first half, text outside", {0, false, true, false}, 2, 12, 2.5, true},
    };

    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const KtDbObjectId id = add(test.settings, test.radius, test.sweep, test.arcRadius);
        KtDbDimension *dimension = open(id, KtDb::kForRead);
        KtDbDimStyleTableRecord *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(dimension->dimensionStyle(), style, KtDb::kForWrite), Tavo::eOk);
        ArcBuildProbe probe(KtDbDimensionImp::of(dimension));
        const ArcTestBlock block = probe.build(dimension, style);
        // The switches are read before the record is closed, as it must not be used afterwards.
        // They are compared further down with what the case set.
        const bool sd1 = style->dimsd1();
        const bool sd2 = style->dimsd2();
        EXPECT_EQ(style->close(), Tavo::eOk);
        EXPECT_EQ(dimension->close(), Tavo::eOk);

        const double sweep = test.sweep * kArcTestPi / 180;
        const std::vector<ArcTestArc> dimArcs = block.on(KtGePoint3d(0, 0, 0), test.arcRadius);
        if (test.cleared) {
            EXPECT_FALSE(sd1);
            EXPECT_FALSE(sd2);
            // One arc runs across the middle into both halves; the other is the tail toward
            // the text.
            const double half = 0.5 * kArcTestPi / 180;
            int across = 0;
            for (const ArcTestArc &arc : dimArcs)
                across += arc.spans(sweep / 2 - half) && arc.spans(sweep / 2 + half) ? 1 : 0;
            EXPECT_EQ(across, 1);
            EXPECT_EQ(dimArcs.size(), 2u);
            continue;
        }
        EXPECT_EQ(sd1, test.settings.sd1);
        EXPECT_EQ(sd2, test.settings.sd2);
        ASSERT_EQ(dimArcs.size(), 1u);
        // The kept piece starts or ends at the text and reaches the base of its arrowhead.
        const double arrow = KtRecomputorEngine::chordAngle(0.18, test.arcRadius);
        // With the first half suppressed, what remains starts past 45 degrees, behind the text,
        // and ends an arrowhead's angle before 90. With the second half suppressed it starts after
        // arrowhead 1 and ends before 45. The exact edge of the text depends on its width, so that
        // side is only bounded.
        if (test.settings.sd1) {
            EXPECT_GT(dimArcs[0].start, sweep / 2);
            EXPECT_NEAR(dimArcs[0].end, sweep - arrow, 1e-9);
        } else {
            EXPECT_NEAR(dimArcs[0].start, arrow, 1e-9);
            EXPECT_LT(dimArcs[0].end, sweep / 2);
        }
    }
}

TEST_F(KtArcDimRecomputorBuildTest, TheTextFillLeavesRoomForTheSymbolByItsPlaceAndTheUnits)
{
    const struct
    {
        int symbol;
        KtDb::MeasurementValue units;
        // Metric units give 1.1 and English units 1.25. A symbol above the text doubles this to
        // 2.2 and 2.5, and the factor is negative whenever a symbol is present. The 0.0 for symbol
        // type 2 is no expected factor: it marks the case without a symbol, which is checked by
        // another branch.
        double factor;
    } cases[] = {
            {0, KtDb::kMetric, -1.1},  {0, KtDb::kEnglish, -1.25}, {1, KtDb::kMetric, -2.2},
            {1, KtDb::kEnglish, -2.5}, {2, KtDb::kMetric, 0.0},
    };

    for (const auto &test : cases) {
        SCOPED_TRACE(test.symbol);
        // The units belong to the database and not to the style, so they have to be set before the
        // dimension is added and built.
        ASSERT_EQ(db->setMeasurement(test.units), Tavo::eOk);
        const KtDbObjectId id = add({}, 10, 90, 12);
        KtDbArcDimension *dimension = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
        // The fill is set on the dimension itself after its block was made. The probe then builds
        // again from the open dimension, so these settings count without waiting for the block to
        // be renewed.
        ASSERT_EQ(dimension->setDimtfill(1), Tavo::eOk);
        ASSERT_EQ(dimension->setArcSymbolType(test.symbol), Tavo::eOk);
        KtDbDimStyleTableRecord *style = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(dimension->dimensionStyle(), style, KtDb::kForRead), Tavo::eOk);
        ArcBuildProbe probe(KtDbDimensionImp::of(dimension));
        const ArcTestBlock block = probe.build(dimension, style);
        EXPECT_EQ(style->close(), Tavo::eOk);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        ASSERT_EQ(block.fillFactors.size(), 1u);
        // Every arc that is not on the dimension arc's circle is counted as a symbol. The
        // dimension arc keeps the measured centre here, since 12 lies outside the measured radius
        // of 10.
        const std::size_t symbols = block.arcs.size() - block.on(KtGePoint3d(0, 0, 0), 12).size();
        if (test.factor != 0.0) {
            EXPECT_DOUBLE_EQ(block.fillFactors[0], test.factor);
            EXPECT_EQ(symbols, 1u);
        } else {
            // No symbol: the fill keeps its own margin and no symbol arc is drawn.
            EXPECT_GT(block.fillFactors[0], 0.0);
            EXPECT_EQ(symbols, 0u);
        }
    }
}

TEST_F(KtArcDimRecomputorBuildTest, ALeaderRunsFromTheArcOnlyWhenTheDimensionArcIsNotInside)
{
    // The measured arc has radius 10, so 12 stands for a dimension arc outside it and 8 for one
    // inside. Both dimensions ask for a leader in the same way, and only the first may get one.
    for (const double arcRadius : {12.0, 8.0}) {
        SCOPED_TRACE(arcRadius);
        const KtDbObjectId id = add({}, 10, 90, arcRadius);
        KtDbArcDimension *dimension = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(dimension->setHasLeader(true), Tavo::eOk);
        ASSERT_EQ(dimension->setLeader1Point(arcTestPolar(10, 45)), Tavo::eOk);
        ASSERT_EQ(dimension->setLeader2Point(arcTestPolar(arcRadius, 45)), Tavo::eOk);
        // The block was already built when the dimension was added, before the leader was switched
        // on. The flag has it built again; without it, contents could still show the old block
        // without a leader.
        KtDbDimensionImp::of(dimension)->setRecomputeFlag(true);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        const ArcTestBlock block = contents(id);
        const bool drawn = arcRadius >= 10.0;
        // Two lines are the extension lines and the third is the leader. Likewise two solids are
        // the arrowheads of the dimension arc and the third sits at the leader's start, so both
        // counts must rise together.
        EXPECT_EQ(block.lines.size(), drawn ? 3u : 2u);
        EXPECT_EQ(block.solids, drawn ? 3 : 2);
        if (drawn) {
            // From the measured arc toward the text, an arrowhead at its start.
            const auto &leader = block.lines[2];
            EXPECT_NEAR(leader.first.distanceTo(KtGePoint3d(0, 0, 0)), 10, kArcTestTol);
            EXPECT_GT(leader.second.distanceTo(KtGePoint3d(0, 0, 0)), 10);
        }
    }
}

TEST_F(KtArcDimRecomputorBuildTest, TextMovedOutsideStepsFurtherOutByTheSymbolBeforeIt)
{
    // The index is the symbol type: 0 before the text, 1 above it, 2 none. The three dimensions
    // are otherwise the same, so any difference in the text's place comes from the symbol, with
    // entry 2 as the reference.
    ArcTestBlock blocks[3];
    for (int symbol = 0; symbol < 3; ++symbol) {
        SCOPED_TRACE(symbol);
        ArcTestStyle settings;
        settings.tad = 0;
        // 12 degrees at radius 2.5 about the top: the arrowheads fit, the text does not.
        const KtDbObjectId id = add(settings, 2, 12, 2.5, 84);
        KtDbArcDimension *dimension = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(dimension->setArcSymbolType(symbol), Tavo::eOk);
        KtDbDimensionImp::of(dimension)->setRecomputeFlag(true);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        blocks[symbol] = contents(id);
        ASSERT_EQ(blocks[symbol].texts.size(), 1u);
    }
    std::vector<ArcTestArc> symbols;
    for (const ArcTestArc &arc : blocks[0].arcs) {
        // The dimension arc and its tail are centred on the origin, so an arc with any other
        // centre must be the symbol. Its radius is needed below as the measure of the shift.
        if (arc.center.distanceTo(KtGePoint3d(0, 0, 0)) > kArcTestTol)
            symbols.push_back(arc);
    }
    ASSERT_EQ(symbols.size(), 1u);
    // The text stands beyond extension line 1, right of arrowhead 1: the symbol before it
    // pushes it twice the symbol's radius further along its direction, away from the arc.
    const KtGePoint3d arcEnd = arcTestPolar(2.5, 84);
    EXPECT_GT(blocks[2].textLocation.x, arcEnd.x);
    const KtGeVector3d moved = blocks[0].textLocation - blocks[2].textLocation;
    // The shift equals the full width of the half circle, which is two radii. The dot product that
    // follows fixes its direction: the text moves forward along its own reading direction, leaving
    // the room before it to the symbol.
    EXPECT_NEAR(moved.length(), 2 * symbols[0].radius, 1e-9);
    EXPECT_GT(moved.dotProduct(blocks[2].textDirection), 0.0);
    EXPECT_GT(blocks[0].textLocation.distanceTo(arcEnd), blocks[2].textLocation.distanceTo(arcEnd));
    // A symbol above the text takes no room beside it.
    arcTestExpectPoint(blocks[1].textLocation, blocks[2].textLocation);
}

TEST_F(KtArcDimRecomputorBuildTest, TextPlacedByTheUserTakesTheArcAlongUnderDimtmove0)
{
    const KtDbObjectId id = add({}, 10, 90, 12);
    KtDbArcDimension *dimension = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(dimension->setTextPosition(arcTestPolar(15, 60)), Tavo::eOk);
    // Marks the position just set as chosen by the user. Otherwise the recomputation would be free
    // to put the text back at its default place and the arc would stay at 12.
    dimension->useSetTextPosition();
    KtDbDimensionImp::of(dimension)->setRecomputeFlag(true);
    EXPECT_EQ(dimension->close(), Tavo::eOk);

    ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForRead), Tavo::eOk);
    // The arc point goes to the third of the sweep away from the text, at the text's radius.
    arcTestExpectPoint(dimension->arcPoint(), arcTestPolar(15, 30));
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    const ArcTestBlock block = contents(id);
    EXPECT_TRUE(block.on(KtGePoint3d(0, 0, 0), 12).empty());
    EXPECT_FALSE(block.on(KtGePoint3d(0, 0, 0), 15).empty());
    ASSERT_EQ(block.texts.size(), 1u);
    // The place of the text is checked only to 0.5, while the arc itself is matched exactly by the
    // circle of radius 15 above.
    EXPECT_NEAR(block.textLocation.distanceTo(KtGePoint3d(0, 0, 0)), 15, 0.5);
}

TEST_F(KtArcDimRecomputorBuildTest, DegenerateArcsBuildAFiniteBlock)
{
    const struct
    {
        const char *name;
        KtGePoint3d end1;
        KtGePoint3d end2;
        KtGePoint3d arcPoint;
    } cases[] = {
            {"every point on the centre", KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 0),
             KtGePoint3d(0, 0, 0)},
            {"both ends in one place", KtGePoint3d(10, 0, 0), KtGePoint3d(10, 0, 0),
             KtGePoint3d(12, 0, 0)},
            {"arc point on the centre", KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0),
             KtGePoint3d(0, 0, 0)},
    };

    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const KtDbObjectId id = appendToModelSpace(new KtDbArcDimension(
                KtGePoint3d(0, 0, 0), test.end1, test.end2, test.arcPoint, nullptr, styleOf({})));
        KtDbArcDimension *dimension = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForWrite), Tavo::eOk);
        double value = -1.0;
        EXPECT_EQ(dimension->measurement(value), Tavo::eOk);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_TRUE(std::isfinite(dimension->arcPoint().x)
                    && std::isfinite(dimension->arcPoint().y));
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        const ArcTestBlock block = contents(id);
        // The four definition points are expected even when they coincide, so a degenerate arc
        // must not cut the build short. The loops after this accept any geometry as long as its
        // numbers are finite.
        EXPECT_EQ(block.points.size(), 4u);
        for (const ArcTestArc &arc : block.arcs)
            EXPECT_TRUE(std::isfinite(arc.radius) && std::isfinite(arc.start)
                        && std::isfinite(arc.end));
        for (const auto &line : block.lines)
            EXPECT_TRUE(std::isfinite(line.first.x) && std::isfinite(line.second.y));
    }
}
