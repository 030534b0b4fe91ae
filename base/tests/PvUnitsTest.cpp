// Tests of distances and angles in drawing units (the 'q' conversion).
#include "PvUnits.h"

#include "PvFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

double rad(double degrees)
{
    return degrees * kPi / 180.0;
}

TavoAppUnitSets defaultUnits()
{
    return TavoAppUnitSets{0, 2, 4, 2, 4, 2, 4, 0, 0, 0.0, false};
}

// Keeps the process-wide unit set from leaking between tests.
class PvUnits : public testing::Test
{
protected:
    void SetUp() override { m_saved = g_appUnits; }

    void TearDown() override { g_appUnits = m_saved; }

    static std::wstring q(const wchar_t *format, double value)
    {
        wchar_t buf[256];
        const int n = FormatUtil::outputStringWithFormat(buf, 256, format, value);
        EXPECT_EQ(n, static_cast<int>(std::wstring(buf).size()));
        return buf;
    }

    static std::wstring qMode(const wchar_t *format, int mode, double value)
    {
        wchar_t buf[256];
        const int n = FormatUtil::outputStringWithFormat(buf, 256, format, mode, value);
        EXPECT_EQ(n, static_cast<int>(std::wstring(buf).size()));
        return buf;
    }

private:
    TavoAppUnitSets m_saved{};
};

struct UnitCase
{
    const char *name;
    short units; // lunits for distances, aunits for angles
    short precision;
    short unitMode;
    const wchar_t *format;
    int mode;     // for "q*" formats, else -1
    double value; // inches, or degrees for angles
    const wchar_t *expected;
};

void runCases(const UnitCase *cases, size_t count, bool angles,
              std::wstring (*qf)(const wchar_t *, double),
              std::wstring (*qm)(const wchar_t *, int, double))
{
    for (size_t i = 0; i < count; ++i) {
        const UnitCase &c = cases[i];
        SCOPED_TRACE(c.name);
        TavoAppUnitSets u = defaultUnits();
        u.unitMode = c.unitMode;
        if (angles) {
            u.aunits = c.units;
            u.auprec = c.precision;
        } else {
            u.lunits = c.units;
            u.luprec = c.precision;
        }
        initOsBaseUnits(u);
        const double v = angles ? rad(c.value) : c.value;
        EXPECT_EQ(c.mode < 0 ? qf(c.format, v) : qm(c.format, c.mode, v), c.expected);
    }
}

} // namespace

