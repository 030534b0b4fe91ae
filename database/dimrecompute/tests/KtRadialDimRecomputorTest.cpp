// The radius and diameter recomputors and their engine: the measurement, the text prefix, and
// the arrowheads, lines, centre mark, extension arc and definition points of the rebuilt block.

#include "KtRadialDimRecomputor.h"

#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDiametricDimension.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimensionImp.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPoint.h"
#include "KtDbRadialDimension.h"
#include "KtDbSolid.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRadialRecomputorEngine.h"
#include "PvDimBlockContents.h"
#include "PvDimensionTestSupport.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks radius and diameter dimensions at three depths. A probe sets a recomputor's members by
// hand and calls its measuring and formatting steps, while the engine tests fill a bare engine and
// call one method on it. The fixture goes through a database instead: it makes a style, appends a
// dimension that uses it, sometimes moves the text or sets arc angles, and then copies the block's
// entities into plain structs to compare. The last test reads drawings from disk, summarises a
// dimension's block, rebuilds it and summarises it again.
constexpr double kRadialTestTol = 1e-9;
constexpr double kRadialTestPi = 3.14159265358979323846;

/// Reaches the measuring and formatting steps with the members a test sets.
template <class Base> class RadialProbe : public Base
{
public:
    // The members are written directly, so no database or dimension is needed. For the radius
    // recomputor `first` is the centre, for the diameter one it is the opposite chord point; both
    // give the plain distance to `chord` before the factor. The `this->` is required because Base
    // is a template parameter and its members are not found otherwise.
    double measure(const KtGePoint3d &first, const KtGePoint3d &chord, double factor)
    {
        this->mDefPoint = first;
        this->mChordPoint = chord;
        this->mDimLfac = factor;
        this->updateMeasurement(nullptr);
        return this->mMeasurement;
    }

    // Formats the fixed value 25.0 with two decimals, so a test varies just the DIMPOST template.
    // A null string from KtString comes back as an empty one, since a std::wstring must not be
    // built from null.
    std::wstring format(const wchar_t *post)
    {
        KtString text;
        this->formatDimStrWithLimsAndTols(text, false, false, 25.0, 2, 0.0, 0.0, 0, 1.0, 2, 0.0,
                                          L'.', 0, 0.18, 0, 2, KtString(post));
        return text.kwszPtr() ? text.kwszPtr() : L"";
    }
};

struct RadialLine
{
    KtGePoint3d start;
    KtGePoint3d end;
};

/// What a dimension's block holds, copied out.
struct RadialBlock
{
    // Entities are kept in block order, which lets a test check that the chord point comes before
    // the centre in `points`.
    std::vector<RadialLine> lines;
    // Tips of arrowheads drawn as solids; one drawn as a block reference is not recorded here,
    // though radialSummary() counts it.
    std::vector<KtGePoint3d> arrowTips;
    std::vector<KtGePoint3d> points;
    std::vector<std::wstring> texts;
    std::vector<KtGePoint3d> textLocations;
    // The arc angles are stored as the entity reports them, so a start can be greater than its end
    // when the arc crosses angle zero.
    std::vector<double> arcStarts;
    std::vector<double> arcEnds;
};

struct RadialStyle
{
    // The defaults are written to the style like any other value, so a test sets just the
    // variables it is about and `{}` gives a plain style with no centre mark and no forced line.
    const wchar_t *post = L"";
    double cen = 0.0;
    int atfit = 3;
    bool tofl = false;
    short tmove = 0;
    short tad = 0;
    bool toh = false;
    bool tih = false;
    bool alt = false;
    double asz = 0.18;
};

void radialExpectNear(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    // The distance takes in z as well, although the message prints just x and y.
    EXPECT_LE(actual.distanceTo(expected), kRadialTestTol)
            << actual.x << "," << actual.y << " expected " << expected.x << "," << expected.y;
}

// The yes-or-no form of radialExpectNear(), for checks that accept a point in either of two
// places.
bool radialNear(const KtGePoint3d &a, const KtGePoint3d &b)
{
    return a.distanceTo(b) <= kRadialTestTol;
}

