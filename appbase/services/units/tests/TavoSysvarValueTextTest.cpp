/*
 * Tests the text shown for system variable values. A row made by testRow selects the form, and
 * valueText passes it with a value to getSprintfValue. Points and coordinates also depend on the
 * units of the working drawing, so setUnits has to come before those checks, and its settings stay
 * in force until the next call. ConvertStringWithDimzin is tested with its settings given as
 * arguments.
 */
#include "PvSysvarTestValues.h"
#include "TavoResBuf.h"
#include "TavoSysvarUtility.h"

#include <gtest/gtest.h>

#include <string>

#include "OrelUnitsTestDrawing.h"

namespace {

std::wstring valueText(const PvSysvarLink &row, const resbuf &value)
{
    // Zeroed so that a row type for which nothing is written yields an empty string.
    wchar_t buffer[kSysvarValueTextSize] = {};
    TavoSysvarUtility::getSprintfValue(&row, &value, buffer);
    return buffer;
}

PvSysvarLink testRow(const wchar_t *name, short type, std::uint16_t flags = kSysvarWritable)
{
    // Initialised by position, so the order must match the fields of PvSysvarLink.
    return PvSysvarLink{name, type, flags, nullptr, nullptr, nullptr, nullptr, kSysvarNotSaved};
}

/// A working drawing whose units the test sets.
class TavoSysvarValueText : public OrelUnitsTestDrawing
{
protected:
    // Sets the four variables together, so nothing carries over from an earlier call; unitmode
    // falls back to 0 when left out. A failing ASSERT leaves only this method, and the calling
    // test goes on.
    void setUnits(short lunits, short luprec, unsigned char dimzin, short unitmode = 0)
    {
        ASSERT_EQ(vars().setLunits(lunits), Tavo::eOk);
        ASSERT_EQ(vars().setLuprec(luprec), Tavo::eOk);
        ASSERT_EQ(vars().setDimzin(dimzin), Tavo::eOk);
        ASSERT_EQ(vars().setUnitmode(unitmode), Tavo::eOk);
    }

    std::wstring coordText(double value)
    {
        wchar_t buffer[1024] = {};
        TavoSysvarUtility::getStringFromDouble(value, buffer);
        return buffer;
    }
};

} // namespace

TEST_F(TavoSysvarValueText, ByRowType)
{
    // 0.7854 radians is slightly more than 45 degrees and is rounded up to 46, not to the nearest
    // degree. The negative angle below rounds up as well, to -45.
    EXPECT_EQ(valueText(testRow(L"ANGBASE", RTANG), sysvarTestReal(0.7854)), L"46");
    EXPECT_EQ(valueText(testRow(L"ANGBASE", RTANG), sysvarTestReal(0.0)), L"0");
    EXPECT_EQ(valueText(testRow(L"ANGBASE", RTANG), sysvarTestReal(-0.7854)), L"-45");
    // A huge angle is written whole, and cut at the buffer's end.
    EXPECT_EQ(valueText(testRow(L"ANGBASE", RTANG), sysvarTestReal(1e300)).size(),
              size_t(kSysvarValueTextSize - 1));
    EXPECT_EQ(valueText(testRow(L"LTSCALE", RTREAL), sysvarTestReal(2.5)), L"2.500000");
    EXPECT_EQ(valueText(testRow(L"ANGDIR", RTSHORT), sysvarTestShort(1)), L"1");
    EXPECT_EQ(valueText(testRow(L"DIMALT", RTSHORT, kSysvarOnOff), sysvarTestShort(1)), L"ON");
    EXPECT_EQ(valueText(testRow(L"DIMALT", RTSHORT, kSysvarOnOff), sysvarTestShort(0)), L"OFF");
    resbuf longValue{};
    longValue.restype = RTLONG;
    // Written as unsigned 32-bit, so -1 becomes 4294967295.
    longValue.resval.rlong = -1;
    EXPECT_EQ(valueText(testRow(L"LONGVAR", RTLONG), longValue), L"4294967295");
    // The row decides the form, not the value's own type.
    EXPECT_EQ(valueText(testRow(L"UNKNOWN", 1000), sysvarTestReal(1.0)), L"");
}

