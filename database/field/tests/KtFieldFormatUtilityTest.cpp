// Display texts of values by format strings: the flags, and format strings that do not fit the
// value's kind.
#include "KtFieldFormatUtility.h"

#include "KtValue.h"
#include "PvDbFuzzRuntime.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring formatTestFormat(const KtValue &value, const wchar_t *format)
{
    wchar_t *out = nullptr;
    EXPECT_TRUE(value.format(format, out));
    const std::wstring text = out ? out : L"<null>";
    void *buffer = out;
    ktutDelBuffer(buffer);
    return text;
}

struct FormatUtilityCase
{
    KtValue value;
    const wchar_t *format;
    const wchar_t *expected;
};

} // namespace

TEST(KtFieldFormatUtility, FlagsOfEachKind)
{
    pvDbFuzzStartRuntime(); // the reserved names of "%lw"
    const FormatUtilityCase cases[] = {
            {KtValue(1234567), L"%d%th", L"1,234,567"},
            {KtValue(1234567), L"", L"1234567"},
            {KtValue(1234567), L"%th", L""},
            {KtValue(-1234567), L"%d%th", L"-1,234,567"},
            {KtValue(3145728), L"%by3%d", L"3"},
            {KtValue(3145728), L"%by2", L"3072"},
            {KtValue(3145728), L"%by3%.1f", L"3.0"},
            {KtValue(-1), L"%lw1", L"ByLayer"},
            {KtValue(-2), L"%lw1", L"ByBlock"},
            {KtValue(-3), L"%lw1", L"Default"},
            {KtValue(25), L"%lw1", L"0.250000"},
            {KtValue(5), L"%%th %d", L"%th 5"}, // "%%" is no flag
            {KtValue(0.5), L"%.3f%zs3", L".5"},
            {KtValue(2.5), L"%.3f%zs2", L"2.5"},
            {KtValue(1234.5), L"%.1f%th44", L"1,234.5"},
            {KtValue(1234.5), L"%.2f%ds44", L"1234,50"},
            {KtValue(1234.5), L"%.2f%ds0[ dec ]%th0[']", L"1'234 dec 50"},
            {KtValue(2.0), L"%.1f%ps[$, USD]", L"$2.0 USD"},
            // A bracketed factor applies at once; the fixed conversions only with units.
            {KtValue(2.0), L"%.2f%ct8[2.54]", L"5.08"},
            {KtValue(2.0), L"%.1f%ct2", L"2.0"},
            {KtValue(2.0), L"", L"2.000000"},
            {KtValue(L"C:\\dir\\name.ext"), L"%fn4", L".ext"},
            {KtValue(L"C:\\dir\\name.ext"), L"%fn1", L"name"},
            {KtValue(L"C:\\dir\\name.ext"), L"%fn3", L"C:\\dir\\name"},
            {KtValue(L"C:\\dir\\name.ext"), L"%fn7", L"C:\\dir\\name.ext"},
            {KtValue(L"hello world"), L"%tc4", L"Hello World"},
            {KtValue(L"hello world"), L"%tc1", L"HELLO WORLD"},
            {KtValue(L"Hello World"), L"%tc2", L"hello world"},
            {KtValue(L"hello world"), L"%tc3", L"Hello world"},
            {KtValue(L"hello"), L"%tc1[%s]", L"[HELLO]"},
            // Case mapping follows Unicode, not the C locale's ASCII table.
            {KtValue(L"\u00e9lan stra\u00dfe"), L"%tc1", L"\u00c9LAN STRASSE"},
            {KtValue(L"\u00c9LAN"), L"%tc2", L"\u00e9lan"},
            {KtValue(L"\u00e9lan"), L"%tc4", L"\u00c9lan"},
            {KtValue(L"as is"), L"%d", L"as is"}, // no text flag: the text itself
            {KtValue(KtGePoint3d(1, 2, 3)), L"%f", L""},
            {KtValue(static_cast<long>(5)), L"%d", L""},
    };
    for (const FormatUtilityCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << std::wstring(c.format));
        EXPECT_EQ(formatTestFormat(c.value, c.format), c.expected);
    }
    // An id prints its number, through the 64-bit conversion.
    const KtValue nullId(KtDbObjectId::kNull);
    EXPECT_EQ(formatTestFormat(nullId, L""), L"0");
    EXPECT_EQ(formatTestFormat(nullId, L"id %x"), L"id 0");
    // A number beyond 32 bits prints whole (the id is never opened, only printed).
    const KtValue farId(KtDbObjectId(reinterpret_cast<KtDbStub *>(0x123456789ALL)));
    EXPECT_EQ(formatTestFormat(farId, L""), L"78187493530");
    EXPECT_EQ(formatTestFormat(farId, L"%x"), L"123456789A"); // the 64-bit hex form
    EXPECT_EQ(formatTestFormat(farId, L"%n"), L"78187493530");
}

