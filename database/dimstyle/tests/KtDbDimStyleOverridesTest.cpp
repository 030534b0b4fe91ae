/*
 * Tests how a dimension's deviations from its style are kept as a DSTYLE group in the "ACAD"
 * extended data of a carrier object. getDimstyleDataImpl compares a record with the style and
 * writes the differences to the carrier; setDimstyleDataImpl goes the other way and fills a record
 * from the style, then from the carrier's group. The fixture sets up a style, a carrier and a
 * record that starts equal to the style, so each test changes only what it wants written. The
 * later tests cover access by group code, the jog symbol height and the audit of damaged groups.
 */
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "PvDbDimOverrideTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class DimStyleOverrides : public ::testing::Test
{
protected:
    void SetUp() override
    {
        styleId = data.addStyle(L"S");
        carrier = data.addCarrier();
        wanted.reset(new KtDbDimStyleTableRecord);
        // The carrier has no overrides yet, so this loads the plain values of the style. A group
        // put on the carrier later doesn't reach this record.
        ASSERT_EQ(KtDbDimStyleTableRecordImp::setDimstyleDataImpl(styleId, carrier, wanted.get()),
                  Tavo::eOk);
    }

    void TearDown() override { (void)carrier->close(); }

    // Takes over the chain and releases it after storing, so a caller must not use it again.
    void setAcad(resbuf *chain)
    {
        ASSERT_EQ(carrier->setXData(chain), Tavo::eOk);
        (void)ktutRelRb(chain);
    }

    // Each item appears as its code and value, joined by "|"; the result is empty when the
    // application has no data.
    std::string acad() const { return pvDbDimOverrideXData(carrier, L"ACAD"); }

    PvDbDimOverrideDatabase data;
    KtDbObjectId styleId;
    KtDbXrecord *carrier = nullptr;
    // This record is in no database, so the pointer owns it, unlike the carrier, which is only
    // closed.
    std::unique_ptr<KtDbDimStyleTableRecord> wanted;
};

} // namespace

// A record equal to its style writes no group and removes an old one; other "ACAD" items stay
// in their places, and without them the application's data goes.
TEST_F(DimStyleOverrides, EqualRecordRemovesTheGroupOnly)
{
    setAcad(ktutBuildList(1001, L"ACAD", 1000, L"before", 1000, L"DSTYLE", 1002, L"{", 1070, 41,
                          1040, 9.0, 1002, L"}", 1000, L"after", RB_NONE));
    // The stored 9.0 is out of date, as the record still has the style's arrow size. Writing is
    // driven by the record alone, so the group goes.
    EXPECT_EQ(KtDbDimStyleTableRecordImp::getDimstyleDataImpl(styleId, carrier, wanted.get()),
              Tavo::eOk);
    EXPECT_EQ(acad(), "1001 ACAD|1000 before|1000 after");

    // A new group takes the old one's place.
    setAcad(ktutBuildList(1001, L"ACAD", 1000, L"before", 1000, L"DSTYLE", 1002, L"{", 1070, 41,
                          1040, 9.0, 1002, L"}", 1000, L"after", RB_NONE));
    ASSERT_EQ(wanted->setDimtad(1), Tavo::eOk);
    EXPECT_EQ(KtDbDimStyleTableRecordImp::getDimstyleDataImpl(styleId, carrier, wanted.get()),
              Tavo::eOk);
    // The old 41 is gone: the group is built anew from the differences and not merged with what
    // was there.
    EXPECT_EQ(acad(), "1001 ACAD|1000 before|1000 DSTYLE|1002 {|1070 77|1070 1|1002 }|1000 after");

    setAcad(ktutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 41, 1040, 9.0, 1002,
                          L"}", RB_NONE));
    // Back to the style's value, so there is again nothing to write.
    ASSERT_EQ(wanted->setDimtad(0), Tavo::eOk);
    EXPECT_EQ(KtDbDimStyleTableRecordImp::getDimstyleDataImpl(styleId, carrier, wanted.get()),
              Tavo::eOk);
    EXPECT_EQ(acad(), "");
}