// The lines that lie on the horizontal or vertical through centre, with both ends on it.
std::vector<RadialLine> radialAxisLines(const RadialBlock &block, const KtGePoint3d &centre)
{
    std::vector<RadialLine> out;
    for (const RadialLine &line : block.lines) {
        // Both ends must lie on the axis. A dimension line that starts at the centre and leaves at
        // 45 degrees has one end on it and is therefore left out.
        const bool onX = std::fabs(line.start.y - centre.y) <= kRadialTestTol
                         && std::fabs(line.end.y - centre.y) <= kRadialTestTol;
        const bool onY = std::fabs(line.start.x - centre.x) <= kRadialTestTol
                         && std::fabs(line.end.x - centre.x) <= kRadialTestTol;
        if (onX || onY)
            out.push_back(line);
    }
    return out;
}

class KtRadialDimRecomputorTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        // An ASSERT inside a helper ends just that helper, so the wrapper is needed to stop
        // SetUp() when the font cannot be set.
        ASSERT_NO_FATAL_FAILURE(useBuiltInFont());
        // Done for every test of this fixture, so the tests below do not call it themselves.
        addStandard();
    }

    KtDbObjectId styleOf(const RadialStyle &settings)
    {
        // The counter is raised before use, giving Radial1, Radial2 and so on. A test that adds
        // several dimensions thus gets a separate style for each, and changing one cannot affect
        // another.
        const KtDbObjectId id = addStyle((L"Radial" + std::to_wstring(++m_styles)).c_str());
        KtDbDimStyleTableRecord *style = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
        // Fixed for all styles; the landing test relies on this 0.09 as the least distance between
        // text and landing.
        EXPECT_EQ(style->setDimgap(0.09), Tavo::eOk);
        EXPECT_EQ(style->setDimasz(settings.asz), Tavo::eOk);
        EXPECT_EQ(style->setDimalt(settings.alt), Tavo::eOk);
        EXPECT_EQ(style->setDimpost(settings.post), Tavo::eOk);
        EXPECT_EQ(style->setDimcen(settings.cen), Tavo::eOk);
        EXPECT_EQ(style->setDimatfit(settings.atfit), Tavo::eOk);
        EXPECT_EQ(style->setDimtofl(settings.tofl), Tavo::eOk);
        EXPECT_EQ(style->setDimtmove(settings.tmove), Tavo::eOk);
        EXPECT_EQ(style->setDimtad(settings.tad), Tavo::eOk);
        EXPECT_EQ(style->setDimtoh(settings.toh), Tavo::eOk);
        EXPECT_EQ(style->setDimtih(settings.tih), Tavo::eOk);
        // The record is open for write until here, and must be closed before a dimension made with
        // this id has its style read.
        EXPECT_EQ(style->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId addRadius(const RadialStyle &settings, const KtGePoint3d &centre,
                           const KtGePoint3d &chord, double leader = 0.0)
    {
        // A new style is made on every call, even for equal settings. A leader length other than
        // zero is turned into a text position when the block is built.
        return appendToModelSpace(
                new KtDbRadialDimension(centre, chord, leader, nullptr, styleOf(settings)));
    }

    KtDbObjectId addDiameter(const RadialStyle &settings, const KtGePoint3d &chord,
                             const KtGePoint3d &farChord)
    {
        // The two points are the ends of the diameter, not a centre and a point, so the measured
        // value is the distance between them.
        return appendToModelSpace(
                new KtDbDiametricDimension(chord, farChord, 0.0, nullptr, styleOf(settings)));
    }

    RadialBlock contents(const KtDbObjectId &id)
    {
        RadialBlock out;
        // The lambda copies what it needs out of each entity, so the result stays valid after the
        // visit ends and the dimension is closed.
        pvVisitDimBlock(open(id, KtDb::kForRead), [&out](KtDbEntity *entity) {
            if (auto *line = KtDbLine::cast(entity)) {
                out.lines.push_back({line->startPoint(), line->endPoint()});
            } else if (auto *solid = KtDbSolid::cast(entity)) {
                KtGePoint3d tip;
                // Corner 2 of the solid is taken as the tip. The tests compare it with the chord
                // points, so a change in the order in which the arrowhead's corners are written
                // shows up here.
                EXPECT_EQ(solid->getPointAt(2, tip), Tavo::eOk);
                out.arrowTips.push_back(tip);
            } else if (auto *point = KtDbPoint::cast(entity)) {
                out.points.push_back(point->position());
            } else if (auto *arc = KtDbArc::cast(entity)) {
                out.arcStarts.push_back(arc->startAngle());
                out.arcEnds.push_back(arc->endAngle());
            } else if (auto *text = KtDbMText::cast(entity)) {
                // The string is handed over to the caller: it is copied into `texts` first and
                // then released, and a null one is recorded as empty text so that the count still
                // matches the entities.
                wchar_t *string = text->contents();
                out.texts.emplace_back(string ? string : L"");
                void *buffer = string;
                ktutDelBuffer(buffer);
                out.textLocations.push_back(text->location());
            }
        });
        return out;
    }

private:
    // Starts again at zero in each test, because the test framework builds a new fixture object
    // for each one.
    int m_styles = 0;
};

} // namespace

