/*
 * Checks the conversions between doubles and text in both directions, through the 8-bit, sized and
 * wide overloads. Table tests pin exact layouts, digit strings, end positions and errno.
 * Randomized tests compare reading with strtod bit by bit, and writing with the classic path of
 * dtoa digits laid out by CvtFormatter. The random engines have fixed seeds, so a failing sample
 * comes up again on the next run. Texts and digit strings that a conversion allocates are released
 * here by the matching call, _pvFree or freedtoa.
 */
#include "PvRealText.h"

#include "PvHeap.h"
#include "PvRealSamples.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>

namespace {

// Widens char by char without decoding, which is enough for the ASCII number texts used here.
std::wstring wide(const char *s)
{
    // The iterator pair converts each char to wchar_t by value; a pointer to char could not
    // initialise a wstring directly.
    return std::wstring(s, s + std::strlen(s));
}

// The wide form, checked against the sized 8-bit form so both paths agree on every case.
std::string convert(double value, char format, int precision, int flags = 0)
{
    // The unsized wide form returns a block that the caller owns and must give back with _pvFree.
    wchar_t *w = pvDToStr(value, format, precision, flags);
    EXPECT_NE(w, nullptr);
    if (!w)
        return {};
    // Narrowing by value loses nothing, as number texts hold only ASCII characters.
    std::string text(w, w + wcslen(w));
    _pvFree(w);

    // Must hold the longest text passed through here plus its terminator. The longest in this file
    // is the 312 characters of 1e308 with two decimals; a text that did not fit would come back as
    // -1 and fail the length check.
    char buf[2048];
    // The sized form returns the length without the terminator, so it must equal the size of the
    // wide text.
    EXPECT_EQ(pvDToStr(buf, sizeof buf, value, format, precision, flags),
              static_cast<int>(text.size()));
    EXPECT_EQ(text, buf);
    return text;
}

} // namespace

TEST(PvRealText, DToStrLayouts)
{
    // One conversion and its text; name goes into the failure trace.
    struct Case
    {
        const char *name;
        double value;
        char format;
        int precision;
        int flags;
        const char *expected;
    };

    // The digits rest on the stored double, not on the literal: 2.675 is stored slightly below the
    // half and gives 2.67, while 0.125 is an exact tie and goes to the even 0.12. With 'f', a
    // short shortest form is padded with zeros, so 1e23 prints as 1 and 23 zeros although the
    // stored value differs. For 'g', flag 1 keeps zeros up to the precision (5.000000), flag 2
    // adds .0 to a lone digit, and both together leave just the point (5.).
    const Case cases[] = {
            {"shortest digits padded", 0.1, 'f', 20, 0, "0.10000000000000000000"},
            {"stored value below the half", 2.675, 'f', 2, 0, "2.67"},
            {"exact tie in f goes to even", 0.125, 'f', 2, 0, "0.12"},
            {"negative rounding to zero keeps sign", -0.001, 'f', 2, 0, "-0.00"},
            {"negative zero", -0.0, 'f', 1, 0, "-0.0"},
            {"zero", 0.0, 'f', 2, 0, "0.00"},
            {"f precision 0", 1234.5, 'f', 0, 0, "1234"},
            {"f rounds below one", 0.0006, 'f', 3, 0, "0.001"},
            {"f small value zeros", 0.000123, 'f', 8, 0, "0.00012300"},
            {"f large integer from shortest", 1e23, 'f', 0, 0, "100000000000000000000000"},
            {"f carry into new digit", 9.9999, 'f', 2, 0, "10.00"},
            {"E exact tie to even", 1234.5, 'E', 3, 0, "1.234E+003"},
            {"e precision 0 keeps point", 1.0, 'e', 0, 0, "1.e+000"},
            {"e pads zeros", 1.5, 'E', 4, 0, "1.5000E+000"},
            {"e negative exponent", -0.00012345, 'e', 2, 0, "-1.23e-004"},
            {"e three-digit exponent", 1e300, 'e', 1, 0, "1.0e+300"},
            {"e smallest denormal", 5e-324, 'e', 2, 0, "4.94e-324"},
            {"e zero", 0.0, 'e', 2, 0, "0.00e+000"},
            {"g integer", 100000.0, 'g', 7, 0, "100000"},
            {"g to exponent at precision", 1234567.0, 'g', 6, 0, "1.23457e+006"},
            {"g small stays fixed", 0.0001, 'g', 7, 0, "0.0001"},
            {"g smaller goes exponential", 0.00001, 'g', 7, 0, "1e-005"},
            {"g flags 2", 5.0, 'g', 7, 2, "5.0"},
            {"g flags 1", 5.0, 'g', 7, 1, "5.000000"},
            {"g flags 1 at precision", 1234567.0, 'g', 7, 1, "1234567."},
            {"g flags 3", 5.0, 'g', 7, 3, "5."},
            {"g precision 0", 5.0, 'g', 0, 0, "5e+000"},
            {"G exponent letter", 1e20, 'G', 7, 0, "1E+020"},
            {"g flags 1 exponential single digit", 1e20, 'g', 3, 1, "1.00e+020"},
            {"g flags 2 exponential single digit", 1e20, 'g', 3, 2, "1.0e+020"},
            {"g fraction", -2.5, 'g', 7, 0, "-2.5"},
            {"g small with flags 1", 0.00123, 'g', 4, 1, "0.001230"},
            {"g zero", 0.0, 'g', 7, 0, "0"},
            {"g zero flags 2", 0.0, 'g', 7, 2, "0.0"},
            {"g rounds up to new exponent", 9.99999, 'g', 3, 0, "10"},
            {"g text distance", 2.5, 'g', 7, 0, "2.5"},
            {"infinity", std::numeric_limits<double>::infinity(), 'f', 2, 0, "inf"},
            {"negative infinity upper", -std::numeric_limits<double>::infinity(), 'E', 2, 0,
             "-INF"},
            {"nan", std::numeric_limits<double>::quiet_NaN(), 'g', 2, 0, "nan"},
    };
    // The trace names the table row, since a failure inside convert would otherwise point at the
    // same line for every case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(convert(c.value, c.format, c.precision, c.flags), c.expected);
    }
}

