/*
 * Tests reading distance text into a number and writing wide text into a bounded buffer. The
 * reading depends on the linear units of the active drawing, so a test builds a TavoScanDrawing
 * first and keeps it alive while tavoCheckDistances runs a table of texts through
 * tavoConvertStringToDist. The scanner parts are also called directly, to pin down where they
 * leave the text position. The formatter tests check the returned length together with what the
 * buffer then holds.
 */
#include "TavoDistanceScan.h"

#include "KtDbHeaderVar.h"
#include "PvAppBaseCommaLocale.h"
#include "PvStrFmt.h"
#include "PvTestActiveDocument.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

/// An active document whose drawing has the given linear units.
class TavoScanDrawing
{
public:
    explicit TavoScanDrawing(short lunits)
    {
        // The units go into the header before the document points to it. Declaring m_vars ahead of
        // m_document also makes the header outlive the document that refers to it.
        EXPECT_EQ(m_vars.setLunits(lunits), Tavo::eOk);
        m_document.header = &m_vars;
    }

private:
    KtDbHeaderVar m_vars;
    PvTestActiveDocument m_document;
};

struct TavoDistanceCase
{
    const wchar_t *text;
    bool read;
    // Ignored when read is false.
    double value;
};

void tavoCheckDistances(const TavoDistanceCase *cases, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const TavoDistanceCase &c = cases[i];
        // Names the failing text in the report. Building the wstring needs a non-null pointer, so
        // the null text is tested outside the tables.
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // A marker that no table expects as a result: refused text must leave it untouched, and
        // accepted text must replace it.
        double value = -99.0;
        EXPECT_EQ(tavoConvertStringToDist(c.text, value), c.read);
        EXPECT_DOUBLE_EQ(value, c.read ? c.value : -99.0);
    }
}

} // namespace

TEST(TavoDistanceScan, DecimalUnitsReadPlainReals)
{
    // Needs a name, because a temporary would be destroyed before the checks run.
    const TavoScanDrawing drawing(2);
    EXPECT_FALSE(isProjOrArchi());
    // The leading sign covers the fraction too: "-1-1/2" is -(1 + 1/2) = -1.5. Trailing
    // characters, a zero denominator and a number too large for a double make the whole text fail.
    const TavoDistanceCase cases[] = {
            {L"12.5", true, 12.5}, {L"-3", true, -3.0},   {L"1e3", true, 1000.0},
            {L"1/4", true, 0.25},  {L"2 1/2", true, 2.5}, {L"-1-1/2", true, -1.5},
            {L"12\"", false, 0.0}, {L"5'6", false, 0.0},  {L"+-1", false, 0.0},
            {L"1/0", false, 0.0},  {L"1 x", false, 0.0},  {L"1-", false, 0.0},
            {L"inf", false, 0.0},  {L"nan", false, 0.0},  {L"1e999", false, 0.0},
            {L"", false, 0.0},     {L"abc", false, 0.0},
    };
    tavoCheckDistances(cases, std::size(cases));
    double value = 1.0;
    EXPECT_FALSE(tavoConvertStringToDist(nullptr, value));
}

TEST(TavoDistanceScan, ArchitecturalUnitsReadFeetAndInches)
{
    const TavoScanDrawing drawing(4);
    EXPECT_TRUE(isProjOrArchi());
    // Feet count twelve inches and the sign covers both parts: "-5'6"" is -(5 * 12 + 6) = -66.
    // "1'6-1/2"" is 12 + 6.5 = 18.5. Twelve inches after a feet mark are refused, and so is "5'6"
    // without its closing inch mark.
    const TavoDistanceCase cases[] = {
            {L"5'6\"", true, 66.0},
            {L"5'-6\"", true, 66.0},
            {L"5' 6\"", true, 66.0},
            {L"-5'6\"", true, -66.0},
            {L"1'6-1/2\"", true, 18.5},
            {L"6\"", true, 6.0},
            {L"5'12\"", false, 0.0},
            {L"5'6", false, 0.0},
            {L"2'.5\"", true, 24.5},
            {L"12.25 inches", true, 12.25},
            // A feet mark without inches is no inch value.
            {L"5'", false, 0.0},
            {L"5'x", false, 0.0},
    };
    tavoCheckDistances(cases, std::size(cases));
}

TEST(TavoDistanceScan, WithoutADrawingTheUnitsAreDecimal)
{
    // Relies on no drawing being active here, so the ones from other tests must be gone by the end
    // of their scope.
    EXPECT_FALSE(isProjOrArchi());
    double value = 0.0;
    EXPECT_FALSE(tavoConvertStringToDist(L"5'6\"", value));
}

