// Tests of the wide formatting engine.
#include "PvFormat.h"

#include "PvRealSamples.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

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

std::string narrow(const wchar_t *w)
{
    std::string s;
    for (; *w; ++w)
        s += static_cast<char>(*w);
    return s;
}

// Formats one real; "%.*e" and "%.*f" with the precision passed first.
std::string engineText(const wchar_t *format, int precision, double value)
{
    wchar_t buf[1024];
    EXPECT_GT(FormatUtil::outputStringWithFormat(buf, 1024, format, precision, value), 0);
    return narrow(buf);
}

// Adds one unit in the last digit of a text of digits and at most one point.
std::string roundUp(std::string t)
{
    int i = static_cast<int>(t.size()) - 1;
    for (; i >= 0; --i) {
        if (t[i] == '.')
            continue;
        if (t[i] != '9') {
            ++t[i];
            return t;
        }
        t[i] = '0';
    }
    return "1" + t;
}

// A correctly rounded reference of a >= 0: `convert(places)` is the standard library's exact
// conversion, which breaks halves to even; an exact half (one more place ends in 5 and the
// whole expansion ends there) is rounded away from zero instead.
template <class Convert> std::string roundHalvesAway(Convert convert, int places)
{
    const std::string shorter = convert(places);
    const std::string longer = convert(places + 1);
    const size_t e = longer.find('e');
    const size_t last = (e == std::string::npos ? longer.size() : e) - 1;
    if (longer[last] != '5')
        return shorter;
    const std::string exact = convert(1100);
    const size_t exactEnd = exact.find('e');
    const size_t from = last + 1;
    const size_t to = exactEnd == std::string::npos ? exact.size() : exactEnd;
    if (exact.find_first_not_of('0', from) < to)
        return shorter;
    std::string truncated = longer.substr(0, last);
    if (!truncated.empty() && truncated.back() == '.')
        truncated.pop_back();
    std::string up = roundUp(truncated);
    if (e == std::string::npos)
        return up;
    int exponent = std::stoi(longer.substr(e + 1));
    if (up.size() > truncated.size()) {
        // "9.9" became "10.0": one digit fewer at the next exponent.
        up = "1" + (places > 0 ? "." + std::string(static_cast<size_t>(places), '0') : "");
        ++exponent;
    }
    return up + (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
}

std::string toChars(double a, std::chars_format form, int places)
{
    std::vector<char> buf(static_cast<size_t>(places) + 400);
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, form, places);
    return std::string(buf.data(), r.ptr);
}

// Checks the digits of the engine's "%.*e" of `value`: as many as the text holds, correctly
// rounded, with the exponent of the rounded value.
void checkScience(double value, int precision)
{
    const std::string text = engineText(L"%.*e", precision, value);
    const double a = std::fabs(value);
    const bool negative = text[0] == '-';
    ASSERT_EQ(negative, value < 0 && a != 0) << text;
    const std::string body = text.substr(negative ? 1 : 0);
    const size_t e = body.find('E');
    ASSERT_NE(e, std::string::npos) << text;
    ASSERT_EQ(body.size() - e, 5u) << "three exponent digits: " << text;
    const std::string mantissa = body.substr(0, e);
    const int places = mantissa.size() > 1 ? static_cast<int>(mantissa.size()) - 2 : 0;
    ASSERT_EQ(places, std::min(precision, 15)) << text;
    std::string ref = roundHalvesAway(
            [&](int p) { return toChars(a, std::chars_format::scientific, p); }, places);
    const size_t re = ref.find('e');
    const int refExp = std::stoi(ref.substr(re + 1));
    ref = ref.substr(0, re);
    const int exp = std::stoi(body.substr(e + 1));
    ASSERT_EQ(mantissa, ref) << text << " of " << value;
    ASSERT_EQ(exp, a == 0 ? 0 : refExp) << text;
}