TEST(PvRealText, DToStrHugeFixedNeedsSizedBuffer)
{
    // 'f' of 1e308 is 309 digits plus the decimals: the sized form refuses a small buffer
    // instead of running past it, and fits an exact one.
    const std::string full = convert(1e308, 'f', 2);
    // 309 digits, the point and two decimals make 312. The later size checks are built on this
    // number, so the test stops here if it is off.
    ASSERT_EQ(full.size(), 312u);
    EXPECT_EQ(full.substr(0, 5), "10000");
    EXPECT_EQ(full.substr(309), ".00");

    // Filled with a marker so that a write past the size passed in shows up.
    char guard[400];
    std::memset(guard, 'x', sizeof guard);
    // 312 leaves no room for the terminator, so the call is refused; 313 is the smallest size that
    // fits.
    EXPECT_EQ(pvDToStr(guard, 312, 1e308, 'f', 2, 0), -1);
    // A refusal leaves an empty string in the buffer, not a partial number.
    EXPECT_STREQ(guard, "");
    // Index 312 is the first byte past the stated size and must still hold the marker.
    EXPECT_EQ(guard[312], 'x');
    EXPECT_EQ(pvDToStr(guard, 313, 1e308, 'f', 2, 0), 312);
    EXPECT_EQ(full, guard);

    // With size 0 or a null buffer there is no room even for the terminator; both give -1.
    EXPECT_EQ(pvDToStr(guard, 0, 1.0, 'f', 2, 0), -1);
    EXPECT_EQ(pvDToStr(nullptr, 10, 1.0, 'f', 2, 0), -1);
}

TEST(PvRealText, DToStrRejectsUnknownLetter)
{
    EXPECT_EQ(pvDToStr(1.0, 'x', 2, 0), nullptr);
    // Prefilled so that the check below proves the refusal itself wrote the terminator.
    char buf[16] = "junk";
    EXPECT_EQ(pvDToStr(buf, sizeof buf, 1.0, 'd', 2, 0), -1);
    EXPECT_STREQ(buf, "");
}