TEST(TavoDistanceScan, ScannerParts)
{
    double value = 0.0;
    // The result counts the characters consumed, sign included.
    EXPECT_EQ(tavoScanRealValue(L"+12.5", value, false), 5);
    EXPECT_DOUBLE_EQ(value, 12.5);
    // Consumes "-3 1/4" and stops at the x, giving -(3 + 1/4).
    EXPECT_EQ(tavoScanRealValue(L"-3 1/4x", value, true), 6);
    EXPECT_DOUBLE_EQ(value, -3.25);
    // Zero means no number was read, here because of the second sign.
    EXPECT_EQ(tavoScanRealValue(L"--3", value, true), 0);

    const wchar_t *text = L"5'-6\"";
    const wchar_t *position = text;
    wchar_t sign = L'?';
    double feet = 0.0;
    // Skips the feet, the mark and the dash, three characters, so the position is at the inches. A
    // sign of L'\0' means none was written.
    EXPECT_TRUE(getRelatedVar(position, sign, feet));
    EXPECT_EQ(position, text + 3);
    EXPECT_EQ(sign, L'\0');
    EXPECT_DOUBLE_EQ(feet, 5.0);
    position = L"5'x";
    // On failure the position stays put, so the text can still be read another way.
    EXPECT_FALSE(getRelatedVar(position, sign, feet));
    EXPECT_STREQ(position, L"5'x");

    position = L"12 3/4";
    bool fraction = false;
    // Success leaves the position just past the slash, at the denominator.
    EXPECT_TRUE(filterCHSign(position, fraction));
    EXPECT_TRUE(fraction);
    EXPECT_STREQ(position, L"4");
    position = L"12 3";
    EXPECT_FALSE(filterCHSign(position, fraction));

    position = L"123x";
    EXPECT_DOUBLE_EQ(tavoStringToRealSimple(position), 123.0);
    EXPECT_STREQ(position, L"x");
    // The first call has moved the position to the x, where no digit follows, and -1.0 reports
    // that.
    EXPECT_DOUBLE_EQ(tavoStringToRealSimple(position), -1.0);
    position = L"+-";
    EXPECT_FALSE(findMathSign(position, sign));
}

TEST(PvStrFmt, WritesOnlyWhatFits)
{
    wchar_t buffer[8];
    // Seven marks and the terminator fill the buffer exactly, so it can be compared as a string
    // even when nothing is written.
    std::wmemcpy(buffer, L"#######", 8);
    // Five characters need six: a buffer of five stays as it was.
    EXPECT_EQ(PvStrFmt::zformat(buffer, 5, L"abcde"), 6);
    EXPECT_STREQ(buffer, L"#######");
    EXPECT_EQ(PvStrFmt::zformat(buffer, 6, L"%ls-%d", L"ab", 42), 6);
    EXPECT_STREQ(buffer, L"ab-42");
    // Wide "%s" takes a wide text, as the base layer's formatter reads it.
    EXPECT_EQ(PvStrFmt::zformat(buffer, 8, L"%s!", L"wide"), 6);
    EXPECT_STREQ(buffer, L"wide!");
    // With no buffer the call only measures: four digits and the terminator make 5.
    EXPECT_EQ(PvStrFmt::zformat(nullptr, 0, L"%d", 1234), 5);
    EXPECT_EQ(PvStrFmt::zformat(buffer, 8, L"%.*f", 2, 0.5), 5);
    EXPECT_STREQ(buffer, L"0.50");
    // A null format returns 0, yet still empties the buffer.
    EXPECT_EQ(PvStrFmt::zformat(buffer, 8, nullptr), 0);
    EXPECT_STREQ(buffer, L"");
    // The text takes no argument, so the list may be null, and the lone percent sign at the end is
    // copied as it is.
    EXPECT_EQ(PvStrFmt::zformat_vs(buffer, 8, L"100%", nullptr), 5);
    EXPECT_STREQ(buffer, L"100%");
}

// A text longer than the 512-character work buffer is refused, never handed back cut short.
TEST(PvStrFmt, RefusesATextThatDoesNotFitTheWorkBuffer)
{
    const std::wstring longText(600, L'x');
    std::vector<wchar_t> buffer(1024, L'#');
    buffer.back() = L'\0';
    // The excess comes in turn from a converted argument, from plain text after a conversion and
    // from plain text before one.
    EXPECT_EQ(PvStrFmt::zformat(buffer.data(), 1024, L"%ls", longText.c_str()), -1);
    EXPECT_EQ(PvStrFmt::zformat(buffer.data(), 1024, (L"%d " + longText).c_str(), 7), -1);
    EXPECT_EQ(PvStrFmt::zformat(buffer.data(), 1024, (longText + L"%d").c_str(), 7), -1);
    EXPECT_EQ(buffer[0], L'#');
    // 511 characters and the terminator still fit; a conversion may rightly give nothing.
    const std::wstring fits(511, L'y');
    EXPECT_EQ(PvStrFmt::zformat(buffer.data(), 1024, L"%ls", fits.c_str()), 512);
    EXPECT_EQ(std::wstring(buffer.data()), fits);
    EXPECT_EQ(PvStrFmt::zformat(buffer.data(), 1024, L"%ls", L""), 1);
    EXPECT_EQ(buffer[0], L'\0');
}

TEST(TavoDistanceScan, ReadsTheDecimalPointInAnyLocale)
{
    PvCommaLocaleScope comma("tavoscanlocales");
    double value = 0.0;
    const int consumed = tavoScanRealValue(L"12.5", value, false);
    wchar_t text[16];
    const int formatted = PvStrFmt::zformat(text, 16, L"%.*f", 2, 3.25);
    // Restored before the skip and the checks, so that neither runs under the comma locale. The
    // results were stored above for this reason.
    comma.restore();
    if (!comma.found())
        GTEST_SKIP() << "no locale with a decimal comma is available";
    EXPECT_EQ(consumed, 4);
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_EQ(formatted, 5);
    EXPECT_STREQ(text, L"3.25");
}
