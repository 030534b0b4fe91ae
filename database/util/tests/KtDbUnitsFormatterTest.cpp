/*
 * Checks the formatter's static functions, which need no drawing because units, precision and
 * modes are passed as arguments. Lengths, angles and colours are written as text and read from
 * text, and malformed input is followed to where it surfaces. Lengths and angles report it by a
 * fixed value and an optional status, colours by an exception. The last test runs stored inputs
 * through the fuzz driver, so that they are covered by an ordinary test run as well.
 */
#include "KtDbUnitsFormatter.h"

#include "PvDbUnitsFuzzDriver.h"
#include "PvException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double kFmtPi = 3.14159265358979323846;

// The copy lets results be compared by content, and gtest prints both strings when they differ.
std::wstring text(const KtString &s)
{
    return s.kwszPtr();
}

TEST(KtDbUnitsFormatter, FormatsLengthsAndAngles)
{
    EXPECT_EQ(text(KtDbUnitsFormatter::formatL(15.5, KtDbUnitsFormatter::kArchitectural, 4, 0, 0)),
              L"1'-3 1/2\"");
    EXPECT_EQ(text(KtDbUnitsFormatter::formatL(1234567.25, KtDbUnitsFormatter::kDecimal, 2, 0, 0, 0,
                                               L',')),
              L"1,234,567.25");
    // LUNITS and AUNITS come from the header as plain numbers; unknown ones still format.
    EXPECT_EQ(text(KtDbUnitsFormatter::formatL(2.5, static_cast<KtDbUnitsFormatter::LUnits>(42), 1,
                                               0, 0)),
              L"2.5");
    // 45.5125 degrees are 45 degrees and 0.5125 * 60 = 30.75 minutes, and the 0.75 minutes are 45
    // seconds.
    EXPECT_EQ(text(KtDbUnitsFormatter::formatA(
                      45.5125 * kFmtPi / 180, KtDbUnitsFormatter::kDegreesMinutesSeconds, 4, 0, 0)),
              L"45d30'45\"");
    EXPECT_EQ(
            text(KtDbUnitsFormatter::formatA(kFmtPi / 4, KtDbUnitsFormatter::kSurveyors, 2, 0, 1)),
            L"N 45d0' E");
}

TEST(KtDbUnitsFormatter, ReadsLengthsAndAngles)
{
    EXPECT_DOUBLE_EQ(KtDbUnitsFormatter::unformatL(L"1'-6 1/2\""), 18.5);
    EXPECT_NEAR(KtDbUnitsFormatter::unformatA(L"N45dE"), kFmtPi / 4, 1e-12);
    // Narrow text reads the same as wide.
    EXPECT_DOUBLE_EQ(KtDbUnitsFormatter::unformatL(KtString("6 1/2")), 6.5);

    // "3" and a malformed text give the same value; only the status form tells them apart.
    Tavo::ErrorStatus status = Tavo::eNotImplementedYet;
    EXPECT_EQ(KtDbUnitsFormatter::unformatL(L"3", status), 3.0);
    EXPECT_EQ(status, Tavo::eOk);
    EXPECT_EQ(KtDbUnitsFormatter::unformatL(L"abc"), 3.0);
    EXPECT_EQ(KtDbUnitsFormatter::unformatL(L"abc", status), 3.0);
    EXPECT_EQ(status, Tavo::eInvalidInput);
    EXPECT_EQ(KtDbUnitsFormatter::unformatA(L"Wx"), 3.0);
    EXPECT_EQ(KtDbUnitsFormatter::unformatA(L"Wx", status), 3.0);
    EXPECT_EQ(status, Tavo::eInvalidInput);
    // After a failure the same variable must be set back to eOk by the next successful call.
    EXPECT_NEAR(KtDbUnitsFormatter::unformatA(L"100g", status), kFmtPi / 2, 1e-12);
    EXPECT_EQ(status, Tavo::eOk);
}

