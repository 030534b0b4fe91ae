// The angular recomputors: the angle text in every angular unit, the measured angle of the
// three-point and the two-line kinds, the wedge a two-line arc point picks, the engines' leg
// directions, and the blocks they build.

#include "Kt2LineAngularDimRecomputor.h"
#include "Kt3PointAngularDimRecomputor.h"
#include "KtDb2LineAngularDimension.h"
#include "KtDb3PointAngularDimension.h"
#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimensionImp.h"
#include "KtDbExtents.h"
#include "KtDbHandle.h"
#include "KtDbLine.h"
#include "KtDbMText.h"
#include "KtDbPoint.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSolid.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "PvDimBlockContents.h"
#include "PvDimensionTestSupport.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Ac3PointAngularRecomputorEngine.h"

namespace {

// Tests give angles in degrees while the recomputors and engines work in radians, so inputs and
// expected values are multiplied by kAngularTestDegree on the way in. For example, 90 degrees
// becomes about 1.5708.
constexpr double kAngularTestPi = 3.14159265358979323846;
constexpr double kAngularTestDegree = kAngularTestPi / 180.0;
constexpr double kAngularTestTol = 1e-9;

// Turns a string without a buffer into an empty std::wstring, so a comparison with L"" also covers
// a text that was never filled.
std::wstring angularTestWide(const KtString &text)
{
    return text.kwszPtr() ? std::wstring(text.kwszPtr()) : std::wstring();
}

/// The angle text of a recomputor without a dimension, with the measurement and the user text
/// the flow would have set.
class AngularTextProbe : public Kt3PointAngularDimRecomputor
{
public:
    // Stands in for the steps that normally run before formatting: it writes the measurement in
    // radians and the user text straight into the inherited fields, then calls formatMeasurement
    // with only a style. An empty user text, the default, gives the measured value alone.
    std::wstring format(const KtDbDimStyleTableRecord &style, double radians,
                        const wchar_t *userText = L"")
    {
        mMeasurement = radians;
        mDimText = userText;
        // The probe is reused for many cases, so the split flag is cleared here. Otherwise a case
        // with \X in its text would leave it set for the next case, and splitX() would report the
        // wrong call.
        mTextSplitX = false;
        KtString text;
        formatMeasurement(text, &style);
        return angularTestWide(text);
    }

    // Reports the flag as the latest format() call left it, so read it after formatting and before
    // the next case.
    bool splitX() const { return mTextSplitX; }
};

/// A three-point recomputor measuring legs in the XY plane.
class ThreePointProbe : public Kt3PointAngularDimRecomputor
{
public:
    // Fills the fields a three-point dimension would supply and runs updateMeasurement without a
    // dimension. For this kind mDefPoint holds the arc point and mCenterPoint the vertex; the
    // two-line probe below uses the same two fields for its second line instead.
    double measure(const KtGePoint3d &center, const KtGePoint3d &leg1, const KtGePoint3d &leg2,
                   const KtGePoint3d &arc, const KtGeVector3d &normal = KtGeVector3d::kZAxis)
    {
        mNormal = normal;
        mCenterPoint = center;
        mXLine1Point = leg1;
        mXLine2Point = leg2;
        mDefPoint = arc;
        updateMeasurement(nullptr);
        return mMeasurement;
    }
};

/// A two-line recomputor with the lines and the arc point of a case.
class TwoLineProbe : public Kt2LineAngularDimRecomputor
{
public:
    // The first line goes from mXLine1Point to mXLine2Point and the second from mCenterPoint to
    // mDefPoint, with the arc point apart in mLineArcPoint. mDefPoint is therefore a line end
    // here, not the arc point as in the three-point kind, and mixing up the two layouts would
    // measure a different angle.
    TwoLineProbe(const KtGePoint3d &s1, const KtGePoint3d &e1, const KtGePoint3d &s2,
                 const KtGePoint3d &e2, const KtGePoint3d &arc,
                 const KtGeVector3d &normal = KtGeVector3d::kZAxis)
    {
        mNormal = normal;
        mXLine1Point = s1;
        mXLine2Point = e1;
        mCenterPoint = s2;
        mDefPoint = e2;
        mLineArcPoint = arc;
    }

    // Measures from the fields set by the constructor, without a dimension. The probe stays usable
    // afterwards, so a test can go on to ask it for the bounding vectors.
    double measure()
    {
        updateMeasurement(nullptr);
        return mMeasurement;
    }
};

// Gives a point in the XY plane at an angle counter-clockwise from the X axis, around the origin.
// angularTestPolar(30.0) is about (8.66, 5, 0). Tests with another vertex add the result to it as
// a vector.
KtGePoint3d angularTestPolar(double degrees, double radius = 10.0)
{
    return KtGePoint3d(radius * std::cos(degrees * kAngularTestDegree),
                       radius * std::sin(degrees * kAngularTestDegree), 0.0);
}

class KtAngularTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime and the predefined classes are set up before the style is made, since the
        // style is itself a database object of one of those classes.
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        style = std::make_unique<KtDbDimStyleTableRecord>();
        // With a tolerance justification of 0 no \A alignment code comes in front of the text,
        // which keeps the expected strings short. UserTextCodes sets other values to bring the
        // code back.
        ASSERT_EQ(style->setDimtolj(0), Tavo::eOk);
        ASSERT_EQ(style->setDimadec(2), Tavo::eOk);
    }

    // Takes degrees and converts them for the probe, so a case can be read in degrees whatever
    // angular unit the style prints.
    std::wstring format(double degrees, const wchar_t *userText = L"")
    {
        return probe.format(*style, degrees * kAngularTestDegree, userText);
    }

    // One style and one probe serve a whole test body, so a setting made in one step still holds
    // in the next unless it is put back. Each test gets a fresh pair from SetUp.
    std::unique_ptr<KtDbDimStyleTableRecord> style;
    AngularTextProbe probe;
};

// The geometry of one arc as KtDbArc reports it, with start and end in radians. It is a copy, so
// it can be checked once the entity is no longer at hand.
struct AngularArc
{
    KtGePoint3d center;
    double radius;
    double start;
    double end;
};

/// What an angular dimension's block holds, copied out in block order.
struct AngularBlock
{
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> lines;
    std::vector<AngularArc> arcs;
    std::vector<KtGePoint3d> points;
    // Texts and textLocations grow together, one entry each per MText, so the same index refers to
    // the same text in both.
    std::vector<std::wstring> texts;
    std::vector<KtGePoint3d> textLocations;
    int arrowheads = 0; // filled triangles and arrowhead blocks
};

/// Angular dimensions in a drawing, built when they are added.
class KtAngularDimBuildTest : public PvDimensionTest
{
protected:
    void SetUp() override
    {
        PvDimensionTest::SetUp();
        // A fatal failure inside a helper ends only that helper. The wrapper ends SetUp as well,
        // so no block is built with a font that failed to load.
        ASSERT_NO_FATAL_FAILURE(useBuiltInFont());
        addStandard();
    }

