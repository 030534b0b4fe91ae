// The jogged radius recomputor and its engine: the side and the ends of the jog, the text along
// the radius and where it cuts the dimension line, the extension arc, the measurement and the
// block a whole rebuild shows.

#include "KtRadialDimLargeRecomputor.h"

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPoint.h"
#include "KtDbRadialDimensionLarge.h"
#include "KtDbSolid.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRadialLargeRecomputorEngine.h"
#include "PvDimBlockContents.h"
#include "PvDimensionTestSupport.h"
#include "TavoMemory.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kJogTestPi = 3.14159265358979323846;
constexpr double kJogTestTol = 1e-9;

void jogExpectNear(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_LE(actual.distanceTo(expected), kJogTestTol)
            << actual.x << "," << actual.y << "," << actual.z << " expected " << expected.x << ","
            << expected.y << "," << expected.z;
}

bool jogFinite(const KtGePoint3d &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// Reaches the measuring and formatting steps with the members set as a test needs.
class JoggedProbe : public KtRadialDimLargeRecomputor
{
public:
    double measure(double radius, double factor)
    {
        mCenter = KtGePoint3d(1, 1, 0);
        mChordPoint = KtGePoint3d(1 + radius, 1, 0);
        mDimLfac = factor;
        updateMeasurement(nullptr);
        return mMeasurement;
    }

    std::wstring format(double value, const wchar_t *post)
    {
        KtString text;
        formatDimStrWithLimsAndTols(text, false, false, value, 2, 0.0, 0.0, 0, 1.0, 2, 0.0, L'.', 0,
                                    0.18, 0, 2, KtString(post));
        return text.kwszPtr();
    }
};

/// An engine on a circle of radius 10 about the origin, the chord point at (10,0).
KtRadialLargeRecomputorEngine jogEngine(const KtGePoint3d &overrideCenter,
                                        const KtGePoint3d &jogPoint, const KtGePoint3d &text,
                                        double jogAngle = kJogTestPi / 4.0)
{
    KtRadialLargeRecomputorEngine engine;
    engine.mCenter = KtGePoint3d(0, 0, 0);
    engine.mChordPoint = KtGePoint3d(10, 0, 0);
    engine.mOverrideCenter = overrideCenter;
    engine.mJogPoint = jogPoint;
    engine.mTextPosition = text;
    engine.mJogAngle = jogAngle;
    engine.mArrow1Length = 0.5;
    return engine;
}

/// What a dimension's block holds, copied out.
struct JoggedBlock
{
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> lines;
    std::vector<KtGePoint3d> points;
    std::vector<std::wstring> texts;
    int arrowheads = 0;
    int arcs = 0;
};

class KtRadialDimLargeRecomputorTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useBuiltInFont());
    }

    KtDbObjectId styleWith(short tad, double tvp, double lfac = 1.0)
    {
        const KtDbObjectId id = addStyle((L"Jogged" + std::to_wstring(++m_styles)).c_str());
        KtDbDimStyleTableRecord *style = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
        EXPECT_EQ(style->setDimtad(tad), Tavo::eOk);
        EXPECT_EQ(style->setDimtvp(tvp), Tavo::eOk);
        EXPECT_EQ(style->setDimlfac(lfac), Tavo::eOk);
        EXPECT_EQ(style->setDimasz(0.5), Tavo::eOk);
        EXPECT_EQ(style->setDimdec(2), Tavo::eOk);
        // Text along the radius: a horizontal one stays on the line whatever DIMTAD says.
        EXPECT_EQ(style->setDimtih(false), Tavo::eOk);
        EXPECT_EQ(style->close(), Tavo::eOk);
        return id;
    }

    /// A jogged radius dimension of radius 10 about the origin in model space, its block built.
    KtDbObjectId add(const KtDbObjectId &style)
    {
        return appendToModelSpace(new KtDbRadialDimensionLarge(
                KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(4, 3, 0),
                KtGePoint3d(7, 1.5, 0), kJogTestPi / 4.0, nullptr, style));
    }

    JoggedBlock contents(const KtDbObjectId &id)
    {
        JoggedBlock out;
        pvVisitDimBlock(open(id, KtDb::kForRead), [&out](KtDbEntity *entity) {
            if (auto *line = KtDbLine::cast(entity)) {
                out.lines.emplace_back(line->startPoint(), line->endPoint());
            } else if (auto *point = KtDbPoint::cast(entity)) {
                out.points.push_back(point->position());
            } else if (auto *text = KtDbMText::cast(entity)) {
                wchar_t *raw = text->contents();
                out.texts.emplace_back(raw ? raw : L"");
                void *buffer = raw;
                ktutDelBuffer(buffer);
            } else if (KtDbSolid::cast(entity) || KtDbBlockReference::cast(entity)) {
                ++out.arrowheads;
            } else if (KtDbArc::cast(entity)) {
                ++out.arcs;
            }
        });
        return out;
    }

