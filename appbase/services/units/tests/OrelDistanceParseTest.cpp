/*
 * Runs tables of typed text through the distance parsers and checks both the returned status and
 * the value left behind, since callers can see that value after a failure too. The three parser
 * tests share one row type and compare in a loop, with the row's text as the trace. Trimming and
 * digit gathering are checked on writable copies and on a moving pointer. The last test feeds
 * stored seed files to the fuzz driver, so it needs PV_FUZZ_SEED_DIR to name a folder that holds
 * them.
 */
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OrelDistanceFuzzDriver.h"
#include "OrelRealText.h"

namespace {

// The decimal and architectural tests never pass allowTimes on, so its false in their rows has no
// effect.
struct ParseCase
{
    const wchar_t *text;
    bool allowTimes;
    int status;
    double value;
};

} // namespace

TEST(OrelDistanceParse, OrelConvertStringToDistance)
{
    // A foot counts 12, so 1'6-1/2" is 12 + 6 + 0.5 = 18.5. Text after an exponent is refused with
    // 0.0 unless allowTimes is set, when 1e3x reads as 1000. The out-of-range rows are also RTREJ
    // but keep the number read, such as 1e305.
    const ParseCase cases[] = {
            {L"1'6-1/2\"", false, RTNORM, 18.5},
            {L"1'-6 1/2\"", false, RTNORM, 18.5},
            {L"  12.5  \r junk", false, RTNORM, 12.5},
            {L"\t+3", false, RTNORM, 3.0},
            {L"-2'", false, RTNORM, -24.0},
            {L"1/0", false, RTERROR, 0.0},
            {L"+-1", false, RTERROR, 0.0},
            {L"--1", false, RTERROR, 0.0},
            {L"-0", false, RTNORM, 0.0},
            {L"1e3", false, RTNORM, 1000.0},
            {L"1e3x", false, RTREJ, 0.0},
            {L"1e3x", true, RTNORM, 1000.0},
            {L"2X5", true, RTNORM, 2.0},
            {L"2x", false, RTERROR, 0.0},
            {L"-1.5E2", false, RTNORM, -150.0},
            {L"1e305", false, RTREJ, 1e305},
            {L"-1e305", false, RTREJ, -1e305},
            {L"1e-305", false, RTREJ, 1e-305},
            {L"0e-400", false, RTNORM, 0.0},
            {L"", false, RTERROR, 0.0},
            {L"abc", false, RTERROR, 0.0},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // No row expects 99.0, so a parser that returns without writing the value fails the
        // comparison.
        double value = 99.0;
        EXPECT_EQ(OrelConvertStringToDistance(nullptr, c.text, 2, value, c.allowTimes), c.status);
        EXPECT_DOUBLE_EQ(value, c.value);
        // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check.
        EXPECT_FALSE(std::signbit(value) && c.value == 0.0) << "no negative zero";
    }
    double value = 5.0;
    EXPECT_EQ(OrelConvertStringToDistance(nullptr, nullptr, 2, value, false), RTERROR);
    EXPECT_EQ(value, 0.0);
    // The exponent path reads at full precision (accumulating the digits gives 434.99999999999994).
    EXPECT_EQ(OrelConvertStringToDistance(nullptr, L"4.35e2", 2, value, false), RTNORM);
    // Compared exactly, because the tolerance of EXPECT_DOUBLE_EQ would also accept the
    // accumulated result, which is one step below 435.
    EXPECT_EQ(value, 435.0);
}

