/*
 * Checks how OrelUnitsFormatter turns lengths, angles, points, colors and integers into text and
 * back. The static forms, reached through the alias F, get units, precision and flags as
 * arguments, so their tests need no drawing. The member forms take these settings from the header
 * of the host's working database, which the OrelUnitsFormatterDrawing fixture provides and one
 * test leaves out on purpose. Angles are passed in radians, and lengths in feet-and-inches units
 * count inches. Most tests walk a table of cases, and many fill the output with a marker value
 * first, so that what a refused call does to it can be seen.
 */
#include "OrelUnitsFormatter.h"

#include "PvAppBaseCommaLocale.h"
#include "PvDbTestHost.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "OrelAngleText.h"
#include "OrelRealText.h"
#include "OrelUnitsTestDrawing.h"

namespace {

// Expected angles are built from this constant, so comparisons after a conversion allow a small
// tolerance instead of asking for identical bits.
const double kUnitsPi = 3.141592653589793;
using F = OrelUnitsFormatter;

// Turns degrees into the radians the formatter works in, both for inputs and for expected results:
// 45 becomes kUnitsPi / 4.
double unitsDegrees(double value)
{
    return value * kUnitsPi / 180.0;
}

// Formats one length and returns the text for comparison. The status check is an EXPECT, so a
// failing call still returns its text, and "untouched" then shows that nothing was written.
std::wstring unitsLengthText(double value, int units, int precision, int zeroFlags, int unitMode)
{
    TgString text(L"untouched");
    EXPECT_EQ(F::formatL(text, value, units, precision, zeroFlags, unitMode), RTNORM);
    return text.c_str();
}

// The angle counterpart of unitsLengthText. The defaults stand for no zero suppression and no
// blanks in a bearing, so the calls name these two only when they matter.
std::wstring unitsAngleText(double angle, int units, int precision, int zeroFlags = 0,
                            int blanks = 0)
{
    TgString text(L"untouched");
    EXPECT_EQ(F::formatA(text, angle, units, precision, zeroFlags, blanks), RTNORM);
    return text.c_str();
}

// One text to read. The value counts only when the status is RTNORM; what a refused text leaves in
// the output differs between lengths and angles, so each test decides that itself.
struct UnitsParseCase
{
    const wchar_t *text;
    int status;
    double value;
};

/// A working drawing whose header the test sets.
class OrelUnitsFormatterDrawing : public OrelUnitsTestDrawing
{
protected:
    // Gets its settings from the drawing at the time of a call, so a test can change vars() after
    // the fixture has been built.
    OrelUnitsFormatter m_formatter;
};

} // namespace