private:
    int m_styles = 0;
};

} // namespace

TEST_F(KtRadialDimLargeRecomputorTest, MeasuresTheRadiusScaledOnlyByAPositiveFactor)
{
    const struct
    {
        double factor;
        double expected;
    } cases[] = {{1.0, 25.0}, {2.0, 50.0}, {0.0, 25.0}, {-2.0, 25.0}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.factor);
        JoggedProbe probe;
        EXPECT_NEAR(probe.measure(25.0, c.factor), c.expected, kJogTestTol);
    }
}

TEST_F(KtRadialDimLargeRecomputorTest, TheTextGetsTheRadiusSignUnlessTheTemplateHoldsTheValue)
{
    JoggedProbe probe;
    EXPECT_EQ(probe.format(25.0, L""), L"R25.00");
    EXPECT_EQ(probe.format(25.0, L"<> mm"), L"25.00 mm");
    EXPECT_EQ(probe.format(25.0, L"[] mm"), L"R25.00 mm");
}

// The sign of the jog: with the text inside the circle by the side of the override centre, with
// it outside by the angle from the override centre's direction to the radius, on the bounds
// pi/3, pi and 5pi/3 exactly.
TEST_F(KtRadialDimLargeRecomputorTest, TheJogTurnsToTheSideTheRuleNames)
{
    const KtGePoint3d center(0, 0, 0);
    const KtGePoint3d chord(10, 0, 0);
    const double jog = kJogTestPi / 4.0;
    const auto turned = [&](double sign) {
        KtGeVector3d v = center - chord;
        v.rotateBy(sign * jog, KtGeVector3d::kZAxis);
        return v;
    };

    const struct
    {
        const char *name;
        KtGePoint3d overrideCenter;
        KtGePoint3d text;
        double sign;
    } cases[] = {
            {"inside, override below the radius", KtGePoint3d(4, 3, 0), KtGePoint3d(8, 0, 0), 1.0},
            {"inside, override above", KtGePoint3d(4, -3, 0), KtGePoint3d(8, 0, 0), -1.0},
            // Outside: g = the angle from (centre - override) to (centre - chord) = (-1, 0).
            {"outside, g = pi/2", KtGePoint3d(0, -5, 0), KtGePoint3d(14, 0, 0), -1.0},
            {"outside, g = 3pi/2", KtGePoint3d(0, 5, 0), KtGePoint3d(14, 0, 0), 1.0},
            {"outside, g = pi/4", KtGePoint3d(5, -5, 0), KtGePoint3d(14, 0, 0), 1.0},
            {"outside, g = 7pi/4", KtGePoint3d(5, 5, 0), KtGePoint3d(14, 0, 0), -1.0},
            {"outside, g = 5pi/6", KtGePoint3d(-5 * std::sqrt(3.0), -5, 0), KtGePoint3d(14, 0, 0),
             -1.0},
            {"outside, g = pi/6", KtGePoint3d(5 * std::sqrt(3.0), -5, 0), KtGePoint3d(14, 0, 0),
             1.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtGeVector3d direction = KtRadialLargeRecomputorEngine::jogDirection(
                center, chord, c.overrideCenter, c.text, jog);
        EXPECT_TRUE(direction.isEqualTo(turned(c.sign)))
                << direction.x << "," << direction.y << " expected sign " << c.sign;
    }
}

TEST_F(KtRadialDimLargeRecomputorTest, TheJogRunsBetweenTheRadialAndTheParallelLine)
{
    KtRadialLargeRecomputorEngine engine =
            jogEngine(KtGePoint3d(4, 3, 0), KtGePoint3d(7, 1.5, 0), KtGePoint3d(8, 0.5, 0));
    engine.calcDimLines();
    jogExpectNear(engine.mJogStartPoint, KtGePoint3d(5.5, 0, 0));
    jogExpectNear(engine.mJogEndPoint, KtGePoint3d(8.5, 3, 0));
    jogExpectNear(engine.mJogPoint, KtGePoint3d(7, 1.5, 0));
    EXPECT_TRUE(engine.mDimLineDir.isEqualTo(KtGeVector3d(-1, 0, 0)));
    jogExpectNear(engine.mArrowTailPoint, KtGePoint3d(9.5, 0, 0));

    // A jog point beyond the chord point: the jog starts at the chord point itself.
    engine = jogEngine(KtGePoint3d(4, 3, 0), KtGePoint3d(13, 1.5, 0), KtGePoint3d(8, 0.5, 0));
    engine.calcDimLines();
    jogExpectNear(engine.mJogStartPoint, KtGePoint3d(10, 0, 0));
    jogExpectNear(engine.mJogEndPoint, KtGePoint3d(13, 3, 0));
}

// A jog along the radius (0 or pi) has no crossing with the radial lines: the dimension line
// runs from the chord point to the override centre, and no point is made from the crossing of
// parallel lines.
TEST_F(KtRadialDimLargeRecomputorTest, AJogAlongTheRadiusMakesNoUndefinedPoint)
{
    for (const double angle : {0.0, kJogTestPi}) {
        SCOPED_TRACE(angle);
        KtRadialLargeRecomputorEngine engine = jogEngine(
                KtGePoint3d(4, 3, 0), KtGePoint3d(7, 1.5, 0), KtGePoint3d(8, 0.5, 0), angle);
        engine.calcDimLines();
        for (const KtGePoint3d &p : {engine.mJogStartPoint, engine.mJogEndPoint, engine.mJogPoint})
            EXPECT_TRUE(jogFinite(p));
        jogExpectNear(engine.mJogStartPoint, KtGePoint3d(10, 0, 0));
        jogExpectNear(engine.mJogEndPoint, KtGePoint3d(4, 3, 0));
    }
}

TEST_F(KtRadialDimLargeRecomputorTest, TheExtensionArcRunsFromTheArcPastTheChordPoint)
{
    KtRadialLargeRecomputorEngine engine =
            jogEngine(KtGePoint3d(4, 3, 0), KtGePoint3d(7, 1.5, 0), KtGePoint3d(8, 0.5, 0));
    // No arc for equal angles, nor for a chord point on the measured arc.
    EXPECT_FALSE(engine.calcExtensionArc(1.0, 1.0, 0.5, 0.25));
    EXPECT_FALSE(engine.calcExtensionArc(-0.5, 0.5, 0.5, 0.25));

    // The measured arc from 30 to 90 degrees: the chord point at 0 degrees lies before its
    // start, so the extension runs clockwise from a gap after the start past the chord point.
    ASSERT_TRUE(engine.calcExtensionArc(kJogTestPi / 6.0, kJogTestPi / 2.0, 0.5, 0.25));
    const double r = 10.0;
    const double aExt = KtRecomputorEngine::chordAngle(0.5, r);
    const double aOff = KtRecomputorEngine::chordAngle(0.25, r);
    const double d = KtGePoint3d(10, 0, 0).distanceTo(
            KtGePoint3d(r * std::cos(kJogTestPi / 6.0), r * std::sin(kJogTestPi / 6.0), 0));
    const double toChord = KtRecomputorEngine::chordAngle(d, r);
    EXPECT_NEAR(engine.mExtArcEndAngle, kJogTestPi / 6.0 - aOff, kJogTestTol);
    EXPECT_NEAR(engine.mExtArcStartAngle, kJogTestPi / 6.0 - (toChord + aExt), kJogTestTol);
}

// DIMTVP below 0.7 keeps the text on the dimension line, which is then broken around it; 0.7
// lifts it clear.
TEST_F(KtRadialDimLargeRecomputorTest, ATextOnTheDimensionLineBreaksIt)
{
    addStandard();

    const struct
    {
        const char *name;
        short tad;
        double tvp;
        std::size_t lines;
    } cases[] = {{"centred", 0, 0.0, 4},
                 {"dimtvp 0.69", 0, 0.69, 4},
                 {"dimtvp 0.7", 0, 0.7, 3},
                 {"above", 1, 0.0, 3}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const JoggedBlock block = contents(add(styleWith(c.tad, c.tvp)));
        EXPECT_EQ(block.lines.size(), c.lines);
        ASSERT_GE(block.lines.size(), 3u);
        // The run from the override centre and the jog come first.
        jogExpectNear(block.lines[0].first, KtGePoint3d(4, 3, 0));
        jogExpectNear(block.lines[1].first, KtGePoint3d(5.5, 0, 0));
        jogExpectNear(block.lines[1].second, KtGePoint3d(8.5, 3, 0));
        EXPECT_EQ(block.arrowheads, 1);
        EXPECT_EQ(block.texts, std::vector<std::wstring>{L"\\A1;R10.00"});
        // The definition points: chord point, override centre, middle of the jog.
        ASSERT_EQ(block.points.size(), 3u);
        jogExpectNear(block.points[0], KtGePoint3d(10, 0, 0));
        jogExpectNear(block.points[1], KtGePoint3d(4, 3, 0));
        jogExpectNear(block.points[2], KtGePoint3d(7, 1.5, 0));
    }
}

TEST_F(KtRadialDimLargeRecomputorTest, ANonPositiveFactorShowsThePlainRadius)
{
    addStandard();
    for (const double factor : {0.0, -1.0}) {
        SCOPED_TRACE(factor);
        EXPECT_EQ(contents(add(styleWith(1, 0.0, factor))).texts,
                  std::vector<std::wstring>{L"\\A1;R10.00"});
    }
    EXPECT_EQ(contents(add(styleWith(1, 0.0, 2.0))).texts,
              std::vector<std::wstring>{L"\\A1;R20.00"});
}

// A text placed by the user across the circle from the jog, with the line following the text,
// draws the chord point toward a quarter of the way to the override centre; the dimension keeps
// its own chord point.
TEST_F(KtRadialDimLargeRecomputorTest, ATextAcrossTheCircleMovesOnlyTheDrawnChordPoint)
{
    addStandard();
    const KtDbObjectId id = add(styleWith(1, 0.0));
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    ASSERT_EQ(dimension->setTextPosition(KtGePoint3d(14, 0, 0)), Tavo::eOk);
    dimension->useSetTextPosition();
    KtDbDimensionImp::of(dimension)->setRecomputeFlag(true);
    ASSERT_EQ(dimension->close(), Tavo::eOk);

    const JoggedBlock block = contents(id);
    ASSERT_EQ(block.points.size(), 3u);
    const KtGePoint3d quarter(10 + 0.25 * (4 - 10), 0.25 * 3, 0);
    const KtGeVector3d toward = (quarter - KtGePoint3d(0, 0, 0)).normal();
    jogExpectNear(block.points[0], KtGePoint3d(10 * toward.x, 10 * toward.y, 0));

    KtDbRadialDimensionLarge *jogged = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, jogged, KtDb::kForRead), Tavo::eOk);
    jogExpectNear(jogged->chordPoint(), KtGePoint3d(10, 0, 0));
    EXPECT_EQ(jogged->close(), Tavo::eOk);
}