// Reals compare exactly; each kind gets its item, in the table's order. Extended data keeps a
// null reference as the handle 0.
TEST_F(DimStyleOverrides, WritesEachKindInTableOrder)
{
    // The difference of 1e-15 is far below any usual tolerance, so a comparison with one would
    // write no group.
    ASSERT_EQ(wanted->setDimasz(0.18 + 1e-15), Tavo::eOk);
    EXPECT_EQ(KtDbDimStyleTableRecordImp::getDimstyleDataImpl(styleId, carrier, wanted.get()),
              Tavo::eOk);
    EXPECT_EQ(acad(), "1001 ACAD|1000 DSTYLE|1002 {|1070 41|1040 0.18000000000000099|1002 }");

    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    ASSERT_EQ(wanted->setDimclrd(red), Tavo::eOk);
    ASSERT_EQ(wanted->setDimpost(L"<> mm"), Tavo::eOk);
    ASSERT_EQ(wanted->setDimtxsty(KtDbObjectId()), Tavo::eOk);
    EXPECT_EQ(KtDbDimStyleTableRecordImp::getDimstyleDataImpl(styleId, carrier, wanted.get()),
              Tavo::eOk);
    // The order 41, 176, 3, 340 follows the table of variables and not the group codes. Each code
    // is a 1070 item, followed by its value in an item of the fitting kind: 1040 real, 1070
    // integer, 1000 text, 1005 handle.
    EXPECT_EQ(acad(), "1001 ACAD|1000 DSTYLE|1002 {|1070 41|1040 0.18000000000000099|1070 "
                      "176|1070 1|1070 3|1000 <> mm|1070 340|1005 0|1002 }");

    EXPECT_EQ(
            KtDbDimStyleTableRecordImp::getDimstyleDataImpl(KtDbObjectId(), carrier, wanted.get()),
            Tavo::eNullObjectId);
}

// What is written reads back; reading starts from the style.
TEST_F(DimStyleOverrides, OverridesReadBack)
{
    ASSERT_EQ(wanted->setDimasz(2.5), Tavo::eOk);
    ASSERT_EQ(wanted->setDimapost(L"[]\""), Tavo::eOk);
    ASSERT_EQ(wanted->setDimlwd(KtDb::kLnWt050), Tavo::eOk);
    ASSERT_EQ(wanted->setDimtxsty(KtDbObjectId()), Tavo::eOk);
    ASSERT_EQ(wanted->setDimzin(8), Tavo::eOk);
    ASSERT_EQ(KtDbDimStyleTableRecordImp::getDimstyleDataImpl(styleId, carrier, wanted.get()),
              Tavo::eOk);

    std::unique_ptr<KtDbDimStyleTableRecord> effective(new KtDbDimStyleTableRecord);
    // A leftover value that the reading must replace: the 2.5 expected below comes from the
    // override, and the 7.0 must not survive.
    ASSERT_EQ(effective->setDimasz(7.0), Tavo::eOk);
    ASSERT_EQ(KtDbDimStyleTableRecordImp::setDimstyleDataImpl(styleId, carrier, effective.get()),
              Tavo::eOk);
    EXPECT_EQ(effective->dimasz(), 2.5);
    EXPECT_STREQ(effective->dimapost().kwszPtr(), L"[]\"");
    EXPECT_EQ(effective->dimlwd(), KtDb::kLnWt050);
    EXPECT_TRUE(effective->dimtxsty().isNull());
    EXPECT_EQ(effective->dimzin(), 8);
    // Not overridden, so the value comes from the style.
    EXPECT_EQ(effective->dimexo(), 0.0625);

    // An arrow named by something other than text ends the reading.
    setAcad(ktutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 5, 1070, 1, 1002, L"}",
                          RB_NONE));
    // Code 5 names an arrow block and needs a text item after it, but here an integer follows.
    EXPECT_EQ(KtDbDimStyleTableRecordImp::setDimstyleDataImpl(styleId, carrier, effective.get()),
              Tavo::eInvalidResBuf);

    // The style's own id leaves a record as it is.
    KtDbDimStyleTableRecord *style = nullptr;
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, styleId, KtDb::kForWrite), Tavo::eOk);
    style = KtDbDimStyleTableRecord::cast(opened);
    ASSERT_EQ(style->setDimasz(4.0), Tavo::eOk);
    // The carrier still holds the broken group from above, which gave eInvalidResBuf. Getting eOk
    // shows that for the style's own record the group is not read at all.
    EXPECT_EQ(KtDbDimStyleTableRecordImp::setDimstyleDataImpl(styleId, carrier, style), Tavo::eOk);
    EXPECT_EQ(style->dimasz(), 4.0);
    EXPECT_EQ(style->close(), Tavo::eOk);
}