// Each row is formatted twice, once per unit mode. The mode moves the dash: 66.5 is 5 * 12 + 6.5,
// shown as 5'-6 1/2" in mode 0 and typed as 5'6-1/2" in mode 1, where no blank may split the text.
TEST(OrelUnitsFormatter, FormatL)
{
    struct Case
    {
        const char *name;
        double value;
        int units;
        // Counts decimal places for decimal, scientific and engineering units. For architectural
        // and fractional units it is a power of two for the finest denominator: 8 allows 1/256, so
        // 3.00390625 shows as 3 1/256.
        int precision;
        // A sum of bits: 1 drops zero feet, 2 drops zero inches, 4 drops a leading zero and 8
        // drops trailing zeros. With 12, 0.500 becomes .5, while a plain 0 still keeps its one
        // digit.
        int zeroFlags;
        const wchar_t *display; // unit mode 0
        const wchar_t *input;   // unit mode 1
    };

    // The rows also pin where a notation gives way: 1e16 in decimal and 3e10 in engineering units
    // come out in scientific form. Rounding happens before the split into parts, so 11.99 in
    // sixteenths is 191.84, rounds to 192 and becomes one foot instead of 12 inches.
    const Case cases[] = {
            {"decimal", 12, F::kDecimal, 2, 0, L"12.00", L"12.00"},
            {"decimal precision 0", 12.75, F::kDecimal, 0, 0, L"13", L"13"},
            {"decimal zeros", 0.5, F::kDecimal, 3, 12, L".5", L".5"},
            {"decimal whole", 2, F::kDecimal, 3, 12, L"2", L"2"},
            {"decimal zero", 0, F::kDecimal, 3, 12, L"0", L"0"},
            {"scientific", 12.5, F::kScientific, 4, 0, L"1.2500E+01", L"1.2500E+01"},
            {"decimal beyond its limit", 1e16, F::kDecimal, 2, 0, L"1.00E+16", L"1.00E+16"},
            {"engineering", 66.5, F::kEngineering, 2, 0, L"5'-6.50\"", L"5'6.50\""},
            {"engineering zero feet", 6, F::kEngineering, 2, 0, L"0'-6.00\"", L"0'6.00\""},
            {"engineering no zero feet", 6, F::kEngineering, 2, 1, L"6.00\"", L"6.00\""},
            {"engineering no zero inches", 60, F::kEngineering, 2, 2, L"5'-", L"5'"},
            {"engineering leading zero", 0.5, F::kEngineering, 2, 5, L".50\"", L".50\""},
            {"engineering beyond its limit", 3e10, F::kEngineering, 1, 0, L"3.0E+10", L"3.0E+10"},
            {"architectural", 66.5, F::kArchitectural, 4, 0, L"5'-6 1/2\"", L"5'6-1/2\""},
            {"architectural no zero inches", 60, F::kArchitectural, 4, 2, L"5'-", L"5'"},
            {"architectural zero inches", 60, F::kArchitectural, 4, 0, L"5'-0\"", L"5'0\""},
            {"architectural fine", 3.00390625, F::kArchitectural, 8, 1, L"3 1/256\"", L"3-1/256\""},
            {"fractional", 0.5, F::kFractional, 4, 0, L"0 1/2", L"0-1/2"},
            {"fractional rounds up", 0.99999, F::kFractional, 2, 0, L"1", L"1"},
            {"fractional mixed", 2.25, F::kFractional, 4, 0, L"2 1/4", L"2-1/4"},
            // Inches that round up to a foot are carried into the feet.
            {"engineering carry", 11.999, F::kEngineering, 2, 0, L"1'-0.00\"", L"1'0.00\""},
            {"engineering carry, no zero feet", 23.999, F::kEngineering, 2, 1, L"2'-0.00\"",
             L"2'0.00\""},
            {"architectural carry", 11.99, F::kArchitectural, 4, 0, L"1'-0\"", L"1'0\""},
            // A value that shows as zero has no sign; one that shows otherwise keeps it.
            {"negative zero", -0.004, F::kDecimal, 2, 0, L"0.00", L"0.00"},
            {"negative rounding away", -0.006, F::kDecimal, 2, 0, L"-0.01", L"-0.01"},
            {"negative", -1.5, F::kDecimal, 2, 0, L"-1.50", L"-1.50"},
            {"negative scientific", -0.004, F::kScientific, 2, 0, L"-4.00E-03", L"-4.00E-03"},
            {"negative feet", -18, F::kArchitectural, 0, 0, L"-1'-6\"", L"-1'6\""},
            {"negative fraction", -0.25, F::kFractional, 2, 0, L"-0 1/4", L"-0-1/4"},
            {"precision beyond 30", 0.5, F::kDecimal, 99, 8, L"0.5", L"0.5"},
    };
    for (const Case &c : cases) {
        // The checks on status sit inside the helper, where the source position is the same for
        // each row, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unitsLengthText(c.value, c.units, c.precision, c.zeroFlags, 0), c.display);
        EXPECT_EQ(unitsLengthText(c.value, c.units, c.precision, c.zeroFlags, 1), c.input);
    }
    // Unit codes 0 and 6 lie just outside the accepted ones. A refused call must leave the
    // caller's text as it was.
    TgString text(L"kept");
    EXPECT_EQ(F::formatL(text, 1.0, 0, 2, 0, 0), RTERROR);
    EXPECT_EQ(F::formatL(text, 1.0, 6, 2, 0, 0), RTERROR);
    EXPECT_STREQ(text.c_str(), L"kept");
    // An infinite value cannot be split into feet and inches, so it is written as a word with its
    // sign, whatever the units.
    EXPECT_EQ(unitsLengthText(-INFINITY, F::kArchitectural, 4, 0, 0), L"-INF");
}

