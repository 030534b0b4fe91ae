// The linear recomputors' own steps: the parameters they read from the dimension, the
// dimension-line point they move onto the second extension line, the measurement and the
// parallelogram helper.

#include "KtAlignedDimRecomputor.h"
#include "KtDbAlignedDimension.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbLine.h"
#include "KtDbRotatedDimension.h"
#include "KtRotatedDimRecomputor.h"
#include "PvDimensionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kLinearTestPi = 3.141592653589793;
constexpr double kLinearTestTol = 1e-9;

void expectLinearPoint(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_NEAR(actual.x, expected.x, kLinearTestTol);
    EXPECT_NEAR(actual.y, expected.y, kLinearTestTol);
    EXPECT_NEAR(actual.z, expected.z, kLinearTestTol);
}

// Opens the steps of a linear recomputor to a test: its inputs are set directly, so that the
// geometry is checked without a dimension behind it.
template <class Recomputor> class LinearProbe : public Recomputor
{
public:
    LinearProbe() { this->mNormal = KtGeVector3d::kZAxis; }

    void set(const KtGePoint3d &x1, const KtGePoint3d &x2, const KtGePoint3d &dimLinePoint,
             double oblique = 0.0, double rotation = 0.0)
    {
        this->mXLine1Point = x1;
        this->mXLine2Point = x2;
        this->mDefPoint = dimLinePoint;
        this->mOblique = oblique;
        this->mRotation = rotation;
    }

    void setLfac(double lfac) { this->mDimLfac = lfac; }

    void setNormal(const KtGeVector3d &normal) { this->mNormal = normal; }

    void setUserText(bool on) { this->mUserTextPosition = on; }

    void setDimText(const wchar_t *text) { this->mDimText = text; }

    KtGePoint3d defPoint() const { return this->mDefPoint; }

    double measurement() const { return this->mMeasurement; }

    double oblique() const { return this->mOblique; }

    double rotation() const { return this->mRotation; }

    KtGePoint3d x1() const { return this->mXLine1Point; }

    KtGePoint3d x2() const { return this->mXLine2Point; }

    bool jogOn() const { return this->mJogSymbolOn; }

    KtGePoint3d jogPosition() const { return this->mJogSymbolPosition; }

    double jogHeight() const { return this->mJogSymbolHeight; }

    bool jogUserPlaced() const { return this->mJogSymbolUserDefPos; }

    void setJogPosition(const KtGePoint3d &point) { this->mJogSymbolPosition = point; }
};

struct LinearCase
{
    const char *name;
    KtGePoint3d x1, x2, dimLinePoint;
    double oblique, rotation, lfac;
    bool userText;
    short dimtmove;
    KtGePoint3d expectedPoint;
    double expectedMeasurement;
};

template <class Recomputor> void runLinearCases(const LinearCase *cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const LinearCase &c = cases[i];
        SCOPED_TRACE(c.name);
        KtDbDimStyleTableRecord style;
        ASSERT_EQ(style.setDimtmove(c.dimtmove), Tavo::eOk);
        LinearProbe<Recomputor> probe;
        probe.set(c.x1, c.x2, c.dimLinePoint, c.oblique, c.rotation);
        probe.setLfac(c.lfac);
        probe.setUserText(c.userText);
        probe.preprocessDimPoints(&style);
        probe.updateMeasurement(&style);
        expectLinearPoint(probe.defPoint(), c.expectedPoint);
        EXPECT_NEAR(probe.measurement(), c.expectedMeasurement, kLinearTestTol);
    }
}

} // namespace