// The fixed text of a >= 0 at `places` decimals as fixed notation reads it: the shortest text
// that reads back as the value, rounded with halves away from zero, when it has more decimals
// than that; else empty (the exact value decides).
std::string roundedShortestFixed(double a, int places)
{
    if (a < std::numeric_limits<double>::min())
        return {};
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed);
    const std::string shortest(buf, r.ptr);
    const size_t point = shortest.find('.');
    if (point == std::string::npos || shortest.size() - point - 1 <= static_cast<size_t>(places))
        return {};
    std::string kept = shortest.substr(0, point + 1 + static_cast<size_t>(places));
    if (places == 0)
        kept.pop_back();
    return shortest[point + 1 + static_cast<size_t>(places)] >= '5' ? roundUp(kept) : kept;
}

// Checks the digits of the engine's "%.*f" of `value` at the decimals the text shows; a large
// integer part shows 17 correctly rounded digits and then zeros.
void checkFixed(double value, int precision)
{
    const std::string text = engineText(L"%.*f", precision, value);
    const double a = std::fabs(value);
    const bool negative = text[0] == '-';
    const std::string body = text.substr(negative ? 1 : 0);
    const size_t point = body.find('.');
    const size_t intDigits = point == std::string::npos ? body.size() : point;
    const int places = point == std::string::npos ? 0 : static_cast<int>(body.size() - point - 1);
    std::string ref;
    if (intDigits > 16) {
        ASSERT_EQ(places, 0) << text;
        ref = roundHalvesAway([&](int p) { return toChars(a, std::chars_format::scientific, p); },
                              16);
        const size_t re = ref.find('e');
        ASSERT_EQ(std::stoul(ref.substr(re + 1)) + 1, intDigits) << text;
        ref = ref.substr(0, 1) + ref.substr(2, re - 2);
        ref += std::string(intDigits - ref.size(), '0');
    } else {
        ref = roundedShortestFixed(a, places);
        if (ref.empty())
            ref = roundHalvesAway([&](int p) { return toChars(a, std::chars_format::fixed, p); },
                                  places);
    }
    ASSERT_EQ(body, ref) << text << " of " << value << " at " << precision;
    // At most 16 significant digits, apart from the integer part of a large value.
    const size_t first = body.find_first_not_of("0.");
    if (first != std::string::npos && intDigits <= 16) {
        const std::string digits = body.substr(first);
        const size_t shown = digits.size() - (digits.find('.') != std::string::npos ? 1 : 0);
        ASSERT_LE(shown, 16u) << text;
    }
    if (body.find_first_not_of("0.") != std::string::npos) {
        ASSERT_EQ(negative, value < 0) << text;
    }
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
            {L"%.2f", 2.675, L"2.68"},      // stored as 2.67499999…, read as 2.675: halves away
            {L"%.2f", 1.005, L"1.01"},      // stored as 1.00499999…
            {L"%.2e", 2.675, L"2.67E+000"}, // scientific notation keeps the exact digits
            {L"%.2g", 2.675, L"2.67"},
            {L"%.1f", 0.25, L"0.3"},   // an exact half the shortest text shows too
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
    // "I64" before an integer letter takes a 64-bit argument as the letter's 64-bit form does;
    // flags, width and precision come before it. Messages of the string table use it.
    EXPECT_EQ(fmt(L"Please input a number between %I64d and %I64d.", -5LL, INT64_MAX),
              L"Please input a number between -5 and 9223372036854775807.");
    EXPECT_EQ(fmt(L"%I64i|%I64u|%I64x|%I64X|%I64o|%I64b", INT64_MIN, UINT64_MAX, 0xABCDEF0123ULL,
                  255ULL, 64ULL, 6ULL),
              L"-9223372036854775808|18446744073709551615|ABCDEF0123|FF|100|110");
    EXPECT_EQ(fmt(L"[%6I64d|%-6I64d|%06I64d|%.2I64d]", 42LL, 42LL, -42LL, 12345LL),
              L"[    42|42    |-00042|123.45]");
    EXPECT_EQ(fmt(L"%2$I64d<%1$I64u", 7ULL, -3LL), L"-3<7");
    // Without an integer letter after it, "I64" is the 64-bit "%I" followed by text.
    EXPECT_EQ(fmt(L"%I64s", 9LL), L"964s");
    // A lone "%d" takes a shorter path; its text is the same.
    // So does one int argument, written by the caller's inline form; other single arguments
    // keep the engine.
    using Engine = int (*)(wchar_t *, int, const wchar_t *, ...);
    const Engine engine = &FormatUtil::outputStringWithFormat;
    for (const int v : {0, 7, -7, 99, 100, -100, 123456789, INT_MAX, INT_MIN}) {
        EXPECT_EQ(fmt(L"%d", v), std::to_wstring(v));
        EXPECT_EQ(fmt(L"%i", v), std::to_wstring(v));
        for (const int size : {0, 1, 2, 4, 12}) {
            wchar_t inlineForm[16], engineForm[16];
            std::wmemset(inlineForm, L'#', 16);
            std::wmemset(engineForm, L'#', 16);
            EXPECT_EQ(FormatUtil::outputStringWithFormat(inlineForm, size, L"%d", v),
                      engine(engineForm, size, L"%d", v));
            EXPECT_EQ(std::wstring(inlineForm, 16), std::wstring(engineForm, 16));
        }
    }
    wchar_t buf[40];
    EXPECT_EQ(FormatUtil::outputStringWithFormat(buf, 40, L"%x", 255), 2);
    EXPECT_EQ(std::wstring(buf), L"FF");
    EXPECT_EQ(FormatUtil::outputStringWithFormat(buf, 40, L"%.1f", 2.5), 3);
    EXPECT_EQ(std::wstring(buf), L"2.5");
    EXPECT_EQ(FormatUtil::outputStringWithFormat(buf, 40, L"%I", INT64_MIN), 20);
    EXPECT_EQ(std::wstring(buf), L"-9223372036854775808");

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
            {L"2", 2.675, L"2.68"},   // read in decimal, as the printf reads it
            {L"2", -0.001, L"-0.00"}, // the sign survives rounding to zero
            {L"2", -0.006, L"-0.01"},
            {L"0", 7.5, L"8"},
            {L"6", 1e20, L"100000000000000000000"},
            // Sixteen digits: the shortest text padded where the doubles lie closer than the
            // last digit, the exact value's digits where they lie farther apart.
            {L"16", 0.3, L"0.3000000000000000"},
            {L"16", 1234.5, L"1234.500000000000"},
            {L"16", 0.1, L"0.1000000000000000"},
            {L"16", 0.30000000000000004, L"0.3000000000000000"},
            {L"16", 9.5000000000000107, L"9.500000000000011"},
            {L"16", 99999.999999999985, L"99999.99999999999"},
            {L"16", 1e15 + 0.5, L"1000000000000001"},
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

TEST(PvFormat, FixedWriterInBytesWritesTheWideWritersCharacters)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {2.675,
                             -0.001,
                             0.3,
                             -1234.5,
                             0.000123456789,
                             -7e-9,
                             123456789012345678.0,
                             0.5,
                             9.5000000000000107,
                             1e20,
                             -0.0,
                             0.0,
                             5e-324,
                             1.7976931348623157e308,
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values) {
        for (const int precision : {0, 2, 6, 16, 40}) {
            SCOPED_TRACE(testing::Message() << value << " at " << precision);
            wchar_t wide[400];
            char narrow[400];
            const int n = FormatScienceDoubleAndOutputString(wide, 400, value, precision);
            ASSERT_EQ(FormatScienceDoubleAndOutputAscii(narrow, 400, value, precision), n);
            EXPECT_EQ(std::wstring(narrow, narrow + n), std::wstring(wide));
            EXPECT_EQ(narrow[n], 0);
            // The text fits a buffer of its length and the terminator, and no shorter one.
            char exact[400];
            std::memset(exact, 'x', sizeof exact);
            EXPECT_EQ(FormatScienceDoubleAndOutputAscii(exact, n + 1, value, precision), n);
            EXPECT_EQ(std::string(exact), std::string(narrow));
            EXPECT_EQ(FormatScienceDoubleAndOutputAscii(exact, n, value, precision), -1);
            EXPECT_EQ(exact[0], 0);
        }
    }
    char small[4] = "abc";
    EXPECT_EQ(FormatScienceDoubleAndOutputAscii(small, 4, 123.5, 2), -1);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(FormatScienceDoubleAndOutputAscii(nullptr, 4, 1.0, 2), -1);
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

TEST(PvFormat, RealDigitsAreCorrectlyRounded)
{
    const double maxDouble = std::numeric_limits<double>::max();
    const double edges[] = {
            5e-324,                  // smallest subnormal
            2.2250738585072009e-308, // largest subnormal
            2.2250738585072014e-308, // smallest normal
            9007199254740991.0,      // 2^53 - 1
            9007199254740992.0,      // 2^53
            9007199254740994.0,      // 2^53 + 2, next after 2^53 + 1
            0.1,
            1e22,
            1e23, // stored just below 10^23
            9.999999999999999e22,
            maxDouble,
            0.5, // exact halves at one precision or another
            1.5,
            2.5,
            0.125,
            0.375,
            1234.5,
            9.5,
            99.5,
            0.0625,
            1.0 / 1024,
            3.0 / 1048576,
            4503599627370495.5, // 2^52 - 0.5
            3755583.2161367945, // printed one unit off by extended arithmetic
            2.675,
            1e-5,
            123456789012345678.0,
    };
    for (const double edge : edges) {
        for (const double v : {edge, -edge}) {
            SCOPED_TRACE(testing::Message() << v);
            for (int p = 0; p <= 17; ++p) {
                checkScience(v, p);
                checkFixed(v, p);
            }
            checkFixed(v, 30);
        }
    }
    EXPECT_EQ(engineText(L"%.*f", 8, 3755583.2161367945), "3755583.21613679");
    // Read as 5e-306 although stored below it: the half of the last place shown rounds up.
    checkFixed(5e-306, 305);

    // Sixteen places, as drawing files are written: values a few doubles either side of a half
    // of the last digit shown, where the shortest text and the exact value may round apart.
    std::mt19937_64 halves(20261220);
    for (int i = 0; i < 4000; ++i) {
        char text[48];
        std::snprintf(text, sizeof text, "%llu5e%d",
                      static_cast<unsigned long long>(halves() % 10000000000000000ULL),
                      static_cast<int>(halves() % 24) - 21);
        double v = std::strtod(text, nullptr);
        for (int step = 0; step < 3; ++step)
            v = std::nextafter(v, 0.0);
        for (int step = 0; step < 7; ++step, v = std::nextafter(v, 1e300))
            checkFixed(v, 16);
        if (testing::Test::HasFatalFailure())
            return;
    }

    std::mt19937_64 rng(20240611);
    std::uniform_int_distribution<int> decade(-25, 25);
    for (int i = 0; i < PvRealSamples::kCount; ++i) {
        const double any = PvRealSamples::anyFinite(rng);
        const double coordinate = PvRealSamples::coordinate(rng);
        // A full mantissa at a random decade, so fixed notation shows real digits.
        const double scaled = PvRealSamples::fromBits((rng() >> 12) | 0x3FF0000000000000ULL)
                              * std::pow(10.0, decade(rng));
        checkScience(any, i % 16);
        checkScience(coordinate, 15);
        checkFixed(coordinate, 8);
        checkFixed(coordinate, 16);
        checkFixed(scaled, i % 20);
        if (testing::Test::HasFatalFailure())
            return;
    }
}