// The text alone decides how it is read, as no unit code is passed. Feet count 12 and the sign
// covers the whole text, so -1'6 is -(12 + 6) = -18.
TEST(OrelUnitsFormatter, UnformatL)
{
    // A dash may part feet from inches or inches from a fraction, but 6-7 has neither and is
    // refused. Leading blanks are skipped while a trailing one is an error. An exponent without
    // digits is dropped, so 5e reads as 5, and 1e400 is refused because it does not fit a double.
    const UnitsParseCase cases[] = {
            {L"5'", RTNORM, 60},
            {L"6\"", RTNORM, 6},
            {L"-1'6", RTNORM, -18},
            {L"5'6-1/2\"", RTNORM, 66.5},
            {L"1'-6 1/2\"", RTNORM, 18.5},
            {L"5'-6\"", RTNORM, 66},
            {L"1 1/2", RTNORM, 1.5},
            {L"1/2", RTNORM, 0.5},
            {L"  +12.25", RTNORM, 12.25},
            {L"1e3", RTNORM, 1000},
            {L"2.5E-1", RTNORM, 0.25},
            {L"5e", RTNORM, 5},
            {L"-0", RTNORM, 0},
            // The sign of an inch text is kept when "0'" is put in front of it.
            {L"-6\"", RTNORM, -6},
            {L"1/0", RTERROR, 0},
            {L"1/-2", RTERROR, 0},
            {L"3x", RTERROR, 0},
            {L"6-7", RTERROR, 0},
            {L"5'x", RTERROR, 0},
            {L"5 ", RTERROR, 0},
            {L"", RTERROR, 0},
            {L"abc", RTERROR, 0},
            {L"1e400", RTERROR, 0},
    };
    for (const UnitsParseCase &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // No row expects -99, so finding it afterwards proves that a refused text left the output
        // alone.
        double value = -99.0;
        EXPECT_EQ(F::unformatL(value, TgString(c.text)), c.status);
        EXPECT_DOUBLE_EQ(value, c.status == RTNORM ? c.value : -99.0);
    }
}

TEST(OrelUnitsFormatter, FormatA)
{
    // The same angle in three units: 45 degrees are 50 grads and 0.7854 radians. Grads and radians
    // carry a letter, degrees in decimal form do not.
    EXPECT_EQ(unitsAngleText(unitsDegrees(45), F::kDegrees, 2), L"45.00");
    EXPECT_EQ(unitsAngleText(unitsDegrees(45), F::kGrads, 2), L"50.00g");
    EXPECT_EQ(unitsAngleText(unitsDegrees(45), F::kRadians, 4), L"0.7854r");
    EXPECT_EQ(unitsAngleText(unitsDegrees(45), F::kDegrees, 4, 12), L"45");
    EXPECT_EQ(unitsAngleText(unitsDegrees(0.5), F::kDegrees, 2, 4), L".50");
    // A full turn is shown as zero, yet the next check shows that a negative angle keeps its sign
    // instead of becoming 270.
    EXPECT_EQ(unitsAngleText(2 * kUnitsPi, F::kDegrees, 2), L"0.00");
    EXPECT_EQ(unitsAngleText(unitsDegrees(-90), F::kDegrees, 2), L"-90.00");
    // Differs from formatL, which drops the sign of a value that shows as zero: here the minus
    // sign stays.
    EXPECT_EQ(unitsAngleText(-1e-9, F::kDegrees, 2), L"-0.00");
    // In this unit the precision chooses how far the angle is split: 0 stops at degrees, 2 at
    // minutes, 3 adds seconds and 5 adds a fraction of a second.
    EXPECT_EQ(unitsAngleText(unitsDegrees(-30.5), F::kDegMinSec, 2), L"-30d30'");
    EXPECT_EQ(unitsAngleText(unitsDegrees(45.5), F::kDegMinSec, 3), L"45d30'0\"");
    // The last part shown is rounded, not cut, so 45.6 with degrees alone gives 46.
    EXPECT_EQ(unitsAngleText(unitsDegrees(45.6), F::kDegMinSec, 0), L"46d");
    // 0.1 degree is 6 minutes, but after the trip through radians it may fall just short of that.
    // Cutting instead of rounding could then show 5 minutes.
    EXPECT_EQ(unitsAngleText(unitsDegrees(10.1), F::kDegMinSec, 2), L"10d6'");
    // The quarter degree gives 15 minutes, and the added 1.5 / 3600 degree gives the 1.5 seconds.
    EXPECT_EQ(unitsAngleText(unitsDegrees(45.25 + 1.5 / 3600), F::kDegMinSec, 5), L"45d15'1.5\"");
    // A bearing is measured from north or south towards east or west, whereas the angle runs
    // counterclockwise from east. So 100.5 lies 10.5 past north and reads N10d30'W, and 200 lies
    // 70 short of south and reads S70dW.
    EXPECT_EQ(unitsAngleText(unitsDegrees(45), F::kSurveyor, 0), L"N45dE");
    EXPECT_EQ(unitsAngleText(unitsDegrees(45), F::kSurveyor, 0, 0, 1), L"N 45d E");
    EXPECT_EQ(unitsAngleText(unitsDegrees(-45), F::kSurveyor, 0), L"S45dE");
    EXPECT_EQ(unitsAngleText(unitsDegrees(100.5), F::kSurveyor, 2), L"N10d30'W");
    EXPECT_EQ(unitsAngleText(unitsDegrees(200), F::kSurveyor, 0), L"S70dW");
    // On an axis the bearing shrinks to a single letter, without a zero angle or a second letter.
    EXPECT_EQ(unitsAngleText(unitsDegrees(90), F::kSurveyor, 4), L"N");
    EXPECT_EQ(unitsAngleText(unitsDegrees(180), F::kSurveyor, 4), L"W");
    EXPECT_EQ(unitsAngleText(unitsDegrees(270), F::kSurveyor, 4), L"S");
    // Rounding comes before the axis test: 359.9 is 89.9 from south towards east, which rounds to
    // 90 and therefore reads as plain east.
    EXPECT_EQ(unitsAngleText(unitsDegrees(359.9), F::kSurveyor, 0), L"E");
    // An unknown angle unit gives an empty text with RTNORM, as the helper checks, while formatL
    // answers RTERROR for an unknown length unit.
    EXPECT_EQ(unitsAngleText(unitsDegrees(45), 9, 2), L"");
    // A value that is not a number has no quadrant, so it is written as a word before any bearing
    // could be worked out.
    EXPECT_EQ(unitsAngleText(NAN, F::kSurveyor, 2), L"nan");
}