    /// A style of decimal degrees at no decimals; set changes it before it closes.
    template <typename Set> KtDbObjectId angularStyle(Set set)
    {
        // The counter gives each style of a test its own name, Angular1, Angular2 and so on, so
        // several can live in one drawing.
        const KtDbObjectId id = addStyle((L"Angular" + std::to_wstring(++m_styles)).c_str());
        KtDbDimStyleTableRecord *style = nullptr;
        // The checks here are EXPECT and not ASSERT because the function returns an id, and a
        // fatal gtest assertion can only be used in a function returning void.
        EXPECT_EQ(ktdbOpenObjectAs(id, style, KtDb::kForWrite), Tavo::eOk);
        // These values come before the caller's set, so set can override any of them. Expected
        // numbers elsewhere rest on them: no decimals gives texts such as 90%%d, and the arrow
        // size of 0.18 goes into the arc end computed in SuppressedArcHalvesAndABlankText.
        EXPECT_EQ(style->setDimadec(0), Tavo::eOk);
        EXPECT_EQ(style->setDimtolj(0), Tavo::eOk);
        EXPECT_EQ(style->setDimasz(0.18), Tavo::eOk);
        EXPECT_EQ(style->setDimgap(0.09), Tavo::eOk);
        set(*style);
        // The style is closed before its id is handed out, so the dimension that receives the id
        // can open it when its block is built.
        EXPECT_EQ(style->close(), Tavo::eOk);
        return id;
    }

    KtDbObjectId angularStyle()
    {
        return angularStyle([](KtDbDimStyleTableRecord &) {});
    }

    // Sorts the entities of the dimension's block by type while keeping block order within each
    // list. Tests index into points, so this order is part of what they check.
    AngularBlock contents(const KtDbObjectId &id)
    {
        AngularBlock out;
        pvVisitDimBlock(open(id, KtDb::kForRead), [&out](KtDbEntity *entity) {
            if (auto *line = KtDbLine::cast(entity)) {
                out.lines.emplace_back(line->startPoint(), line->endPoint());
            } else if (auto *arc = KtDbArc::cast(entity)) {
                out.arcs.push_back(
                        {arc->center(), arc->radius(), arc->startAngle(), arc->endAngle()});
            } else if (auto *point = KtDbPoint::cast(entity)) {
                out.points.push_back(point->position());
            } else if (auto *text = KtDbMText::cast(entity)) {
                // The contents come back in a buffer the caller has to free. The string is copied
                // first, and a null result is stored as an empty text, so it still counts as a
                // text in the block.
                wchar_t *contents = text->contents();
                out.texts.emplace_back(contents ? contents : L"");
                void *buffer = contents;
                // The buffer goes through a void pointer variable because the release function
                // takes it in that form. The contents pointer must not be used after this call.
                ktutDelBuffer(buffer);
                out.textLocations.push_back(text->location());
            } else if (KtDbSolid::cast(entity) != nullptr
                       || KtDbBlockReference::cast(entity) != nullptr) {
                // An arrowhead may be drawn as a filled solid or as an inserted block, so both
                // count as one and tests need not depend on the way it is drawn.
                ++out.arrowheads;
            }
        });
        return out;
    }

    double measurementOf(const KtDbObjectId &id)
    {
        KtDbDimension *dimension = open(id, KtDb::kForRead);
        // Starts at a value no angle can have, so a failed call cannot pass for a real measurement
        // in the comparison that follows.
        double value = -1.0;
        EXPECT_EQ(dimension->measurement(value), Tavo::eOk);
        EXPECT_EQ(dimension->close(), Tavo::eOk);
        return value;
    }

private:
    int m_styles = 0;
};

// Compares by distance and prints both points on failure, because a bare distance would not tell
// which coordinate is off.
void angularExpectNear(const KtGePoint3d &actual, const KtGePoint3d &expected)
{
    EXPECT_LE(actual.distanceTo(expected), 1e-9)
            << actual.x << "," << actual.y << "," << actual.z << " expected " << expected.x << ","
            << expected.y << "," << expected.z;
}

} // namespace

