/*
 * Checks the conversion of angles between radians and text in both directions: degrees, degrees
 * with minutes and seconds, grads, radians and bearings. Most checks run through tables or two
 * helpers, one that formats and demands success, and one that parses and also demands that a
 * refused text leaves the result alone. Settings such as ANGBASE and DIMZIN live in a header
 * object local to each test, so they do not leak between tests. The degree symbol depends on a
 * global instead, and its test uses a fixture that sets up the services and restores the value.
 * The last test joins both directions by parsing what was formatted.
 */
#include "OrelAngleText.h"

#include "KtDbHeaderVar.h"
#include "PvSysvarStatics.h"
#include "PvSysvarTestSupport.h"
#include "TavoDocContext.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "OrelInterfaceGetters.h"
#include "OrelRealText.h"

namespace {

const double kAnglePi = 3.141592653589793;

// Lets the tables state angles in degrees while the functions under test take and return radians.
double angleDegrees(double value)
{
    return value * kAnglePi / 180.0;
}

// One angle with its expected text under both UNITMODE values. The two differ only for bearings,
// where the display form puts blanks around the angle and the input form does not.
struct AngleFormatCase
{
    const char *name;
    double angle;
    int unit;
    int precision;
    const wchar_t *display; // UNITMODE 0
    const wchar_t *input;   // UNITMODE 1
};

// Formats an angle, demands RTNORM and returns the text. Calls that should be refused must go to
// the function directly. By default zeros are kept and no separator is given, which leaves the
// decimal point.
std::wstring angleTestText(const KtDbHeaderVar &vars, int flags, double angle, int unit,
                           int precision, bool zeroSuppression = false, int zeroCode = -1,
                           wchar_t separator = L'\0')
{
    wchar_t buffer[kOrelRealTextSize];
    EXPECT_EQ(OrelConvertAngleToString(&vars, flags, angle, unit, precision, buffer,
                                       zeroSuppression, zeroCode, separator),
              RTNORM);
    return buffer;
}

// One text with the result expected for it. The unit applies to a number without a mark; a mark or
// bearing letters in the text decide for themselves.
struct AngleParseCase
{
    const char *name;
    const wchar_t *text;
    int unit;
    int status;
    double angle; // radians; unused when refused
};

// Parses one text and compares status and angle.
void checkAngleParse(const KtDbHeaderVar &vars, int flags, const AngleParseCase &c)
{
    SCOPED_TRACE(c.name);
    // A value no case expects, so that a write to the output on refusal shows up; that is why the
    // comparison below is exact.
    const double untouched = -123.0;
    double angle = untouched;
    EXPECT_EQ(OrelConvertAngleToFloat(&vars, flags, c.text, c.unit, angle), c.status);
    if (c.status == RTNORM)
        EXPECT_NEAR(angle, c.angle, 1e-12);
    else
        EXPECT_EQ(angle, untouched);
}

/// The system-variable maps and the application contexts with their interface registry, so that
/// USEDEGREESYM is read through the system-variable service; its value is put back.
class OrelAngleTextSymbol : public testing::Test
{
protected:
    // A fatal check, because the test body cannot read the variable through the service if the
    // contexts did not start.
    void SetUp() override { ASSERT_EQ(TavoContextManager::InitTavoCtxMgr(), Tavo::eOk); }