TEST(PvRealText, DToStrLargePrecisionIsExact)
{
    // Beyond the exact expansion only zeros follow; a very large request stays cheap.
    const std::string s = convert(0.1, 'e', 60);
    // The exact value of 0.1 has 54 decimals in this form, and six zeros fill it up to 60. 'e'
    // shows these exact digits, whereas 'f' with 20 places gives 0.1 followed by zeros only.
    EXPECT_EQ(s, "1.000000000000000055511151231257827021181583404541015625000000e-001");
    wchar_t *w = pvDToStr(0.5, 'f', 100000, 0);
    ASSERT_NE(w, nullptr);
    // "0." plus 100000 places; the last character is therefore at index 100001.
    EXPECT_EQ(wcslen(w), 100002u);
    EXPECT_EQ(w[100001], L'0');
    _pvFree(w);

    // A text beyond the heap's 2^31-byte limit is refused, not computed with overflowing sizes.
    EXPECT_EQ(pvDToStr(1.0, 'e', INT_MAX, 0), nullptr);
    EXPECT_EQ(pvDToStr(1.0, 'f', INT_MAX, 0), nullptr);
    char buf[32];
    // Flag 1 makes 'g' keep zeros up to the precision, so the size limit applies here as well;
    // without the flag the zeros are dropped.
    EXPECT_EQ(pvDToStr(buf, sizeof buf, 1.0, 'g', INT_MAX, 1), -1);
}

TEST(PvRealText, UnsizedLegacyFormMatches)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // This overload is told no size, so the caller must provide enough room.
    char buf[64];
    // Success returns the buffer passed in, and an unknown letter returns null.
    EXPECT_EQ(pvDToStr(buf, 2.5, 'f', 3, 0), buf);
    EXPECT_STREQ(buf, "2.500");
    EXPECT_EQ(pvDToStr(buf, 2.5, 'q', 3, 0), nullptr);
#pragma GCC diagnostic pop
}

TEST(PvRealText, FltToHelpers)
{
    wchar_t *f = pvFltToF(3.14159, 3);
    wchar_t *e = pvFltToE(3.14159, 3, 'E');
    // The character argument of the E and G helpers is the exponent letter, not a format. G also
    // takes the flags, and its precision counts significant digits: 3 gives 3.14 here, where F
    // counts places and gives 3.142.
    wchar_t *g = pvFltToG(3.14159, 3, 'e', 0);
    EXPECT_STREQ(f, L"3.142");
    EXPECT_STREQ(e, L"3.142E+000");
    EXPECT_STREQ(g, L"3.14");
    _pvFree(f);
    _pvFree(e);
    _pvFree(g);

    // Kept small on purpose: "-1.50" and "1E-007" fit with their terminators, the 'e' text between
    // them does not.
    char buf[8];
    EXPECT_EQ(pvFltToF(buf, sizeof buf, -1.5, 2), 5);
    EXPECT_STREQ(buf, "-1.50");
    EXPECT_EQ(pvFltToE(buf, sizeof buf, 1.5, 4, 'e'), -1); // "1.5000e+000" needs 12
    EXPECT_EQ(pvFltToG(buf, sizeof buf, 1e-7, 3, 'E', 0), 6);
    EXPECT_STREQ(buf, "1E-007");
}