TEST_F(KtAngularTextTest, EachAngularUnitWithItsPrecisionAndZeroSuppression)
{
    // Unit 0 is decimal degrees, 1 degrees with minutes and seconds, 2 gradians, 3 radians and 4
    // surveyor's units; zin 1 drops the leading zero and 2 the trailing ones. Under unit 1 the
    // precision picks the smallest part shown: 45.5125 degrees is 45 degrees 30.75 minutes, so
    // precision 2 rounds to 31' while precision 4 shows 30'45". 59.9999 degrees is 59 degrees 59'
    // 59.64", which rounds up through both smaller parts to 60%%d0'0".
    const struct
    {
        const char *name;
        short unit;
        short precision;
        short zin;
        double degrees;
        const wchar_t *expected;
    } cases[] = {
            {"decimal degrees", 0, 2, 0, 45.5, L"45.50%%d"},
            {"trailing zeros suppressed", 0, 2, 2, 30.0, L"30%%d"},
            {"leading zero suppressed", 0, 2, 1, 0.5, L".50%%d"},
            {"surveyor's units as degrees", 4, 1, 0, 12.25, L"12.3%%d"},
            {"seconds", 1, 4, 0, 45.5125, L"45%%d30'45\""},
            {"minutes round up", 1, 2, 0, 45.5125, L"45%%d31'"},
            {"a carry into the next degree", 1, 4, 0, 59.9999, L"60%%d0'0\""},
            {"whole degrees round", 1, 0, 0, 29.99, L"30%%d"},
            {"seconds with decimals", 1, 6, 0, 45.5125, L"45%%d30'45.00\""},
            {"zero suppression has no say in seconds", 1, 4, 3, 10.0, L"10%%d0'0\""},
            {"gradians", 2, 2, 0, 90.0, L"100.00g"},
            {"radians", 3, 2, 0, 45.0, L"0.79r"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets all three variables, so the order of the cases has no effect on the
        // results.
        ASSERT_EQ(style->setDimaunit(c.unit), Tavo::eOk);
        ASSERT_EQ(style->setDimadec(c.precision), Tavo::eOk);
        ASSERT_EQ(style->setDimazin(c.zin), Tavo::eOk);
        EXPECT_EQ(format(c.degrees), c.expected);
    }

    // Limits far beyond any angle still give a text.
    ASSERT_EQ(style->setDimaunit(1), Tavo::eOk);
    ASSERT_EQ(style->setDimadec(0), Tavo::eOk);
    ASSERT_EQ(style->setDimlim(true), Tavo::eOk);
    // The upper limit would be about 1e300 degrees, yet the text stops at 1 followed by 15 zeros,
    // so the formatter has to bound the value before turning it into digits. No lower tolerance is
    // set, so the lower limit stays at 10.
    ASSERT_EQ(style->setDimtp(1e300), Tavo::eOk);
    EXPECT_EQ(format(10.0), L"\\S1000000000000000%%d^10%%d;");
    ASSERT_EQ(style->setDimlim(false), Tavo::eOk);

    // A unit no style accepts gives no text.
    KtString text = L"old";
    // Calls the formatter directly with unit 7. The string holds "old" beforehand to show that it
    // is emptied, and not merely left as it was, when the unit is unknown.
    probe.formatDimStr(text, 1.0, 7, 2, 0.0, 0, L'.', 0, false, false, 1.0);
    EXPECT_EQ(angularTestWide(text), L"");
}

TEST_F(KtAngularTextTest, PrecisionSeparatorAndTemplateOfTheStyle)
{
    // DIMADEC -1 takes the linear precision.
    ASSERT_EQ(style->setDimadec(-1), Tavo::eOk);
    // DIMDEC 3 gives three decimals here, 45.500. With DIMADEC at 2 again the linear precision no
    // longer counts, as the next texts show with two.
    ASSERT_EQ(style->setDimdec(3), Tavo::eOk);
    EXPECT_EQ(format(45.5), L"45.500%%d");
    ASSERT_EQ(style->setDimadec(2), Tavo::eOk);

    // The separator of the style replaces the point in angles too, so 45.50 reads 45,50.
    ASSERT_EQ(style->setDimdsep(L','), Tavo::eOk);
    EXPECT_EQ(format(45.5), L"45,50%%d");
    ASSERT_EQ(style->setDimdsep(L'.'), Tavo::eOk);

    // Alternate units have no angular form.
    ASSERT_EQ(style->setDimalt(true), Tavo::eOk);
    // The text is the same as without alternate units: nothing in brackets is added, although
    // DIMALT is on.
    EXPECT_EQ(format(45.5), L"45.50%%d");
    ASSERT_EQ(style->setDimalt(false), Tavo::eOk);

    // A template ending in the split code loses it before use.
    ASSERT_EQ(style->setDimpost(L"~<>\\X"), Tavo::eOk);
    EXPECT_EQ(format(45.5), L"~45.50%%d");
    // The split code at the end of the template is taken off, so it must not set the flag either.
    // In the user's own text the same code does set it, as UserTextCodes shows.
    EXPECT_FALSE(probe.splitX());
    ASSERT_EQ(style->setDimpost(L""), Tavo::eOk);
}

TEST_F(KtAngularTextTest, TolerancesAreGivenInTheAngularUnit)
{
    // Equal upper and lower tolerances merge into a single %%p part, and the unit mark follows
    // both the value and the tolerance.
    ASSERT_EQ(style->setDimtol(true), Tavo::eOk);
    ASSERT_EQ(style->setDimtp(1.0), Tavo::eOk);
    ASSERT_EQ(style->setDimtm(1.0), Tavo::eOk);
    EXPECT_EQ(format(45.5), L"45.50%%d%%p1.00%%d");
    // The tolerance is a number in the unit shown and is not converted from degrees: 90 degrees
    // becomes 100 gradians, but the tolerance of 1 stays 1.00g, where a conversion would have
    // given 1.11g.
    ASSERT_EQ(style->setDimaunit(2), Tavo::eOk);
    EXPECT_EQ(format(90.0), L"100.00g%%p1.00g");
    // Radians take the values as they are.
    ASSERT_EQ(style->setDimaunit(3), Tavo::eOk);
    EXPECT_EQ(format(90.0), L"1.57r%%p1.00r");
    ASSERT_EQ(style->setDimtol(false), Tavo::eOk);

    // The tolerances of 1 set above still apply. Under DIMLIM they are added to and taken from the
    // value, so 45 gives 46 over 44, stacked by \S with the upper limit first.
    ASSERT_EQ(style->setDimaunit(0), Tavo::eOk);
    ASSERT_EQ(style->setDimlim(true), Tavo::eOk);
    ASSERT_EQ(style->setDimtfac(1.0), Tavo::eOk);
    EXPECT_EQ(format(45.0), L"\\S46.00%%d^44.00%%d;");
}

TEST_F(KtAngularTextTest, UserTextCodes)
{
    // The alignment code carries the value of tolj: 1 gives \A1;. A text that already begins with
    // the same code does not get it twice, while tolj 2 against \A1; keeps both, the user's code
    // first. \X becomes \P in the text and is reported through the split flag, and %%u in either
    // case becomes \L.
    const struct
    {
        const char *name;
        unsigned char tolj;
        const wchar_t *user;
        const wchar_t *expected;
        bool split;
    } cases[] = {
            {"the value in the user's text", 0, L"A <> B", L"A 45.50%%d B", false},
            {"the alignment code in front", 1, L"", L"\\A1;45.50%%d", false},
            {"the alignment code once", 1, L"\\A1;<>", L"\\A1;45.50%%d", false},
            {"another alignment code kept", 2, L"\\A1;<>", L"\\A1;\\A2;45.50%%d", false},
            {"plain text split", 0, L"up\\Xdown", L"up\\Pdown", true},
            {"the value split", 0, L"<>\\Xdown", L"45.50%%d\\Pdown", true},
            {"underline", 0, L"%%u<>", L"\\L45.50%%d", false},
            {"upper-case underline", 0, L"%%U<>", L"\\L45.50%%d", false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(style->setDimtolj(c.tolj), Tavo::eOk);
        EXPECT_EQ(format(45.5, c.user), c.expected);
        // Has to follow the format() call, which clears the flag and sets it again for this text.
        EXPECT_EQ(probe.splitX(), c.split);
    }
}

// The angle is 90 degrees in all four wedges here, so the measurement alone cannot show which one
// was picked. The direction and order of the bounding vectors do that.
TEST(KtTwoLineAngularRecomputor, TheArcPointPicksOneOfTheFourWedges)
{
    // Lines crossing at right angles at (1,2): the first along X, the second along Y.
    const KtGePoint3d s1(-9, 2, 0), e1(11, 2, 0), s2(1, -8, 0), e2(1, 12, 0);

    // Bound1 and bound2 run counter-clockwise around the arc point. In the second quadrant, for
    // instance, the wedge goes from +Y to -X, so the vector on the second line comes first.
    const struct
    {
        const char *name;
        KtGePoint3d arc;
        KtGeVector3d bound1, bound2;
    } cases[] = {
            {"first quadrant", KtGePoint3d(6, 7, 0), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis},
            {"second quadrant", KtGePoint3d(-4, 7, 0), KtGeVector3d::kYAxis, -KtGeVector3d::kXAxis},
            {"third quadrant", KtGePoint3d(-4, -3, 0), -KtGeVector3d::kXAxis,
             -KtGeVector3d::kYAxis},
            {"fourth quadrant", KtGePoint3d(6, -3, 0), -KtGeVector3d::kYAxis, KtGeVector3d::kXAxis},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TwoLineProbe probe(s1, e1, s2, e2, c.arc);
        EXPECT_NEAR(probe.measure(), kAngularTestPi / 2, kAngularTestTol);
        KtGePoint3d vertex;
        KtGeVector3d v1, v2;
        double radius = 0.0;
        std::int32_t quadrant = -1;
        // All five arguments are results: the vertex, the two bounding vectors, the radius to the
        // arc point and the number of exchanges.
        probe.calculateBoundVecsRad(vertex, v1, v2, radius, quadrant);
        EXPECT_LE(vertex.distanceTo(KtGePoint3d(1, 2, 0)), kAngularTestTol);
        EXPECT_NEAR(radius, c.arc.distanceTo(KtGePoint3d(1, 2, 0)), kAngularTestTol);
        // Counter-clockwise from vector1 to vector2; vector1 on the second line when the
        // number of exchanges is even.
        const KtGeVector3d u1 = v1.normal(), u2 = v2.normal();
        // An even count means vector1 lies along Y, the second line, as in the second and fourth
        // quadrants. In the first and third it lies along X, so the count has to be odd there.
        if (quadrant % 2 == 0) {
            EXPECT_TRUE(u1.isEqualTo(c.bound1) || u1.isEqualTo(c.bound2));
            EXPECT_NEAR(std::fabs(u1.y), 1.0, kAngularTestTol) << "on the second line";
        } else {
            EXPECT_NEAR(std::fabs(u1.x), 1.0, kAngularTestTol) << "on the first line";
        }
        EXPECT_TRUE(u1.isEqualTo(c.bound1)) << u1.x << "," << u1.y;
        EXPECT_TRUE(u2.isEqualTo(c.bound2)) << u2.x << "," << u2.y;
    }
}

TEST(KtTwoLineAngularRecomputor, AnglesBetweenLinesAtThirtyDegrees)
{
    // Both lines start at the origin; the second at 30 degrees.
    const KtGePoint3d s1(0, 0, 0), e1(10, 0, 0), s2(0, 0, 0), e2 = angularTestPolar(30.0);

    const struct
    {
        const char *name;
        double arcDegrees;
        double expected;
    } cases[] = {
            {"acute wedge", 15.0, 30.0},
            {"obtuse wedge", 100.0, 150.0},
            {"opposite acute wedge", 195.0, 30.0},
            {"opposite obtuse wedge", 280.0, 150.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TwoLineProbe probe(s1, e1, s2, e2, angularTestPolar(c.arcDegrees, 4.0));
        EXPECT_NEAR(probe.measure(), c.expected * kAngularTestDegree, kAngularTestTol);
    }

    // Seen from below the plane the picked wedge is the same one.
    const KtGeVector3d down(0, 0, -1);
    // The transform carries the drawing of the plane onto one whose normal points down, and the
    // same normal goes to the probe. If the two differed, counter-clockwise would turn the other
    // way and another wedge could be picked.
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(down);
    auto world = [&](const KtGePoint3d &p) { return KtGePoint3d(p).transformBy(toWorld); };
    TwoLineProbe below(world(s1), world(e1), world(s2), world(e2),
                       world(angularTestPolar(100.0, 4.0)), down);
    EXPECT_NEAR(below.measure(), 150.0 * kAngularTestDegree, kAngularTestTol);
}

TEST(KtTwoLineAngularRecomputor, ParallelLinesTakeTheSharedEndAsVertex)
{
    // Parallel lines have no crossing to use as vertex. The start of the first line serves unless
    // either end of the second coincides with the first line's end, which is then taken.
    const struct
    {
        const char *name;
        KtGePoint3d s2, e2;
        KtGePoint3d vertex;
    } cases[] = {
            {"apart", KtGePoint3d(0, 5, 0), KtGePoint3d(10, 5, 0), KtGePoint3d(0, 0, 0)},
            {"second starts at the first's end", KtGePoint3d(10, 0, 0), KtGePoint3d(20, 0, 0),
             KtGePoint3d(10, 0, 0)},
            {"second ends at the first's end", KtGePoint3d(20, 0, 0), KtGePoint3d(10, 0, 0),
             KtGePoint3d(10, 0, 0)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TwoLineProbe probe(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), c.s2, c.e2,
                           KtGePoint3d(3, 4, 0));
        KtGePoint3d vertex;
        KtGeVector3d v1, v2;
        double radius = 0.0;
        std::int32_t quadrant = 0;
        // The points set by the constructor are enough for this call, so no measurement is made
        // first. The directions are left unchecked, since these lines enclose no wedge.
        probe.calculateBoundVecsRad(vertex, v1, v2, radius, quadrant);
        EXPECT_LE(vertex.distanceTo(c.vertex), kAngularTestTol);
        // The radius follows the chosen vertex: the arc point (3,4) is 5 away from the origin but
        // about 8.06 away from (10,0).
        EXPECT_NEAR(radius, vertex.distanceTo(KtGePoint3d(3, 4, 0)), kAngularTestTol);
    }
}

TEST(KtThreePointAngularRecomputor, MeasuresTheAngleThroughTheArcPoint)
{
    const KtGePoint3d center(2, 3, 0);
    // Places points by angle and distance around a centre off the origin, so a calculation that
    // forgot to subtract the vertex would fail.
    auto at = [&](double degrees, double radius) {
        return center + angularTestPolar(degrees, radius).asVector();
    };

    // The legs have lengths 10 and 5 and the arc point lies at 3, since only directions should
    // count. At 225 degrees the arc point is outside the 0 to 90 sector, so the angle is measured
    // the long way round, 360 - 90 = 270. A single leg on the vertex gives 90 whether the arc
    // point is at 60 or at 30 degrees, and with both there no direction is left and the result is
    // 0.
    const struct
    {
        const char *name;
        KtGePoint3d leg1, leg2, arc;
        double expected;
    } cases[] = {
            {"inside the smaller angle", at(0, 10), at(90, 5), at(45, 3), 90.0},
            {"legs given the other way round", at(90, 5), at(0, 10), at(45, 3), 90.0},
            {"reflex angle", at(0, 10), at(90, 5), at(225, 3), 270.0},
            // A leg on the vertex is the other leg turned toward the arc point.
            {"second leg on the vertex", at(0, 10), center, at(60, 3), 90.0},
            {"first leg on the vertex", center, at(0, 10), at(30, 3), 90.0},
            {"both legs on the vertex", center, center, at(30, 3), 0.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ThreePointProbe probe;
        EXPECT_NEAR(probe.measure(center, c.leg1, c.leg2, c.arc), c.expected * kAngularTestDegree,
                    kAngularTestTol);
    }

    // Elevated and seen from below: the same angle.
    const KtGeVector3d down(0, 0, -1);
    const KtGeMatrix3d toWorld = KtGeMatrix3d::planeToWorld(down);
    auto world = [&](const KtGePoint3d &p) {
        // Raises the points to 7 along the normal before the transform, so the angle must come
        // from the positions within the plane and not from their height.
        return KtGePoint3d(p.x, p.y, 7.0).transformBy(toWorld);
    };
    ThreePointProbe below;
    EXPECT_NEAR(below.measure(world(center), world(at(0, 10)), world(at(90, 5)), world(at(225, 3)),
                              down),
                270.0 * kAngularTestDegree, kAngularTestTol);
}

TEST(KtAngularEngines, ThreePointArcGeometry)
{
    // Legs at 0 and 90 degrees with the arc point on the far side: the reflex sweep, its middle
    // opposite the bisector of the legs.
    Ac3PointAngularRecomputorEngine engine;
    // These four points are all the input the engine needs here. calcExtLinePoints derives the
    // radius from the centre and the arc point, and from that the ends, the sweep and the middle
    // of the arc.
    engine.mCenter = KtGePoint3d(0, 0, 0);
    engine.mDefPoint1 = KtGePoint3d(10, 0, 0);
    engine.mDefPoint2 = KtGePoint3d(0, 5, 0);
    engine.mArcPoint = angularTestPolar(225.0, 4.0);
    engine.calcExtLinePoints();
    // The sweep starts at 90 degrees, passes 225 and ends at 360, which makes 270. Its middle is
    // 90 + 135 = 225 degrees, so in this case it falls on the arc point itself.
    EXPECT_NEAR(engine.mSweepAngle, 1.5 * kAngularTestPi, kAngularTestTol);
    EXPECT_NEAR(engine.mRadius, 4.0, kAngularTestTol);
    EXPECT_LE(engine.mArcCenter.distanceTo(engine.mCenter), kAngularTestTol);
    // Counter-clockwise through the arc point the sweep runs from the second leg to the first.
    EXPECT_LE(engine.mDimLineStart.distanceTo(KtGePoint3d(0, 4, 0)), kAngularTestTol);
    EXPECT_LE(engine.mDimLineEnd.distanceTo(KtGePoint3d(4, 0, 0)), kAngularTestTol);
    EXPECT_LE(engine.mArcMidPoint.distanceTo(angularTestPolar(225.0, 4.0)), kAngularTestTol);
    // The arrow tips coincide with the ends of the arc, in the same order, so after a reflex sweep
    // the first arrow belongs to the second leg.
    EXPECT_LE(engine.mArrow1Point.distanceTo(engine.mDimLineStart), kAngularTestTol);
    EXPECT_LE(engine.mArrow2Point.distanceTo(engine.mDimLineEnd), kAngularTestTol);

    // Opposite legs: the middle stands square to the line joining the origins.
    Ac3PointAngularRecomputorEngine straight;
    straight.mCenter = KtGePoint3d(0, 0, 0);
    straight.mDefPoint1 = KtGePoint3d(10, 0, 0);
    straight.mDefPoint2 = KtGePoint3d(-10, 0, 0);
    straight.mArcPoint = KtGePoint3d(0, 3, 0);
    straight.calcExtLinePoints();
    EXPECT_NEAR(straight.mSweepAngle, kAngularTestPi, kAngularTestTol);
    EXPECT_LE(straight.mArcMidPoint.distanceTo(KtGePoint3d(0, 3, 0)), kAngularTestTol);
}

TEST(KtAngularEngines, TwoLinePointsSwapWhenTheArcPointIsOutsideTheSweep)
{
    // Sets by hand what calcDimPoints reads and returns the engine by value, so both cases start
    // from the same state and differ only in the arc point.
    auto prepared = [](const KtGePoint3d &arc) {
        Ac2LineAngularRecomputorEngine engine;
        engine.mCenter = KtGePoint3d(0, 0, 0);
        engine.mArcPoint = arc;
        // The radius is given and not taken from the arc point, which is only about 4.24 from the
        // centre. The middle of the arc is expected at 5, so the arc point serves just to choose
        // the side.
        engine.mRadius = 5.0;
        engine.mDefPoint1 = KtGePoint3d(10, 0, 0);
        engine.mDefPoint2 = KtGePoint3d(0, 0, 0); // on the vertex: the arc end gives the line
        engine.mDimLineStart = KtGePoint3d(5, 0, 0);
        engine.mDimLineEnd = KtGePoint3d(0, 5, 0);
        engine.mStartAngle = 0.0;
        engine.mEndAngle = kAngularTestPi / 2;
        // The two flags differ on purpose: with equal values an exchange could not be seen.
        engine.mDrawExtLine1 = false;
        engine.mDrawExtLine2 = true;
        engine.calcDimPoints();
        return engine;
    };

    const Ac2LineAngularRecomputorEngine inside = prepared(KtGePoint3d(3, 3, 0));
    // The arc point stands at 45 degrees, within the 0 to 90 degrees between the lines, so start
    // and end stay as they are.
    EXPECT_FALSE(inside.mExtLinesSwapped);
    EXPECT_NEAR(inside.mSweepAngle, kAngularTestPi / 2, kAngularTestTol);
    EXPECT_TRUE(inside.mExtLine2Dir.isEqualTo(KtGeVector3d::kYAxis));
    EXPECT_NEAR(inside.mXLine1Radius, 2.5, kAngularTestTol);
    EXPECT_LE(inside.mArcMidPoint.distanceTo(angularTestPolar(45.0, 5.0)), kAngularTestTol);
    EXPECT_TRUE(inside.mMidDir.isEqualTo(angularTestPolar(45.0, 1.0).asVector()));

    // Clockwise of the first line: everything of the two lines is exchanged.
    const Ac2LineAngularRecomputorEngine outside = prepared(KtGePoint3d(3, -3, 0));
    // At -45 degrees the arc point is outside 0 to 90. After the exchange the arc starts at 90
    // degrees and ends at 0, and a full turn is added to the negative difference: 0 - 90 + 360 =
    // 270.
    EXPECT_TRUE(outside.mExtLinesSwapped);
    EXPECT_TRUE(outside.mDrawExtLine1);
    EXPECT_FALSE(outside.mDrawExtLine2);
    EXPECT_LE(outside.mDimLineStart.distanceTo(KtGePoint3d(0, 5, 0)), kAngularTestTol);
    EXPECT_NEAR(outside.mStartAngle, kAngularTestPi / 2, kAngularTestTol);
    EXPECT_NEAR(outside.mEndAngle, 0.0, kAngularTestTol);
    EXPECT_NEAR(outside.mSweepAngle, 1.5 * kAngularTestPi, kAngularTestTol);
}

// The first line is a single point and so has no direction from which to form an angle. Building
// still succeeds, but the block gets only the points.
TEST_F(KtAngularDimBuildTest, ALineWithoutLengthKeepsOnlyTheDefinitionPoints)
{
    const KtGePoint3d s1(0, 0, 0), e1(0, 0, 0), s2(1, 1, 0), e2(5, 3, 0), arc(3, 0, 0);
    const KtDbObjectId id = appendToModelSpace(
            new KtDb2LineAngularDimension(s1, e1, s2, e2, arc, nullptr, angularStyle()));
    const AngularBlock block = contents(id);
    EXPECT_TRUE(block.lines.empty());
    EXPECT_TRUE(block.arcs.empty());
    EXPECT_TRUE(block.texts.empty());
    EXPECT_EQ(block.arrowheads, 0);
    // Fatal, because the loop below indexes five entries and would otherwise read past the end of
    // a shorter list.
    ASSERT_EQ(block.points.size(), 5u);
    // The order within the block is fixed: the arc point first, then the start of the second line,
    // both ends of the first line and finally the end of the second.
    const KtGePoint3d order[5] = {arc, s2, s1, e1, e2};
    for (int i = 0; i < 5; ++i)
        angularExpectNear(block.points[i], order[i]);
}

TEST_F(KtAngularDimBuildTest, ThreePointBlockHasItsLegsArcArrowheadsTextAndPoints)
{
    // Legs along X and Y from (1,1), the arc at radius 6.
    const KtGePoint3d center(1, 1, 0), leg1(11, 1, 0), leg2(1, 11, 0);

    const struct
    {
        const char *name;
        KtGePoint3d arc;
        double radians;
        const wchar_t *text;
    } cases[] = {
            {"right angle", center + angularTestPolar(45.0, 6.0).asVector(), kAngularTestPi / 2,
             L"90%%d"},
            {"reflex angle", center + angularTestPolar(225.0, 6.0).asVector(), 1.5 * kAngularTestPi,
             L"270%%d"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The block is built as the dimension is added, so measurement and contents can be read
        // straight after without asking for a rebuild.
        const KtDbObjectId id = appendToModelSpace(
                new KtDb3PointAngularDimension(center, leg1, leg2, c.arc, nullptr, angularStyle()));
        EXPECT_NEAR(measurementOf(id), c.radians, kAngularTestTol);
        const AngularBlock block = contents(id);

        ASSERT_EQ(block.texts.size(), 1u);
        EXPECT_EQ(block.texts[0], c.text);
        EXPECT_EQ(block.arrowheads, 2);
        // The two extension lines, one on each leg (in sweep order, so the reflex angle
        // starts on the second leg).
        ASSERT_EQ(block.lines.size(), 2u);
        // A line counts only if both its ends lie on the leg. Expecting one of each rules out two
        // extension lines on the same leg, which the count of two alone would let through.
        int onX = 0, onY = 0;
        for (const auto &line : block.lines) {
            onX += std::fabs(line.first.y - 1.0) < kAngularTestTol
                   && std::fabs(line.second.y - 1.0) < kAngularTestTol;
            onY += std::fabs(line.first.x - 1.0) < kAngularTestTol
                   && std::fabs(line.second.x - 1.0) < kAngularTestTol;
        }
        EXPECT_EQ(onX, 1);
        EXPECT_EQ(onY, 1);
        // Every arc piece lies on the dimension circle.
        ASSERT_FALSE(block.arcs.empty());
        for (const AngularArc &arc : block.arcs) {
            angularExpectNear(arc.center, center);
            EXPECT_NEAR(arc.radius, 6.0, kAngularTestTol);
        }
        // Vertex, the two leg points and the arc point.
        ASSERT_EQ(block.points.size(), 4u);
        angularExpectNear(block.points[0], center);
        angularExpectNear(block.points[3], c.arc);
    }
}

TEST_F(KtAngularDimBuildTest, SuppressedArcHalvesAndABlankText)
{
    const KtGePoint3d center(0, 0, 0), leg1(10, 0, 0), leg2(0, 10, 0);
    const KtGePoint3d arc = angularTestPolar(45.0, 6.0);

    // Both halves suppressed: no arc at all, the arrowheads stay for DIMJUST 0.
    const KtDbObjectId both = appendToModelSpace(new KtDb3PointAngularDimension(
            center, leg1, leg2, arc, nullptr, angularStyle([](auto &style) {
                (void)style.setDimsd1(true);
                (void)style.setDimsd2(true);
            })));
    AngularBlock block = contents(both);
    // Suppressing the halves concerns only the arc here: the text is still placed.
    EXPECT_TRUE(block.arcs.empty());
    EXPECT_EQ(block.texts.size(), 1u);

    // The first half suppressed around inside text: one arc from the text to the second
    // arrowhead, whose base it reaches.
    const KtDbObjectId first = appendToModelSpace(new KtDb3PointAngularDimension(
            center, leg1, leg2, arc, nullptr,
            angularStyle([](auto &style) { (void)style.setDimsd1(true); })));
    block = contents(first);
    ASSERT_EQ(block.arcs.size(), 1u);
    // The angle covered by a chord of arrow length 0.18 on the circle of radius 6, by the law of
    // cosines: acos(1 - 0.0324 / 72) is about 0.03 radians, or 1.7 degrees. The arc stops there,
    // at about 88.3 degrees, so it meets the base of the arrowhead instead of running under it.
    const double arrowAngle = std::acos(1.0 - 0.18 * 0.18 / (2.0 * 36.0));
    // The text sits around the middle of the 90 degree sweep, so the remaining half has to begin
    // past 45 degrees.
    EXPECT_GT(block.arcs[0].start, kAngularTestPi / 4);
    EXPECT_NEAR(block.arcs[0].end, kAngularTestPi / 2 - arrowAngle, 1e-9);
    // The suppressed half has no arrowhead either.
    EXPECT_EQ(block.arrowheads, 1);

    // A text of one blank: no text, the rest drawn.
    const KtDbObjectId blank = appendToModelSpace(
            new KtDb3PointAngularDimension(center, leg1, leg2, arc, L" ", angularStyle()));
    block = contents(blank);
    EXPECT_TRUE(block.texts.empty());
    EXPECT_EQ(block.lines.size(), 2u);
    EXPECT_EQ(block.arrowheads, 2);
    ASSERT_FALSE(block.arcs.empty());
    EXPECT_EQ(block.points.size(), 4u);
}

TEST_F(KtAngularDimBuildTest, DraggedTextTakesTheArcAlong)
{
    const KtGePoint3d center(0, 0, 0), leg1(10, 0, 0), leg2(0, 10, 0);
    const KtDbObjectId id = appendToModelSpace(new KtDb3PointAngularDimension(
            center, leg1, leg2, angularTestPolar(45.0, 6.0), nullptr, angularStyle()));
    {
        KtDbDimension *dimension = open(id, KtDb::kForWrite);
        // The text goes to 80 degrees at radius 8, while the arc point was at 45 degrees and
        // radius 6, so a change in angle and a change in radius can be told apart afterwards.
        ASSERT_EQ(dimension->setTextPosition(angularTestPolar(80.0, 8.0)), Tavo::eOk);
        dimension->useSetTextPosition();
        // The recompute flag is set while the dimension is still open for write, and the checks
        // below read the rebuilt state after the close.
        KtDbDimensionImp::of(dimension)->setRecomputeFlag(true);
        ASSERT_EQ(dimension->close(), Tavo::eOk);
    }
    // The arc now runs at the text's radius; the arc point sits a third into the angle on the
    // side away from the text.
    KtDb3PointAngularDimension *dimension = nullptr;
    // Opened as the three-point class because arcPoint() is wanted, which the general dimension
    // pointer used above does not serve for here.
    ASSERT_EQ(ktdbOpenObjectAs(id, dimension, KtDb::kForRead), Tavo::eOk);
    // The text is nearer the second leg, so the arc point moves to a third of the 90 degrees
    // counted from the first leg, which is 30. Its radius of 8 is that of the text.
    angularExpectNear(dimension->arcPoint(), angularTestPolar(30.0, 8.0));
    // Closed before contents() opens the same dimension again.
    ASSERT_EQ(dimension->close(), Tavo::eOk);
    const AngularBlock block = contents(id);
    ASSERT_FALSE(block.arcs.empty());
    for (const AngularArc &arc : block.arcs)
        EXPECT_NEAR(arc.radius, 8.0, kAngularTestTol);
}

// A two-line dimension needs an extension line only where the arc end lies past the segment it
// refers to. Both segments reach 10 from the vertex, so radius 6 needs none and radius 15 needs
// one on each.
TEST_F(KtAngularDimBuildTest, TwoLineExtensionLinesOnlyBeyondTheLines)
{
    // Segments along X and Y from the origin, 10 long.
    const KtGePoint3d s1(0, 0, 0), e1(10, 0, 0), s2(0, 0, 0), e2(0, 10, 0);

    const struct
    {
        const char *name;
        KtGePoint3d arc;
        std::size_t extensionLines;
    } cases[] = {
            {"arc ends on the segments", angularTestPolar(45.0, 6.0), 0},
            {"arc ends beyond the segments", angularTestPolar(45.0, 15.0), 2},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtDbObjectId id = appendToModelSpace(
                new KtDb2LineAngularDimension(s1, e1, s2, e2, c.arc, nullptr, angularStyle()));
        EXPECT_NEAR(measurementOf(id), kAngularTestPi / 2, kAngularTestTol);
        const AngularBlock block = contents(id);
        ASSERT_EQ(block.texts.size(), 1u);
        EXPECT_EQ(block.texts[0], L"90%%d");
        EXPECT_EQ(block.lines.size(), c.extensionLines);
        // An extension line leaves from the segment end toward the arc end on that line.
        for (const auto &line : block.lines) {
            const bool onX = std::fabs(line.first.y) < kAngularTestTol
                             && std::fabs(line.second.y) < kAngularTestTol;
            const bool onY = std::fabs(line.first.x) < kAngularTestTol
                             && std::fabs(line.second.x) < kAngularTestTol;
            EXPECT_TRUE(onX || onY);
            // The vertex is the origin, so the length of the position vector is the distance from
            // it. Anything under 10 would mean the extension line is drawn over the segment.
            EXPECT_GT(line.first.asVector().length(), 10.0 - kAngularTestTol);
        }
        for (const AngularArc &arc : block.arcs)
            EXPECT_NEAR(arc.radius, c.arc.distanceTo(s1), kAngularTestTol);
        ASSERT_EQ(block.points.size(), 5u);
        angularExpectNear(block.points[0], c.arc);
        angularExpectNear(block.points[1], s2);
        angularExpectNear(block.points[4], e2);
    }

    // At 30 degrees, with the arc point in the obtuse wedge.
    const KtDbObjectId obtuse = appendToModelSpace(
            new KtDb2LineAngularDimension(s1, e1, s1, angularTestPolar(30.0),
                                          angularTestPolar(100.0, 5.0), nullptr, angularStyle()));
    EXPECT_NEAR(measurementOf(obtuse), 150.0 * kAngularTestDegree, kAngularTestTol);
    const AngularBlock block = contents(obtuse);
    ASSERT_EQ(block.texts.size(), 1u);
    EXPECT_EQ(block.texts[0], L"150%%d");
}

// Drawings of the corpus: each angular dimension rebuilt after loading measures and reads as
// the file's own block shows it.
TEST_F(KtAngularDimBuildTest, RealDrawingsRebuildTheirAngles)
{
    const std::string folder = pvCorpusDir() + "/dxf/libredwg/";

    // The measurement 1.884955592153875 is 108 degrees in radians. Where it is negative only the
    // text is compared, which shows whole degrees. One drawing appears twice because it holds one
    // angular dimension of each kind.
    const struct
    {
        const char *file;
        const wchar_t *kind;
        double measurement; // negative: not compared
        const wchar_t *text;
    } cases[] = {
            {"test__test-data__example_2000.dxf", L"AcDb2LineAngularDimension", 1.884955592153875,
             L"108%%d"},
            {"test__test-data__example_2004.dxf", L"AcDb2LineAngularDimension", 1.884955592153875,
             L"108%%d"},
            {"test__test-data__example_2007.dxf", L"AcDb2LineAngularDimension", 1.884955592153875,
             L"108%%d"},
            {"test__test-data__example_2010.dxf", L"AcDb2LineAngularDimension", 1.884955592153875,
             L"108%%d"},
            {"test__test-data__example_2013.dxf", L"AcDb2LineAngularDimension", 1.884955592153875,
             L"108%%d"},
            {"test__test-data__2000__TS1.dxf", L"AcDb3PointAngularDimension", -1.0, L"\\A1;45%%d"},
            {"test__test-data__2000__TS1.dxf", L"AcDb2LineAngularDimension", -1.0, L"\\A1;27%%d"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = folder + c.file;
        // Without the file there is nothing to compare, so the test is skipped and not failed. The
        // skip leaves the whole test, not just this case.
        if (!std::ifstream(path).good())
            GTEST_SKIP() << "no corpus at " << pvCorpusDir();
        KtDbDatabase file(false, true);
        ASSERT_EQ(file.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
        // The host works on the loaded drawing while its dimensions are rebuilt. The fixture's own
        // database is put back at the end of each pass, before this local one is destroyed.
        m_host.setWorkingDatabase(&file);
        int found = 0;
        // Looks for objects by trying each handle below the seed, the next one the drawing would
        // hand out. Handles without an object are simply passed over.
        const std::uint64_t seed = file.handseed().value();
        for (std::uint64_t value = 1; value < seed; ++value) {
            KtDbObjectId id;
            if (file.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull())
                continue;
            KtDbDimension *dimension = nullptr;
            // Opening as a dimension also acts as the filter: an object of any other type fails
            // here and is skipped.
            if (ktdbOpenObjectAs(id, dimension, KtDb::kForWrite) != Tavo::eOk)
                continue;
            // Compares the exact class name, since the open above accepts every kind of dimension.
            // One that is not wanted has to be closed before the loop moves on.
            if (std::wstring(dimension->isA()->name()) != c.kind) {
                (void)dimension->close();
                continue;
            }
            ++found;
            KtDbDimensionImp::of(dimension)->setRecomputeFlag(true);
            // The flag is set and the rebuild is asked for directly, so the text read below comes
            // from the recomputor and not from the block stored in the file.
            EXPECT_EQ(dimension->recomputeDimBlock(true), Tavo::eOk);
            double measured = -1.0;
            EXPECT_EQ(dimension->measurement(measured), Tavo::eOk);
            if (c.measurement >= 0.0) {
                EXPECT_NEAR(measured, c.measurement, 1e-9);
            }
            // Read after the rebuild and before the close, so the id is that of the block the
            // dimension now shows.
            const KtDbObjectId block = dimension->dimBlockId();
            EXPECT_EQ(dimension->close(), Tavo::eOk);
            KtDbBlockTableRecord *record = nullptr;
            ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForRead), Tavo::eOk);
            KtDbBlockTableRecordIterator *it = nullptr;
            ASSERT_EQ(record->newIterator(it), Tavo::eOk);
            std::wstring text;
            for (; !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                if (auto *mtext = KtDbMText::cast(entity)) {
                    wchar_t *contents = mtext->contents();
                    // Keeps the contents of the last MText in the block. A block without one
                    // leaves the string empty, and the comparison then fails.
                    text = contents ? contents : L"";
                    void *buffer = contents;
                    ktutDelBuffer(buffer);
                }
                (void)entity->close();
            }
            // The iterator belongs to the caller and is deleted while the record it walks is still
            // open.
            delete it;
            (void)record->close();
            EXPECT_EQ(text, c.text);
        }
        // Guards against a loop that matched nothing, in which case none of the checks inside it
        // would have run.
        EXPECT_EQ(found, 1);
        m_host.setWorkingDatabase(db.get());
    }
}

TEST_F(KtAngularDimBuildTest, DrawnDirectlyWithoutDefinitionPoints)
{
    const KtDbObjectId id = appendToModelSpace(new KtDb3PointAngularDimension(
            KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(0, 10, 0),
            angularTestPolar(45.0, 6.0), nullptr, angularStyle()));
    KtDbDimension *dimension = open(id, KtDb::kForRead);
    // The caller owns the recomputor it creates, hence the unique_ptr. The dimension stays open
    // for as long as the recomputor is in use.
    std::unique_ptr<KtDimRecomputor> recomputor(
            KtDbDimensionImp::of(dimension)->createRecomputor());
    ASSERT_NE(recomputor, nullptr);
    // One recomputor serves both passes, so this also checks that nothing from the block pass
    // leaks into the direct one.
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct" : "block");
        KtArray<KtDbEntity *> entities;
        ASSERT_EQ(recomputor->recomputeForBuildBlock(entities, direct), Tavo::eOk);
        int points = 0;
        for (int i = 0; i < entities.length(); ++i) {
            points += KtDbPoint::cast(entities[i]) != nullptr;
            // The entities are handed over to the caller and belong to no database, so they are
            // deleted here, after the cast has looked at their type.
            delete entities[i];
        }
        // For a block the four points are the vertex, the two leg points and the arc point; drawn
        // directly, none of them is made.
        EXPECT_EQ(points, direct ? 0 : 4);
    }
    EXPECT_EQ(dimension->close(), Tavo::eOk);
}

TEST_F(KtAngularDimBuildTest, ArrowheadsThatDoNotFitAreDroppedUnderDimsoxd)
{
    // A 5 degree angle at radius 2: the arc is shorter than the two arrowheads.
    const KtGePoint3d center(0, 0, 0), leg1(10, 0, 0), leg2 = angularTestPolar(5.0);
    // The arc is 2 times 0.0873 radians, about 0.17 long, while two arrowheads of 0.18 need 0.36.
    const KtGePoint3d arc = angularTestPolar(2.5, 2.0);
    for (const bool soxd : {false, true}) {
        SCOPED_TRACE(soxd ? "DIMSOXD on" : "DIMSOXD off");
        const KtDbObjectId id = appendToModelSpace(new KtDb3PointAngularDimension(
                center, leg1, leg2, arc, nullptr,
                angularStyle([soxd](auto &style) { (void)style.setDimsoxd(soxd); })));
        const AngularBlock block = contents(id);
        // With the variable off the arrowheads are still drawn, although there is no room between
        // the legs. The text appears in both cases.
        EXPECT_EQ(block.arrowheads, soxd ? 0 : 2);
        EXPECT_EQ(block.texts.size(), 1u);
    }
}

TEST(KtAngularEngines, TwoLineTextOverAnExtensionLineLeansInwardBeyondTheRadius)
{
    // Justification 3 places the text over the start of the arc and 4 over its end. The distance
    // is held against the radius of 5: at 3 the text moves outward from the arc end, at 8 it moves
    // inward, toward the centre.
    const struct
    {
        const char *name;
        std::uint16_t just;
        double justDistance;
        KtGePoint3d end; // the arc end the text stands over
        double side;     // +1 outward from the centre, -1 inward
    } cases[] = {
            {"first line, inside the radius", 3, 3.0, KtGePoint3d(5, 0, 0), 1.0},
            {"first line, beyond the radius", 3, 8.0, KtGePoint3d(5, 0, 0), -1.0},
            {"second line", 4, 3.0, KtGePoint3d(0, 5, 0), 1.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Ac2LineAngularRecomputorEngine engine;
        engine.setTextParams(c.just, 0, 0.0);
        engine.mArcCenter = KtGePoint3d(0, 0, 0);
        engine.mRadius = 5.0;
        engine.mDimLineStart = KtGePoint3d(5, 0, 0);
        engine.mDimLineEnd = KtGePoint3d(0, 5, 0);
        engine.mDimJustDistance = c.justDistance;
        // A position off both lines, in the middle of the extents given next, so a text that was
        // not moved would fail the comparison.
        engine.mTextPosition = KtGePoint3d(3, 3, 0);
        engine.mTextExtents = KtDbExtents(KtGePoint3d(2, 2.9, 0), KtGePoint3d(4, 3.1, 0));
        const double dimexe = 0.5;
        engine.adjustTextByHor(dimexe);
        // Half the text width plus the extension past the arc puts the near edge of the text clear
        // of the extension line's end. The width is asked of the engine itself, so the test
        // follows its way of measuring.
        const double offset = engine.textWidth(true) / 2.0 + dimexe;
        const KtGeVector3d outward = c.end.asVector().normal();
        // The side factor turns the offset along the line from the centre through the arc end:
        // positive adds to the radius, negative takes away from it.
        angularExpectNear(engine.mTextPosition, c.end + c.side * offset * outward);
        // The text stands over an extension line and not in the arc, so the arc stays in one
        // piece.
        EXPECT_EQ(engine.mDimLineParts, 1);
    }
}