TEST(KtAlignedDimRecomputor, MovesTheDimLinePointOntoTheSecondExtensionLineAndMeasures)
{
    const KtGePoint3d o(0, 0, 0), x(10, 0, 0), p(3, 5, 0);
    const LinearCase cases[] = {
            {"square", o, x, p, 0.0, 0.0, 1.0, false, 0, {10, 5, 0}, 10.0},
            {"DIMLFAC 2 scales", o, x, p, 0.0, 0.0, 2.0, false, 0, {10, 5, 0}, 20.0},
            {"DIMLFAC -2 leaves the distance", o, x, p, 0.0, 0.0, -2.0, false, 0, {10, 5, 0}, 10.0},
            {"DIMLFAC 0 leaves the distance", o, x, p, 0.0, 0.0, 0.0, false, 0, {10, 5, 0}, 10.0},
            {"oblique pi/4", o, x, p, kLinearTestPi / 4, 0.0, 1.0, false, 0, {15, 5, 0}, 10.0},
            {"slanted origins",
             {0, 0, 0},
             {6, 8, 0},
             {0, 10, 0},
             0.0,
             0.0,
             1.0,
             false,
             0,
             {1.2, 11.6, 0},
             10.0},
            {"elevation kept", o, x, {3, 5, 2}, 0.0, 0.0, 1.0, false, 0, {10, 5, 2}, 10.0},
            {"equal origins keep the point", x, x, p, 0.0, 0.0, 1.0, false, 0, p, 0.0},
            {"user text, DIMTMOVE 0 keeps the point", o, x, p, 0.0, 0.0, 1.0, true, 0, p, 10.0},
            {"user text, DIMTMOVE 1 projects", o, x, p, 0.0, 0.0, 1.0, true, 1, {10, 5, 0}, 10.0},
            {"z of the origins ignored",
             {0, 0, 3},
             {10, 0, -4},
             p,
             0.0,
             0.0,
             1.0,
             false,
             0,
             {10, 5, 0},
             10.0},
    };
    runLinearCases<KtAlignedDimRecomputor>(cases, sizeof cases / sizeof cases[0]);
}

TEST(KtAlignedDimRecomputor, WorksInThePlaneOfItsNormal)
{
    // The same figure in a plane x = 2: the answer is in world coordinates again.
    KtDbDimStyleTableRecord style;
    LinearProbe<KtAlignedDimRecomputor> probe;
    probe.setNormal(KtGeVector3d::kXAxis);
    probe.set({2, 0, 0}, {2, 10, 0}, {2, 3, 5});
    probe.setLfac(1.0);
    probe.preprocessDimPoints(&style);
    probe.updateMeasurement(&style);
    expectLinearPoint(probe.defPoint(), {2, 10, 5});
    EXPECT_NEAR(probe.measurement(), 10.0, kLinearTestTol);
}

TEST(KtRotatedDimRecomputor, ProjectsAlongTheRotationAndMeasuresTheProjection)
{
    const KtGePoint3d o(0, 0, 0), x(10, 4, 0), p(3, 7, 0);
    const LinearCase cases[] = {
            {"horizontal", o, x, p, 0.0, 0.0, 1.0, false, 0, {10, 7, 0}, 10.0},
            {"vertical", o, x, p, 0.0, kLinearTestPi / 2, 1.0, false, 0, {3, 4, 0}, 4.0},
            {"DIMLFAC 0.5 halves", o, x, p, 0.0, 0.0, 0.5, false, 0, {10, 7, 0}, 5.0},
            {"negative DIMLFAC unscaled", o, x, p, 0.0, 0.0, -3.0, false, 0, {10, 7, 0}, 10.0},
            {"oblique pi/4 from the dimension line",
             o,
             x,
             p,
             kLinearTestPi / 4,
             0.0,
             1.0,
             false,
             0,
             {13, 7, 0},
             10.0},
            {"equal origins still project", x, x, p, 0.0, 0.0, 1.0, false, 0, {10, 7, 0}, 0.0},
            {"user text, DIMTMOVE 0 still projects",
             o,
             x,
             p,
             0.0,
             0.0,
             1.0,
             true,
             0,
             {10, 7, 0},
             10.0},
            {"elevation kept", o, x, {3, 7, -2}, 0.0, 0.0, 1.0, false, 0, {10, 7, -2}, 10.0},
            {"oblique along the dimension line keeps the point", o, x, p, kLinearTestPi, 0.0, 1.0,
             false, 0, p, 10.0},
    };
    runLinearCases<KtRotatedDimRecomputor>(cases, sizeof cases / sizeof cases[0]);
}

