// The common command services: number texts, angles, file search, the jig control conversion
// and the small forwards.
#include "OrelCommonServices.h"

#include "KtEdFlatFunctions.h"
#include "PvTestSupport.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct RealTextCase
{
    const wchar_t *text;
    bool allowNegative;
    bool trim;
    bool valid;
    double value;
};

} // namespace

TEST(OrelCommonServices, RealTextsAreCheckedCharacterByCharacter)
{
    const RealTextCase cases[] = {
            {L"12.5", false, false, true, 12.5},
            {L"-3", true, false, true, -3.0},
            {L".5", false, false, true, 0.5},
            {L"7.", false, false, true, 7.0},
            {L" 2 ", false, true, true, 2.0},
            {L" 2 ", false, false, false, 0.0},
            {L"-1", false, false, false, 0.0},
            {L"1e5", true, false, false, 0.0},
            {L"+2", true, false, false, 0.0},
            {L"1,5", true, false, false, 0.0},
            {L"3-", true, false, false, 0.0},
            {L"--3", true, false, false, 0.0},
            {L"1.2.3", true, false, false, 0.0},
            {L"", true, true, false, 0.0},
            {L"   ", true, true, false, 0.0},
            {L"1 2", true, false, false, 0.0},
            // Blanks inside are dropped by the trim.
            {L"1 2", true, true, true, 12.0},
            // A sign or a point alone is no number.
            {L"-", true, false, false, 0.0},
            {L".", true, false, false, 0.0},
            {L"-.", true, false, false, 0.0},
            {L" - ", true, true, false, 0.0},
            // Digits of other scripts are refused.
            {L"\u0663", true, false, false, 0.0},
            {L"1\u00b2", true, false, false, 0.0},
    };
    for (const RealTextCase &row : cases) {
        double value = 99.0;
        EXPECT_EQ(ud_strIsValidReal(row.text, row.allowNegative, row.trim, &value), row.valid)
                << std::wstring(row.text).size() << " characters";
        EXPECT_EQ(value, row.value);
    }
    EXPECT_FALSE(ud_strIsValidReal(nullptr, true, true, nullptr));
    EXPECT_TRUE(ud_strIsValidReal(L"4", false, false, nullptr));
}

TEST(OrelCommonServices, RealTextsOfTheWorkingBufferSizeAreRefused)
{
    std::wstring longest(511, L'1');
    longest[0] = L'0';
    double value = 99.0;
    EXPECT_TRUE(ud_strIsValidReal(longest.c_str(), false, false, &value));
    const std::wstring tooLong(512, L'1');
    EXPECT_FALSE(ud_strIsValidReal(tooLong.c_str(), false, false, &value));
    EXPECT_EQ(value, 0.0);
}