    // Runs even when an assertion ends the test early, so the global returns to 1 although the
    // test may have stopped while it was 0.
    void TearDown() override
    {
        TavoContextManager::DestoryTavoCtxMgr();
        g_seUSEDEGREESYM = 1;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the maps are there for
    // the whole life of the contexts.
    PvSysvarMapsScope m_maps;
};

} // namespace

// Covers the five units, the edges of a turn, the four main directions and the carry in minutes.
TEST(OrelAngleText, FormatsEveryUnit)
{
    // Bearings count from north or south towards east or west, so 135 degrees is 45 west of north.
    // Wrapping comes before rounding: a full turn gives 0, but an angle just short of it rounds to
    // 360.0000. In degrees, minutes and seconds, precision 0 shows degrees only, 2 adds minutes, 4
    // adds seconds and 6 adds two decimals to them. For the carry, 0.99999 of a degree is 59.9994
    // minutes, which rounds to 60 and becomes 30d0'.
    const AngleFormatCase cases[] = {
            {"degrees", angleDegrees(45), 0, 2, L"45.00", L"45.00"},
            {"grads", angleDegrees(45), 2, 2, L"50.00g", L"50.00g"},
            {"radians", angleDegrees(45), 3, 4, L"0.7854r", L"0.7854r"},
            {"bearing", angleDegrees(45), 4, 0, L"N 45d E", L"N45dE"},
            {"bearing north-west", angleDegrees(135), 4, 0, L"N 45d W", L"N45dW"},
            {"bearing south-west", angleDegrees(225), 4, 2, L"S 45d0' W", L"S45d0'W"},
            {"bearing south-east", angleDegrees(315), 4, 0, L"S 45d E", L"S45dE"},
            {"exactly a turn", 2 * kAnglePi, 0, 4, L"0.0000", L"0.0000"},
            {"7e-9 short of a turn", 6.2831853, 0, 4, L"360.0000", L"360.0000"},
            {"negative wraps", angleDegrees(-90), 0, 1, L"270.0", L"270.0"},
            {"east at precision 0", 0.0, 4, 0, L"N 90d E", L"N90dE"},
            {"east at precision 1", 0.0, 4, 1, L"E", L"E"},
            {"north at precision 0", kAnglePi / 2, 4, 0, L"N 0d W", L"N0dW"},
            {"north at precision 2", kAnglePi / 2, 4, 2, L"N", L"N"},
            {"west", kAnglePi, 4, 0, L"S 90d W", L"S90dW"},
            {"south", 3 * kAnglePi / 2, 4, 3, L"S", L"S"},
            {"dms precision 0", angleDegrees(45), 1, 0, L"45d", L"45d"},
            {"dms precision 2", angleDegrees(45), 1, 2, L"45d0'", L"45d0'"},
            {"dms precision 4", angleDegrees(45), 1, 4, L"45d0'0\"", L"45d0'0\""},
            {"dms precision 6", angleDegrees(45), 1, 6, L"45d0'0.00\"", L"45d0'0.00\""},
            {"dms minutes carry", angleDegrees(29.99999), 1, 1, L"30d0'", L"30d0'"},
            {"dms seconds", angleDegrees(45.5 + 10.0 / 3600), 1, 3, L"45d30'10\"", L"45d30'10\""},
            {"dms decimals capped at 13", 0.0, 1, 20, L"0d0'0.0000000000000\"",
             L"0d0'0.0000000000000\""},
    };
    KtDbHeaderVar display;
    KtDbHeaderVar input;
    // Only this header gets UNITMODE 1; the other keeps its default and stands for the display
    // form.
    ASSERT_EQ(input.setUnitmode(1), Tavo::eOk);
    for (const AngleFormatCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(angleTestText(display, 0, c.angle, c.unit, c.precision), c.display);
        EXPECT_EQ(angleTestText(input, 0, c.angle, c.unit, c.precision), c.input);
    }
}

// Walks through the special argument values, the flags and the refusals. The steps share one
// header, so their order matters: each block relies on the settings left by the one before.
TEST(OrelAngleText, ArgumentsAndFlags)
{
    KtDbHeaderVar vars;
    ASSERT_EQ(vars.setAunits(2), Tavo::eOk);
    ASSERT_EQ(vars.setAuprec(1), Tavo::eOk);
    // A negative unit and precision take AUNITS and AUPREC; a unit above 4 is a bearing.
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(45), -1, -1), L"50.0g");
    // The unit passed here is clamped to a bearing, unlike an out-of-range AUNITS, which the end
    // of this test covers.
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(45), 9, 0), L"N 45d E");

    // ANGBASE and ANGDIR, unless the angle is absolute.
    ASSERT_EQ(vars.setAngbase(kAnglePi / 2), Tavo::eOk);
    // The base is subtracted: 180 - 90 = 90. The absolute flag in the next check skips this and
    // gives 180.
    EXPECT_EQ(angleTestText(vars, 0, kAnglePi, 0, 0), L"90");
    EXPECT_EQ(angleTestText(vars, kOrelAngleAbsolute, kAnglePi, 0, 0), L"180");
    ASSERT_EQ(vars.setAngdir(true), Tavo::eOk);
    // With ANGDIR set the angle is counted clockwise from the base: 90 - 180 = -90, which wraps to
    // 270.
    EXPECT_EQ(angleTestText(vars, 0, kAnglePi, 0, 0), L"270");
    // Both settings go back to their neutral values, as the expected texts below assume a base of
    // 0 and counterclockwise angles.
    ASSERT_EQ(vars.setAngdir(false), Tavo::eOk);
    ASSERT_EQ(vars.setAngbase(0.0), Tavo::eOk);

    // Whole turns only, and no normalization at all.
    EXPECT_EQ(angleTestText(vars, kOrelAngleWholeTurns, angleDegrees(-90), 0, 1), L"270.0");
    // With this flag a full turn stays 360, whereas plain normalization would give 0.
    EXPECT_EQ(angleTestText(vars, kOrelAngleWholeTurns, 2 * kAnglePi, 0, 1), L"360.0");
    // The digits do not matter here: a huge angle must still end in success with some text.
    EXPECT_EQ(angleTestText(vars, kOrelAngleWholeTurns, 1e300, 0, 1).empty(), false);
    EXPECT_EQ(angleTestText(vars, kOrelAngleNoNormalize, angleDegrees(-90), 0, 1), L"-90.0");
    EXPECT_EQ(angleTestText(vars, kOrelAngleNoNormalize, angleDegrees(-90), 1, 2), L"-90d0'");
    // Out of every bearing row: only without normalization, and then nothing is written.
    EXPECT_EQ(angleTestText(vars, kOrelAngleNoNormalize, angleDegrees(-90), 4, 0), L"");
    // Damaged input becomes 0 when normalized.
    EXPECT_EQ(angleTestText(vars, 0, std::nan(""), 0, 2), L"0.00");
    // An angle of 2e6 radians is finite but too large to be accepted, so it is treated like NaN.
    EXPECT_EQ(angleTestText(vars, 0, 2e6, 0, 2), L"0.00");

    // The buffer starts with text in it, so the empty string found afterwards proves that the
    // refused call cleared it.
    wchar_t buffer[kOrelRealTextSize] = L"x";
    EXPECT_EQ(OrelConvertAngleToString(nullptr, 0, 1.0, 0, 2, buffer, false, -1, 0), RTERROR);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(OrelAngleToStringConvert(&vars, 0, 1.0, 0, 2, nullptr), RTERROR);
    // A unit AUNITS cannot hold (a damaged drawing) writes nothing.
    ASSERT_EQ(vars.setAunits(7), Tavo::eOk);
    // The helper still demands RTNORM: the call succeeds and the text is empty.
    EXPECT_EQ(angleTestText(vars, 0, 1.0, -1, 2), L"");
}