TEST_F(KtRadialDimRecomputorTest, MeasuresTheRadiusOrDiameterAndIgnoresAFactorNotPositive)
{
    const struct
    {
        const char *name;
        double factor;
        double expected;
    } cases[] = {
            {"factor 1", 1.0, 25.0},
            {"factor 2", 2.0, 50.0},
            // A negative or zero factor would give a negative or zero radius.
            {"factor -2", -2.0, 25.0},
            {"factor 0", 0.0, 25.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RadialProbe<KtRadialDimRecomputor> radius;
        // The points differ by 15 and 20, so the distance is 25 for both recomputors; a factor of
        // 2 gives 50, while -2 and 0 leave it at 25.
        EXPECT_NEAR(radius.measure(KtGePoint3d(1, 1, 0), KtGePoint3d(16, 21, 0), c.factor),
                    c.expected, kRadialTestTol);
        RadialProbe<KtDiametricDimRecomputor> diameter;
        EXPECT_NEAR(diameter.measure(KtGePoint3d(1, 1, 0), KtGePoint3d(16, 21, 0), c.factor),
                    c.expected, kRadialTestTol);
    }
}

TEST_F(KtRadialDimRecomputorTest, PutsRadiusOrDiameterSignBeforeTheTextUnlessThePostHoldsIt)
{
    RadialProbe<KtRadialDimRecomputor> radius;
    RadialProbe<KtDiametricDimRecomputor> diameter;
    EXPECT_EQ(radius.format(L""), L"R25.00");
    EXPECT_EQ(diameter.format(L""), L"%%c25.00");
    // "[]" without "<>" keeps the prefix, in front of the template's text as well.
    EXPECT_EQ(radius.format(L"ab[]"), L"Rab25.00");
    // With "<>" the template states where the value goes and supplies its own sign or none, so
    // neither R nor %%c is added: "D<>" gives D25.00.
    EXPECT_EQ(radius.format(L"<> mm"), L"25.00 mm");
    EXPECT_EQ(diameter.format(L"D<>"), L"D25.00");

    // Through a rebuilt block: the radius 25 text and its diameter twin.
    const KtDbObjectId r = addRadius({}, KtGePoint3d(0, 0, 0), KtGePoint3d(15, 20, 0));
    // The centre is the origin and the chord point (15,20), hence radius 25; the diameter below
    // joins (15,20) to (-15,-20), hence 50.
    RadialBlock block = contents(r);
    ASSERT_EQ(block.texts.size(), 1u);
    // Four decimals appear here and two above because styleOf() leaves the precision alone while
    // format() passes it in. The \A1; in front is the MText code for centred vertical alignment.
    EXPECT_EQ(block.texts[0], L"\\A1;R25.0000");
    const KtDbObjectId d = addDiameter({}, KtGePoint3d(15, 20, 0), KtGePoint3d(-15, -20, 0));
    block = contents(d);
    ASSERT_EQ(block.texts.size(), 1u);
    EXPECT_EQ(block.texts[0], L"\\A1;%%c50.0000");
    RadialStyle post;
    post.post = L"<> mm";
    block = contents(addRadius(post, KtGePoint3d(0, 0, 0), KtGePoint3d(15, 20, 0)));
    ASSERT_EQ(block.texts.size(), 1u);
    EXPECT_EQ(block.texts[0], L"\\A1;25.0000 mm");
    // The alternate value is formatted through the same step and gets its own sign.
    RadialStyle alternate;
    alternate.alt = true;
    block = contents(addRadius(alternate, KtGePoint3d(0, 0, 0), KtGePoint3d(15, 20, 0)));
    ASSERT_EQ(block.texts.size(), 1u);
    const std::wstring &both = block.texts[0];
    // Searching backwards from position 0 can match just at the start, so this tests that the text
    // begins with the main value.
    EXPECT_EQ(both.rfind(L"\\A1;R25.0000", 0), 0u);
    // The alternate value follows in square brackets; its sign is checked but not its number.
    EXPECT_NE(both.find(L"[R"), std::wstring::npos) << std::string(both.begin(), both.end());
}

TEST_F(KtRadialDimRecomputorTest, ARadiusHasOneArrowheadAtTheChordPointAndTwoDefinitionPoints)
{
    const KtGePoint3d centre(2, 3, 0);
    const KtGePoint3d chord(8, 11, 0);
    // The same result is expected for both fit settings: wherever text and arrowhead end up, the
    // tip touches the circle at the chord point.
    for (int atfit : {0, 3}) {
        SCOPED_TRACE(atfit);
        RadialStyle settings;
        settings.atfit = atfit;
        const RadialBlock block = contents(addRadius(settings, centre, chord));
        ASSERT_EQ(block.arrowTips.size(), 1u);
        radialExpectNear(block.arrowTips[0], chord);
        // The order matters as well as the count: chord point first, then centre.
        ASSERT_EQ(block.points.size(), 2u);
        radialExpectNear(block.points[0], chord);
        radialExpectNear(block.points[1], centre);
    }

    // A diameter with its text inside has both arrowheads, at the two chord points.
    RadialStyle inside;
    inside.atfit = 0;
    inside.tofl = true;
    const RadialBlock block =
            contents(addDiameter(inside, KtGePoint3d(10, 0, 0), KtGePoint3d(-10, 0, 0)));
    ASSERT_EQ(block.arrowTips.size(), 2u);
    // The order of the two arrowheads is left open. As there are exactly two and both points must
    // be found, each tip has to be at a different end.
    EXPECT_TRUE(radialNear(block.arrowTips[0], KtGePoint3d(-10, 0, 0))
                || radialNear(block.arrowTips[1], KtGePoint3d(-10, 0, 0)));
    EXPECT_TRUE(radialNear(block.arrowTips[0], KtGePoint3d(10, 0, 0))
                || radialNear(block.arrowTips[1], KtGePoint3d(10, 0, 0)));
}

TEST_F(KtRadialDimRecomputorTest, ADiameterWithArrowheadsWiderThanItsRadiusGetsTailsOnBothEnds)
{
    // Radius 0.3, arrowheads 0.5: they stand outside, pointing in, each with a tail beyond.
    RadialStyle settings;
    settings.asz = 0.5;
    settings.atfit = 0;
    settings.tofl = true;
    const KtGePoint3d chord(0.3, 0, 0);
    const KtGePoint3d farChord(-0.3, 0, 0);
    const RadialBlock block = contents(addDiameter(settings, chord, farChord));
    ASSERT_EQ(block.arrowTips.size(), 2u);
    bool chordTail = false;
    bool farTail = false;
    for (const RadialLine &line : block.lines) {
        // Sorting the ends by x makes the check independent of the direction in which a line was
        // drawn.
        const double low = std::fmin(line.start.x, line.end.x);
        const double high = std::fmax(line.start.x, line.end.x);
        // A tail must lie wholly beyond the back of its arrowhead: the tip is at 0.3 and the
        // arrowhead is 0.5 long, so the line may start at 0.8 and not nearer. The far side mirrors
        // this at -0.8.
        chordTail = chordTail || low >= 0.3 + 0.5 - kRadialTestTol;
        farTail = farTail || high <= -0.3 - 0.5 + kRadialTestTol;
    }
    EXPECT_TRUE(chordTail);
    EXPECT_TRUE(farTail);
}

TEST_F(KtRadialDimRecomputorTest, DrawsACentreMarkWithArrowheadsOutsideUnlessTheLineIsForced)
{
    const KtGePoint3d c(1, 2, 0);
    const double r = 5.0;
    // The chord point at 45 degrees keeps the dimension line off the centre axes.
    const KtGePoint3d chord(1 + r * std::sqrt(0.5), 2 + r * std::sqrt(0.5), 0);

    RadialStyle cross;
    cross.cen = 0.09;
    std::vector<RadialLine> lines = radialAxisLines(contents(addRadius(cross, c, chord)), c);
    ASSERT_EQ(lines.size(), 2u);
    for (const RadialLine &line : lines) {
        // A positive DIMCEN is half the length of each stroke, so 0.09 gives two strokes of 0.18
        // with their middles on the centre.
        EXPECT_NEAR(line.start.distanceTo(line.end), 0.18, kRadialTestTol);
        radialExpectNear(line.start + (line.end - line.start) / 2.0, c);
    }

    RadialStyle centreLines;
    // A negative DIMCEN adds centre lines to the cross: two strokes and four outer lines, six in
    // all.
    centreLines.cen = -0.09;
    lines = radialAxisLines(contents(addRadius(centreLines, c, chord)), c);
    ASSERT_EQ(lines.size(), 6u);
    int outer = 0;
    for (const RadialLine &line : lines) {
        const double a = line.start.distanceTo(c);
        const double b = line.end.distanceTo(c);
        // The strokes of the cross are recognised by their length of 0.18. The outer lines are
        // 4.91 long here, so the two kinds cannot be confused.
        if (std::fabs(line.start.distanceTo(line.end) - 0.18) <= kRadialTestTol)
            continue;
        ++outer;
        // Each outer line leaves a gap of one DIMCEN after the cross, which ends at 0.09, so it
        // starts at 0.18 from the centre. It ends 0.09 outside the circle, at 5.09.
        EXPECT_NEAR(std::fmin(a, b), 0.18, kRadialTestTol);
        EXPECT_NEAR(std::fmax(a, b), r + 0.09, kRadialTestTol);
    }
    EXPECT_EQ(outer, 4);

    for (double cen : {0.09, -0.09}) {
        RadialStyle forced;
        forced.cen = cen;
        // DIMTOFL draws the line inside the circle, and the mark then disappears for either sign
        // of DIMCEN. The empty result is meaningful just because the dimension line itself is off
        // both axes.
        forced.tofl = true;
        EXPECT_TRUE(radialAxisLines(contents(addRadius(forced, c, chord)), c).empty()) << cen;
    }
}

TEST_F(KtRadialDimRecomputorTest, ALeaderLengthBecomesAUserTextPositionAndReadsZeroAfter)
{
    const KtGePoint3d centre(0, 0, 0);
    const KtGePoint3d chord(0, 10, 0);
    RadialStyle settings;
    settings.atfit = 0;
    const KtDbObjectId id = addRadius(settings, centre, chord, 3.0);
    // The block is read before the dimension, as the values checked below are those left after the
    // leader length has been used.
    const RadialBlock block = contents(id);

    KtDbRadialDimension *dimension = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForRead), Tavo::eOk);
    EXPECT_DOUBLE_EQ(dimension->leaderLength(), 0.0);
    // The leader end is stored as a user text position, so later rebuilds start from that point
    // and not from the length, which now reads zero.
    EXPECT_FALSE(dimension->isUsingDefaultTextPosition());
    const KtGePoint3d at = dimension->textPosition();
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    // Aligned text on a vertical leader: the text stands at the leader end.
    radialExpectNear(at, KtGePoint3d(0, 13, 0));
    ASSERT_EQ(block.textLocations.size(), 1u);
    // Chord point at 10 plus leader 3 gives 13 for the stored position; for the text in the block
    // just the side is checked, beyond the circle.
    EXPECT_GT(block.textLocations[0].y, 10.0);
}