TEST_F(PvUnits, Distances)
{
    const UnitCase cases[] = {
            {"decimal", 2, 4, 0, L"%.16q0", -1, 12.5, L"12.5000"},
            {"decimal negative", 2, 4, 0, L"%.16q0", -1, -3.25, L"-3.2500"},
            {"decimal negative zero", 2, 4, 0, L"%.16q0", -1, -0.00001, L"0.0000"},
            {"decimal too long", 2, 4, 0, L"%q0", -1, 12.5, L"1E+01"},
            {"trailing zeros", 2, 4, 0, L"%.16q*", 0x0800, 12.5, L"12.5"},
            {"trailing zeros and point", 2, 4, 0, L"%.16q*", 0x0800, 3.0, L"3"},
            {"leading zero", 2, 4, 0, L"%.16q*", 0x0400, 0.5, L".5000"},
            {"whole number keeps zeros", 2, 0, 0, L"%.16q*", 0x0800, 120.0, L"120"},
            {"architectural", 4, 4, 0, L"%.16q0", -1, 14.75, L"1'-2 3/4\""},
            {"architectural foot", 4, 4, 0, L"%.16q0", -1, 12.0, L"1'-0\""},
            {"architectural half", 4, 4, 0, L"%.16q0", -1, 0.5, L"0'-0 1/2\""},
            {"architectural carry", 4, 4, 0, L"%.16q0", -1, 11.999, L"1'-0\""},
            {"architectural negative", 4, 4, 0, L"%.16q0", -1, -14.75, L"-1'-2 3/4\""},
            {"architectural negative zero", 4, 4, 0, L"%.16q0", -1, -0.001, L"0'-0\""},
            {"suppress zero feet and inches", 4, 4, 0, L"%.16q*", 0x0300, 12.0, L"1'"},
            {"suppress zero feet, fraction", 4, 4, 0, L"%.16q*", 0x0300, 0.5, L"1/2\""},
            {"architectural compact", 4, 4, 1, L"%.16q0", -1, 14.75, L"1'2-3/4\""},
            {"ignore unit mode", 4, 4, 1, L"%.16q*", 0x1000, 14.75, L"1'-2 3/4\""},
            {"units above 5 are architectural", 9, 4, 0, L"%.16q0", -1, 14.75, L"1'-2 3/4\""},
            {"architectural too large", 4, 4, 0, L"%.16q0", -1, 2e11, L"2.0000E+11"},
            {"engineering", 3, 2, 0, L"%.16q0", -1, 14.75, L"1'-2.75\""},
            {"engineering compact", 3, 2, 1, L"%.16q0", -1, 14.75, L"1'2.75\""},
            {"engineering trailing zeros", 3, 2, 0, L"%.16q*", 0x0800, 14.5, L"1'-2.5\""},
            {"engineering carry", 3, 2, 0, L"%.16q0", -1, 23.999, L"2'-0.00\""},
            {"engineering zero inches", 3, 2, 0, L"%.16q*", 0x0200, 24.0, L"2'"},
            {"fractional", 5, 3, 0, L"%.16q0", -1, 14.75, L"14 3/4"},
            {"fractional only", 5, 3, 0, L"%.16q0", -1, 0.25, L"1/4"},
            {"fractional compact", 5, 3, 1, L"%.16q0", -1, 14.75, L"14-3/4"},
            {"scientific", 1, 4, 0, L"%.16q0", -1, 1234.5, L"1.2345E+03"},
            {"scientific huge exponent", 1, 4, 0, L"%.16q0", -1, 1e150, L"1.0000E+99"},
            {"scientific small", 1, 2, 0, L"%.16q0", -1, 0.00125, L"1.25E-03"},
            {"no linear unit", 0, 4, 0, L"[%.16q0]", -1, 5.0, L"[]"},
            {"unknown type", 2, 4, 0, L"[%.16q5]", -1, 5.0, L"[]"},
            {"zero fill", 2, 2, 0, L"%09.16q0", -1, -1.5, L"-00001.50"},
    };
    runCases(cases, std::size(cases), false, &q, &qMode);
}

TEST_F(PvUnits, Angles)
{
    const UnitCase cases[] = {
            {"degrees", 0, 2, 0, L"%.20q2", -1, 45.0, L"45.00"},
            {"degrees near a full turn", 0, 2, 0, L"%.20q2", -1, 359.999, L"0.00"},
            {"degrees negative absolute", 0, 2, 0, L"%.20q2", -1, -90.0, L"270.00"},
            {"degrees negative relative", 0, 2, 0, L"%.20q3", -1, -45.0, L"-45.00"},
            {"degrees trailing zeros", 0, 4, 0, L"%.20q*", 0x0802, 45.0, L"45"},
            {"degrees short field", 0, 4, 0, L"%.6q2", -1, 45.25, L"45.25"},
            {"d/m/s", 1, 4, 0, L"%.20q3", -1, 45.5, L"45d30'0\""},
            {"d/m", 1, 2, 0, L"%.20q3", -1, 45.5, L"45d30'"},
            {"d", 1, 0, 0, L"%.20q3", -1, 45.5, L"46d"},
            {"d/m/s decimals", 1, 6, 0, L"%.20q3", -1, 10.25, L"10d15'0.00\""},
            {"d/m/s seconds carry", 1, 4, 0, L"%.20q3", -1, 10.0 + 59.9999 / 3600, L"10d1'0\""},
            {"grads", 2, 4, 0, L"%.20q2", -1, 90.0, L"100.0000g"},
            {"radians", 3, 4, 0, L"%.20q2", -1, 90.0, L"1.5708r"},
            {"radians trailing zeros", 3, 4, 0, L"%.20q*", 0x0C02, 180.0 / kPi, L"1r"},
            {"bearing", 4, 4, 0, L"%.20q2", -1, 60.0, L"N 30d0'0\" E"},
            {"bearing north", 4, 4, 0, L"%.20q2", -1, 90.0, L"N"},
            {"bearing east", 4, 4, 0, L"%.20q2", -1, 0.0, L"E"},
            {"bearing west", 4, 4, 0, L"%.20q2", -1, 180.0, L"W"},
            {"bearing south", 4, 4, 0, L"%.20q2", -1, 270.0, L"S"},
            {"bearing south west", 4, 4, 0, L"%.20q2", -1, 200.0, L"S 70d0'0\" W"},
            {"bearing compact", 4, 4, 1, L"%.20q2", -1, 60.0, L"N30d0'0\"E"},
            {"bearing relative is d/m/s", 4, 4, 0, L"%.20q3", -1, 60.0, L"60d0'0\""},
            {"unknown angular unit", 7, 4, 0, L"[%.20q2]", -1, 60.0, L"[]"},
    };
    runCases(cases, std::size(cases), true, &q, &qMode);
}