TEST(OrelUnitsFormatter, UnformatA)
{
    // Read as degrees unless marked, with results brought into one turn, so -90 becomes 270.
    // Bearings add to or subtract from north and south: N 30d W is 90 + 30 = 120 and S10d30'E is
    // 270 + 10.5 = 280.5. Two letters without an angle mean 45 between them. Underscores are
    // skipped, two minus signs cancel out, and a single unknown letter after a number, as in 1.5x,
    // makes it radians.
    const UnitsParseCase cases[] = {
            {L"90", RTNORM, kUnitsPi / 2},
            {L"100g", RTNORM, kUnitsPi / 2},
            {L"1.5r", RTNORM, 1.5},
            {L"1.5x", RTNORM, 1.5},
            {L"45 d", RTNORM, kUnitsPi / 4},
            {L"N45dE", RTNORM, kUnitsPi / 4},
            {L"NE", RTNORM, kUnitsPi / 4},
            {L"sw", RTNORM, unitsDegrees(225)},
            {L"N 30d _W", RTNORM, unitsDegrees(120)},
            {L"S10d30'E", RTNORM, unitsDegrees(280.5)},
            {L"N", RTNORM, kUnitsPi / 2},
            {L"E", RTNORM, 0},
            {L"W", RTNORM, kUnitsPi},
            {L"_90", RTNORM, kUnitsPi / 2},
            {L"-90", RTNORM, 3 * kUnitsPi / 2},
            {L"--90", RTNORM, kUnitsPi / 2},
            {L"10'30\"", RTNORM, unitsDegrees(10.5 / 60)},
            {L"90d", RTNORM, kUnitsPi / 2},
            {L"45d30'", RTNORM, unitsDegrees(45.5)},
            {L"Ex", RTERROR, 0},
            {L"N ", RTERROR, 0},
            {L"NxE", RTERROR, 0},
            {L"N45d", RTERROR, 0},
            {L"45dg", RTERROR, 0},
            {L"1.5xy", RTERROR, 0},
            {L"d5", RTERROR, 0},
            {L"", RTERROR, 0},
            {L"abc", RTERROR, 0},
    };
    for (const UnitsParseCase &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        double angle = -99.0;
        EXPECT_EQ(F::unformatA(angle, TgString(c.text), F::kDegrees, true), c.status);
        // Unlike unformatL, a refused angle text does not leave the output alone: the -99 must
        // have been replaced by 0.
        EXPECT_NEAR(angle, c.status == RTNORM ? c.value : 0.0, 1e-12);
    }
    // The unit code decides for a bare number, never for marked text; normalize off keeps the
    // sign.
    double angle = 0.0;
    // A bare 1.5 follows the unit code, here radians. Read as degrees it would be about 0.026.
    ASSERT_EQ(F::unformatA(angle, TgString(L"1.5"), F::kRadians, true), RTNORM);
    EXPECT_NEAR(angle, 1.5, 1e-12);
    ASSERT_EQ(F::unformatA(angle, TgString(L"90d"), F::kRadians, true), RTNORM);
    EXPECT_NEAR(angle, kUnitsPi / 2, 1e-12);
    // A minute mark alone is enough to make the text degrees: under grads, 10' still means 10 / 60
    // degree.
    ASSERT_EQ(F::unformatA(angle, TgString(L"10'"), F::kGrads, true), RTNORM);
    EXPECT_NEAR(angle, unitsDegrees(10.0 / 60), 1e-12);
    ASSERT_EQ(F::unformatA(angle, TgString(L"100"), F::kGrads, true), RTNORM);
    EXPECT_NEAR(angle, kUnitsPi / 2, 1e-12);
    ASSERT_EQ(F::unformatA(angle, TgString(L"-90"), F::kDegrees, false), RTNORM);
    EXPECT_NEAR(angle, -kUnitsPi / 2, 1e-12);
    // Without normalizing, a turn and a quarter stays 450 degrees instead of being reduced to 90.
    ASSERT_EQ(F::unformatA(angle, TgString(L"450"), F::kDegrees, false), RTNORM);
    EXPECT_NEAR(angle, unitsDegrees(450), 1e-12);
    // The in-place form reads the same.
    TgString northEast(L"NE");
    ASSERT_EQ(F::_unformatA(angle, northEast, F::kDegrees, true), RTNORM);
    EXPECT_NEAR(angle, kUnitsPi / 4, 1e-12);
}