TEST(OrelCommonServices, AnglesLieInAFullTurnAndIgnoreZ)
{
    EXPECT_DOUBLE_EQ(OrelAngle({0, 0, 0}, {0, -1, 0}), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(OrelAngle({0, 0, 0}, {1, 0, 5}), 0.0);
    EXPECT_DOUBLE_EQ(OrelAngle({1, 1, 0}, {0, 2, 0}), 3 * kPi / 4);
    EXPECT_NEAR(OrelAngle({0, 0, 0}, {-1, -1e-12, 0}), kPi, 1e-9);
    EXPECT_EQ(OrelAngle({2, 3, 0}, {2, 3, 9}), 0.0);
    EXPECT_EQ(OrelAngle({0, 0, 0}, {1e-11, -1e-11, 0}), 0.0);
    const double almostFull = OrelAngle({0, 0, 0}, {1, -1e-9, 0});
    EXPECT_LT(almostFull, 2 * kPi);
    EXPECT_GT(almostFull, 6.28);
}

TEST(OrelCommonServices, FoundPathsAreCutToTheBuffer)
{
    const PvTempDir folder("orelfind");
    ASSERT_TRUE(folder.isValid());
    {
        std::ofstream(folder.path("plan.dwg")) << "x";
    }
    const std::wstring path = folder.wpath("plan.dwg");

    wchar_t small[8];
    std::fill(std::begin(small), std::end(small), L'#');
    ASSERT_EQ(OrelFindFile(path.c_str(), small, 4), RTNORM);
    EXPECT_EQ(std::wstring(small), path.substr(0, 3));
    EXPECT_EQ(small[4], L'#');

    wchar_t whole[kKtEdEnvBufferSize];
    ASSERT_EQ(OrelFindFile(path.c_str(), whole, kKtEdEnvBufferSize), RTNORM);
    EXPECT_EQ(std::wstring(whole), path);

    wchar_t untouched[4] = L"abc";
    EXPECT_EQ(OrelFindFile(folder.wpath("none.dwg").c_str(), untouched, 4), RTERROR);
    EXPECT_STREQ(untouched, L"abc");
    EXPECT_EQ(OrelFindFile(path.c_str(), untouched, 0), RTNORM);
    EXPECT_STREQ(untouched, L"abc");
}

TEST(OrelCommonServices, JigControlsConvertBitByBit)
{
    const struct
    {
        unsigned int controls;
        unsigned int converted;
    } cases[] = {
            {0x000000, 0x083},
            {0x400000, 0x082},
            {0x400140, 0x000},
            {0x000140, 0x001},
            {0x000001, 0x283},
            {0x000002, 0x0a3},
            {0x000004, 0x0c3},
            {0x000008, 0x093},
            {0x000080, 0x883},
            {0x020000, 0x183},
            {0x080000, 0x08b},
            // Bits without a row are dropped.
            {0x210030, 0x083},
            {0x008000, 0x083},
    };

    for (const auto &row : cases)
        EXPECT_EQ(static_cast<unsigned int>(convertUdEdJigToKt(
                          static_cast<UdEdJig::UserInputControls>(row.controls))),
                  row.converted)
                << std::hex << row.controls;
}

TEST(OrelCommonServices, ForwardsAndStandIns)
{
    EXPECT_EQ(OrelStringMatch(L"LINE", L"L*"), RTNORM);
    EXPECT_EQ(OrelStringMatch(L"ARC", L"L*"), RTERROR);
    EXPECT_EQ(OrelStringMatch(nullptr, L"*"), RTERROR);

    KtGePoint3d moved;
    OrelPolar({1, 2, 3}, kPi / 2, 2.0, moved);
    EXPECT_NEAR(moved.x, 1.0, 1e-12);
    EXPECT_NEAR(moved.y, 4.0, 1e-12);
    EXPECT_EQ(moved.z, 3.0);

    EXPECT_EQ(strisameW(L"Layer", L"LAYER"), 1);
    EXPECT_EQ(strisameW(L"Layer", L"Layers"), 0);
    EXPECT_EQ(strisameW(nullptr, L""), 0);

    wchar_t buffer[4] = L"abc";
    EXPECT_EQ(UdColor2String(1, buffer), 0);
    EXPECT_STREQ(buffer, L"abc");
    EXPECT_TRUE(IsValidname(L"*?<>"));
    EXPECT_EQ(createObject(), nullptr);
    EXPECT_EQ(OrelSetProgressPercent(50), 0);
    EXPECT_EQ(OrelProgressStart(L"x"), 0);
    EXPECT_EQ(OrelProgressStop(true), 0);
    EXPECT_EQ(OrelSetTextScreen(), RTNORM);
    EXPECT_TRUE(OrelSharedGlobals::IsRectInScreen(nullptr));
    EXPECT_EQ(append(nullptr, KtDbObjectId(), KtDbObjectId()), Tavo::eInvalidInput);
    EXPECT_EQ(getCurrentDocument(nullptr), nullptr);
    // No fiber call runs in the test.
    EXPECT_FALSE(OrelSharedGlobals::Get_Inside3rdPartyFunc());
}