TEST_F(TavoSysvarValueText, Strings)
{
    const std::wstring sixty(60, L'a');
    const std::wstring sixtyOne = sixty + L"b";
    resbuf rb{};
    rb.restype = RTSTR;
    const PvSysvarLink row = testRow(L"TEXTVAR", RTSTR);
    // The resbuf only borrows the text, so the strings must outlive the calls. The cast is needed
    // because rstring is not const.
    rb.resval.rstring = const_cast<wchar_t *>(sixtyOne.c_str());
    // Sixty characters is the limit: the 61st is replaced by three dots, while a text of exactly
    // sixty stays whole.
    EXPECT_EQ(valueText(row, rb), L"\"" + sixty + L"...\"");
    rb.resval.rstring = const_cast<wchar_t *>(sixty.c_str());
    EXPECT_EQ(valueText(row, rb), L"\"" + sixty + L"\"");
    rb.resval.rstring = nullptr;
    EXPECT_EQ(valueText(row, rb), L"\"\"");
}

TEST_F(TavoSysvarValueText, PointsInDrawingUnits)
{
    const PvSysvarLink point2d = testRow(L"LIMMIN", RTPOINT);
    const PvSysvarLink point3d = testRow(L"INSBASE", RT3DPOINT);
    setUnits(2, 4, 0);
    EXPECT_EQ(valueText(point2d, sysvarTestPoint(10, 20, 0)), L"10.0000,20.0000");
    EXPECT_EQ(valueText(point3d, sysvarTestPoint(10, 20, -0.5)), L"10.0000,20.0000,-0.5000");
    // A dimzin of 8 drops trailing zeros, and the decimal point with them: 10.0000 becomes 10.
    setUnits(2, 4, 8);
    EXPECT_EQ(valueText(point2d, sysvarTestPoint(10, 20, 0)), L"10,20");
    setUnits(4, 4, 0);
    // 18.5 inches is one foot and 6 1/2 inches.
    EXPECT_EQ(coordText(18.5), L"1'-6 1/2\"");
    // Unlike the distance text, the whole inches stand before a fraction.
    EXPECT_EQ(coordText(0.5), L"0 1/2\"");
    setUnits(1, 4, 0);
    EXPECT_EQ(coordText(0.00012345), L"1.2345E-04");
    setUnits(3, 2, 8);
    EXPECT_EQ(coordText(10.25), L"10\"");
    // The carry into the feet holds here as well.
    setUnits(3, 2, 1);
    // At two decimals 11.999 rounds to 12.00, which has to appear as one foot and no inches.
    EXPECT_EQ(coordText(11.999), L"1'-0.00\"");
    setUnits(2, 4, 0);
    // The minus sign stays even though the digits round to zero.
    EXPECT_EQ(coordText(-0.00001), L"-0.0000");
    setUnits(5, 4, 0, 1);
    // With unitmode 1 a dash, not a space, joins the whole number and the fraction.
    EXPECT_EQ(coordText(2.5), L"2-1/2");

    // Without a working drawing nothing is written: a 2D point shows a lone comma.
    m_scope.host.setWorkingDatabase(nullptr);
    EXPECT_EQ(coordText(1.0), L"");
    EXPECT_EQ(valueText(point2d, sysvarTestPoint(10, 20, 0)), L",");
}

TEST_F(TavoSysvarValueText, ConvertStringWithDimzin)
{
    wchar_t buffer[1024];
    // 12 is 4 + 8: the 8 drops trailing zeros and the 4 the leading one, so 0.5000 becomes .5.
    // With 1 as the third argument, below, the same 12 changes nothing.
    EXPECT_TRUE(TavoSysvarUtility::ConvertStringWithDimzin(0.5, 4, 2, 12, buffer));
    EXPECT_STREQ(buffer, L".5");
    EXPECT_TRUE(TavoSysvarUtility::ConvertStringWithDimzin(0.5, 4, 1, 12, buffer));
    EXPECT_STREQ(buffer, L"0.5000");
}