// The conversions run while a locale with a decimal comma is set, and their results are kept in
// variables. The checks come after the locale has been put back, so the test framework itself does
// not run under it.
TEST(OrelUnitsFormatter, NumbersFollowTheCRulesInAnyLocale)
{
    PvCommaLocaleScope comma("orelunitslocales");
    TgString length;
    const int formatted = F::formatL(length, 66.5, F::kEngineering, 2, 0, 0);
    TgString grads;
    (void)F::formatA(grads, unitsDegrees(45), F::kGrads, 2, 0, 0);
    KtGePoint3d point;
    // The comma separates coordinates here, so a reader that took it or the dot by the locale's
    // rules could not split this text into 1.5 and 2.25.
    const int pointRead = OrelUnitsFormatter().unformatPoint(point, TgString(L"1.5,2.25"));
    KtDbHeaderVar vars;
    double angle = 0.0;
    // The free conversion functions are covered as well, since they read and write numbers on
    // their own call path with header variables passed in.
    const int angleRead = OrelConvertAngleToFloat(&vars, 0, L"1.5r", 0, angle);
    wchar_t angleOut[kOrelRealTextSize];
    (void)OrelAngleToStringConvert(&vars, 0, unitsDegrees(45), 0, 2, angleOut);
    comma.restore();
    // Without such a locale the calls above ran under ordinary rules and would prove nothing, so
    // the test is skipped rather than passed.
    if (!comma.found())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    EXPECT_EQ(formatted, RTNORM);
    EXPECT_STREQ(length.c_str(), L"5'-6.50\"");
    EXPECT_STREQ(grads.c_str(), L"50.00g");
    EXPECT_EQ(pointRead, RTNORM);
    // Exact comparison is fine, as 1.5 and 2.25 have exact binary forms.
    EXPECT_EQ(point.x, 1.5);
    EXPECT_EQ(point.y, 2.25);
    EXPECT_EQ(angleRead, RTNORM);
    EXPECT_EQ(angle, 1.5);
    EXPECT_STREQ(angleOut, L"45.00");
}

TEST(OrelUnitsFormatter, UnformatPoint)
{
    struct Case
    {
        const wchar_t *text;
        int status;
        KtGePoint3d point;
    };

    // Two or three coordinates are accepted, and a missing third becomes 0. A coordinate of zero
    // is read when written as 0, but 0.0 is refused. Empty parts, a fourth part, words including
    // nan, and numbers too large for a double fail the whole point.
    const Case cases[] = {
            {L"1,2", RTNORM, KtGePoint3d(1, 2, 0)},
            {L"0,2,3", RTNORM, KtGePoint3d(0, 2, 3)},
            {L"1.5, -2,1e2", RTNORM, KtGePoint3d(1.5, -2, 100)},
            {L"0.0,2,3", RTERROR, {}},
            {L"5", RTERROR, {}},
            {L"1,,3", RTERROR, {}},
            {L"1,2,3,4", RTERROR, {}},
            {L"a,2", RTERROR, {}},
            {L"nan,2", RTERROR, {}},
            {L"1e999,2", RTERROR, {}},
    };
    OrelUnitsFormatter formatter;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // No row gives 7, 8, 9, so these values show that a failure in a later coordinate does not
        // leave a half-written point.
        KtGePoint3d point(7, 8, 9);
        EXPECT_EQ(formatter.unformatPoint(point, TgString(c.text)), c.status);
        const KtGePoint3d expected = c.status == RTNORM ? c.point : KtGePoint3d(7, 8, 9);
        EXPECT_EQ(point.x, expected.x);
        EXPECT_EQ(point.y, expected.y);
        EXPECT_EQ(point.z, expected.z);
    }
}