// Separate arrows switched on by an override stay on only with an arrow block override.
TEST_F(DimStyleOverrides, DimsahNeedsAnArrowOverride)
{
    struct Case
    {
        int value; // any value but 0 switches it on
        bool withArrow;
        // The value expected after reading, which may be off although the override says on.
        bool dimsah;
    };

    for (const Case c : {Case{1, false, false}, Case{1, true, true}, Case{2, false, false}}) {
        // The chain is left without its closing brace, so that an arrow pair can be put in before
        // it.
        resbuf *chain = ktutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 173, 1070,
                                      c.value, RB_NONE);
        resbuf *tail = ktutLastResBuf(chain);
        if (c.withArrow)
            tail->rbnext = ktutBuildList(1070, 343, 1005, L"", RB_NONE);
        // The end is looked up again because the arrow pair, when added, has moved it.
        ktutLastResBuf(chain)->rbnext = ktutBuildList(1002, L"}", RB_NONE);
        setAcad(chain);
        std::unique_ptr<KtDbDimStyleTableRecord> effective(new KtDbDimStyleTableRecord);
        ASSERT_EQ(
                KtDbDimStyleTableRecordImp::setDimstyleDataImpl(styleId, carrier, effective.get()),
                Tavo::eOk);
        EXPECT_EQ(effective->dimsah(), c.dimsah) << c.withArrow;
    }
}

// Copies by code in each variable's own type; unknown codes differ between the directions.
TEST_F(DimStyleOverrides, ByCodeCopies)
{
    KtDbDimStyleTableRecordImp *imp = pvDbDimOverrideImp(wanted.get());
    // The caller must pass the address of the variable's own type: a double for 140, a short for
    // 271, an unsigned char for 71 and a KtString for 3.
    double real = 3.5;
    EXPECT_EQ(imp->setDimVarByCode(140, &real), Tavo::eOk);
    // Cleared first, so the 3.5 checked below can only come from the record.
    real = 0.0;
    EXPECT_EQ(imp->setDimVarToAddrByCode(140, &real), Tavo::eOk);
    EXPECT_EQ(real, 3.5);
    short places = 6;
    EXPECT_EQ(imp->setDimVarByCode(271, &places), Tavo::eOk);
    EXPECT_EQ(wanted->dimdec(), 6);
    unsigned char on = 1;
    EXPECT_EQ(imp->setDimVarByCode(71, &on), Tavo::eOk);
    EXPECT_TRUE(wanted->dimtol());
    KtString text(L"x");
    EXPECT_EQ(imp->setDimVarByCode(3, &text), Tavo::eOk);
    EXPECT_STREQ(wanted->dimpost().kwszPtr(), L"x");

    // Setting an unknown code is ignored and reports success, while fetching one is an error.
    EXPECT_EQ(imp->setDimVarByCode(287, &real), Tavo::eOk);
    EXPECT_EQ(imp->setDimVarToAddrByCode(287, &real), Tavo::eInvalidDxfCode);
    EXPECT_EQ(imp->setDimVarToAddrByCode(140, nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(imp->setDimVarByCode(140, nullptr), Tavo::eInvalidInput);
}

TEST_F(DimStyleOverrides, JogSymbolHeightFromExtendedData)
{
    KtDbDimStyleTableRecord *style = nullptr;
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, styleId, KtDb::kForWrite), Tavo::eOk);
    style = KtDbDimStyleTableRecord::cast(opened);
    // Without the extended data the height is 1.5.
    EXPECT_EQ(pvDbDimOverrideImp(style)->jogSymbolHeight(), 1.5);
    // The application name has to be registered before extended data can be stored under it.
    data.addRegApp(L"ACAD_DSTYLE_DIMJAG_POSITION");
    // The data comes in pairs of a code and its value: 387 with 1, then 388 with 2.25, which is
    // the height read back.
    resbuf *jag = ktutBuildList(1001, L"ACAD_DSTYLE_DIMJAG_POSITION", 1070, 387, 1070, 1, 1070, 388,
                                1040, 2.25, RB_NONE);
    ASSERT_EQ(style->setXData(jag), Tavo::eOk);
    (void)ktutRelRb(jag);
    EXPECT_EQ(pvDbDimOverrideImp(style)->jogSymbolHeight(), 2.25);
    EXPECT_EQ(style->close(), Tavo::eOk);
}