TEST(OrelDistanceParse, Decimal)
{
    // An exponent mark without digits is accepted, so 1E and 1e+ both give 1. Trailing text is
    // RTERROR after plain digits but RTREJ after an exponent. A leading sign is refused here,
    // although OrelConvertStringToDistance accepts one.
    const ParseCase cases[] = {
            {L"5.", false, RTNORM, 5.0},    {L"1E", false, RTNORM, 1.0},
            {L".5", false, RTNORM, 0.5},    {L"12.25e-2", false, RTNORM, 0.1225},
            {L".", false, RTERROR, 0.0},    {L"5.x", false, RTERROR, 0.0},
            {L"5.5x", false, RTERROR, 0.0}, {L"5x", false, RTERROR, 0.0},
            {L"1e3x", false, RTREJ, 0.0},   {L"1e+", false, RTNORM, 1.0},
            {L"-1", false, RTERROR, 0.0},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        double value = 99.0;
        EXPECT_EQ(parse_as_decimal(c.text, value), c.status);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
    // A fraction of many digits cannot overflow into a wrong value.
    const std::wstring longFraction = L"0." + std::wstring(400, L'9');
    // The nearest double to 400 nines after the point is 1.0. Gathering them as one whole number
    // would pass the double range.
    double value = 0.0;
    EXPECT_EQ(parse_as_decimal(longFraction.c_str(), value), RTNORM);
    EXPECT_DOUBLE_EQ(value, 1.0);
    // The exponent itself is beyond a 32-bit int, and must be rejected rather than wrap to a small
    // one.
    EXPECT_EQ(parse_as_decimal(L"1e99999999999999", value), RTREJ);
    EXPECT_EQ(parse_as_decimal(nullptr, value), RTERROR);
}

TEST(OrelDistanceParse, Architectural)
{
    // 2'3 1/2" is 24 + 3 + 0.5 = 27.5. After the foot mark a dash must be followed directly by
    // inches, so 2'-3 is read but 2'- 3 and 2'-1/2 are not. A second number after a space must be
    // a fraction: 2 3/4 passes, 2 3 fails.
    const ParseCase cases[] = {
            {L"7", false, RTNORM, 7.0},        {L"7\"", false, RTNORM, 7.0},
            {L"7.5\"", false, RTNORM, 7.5},    {L"1.5'", false, RTNORM, 18.0},
            {L"3/4\"", false, RTNORM, 0.75},   {L"2 3/4", false, RTNORM, 2.75},
            {L"2-3/4\"", false, RTNORM, 2.75}, {L"2'", false, RTNORM, 24.0},
            {L"2'3", false, RTNORM, 27.0},     {L"2' 3\"", false, RTNORM, 27.0},
            {L"2'-3", false, RTNORM, 27.0},    {L"2'3.5\"", false, RTNORM, 27.5},
            {L"2'-3.5", false, RTNORM, 27.5},  {L"2'3 1/2\"", false, RTNORM, 27.5},
            {L"2'1/2", false, RTNORM, 24.5},   {L"1/0", false, RTERROR, 0.0},
            {L"1.5'\"", false, RTERROR, 0.0},  {L"2'-", false, RTERROR, 0.0},
            {L"2'- 3", false, RTERROR, 0.0},   {L"2'-1/2", false, RTERROR, 0.0},
            {L"7\"1", false, RTERROR, 0.0},    {L"2 3", false, RTERROR, 0.0},
            {L"2 3/", false, RTERROR, 0.0},    {L"'3", false, RTERROR, 0.0},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        double value = 99.0;
        EXPECT_EQ(parse_as_architectural(c.text, value), c.status);
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(OrelDistanceParse, TrimWhiteSpaceAndGathervalue)
{
    struct Case
    {
        const wchar_t *text;
        const wchar_t *options;
        const wchar_t *expected;
    };

    // The letters work in either case: b trims the front, e the end and m the blanks between. With
    // e the text is also cut at the carriage return, so the c after it goes. A blank text becomes
    // empty even with no options.
    const Case cases[] = {
            {L"   ", L"", L""},
            {L" \t a b \r c ", L"b", L"a b \r c "},
            {L" \t a b \r c ", L"be", L"a b"},
            {L"  a b  c  ", L"m", L"  abc  "},
            {L"  a b  c  ", L"BEM", L"abc"},
            {L"ab", L"xyz", L"ab"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text) + L" / " + c.options));
        // The trim works in place, so the literal is copied together with its terminator.
        std::vector<wchar_t> text(c.text, c.text + std::wcslen(c.text) + 1);
        trimWhiteSpace(text.data(), c.options);
        EXPECT_STREQ(text.data(), c.expected);
    }
    trimWhiteSpace(nullptr, L"b");

    const wchar_t *p = L"123x";
    double value = 0.0;
    int count = 0;
    // Moves the pointer past the digits it reads and reports how many there were. Called again on
    // the x, it resets the count to 0 and leaves the pointer where it is.
    gathervalue(p, value, count);
    EXPECT_EQ(value, 123.0);
    EXPECT_EQ(count, 3);
    EXPECT_STREQ(p, L"x");
    gathervalue(p, value, count);
    EXPECT_EQ(count, 0);
    EXPECT_STREQ(p, L"x");
}

TEST(OrelDistanceParse, FuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PV_FUZZ_SEED_DIR) / "appbase-units";
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        // The driver returns 0 when its checks hold. A seed shorter than 10 bytes exercises only
        // the text part, not the real formatting.
        EXPECT_EQ(orelFuzzDistanceText(reinterpret_cast<const uint8_t *>(data.data()), data.size()),
                  0);
        ++seeds;
    }
    // An empty folder would otherwise pass without replaying anything.
    EXPECT_GE(seeds, 3);
}