TEST_F(KtRadialDimRecomputorTest, AnExtensionArcPastTwoPiIsDrawnReduced)
{
    const KtGePoint3d centre(0, 0, 0);
    const double r = 10.0;
    const double chordAngle = 0.7;
    // Seen as 0.7 + 2 pi, about 6.98, the chord point lies after the measured arc from 6.0 to 6.2
    // set below.
    const KtGePoint3d chord(r * std::cos(chordAngle), r * std::sin(chordAngle), 0);
    RadialStyle settings;
    const KtDbObjectId id = addRadius(settings, centre, chord);
    {
        KtDbDimension *dimension = open(id, KtDb::kForWrite);
        KtDbDimensionImp *imp = KtDbDimensionImp::of(dimension);
        ASSERT_EQ(KtDbDimensionImp::setExtArcStartAngle(imp, 6.0), Tavo::eOk);
        ASSERT_EQ(KtDbDimensionImp::setExtArcEndAngle(imp, 6.2), Tavo::eOk);
        // The arc angles are set through the implementation object, so the flag is raised to have
        // the block rebuilt with them. The dimension is closed at the end of this scope, before
        // contents() opens it again.
        imp->setRecomputeFlag(true);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
    }
    KtDbDimStyleTableRecord *style = nullptr;
    double exe = 0.0;
    double exo = 0.0;
    {
        KtDbDimension *dimension = open(id, KtDb::kForRead);
        const KtDbObjectId styleId = dimension->dimensionStyle();
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForRead), Tavo::eOk);
        // styleOf() does not set DIMEXE or DIMEXO, so the values are read from the style and not
        // assumed.
        exe = style->dimexe();
        exo = style->dimexo();
        EXPECT_EQ(style->close(), Tavo::eOk);
    }
    const RadialBlock block = contents(id);
    ASSERT_EQ(block.arcStarts.size(), 1u);
    // The chord point lies beyond the end of the measured arc: the arc runs from DIMEXO after
    // that end to DIMEXE past the chord point, which is past 2 pi.
    const auto angleOf = [&](double chordLength) { return 2.0 * std::asin(chordLength / 2 / r); };
    const double end = chordAngle + 2 * kRadialTestPi + angleOf(exe);
    EXPECT_NEAR(block.arcStarts[0], 6.2 + angleOf(exo), 1e-9);
    // The full angle is a little over 6.98, so taking off one turn leaves 0.7 plus the DIMEXE
    // angle. The drawn end is thus smaller than the start, and the arc runs through angle zero.
    EXPECT_NEAR(block.arcEnds[0], end - 2 * kRadialTestPi, 1e-9);
}