TEST(KtDbUnitsFormatter, FormatsColors)
{
    struct Case
    {
        const char *name;
        unsigned int word;
        const wchar_t *text;
    };

    // The top byte of the word selects the kind of colour and the lower bytes hold its value: FF
    // 80 00 is 255,128,0, and 0C is 12. The index is read as a signed 16-bit number, so FFFB gives
    // -5.
    const Case cases[] = {
            {"by layer", 0xC0000000u, L"BYLAYER"},
            {"by block", 0xC1000000u, L"BYBLOCK"},
            {"true colour", 0xC2FF8000u, L"RGB:255,128,0"},
            {"index", 0xC300000Cu, L"12"},
            {"index of a layer that is off", 0xC300FFFBu, L"-5"},
            {"foreground", 0xC5000007u, L"7"},
            {"none", 0xC8000000u, L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtCmColor color;
        ASSERT_EQ(color.setColor(c.word), Tavo::eOk);
        EXPECT_EQ(text(KtDbUnitsFormatter::formatColor(color)), c.text);
    }
}

TEST(KtDbUnitsFormatter, ReadsColors)
{
    struct Case
    {
        const wchar_t *text;
        unsigned int word;
    };

    // Names are matched without regard to case, quotes round the text are dropped, and the RGB
    // prefix may be missing. The value 65537 is 10001 in hexadecimal: cut down to 16 bits it would
    // turn into index 1, which is red, so the row shows that it is refused and not truncated.
    const Case cases[] = {
            {L"RGB:255,0,0", 0xC2FF0000u},
            {L"255,128,0", 0xC2FF8000u},
            {L"\"bylayer\"", 0xC0000000u},
            {L"ByBlock", 0xC1000000u},
            {L"red", 0xC3000001u},
            {L"12", 0xC300000Cu},
            {L"-12", 0xC300000Cu}, // the sign is ignored
            // Indices the word cannot hold leave the index colour at index 0.
            {L"300", 0xC3000000u},
            {L"65537", 0xC3000000u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(KtDbUnitsFormatter::unformatColor(KtString(c.text)).color(), c.word);
    }

    // "1A" once read as 20: letters in a number are malformed like a missing component.
    for (const wchar_t *bad : {L"RGB:1,2", L"RGB:1A,0,0", L"12x"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        // Starts as eOk, so a call that throws nothing fails the check below too. Catching by hand
        // is needed to look at the error type.
        Tavo::ErrorStatus thrown = Tavo::eOk;
        try {
            (void)KtDbUnitsFormatter::unformatColor(KtString(bad));
        } catch (const PvErrorStatus &e) {
            thrown = e.errorType();
        }
        EXPECT_EQ(thrown, Tavo::eInvalidInput);
    }
}

// Makes no checks of its own: a seed passes when the driver returns normally.
TEST(KtDbUnitsFormatter, FuzzSeedsReplay)
{
    // The first byte stands in its own literal because a hex escape takes in all hex digits that
    // follow; "\x24" joined to the 1 would become one larger escape. Among the seeds are an empty
    // one and one with 1e308 feet, which times 12 exceeds the range of a double.
    const char *const seeds[] = {"\x24"
                                 "1'-6 1/2\"",
                                 "\x0c"
                                 "N 45d30'15\" W",
                                 "\x3a"
                                 "RGB:255,128,0",
                                 "\xff"
                                 "1e308'1e308 1/3\"",
                                 "\x04"
                                 "-+-1d1'1.",
                                 ""};
    for (const char *seed : seeds) {
        SCOPED_TRACE(seed);
        pvDbUnitsFuzzDrive(reinterpret_cast<const std::uint8_t *>(seed), std::strlen(seed));
    }
    // The seeds above are measured with strlen, which stops at the first zero byte, so input with
    // zeros inside needs an array and its sizeof.
    const std::uint8_t zeros[] = {0x2c, 0, 0, '1'};
    pvDbUnitsFuzzDrive(zeros, sizeof zeros);
}

} // namespace