// Code 1 drops the leading zero, 2 the trailing zeros and 3 both.
TEST(OrelAngleText, ZeroSuppressionAndSeparator)
{
    KtDbHeaderVar vars;
    // 12 is 4 + 8, so both DIMZIN bits are set and codes that fall back to it drop zeros at both
    // ends.
    ASSERT_EQ(vars.setDimzin(12), Tavo::eOk);
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(0.5), 0, 4, true, 1), L".5000");
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(45.5), 0, 4, true, 2), L"45.5");
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(45), 0, 4, true, 2), L"45");
    // Half a degree is 0.5 * 10 / 9 = 0.5556 grads, so only the leading zero is there to drop.
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(0.5), 2, 4, true, 3), L".5556g");
    // Dropping zeros at both ends must still leave one digit.
    EXPECT_EQ(angleTestText(vars, 0, 0.0, 3, 4, true, 3), L"0r");
    // Code 0 keeps every zero; any code outside 0 to 3 takes DIMZIN's bits 4 and 8.
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(0.5), 0, 4, true, 0), L"0.5000");
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(0.5), 0, 4, true, -1), L".5");
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(0.5), 0, 4, true, 4), L".5");
    // Without zero suppression DIMZIN plays no part.
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(0.5), 0, 4), L"0.5000");
    // A number that rounds up to 1 keeps its leading digit.
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(0.99999), 0, 4, true, 1), L"1.0000");
    // The separator replaces the decimal point only; zero suppression is off, so both decimals
    // stay.
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(45.5), 0, 2, false, -1, L','), L"45,50");
    EXPECT_EQ(angleTestText(vars, 0, angleDegrees(45.5), 0, 2, false, -1, L'.'), L"45.50");
}

