/*
 * Runs tables of inputs through the text conversions for lengths, angles and colours and compares
 * results and status codes. Each loop puts the row's name or text into the failure message, so a
 * new case needs only a new row. Angles travel in radians, which is why the tables state most of
 * them through a degree helper. The length and angle readers hand back a fallback value along with
 * an error status, so their rows check the two together. One test feeds the angle writer's output
 * to the angle reader.
 */
#include "PvDbUnitsText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kUnitsPi = 3.14159265358979323846;

// Lets the tables show the degrees that the expected text is built from: 45.5125 is 45d30'45",
// since 0.5125 * 60 = 30.75 minutes and 0.75 * 60 = 45 seconds.
double unitsDegrees(double d)
{
    return d * kUnitsPi / 180.0;
}

TEST(PvDbUnitsText, FormatsLengths)
{
    struct Case
    {
        const char *name;
        double value;
        // In these rows lunits 1 is scientific, 2 decimal, 3 engineering, 4 architectural and 5
        // fractional. For the last two, precision is a power of two: 4 means sixteenths, so 0.375
        // is 6/16 and prints reduced as 3/8. The zeroFlags bits drop zero feet (1), zero inches
        // (2), leading zeros (4) and trailing zeros (8).
        int lunits, precision, zeroFlags, unitMode;
        wchar_t decimalSep, thousandsSep;
        const wchar_t *expected;
    };

    // Rounding comes before the split into feet and inches: 11.99 is 191.84 sixteenths, rounds to
    // 192, and so gives 1'-0" and not 0'-12". A separator of 0 means a point for decimals and no
    // grouping for thousands. Zero dropping stops short of empty text, so 0.0 with flags 12 still
    // prints one 0.
    const Case cases[] = {
            {"decimal negative", -12.5, 2, 2, 0, 0, 0, 0, L"-12.50"},
            {"decimal trailing zeros", -12.5, 2, 2, 8, 0, 0, 0, L"-12.5"},
            {"decimal all zeros cut", 3.0, 2, 4, 8, 0, 0, 0, L"3"},
            {"decimal leading zero", 0.5, 2, 2, 4, 0, 0, 0, L".50"},
            {"decimal lone zero kept", 0.0, 2, 2, 12, 0, 0, 0, L"0"},
            {"decimal separators", 1234567.25, 2, 2, 0, 0, L',', L' ', L"1 234 567,25"},
            {"thousands", 1234567.25, 2, 2, 0, 0, 0, L',', L"1,234,567.25"},
            {"thousands short", 123.0, 2, 0, 0, 0, 0, L',', L"123"},
            {"unknown format is decimal", 2.5, 9, 1, 0, 0, 0, 0, L"2.5"},
            {"decimal too large", 1e17, 2, 2, 0, 0, 0, 0, L"1.00E+17"},
            {"scientific", 1.5, 1, 4, 0, 0, 0, 0, L"1.5000E+00"},
            {"scientific three-digit exponent", 1e100, 1, 1, 0, 0, 0, 0, L"1.0E+100"},
            {"engineering", 15.3, 3, 4, 0, 0, 0, 0, L"1'3.3125\""},
            {"engineering no feet", 6.0, 3, 2, 1, 0, 0, 0, L"6.00\""},
            {"architectural", 15.5, 4, 4, 0, 0, 0, 0, L"1'-3 1/2\""},
            {"architectural unit mode", 15.5, 4, 4, 0, 1, 0, 0, L"1'3-1/2\""},
            {"architectural zero inches", 12.0, 4, 4, 0, 0, 0, 0, L"1'-0\""},
            {"architectural zero inches dropped", 12.0, 4, 4, 2, 0, 0, 0, L"1'"},
            {"architectural no feet", 6.0, 4, 4, 1, 0, 0, 0, L"6\""},
            {"architectural zero feet", 6.0, 4, 4, 0, 0, 0, 0, L"0'-6\""},
            {"architectural negative", -15.5, 4, 4, 0, 0, 0, 0, L"-1'-3 1/2\""},
            {"architectural rounds up to a foot", 11.99, 4, 4, 0, 0, 0, 0, L"1'-0\""},
            {"architectural too large", 3e10, 4, 2, 0, 0, 0, 0, L"3.00E+10"},
            {"fractional", 15.5, 5, 4, 0, 0, 0, 0, L"15 1/2"},
            {"fractional reduced", 0.375, 5, 4, 0, 0, 0, 0, L"0 3/8"},
            {"fractional zero", 0.0, 5, 4, 0, 0, 0, 0, L"0"},
            {"fractional negative zero", -0.0, 5, 4, 0, 0, 0, 0, L"0"},
            {"fractional huge precision", 0.5, 5, 200, 0, 0, 0, 0, L"0 1/2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PvDbUnitsText::formatLength(c.value, c.lunits, c.precision, c.zeroFlags,
                                              c.unitMode, c.decimalSep, c.thousandsSep),
                  c.expected);
    }
}