TEST_F(PvUnits, AngleBaseAndDirection)
{
    TavoAppUnitSets u = defaultUnits();
    u.aunits = 0;
    u.auprec = 2;
    u.angbase = rad(90.0);
    initOsBaseUnits(u);
    EXPECT_EQ(q(L"%.20q2", 0.0), L"270.00");
    EXPECT_EQ(q(L"%.20q3", 0.0), L"0.00"); // relative angles ignore the base

    u.angbase = 0.0;
    u.angdir = true;
    initOsBaseUnits(u);
    EXPECT_EQ(q(L"%.20q2", rad(45.0)), L"315.00");
}

TEST_F(PvUnits, MarkupForm)
{
    TavoAppUnitSets u = defaultUnits();
    u.lunits = 4;
    u.luprec = 4;
    u.aunits = 0;
    u.auprec = 2;
    u.stackHeight = 1;
    initOsBaseUnits(u);
    EXPECT_EQ(qMode(L"%q*", 0x8000, 14.75), L"1'-2{\\H1.000000x;\\S3/4;}\"");
    EXPECT_EQ(qMode(L"%.20q*", 0x8002, rad(45.0)), L"45.00\\U+00B0");
    EXPECT_EQ(qMode(L"%.20q*", 0x8802, rad(45.5)), L"45.5\\U+00B0");

    u.stackDiagonal = 1;
    u.aunits = 1;
    u.auprec = 0;
    initOsBaseUnits(u);
    EXPECT_EQ(qMode(L"%q*", 0x8000, 0.5), L"0'-0{\\H1.000000x;\\S1#2;}\"");
    EXPECT_EQ(qMode(L"%.20q*", 0x8003, rad(45.0)), L"45\\U+00B0");
}

TEST_F(PvUnits, CallerUnitsAndDirectiveForms)
{
    TavoAppUnitSets u = defaultUnits();
    u.lunits = 2;
    u.luprec = 2;
    u.altUnits = 4;
    u.altPrecision = 4;
    initOsBaseUnits(u);
    EXPECT_EQ(q(L"%.16q1", 14.75), L"1'-2 3/4\"");
    EXPECT_EQ(qMode(L"%.16q*", 0x2000, 14.75), L"1'-2 3/4\"");
    // Caller's architectural pair shown as decimal with (4 + 2) / 3 decimals.
    EXPECT_EQ(qMode(L"%.16q*", 0x4000, 14.75), L"14.75");

    // "q" with neither digit nor "*" takes no argument and writes nothing itself.
    wchar_t buf[64];
    EXPECT_EQ(FormatUtil::outputStringWithFormat(buf, 64, L"[%qz]%d", 7), 4);
    EXPECT_EQ(std::wstring(buf), L"[z]7");
    // Numbered: the mode from its own argument, the value from the directive's.
    EXPECT_EQ(FormatUtil::outputStringWithFormat(buf, 64, L"%2$.16q*1$|%3$d", 0x0800, 2.5, 9), 5);
    EXPECT_EQ(std::wstring(buf), L"2.5|9");
}

TEST_F(PvUnits, ZeroSuppression)
{
    struct
    {
        int options;
        const wchar_t *in;
        const wchar_t *out;
    } const cases[] = {
            {0x08, L"12.5000", L"12.5"},   {0x08, L"3.000", L"3"},
            {0x08, L"2.50\"", L"2.5\""},   {0x08, L"45.500\\U+00B0", L"45.5\\U+00B0"},
            {0x08, L"100.0000g", L"100g"}, {0x08, L"120", L"120"},
            {0x04, L"0.50", L".50"},       {0x04, L"-0.50", L"-.50"},
            {0x0C, L"0.500r", L".5r"},     {0x04, L"10.5", L"10.5"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.in));
        wchar_t text[32];
        std::wcscpy(text, c.in);
        delPrefixSurfixZero(c.options, text);
        EXPECT_EQ(std::wstring(text), c.out);
    }
}