// A format string from a drawing is applied only when it is literal text and one bounded
// conversion of the value's kind; anything else formats as the empty format does.
TEST(KtFieldFormatUtility, FormatsThatDoNotFitTheValueFormatByDefault)
{
    const FormatUtilityCase cases[] = {
            {KtValue(5), L"%n", L"5"},
            {KtValue(5), L"%s", L"5"},
            {KtValue(5), L"%f", L"5"},
            {KtValue(5), L"%d %d", L"5"},
            {KtValue(5), L"%*d", L"5"},
            {KtValue(5), L"%2$d", L"5"},
            {KtValue(5), L"%I64d", L"5"},
            {KtValue(5), L"%999999999d", L"5"},
            {KtValue(5), L"%.300d", L"5"},
            {KtValue(5), L"%d%th%n", L"5"},
            {KtValue(5), L"%4d", L"   5"}, // a bounded width is taken
            {KtValue(5), L"<%d>", L"<5>"},
            {KtValue(0.5), L"%s", L"0.500000"},
            {KtValue(0.5), L"%d", L"0.500000"},
            {KtValue(0.5), L"%n%f", L"0.500000"},
            {KtValue(0.5), L"%1000.500f", L"0.500000"},
            {KtValue(0.5), L"%q*", L"0.500000"},
            {KtValue(0.5), L"%8.2f", L"    0.50"},
            {KtValue(L"abc"), L"%tc1%d", L"ABC"},
            {KtValue(L"abc"), L"%tc1%n", L"ABC"},
            {KtValue(L"abc"), L"%tc1%99999s", L"ABC"},
            {KtValue(L"abc"), L"%tc1%5s", L"  ABC"},
    };
    for (const FormatUtilityCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << std::wstring(c.format));
        EXPECT_EQ(formatTestFormat(c.value, c.format), c.expected);
    }
    // A real too long for fixed notation in the print room shows in its short form.
    const std::wstring huge = formatTestFormat(KtValue(1e300), L"%64.64f");
    EXPECT_EQ(huge, L"1.000000E+300");
    // The units conversion keeps its own default when the rest does not fit.
    const KtValue length(1.5);
    EXPECT_EQ(formatTestFormat(length, L"%lu2%n"), formatTestFormat(length, L"%lu2"));
    EXPECT_FALSE(formatTestFormat(length, L"%lu2").empty());
}

TEST(KtFieldFormatUtility, FlagAnalysis)
{
    ASSERT_EQ(KtFieldFormatUtility::flagCount(), 17);
    EXPECT_STREQ(KtFieldFormatUtility::flagAt(7).name, L"lu");
    EXPECT_STREQ(KtFieldFormatUtility::flagAt(7).defaultText, L"%.30q*");

    KtString format(L"%.2f%lu2%pr3");
    KtString flagText;
    int dataTypes = 0;
    std::uint32_t flag = 0;
    int operand = 0;
    int position = 0;
    ASSERT_TRUE(KtFieldFormatUtility::analyseNextFmtFlag(format, 2, flagText, dataTypes, flag,
                                                         operand, position, false));
    EXPECT_EQ(flag, KtFieldFormatUtility::kFlagLinearUnit);
    EXPECT_EQ(operand, 2);
    EXPECT_STREQ(flagText.kwszPtr(), L"%lu2");
    EXPECT_STREQ(format.kwszPtr(), L"%.2f%.30q*%pr3"); // the default text took its place
    ASSERT_TRUE(KtFieldFormatUtility::analyseNextFmtFlag(format, 2, flagText, dataTypes, flag,
                                                         operand, position, false));
    EXPECT_EQ(flag, KtFieldFormatUtility::kFlagPrecision);
    EXPECT_EQ(operand, 3);
    EXPECT_STREQ(format.kwszPtr(), L"%.2f%.30q*");
    EXPECT_FALSE(KtFieldFormatUtility::analyseNextFmtFlag(format, 2, flagText, dataTypes, flag,
                                                          operand, position, false));

    // A huge operand saturates instead of overflowing.
    KtString huge(L"%by99999999999999999999");
    position = 0;
    ASSERT_TRUE(KtFieldFormatUtility::analyseNextFmtFlag(huge, 1, flagText, dataTypes, flag,
                                                         operand, position, true));
    EXPECT_GT(operand, 0);
    EXPECT_TRUE(huge.isEmpty());

    KtString candidate;
    int start = 0;
    int end = 0;
    EXPECT_FALSE(
            KtFieldFormatUtility::extractFmtFlag(KtString(L"100% sure"), 0, candidate, start, end));
    ASSERT_TRUE(
            KtFieldFormatUtility::extractFmtFlag(KtString(L"a%% %tc1x"), 0, candidate, start, end));
    EXPECT_STREQ(candidate.kwszPtr(), L"%tc1x");
    EXPECT_EQ(start, 4);
}