TEST(PvRealText, DtoaModes)
{
    // The value reads as 0.digits times ten to the power decpt: "12325" with decpt 3 is 123.25.
    // The sign is reported apart from the digits, as 1 for negative.
    struct Case
    {
        const char *name;
        double value;
        int mode;
        int ndigits;
        const char *digits;
        int decpt;
        int sign;
    };

    // Mode 2 counts significant digits and mode 3 places after the point, where a negative count
    // rounds before it: 12345 with -2 gives "123" and decpt 5, that is 12300. A value that rounds
    // away gives no digits and decpt equal to minus ndigits. Modes 4 and 5 return the shortest
    // digits if they fit the count: 0.1 + 0.2 needs 17 digits, so with 3 allowed it is rounded to
    // "3".
    const Case cases[] = {
            {"shortest", 0.1, 0, 0, "1", 0, 0},
            {"shortest negative", -123.25, 0, 0, "12325", 3, 1},
            {"significant", 2.0 / 3.0, 2, 4, "6667", 0, 0},
            {"significant no trailing zeros", 1.5, 2, 6, "15", 1, 0},
            {"significant ndigits 0 gives one", 7.6, 2, 0, "8", 1, 0},
            {"fixed", 2.675, 3, 2, "267", 1, 0},
            {"fixed rounds away", 0.0004, 3, 3, "", -3, 0},
            {"fixed before point", 12345.0, 3, -2, "123", 5, 0},
            {"fixed before point tie to even", 250.0, 3, -2, "2", 3, 0},
            {"fixed before point carry", 99999.0, 3, -2, "1", 6, 0},
            {"fixed before point to one digit", 60.0, 3, -2, "1", 3, 0},
            {"fixed before point to nothing", 40.0, 3, -2, "", 2, 0},
            {"mode 4 shortest when short", 0.5, 4, 3, "5", 0, 0},
            {"mode 4 rounds when long", 0.1 + 0.2, 4, 3, "3", 0, 0},
            {"mode 5 shortest", 0.1, 5, 20, "1", 0, 0},
            {"zero", 0.0, 2, 5, "0", 1, 0},
            {"infinity", std::numeric_limits<double>::infinity(), 0, 0, "Infinity", 9999, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int decpt = 0;
        int sign = 0;
        char *end = nullptr;
        char *s = PvGdImpl::dtoa(c.value, c.mode, c.ndigits, &decpt, &sign, &end);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s, c.digits);
        // The end pointer stands on the terminator, so callers can take the digit count as end
        // minus start.
        EXPECT_EQ(end, s + std::strlen(s));
        EXPECT_EQ(decpt, c.decpt);
        EXPECT_EQ(sign, c.sign);
        // Digit strings go back through freedtoa, not _pvFree.
        PvGdImpl::freedtoa(s);
    }
}

