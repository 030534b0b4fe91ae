// Tests of the wide formatting engine.
#include "PvFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Formats into a roomy buffer; `result` receives the engine's return value.
std::wstring formatv(int &result, const wchar_t *format, ...)
{
    wchar_t buf[1024];
    wchar_t *cursor = buf;
    va_list ap;
    va_start(ap, format);
    result = OutputWithFormat(&cursor, 1024, format, &ap);
    va_end(ap);
    EXPECT_EQ(std::wstring(buf).size(), static_cast<size_t>(cursor - buf));
    return buf;
}

template <typename... Args> std::wstring fmt(const wchar_t *format, Args... args)
{
    int r = 0;
    std::wstring s = formatv(r, format, args...);
    EXPECT_EQ(r, static_cast<int>(s.size())) << "format " << std::wstring(format);
    return s;
}

struct RealCase
{
    const wchar_t *format;
    double value;
    const wchar_t *expected;
};

} // namespace

TEST(PvFormat, RealsAreCorrectlyRoundedWithHalvesAway)
{
    const RealCase cases[] = {
            {L"%.2f", 2.675, L"2.67"}, // stored as 2.67499999…: below the half
            {L"%.2f", 0.125, L"0.13"}, // an exact half rounds away from zero
            {L"%.2f", 3.14159, L"3.14"},
            {L"%.0f", 0.5, L"1"},
            {L"%.0f", 1234.5, L"1235"},
            {L"%.2f", -0.006, L"-0.01"},
            {L"%.2f", -0.004, L"0.00"},   // rounds to zero: sign dropped
            {L"%.2f", -0.0004, L"-0.00"}, // below the rounding reach: sign kept
            {L"%.0f", -0.5, L"-1"},       // rounds away from zero, not to zero
            {L"%.1f", -0.05, L"-0.1"},
            {L"%.20f", 1.0, L"1.000000000000000"}, // 16 significant digits at most
            {L"%.3f", 1e15, L"1000000000000000"},
            {L"%f", 0.0, L"0.000000"},
            {L"%.3f", 99.9996, L"100.000"},
            {L"%.2f", 1e-10, L"0.00"},
            {L"%+08.2f", 3.14159, L"+0003.14"},
            {L"%+.1f", -2.0, L"-2.0"},
            {L"%e", 12345.678, L"1.234568E+004"},
            {L"%.0e", 1.0, L"1E+000"},
            {L"%.3e", 9.9999999, L"1.000E+001"},
            {L"%+e", 2.0, L"2.000000E+000"},
            {L"%e", -1.5e-300, L"-1.500000E-300"},
            {L"%.20e", 1.0, L"1.000000000000000E+000"},
            {L"%g", 12345.678, L"12345.678000"},
            {L"%g", 123456.0, L"1.234560E+005"},
            {L"%g", 0.0001234, L"0.000123"},
            {L"%g", 0.00001234, L"1.234000E-005"},
            {L"%.1g", 99999.96, L"100000.0"},
            {L"%G", 5.0, L"5.000000"},
    };
    for (const RealCase &c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.format) << " of " << c.value);
        EXPECT_EQ(fmt(c.format, c.value), c.expected);
    }
}

TEST(PvFormat, LargeAndNonFiniteRealsStayBounded)
{
    const std::wstring big = fmt(L"%.2f", 1e300);
    EXPECT_EQ(big.size(), 301u);
    EXPECT_EQ(big.substr(0, 16), L"1000000000000000");
    EXPECT_EQ(fmt(L"%f", std::numeric_limits<double>::infinity()), L"inf");
    EXPECT_EQ(fmt(L"%e", -std::numeric_limits<double>::infinity()), L"-inf");
    EXPECT_EQ(fmt(L"%g", std::nan("")), L"nan");
    // A precision far beyond what any real can show changes nothing and overruns nothing.
    EXPECT_EQ(fmt(L"%.100000f", 0.5), L"0.5000000000000000");
    EXPECT_EQ(fmt(L"%.*f", 400, 1e-300).size(), 2u + 299u + 16u);
}

TEST(PvFormat, Integers)
{
    EXPECT_EQ(fmt(L"%d|%i|%u", -42, 7, 4294967295u), L"-42|7|4294967295");
    EXPECT_EQ(fmt(L"%x|%X|%o|%b|%p", 255u, 0xABCDEF0123ULL, 8u, 5u, 0xbeefu),
              L"FF|ABCDEF0123|10|101|BEEF");
    EXPECT_EQ(fmt(L"%D|%I|%U", INT64_MIN, -1LL, UINT64_MAX),
              L"-9223372036854775808|-1|18446744073709551615");
    EXPECT_EQ(fmt(L"%B|%O", 6ULL, 64ULL), L"110|100");

    // A precision places a decimal point among the digits.
    struct
    {
        const wchar_t *format;
        int value;
        const wchar_t *expected;
    } const withPoint[] = {
            {L"%.2d", 12345, L"123.45"},    {L"%.2d", -12345, L"-123.45"}, {L"%.0d", 5, L"5."},
            {L"%.5d", 123, L"0.00123"},     {L"%.3d", 123, L"0.123"},      {L"%+d", 3, L"3"},
            {L"%8.2d", 12345, L"  123.45"},
    };

    for (const auto &c : withPoint) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.format) << " of " << c.value);
        EXPECT_EQ(fmt(c.format, c.value), c.expected);
    }
}

