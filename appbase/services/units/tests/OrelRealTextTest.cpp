/*
 * Formats reals in each linear unit and compares the exact text. The table tests go through
 * checkCases, which formats each row under both UNITMODE settings by way of realText. The other
 * tests call the entry points directly, for header defaults, failing arguments, a comma locale and
 * agreement with the C library. The formatting calls take no buffer size, so the buffers passed to
 * them are kOrelRealTextSize characters long.
 */
#include "OrelRealText.h"

#include "KtDbHeaderVar.h"
#include "PvAppBaseCommaLocale.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "OrelString.h"

namespace {

// Units 1 to 5 are scientific, decimal, engineering, architectural and fractional. The two
// expected texts differ only where feet, inches and fractions are joined: 1'-6 1/2" for display is
// 1'6-1/2" for input, where a blank would end the typed text.
struct RealCase
{
    const char *name;
    double value;
    int unit;
    int precision;
    int zeroCode;
    int mode;
    const wchar_t *display; // UNITMODE 0
    const wchar_t *input;   // UNITMODE 1
};

std::wstring realText(const KtDbHeaderVar &vars, double value, int unit, int precision,
                      int zeroCode, int mode)
{
    wchar_t buffer[kOrelRealTextSize];
    // A helper that returns a value cannot use ASSERT, which needs a void function, so a bad
    // status is recorded and the test goes on.
    EXPECT_EQ(
            OrelConvertRealToStringInternal(&vars, value, unit, precision, buffer, mode, zeroCode),
            RTNORM);
    return buffer;
}

void checkCases(const RealCase *cases, size_t count)
{
    // Left as constructed: the display column relies on a new header having UNITMODE 0.
    KtDbHeaderVar display;
    KtDbHeaderVar input;
    // ASSERT leaves only this helper, and the calling test carries on after it.
    ASSERT_EQ(input.setUnitmode(1), Tavo::eOk);
    for (size_t i = 0; i < count; ++i) {
        const RealCase &c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(realText(display, c.value, c.unit, c.precision, c.zeroCode, c.mode), c.display);
        EXPECT_EQ(realText(input, c.value, c.unit, c.precision, c.zeroCode, c.mode), c.input);
    }
}

} // namespace