// Switches the variable from 1 to 0 and back, and checks formatting and parsing after each change
// with the same header.
TEST_F(OrelAngleTextSymbol, DegreeSymbolFollowsUseDegreeSym)
{
    // The scope object cannot fail the test from its own constructor, so its success is checked
    // here before anything relies on the maps.
    ASSERT_TRUE(m_maps.started);
    ASSERT_NE(getSysvarManager(), nullptr);
    KtDbHeaderVar vars;
    g_seUSEDEGREESYM = 1;
    EXPECT_STREQ(OrelGetDegreesSymbol(), L"\u00B0");
    EXPECT_EQ(angleTestText(vars, kOrelAngleDegreeSymbol, angleDegrees(45), 4, 0), L"N 45\u00B0 E");
    EXPECT_EQ(angleTestText(vars, kOrelAngleDegreeSymbol, angleDegrees(45.5), 1, 2),
              L"45\u00B030'");
    // The new value must count from the next call on, with no step in between.
    g_seUSEDEGREESYM = 0;
    EXPECT_STREQ(OrelGetDegreesSymbol(), L"d");
    EXPECT_EQ(angleTestText(vars, kOrelAngleDegreeSymbol, angleDegrees(45), 4, 0), L"N 45d E");
    // Typed text takes the same symbol as a degree mark, and only that one.
    double angle = -1.0;
    // While the symbol is d, the degree sign is refused; angle is then overwritten by the bearing
    // that follows.
    EXPECT_EQ(OrelConvertAngleToFloat(&vars, 0, L"45\u00B0", 0, angle), RTERROR);
    EXPECT_EQ(OrelConvertAngleToFloat(&vars, 0, L"N45dE", 0, angle), RTNORM);
    EXPECT_NEAR(angle, angleDegrees(45), 1e-12);
    g_seUSEDEGREESYM = 1;
    EXPECT_EQ(angleTestText(vars, kOrelAngleDegreeSymbol, angleDegrees(45), 4, 0), L"N 45\u00B0 E");
    // 30 degrees west of north is 90 + 30 = 120 degrees.
    EXPECT_EQ(OrelConvertAngleToFloat(&vars, 0, L"N30\u00B0W", 0, angle), RTNORM);
    EXPECT_NEAR(angle, angleDegrees(120), 1e-12);

    // Both cases of the letter are replaced, and other characters stay. Without the flag the call
    // also succeeds but changes nothing.
    wchar_t text[] = L"Dd x";
    EXPECT_TRUE(OrelConvertDegreesFlagToSymbol(kOrelAngleDegreeSymbol, text));
    EXPECT_STREQ(text, L"\u00B0\u00B0 x");
    wchar_t kept[] = L"45d";
    EXPECT_TRUE(OrelConvertDegreesFlagToSymbol(0, kept));
    EXPECT_STREQ(kept, L"45d");
}

// This function takes no header, so no base, direction or unit setting enters the expected texts.
TEST(OrelAngleText, RadiansToString)
{
    wchar_t buffer[kOrelRealTextSize] = L"x";
    EXPECT_EQ(OrelRadiansToString(1.0, 2, nullptr), RTERROR);
    // A negative precision is an error here and does not fall back to AUPREC as in
    // OrelConvertAngleToString.
    EXPECT_EQ(OrelRadiansToString(1.0, -1, buffer), RTERROR);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(OrelRadiansToString(std::nan(""), 2, buffer), RTERROR);
    // Whole turns go; a negative angle is written once with its sign.
    ASSERT_EQ(OrelRadiansToString(angleDegrees(370), 0, buffer), RTNORM);
    EXPECT_STREQ(buffer, L"10d");
    // The angle is not wrapped to 314d30'; the sign stands once in front and the minutes are
    // written without it.
    ASSERT_EQ(OrelRadiansToString(angleDegrees(-45.5), 2, buffer), RTNORM);
    EXPECT_STREQ(buffer, L"-45d30'");
    // Seconds that round up to a minute carry up to the degrees.
    ASSERT_EQ(OrelRadiansToString(angleDegrees(59.99999), 4, buffer), RTNORM);
    EXPECT_STREQ(buffer, L"60d0'0\"");
    // The angle is 0.0000036 seconds short of 60 degrees, so even with two decimals the seconds
    // round to 60.00 and carry twice.
    ASSERT_EQ(OrelRadiansToString(angleDegrees(59.999999999), 6, buffer), RTNORM);
    EXPECT_STREQ(buffer, L"60d0'0.00\"");
}