TEST(PvFormat, FieldsTextAndLiteralLetters)
{
    EXPECT_EQ(fmt(L"%-5d|", 42), L"42   |");
    EXPECT_EQ(fmt(L"%05d", -42), L"-0042");
    EXPECT_EQ(fmt(L"%-05d|", 7), L"7    |");
    EXPECT_EQ(fmt(L"%+-6.1f|", 1.25), L"+1.3  |");
    EXPECT_EQ(fmt(L"%5s", L"ab"), L"   ab");
    EXPECT_EQ(fmt(L"%.1s", L"ab"), L"a");
    EXPECT_EQ(fmt(L"[%s]", static_cast<const wchar_t *>(nullptr)), L"[]");
    EXPECT_EQ(fmt(L"%ls%c", L"x", 0x263A), L"x\x263A");
    EXPECT_EQ(fmt(L"%*d|%-*d|", 4, 1, 3, 2), L"   1|2  |");
    EXPECT_EQ(fmt(L"%.*f", 1, 2.25), L"2.3");
    EXPECT_EQ(fmt(L"%$d", 9), L"9");
    EXPECT_EQ(fmt(L"100%% %E%F%n%C%S"), L"100% EFnCS");
    EXPECT_EQ(fmt(L"%lld|%hd|%Lf", 4, 0.5), L"ld|4|0.500000");
    EXPECT_EQ(fmt(L"%3%"), L"  %");
    // A directive cut off by the end of the format ends the text and takes no argument.
    EXPECT_EQ(fmt(L"abc%"), L"abc");
    EXPECT_EQ(fmt(L"abc%-5"), L"abc");
    EXPECT_EQ(fmt(L"abc%.*"), L"abc");
}

TEST(PvFormat, NumberedArguments)
{
    EXPECT_EQ(fmt(L"%2$s-%1$s", L"a", L"b"), L"b-a");
    EXPECT_EQ(fmt(L"%1$*2$d|", 7, 4), L"   7|");
    EXPECT_EQ(fmt(L"%2$.*3$f %1$D", 5LL, 2.125, 1), L"2.1 5");
    EXPECT_EQ(fmt(L"%1$d=%1$x %%1$", 255), L"255=FF %1$");
    EXPECT_EQ(fmt(L"%1$c%2$e", L'z', 1.0), L"z1.000000E+000");

    int count = -1;
    EXPECT_TRUE(FormatUtil::isDefineSelfParaIndex(&count, L"%3$s %1$*2$d"));
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(FormatUtil::isDefineSelfParaIndex(&count, L"%10d %% %s"));
    EXPECT_EQ(count, 0);
}

// Numbered formats the argument list cannot be checked against are refused before anything is
// fetched, rather than reading arguments the caller never passed.
TEST(PvFormat, NumberedFormatsThatCannotBeFetchedSafelyFail)
{
    const wchar_t *const refused[] = {
            L"%65$d",         // beyond the largest argument number
            L"%2000000000$d", // would have fetched two billion arguments
            L"%1$d %3$d",     // argument 2 skipped: its type is unknown
            L"%1$s %d",       // numbered and plain directives mixed
            L"%1$*d",         // numbered format with an unnumbered width
            L"%1$s %1$f",     // one argument read as text and as a real
            L"%1$d %1$D",     // ... as 32 and 64 bits
    };
    for (const wchar_t *f : refused) {
        SCOPED_TRACE(testing::Message() << std::wstring(f));
        int r = 0;
        EXPECT_EQ(formatv(r, f, 1, 2, 3), L"");
        EXPECT_EQ(r, -1);
    }
}