TEST(OrelRealText, ScientificAndDecimal)
{
    // Code 4 drops the leading zero, 8 the trailing zeros and 12 both, so 0.5 gives .5000, 0.5 and
    // .5. Zeros before the point are kept, as in 100. The sign is decided after rounding: at 4
    // places -0.00004 becomes 0.0000, but -0.00006 becomes -0.0001. A tie goes to the even digit,
    // so 2.5 at precision 0 is 2.
    const RealCase cases[] = {
            {"scientific", 12.5, 1, 4, 0, kOrelLinear, L"1.2500E+01", L"1.2500E+01"},
            {"scientific caps at 15", 0.5, 1, 20, 0, kOrelLinear, L"5.000000000000000E-01",
             L"5.000000000000000E-01"},
            {"decimal", 12.5, 2, 4, 0, kOrelLinear, L"12.5000", L"12.5000"},
            {"tiny negative is zero", -0.00001, 2, 4, 0, kOrelLinear, L"0.0000", L"0.0000"},
            {"rounds to zero is zero", -0.00004, 2, 4, 0, kOrelLinear, L"0.0000", L"0.0000"},
            {"negative stays", -0.00006, 2, 4, 0, kOrelLinear, L"-0.0001", L"-0.0001"},
            {"above 1e15 is scientific", 2e15, 2, 4, 0, kOrelLinear, L"2.0000E+15", L"2.0000E+15"},
            {"precision 0", 2.5, 2, 0, 0, kOrelLinear, L"2", L"2"},
            {"below 1 keeps 30 places", 0.5, 2, 40, 0, kOrelLinear,
             L"0.500000000000000000000000000000", L"0.500000000000000000000000000000"},
            {"dimzin 12 zero", 0.0, 2, 3, 12, kOrelLinear, L"0", L"0"},
            {"dimzin 12 half", 0.5, 2, 3, 12, kOrelLinear, L".5", L".5"},
            {"dimzin 12 negative half", -0.5, 2, 3, 12, kOrelLinear, L"-.5", L"-.5"},
            {"dimzin 12 hundred", 100.0, 2, 3, 12, kOrelLinear, L"100", L"100"},
            {"dimzin 4 keeps trailing", 0.5, 2, 4, 4, kOrelLinear, L".5000", L".5000"},
            {"dimzin 8 keeps leading", 0.5, 2, 4, 8, kOrelLinear, L"0.5", L"0.5"},
            {"area ignores dimzin", 0.5, 2, 3, 12, kOrelArea, L"0.500", L"0.500"},
    };
    checkCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(OrelRealText, Engineering)
{
    // 66.5 is 5 feet of 12 and 6.5 inches. Code 0 leaves out zero feet and zero inches, and code 1
    // keeps both. Inches are rounded before the feet are settled: 11.999 at 2 places is 12.00, so
    // it becomes 1'-0.00" and never 0'-12.00". In area mode a foot holds 144, so 150 is 1'-6.0",
    // and 287.99 leaves 143.99, which rounds to 144.0 and carries to 2 feet.
    const RealCase cases[] = {
            {"feet and inches", 66.5, 3, 2, 0, kOrelLinear, L"5'-6.50\"", L"5'6.50\""},
            {"whole feet code 0", 60.0, 3, 2, 0, kOrelLinear, L"5'", L"5'"},
            {"whole feet code 1", 60.0, 3, 2, 1, kOrelLinear, L"5'-0.00\"", L"5'0.00\""},
            {"no feet code 1", 6.0, 3, 2, 1, kOrelLinear, L"0'-6.00\"", L"0'6.00\""},
            {"no feet code 0", 6.0, 3, 2, 0, kOrelLinear, L"6.00\"", L"6.00\""},
            {"half inch code 4", 0.5, 3, 2, 4, kOrelLinear, L".50\"", L".50\""},
            {"negative half inch code 4", -0.5, 3, 2, 4, kOrelLinear, L"-.50\"", L"-.50\""},
            {"tiny negative drops the sign", -0.001, 3, 2, 0, kOrelLinear, L"0.00\"", L"0.00\""},
            {"trailing zeros code 8", 66.5, 3, 4, 8, kOrelLinear, L"5'-6.5\"", L"5'6.5\""},
            {"trailing zeros code 12", 0.5, 3, 4, 12, kOrelLinear, L".5\"", L".5\""},
            {"whole inches keep their zero", 10.0, 3, 2, 8, kOrelLinear, L"10\"", L"10\""},
            // Inches that round to a whole foot carry into the feet.
            {"carry code 1", 11.999, 3, 2, 1, kOrelLinear, L"1'-0.00\"", L"1'0.00\""},
            {"carry code 0", 11.999, 3, 2, 0, kOrelLinear, L"1'", L"1'"},
            {"carry past feet", 23.999, 3, 2, 1, kOrelLinear, L"2'-0.00\"", L"2'0.00\""},
            {"area inches", 150.0, 3, 1, 0, kOrelArea, L"1'-6.0\"", L"1'6.0\""},
            {"area carry at 144", 287.99, 3, 1, 1, kOrelArea, L"2'-0.0\"", L"2'0.0\""},
    };
    checkCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(OrelRealText, ArchitecturalAndFractional)
{
    // Precision is a power of two for the smallest fraction: 4 means sixteenths and 8 means 1/256.
    // For 11.98 the fraction is 15.68 sixteenths, which rounds to 16 and carries through the inch
    // into 1'-0". Area mode carries only at 144, so 155.99 at precision 0 is 1 foot and 12 inches.
    // Unlike the engineering text, a tiny negative keeps its sign here. The value 1e20 does not
    // fit a 64-bit integer, yet its digits must come out whole.
    const RealCase cases[] = {
            {"feet inches fraction", 18.5, 4, 4, 0, kOrelLinear, L"1'-6 1/2\"", L"1'6-1/2\""},
            {"one foot", 12.0, 4, 4, 0, kOrelLinear, L"1'-0\"", L"1'0\""},
            {"half inch", 0.5, 4, 4, 0, kOrelLinear, L"1/2\"", L"0-1/2\""},
            {"six inches precision 0", 6.0, 4, 0, 0, kOrelLinear, L"0'-6\"", L"0'6\""},
            {"rounds up to a foot", 11.98, 4, 4, 0, kOrelLinear, L"1'-0\"", L"1'0\""},
            {"tiny negative", -0.001, 4, 4, 0, kOrelLinear, L"-0\"", L"-0\""},
            {"1/256", 3.00390625, 4, 8, 0, kOrelLinear, L"0'-3 1/256\"", L"0'3-1/256\""},
            {"area", 150.0, 4, 4, 0, kOrelArea, L"1'-6\"", L"1'6\""},
            {"area carries only at 144", 155.99, 4, 0, 0, kOrelArea, L"1'-12\"", L"1'12\""},
            {"fraction", 2.5, 5, 4, 0, kOrelLinear, L"2 1/2", L"2-1/2"},
            {"zero", 0.0, 5, 4, 0, kOrelLinear, L"0", L"0"},
            {"rounds up to a unit", 0.99999, 5, 2, 0, kOrelLinear, L"1", L"1"},
            {"negative rounds up", -2.9999, 5, 2, 0, kOrelLinear, L"-3", L"-3"},
            {"negative quarter", -0.25, 5, 4, 0, kOrelLinear, L"-1/4", L"-1/4"},
            {"whole", 3.0, 5, 4, 0, kOrelLinear, L"3", L"3"},
            {"beyond the integer range", 1e20, 5, 4, 0, kOrelLinear, L"100000000000000000000",
             L"100000000000000000000"},
    };
    checkCases(cases, sizeof cases / sizeof cases[0]);
}

// The entry points' argument rules: defaults from the header, clamping and null arguments.
TEST(OrelRealText, EntryPoints)
{
    KtDbHeaderVar vars;
    ASSERT_EQ(vars.setLunits(4), Tavo::eOk);
    ASSERT_EQ(vars.setLuprec(2), Tavo::eOk);
    wchar_t buffer[kOrelRealTextSize];
    // Unit 0 and the two -1 arguments are taken from the header, so the value is written in
    // architectural units at precision 2, in quarters.
    ASSERT_EQ(OrelConvertRealToString(&vars, 18.5, 0, -1, buffer, -1), RTNORM);
    EXPECT_STREQ(buffer, L"1'-6 1/2\"");
    // Above 5 is fractional.
    ASSERT_EQ(OrelConvertRealToString(&vars, 2.5, 9, 4, buffer, 0), RTNORM);
    EXPECT_STREQ(buffer, L"2 1/2");
    // The area entry point takes its unit from the header too, and then counts 144 to the foot:
    // 150 is 1 foot and 6 inches.
    ASSERT_EQ(OrelConvertRealToString_Area(&vars, 150.0, 0, 4, buffer, 0), RTNORM);
    EXPECT_STREQ(buffer, L"1'-6\"");
    EXPECT_EQ(OrelConvertRealToString(&vars, 1.0, 2, 4, nullptr, 0), RTERROR);
    // Planted so that the check below proves the failing call emptied the buffer.
    buffer[0] = L'x';
    EXPECT_EQ(OrelConvertRealToString(nullptr, 1.0, 2, 4, buffer, 0), RTERROR);
    EXPECT_STREQ(buffer, L"");

    // This overload returns the text itself and has no status, so a null header shows only as an
    // empty result.
    const OrelString text = OrelConvertRealToString(&vars, 0.5, 2, 3, 12);
    EXPECT_STREQ(text.WChar_str(), L".5");
    EXPECT_STREQ(OrelConvertRealToString(nullptr, 0.5, 2, 3, 12).WChar_str(), L"");

    // Non-finite values, and a precision far beyond the buffer, write a terminated text.
    ASSERT_EQ(OrelConvertRealToString(&vars, std::numeric_limits<double>::infinity(), 4, 4, buffer,
                                      0),
              RTNORM);
    EXPECT_STREQ(buffer, L"inf");
    ASSERT_EQ(OrelConvertRealToString(&vars, std::nan(""), 5, 4, buffer, 0), RTNORM);
    EXPECT_STREQ(buffer, L"nan");
    // The text is cut to fill the buffer up to its terminator, and the call still reports RTNORM,
    // so the status does not tell a caller that digits were lost.
    ASSERT_EQ(OrelConvertRealToString(&vars, 1e300, 3, 5000, buffer, 1), RTNORM);
    EXPECT_EQ(std::wcslen(buffer), size_t(kOrelRealTextSize - 1));
}

// A decimal-comma locale reaches neither the number text nor the parser.
TEST(OrelRealText, NumbersFollowTheCRulesInAnyLocale)
{
    // Both conversions run while this scope holds the locale. Their results are kept in locals and
    // checked only after restore, so the test framework does its own work in the former locale.
    PvCommaLocaleScope comma("orellocales");
    KtDbHeaderVar vars;
    wchar_t buffer[kOrelRealTextSize];
    const int formatted = OrelConvertRealToString(&vars, 66.5, 3, 2, buffer, 0);
    double value = 0.0;
    const int parsed = OrelConvertStringToDistance(&vars, L"4.35e2", 2, value, false);
    char probe[16];
    // Shows that the comma locale was really in force. Without it the checks below could pass
    // under a point locale and prove nothing.
    std::snprintf(probe, sizeof probe, "%.2f", 3.25);
    comma.restore();
    // Skipping comes after restore, so the former locale is back in either case.
    if (!comma.found())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    EXPECT_STREQ(probe, "3,25") << "the locale writes a decimal comma";
    EXPECT_EQ(formatted, RTNORM);
    EXPECT_STREQ(buffer, L"5'-6.50\"");
    EXPECT_EQ(parsed, RTNORM);
    EXPECT_EQ(value, 435.0);
}

TEST(OrelRealText, ConvertStringWithDimzin)
{
    wchar_t buffer[kOrelRealTextSize];
    // Suppression applies to linear and value text alike, with the minus sign kept before the
    // point. Area mode writes the leading zero even under code 12.
    EXPECT_TRUE(ConvertStringWithDimzin(0.5, 4, kOrelLinear, 4, buffer));
    EXPECT_STREQ(buffer, L".5000");
    EXPECT_TRUE(ConvertStringWithDimzin(-0.5, 4, kOrelValueText, 4, buffer));
    EXPECT_STREQ(buffer, L"-.5000");
    EXPECT_TRUE(ConvertStringWithDimzin(0.5, 4, kOrelArea, 12, buffer));
    EXPECT_STREQ(buffer, L"0.5000");
    // A text whose every digit is suppressed is written 0, also for a value that only
    // rounds to zero.
    EXPECT_TRUE(ConvertStringWithDimzin(0.00004, 4, kOrelLinear, 12, buffer));
    EXPECT_STREQ(buffer, L"0");
    EXPECT_TRUE(ConvertStringWithDimzin(-0.00004, 4, kOrelLinear, 12, buffer));
    EXPECT_STREQ(buffer, L"0");
    // A null buffer is accepted and reported as success.
    EXPECT_TRUE(ConvertStringWithDimzin(1.0, 4, kOrelLinear, 12, nullptr));
}

// Without zero suppression the text is the C library's "%.*f", ties and long expansions included.
TEST(OrelRealText, DecimalsAreTheCLibrarys)
{
    // 0.125, 2.5 and -0.375 are exact in binary, so they make true ties, such as 0.125 at 2
    // places. 5e-324 has digits down to place 1074, which the two largest precisions reach past.
    // For -0.0 the library writes a minus sign and this function must do the same, while the
    // decimal table above drops the sign of a rounded zero.
    const double values[] = {0.125, 2.5, -0.375, 1e-7, 123456.789, 5e-324, 1e300, -0.0};
    const int precisions[] = {0, 1, 2, 3, 17, 30, 1099, 1101};
    // The longest text is 1e300 at 1101 places: 301 digits, the point and 1101 decimals make 1403
    // characters, which fit both here and under the cut at 2047.
    std::vector<wchar_t> expected(4096);
    wchar_t buffer[kOrelRealTextSize];
    for (double value : values) {
        for (int precision : precisions) {
            SCOPED_TRACE(testing::Message() << value << " at " << precision);
            std::swprintf(expected.data(), expected.size(), L"%.*f", precision, value);
            EXPECT_TRUE(ConvertStringWithDimzin(value, precision, kOrelArea, 0, buffer));
            EXPECT_EQ(std::wstring(buffer), std::wstring(expected.data()).substr(0, 2047));
        }
    }
}