TEST(PvDbUnitsText, FormatsAngles)
{
    struct Case
    {
        const char *name;
        double radians;
        int aunits, precision, unitMode;
        const wchar_t *expected;
    };

    // For d/m/s the precision picks the last unit, and that unit is rounded: 45.5125 gives 46d at
    // 0, 45d31' at 2 and whole seconds at 4. Surveyor text measures from north or south towards
    // east or west, so 300 degrees is 300 - 270 = 30 east of south. Decimal degrees drop whole
    // turns but keep the sign, hence 10.0 for 370 and -90 for a negative quarter.
    const Case cases[] = {
            {"d/m/s", unitsDegrees(45.5125), 1, 4, 0, L"45d30'45\""},
            {"d/m/s degrees only", unitsDegrees(45.5125), 1, 0, 0, L"46d"},
            {"d/m/s minutes", unitsDegrees(45.5125), 1, 2, 0, L"45d31'"},
            {"d/m/s decimals of seconds", unitsDegrees(45.5125), 1, 6, 0, L"45d30'45.00\""},
            // A third of a degree must not split into 19' and 60".
            {"d/m/s third of a degree", unitsDegrees(100.0 + 1.0 / 3.0), 1, 4, 0, L"100d20'0\""},
            {"d/m/s minute carry", unitsDegrees(29.9999999), 1, 4, 0, L"30d0'0\""},
            {"decimal degrees negative", -kUnitsPi / 2, 0, 0, 0, L"-90"},
            {"decimal degrees past a turn", unitsDegrees(370), 0, 1, 0, L"10.0"},
            {"grads", kUnitsPi / 2, 2, 0, 0, L"100g"},
            {"radians", 1.5, 3, 2, 0, L"1.50r"},
            {"unknown format", 1.5, 7, 2, 0, L"1.50"},
            {"surveyor NE", unitsDegrees(45), 4, 2, 0, L"N45d0'E"},
            {"surveyor NE unit mode", unitsDegrees(45), 4, 2, 1, L"N 45d0' E"},
            {"surveyor NW", unitsDegrees(135), 4, 2, 0, L"N45d0'W"},
            {"surveyor SW", unitsDegrees(225), 4, 2, 0, L"S45d0'W"},
            {"surveyor SE", unitsDegrees(300), 4, 2, 0, L"S30d0'E"},
            {"surveyor N", unitsDegrees(90), 4, 2, 0, L"N"},
            {"surveyor W", unitsDegrees(180), 4, 2, 0, L"W"},
            {"surveyor E", 0.0, 4, 2, 0, L"E"},
            {"surveyor S", 3 * kUnitsPi / 2, 4, 2, 0, L"S"},
            {"surveyor negative adds a turn", -kUnitsPi / 2, 4, 2, 0, L"S"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PvDbUnitsText::formatAngle(c.radians, c.aunits, c.precision, 0, c.unitMode, 0),
                  c.expected);
    }
}