TEST(PvRealText, StrToD)
{
    struct Case
    {
        const char *name;
        const char *text;
        double expected;
        int consumed; // characters read
        bool range;   // errno set to ERANGE
    };

    const double inf = std::numeric_limits<double>::infinity();
    // The consumed count starts at the first character of the text, so two blanks and "-1.5e3"
    // make 8. Without any digit it is 0, even after a sign. An exponent without digits is left
    // unread: "1e+" stops after the 1. Unlike strtod, "0x10" ends after its 0 and the words inf
    // and nan are no numbers. 9007199254740993 is 2^53 + 1, midway between two doubles, and goes
    // to the even one.
    const Case cases[] = {
            {"space sign exponent", "  -1.5e3xyz", -1500.0, 8, false},
            {"no number", "abc", 0.0, 0, false},
            {"no hexadecimal", "0x10", 0.0, 1, false},
            {"overflow", "1e400", inf, 5, true},
            {"negative overflow", "-1e400", -inf, 6, true},
            {"underflow to zero", "1e-400", 0.0, 6, true},
            {"denormal is no range error", "4.9e-324", 5e-324, 8, false},
            {"correctly rounded", "2.675", 2.675, 5, false},
            {"halfway rounds to even", "9007199254740993", 9007199254740992.0, 16, false},
            {"lone sign", "+", 0.0, 0, false},
            {"lone point", ".", 0.0, 0, false},
            {"sign and point", "-.e5", 0.0, 0, false},
            {"lone e", "e5", 0.0, 0, false},
            {"leading point", ".5", 0.5, 2, false},
            {"trailing point", "5.", 5.0, 2, false},
            {"plus sign", "+2", 2.0, 2, false},
            {"exponent without digits", "1e+", 1.0, 1, false},
            {"exponent leading zeros", "1e-000000000005", 1e-5, 15, false},
            {"huge exponent capped", "1e99999999999", inf, 13, true},
            {"huge negative exponent", "1e-99999999999", 0.0, 14, true},
            {"no inf word", "inf", 0.0, 0, false},
            {"no nan word", "nan", 0.0, 0, false},
            {"negative zero", "-0", -0.0, 2, false},
            {"comma is no point", "1,5", 1.0, 1, false},
            {"tabs and newlines", "\t\n\v\f\r 7", 7.0, 7, false},
            {"many zeros then digit", "0.000000000000000000000000000000000000001", 1e-39, 41,
             false},
            {"zero with huge exponent", "0e99999", 0.0, 7, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each conversion, as an ERANGE left by an earlier case would pass for this
        // one's.
        errno = 0;
        char *end = nullptr;
        const double v = pvStrToD(c.text, &end);
        EXPECT_EQ(end - c.text, c.consumed);
        EXPECT_EQ(errno == ERANGE, c.range);
        if (std::isnan(c.expected))
            continue;
        EXPECT_EQ(v, c.expected);
        // -0.0 and 0.0 compare equal, so the sign needs its own check.
        EXPECT_EQ(std::signbit(v), std::signbit(c.expected));

        // The sized form reads the same from the whole text and keeps within a shorter bound.
        const size_t length = std::strlen(c.text);
        errno = 0;
        char *sizedEnd = nullptr;
        EXPECT_EQ(pvStrToD(c.text, length, &sizedEnd), c.expected);
        EXPECT_EQ(sizedEnd - c.text, c.consumed);
        EXPECT_EQ(errno == ERANGE, c.range);
        // With nothing consumed, the subtraction below would wrap to a huge length.
        if (c.consumed > 0) {
            // Drops the last character of the number. The sized form still has that character in
            // memory behind its bound, while the copy really ends there, so the two agree only if
            // the bound is respected: "2.675" bounded to 4 must read as 2.67.
            const std::string copy(c.text, static_cast<size_t>(c.consumed) - 1);
            char *cut = nullptr;
            const double shortened = pvStrToD(c.text, copy.size(), &cut);
            char *copyEnd = nullptr;
            EXPECT_EQ(shortened, pvStrToD(copy.c_str(), &copyEnd));
            // The pointers belong to different strings, so offsets are compared.
            EXPECT_EQ(cut - c.text, copyEnd - copy.c_str());
        }

        const std::wstring w = wide(c.text);
        errno = 0;
        wchar_t *wend = nullptr;
        EXPECT_EQ(pvStrToD(w.c_str(), &wend), c.expected);
        EXPECT_EQ(wend - w.c_str(), c.consumed);
        EXPECT_EQ(errno == ERANGE, c.range);
    }

    // The end pointer is optional; range errors must still reach errno without it.
    EXPECT_EQ(pvStrToD(L"12", nullptr), 12.0);
    errno = 0;
    EXPECT_EQ(pvStrToD(L"1e400", nullptr), std::numeric_limits<double>::infinity());
    EXPECT_EQ(errno, ERANGE);
}

TEST(PvRealText, StrToDLongMantissa)
{
    // More digits than the local buffer holds: the tail still decides the rounding.
    std::string text = "1." + std::string(1000, '0') + "1";
    // The last 1 lies far below half the distance to the next double, so the result stays exactly
    // 1.
    EXPECT_EQ(pvStrToD(text.c_str(), nullptr), 1.0);
    // Exactly halfway between 1 and the next double, plus a far digit that tips it up.
    text = "1.00000000000000011102230246251565404236316680908203125" + std::string(900, '0') + "1";
    // Without the final digit this would be a tie and go to the even 1.0. Dropping the tail would
    // therefore give the wrong neighbour.
    EXPECT_EQ(pvStrToD(text.c_str(), nullptr), std::nextafter(1.0, 2.0));
}

TEST(PvRealText, RoundTrip)
{
    // Shortest 'g' with 17 digits and 'e' with 16 decimals read back exactly.
    std::mt19937_64 rng(12345);
    for (int i = 0; i < 2000; ++i) {
        uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Random bits also yield infinities and NaNs, whose texts the reader does not accept as
        // numbers.
        if (!std::isfinite(v))
            continue;
        for (char format : {'g', 'e'}) {
            // Both settings give 17 significant digits, since 'e' does not count the digit before
            // the point. That many are enough to identify any double.
            wchar_t *w = pvDToStr(v, format, format == 'g' ? 17 : 16, 0);
            ASSERT_NE(w, nullptr);
            wchar_t *end = nullptr;
            const double back = pvStrToD(w, &end);
            EXPECT_EQ(back, v) << format;
            // The whole text must be consumed; a matching value alone could hide unread
            // characters.
            EXPECT_EQ(*end, 0);
            _pvFree(w);
        }
    }
}

// Uses strtod as the reference for value and end position over mixed random texts. strtod takes
// its decimal point from the locale in force, so the comparison holds only while that is a full
// stop.
TEST(PvRealText, StrToDReadsTheNearestDoubleLikeStrtod)
{
    std::mt19937_64 rng(7);
    std::wstring w;
    for (int i = 0; i < PvRealSamples::kCount; ++i) {
        const std::string text = PvRealSamples::text(rng);
        char *refEnd = nullptr;
        const double ref = std::strtod(text.c_str(), &refEnd);
        char *end = nullptr;
        const double v = pvStrToD(text.c_str(), &end);
        // Bits are compared rather than values so that a lost minus on zero is noticed. ASSERT
        // ends the test at the first mismatch, which keeps a systematic error from printing a
        // message for each sample.
        ASSERT_EQ(PvRealSamples::toBits(v), PvRealSamples::toBits(ref)) << text;
        ASSERT_EQ(end, refEnd) << text;
        // Passes the same characters with an explicit length; end is overwritten and checked again
        // below.
        ASSERT_EQ(PvRealSamples::toBits(pvStrToD(text.data(), text.size(), &end)),
                  PvRealSamples::toBits(ref))
                << text;
        ASSERT_EQ(end, refEnd) << text;

        w.assign(text.begin(), text.end());
        wchar_t *wend = nullptr;
        const double wv = pvStrToD(w.c_str(), &wend);
        ASSERT_EQ(PvRealSamples::toBits(wv), PvRealSamples::toBits(ref)) << text;
        ASSERT_EQ(wend - w.c_str(), refEnd - text.c_str()) << text;
    }
}

// The texts a DXF file holds, around the bounds the short decimals are read within: 19 and 20
// significant digits, leading zeros that do not count, 2^53, 22 and 23 places, small exponents,
// blanks before and a line end after.
TEST(PvRealText, StrToDReadsDrawingFileTextsLikeStrtod)
{
    std::mt19937_64 rng(11);
    // Captures the engine by reference so that its draws advance the one sequence; a copy would
    // repeat the same digits.
    const auto digitRun = [&rng](std::string &out, int count) {
        for (int i = 0; i < count; ++i)
            out += static_cast<char>('0' + rng() % 10);
    };
    // What may follow a number: nothing, a line end, another line whose digits must not be joined
    // on, or a letter. The tails with e test that an exponent lacking digits is given back, so the
    // end stays before the e.
    const char *const tails[] = {"", "\r\n", "  \n10\n", "x", "e", "e+", "E-"};
    std::wstring w;
    for (int i = 0; i < 200000; ++i) {
        // One text in four starts with one to three blanks.
        std::string text(rng() % 4 == 0 ? rng() % 3 + 1 : 0, ' ');
        if (rng() % 2)
            text += rng() % 4 == 0 ? '+' : '-';
        switch (rng() % 6) {
        case 0: {
            // Digits both sides of the point, 1 to 24 of them in all.
            const int count = 1 + static_cast<int>(rng() % 24);
            // Ranges from 0 to count inclusive, so both ".123" and "123." occur.
            const int before = static_cast<int>(rng() % (count + 1));
            digitRun(text, before);
            text += '.';
            digitRun(text, count - before);
            // With no digits after the point, half of the texts get a 0 there, giving "123.0"
            // beside "123.".
            if (before == count && rng() % 2)
                text += '0';
            break;
        }
        case 1: {
            // Leading zeros before up to 21 digits.
            text += "0.";
            text.append(rng() % 12, '0');
            digitRun(text, 1 + static_cast<int>(rng() % 21));
            break;
        }
        case 2: {
            // Whole numbers around 2^53 with places after them.
            char buf[64];
            // From 2^53 - 8 to 2^53 + 7. Above 2^53 only even whole numbers are doubles, so the
            // odd ones are exact ties as long as no places are split off.
            const unsigned long long whole = (1ULL << 53) - 8 + rng() % 16;
            const int places = static_cast<int>(rng() % 4);
            std::snprintf(buf, sizeof buf, "%llu", whole);
            std::string t(buf);
            // Puts the point before the last places digits: 9007199254740993 with 3 becomes
            // 9007199254740.993, and with 0 the point ends the text.
            t.insert(t.size() - static_cast<size_t>(places), ".");
            text += t;
            break;
        }
        case 3: {
            // Short digits with an exponent near the exact powers of ten and far from them.
            digitRun(text, 1 + static_cast<int>(rng() % 17));
            if (rng() % 2) {
                text += '.';
                digitRun(text, static_cast<int>(rng() % 6));
            }
            text += rng() % 2 ? 'E' : 'e';
            // One exponent in four spans -350 to 349, reaching overflow and underflow; the others
            // stay within -25 to 24.
            const int e = rng() % 4 == 0 ? static_cast<int>(rng() % 700) - 350
                                         : static_cast<int>(rng() % 50) - 25;
            // A positive exponent is written with or without a plus, as both spellings must read
            // the same.
            text += (e < 0 ? "-" : rng() % 2 ? "+" : "") + std::to_string(std::abs(e));
            break;
        }
        case 4: {
            // As DXF writers give coordinates and angles: 16 significant digits or 6 places.
            char buf[64];
            const double v = PvRealSamples::coordinate(rng);
            std::snprintf(buf, sizeof buf, rng() % 2 ? "%.16g" : "%.6f", v);
            text += buf;
            break;
        }
        default: {
            // Trailing zeros taking the count past 19 and the places past 22.
            digitRun(text, 1 + static_cast<int>(rng() % 8));
            text += '.';
            digitRun(text, static_cast<int>(rng() % 8));
            text.append(rng() % 20, '0');
            break;
        }
        }
        text += tails[rng() % (sizeof tails / sizeof tails[0])];

        char *refEnd = nullptr;
        const double ref = std::strtod(text.c_str(), &refEnd);
        char *end = nullptr;
        ASSERT_EQ(PvRealSamples::toBits(pvStrToD(text.c_str(), &end)), PvRealSamples::toBits(ref))
                << text;
        ASSERT_EQ(end, refEnd) << text;
        ASSERT_EQ(PvRealSamples::toBits(pvStrToD(text.data(), text.size(), &end)),
                  PvRealSamples::toBits(ref))
                << text;
        ASSERT_EQ(end, refEnd) << text;
        // Cut right after the number, as a reader bounded by the number's line sees it.
        const size_t numberLength = static_cast<size_t>(refEnd - text.c_str());
        // The tail still lies in memory right behind the bound, so reading on for an exponent or
        // more digits would go past the length given.
        ASSERT_EQ(PvRealSamples::toBits(pvStrToD(text.data(), numberLength, &end)),
                  PvRealSamples::toBits(ref))
                << text;
        ASSERT_EQ(end, refEnd) << text;

        w.assign(text.begin(), text.end());
        wchar_t *wend = nullptr;
        ASSERT_EQ(PvRealSamples::toBits(pvStrToD(w.c_str(), &wend)), PvRealSamples::toBits(ref))
                << text;
        ASSERT_EQ(wend - w.c_str(), refEnd - text.c_str()) << text;
    }
}

// Values are rounded to nearest whatever rounding mode the thread is in.
TEST(PvRealText, StrToDRoundsToNearestInAnyMode)
{
    const char *const texts[] = {"0.1",  "-1234.567890123457", "2.675",
                                 "1e-5", "123456.7e3",         "9007199254740993"};
    // Reference values, taken before the loop below changes the rounding mode.
    double nearest[std::size(texts)];
    for (size_t i = 0; i < std::size(texts); ++i)
        nearest[i] = pvStrToD(texts[i], std::strlen(texts[i]), nullptr);
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (size_t i = 0; i < std::size(texts); ++i) {
            SCOPED_TRACE(texts[i]);
            // All three forms run while the changed mode is in force; their results are only
            // stored here and compared after it is reset. 0.1 has no exact double, so a conversion
            // that followed the mode would give other bits upward than downward.
            const double sized = pvStrToD(texts[i], std::strlen(texts[i]), nullptr);
            const double terminated = pvStrToD(texts[i], nullptr);
            const std::wstring w = wide(texts[i]);
            const double wideValue = pvStrToD(w.c_str(), nullptr);
            // Back to the default before the checks, so that the test framework does not run in
            // the changed mode.
            std::fesetround(FE_TONEAREST);
            EXPECT_EQ(PvRealSamples::toBits(sized), PvRealSamples::toBits(nearest[i]));
            EXPECT_EQ(PvRealSamples::toBits(terminated), PvRealSamples::toBits(nearest[i]));
            EXPECT_EQ(PvRealSamples::toBits(wideValue), PvRealSamples::toBits(nearest[i]));
            // Sets the mode again for the next text, as the checks above ran in round-to-nearest.
            ASSERT_EQ(std::fesetround(mode), 0);
        }
        // The mode belongs to the thread and would otherwise carry over into later tests.
        std::fesetround(FE_TONEAREST);
    }
}