// Covers bearings, single directions, marked angles, plain numbers in each unit and the texts that
// must be refused.
TEST(OrelAngleText, ParsesEveryForm)
{
    const double halfPi = kAnglePi / 2;
    // North-east bearings are 90 minus the angle, north-west 90 plus it, south-west 270 minus it
    // and south-east 270 plus it; S10dE is therefore 280. A mark outranks the unit, so 100g is a
    // right angle although the unit is 0. Text after the d is dropped outside a bearing, while
    // N45d30'E does use its minutes.
    const AngleParseCase cases[] = {
            {"bearing with minutes", L"N45d30'E", 0, RTNORM, halfPi - angleDegrees(45.5)},
            {"bearing decimal", L"N45.5dE", 0, RTNORM, halfPi - angleDegrees(45.5)},
            {"bearing south-west", L"S45.5dW", 0, RTNORM, 3 * halfPi - angleDegrees(45.5)},
            {"bearing with blanks", L"N 45d E", 0, RTNORM, angleDegrees(45)},
            {"bearing north-west", L"n10w", 0, RTNORM, angleDegrees(100)},
            {"bearing south-east", L"S10dE", 0, RTNORM, angleDegrees(280)},
            {"bearing above 90", L"N95dE", 0, RTERROR, 0},
            {"bearing without end letter", L"N45d", 0, RTERROR, 0},
            {"bearing letters only", L"NE", 0, RTERROR, 0},
            {"north alone", L"N", 0, RTNORM, halfPi},
            {"south alone", L" s ", 0, RTNORM, 3 * halfPi},
            {"east", L"E", 0, RTNORM, 0},
            {"east spelt out", L"East", 0, RTNORM, 0},
            {"west", L"W", 0, RTNORM, kAnglePi},
            {"degrees cut at the d", L"45d30", 0, RTNORM, angleDegrees(45)},
            {"degree sign", L"45\u00B0", 0, RTNORM, angleDegrees(45)},
            {"minutes and seconds", L"10'20\"", 0, RTNORM, angleDegrees(10.0 / 60 + 20.0 / 3600)},
            {"seconds before minutes", L"20\"10'", 0, RTERROR, 0},
            {"grads", L"100g", 0, RTNORM, halfPi},
            {"radians", L"1.5r", 0, RTNORM, 1.5},
            {"leading underscore", L"_90", 0, RTNORM, halfPi},
            {"negative wraps", L"-90", 0, RTNORM, 3 * halfPi},
            {"plain number as grads", L"100", 2, RTNORM, halfPi},
            {"plain number as radians", L"1.5", 3, RTNORM, 1.5},
            {"plain number as dms", L"45", 1, RTNORM, angleDegrees(45)},
            {"plain number as bearing", L"45", 4, RTNORM, angleDegrees(45)},
            {"exponent", L"1e5", 0, RTERROR, 0},
            {"two points", L"1.2.3", 0, RTERROR, 0},
            {"sign only", L"-", 0, RTERROR, 0},
            {"letters", L"abc", 0, RTERROR, 0},
            {"blank", L"   ", 0, RTERROR, 0},
            {"too big", L"99999999999999r", 0, RTERROR, 0},
    };
    // The header keeps its defaults, so base and direction do not shift the expected angles.
    KtDbHeaderVar vars;
    for (const AngleParseCase &c : cases)
        checkAngleParse(vars, 0, c);
    // A null text and a null header are both refused, and the final comparison shows that neither
    // call wrote to the result.
    double angle = 7.0;
    EXPECT_EQ(OrelConvertAngleToFloat(&vars, 0, nullptr, 0, angle), RTERROR);
    EXPECT_EQ(OrelConvertAngleToFloat(nullptr, 0, L"1", 0, angle), RTERROR);
    EXPECT_EQ(angle, 7.0);
}