TEST(OrelUnitsFormatter, Colors)
{
    struct Case
    {
        const wchar_t *text;
        KtCmEntityColor::ColorMethod method;
        // A value of -1 means that the index is not checked, as for colors given by components.
        int index;
        // A red of -1 leaves the three components unchecked, as for colors given by index.
        int red, green, blue;
        const wchar_t *formatted;
    };

    // Names are matched in any letter case and quotes around them are ignored. A component that is
    // missing or out of range repeats the one before it, so rgb:1,2,300 gives 1,2,2, and an
    // unreadable first one counts as 0. For an index the text after a comma is ignored, and 999,
    // beyond the index range, falls back to by-layer.
    const Case cases[] = {
            {L"bylayer", KtCmEntityColor::kByLayer, 256, 0, 0, 0, L"BYLAYER"},
            {L"\"ByBlock\"", KtCmEntityColor::kByBlock, 0, 0, 0, 0, L"BYBLOCK"},
            {L"RGB:10", KtCmEntityColor::kByColor, -1, 10, 10, 10, L"RGB:10,10,10"},
            {L"rgb:1,2,300", KtCmEntityColor::kByColor, -1, 1, 2, 2, L"RGB:1,2,2"},
            {L"RGB:x,7", KtCmEntityColor::kByColor, -1, 0, 7, 7, L"RGB:0,7,7"},
            {L"\"red\"", KtCmEntityColor::kByACI, 1, -1, -1, -1, L"1"},
            {L"White", KtCmEntityColor::kByACI, 7, -1, -1, -1, L"7"},
            {L"42,5", KtCmEntityColor::kByACI, 42, -1, -1, -1, L"42"},
            {L"999", KtCmEntityColor::kByLayer, 256, -1, -1, -1, L"BYLAYER"},
    };
    OrelUnitsFormatter formatter;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const KtCmColor color = F::unformatColor(TgString(c.text));
        EXPECT_EQ(color.colorMethod(), c.method);
        if (c.index >= 0) {
            EXPECT_EQ(color.colorIndex(), c.index);
        }
        if (c.red >= 0) {
            EXPECT_EQ(color.red(), c.red);
            EXPECT_EQ(color.green(), c.green);
            EXPECT_EQ(color.blue(), c.blue);
        }
        // Formatting gives the standard spelling, not the typed one: red comes back as 1. The
        // static and the member form must agree.
        EXPECT_STREQ(F::formatColor(color).c_str(), c.formatted);
        EXPECT_STREQ(formatter.formatCmColor(color).c_str(), c.formatted);
    }
    // This form returns null even for a text that unformatColor reads, so a caller must not
    // dereference its result unchecked.
    EXPECT_EQ(formatter.unformatCmColor(TgString(L"1")), nullptr);
}