// ---- The override audit ---------------------------------------------------------------------

// A value of the wrong kind is reset to the default; a broken pair drops only the DSTYLE group.
TEST_F(DimStyleOverrides, AuditResetsWrongKindsAndDropsBrokenGroups)
{
    setAcad(ktutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 41, 1000, L"big", 1070,
                          287, 1000, L"any", 1002, L"}", RB_NONE));
    PvDbDimOverrideAuditInfo check(false);
    // A check without fixing reports the text found under 41, where a real belongs, and leaves the
    // data as it was. The 287 pair gives no line.
    EXPECT_EQ(KtDbDimStyleInfo::auditDimOverrides(&check, carrier), Tavo::eLeftErrorsUnfixed);
    ASSERT_EQ(check.lines.size(), 1u);
    EXPECT_EQ(check.lines[0],
              L"Dimension overrides data with group code 41/Invalid/Set to Default");
    EXPECT_EQ(acad(), "1001 ACAD|1000 DSTYLE|1002 {|1070 41|1000 big|1070 287|1000 any|1002 }");

    PvDbDimOverrideAuditInfo fix(true);
    EXPECT_EQ(KtDbDimStyleInfo::auditDimOverrides(&fix, carrier), Tavo::eFixedAllErrors);
    EXPECT_EQ(fix.numFixes(), 1);
    // The text under 41 is replaced by the default 0.18, which prints as 0.17999999999999999 at 17
    // digits. The 287 pair stays as it was.
    EXPECT_EQ(acad(), "1001 ACAD|1000 DSTYLE|1002 {|1070 41|1040 0.17999999999999999|1070 "
                      "287|1000 any|1002 }");

    // Code 41 has no value and the closing brace is missing. The well-formed pair 77, 1 is dropped
    // along with the rest, since the group goes as a whole, but the item before it stays.
    setAcad(ktutBuildList(1001, L"ACAD", 1000, L"keep", 1000, L"DSTYLE", 1002, L"{", 1070, 77, 1070,
                          1, 1070, 41, RB_NONE));
    PvDbDimOverrideAuditInfo drop(true);
    EXPECT_EQ(KtDbDimStyleInfo::auditDimOverrides(&drop, carrier), Tavo::eFixedAllErrors);
    ASSERT_EQ(drop.lines.size(), 1u);
    EXPECT_EQ(drop.lines[0], L"Dimension overrides/Invalid/Removed");
    EXPECT_EQ(acad(), "1001 ACAD|1000 keep");

    PvDbDimOverrideAuditInfo clean(true);
    // A second audit finds nothing, so the repair leaves data that the audit itself accepts.
    EXPECT_EQ(KtDbDimStyleInfo::auditDimOverrides(&clean, carrier), Tavo::eOk);
    EXPECT_TRUE(clean.lines.empty());
}