// Shows how ANGBASE, ANGDIR and the flags combine. ANGBASE stays at a quarter turn throughout, and
// ANGDIR is set halfway.
TEST(OrelAngleText, ParseFlags)
{
    KtDbHeaderVar vars;
    ASSERT_EQ(vars.setAngbase(kAnglePi / 2), Tavo::eOk);
    checkAngleParse(vars, 0, {"base added", L"0", 0, RTNORM, kAnglePi / 2});
    checkAngleParse(vars, kOrelParseAbsolute, {"absolute", L"0", 0, RTNORM, 0});
    // 400 + 90 = 490 degrees is kept as it is, beyond a full turn.
    checkAngleParse(vars, kOrelParseNoNormalize,
                    {"not normalized", L"400", 0, RTNORM, angleDegrees(400) + kAnglePi / 2});
    ASSERT_EQ(vars.setAngdir(true), Tavo::eOk);
    // The typed angle is taken off the base: 90 - 90 = 0.
    checkAngleParse(vars, 0, {"clockwise", L"90", 0, RTNORM, 0});
    // Absolute with ANGDIR 1 mirrors, unless asked not to.
    checkAngleParse(vars, kOrelParseAbsolute, {"mirrored", L"90", 0, RTNORM, 3 * kAnglePi / 2});
    checkAngleParse(vars, kOrelParseAbsolute | kOrelParseNoMirror,
                    {"not mirrored", L"90", 0, RTNORM, kAnglePi / 2});
}

// This parser is stricter than OrelConvertAngleToFloat about marks: 5d30 is refused for its
// unmarked end, where the other stops at the d. Marks may not repeat or come in the wrong order.
// Empty text counts as 0.
TEST(OrelAngleText, ConvertToRadians)
{
    struct Case
    {
        const wchar_t *text;
        int status;
        double angle;
    };

    const Case cases[] = {
            {L"45d30'10\"", RTNORM, angleDegrees(45.5 + 10.0 / 3600)},
            {L"-5d", RTNORM, angleDegrees(-5)},
            {L"10\"", RTNORM, angleDegrees(10.0 / 3600)},
            // Marked text comes back within half a turn; a plain number stays as it is.
            {L"270d", RTNORM, angleDegrees(-90)},
            {L"400", RTNORM, angleDegrees(400)},
            {L"", RTNORM, 0},
            {L"d", RTERROR, 0},
            {L"5d5d", RTERROR, 0},
            {L"5'5d", RTERROR, 0},
            {L"5d30", RTERROR, 0},
            {L"5x", RTERROR, 0},
    };
    for (const Case &c : cases) {
        // These rows have no name, so the text itself identifies a failing case.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        double angle = -1.0;
        EXPECT_EQ(ConvertToRadians(c.text, angle), c.status);
        // On refusal the starting value of -1.0 must still be there.
        EXPECT_NEAR(angle, c.status == RTNORM ? c.angle : -1.0, 1e-12);
    }
    double angle = 0.0;
    EXPECT_EQ(ConvertToRadians(nullptr, angle), RTERROR);
}

// The angles lie in four different quadrants, so the bearing unit goes through each pair of
// letters. They are also within one turn, as wrapping would otherwise change what comes back.
TEST(OrelAngleText, FormattedTextParsesBack)
{
    KtDbHeaderVar vars;
    for (const int unit : {0, 1, 2, 3, 4}) {
        for (const double angle :
             {angleDegrees(12.25), angleDegrees(100.5), angleDegrees(200), angleDegrees(333)}) {
            SCOPED_TRACE(testing::Message() << "unit " << unit << " angle " << angle);
            wchar_t buffer[kOrelRealTextSize];
            // Fatal, because the buffer has no defined content to parse if formatting failed.
            ASSERT_EQ(OrelAngleToStringConvert(&vars, 0, angle, unit, 8, buffer), RTNORM);
            double read = 0.0;
            // The unit must be the one used for writing, since plain degrees carry no mark to tell
            // them apart.
            ASSERT_EQ(OrelConvertAngleToFloat(&vars, 0, buffer, unit, read), RTNORM) << buffer;
            // Eight decimals of a radian can be off by 5e-9 through rounding, well inside this
            // tolerance.
            EXPECT_NEAR(read, angle, 1e-7);
        }
    }
}