TEST(KtAlignedDimRecomputor, CompletesTheParallelogram)
{
    LinearProbe<KtAlignedDimRecomputor> probe;
    KtGePoint3d a, b, c, d;
    const KtGePoint3d p1(0, 0, 0), p2(10, 0, 0), p3(0, 5, 1);
    probe.calculateExtLinePoints(a, b, c, d, p1, p2, p3);
    expectLinearPoint(a, p2);
    expectLinearPoint(b, {10, -5, -1});
    expectLinearPoint(c, p3);
    expectLinearPoint(d, p1);

    // Outputs that alias the inputs still see the inputs as given.
    KtGePoint3d q1 = p1, q2 = p2, q3 = p3;
    probe.calculateExtLinePoints(q1, q2, q3, d, q1, q2, q3);
    expectLinearPoint(q1, p2);
    expectLinearPoint(q2, {10, -5, -1});
    expectLinearPoint(q3, p3);
}

TEST(KtRotatedDimRecomputor, ExtensionLinePointsFollowTheRotationAndOblique)
{
    struct Case
    {
        const char *name;
        double rotation, oblique;
        KtGePoint3d p1, p2, p3, bIn, b;
    };

    const Case cases[] = {
            // w = p3 - p1 turned square meets the line through p2 parallel to w.
            {"square", 0.0, 0.0, {0, 0, 0}, {10, 4, 0}, {0, 5, 0}, {}, {10, 0, 0}},
            {"oblique", 0.0, kLinearTestPi / 4, {0, 0, 0}, {10, 4, 0}, {0, 5, 0}, {}, {10, 10, 0}},
            // p1 = p3: the dimension-line direction through p1 and the extension line through p2,
            // z of b as it came.
            {"no w, horizontal", 0.0, 0.0, {1, 2, 0}, {10, 4, 0}, {1, 2, 0}, {0, 0, 7}, {10, 2, 7}},
            {"no w, vertical",
             kLinearTestPi / 2,
             0.0,
             {1, 2, 0},
             {10, 4, 0},
             {1, 2, 0},
             {0, 0, 7},
             {1, 4, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LinearProbe<KtRotatedDimRecomputor> probe;
        probe.set({}, {}, {}, c.oblique, c.rotation);
        KtGePoint3d a, b = c.bIn, cc, d;
        probe.calculateExtLinePoints(a, b, cc, d, c.p1, c.p2, c.p3);
        expectLinearPoint(a, c.p2);
        expectLinearPoint(b, c.b);
        expectLinearPoint(cc, c.p3);
        expectLinearPoint(d, c.p1);
    }
}

TEST(KtAlignedDimRecomputor, FormattingKeepsTheSplitCodeForTheBuild)
{
    KtDbDimStyleTableRecord style;
    LinearProbe<KtAlignedDimRecomputor> probe;
    probe.set({0, 0, 0}, {10, 0, 0}, {3, 5, 0});
    probe.setLfac(1.0);
    probe.setDimText(L"<>\\X34");
    probe.updateMeasurement(&style);
    KtString text;
    probe.formatMeasurement(text, &style);
    const std::wstring formatted = text.kwszPtr();
    EXPECT_NE(formatted.find(L"\\X34"), std::wstring::npos);
    EXPECT_EQ(formatted.find(L"\\P"), std::wstring::npos);
    EXPECT_NE(formatted.find(L"10"), std::wstring::npos);
}

class KtLinearDimRecomputorTest : public PvDimensionTest
{};

TEST_F(KtLinearDimRecomputorTest, ReadsThePointsObliqueAndJogOfTheDimension)
{
    struct Case
    {
        const char *name;
        bool rotatedKind;
        double oblique;
        double expectedOblique;
    };

    // The rotated kind drops oblique angles beyond 1e10, the aligned kind only beyond 1e17.
    const Case cases[] = {
            {"aligned, plain oblique", false, 0.5, 0.5}, {"aligned, 2e10 kept", false, 2e10, 2e10},
            {"aligned, 1e18 dropped", false, 1e18, 0.0}, {"rotated, plain oblique", true, 0.5, 0.5},
            {"rotated, 2e10 dropped", true, 2e10, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDimension *dimension = nullptr;
        if (c.rotatedKind) {
            auto *rotated = new KtDbRotatedDimension(0.25, {0, 0, 0}, {10, 4, 0}, {3, 7, 0},
                                                     nullptr, KtDbObjectId());
            ASSERT_EQ(rotated->setOblique(c.oblique), Tavo::eOk);
            ASSERT_EQ(rotated->setJogSymbolPosition({4, 7, 0}), Tavo::eOk);
            dimension = rotated;
        } else {
            auto *aligned = new KtDbAlignedDimension({0, 0, 0}, {10, 4, 0}, {3, 7, 0}, nullptr,
                                                     KtDbObjectId());
            ASSERT_EQ(aligned->setOblique(c.oblique), Tavo::eOk);
            ASSERT_EQ(aligned->setJogSymbolPosition({4, 7, 0}), Tavo::eOk);
            dimension = aligned;
        }
        std::unique_ptr<KtDbDimension> owner(dimension);
        if (c.rotatedKind) {
            LinearProbe<KtRotatedDimRecomputor> probe;
            probe.getDimParams(dimension);
            EXPECT_NEAR(probe.rotation(), 0.25, kLinearTestTol);
            EXPECT_NEAR(probe.oblique(), c.expectedOblique, kLinearTestTol);
            expectLinearPoint(probe.x2(), {10, 4, 0});
            expectLinearPoint(probe.defPoint(), {3, 7, 0});
            EXPECT_TRUE(probe.jogOn());
            expectLinearPoint(probe.jogPosition(), {4, 7, 0});
            EXPECT_TRUE(probe.jogUserPlaced());
        } else {
            LinearProbe<KtAlignedDimRecomputor> probe;
            probe.getDimParams(dimension);
            EXPECT_NEAR(probe.oblique(), c.expectedOblique, kLinearTestTol);
            expectLinearPoint(probe.x1(), {0, 0, 0});
            expectLinearPoint(probe.x2(), {10, 4, 0});
            expectLinearPoint(probe.defPoint(), {3, 7, 0});
            EXPECT_TRUE(probe.jogOn());
            expectLinearPoint(probe.jogPosition(), {4, 7, 0});
            EXPECT_TRUE(probe.jogUserPlaced());
        }
    }
}

TEST_F(KtLinearDimRecomputorTest, WritesTheDimLinePointBackAndTheJogOnlyWhenShown)
{
    for (bool jog : {false, true}) {
        SCOPED_TRACE(jog ? "with jog" : "without jog");
        KtDbRotatedDimension dimension(0.0, {0, 0, 0}, {10, 4, 0}, {3, 7, 0}, nullptr,
                                       KtDbObjectId());
        if (jog) {
            ASSERT_EQ(dimension.setJogSymbolPosition({4, 7, 0}), Tavo::eOk);
        }
        LinearProbe<KtRotatedDimRecomputor> probe;
        probe.getDimParams(&dimension);
        probe.set({0, 0, 0}, {10, 4, 0}, {10, 7, 0});
        probe.setJogPosition({6, 7, 0});
        probe.setDimParams(&dimension);
        expectLinearPoint(dimension.dimLinePoint(), {10, 7, 0});
        EXPECT_EQ(dimension.jogSymbolOn(), jog);
        expectLinearPoint(dimension.jogSymbolPosition(),
                          jog ? KtGePoint3d(6, 7, 0) : KtGePoint3d(0, 0, 0));

        KtDbAlignedDimension aligned({0, 0, 0}, {10, 0, 0}, {3, 5, 0}, nullptr, KtDbObjectId());
        if (jog) {
            ASSERT_EQ(aligned.setJogSymbolPosition({4, 5, 0}), Tavo::eOk);
        }
        LinearProbe<KtAlignedDimRecomputor> alignedProbe;
        alignedProbe.getDimParams(&aligned);
        alignedProbe.set({0, 0, 0}, {10, 0, 0}, {10, 5, 0});
        alignedProbe.setJogPosition({6, 5, 0});
        alignedProbe.setDimParams(&aligned);
        expectLinearPoint(aligned.dimLinePoint(), {10, 5, 0});
        expectLinearPoint(aligned.jogSymbolPosition(),
                          jog ? KtGePoint3d(6, 5, 0) : KtGePoint3d(0, 0, 0));
    }
}

TEST_F(KtLinearDimRecomputorTest, DimensionLinesLeaveRoomForTheArrowheads)
{
    // A zero-length arrowhead block: the dimension line runs on by DIMASZ + DIMDLE.
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    auto *block = new KtDbBlockTableRecord;
    ASSERT_EQ(block->setName(L"_Oblique"), Tavo::eOk);
    KtDbObjectId oblique;
    ASSERT_EQ(table->add(oblique, block), Tavo::eOk);
    EXPECT_EQ(block->close(), Tavo::eOk);
    EXPECT_EQ(table->close(), Tavo::eOk);

    enum Op { Line, Line1, Line2, Single };

    struct Case
    {
        const char *name;
        Op op;
        bool sah, extendBlk, extendBlk1, extendBlk2, sd1, sd2;
        KtGePoint3d a, b;
        bool drawn;
        KtGePoint3d start, end;
    };

    const KtGePoint3d a(10, 0, 0), b(0, 0, 0);
    // DIMASZ 0.2 and DIMDLE 0.1; u runs from b toward a.
    const Case cases[] = {
            {"line", Line, false, false, false, false, false, false, a, b, true, {0.2, 0, 0}, a},
            {"line, DIMBLK extends",
             Line,
             false,
             true,
             false,
             false,
             false,
             false,
             a,
             b,
             true,
             {-0.1, 0, 0},
             a},
            {"line 1", Line1, false, false, false, false, false, false, a, b, true, {0.2, 0, 0}, a},
            {"line 1, DIMBLK1 extends",
             Line1,
             true,
             false,
             true,
             false,
             false,
             false,
             a,
             b,
             true,
             {-0.1, 0, 0},
             a},
            {"line 1 suppressed",
             Line1,
             false,
             false,
             false,
             false,
             true,
             false,
             a,
             b,
             false,
             {},
             {}},
            {"line 1 of no length",
             Line1,
             false,
             false,
             false,
             false,
             false,
             false,
             a,
             a,
             false,
             {},
             {}},
            {"line 2, DIMBLK2 extends",
             Line2,
             true,
             false,
             false,
             true,
             false,
             false,
             a,
             b,
             true,
             {-0.1, 0, 0},
             a},
            {"line 2 suppressed",
             Line2,
             false,
             false,
             false,
             false,
             false,
             true,
             a,
             b,
             false,
             {},
             {}},
            {"single",
             Single,
             false,
             false,
             false,
             false,
             false,
             false,
             a,
             b,
             true,
             {9.8, 0, 0},
             {0.2, 0, 0}},
            {"single, DIMBLK1 extends",
             Single,
             true,
             false,
             true,
             false,
             false,
             false,
             a,
             b,
             true,
             {10.1, 0, 0},
             {0.2, 0, 0}},
            {"single, DIMBLK extends",
             Single,
             false,
             true,
             false,
             false,
             false,
             false,
             a,
             b,
             true,
             {10.1, 0, 0},
             {-0.1, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDimStyleTableRecord style;
        ASSERT_EQ(style.setDimasz(0.2), Tavo::eOk);
        ASSERT_EQ(style.setDimdle(0.1), Tavo::eOk);
        ASSERT_EQ(style.setDimsah(c.sah), Tavo::eOk);
        ASSERT_EQ(style.setDimblk(c.extendBlk ? oblique : KtDbObjectId()), Tavo::eOk);
        ASSERT_EQ(style.setDimblk1(c.extendBlk1 ? oblique : KtDbObjectId()), Tavo::eOk);
        ASSERT_EQ(style.setDimblk2(c.extendBlk2 ? oblique : KtDbObjectId()), Tavo::eOk);
        ASSERT_EQ(style.setDimsd1(c.sd1), Tavo::eOk);
        ASSERT_EQ(style.setDimsd2(c.sd2), Tavo::eOk);
        LinearProbe<KtAlignedDimRecomputor> probe;
        KtArray<KtDbEntity *> entities;
        long result = 0;
        switch (c.op) {
        case Line:
            probe.buildDimLine(c.a, c.b, entities, &style);
            break;
        case Line1:
            result = probe.buildDimLine1(c.a, c.b, entities, &style);
            break;
        case Line2:
            result = probe.buildDimLine2(c.a, c.b, entities, &style);
            break;
        case Single:
            probe.buildSingleDimLine(c.a, c.b, entities, &style);
            break;
        }
        ASSERT_EQ(entities.length(), c.drawn ? 1 : 0);
        EXPECT_EQ(result == 0, c.drawn);
        if (!c.drawn)
            continue;
        const KtDbLine *line = KtDbLine::cast(entities[0]);
        ASSERT_NE(line, nullptr);
        expectLinearPoint(line->startPoint(), c.start);
        expectLinearPoint(line->endPoint(), c.end);
        delete entities[0];
    }
}