TEST(PvFormat, NeverWritesPastTheSize)
{
    struct
    {
        const char *name;
        int size;
        const wchar_t *format;
        int result;
        const wchar_t *text;
    } const cases[] = {
            {"literal run does not fit", 5, L"abcdef", 0, L""},
            {"field does not fit", 3, L"%d", -1, L""},
            {"exact fit", 6, L"%d", 5, L"12345"},
            {"literal after a field", 7, L"%d, tail", 0, L"12345"},
            {"fill does not fit", 8, L"%20d", -1, L""},
            {"sign then zeros do not fit", 4, L"%08d", -1, L"-00"},
            {"left fill does not fit", 8, L"%-12d", -1, L"12345"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t buf[32];
        std::wmemset(buf, L'#', 32);
        const int value = c.format[1] == L'0' ? -12345 : 12345;
        EXPECT_EQ(FormatUtil::outputStringWithFormat(buf, c.size, c.format, value), c.result);
        EXPECT_EQ(std::wstring(buf), c.text);
        for (int i = c.size; i < 32; ++i)
            ASSERT_EQ(buf[i], L'#') << "written at " << i;
    }

    wchar_t cell = L'#';
    EXPECT_EQ(FormatUtil::outputStringWithFormat(&cell, 0, L"x"), 0);
    EXPECT_EQ(cell, L'#');
    EXPECT_EQ(FormatUtil::outputStringWithFormat(&cell, 1, L""), 0);
    EXPECT_EQ(cell, 0);

    wchar_t *null = nullptr;
    EXPECT_EQ(OutputWithFormat(nullptr, 10, L"x", nullptr), -1);
    EXPECT_EQ(OutputWithFormat(&null, 10, L"x", nullptr), -1);
}

TEST(PvFormat, FixedWriterForDrawingFiles)
{
    wchar_t buf[64];
    const RealCase cases[] = {
            {L"2", 2.675, L"2.67"},   // the stored value, just below the half
            {L"2", -0.001, L"-0.00"}, // the sign survives rounding to zero
            {L"2", -0.006, L"-0.01"}, {L"0", 7.5, L"8"}, {L"6", 1e20, L"100000000000000000000"},
    };
    for (const RealCase &c : cases) {
        SCOPED_TRACE(c.value);
        const int n = FormatScienceDoubleAndOutputString(buf, 64, c.value, std::stoi(c.format));
        EXPECT_EQ(std::wstring(buf), c.expected);
        EXPECT_EQ(n, static_cast<int>(std::wstring(c.expected).size()));
    }
    EXPECT_EQ(FormatScienceDoubleAndOutputString(buf, 4, 123.5, 2), -1);
    EXPECT_EQ(std::wstring(buf), L"");
}

TEST(PvFormat, BuildingBlocks)
{
    FormatUtil::initializeConstVar();
    EXPECT_EQ(g_lenPowrArray, 9);
    EXPECT_EQ(g_idxThirdOfPowrArr, 3);
    EXPECT_EQ(g_lenRndArray, 21);
    for (int i = 0; i < g_lenPowrArray; ++i)
        EXPECT_GE(g_arrIntegerPows[i] * g_arrDecimalPows[i], 1.0L) << i;

    struct
    {
        double value;
        int exponent;
        double mantissa;
    } const scales[] = {
            {0.0, 0, 0.0},       {1234.5, 3, 1.2345}, {-5.0, 0, -5.0}, {0.01, -2, 1.0},
            {1e-300, -300, 1.0}, {1e300, 300, 1.0},   {9.99, 0, 9.99}, {100.0, 2, 1.0},
    };

    for (const auto &s : scales) {
        SCOPED_TRACE(s.value);
        long double v = s.value;
        EXPECT_EQ(FormatUtil::scaleDoubleToScience(&v), s.exponent);
        EXPECT_NEAR(static_cast<double>(v), s.mantissa, 1e-12);
    }

    wchar_t out[80];
    EXPECT_EQ(std::wstring(FormatUtil::formatLong(out, 255, 80, 16)), L"FF");
    EXPECT_EQ(std::wstring(FormatUtil::formatLong(out, -35, 80, -36)), L"-Z");
    EXPECT_EQ(std::wstring(FormatUtil::formatLong(out, -1, 80, 10)), L"18446744073709551615");
    EXPECT_EQ(std::wstring(FormatUtil::formatLong(out, 5, 80, 1)), L"101");  // base raised to 2
    EXPECT_EQ(std::wstring(FormatUtil::formatLong(out, 71, 80, 99)), L"1Z"); // lowered to 36
    EXPECT_EQ(FormatUtil::formatLong(out, 12345, 5, 10), nullptr);
    EXPECT_EQ(FormatUtil::formatLong(nullptr, 1, 80, 10), nullptr);

    long double m = 9.996L;
    EXPECT_TRUE(FormatUtil::roundScienceDouble(&m, 2, 0));
    EXPECT_NEAR(static_cast<double>(m), 1.0001, 1e-12);
    m = -0.4L; // rounds to zero at no decimals: the sign goes
    EXPECT_FALSE(FormatUtil::roundScienceDouble(&m, 0, 0));
    EXPECT_GT(m, 0.0L);

    wchar_t *cursor = out;
    EXPECT_TRUE(FormatUtil::fillStringWithBlankChar(&cursor, 65, L'.', 80));
    EXPECT_EQ(std::wstring(out), std::wstring(65, L'.'));
    cursor = out;
    EXPECT_FALSE(FormatUtil::fillStringWithBlankChar(&cursor, 65, L'.', 40));
    EXPECT_EQ(std::wstring(out), std::wstring(30, L'.'));
}
