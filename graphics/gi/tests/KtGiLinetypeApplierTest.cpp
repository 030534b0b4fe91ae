// The linetype pattern walker: layouts of dashes and dots along a line, fit mode on closed
// curves, the undivided fallbacks, the repetition cap, aborting and unbounded curves.

#include "KtGiLinetypeApplier.h"

#include "KtDbLinetypeTableRecord.h"
#include "KtGeCircArc3d.h"
#include "KtGeLine3d.h"
#include "KtGePolyline3d.h"
#include "PvDoDrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds small linetype patterns and curves of known length through the applier and compares what
// it reports with layouts worked out by hand. A test builds a record and a curve, hands the record
// to setLinetype, then calls apply, which calls back into a recorder that stores the reports in
// order. The fixture shares one applier and one recorder within a test, so loops clear the reports
// and reset the applier between cases. Positions are curve parameters: lengths on the straight
// lines, angles on the circles.
constexpr double kWalkTol = 1e-9;
constexpr double kWalkPi = 3.14159265358979323846;

/// One report of the walker: 'd' a dash from a to b, '.' a dot at a, 't' a text at a.
struct WalkReport
{
    char kind;
    double a;
    double b;

    // The kind must match exactly while positions may differ by less than kWalkTol, because the
    // walker reaches values such as 0.55 by floating-point arithmetic. EXPECT_EQ on whole report
    // vectors relies on this operator.
    bool operator==(const WalkReport &o) const
    {
        return kind == o.kind && std::fabs(a - o.a) < kWalkTol && std::fabs(b - o.b) < kWalkTol;
    }
};

// Lets a failed comparison print a report as d(0, 0.5).
std::ostream &operator<<(std::ostream &out, const WalkReport &r)
{
    return out << r.kind << '(' << r.a << ", " << r.b << ')';
}

class WalkRecorder : public KtGiLinetypeApplier::SegTaker
{
public:
    void dot(double param, std::int64_t marker) override
    {
        // A dot has no extent, so its position fills both fields and equality needs no special
        // case for it.
        reports.push_back({'.', param, param});
        markers.push_back(marker);
    }

    void dash(double from, double to, std::int64_t marker) override
    {
        reports.push_back({'d', from, to});
        markers.push_back(marker);
    }

    // Stores no marker, since this callback receives none; markers and reports therefore stop
    // lining up by index once a text has been reported. The element is kept as a copy so that a
    // test can examine it after apply has returned.
    void text(double param, const KtGiLinetypeDash &element) override
    {
        reports.push_back({'t', param, param});
        texts.push_back(element);
    }

    bool abortGeneration() const override { return abortAll; }

    std::vector<WalkReport> reports;
    std::vector<std::int64_t> markers;
    std::vector<KtGiLinetypeDash> texts;
    bool abortAll = false;
};

/// A record outside a database with the given element lengths.
std::unique_ptr<KtDbLinetypeTableRecord> walkPattern(const std::vector<double> &lengths)
{
    auto record = std::make_unique<KtDbLinetypeTableRecord>();
    // The count comes first so that every index written below lies inside the pattern. Positive
    // lengths are dashes, negative ones gaps, and zero is a dot.
    record->setNumDashes(static_cast<int>(lengths.size()));
    for (std::size_t i = 0; i < lengths.size(); ++i)
        record->setDashLengthAt(static_cast<int>(i), lengths[i]);
    return record;
}

/// A straight curve along X whose parameter is its length.
KtGePolyline3d walkLine(double length)
{
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(0, 0, 0));
    points.append(KtGePoint3d(length, 0, 0));
    return KtGePolyline3d(points);
}

struct KtGiLinetypeApplierTest : ::testing::Test
{
    // Must stay the first member: members are built in declaration order and destroyed in reverse,
    // so the drawing exists for the applier's whole life.
    PvDoTestDrawing drawing; // the runtime classes the records need
    KtGiLinetypeApplierImpl applier;
    WalkRecorder taker;
};

} // namespace