TEST(KtRadialRecomputorEngineTest, TheExtensionArcRunsFromTheMeasuredArcPastTheChordPoint)
{
    const struct
    {
        const char *name;
        double chordAt;
        double start;
        double end;
        bool drawn;
        double expectedStart;
        double expectedEnd;
    } cases[] = {
            // Beyond the end: from the end (plus the offset) past the chord point.
            {"after the end", 2.0, 0.5, 1.0, true, 1.0 + 0.1, 2.0 + 0.05},
            // Before the start: the arc grows backwards and is swapped.
            {"before the start", 0.2, 1.0, 1.5, true, 0.2 - 0.05, 1.0 - 0.1},
            {"on the arc", 1.2, 1.0, 1.5, false, 0, 0},
            {"no sweep", 2.0, 1.0, 1.0, false, 0, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtRadialRecomputorEngine engine;
        engine.mRadius = 10.0;
        // The engine takes the chord point from mArrow1Point and compares its angle with the
        // measured arc passed in below.
        engine.mArrow1Point = KtGePoint3d(10 * std::cos(c.chordAt), 10 * std::sin(c.chordAt), 0);
        // Offsets chosen as chords of 0.1 and 0.05 rad on the radius-10 circle.
        const double exo = 2 * 10 * std::sin(0.1 / 2);
        const double exe = 2 * 10 * std::sin(0.05 / 2);
        ASSERT_EQ(engine.calcExtensionArc(c.start, c.end, exe, exo), c.drawn);
        // Without an arc the return value is the whole result, and the angles are not checked.
        if (!c.drawn)
            continue;
        EXPECT_NEAR(engine.mExtArcStartAngle, c.expectedStart, 1e-9);
        EXPECT_NEAR(engine.mExtArcEndAngle, c.expectedEnd, 1e-9);
    }
}

TEST(KtRadialRecomputorEngineTest, TextAndArrowsOfARadiusFitByTheGapRule)
{
    // Text 1 wide, arrow 0.5: the need is 1.5 + 0.36 below a gap of 0.18, 1.5 + 2 gaps above.
    const struct
    {
        double gap;
        double radius;
        bool fits;
    } cases[] = {{0.1, 1.87, true}, {0.1, 1.85, false}, {0.2, 1.91, true}, {0.2, 1.89, false}};

    for (const auto &c : cases) {
        // Joins both inputs into one number that names the case: gap 0.1 with radius 1.87 shows as
        // 11.87.
        SCOPED_TRACE(c.gap * 100 + c.radius);
        KtRadialRecomputorEngine engine;
        engine.mGap = c.gap;
        engine.mArrow2Length = 0.5;
        // The available length is the radius. The limits are 1.86 for gap 0.1 and 1.9 for gap 0.2,
        // and the cases stand 0.01 to either side of them.
        engine.mDefPoint2 = KtGePoint3d(c.radius, 0, 0);
        engine.mTextExtents =
                KtDbExtents(KtGePoint3d(-0.5 - c.gap, -0.1, 0), KtGePoint3d(0.5 - c.gap, 0.1, 0));
        engine.mTextBoxExtents = KtDbExtents(KtGePoint3d(-0.5, -0.1, 0), KtGePoint3d(0.5, 0.1, 0));
        engine.fitTextAndArrows(true, true, true);
        EXPECT_EQ(engine.mAllFit, c.fits);
    }
}

TEST_F(KtRadialDimRecomputorTest, AlignedUserTextInsideMovesOntoTheRadialLineWhichItCuts)
{
    const KtGePoint3d centre(0, 0, 0);
    const KtGePoint3d chord(10, 0, 0);
    RadialStyle settings;
    settings.atfit = 1;
    const KtDbObjectId id = addRadius(settings, centre, chord);
    // The text is placed 0.7 above the radial line. Being aligned and inside the circle, it is
    // pulled down to y = 0 and keeps its x of 5.
    placeText(id, KtGePoint3d(5, 0.7, 0));
    const RadialBlock block = contents(id);
    ASSERT_EQ(block.textLocations.size(), 1u);
    radialExpectNear(block.textLocations[0], KtGePoint3d(5, 0, 0));
    // The text box splits the line along the radius: two pieces on the X axis, one on each
    // side of the text.
    int left = 0;
    int right = 0;
    for (const RadialLine &line : block.lines) {
        if (std::fabs(line.start.y) > kRadialTestTol || std::fabs(line.end.y) > kRadialTestTol)
            continue;
        const double low = std::fmin(line.start.x, line.end.x);
        const double high = std::fmax(line.start.x, line.end.x);
        // A piece counts for a side just when it lies wholly on it; a line passing through x = 5
        // would run through the text and fails the check below.
        left += high < 5.0 ? 1 : 0;
        right += low > 5.0 ? 1 : 0;
        EXPECT_FALSE(low < 5.0 && high > 5.0) << low << " " << high;
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST_F(KtRadialDimRecomputorTest, HorizontalUserTextOutsideWithALeaderGetsALandingAlongX)
{
    const KtGePoint3d centre(0, 0, 0);
    const KtGePoint3d chord(10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 0);
    RadialStyle settings;
    settings.tmove = 1;
    settings.toh = true;
    const KtDbObjectId id = addRadius(settings, centre, chord);
    // The point is about 15.6 from the centre, so outside the circle, and it is off the 45 degree
    // radius, so the leader to it is not radial.
    const KtGePoint3d at(12, 10, 0);
    placeText(id, at);
    const RadialBlock block = contents(id);
    ASSERT_EQ(block.textLocations.size(), 1u);

    // A horizontal landing at the text's height ends at the leader, which runs to the chord.
    bool landing = false;
    for (const RadialLine &line : block.lines) {
        // Skips lines that are not horizontal and horizontal ones at another height, which leaves
        // the landing.
        if (std::fabs(line.start.y - line.end.y) > kRadialTestTol
            || std::fabs(line.start.y - at.y) > kRadialTestTol)
            continue;
        landing = true;
        const double toText =
                std::fabs(block.textLocations[0].x - std::fmin(line.start.x, line.end.x));
        // Taken to the left end of the landing; it has to be more than the DIMGAP of 0.09 set in
        // styleOf().
        EXPECT_GT(toText, 0.09);
    }
    // Without this flag the test would pass with no landing at all, because the distance check
    // inside the loop would not run.
    EXPECT_TRUE(landing);
    ASSERT_EQ(block.arrowTips.size(), 1u);
    radialExpectNear(block.arrowTips[0], chord);
}

namespace {

/// The text and the counts of arrowheads and lines of a dimension block.
struct RadialBlockSummary
{
    // Holds the last MText met, so it suits blocks with a single text.
    std::wstring text;
    int arrowheads = 0;
    int lines = 0;
};

// Takes the block's id and not the dimension's, so the same function can read the block before and
// after a rebuild. A block that cannot be opened gives an empty summary.
RadialBlockSummary radialSummary(const KtDbObjectId &blockId)
{
    RadialBlockSummary out;
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
        return out;
    KtDbBlockTableRecordIterator *it = nullptr;
    EXPECT_EQ(block->newIterator(it), Tavo::eOk);
    for (; !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        // Drawings from elsewhere may use solids or inserted blocks as arrowheads, so either
        // counts as one.
        if (KtDbSolid::cast(entity) != nullptr || KtDbBlockReference::cast(entity) != nullptr) {
            ++out.arrowheads;
        } else if (KtDbLine::cast(entity) != nullptr) {
            ++out.lines;
        } else if (auto *text = KtDbMText::cast(entity)) {
            wchar_t *string = text->contents();
            out.text = string ? string : L"";
            void *buffer = string;
            ktutDelBuffer(buffer);
        }
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
    delete it;
    EXPECT_EQ(block->close(), Tavo::eOk);
    return out;
}

/// Rebuilds every radius and diameter dimension of the drawing's model space; before and
/// after of each, radius first flagged by 'R', diameter by 'D'.
std::vector<std::pair<wchar_t, std::pair<RadialBlockSummary, RadialBlockSummary>>>
radialRebuildAll(KtDbDatabase &drawing)
{
    std::vector<std::pair<wchar_t, std::pair<RadialBlockSummary, RadialBlockSummary>>> out;
    KtDbBlockTable *table = nullptr;
    EXPECT_EQ(drawing.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId modelId;
    EXPECT_EQ(table->getAt(L"*Model_Space", modelId), Tavo::eOk);
    EXPECT_EQ(table->close(), Tavo::eOk);
    KtDbBlockTableRecord *model = nullptr;
    if (ktdbOpenObjectAs(modelId, model, KtDb::kForRead) != Tavo::eOk)
        return out;
    // The ids are gathered first and the iterator and model space are released before the rebuild,
    // so no dimension is changed while its owner is being walked.
    std::vector<KtDbObjectId> ids;
    KtDbBlockTableRecordIterator *it = nullptr;
    EXPECT_EQ(model->newIterator(it), Tavo::eOk);
    for (; !it->done(); it->step()) {
        KtDbObjectId id;
        if (it->getEntityId(id) == Tavo::eOk)
            ids.push_back(id);
    }
    delete it;
    EXPECT_EQ(model->close(), Tavo::eOk);
    for (const KtDbObjectId &id : ids) {
        KtDbEntity *entity = nullptr;
        if (ktdbOpenObjectAs(id, entity, KtDb::kForWrite) != Tavo::eOk)
            continue;
        // Other entities get 0 and are closed again without being rebuilt.
        const wchar_t kind = KtDbRadialDimension::cast(entity) != nullptr      ? L'R'
                             : KtDbDiametricDimension::cast(entity) != nullptr ? L'D'
                                                                               : 0;
        if (kind != 0) {
            auto *dimension = KtDbDimension::cast(entity);
            // Must be read before the rebuild. The block id is asked for again afterwards, so the
            // second summary is right even if the rebuild gave the dimension another block.
            const RadialBlockSummary before = radialSummary(dimension->dimBlockId());
            EXPECT_EQ(dimension->recomputeDimBlock(true), Tavo::eOk);
            out.push_back({kind, {before, radialSummary(dimension->dimBlockId())}});
        }
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
    return out;
}

} // namespace

TEST_F(KtRadialDimRecomputorTest, RealDrawingsRebuildTheTextsAndCountsOfTheirBlocks)
{
    const std::string ts1 = pvCorpusPath("dxf/libredwg/test__test-data__2000__TS1.dxf");
    const std::string tutorial = pvCorpusPath("dwg/ezdxf/docs__graphics__dim_radial_tutorial.dwg");
    // Without both drawings the whole test is skipped and not failed.
    if (!std::filesystem::exists(ts1) || !std::filesystem::exists(tutorial))
        GTEST_SKIP() << "corpus not present";

    {
        KtDbDatabase drawing(false, true);
        ASSERT_EQ(drawing.dxfIn(std::filesystem::path(ts1).wstring().c_str(), nullptr), Tavo::eOk);
        const auto rebuilt = radialRebuildAll(drawing);
        ASSERT_EQ(rebuilt.size(), 2u);
        for (const auto &[kind, blocks] : rebuilt) {
            SCOPED_TRACE(kind);
            // The texts are compared with fixed values here, the diameter being twice the radius:
            // 2 x 1.1897 = 2.3794. Arrowheads and lines are compared with the block stored in the
            // drawing.
            EXPECT_EQ(blocks.second.text, kind == L'R' ? L"\\A1;R1.1897" : L"\\A1;%%c2.3794");
            EXPECT_EQ(blocks.second.arrowheads, blocks.first.arrowheads);
            EXPECT_EQ(blocks.second.lines, blocks.first.lines);
        }
    }

    KtDbDatabase drawing(false, true);
    ASSERT_EQ(drawing.readDwgFile(std::filesystem::path(tutorial).wstring().c_str()), Tavo::eOk);
    const auto rebuilt = radialRebuildAll(drawing);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(rebuilt.empty());
    for (std::size_t i = 0; i < rebuilt.size(); ++i) {
        SCOPED_TRACE(i);
        const auto &blocks = rebuilt[i].second;
        // Here the stored block is the reference for the text too, so the rebuild has to reproduce
        // it character by character.
        EXPECT_EQ(blocks.second.text, blocks.first.text);
        EXPECT_EQ(blocks.second.arrowheads, blocks.first.arrowheads);
        // Lines: the dimension line pieces, landing and centre mark.
        EXPECT_EQ(blocks.second.lines, blocks.first.lines);
    }
}