TEST(PvDbUnitsText, ReadsLengths)
{
    struct Case
    {
        const wchar_t *text;
        double expected;
        Tavo::ErrorStatus status;
    };

    // A leading minus covers the whole length, so -1'-6 1/2" is -(12 + 6.5), while a hyphen after
    // the feet or the whole inches only joins the parts. Malformed text yields 3, the same value
    // as the valid text "3", so only the status tells them apart. Empty text counts as a valid 0.
    const Case cases[] = {
            {L"12.5", 12.5, Tavo::eOk},
            {L"  -12.5", -12.5, Tavo::eOk},
            {L"+2e1", 20, Tavo::eOk},
            {L"1'6\"", 18, Tavo::eOk},
            {L"1'-6 1/2\"", 18.5, Tavo::eOk},
            {L"-1'-6 1/2\"", -18.5, Tavo::eOk},
            {L"6 1/2", 6.5, Tavo::eOk},
            {L"6-1/2", 6.5, Tavo::eOk},
            {L"3'", 36, Tavo::eOk},
            {L"3", 3, Tavo::eOk},
            {L"", 0, Tavo::eOk},
            {L"1/0", 3, Tavo::eInvalidInput},
            {L"1/", 3, Tavo::eInvalidInput},
            {L"abc", 3, Tavo::eInvalidInput},
            {L"12x", 3, Tavo::eInvalidInput},
            {L"1'6\"x", 3, Tavo::eInvalidInput},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // Starts at a code that no row expects, so a reader that forgets to set the status on
        // success is caught too.
        Tavo::ErrorStatus status = Tavo::eNotImplementedYet;
        EXPECT_DOUBLE_EQ(PvDbUnitsText::readLength(c.text, status), c.expected);
        EXPECT_EQ(status, c.status);
    }
    // Null is tested outside the table because the loop builds a std::wstring from each text,
    // which must not be done with a null pointer.
    Tavo::ErrorStatus status = Tavo::eOk;
    EXPECT_DOUBLE_EQ(PvDbUnitsText::readLength(nullptr, status), 3.0);
    EXPECT_EQ(status, Tavo::eInvalidInput);
}

TEST(PvDbUnitsText, ReadsAngles)
{
    struct Case
    {
        const wchar_t *text;
        double expected;
        Tavo::ErrorStatus status;
    };

    // Results are brought into one turn: -90 becomes 270 degrees and 450 becomes 90. Bearings
    // count from their first letter, so S45d30'W is 270 - 45.5 = 224.5, and NE without a number is
    // plain north. Most malformed rows give 3 radians.
    const Case cases[] = {
            {L"45", kUnitsPi / 4, Tavo::eOk},
            {L"45d30'", unitsDegrees(45.5), Tavo::eOk},
            {L"45d30'45\"", unitsDegrees(45.5125), Tavo::eOk},
            {L"45d45\"", unitsDegrees(45.0125), Tavo::eOk},
            {L"N45dE", kUnitsPi / 4, Tavo::eOk},
            {L"n 45d w", unitsDegrees(135), Tavo::eOk},
            {L"S45dE", unitsDegrees(315), Tavo::eOk},
            {L"S45d30'W", unitsDegrees(224.5), Tavo::eOk},
            {L"E", 0, Tavo::eOk},
            {L"w", kUnitsPi, Tavo::eOk},
            {L"N", kUnitsPi / 2, Tavo::eOk},
            {L"s", 3 * kUnitsPi / 2, Tavo::eOk},
            {L"NE", kUnitsPi / 2, Tavo::eOk},
            {L"-90", 3 * kUnitsPi / 2, Tavo::eOk},
            {L"--90", kUnitsPi / 2, Tavo::eOk},
            {L"100g", kUnitsPi / 2, Tavo::eOk},
            {L"1.5r", 1.5, Tavo::eOk},
            {L"450", kUnitsPi / 2, Tavo::eOk},
            {L"90 d", kUnitsPi / 2, Tavo::eOk},
            {L"Ex", 3, Tavo::eInvalidInput},
            {L"N45dX", 3, Tavo::eInvalidInput},
            // Minutes and seconds without the closing mark read as the angle 3 (degrees).
            {L"45d30'15", unitsDegrees(3), Tavo::eInvalidInput},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        Tavo::ErrorStatus status = Tavo::eNotImplementedYet;
        EXPECT_NEAR(PvDbUnitsText::readAngle(c.text, status), c.expected, 1e-12);
        EXPECT_EQ(status, c.status);
    }
}