TEST(OrelUnitsFormatter, IntegersAndNormalizing)
{
    struct Case
    {
        const wchar_t *text;
        int status;
        int value;
    };

    // Both bounds are included: 100 passes, while 101 and -101 are refused. Signs may repeat and
    // be followed by blanks, but blanks between digits are an error. 2147483648 is one more than a
    // 32-bit int holds and must fail instead of wrapping to a negative number.
    const Case cases[] = {
            {L" +42 ", RTNORM, 42},      {L"--7", RTNORM, 7},  {L"- 7", RTNORM, -7},
            {L"100", RTNORM, 100},       {L"101", RTERROR, 0}, {L"-101", RTERROR, 0},
            {L"2147483648", RTERROR, 0}, {L"4 2", RTERROR, 0}, {L"", RTERROR, 0},
            {L"+", RTERROR, 0},          {L"12a", RTERROR, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        int value = -5;
        EXPECT_EQ(F::toInt(value, TgString(c.text), -100, 100), c.status);
        EXPECT_EQ(value, c.status == RTNORM ? c.value : -5);
    }
    // Whole turns are taken off: 5 pi less two turns of 2 pi leaves pi.
    EXPECT_NEAR(F::unsignedNormalizeAngle(5 * kUnitsPi), kUnitsPi, 1e-12);
    EXPECT_NEAR(F::unsignedNormalizeAngle(-kUnitsPi / 2), 3 * kUnitsPi / 2, 1e-12);
    // The upper end belongs to the unsigned range: minus one full turn comes back as 2 pi, not as
    // 0, so callers must expect both.
    EXPECT_EQ(F::unsignedNormalizeAngle(-2 * kUnitsPi), 2 * kUnitsPi);
    // The signed range keeps both of its ends. -5 pi becomes -pi and 3 pi becomes pi, although
    // they are the same direction.
    EXPECT_NEAR(F::signedNormalizeAngle(-5 * kUnitsPi), -kUnitsPi, 1e-12);
    EXPECT_NEAR(F::signedNormalizeAngle(3 * kUnitsPi), kUnitsPi, 1e-12);
    EXPECT_DOUBLE_EQ(F::angleToDegree(kUnitsPi / 2), 90.0);
    EXPECT_DOUBLE_EQ(F::angleToRadian(180.0), kUnitsPi);

    wchar_t buffer[4] = L"xyz";
    // The text needs five characters, but a buffer of 4 has room for three and the terminator. It
    // is cut after the point, and the return value counts the characters written.
    EXPECT_EQ(F::formatDecimal(buffer, 4, 12.345, 2, 0), 3);
    EXPECT_STREQ(buffer, L"12.");
    // A null buffer is answered with a count of 0 instead of being written to.
    EXPECT_EQ(F::formatDecimal(nullptr, 4, 1.0, 2, 0), 0);
}

TEST(OrelUnitsFormatter, NothingWithoutWorkingDatabase)
{
    // The scope supplies a host, but no working database is set on it, so the member forms find no
    // header to read units, angle base or UCS from.
    PvDbTestHostScope scope;
    OrelUnitsFormatter formatter;
    TgString text(L"kept");
    double value = 3.0;
    KtGePoint3d point(1, 2, 3);
    KtGeVector3d vector(1, 0, 0);
    EXPECT_EQ(formatter.formatLinear(text, 1.0), RTERROR);
    EXPECT_EQ(formatter.formatAngle(text, 1.0), RTERROR);
    EXPECT_EQ(formatter.formatPoint(text, point), RTERROR);
    EXPECT_STREQ(text.c_str(), L"kept");
    EXPECT_EQ(formatter.unformatAngle(value, TgString(L"90")), RTERROR);
    EXPECT_EQ(formatter.unformatOrientation(value, TgString(L"90")), RTERROR);
    EXPECT_EQ(formatter.toUserAngle(value, 1.0), RTERROR);
    EXPECT_EQ(formatter.fromUserAngle(value, 1.0), RTERROR);
    EXPECT_EQ(formatter.toUCS(point, point), RTERROR);
    EXPECT_EQ(formatter.fromUCS(vector, vector), RTERROR);
    // Lengths and points need no drawing to be read.
    EXPECT_EQ(formatter.unformatLinear(value, TgString(L"5'")), RTNORM);
    EXPECT_EQ(value, 60.0);
    EXPECT_TRUE(formatter.isNumber(TgString(L"5'")));
    // Without a drawing isNumber can only succeed on a length. 90g is an angle, which needs the
    // drawing's units; with a drawing, 100g is accepted in ReadsTheDrawingsUnits.
    EXPECT_FALSE(formatter.isNumber(TgString(L"90g")));
}

TEST_F(OrelUnitsFormatterDrawing, ReadsTheDrawingsUnits)
{
    // Selects architectural units with quarters as the finest fraction, the input form of unit
    // mode 1, and bearings in whole degrees. DIMZIN 0 leaves the zero parts in, so 12 reads 1'0"
    // and 0.25 reads 0'0-1/4".
    ASSERT_EQ(vars().setLunits(4), Tavo::eOk);
    ASSERT_EQ(vars().setLuprec(2), Tavo::eOk);
    ASSERT_EQ(vars().setUnitmode(1), Tavo::eOk);
    ASSERT_EQ(vars().setAunits(4), Tavo::eOk);
    ASSERT_EQ(vars().setAuprec(0), Tavo::eOk);
    ASSERT_EQ(vars().setDimzin(0), Tavo::eOk);
    TgString text;
    ASSERT_EQ(m_formatter.formatLinear(text, 66.5), RTNORM);
    EXPECT_STREQ(text.c_str(), L"5'6-1/2\"");
    // The coordinates are formatted like single lengths and joined by commas without blanks.
    ASSERT_EQ(m_formatter.formatPoint(text, KtGePoint3d(12, 0.25, -18)), RTNORM);
    EXPECT_STREQ(text.c_str(), L"1'0\",0'0-1/4\",-1'6\"");
    // UNITMODE is the blanks flag of the bearing.
    ASSERT_EQ(m_formatter.formatAngle(text, unitsDegrees(45)), RTNORM);
    EXPECT_STREQ(text.c_str(), L"N 45d E");

    double angle = 0.0;
    // The two readers differ in normalizing: for the same text unformatAngle gives 270 degrees and
    // unformatOrientation keeps -90.
    ASSERT_EQ(m_formatter.unformatAngle(angle, TgString(L"-90")), RTNORM);
    EXPECT_NEAR(angle, 3 * kUnitsPi / 2, 1e-12);
    ASSERT_EQ(m_formatter.unformatOrientation(angle, TgString(L"-90")), RTNORM);
    EXPECT_NEAR(angle, -kUnitsPi / 2, 1e-12);
    EXPECT_TRUE(m_formatter.isNumber(TgString(L"N45dE")));
    EXPECT_TRUE(m_formatter.isNumber(TgString(L"100g")));
    EXPECT_FALSE(m_formatter.isNumber(TgString(L"x")));

    // The value-returning forms do no work.
    EXPECT_STREQ(m_formatter.formatLinear(66.5).c_str(), L"");
    EXPECT_EQ(m_formatter.unformatLinear(TgString(L"5")), 0.0);
    EXPECT_EQ(m_formatter.unformatPoint(TgString(L"1,2")).x, 0.0);
}

TEST_F(OrelUnitsFormatterDrawing, UserAnglesAndUcs)
{
    // Sets user angles to start at north and to run clockwise, so that both the base and the
    // direction take part in the conversions.
    ASSERT_EQ(vars().setAngbase(kUnitsPi / 2), Tavo::eOk);
    ASSERT_EQ(vars().setAngdir(true), Tavo::eOk);
    double angle = 0.0;
    ASSERT_EQ(m_formatter.toUserAngle(angle, kUnitsPi / 4), RTNORM);
    // The direction reverses the angle before the base is taken off: -45 - 90 = -135 degrees.
    EXPECT_DOUBLE_EQ(angle, -kUnitsPi / 4 - kUnitsPi / 2);
    ASSERT_EQ(m_formatter.fromUserAngle(angle, kUnitsPi / 4), RTNORM);
    // Going the other way, the user angle is taken off the base: 90 - 45 = 45 degrees.
    EXPECT_DOUBLE_EQ(angle, kUnitsPi / 2 - kUnitsPi / 4);

    // A UCS at (10,20,30) turned a quarter about Z.
    const KtGePoint3d origin(10, 20, 30);
    const KtGeVector3d xAxis(0, 1, 0);
    const KtGeVector3d yAxis(-1, 0, 0);
    ASSERT_EQ(vars()._setUcsorg(&origin), Tavo::eOk);
    ASSERT_EQ(vars()._setUcsxdir(&xAxis), Tavo::eOk);
    ASSERT_EQ(vars()._setUcsydir(&yAxis), Tavo::eOk);
    KtGePoint3d world;
    // The world point is the origin plus 1 along (0,1,0), 2 along (-1,0,0) and 3 along Z: (10 - 2,
    // 20 + 1, 30 + 3) = (8, 21, 33).
    ASSERT_EQ(m_formatter.fromUCS(world, KtGePoint3d(1, 2, 3)), RTNORM);
    EXPECT_NEAR(world.x, 8, 1e-12);
    EXPECT_NEAR(world.y, 21, 1e-12);
    EXPECT_NEAR(world.z, 33, 1e-12);
    KtGePoint3d back;
    ASSERT_EQ(m_formatter.toUCS(back, world), RTNORM);
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 2, 1e-12);
    EXPECT_NEAR(back.z, 3, 1e-12);
    KtGeVector3d vector;
    // A vector is turned but not moved, so the origin of the UCS has no part in the result.
    ASSERT_EQ(m_formatter.fromUCS(vector, KtGeVector3d(1, 0, 0)), RTNORM);
    EXPECT_NEAR(vector.x, 0, 1e-12);
    EXPECT_NEAR(vector.y, 1, 1e-12);
    // Input and output are the same object, so the conversion has to finish reading the vector
    // before it writes to it.
    ASSERT_EQ(m_formatter.toUCS(vector, vector), RTNORM);
    EXPECT_NEAR(vector.x, 1, 1e-12);
    EXPECT_NEAR(vector.y, 0, 1e-12);
}