// The common formats are written straight from the standard conversions; they must give the
// text that the classic digit strings laid out by CvtFormatter give.
TEST(PvRealText, DirectTextsMatchTheLaidOutDigits)
{
    std::mt19937_64 rng(11);
    for (int i = 0; i < 20000; ++i) {
        // A third each of the full exponent range, coordinates, and values below 0.01 in size,
        // whose fixed texts have zeros right after the point.
        const double v = i % 3 == 0   ? PvRealSamples::anyFinite(rng)
                         : i % 3 == 1 ? PvRealSamples::coordinate(rng)
                                      : PvRealSamples::coordinate(rng) * 1e-9;
        const int precision = static_cast<int>(rng() % 24);
        // Passed to pvDToStr for every format, but to the reference layout for 'g' and 'G' only,
        // so 'f' and 'e' must come out the same whatever the flags are.
        const int flags = static_cast<int>(rng() % 4);
        for (const char format : {'f', 'e', 'E', 'g', 'G'}) {
            SCOPED_TRACE(testing::Message() << v << ' ' << format << precision << '/' << flags);
            int decpt = 0;
            int sign = 0;
            char *end = nullptr;
            // 'f' takes the shortest digits when they fit the places asked for; the others take
            // correctly rounded significant digits. The reference must use the same modes, or 0.1
            // with 20 places would differ.
            const int mode = format == 'f' ? 5 : 2;
            // 'e' counts places after the point, so the digit before it is added: precision 3
            // needs 4 digits. 'f' and 'g' pass their precision as it is.
            const int ndigits = format == 'e' || format == 'E' ? precision + 1 : precision;
            char *digits = PvGdImpl::dtoa(v, mode, ndigits, &decpt, &sign, &end);
            ASSERT_NE(digits, nullptr);
            const int count = static_cast<int>(end - digits);
            // The longest text is an 'f' of 309 digits, a point, 23 places and a sign, 334
            // characters in all.
            char expected[1024];
            if (format == 'f')
                CvtFormatter<char>::formatF(expected, sizeof expected, digits, count, precision,
                                            decpt, sign);
            else if (format == 'e' || format == 'E')
                CvtFormatter<char>::formatE(expected, sizeof expected, digits, count, precision,
                                            decpt, sign, format);
            else
                CvtFormatter<char>::formatG(expected, sizeof expected, digits, count, precision,
                                            decpt, sign, format == 'G' ? 'E' : 'e', flags);
            // Freed only after the layout, which reads from the digit string.
            PvGdImpl::freedtoa(digits);
            char text[1024];
            ASSERT_EQ(pvDToStr(text, sizeof text, v, format, precision, flags),
                      static_cast<int>(std::strlen(expected)));
            ASSERT_STREQ(text, expected);
        }
    }
}