TEST_F(KtGiLinetypeApplierTest, LayoutsAlongALine)
{
    struct Case
    {
        const char *name;
        std::vector<double> pattern;
        double length;
        std::vector<WalkReport> expected;
    };

    // Whole periods are centred on the line. In the first row two periods of 0.75 fill 1.5 of 2.0;
    // the remaining 0.5 plus one dash of 0.5 is shared by the ends, giving each 0.5. In the second
    // row four gaps of 0.25 leave 0.1, so each end gap grows by 0.05 to 0.3.
    const Case cases[] = {
            {"dash and gap: half dashes at both ends",
             {0.5, -0.25},
             2.0,
             {{'d', 0, 0.5}, {'d', 0.75, 1.25}, {'d', 1.5, 2.0}}},
            {"dot and gap: dots on both ends, end gaps lengthened",
             {0, -0.25},
             1.1,
             {{'.', 0, 0}, {'.', 0.3, 0.3}, {'.', 0.55, 0.55}, {'.', 0.8, 0.8}, {'.', 1.1, 1.1}}},
            {"one gap becomes dot and gap",
             {-0.25},
             1.1,
             {{'.', 0, 0}, {'.', 0.3, 0.3}, {'.', 0.55, 0.55}, {'.', 0.8, 0.8}, {'.', 1.1, 1.1}}},
            {"one dash becomes dot and dash: the two end dots",
             {0.5},
             2.0,
             {{'.', 0, 0}, {'.', 2, 2}}},
            {"two dashes: one dash", {0.5, 0.3}, 2.0, {{'d', 0, 2}}},
            {"longer than the curve: one dash", {5, -1}, 2.0, {{'d', 0, 2}}},
            {"longer than the curve from a dot: the end dots",
             {0, -5},
             2.0,
             {{'.', 0, 0}, {'.', 2, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = walkPattern(c.pattern);
        const KtGePolyline3d curve = walkLine(c.length);
        // The recorder is shared by all rows; without this a row would also be compared against
        // the reports of the rows before it.
        taker.reports.clear();
        applier.setLinetype(record.get(), 1.0);
        EXPECT_TRUE(applier.apply(&curve, &taker, 0));
        EXPECT_EQ(taker.reports, c.expected);
        for (std::int64_t marker : taker.markers)
            EXPECT_EQ(marker, -1);
        applier.reset();
    }
}

TEST_F(KtGiLinetypeApplierTest, ACurveOfNoLengthIsOneDotAndDotsOnlyAreDeclined)
{
    const auto dashed = walkPattern({0.5, -0.25});
    KtArray<KtGePoint3d> same;
    same.append(KtGePoint3d(1, 1, 0));
    same.append(KtGePoint3d(1, 1, 0));
    const KtGePolyline3d point(same);
    // With no length to lay the pattern along, even a pattern that starts with a dash yields a
    // single dot at parameter 0, and apply still succeeds.
    applier.setLinetype(dashed.get(), 1.0);
    EXPECT_TRUE(applier.apply(&point, &taker, 0));
    EXPECT_EQ(taker.reports, (std::vector<WalkReport>{{'.', 0, 0}}));
    applier.reset();

    taker.reports.clear();
    // Two zero lengths give a pattern with no extent to repeat, so apply answers false and reports
    // nothing.
    const auto dots = walkPattern({0, 0});
    const KtGePolyline3d curve = walkLine(2.0);
    applier.setLinetype(dots.get(), 1.0);
    EXPECT_FALSE(applier.apply(&curve, &taker, 0));
    EXPECT_TRUE(taker.reports.empty());
    EXPECT_FALSE(applier.ltHasDashes());
}

TEST_F(KtGiLinetypeApplierTest, FitModeStretchesToWholeRepetitionsAtLeastTwo)
{
    struct Case
    {
        const char *name;
        double period;
        double length;
        int repetitions;
        double scale;
    };

    // 10 / 3 is about 3.33, so three repetitions are stretched by 10 / 9. 16/3 over 4 is about
    // 1.33, which would give one repetition; the minimum of two applies, and 8 units of pattern
    // shrink by 2/3 to fit.
    const Case cases[] = {
            {"3 on 10", 3.0, 10.0, 3, 10.0 / 9.0},
            {"4 on a curve shorter than one and a half patterns", 4.0, 16.0 / 3.0, 2, 2.0 / 3.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = walkPattern({c.period / 2, -c.period / 2});
        // The radius is chosen so that the circumference equals the wanted length. Reports on the
        // circle come as angles, hence the expectations in radians below.
        const KtGeCircArc3d circle(KtGePoint3d(0, 0, 0), KtGeVector3d::kZAxis,
                                   c.length / (2 * kWalkPi));
        taker.reports.clear();
        applier.setLinetype(record.get(), 1.0);
        ASSERT_TRUE(applier.apply(&circle, &taker, 1));
        EXPECT_EQ(applier.repetitionCount(), c.repetitions);
        EXPECT_NEAR(applier.effectiveScale(), c.scale, kWalkTol);
        EXPECT_DOUBLE_EQ(applier.startOffset(), 0.0);
        // Whole repetitions from the start: one dash each, of the stretched length.
        ASSERT_EQ(taker.reports.size(), static_cast<std::size_t>(c.repetitions));
        // Each repetition covers an equal angle and its dash the first half. With three
        // repetitions the second dash runs from about 2.094 to 3.142.
        const double angle = 2 * kWalkPi / c.repetitions;
        for (int i = 0; i < c.repetitions; ++i) {
            EXPECT_NEAR(taker.reports[i].a, i * angle, 1e-6);
            EXPECT_NEAR(taker.reports[i].b, (i + 0.5) * angle, 1e-6);
        }
        applier.reset();
    }
    // Mode 2 turns fit off again, other values leave it.
    const auto record = walkPattern({0.5, -0.25});
    const KtGePolyline3d curve = walkLine(2.0);
    applier.setLinetype(record.get(), 1.0);
    ASSERT_TRUE(applier.apply(&curve, &taker, 1));
    // The value 7 neither sets nor clears fit mode, so the setting from the previous call persists
    // in the applier.
    ASSERT_TRUE(applier.apply(&curve, &taker, 7));
    EXPECT_TRUE(applier.fitMode());
    ASSERT_TRUE(applier.apply(&curve, &taker, 2));
    EXPECT_FALSE(applier.fitMode());
}

TEST_F(KtGiLinetypeApplierTest, TwoDotsInARowDrawOneUnlessTheSecondIsAShape)
{
    for (const bool shape : {false, true}) {
        SCOPED_TRACE(shape ? "second is shape 131" : "second is a dot");
        const auto record = walkPattern({0, 0, -0.25});
        if (shape) {
            record->setShapeNumberAt(1, 131);
            record->setShapeScaleAt(1, 0.5);
        }
        const KtGePolyline3d curve = walkLine(1.0);
        taker.reports.clear();
        applier.setLinetype(record.get(), 1.0);
        ASSERT_TRUE(applier.apply(&curve, &taker, 1));
        ASSERT_EQ(applier.repetitionCount(), 4);
        std::vector<WalkReport> expected;
        // The period of 0.25 fits the line exactly four times. In fit mode the walk starts at 0
        // and ends with the last gap, so there is no dot at 1.0, unlike the centred layout.
        for (double at : {0.0, 0.25, 0.5, 0.75}) {
            expected.push_back({'.', at, at});
            // With a shape on it, the second zero-length element is no longer merged into the
            // first: it reports its own dot and then the shape, which arrives through the text
            // callback at the same position.
            if (shape) {
                expected.push_back({'.', at, at});
                expected.push_back({'t', at, at});
            }
        }
        EXPECT_EQ(taker.reports, expected);
        applier.reset();
    }
}

TEST_F(KtGiLinetypeApplierTest, TextsSitAtTheEndOfTheirElementScaled)
{
    const auto record = walkPattern({0.5, -0.25});
    ASSERT_EQ(record->setTextAt(1, L"GAS"), Tavo::eOk);
    record->setShapeScaleAt(1, 0.1);
    record->setShapeOffsetAt(1, KtGeVector2d(0.1, 0.2));
    const KtGePolyline3d curve = walkLine(6.0);
    applier.setLinetype(record.get(), 2.0);
    ASSERT_TRUE(applier.apply(&curve, &taker, 0));
    // Scale 2 makes the dash 1.0 and the gap 0.5. Four periods of 1.5 fill 6.0 exactly, so one
    // dash is split into 0.5 at each end. The text belongs to the gap and is reported where the
    // gap ends, 0.5 + 0.5 = 1.0, just before the dash that starts there.
    const std::vector<WalkReport> expected = {{'d', 0, 0.5},   {'t', 1.0, 1.0}, {'d', 1.0, 2.0},
                                              {'t', 2.5, 2.5}, {'d', 2.5, 3.5}, {'t', 4.0, 4.0},
                                              {'d', 4.0, 5.0}, {'t', 5.5, 5.5}, {'d', 5.5, 6.0}};
    EXPECT_EQ(taker.reports, expected);
    ASSERT_EQ(taker.texts.size(), 4u);
    // Text scale and offset are multiplied by the linetype scale: 0.1 becomes 0.2, and the offset
    // (0.1, 0.2) becomes (0.2, 0.4).
    EXPECT_NEAR(taker.texts[0].scale, 0.2, kWalkTol);
    EXPECT_NEAR(taker.texts[0].offset.x, 0.2, kWalkTol);
    EXPECT_NEAR(taker.texts[0].offset.y, 0.4, kWalkTol);
    EXPECT_EQ(std::wstring(taker.texts[0].text.kwszPtr()), L"GAS");
}

TEST_F(KtGiLinetypeApplierTest, FiftyThousandRepetitionsAreWalkedOneMoreIsOneDash)
{
    // The period is 1, so the line's length equals the number of repetitions.
    const auto record = walkPattern({0.5, -0.5});
    {
        const KtGePolyline3d curve = walkLine(50000.0);
        applier.setLinetype(record.get(), 1.0);
        ASSERT_TRUE(applier.apply(&curve, &taker, 0));
        EXPECT_EQ(applier.repetitionCount(), 50000);
        // One more than the repetitions, because the split dash gives 0.25 at each end and 49999
        // whole dashes lie between them.
        EXPECT_EQ(taker.reports.size(), 50001u);
        applier.reset();
    }
    taker.reports.clear();
    const KtGePolyline3d curve = walkLine(50001.0);
    applier.setLinetype(record.get(), 1.0);
    ASSERT_TRUE(applier.apply(&curve, &taker, 0));
    EXPECT_EQ(taker.reports, (std::vector<WalkReport>{{'d', 0, 50001.0}}));
}

TEST_F(KtGiLinetypeApplierTest, AnAbortingTakerGetsNothingAndAnUnboundedCurveThrows)
{
    const auto record = walkPattern({0.5, -0.25});
    const KtGePolyline3d curve = walkLine(2.0);
    taker.abortAll = true;
    applier.setLinetype(record.get(), 1.0);
    // Aborting is not an error: apply still answers true, only without any report.
    EXPECT_TRUE(applier.apply(&curve, &taker, 0));
    EXPECT_TRUE(taker.reports.empty());

    // A line without ends has no finite length to divide. The linetype set above is still in place
    // for this call.
    const KtGeLine3d infinite(KtGePoint3d(0, 0, 0), KtGeVector3d::kXAxis);
    try {
        (void)applier.apply(&infinite, &taker, 0);
        ADD_FAILURE() << "no exception";
    } catch (const wchar_t *what) {
        // The exception is a plain wide string, so it is wrapped to compare characters rather than
        // pointers.
        EXPECT_EQ(std::wstring(what), L"eDegenerateGeometry");
    }
}

TEST_F(KtGiLinetypeApplierTest, NormalisingAndTheRuntimeClass)
{
    // A pattern whose drawn element comes last starts with a dot; one that draws earlier is
    // kept as it is.
    const auto gapFirst = walkPattern({-0.25, 0.5});
    applier.setLinetype(gapFirst.get(), 1.0);
    // A leading zero-length element is added to the two given, making three.
    ASSERT_EQ(applier.pattern().size(), 3u);
    EXPECT_EQ(applier.pattern()[0].length, 0.0);
    const auto dashFirst = walkPattern({0.5, -0.25});
    applier.setLinetype(dashFirst.get(), 1.0);
    EXPECT_EQ(applier.pattern().size(), 2u);
    applier.reset();
    EXPECT_TRUE(applier.pattern().empty());

    (void)KtGiLinetypeApplier::rxInit();
    ASSERT_NE(KtGiLinetypeApplier::desc(), nullptr);
    // The implementation object answers with the descriptor of the interface class.
    EXPECT_EQ(applier.isA(), KtGiLinetypeApplier::desc());
    // A repeated rxInit returns the descriptor already registered.
    EXPECT_EQ(KtGiLinetypeApplier::rxInit(), KtGiLinetypeApplier::desc());
}
