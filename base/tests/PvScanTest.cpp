#include "PvScan.h"

#include "PvRealSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

int scanStream(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int dummy = 0;
    const int result = InputWithFormat(true, &dummy, format, &args);
    va_end(args);
    return result;
}

} // namespace

TEST(PvScan, Integers)
{
    struct Case
    {
        const char *name;
        const wchar_t *source;
        const wchar_t *format;
        int result;
        int64_t value;
    };

    const Case cases[] = {
            {"decimal", L"  -42", L"%d", 1, -42},
            {"hex with prefix", L"0x1F", L"%x", 1, 31},
            {"hex without prefix", L"ff", L"%x", 1, 255},
            {"auto octal", L"010", L"%i", 1, 8},
            {"auto hex", L"0x10", L"%i", 1, 16},
            {"auto decimal", L"-19", L"%i", 1, -19},
            {"x not followed by hex digit", L"0xg", L"%i", 1, 0},
            {"unsigned takes no sign", L"-5", L"%u", 0, 0},
            {"octal", L"-17", L"%o", 1, -15},
            {"binary", L"1011", L"%b", 1, 11},
            {"binary stops at 2", L"1021", L"%b", 1, 2},
            {"width", L"12345", L"%3d", 1, 123},
            {"width one ignores sign", L"-5", L"%1d", 0, 0},
            {"sign without digit", L"- 5", L"%d", 0, 0},
            {"no digits", L"x", L"%d", 0, 0},
            {"plus sign", L"+7", L"%d", 1, 7},
            {"hex sign then prefix", L"-0x1f", L"%x", 1, -31},
            {"overflow wraps", L"4294967297", L"%d", 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int value = 0;
        EXPECT_EQ(pvScanText(c.source, c.format, &value), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST(PvScan, IntegerTargetWidths)
{
    int64_t big = 0;
    int64_t bigX = 0;
    int64_t bigL = 0;
    short small = 0;
    int rest = 7;
    EXPECT_EQ(pvScanText(L"-9000000000 FFFFFFFFFF 123456789012 70000", L"%D %X %ld %hd", &big,
                         &bigX, &bigL, &small),
              4);
    EXPECT_EQ(big, -9000000000LL);
    EXPECT_EQ(bigX, 0xFFFFFFFFFFLL);
    EXPECT_EQ(bigL, 123456789012LL);
    EXPECT_EQ(small, static_cast<short>(70000));
    EXPECT_EQ(rest, 7);
}

TEST(PvScan, Reals)
{
    double d = 0;
    float f = 0;
    double D = 0;
    EXPECT_EQ(pvScanText(L"1.25e2 0.5 -3", L"%lf %f %F", &d, &f, &D), 3);
    EXPECT_EQ(d, 125.0);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(D, -3.0);

    struct Case
    {
        const char *name;
        const wchar_t *source;
        const wchar_t *format;
        int result;
        double value;
        int consumed;
    };

    const Case cases[] = {
            {"exponent two digits", L"1e25", L"%lf%n", 1, 1e25, 4},
            {"exponent stops above nine", L"1e123", L"%lf%n", 1, 1e12, 4},
            {"negative exponent", L"25e-1", L"%lf%n", 1, 2.5, 5},
            {"leading point", L"-.5", L"%lf%n", 1, -0.5, 3},
            {"second point stops", L"1.2.3", L"%lf%n", 1, 1.2, 3},
            {"width", L"3.14159", L"%4lf%n", 1, 3.14, 4},
            {"sign needs digit", L"-x", L"%lf%n", 0, 0, 0},
            {"lone point", L".", L"%lf%n", 0, 0, 0},
            {"e without digits", L"2e", L"%lf%n", 1, 2.0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double value = 0;
        int consumed = -1;
        EXPECT_EQ(pvScanText(c.source, c.format, &value, &consumed), c.result);
        EXPECT_DOUBLE_EQ(value, c.value);
        if (c.result == 1) {
            EXPECT_EQ(consumed, c.consumed);
        }
    }

    // Digits stop once the mantissa is near the double limit, so the value stays finite.
    std::wstring longDigits(400, L'9');
    double huge = 0;
    int used = 0;
    EXPECT_EQ(pvScanText(longDigits.c_str(), L"%lf%n", &huge, &used), 1);
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_EQ(used, 308);

    // A float target saturates instead of converting out of range.
    float inf = 0;
    EXPECT_EQ(pvScanText(L"99999e9e9", L"%f", &inf), 1); // 99999e9 read, then stops
    EXPECT_FLOAT_EQ(inf, 99999e9f);
    EXPECT_EQ(pvScanText(L"1e99", L"%f", &inf), 1);
    EXPECT_TRUE(std::isinf(inf));
}

TEST(PvScan, WalkAndLiterals)
{
    int a = 0;
    int b = 0;
    EXPECT_EQ(pvScanText(L"12 , 34", L"%d,%d", &a, &b), 2);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);

    a = b = 0;
    EXPECT_EQ(pvScanText(L"1 2", L"%*d %d", &a), 1);
    EXPECT_EQ(a, 2);

    int n = -1;
    EXPECT_EQ(pvScanText(L"42", L"%d%n", &a, &n), 1);
    EXPECT_EQ(a, 42);
    EXPECT_EQ(n, 2);

    // A literal that does not match ends the walk with what was stored.
    a = b = 0;
    EXPECT_EQ(pvScanText(L"5;6", L"%d,%d", &a, &b), 1);
    EXPECT_EQ(b, 0);

    // "%%" meets a percent sign without skipping whitespace.
    EXPECT_EQ(pvScanText(L"50%", L"%d%%", &a), 1);
    EXPECT_EQ(pvScanText(L"50 %", L"%d%%%d", &a, &b), 1);

    // Format whitespace matches nothing by itself; input whitespace is skipped before literals.
    EXPECT_EQ(pvScanText(L"ab", L"a b%n", &n), 0);
    EXPECT_EQ(n, 2);

    // A directive cut off by the end of the format ends the walk.
    a = 0;
    EXPECT_EQ(pvScanText(L"7 8", L"%d%", &a), 1);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(pvScanText(L"7 8", L"%d %5", &a), 1);

    // Unknown conversion letters are passed over.
    EXPECT_EQ(pvScanText(L"3", L"%y%d", &a), 1);
    EXPECT_EQ(a, 3);
}

TEST(PvScan, EndOfInput)
{
    int a = 0;
    wchar_t w[4] = {};
    EXPECT_EQ(pvScanText(L"", L"%d", &a), -1);
    EXPECT_EQ(pvScanText(L"   ", L"%d", &a), -1);
    EXPECT_EQ(pvScanText(L"   ", L"%s", w), -1);
    EXPECT_EQ(pvScanText(L"x", L"%d", &a), 0);
    EXPECT_EQ(pvScanText(L"1", L"%d %d", &a, &a), 1);
    EXPECT_EQ(pvScanText(nullptr, L"%d", &a), -1);
    // A stream source is never read.
    EXPECT_EQ(scanStream(L"%d", &a), -1);
    // A space stored by "%c" is a stored value, not an end of input.
    EXPECT_EQ(pvScanText(L" ", L"%c", w), 1);
    EXPECT_EQ(w[0], L' ');
}

TEST(PvScan, WordsAndCharacters)
{
    wchar_t word[8];
    wmemset(word, L'#', 8);
    EXPECT_EQ(pvScanText(L"  ab cd", L"%s", word), 1);
    EXPECT_STREQ(word, L"ab");

    wchar_t chars[4];
    wmemset(chars, L'#', 4);
    EXPECT_EQ(pvScanText(L"abc", L"%2c", chars), 1);
    EXPECT_EQ(chars[0], L'a');
    EXPECT_EQ(chars[1], L'b');
    EXPECT_EQ(chars[2], L'#'); // no terminator

    // "%c" reads whitespace; the run stops early at the end of the input.
    wmemset(chars, L'#', 4);
    EXPECT_EQ(pvScanText(L" x", L"%3c", chars), 1);
    EXPECT_EQ(chars[0], L' ');
    EXPECT_EQ(chars[1], L'x');
    EXPECT_EQ(chars[2], L'#');

    wmemset(word, L'#', 8);
    int n = 0;
    EXPECT_EQ(pvScanText(L"abcdef", L"%3s%n", word, &n), 1);
    EXPECT_STREQ(word, L"abc");
    EXPECT_EQ(n, 3);

    EXPECT_EQ(pvScanText(L"hello world", L"%*s %s", word), 1);
    EXPECT_STREQ(word, L"world");
}

TEST(PvScan, SizedFormNeverOverruns)
{
    // Each target is followed by its room; a guard cell shows nothing is written past it.
    wchar_t buf[5];
    const auto reset = [&] { wmemset(buf, L'#', 5); };

    reset();
    EXPECT_EQ(pvScanTextSized(L"abc", L"%s", buf, size_t(4)), 1);
    EXPECT_STREQ(buf, L"abc");

    reset();
    int after = 0;
    EXPECT_EQ(pvScanTextSized(L"abcd 5", L"%s %d", buf, size_t(4), &after), 0);
    EXPECT_EQ(buf[0], L'\0');
    EXPECT_EQ(buf[4], L'#');
    EXPECT_EQ(after, 0);

    reset();
    EXPECT_EQ(pvScanTextSized(L"abcd", L"%2s", buf, size_t(4)), 1);
    EXPECT_STREQ(buf, L"ab");

    reset();
    EXPECT_EQ(pvScanTextSized(L"abcdef", L"%4c", buf, size_t(4)), 1);
    EXPECT_EQ(std::wstring(buf, 4), L"abcd");
    EXPECT_EQ(buf[4], L'#');

    reset();
    int n = -1;
    EXPECT_EQ(pvScanTextSized(L"abcdef", L"%5c%n", buf, size_t(4), &n), 0);
    EXPECT_EQ(buf[0], L'#');
    EXPECT_EQ(n, -1);

    reset();
    EXPECT_EQ(pvScanTextSized(L"xy", L"%c%c", buf, size_t(1), buf + 1, size_t(1)), 2);
    EXPECT_EQ(buf[0], L'x');
    EXPECT_EQ(buf[1], L'y');

    // A room of zero stores nothing at all.
    reset();
    EXPECT_EQ(pvScanTextSized(L"a", L"%s", buf, size_t(0)), 0);
    EXPECT_EQ(buf[0], L'#');

    // Suppressed conversions take no arguments in either form.
    int v = 0;
    EXPECT_EQ(pvScanTextSized(L"skip 9", L"%*s %d", &v), 1);
    EXPECT_EQ(v, 9);
}

// "%lf" reads the nearest double of what it takes, bit-equal to strtod; it takes the whole text
// unless an exponent has three digits or more.
TEST(PvScan, RealsReadTheNearestDoubleLikeStrtod)
{
    std::mt19937_64 rng(7);
    std::wstring w;
    for (int i = 0; i < PvRealSamples::kCount; ++i) {
        const std::string text = PvRealSamples::text(rng);
        w.assign(text.begin(), text.end());
        double v = 0;
        int used = -1;
        ASSERT_EQ(pvScanText(w.c_str(), L"%lf%n", &v, &used), 1) << text;
        const size_t e = text.find_first_of("eE");
        const bool shortExponent =
                e == std::string::npos || std::abs(std::atoi(&text[e + 1])) <= 99;
        if (shortExponent) {
            ASSERT_EQ(used, static_cast<int>(text.size())) << text;
        }
        const std::string taken = text.substr(0, static_cast<size_t>(used));
        ASSERT_EQ(PvRealSamples::toBits(v),
                  PvRealSamples::toBits(std::strtod(taken.c_str(), nullptr)))
                << text;
    }
}