// The angles stay below a full turn because the reader removes whole turns, and 0 and 90 make the
// surveyor format write a bare letter.
TEST(PvDbUnitsText, AnglesRoundTripThroughEveryFormat)
{
    for (int aunits : {0, 1, 2, 3, 4}) {
        for (double d : {0.0, 12.25, 90.0, 135.5, 200.75, 359.5}) {
            const std::wstring text =
                    PvDbUnitsText::formatAngle(unitsDegrees(d), aunits, 4, 0, 0, 0);
            SCOPED_TRACE(testing::PrintToString(text));
            Tavo::ErrorStatus status = Tavo::eNotImplementedYet;
            const double back = PvDbUnitsText::readAngle(text.c_str(), status);
            EXPECT_EQ(status, Tavo::eOk);
            // The text has lost digits: four decimals of a radian can be off by 0.00005, and whole
            // seconds by about 0.0000024, so 1e-4 covers all five formats.
            EXPECT_NEAR(back, unitsDegrees(d), 1e-4);
        }
    }
}

TEST(PvDbUnitsText, ReadsColors)
{
    using K = PvDbUnitsText::ColorText;

    struct Case
    {
        const wchar_t *text;
        K::Kind kind;
        int index;
        int red, green, blue;
    };

    // Signs are read but have no effect, so -12 is index 12. Colour parts keep their low byte,
    // which turns 256 into 0.
    const Case cases[] = {
            {L"ByLayer", K::kByLayer, 0, 0, 0, 0},
            {L"\"BYBLOCK\"", K::kByBlock, 0, 0, 0, 0},
            {L"RGB:255,0,0", K::kByColor, 0, 255, 0, 0},
            {L"255,128,0", K::kByColor, 0, 255, 128, 0},
            {L"RGB:-1,256,+3", K::kByColor, 0, 1, 0, 3},
            {L"red", K::kByACI, 1, 0, 0, 0},
            {L"White", K::kByACI, 7, 0, 0, 0},
            {L"12", K::kByACI, 12, 0, 0, 0},
            {L"-12", K::kByACI, 12, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        K color;
        ASSERT_EQ(PvDbUnitsText::readColor(c.text, color), Tavo::eOk);
        EXPECT_EQ(color.kind, c.kind);
        // The index is compared for index colours only; the three colour parts must be 0 for every
        // kind but kByColor.
        if (c.kind == K::kByACI) {
            EXPECT_EQ(color.index, c.index);
        }
        EXPECT_EQ(color.red, c.red);
        EXPECT_EQ(color.green, c.green);
        EXPECT_EQ(color.blue, c.blue);
    }

    // An index that is well formed but too large still reads with eOk; the caller has to look at
    // indexFits.
    K big;
    ASSERT_EQ(PvDbUnitsText::readColor(L"65537", big), Tavo::eOk);
    EXPECT_FALSE(big.indexFits);

    // Letters were once taken as digits ("1A" read 20); they are malformed now.
    for (const wchar_t *bad :
         {L"RGB:1,2", L"RGB:1,2,3,4", L"RGB:1A,0,0", L"RGB:,0,0", L"1,2,x", L"RGB: 1,2,3",
          L"magenta2", L"", L"4294967296", L"RGB:4294967296,0,0"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        K color;
        // A marker that no text here produces, to show that a refused text leaves the caller's
        // index as it was.
        color.index = 99;
        EXPECT_EQ(PvDbUnitsText::readColor(bad, color), Tavo::eInvalidInput);
        EXPECT_EQ(color.index, 99);
    }
}

} // namespace
