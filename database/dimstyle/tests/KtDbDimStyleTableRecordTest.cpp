/*
 * Tests a dimension style record through its setters, its DXF and DWG filing and its by-code
 * setter. The first tests cover the range checks, the recompute mark and the older variables that
 * map to newer ones. The filing tests write the record with a recording filer, read the result
 * into a fresh copy and compare that copy with what the version in question can hold. How strictly
 * a value is checked depends on the way in: setters and by-code groups check, DWG and direct R12
 * groups keep what they find, and a record being undone takes everything.
 */
#include "KtDbDimStyleTableRecord.h"

#include "KtDbDimStyleInfoAccess.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDxfOutFiler.h"
#include "KtDbDxfOutStream.h"
#include "KtDbHeaderVar.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDmUtil.h"
#include "PvDbDimStyleTestSupport.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kDimStyleRecordPi = 3.141592653589793;

// The record stays open for the whole test. A test that closes it has to put the reopened one back
// into the same member, because TearDown closes what it finds there.
class DimStyleRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { id = data.add(L"Test", &record); }

    void TearDown() override
    {
        if (record)
            (void)record->close();
    }

    PvDbDimStyleDatabase data;
    KtDbDimStyleTableRecord *record = nullptr;
    KtDbObjectId id;
};

} // namespace

// Each setter checks its range and refuses without change; the 8-bit ones keep the low bits.
TEST_F(DimStyleRecordTest, SettersCheckTheirValues)
{
    // One setter call with the status it must return and a look at the record afterwards. For a
    // refused value that look expects the former value.
    struct Case
    {
        const char *what;
        std::function<Tavo::ErrorStatus()> set;
        Tavo::ErrorStatus expected;
        std::function<bool()> holds;
    };

    // A local copy that the lambdas can capture by value.
    KtDbDimStyleTableRecord *r = record;
    // The cases run in order on one record and build on each other: dimlwd 7 is refused and has to
    // leave the -2 of the case before it. The 8-bit variables are cut before they are checked, so
    // dimzin 256 becomes 0 and is accepted, while 16 stays 16 and is refused.
    const std::vector<Case> cases = {
            {"dimdec 9", [r] { return r->setDimdec(9); }, Tavo::eMustBe0to8,
             [r] { return r->dimdec() == 4; }},
            {"dimdec -1", [r] { return r->setDimdec(-1); }, Tavo::eMustBe0to8,
             [r] { return r->dimdec() == 4; }},
            {"dimadec -1", [r] { return r->setDimadec(-1); }, Tavo::eOk,
             [r] { return r->dimadec() == -1; }},
            {"dimzin 256", [r] { return r->setDimzin(256); }, Tavo::eOk,
             [r] { return r->dimzin() == 0; }},
            {"dimzin 16", [r] { return r->setDimzin(16); }, Tavo::eMustBe1to15,
             [r] { return r->dimzin() == 0; }},
            {"dimjogang 90 degrees", [r] { return r->setDimjogang(kDimStyleRecordPi / 2); },
             Tavo::eOk, [r] { return r->dimjogang() == kDimStyleRecordPi / 2; }},
            {"dimjogang 95 degrees", [r] { return r->setDimjogang(95 * kDimStyleRecordPi / 180); },
             Tavo::eInvalidInput, [r] { return r->dimjogang() == kDimStyleRecordPi / 2; }},
            {"dimlwd -2", [r] { return r->setDimlwd(static_cast<KtDb::LineWeight>(-2)); },
             Tavo::eOk, [r] { return r->dimlwd() == -2; }},
            {"dimlwd 7", [r] { return r->setDimlwd(static_cast<KtDb::LineWeight>(7)); },
             Tavo::eBadLineWeightValue, [r] { return r->dimlwd() == -2; }},
            {"dimaltu 0", [r] { return r->setDimaltu(0); }, Tavo::eMustBe1to8,
             [r] { return r->dimaltu() == 2; }},
            {"dimasz -1", [r] { return r->setDimasz(-1.0); }, Tavo::eMustBeNonNegative,
             [r] { return r->dimasz() == 0.18; }},
            {"dimpost empty", [r] { return r->setDimpost(L""); }, Tavo::eOk,
             [r] { return r->dimpost().isEmpty(); }},
            {"dimmzs", [r] { return r->setDimmzs(L"cm"); }, Tavo::eOk,
             [r] { return std::wstring(r->dimmzs()) == L"cm"; }},
            {"dimdsep", [r] { return r->setDimdsep(L','); }, Tavo::eOk,
             [r] { return r->dimdsep() == L','; }},
            {"dimdsep above 0x7FFF", [r] { return r->setDimdsep(L'\xFF0C'); }, Tavo::eOk,
             [r] { return r->dimdsep() == L'\xFF0C'; }},
            {"dimdsep beyond 16 bits", [r] { return r->setDimdsep(static_cast<wchar_t>(0x1F600)); },
             Tavo::eInvalidInput, [r] { return r->dimdsep() == L'\xFF0C'; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The call has to come before the look at the record, since a refused value shows only by
        // the old one still being there.
        EXPECT_EQ(c.set(), c.expected);
        EXPECT_TRUE(c.holds());
    }
}

// Opening for write clears the recompute mark; an accepted setter sets it, a refused one not.
TEST_F(DimStyleRecordTest, ModifiedForRecomputeFollowsOpensAndSetters)
{
    // Closed and opened again because it is the opening for write that clears the recompute mark.
    ASSERT_EQ(record->close(), Tavo::eOk);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    record = KtDbDimStyleTableRecord::cast(opened);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->isModifiedForRecompute());
    // The count follows accepted changes only: dimdec 12 is refused and does not raise it, dimtol
    // raises it by one.
    const int before = pvDbDimStyleImp(record)->changeCount();
    EXPECT_EQ(record->setDimdec(12), Tavo::eMustBe0to8);
    EXPECT_FALSE(record->isModifiedForRecompute());
    EXPECT_EQ(record->setDimtol(true), Tavo::eOk);
    EXPECT_TRUE(record->isModifiedForRecompute());
    EXPECT_EQ(pvDbDimStyleImp(record)->changeCount(), before + 1);
}

// DIMFIT and DIMUNIT set and read back their replacements.
TEST_F(DimStyleRecordTest, ObsoleteFitAndUnitMapToTheirReplacements)
{
    // DIMFIT 4 is split into dimtmove 1 and dimatfit 3, and reading it puts the 4 together again.
    // A value out of range such as 9 is not refused but ends as the pair 0 and 3.
    EXPECT_EQ(record->setDimfit(4), Tavo::eOk);
    EXPECT_EQ(record->dimtmove(), 1);
    EXPECT_EQ(record->dimatfit(), 3);
    EXPECT_EQ(record->dimfit(), 4);
    EXPECT_EQ(record->setDimfit(9), Tavo::eOk);
    EXPECT_EQ(record->dimtmove(), 0);
    EXPECT_EQ(record->dimatfit(), 3);
    // DIMUNIT 6 becomes dimlunit 4 with dimfrac 2. The 0 further down is accepted as well:
    // dimlunit falls to 2, and dimfrac keeps the 2 it had from the 6.
    EXPECT_EQ(record->setDimunit(6), Tavo::eOk);
    EXPECT_EQ(record->dimlunit(), 4);
    EXPECT_EQ(record->dimfrac(), 2);
    EXPECT_EQ(record->dimunit(), 6);
    EXPECT_EQ(record->setDimunit(0), Tavo::eOk);
    EXPECT_EQ(record->dimlunit(), 2);
    EXPECT_EQ(record->dimfrac(), 2);
    // The functions that combine the pairs cope with numbers out of range too and answer with a
    // usable value instead of an error.
    EXPECT_EQ(KtDmUtil::dimfit(4, 0), 3);
    EXPECT_EQ(KtDmUtil::dimunit(7, 0), 2);
}

// Without separate arrows DIMBLK serves both ends; with DIMSAH an unset end falls back to it.
TEST_F(DimStyleRecordTest, ArrowIdFallsBackToDimblk)
{
    EXPECT_TRUE(record->arrowId(KtDb::kFirstArrow).isNull());
    // With separate arrows on, the second end has no block of its own, so the answer has to be the
    // common one.
    EXPECT_EQ(record->setDimsah(true), Tavo::eOk);
    EXPECT_EQ(record->arrowId(KtDb::kSecondArrow), record->dimblk());
    EXPECT_EQ(record->setDimblk(L""), Tavo::eOk);
    EXPECT_TRUE(record->dimblk().isNull());
    // No block table to look in: the lookup's failure comes back and nothing changes.
    EXPECT_NE(record->setDimblk(L"NoSuchArrow"), Tavo::eOk);
    EXPECT_TRUE(record->dimblk().isNull());
}

// A record made while no drawing is current has no text style.
TEST(DimStyleRecordConstruction, WithoutWorkingDatabaseHasNoTextStyle)
{
    PvDbDimStyleDatabase data;
    // Lives on the stack and belongs to no database, so it is destroyed with the scope and must
    // not be closed.
    KtDbDimStyleTableRecord record;
    EXPECT_TRUE(record.dimtxsty().isNull());
    EXPECT_EQ(record.dimscale(), 1.0);
    EXPECT_EQ(record.dimtxt(), 0.18);
}

// The first "{" item of a chain starts the overrides.
TEST(DimStyleRecordOverrides, FindDimOverridesFindsTheOpeningBrace)
{
    // The opening brace is the third item, two steps from the head. The closing brace has the same
    // code 1002, so the search has to look at the text as well.
    resbuf *chain = ktutBuildList(1001, L"ACAD", 1000, L"DSTYLE", 1002, L"{", 1070, 40, 1040, 2.0,
                                  1002, L"}", RB_NONE);
    resbuf *open = findDimOverrides(chain);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open, chain->rbnext->rbnext);
    // Three steps on from the opening brace is the closing one. A search that starts there finds
    // no further opening brace and returns null.
    EXPECT_EQ(findDimOverrides(open->rbnext->rbnext->rbnext), nullptr);
    (void)ktutRelRb(chain);
}

// ---- Filing -----------------------------------------------------------------------------------

namespace {
// The codes written after the generic groups (up to the name and the flags).
std::vector<short> dimStyleRecordOwnCodes(const PvDbRegStyleDxfRecorder &out)
{
    // Cuts the list after the first 70, which holds the record's flags. A later 70, such as the
    // fill colour, stays in the result, and a list without any 70 gives an empty one.
    std::vector<short> codes = out.codes();
    auto flags = std::find(codes.begin(), codes.end(), short(70));
    return std::vector<short>(flags == codes.end() ? flags : flags + 1, codes.end());
}
} // namespace

// Imperial defaults in R2000 DXF leave only the text style; in R12 every group is written.
TEST_F(DimStyleRecordTest, DxfOfDefaultsWritesOnlyWhatDiffers)
{
    PvDbDimStyleDxfRecorder r2000(KtDb::kDwgAC1015);
    ASSERT_EQ(record->dxfOutFields(&r2000), Tavo::eOk);
    // 340 is the reference to the text style, which is written even when no variable differs.
    EXPECT_EQ(dimStyleRecordOwnCodes(r2000), std::vector<short>({340}));

    PvDbDimStyleDxfRecorder r12(KtDb::kDwgAC1009);
    ASSERT_EQ(pvDbDimStyleImp(record)->dxfOutFields_R12(&r12), Tavo::eOk);
    // The comparison covers the order too: texts first, then reals, then integers, each in
    // ascending code order except that 140 to 147 come before 71 to 78.
    const std::vector<short> expected = {3,   4,   5,   6,   7,   40,  41,  42,  43,  44,
                                         45,  46,  47,  48,  140, 141, 142, 143, 144, 145,
                                         146, 147, 71,  72,  73,  74,  75,  76,  77,  78,
                                         170, 171, 172, 173, 174, 175, 176, 177, 178};
    EXPECT_EQ(dimStyleRecordOwnCodes(r12), expected);

    // Text inside horizontal is on by default, so switching it off makes 73 appear with the value
    // 0.
    ASSERT_EQ(record->setDimtih(false), Tavo::eOk);
    ASSERT_EQ(record->setDimtfill(1), Tavo::eOk);
    PvDbDimStyleDxfRecorder r2007(KtDb::kDwgAC1021);
    ASSERT_EQ(record->dxfOutFields(&r2007), Tavo::eOk);
    // The 70 here is the fill colour. It follows 69 directly, and the reader depends on that order
    // to tell it from the record flags.
    EXPECT_EQ(dimStyleRecordOwnCodes(r2007), std::vector<short>({69, 70, 73, 340}));
    EXPECT_EQ(r2007.find(69)->integer, 1);
    EXPECT_EQ(r2007.find(73)->integer, 0);
    // R2000 has no fill.
    PvDbDimStyleDxfRecorder r2000b(KtDb::kDwgAC1015);
    ASSERT_EQ(record->dxfOutFields(&r2000b), Tavo::eOk);
    EXPECT_EQ(dimStyleRecordOwnCodes(r2000b), std::vector<short>({73, 340}));
}

// R14 DXF writes the combined DIMUNIT and DIMFIT and reads them back into their replacements.
TEST_F(DimStyleRecordTest, R14DxfCarriesUnitAndFit)
{
    // dimlunit 4 and dimfrac 2 go out together as 270 = 6, and dimtmove 2 goes out as 287 = 5.
    ASSERT_EQ(record->setDimlunit(4), Tavo::eOk);
    ASSERT_EQ(record->setDimfrac(2), Tavo::eOk);
    ASSERT_EQ(record->setDimtmove(2), Tavo::eOk);
    PvDbDimStyleDxfRecorder r14(KtDb::kDwgAC1014);
    ASSERT_EQ(record->dxfOutFields(&r14), Tavo::eOk);
    ASSERT_NE(r14.find(270), nullptr);
    EXPECT_EQ(r14.find(270)->integer, 6);
    ASSERT_NE(r14.find(287), nullptr);
    EXPECT_EQ(r14.find(287)->integer, 5);
    // The groups of the newer variables must be missing, since R14 has only the combined ones.
    EXPECT_EQ(r14.find(277), nullptr);
    EXPECT_EQ(r14.find(289), nullptr);

    auto *copy = new KtDbDimStyleTableRecord;
    ASSERT_EQ(data.db->addKtDbObject(copy), Tavo::eOk);
    // The recorded groups are turned into DXF text and read by a real filer under an R14 header,
    // so the way back is the one a file would take.
    PvDbRegStyleDxfReader reader(data.db, "AC1014", "DIMSTYLE", pvDbDimStyleGroupsText(r14));
    ASSERT_EQ(KtDbSystemInternals::getImpObject(copy)->dxfIn(reader.filer.get()), Tavo::eOk);
    EXPECT_EQ(copy->dimlunit(), 4);
    EXPECT_EQ(copy->dimfrac(), 2);
    EXPECT_EQ(copy->dimtmove(), 2);
    // A DIMFIT of 5 says only how the text moves; dimatfit comes back as 3, the value it has
    // whenever the text is moved.
    EXPECT_EQ(copy->dimatfit(), 3);
    (void)copy->close();
}

// Reading DXF: values are checked, 69 takes the 70 after it as the fill colour, a lone 70 the
// record flags.
TEST_F(DimStyleRecordTest, DxfReadChecksValuesAndPairsFillWithColour)
{
    auto *copy = new KtDbDimStyleTableRecord;
    ASSERT_EQ(data.db->addKtDbObject(copy), Tavo::eOk);
    // The first 70 comes before any 69 and is the flags. After 69 = 1 the 70 = 3 is the fill
    // colour, 71 = 5 counts as true, and 271 = 9 lies above 8 and is dropped, so dimdec keeps its
    // 4.
    PvDbRegStyleDxfReader reader(data.db, "AC1027", "DIMSTYLE",
                                 "100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n"
                                 "2\nD1\n70\n0\n41\n0.5\n69\n1\n70\n3\n71\n5\n"
                                 "271\n9\n272\n2\n176\n257\n177\n300\n");
    ASSERT_EQ(KtDbSystemInternals::getImpObject(copy)->dxfIn(reader.filer.get()), Tavo::eOk);
    const wchar_t *name = nullptr;
    (void)copy->getName(name);
    EXPECT_EQ(std::wstring(name), L"D1");
    EXPECT_EQ(copy->dimasz(), 0.5);
    EXPECT_EQ(copy->dimtfill(), 1);
    EXPECT_EQ(copy->dimtfillclr().colorIndex(), 3);
    EXPECT_TRUE(copy->dimtol());
    EXPECT_EQ(copy->dimdec(), 4);
    EXPECT_EQ(copy->dimtdec(), 2);
    // The reader takes a colour index of 257 as it is, while 300 ends as 256.
    EXPECT_EQ(copy->dimclrd().colorIndex(), 257);
    EXPECT_EQ(copy->dimclre().colorIndex(), 256);
    // Unlike reading DWG fields, reading DXF leaves the record marked for recompute.
    EXPECT_TRUE(copy->isModifiedForRecompute());
    (void)copy->close();
}

// The by-code setter refuses bad values silently and a null group loudly.
TEST_F(DimStyleRecordTest, SetByCodeChecksLikeTheSetters)
{
    KtDbDimStyleTableRecordImp *imp = pvDbDimStyleImp(record);
    EXPECT_EQ(imp->setDimDxfCode(40, nullptr, data.db), Tavo::eInvalidResBuf);
    // A value out of range still returns eOk. Only the variable shows the refusal: after -2.0
    // dimscale is still 1, and after 3.0 from the same resbuf it is 3.
    resbuf *real = ktutBuildList(1040, -2.0, RB_NONE);
    EXPECT_EQ(imp->setDimDxfCode(40, real, data.db), Tavo::eOk);
    EXPECT_EQ(record->dimscale(), 1.0);
    real->resval.rreal = 3.0;
    EXPECT_EQ(imp->setDimDxfCode(40, real, data.db), Tavo::eOk);
    EXPECT_EQ(record->dimscale(), 3.0);
    (void)ktutRelRb(real);
    resbuf *number = ktutBuildList(1070, 2, RB_NONE);
    EXPECT_EQ(imp->setDimDxfCode(289, number, data.db), Tavo::eOk);
    EXPECT_EQ(record->dimatfit(), 2);
    // 270 is the older combined unit. A 2 sets dimlunit to 2, as setDimunit would.
    EXPECT_EQ(imp->setDimDxfCode(270, number, data.db), Tavo::eOk);
    EXPECT_EQ(record->dimlunit(), 2);
    (void)ktutRelRb(number);
    // Colours by index: at most 256; the DXF reader's own 176 to 178 take what they find.
    for (const int index : {5, 300, 257}) {
        resbuf *color = ktutBuildList(1070, index, RB_NONE);
        // The 5 is stored first. Then 300 and 257 also return eOk but change nothing, so the index
        // below is still 5.
        EXPECT_EQ(imp->setDimDxfCode(176, color, data.db), Tavo::eOk);
        (void)ktutRelRb(color);
    }
    EXPECT_EQ(record->dimclrd().colorIndex(), 5);
    resbuf *notText = ktutBuildList(1070, 1, RB_NONE);
    // Code 5 needs a text. A group of the wrong type is not dropped like a bad value but raises an
    // exception, so callers have to expect both kinds of failure.
    EXPECT_THROW((void)imp->setDimDxfCode(5, notText, data.db), PvErrorStatus);
    (void)ktutRelRb(notText);
    // The result is a resbuf that the caller has to release. A code that belongs to no dimension
    // variable, here 1, gives null.
    resbuf *value = imp->getByDxfCode(40);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->resval.rreal, 3.0);
    (void)ktutRelRb(value);
    EXPECT_EQ(imp->getByDxfCode(1), nullptr);
}

namespace {

// A style whose implementation can be put into the state of an object being undone.
class UndoneDimStyleImp : public KtDbDimStyleTableRecordImp
{
public:
    using KtDbDimStyleTableRecordImp::KtDbDimStyleTableRecordImp;

    // Sets the state bit directly, without running a real undo. Nothing in this class takes it
    // back, so every pass needs a new object.
    void startUndo() { setStateBits(kOpenForUndo); }
};

class UndoneDimStyle : public KtDbDimStyleTableRecord
{
public:
    // The cast selects the base constructor that takes a KtDbSystemInternals pointer. The body
    // then installs the derived implementation, which undoneImp relies on for its static_cast.
    UndoneDimStyle() : KtDbDimStyleTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
    {
        KtDbSystemInternals::setImpObject(this, new UndoneDimStyleImp(this));
    }

    UndoneDimStyleImp *undoneImp()
    {
        return static_cast<UndoneDimStyleImp *>(KtDbSystemInternals::getImpObject(this));
    }
};

} // namespace

// While the record is undone the by-code setter takes each value as it comes: the values it
// refuses otherwise are stored, and the record is marked for recompute.
TEST(DimStyleRecordUndo, SetByCodeChecksNothingWhileUndone)
{
    struct Case
    {
        int code;
        resbuf *group;
        std::function<bool(const KtDbDimStyleTableRecord &)> stored;
    };

    // All of these are refused in the normal state: dimdec ends at 8, the jog angle must not be 0,
    // dimaltf must not be negative, 10 is no lineweight, and dimzin ends at 15.
    const Case cases[] = {
            {271, ktutBuildList(1070, 9, RB_NONE),
             [](const KtDbDimStyleTableRecord &r) { return r.dimdec() == 9; }},
            {50, ktutBuildList(1040, 0.0, RB_NONE),
             [](const KtDbDimStyleTableRecord &r) { return r.dimjogang() == 0.0; }},
            {143, ktutBuildList(1040, -1.0, RB_NONE),
             [](const KtDbDimStyleTableRecord &r) { return r.dimaltf() == -1.0; }},
            {371, ktutBuildList(1070, 10, RB_NONE),
             [](const KtDbDimStyleTableRecord &r) { return r.dimlwd() == 10; }},
            {78, ktutBuildList(1070, 16, RB_NONE),
             [](const KtDbDimStyleTableRecord &r) { return r.dimzin() == 16; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh style for each case, so that a state bit or value left by one cannot help the
        // next.
        UndoneDimStyle style;
        UndoneDimStyleImp *imp = style.undoneImp();
        // First in the normal state: the call returns eOk yet stores nothing and leaves the
        // recompute mark off, so what changes further down is due to the undo state alone.
        EXPECT_EQ(imp->setDimDxfCode(c.code, c.group, nullptr), Tavo::eOk);
        EXPECT_FALSE(c.stored(style));
        EXPECT_FALSE(style.isModifiedForRecompute());
        imp->startUndo();
        EXPECT_EQ(imp->setDimDxfCode(c.code, c.group, nullptr), Tavo::eOk);
        EXPECT_TRUE(c.stored(style));
        EXPECT_TRUE(style.isModifiedForRecompute());
        (void)ktutRelRb(c.group);
    }
}

// The DXF reader of a record being undone takes a fill mode out of range as well.
TEST(DimStyleRecordUndo, DxfReadTakesTheFillModeAsItComesWhileUndone)
{
    PvDbDimStyleDatabase data;
    for (const bool undone : {false, true}) {
        SCOPED_TRACE(undone);
        auto *style = new UndoneDimStyle;
        // From here on the database owns the style, so the test closes it and does not delete it.
        ASSERT_EQ(data.db->addKtDbObject(style), Tavo::eOk);
        if (undone)
            style->undoneImp()->startUndo();
        // The fill mode 5 is the last group and no colour follows it. The 70 before it is the
        // record flags.
        PvDbRegStyleDxfReader reader(data.db, "AC1015", "DIMSTYLE",
                                     "100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n"
                                     "2\nFilled\n70\n0\n69\n5\n");
        ASSERT_EQ(style->undoneImp()->dxfIn(reader.filer.get()), Tavo::eOk);
        EXPECT_EQ(style->dimtfill(), undone ? 5 : 0);
        (void)style->close();
    }
}

// DWG: R14 packs eight flags into the first byte and files DIMFIT; every layout reads back.
TEST_F(DimStyleRecordTest, DwgLayoutsRoundTrip)
{
    // The values differ from the defaults, so a copy that shows them must have read them. dimtih
    // and dimtoh are switched off also to keep their bits out of the packed R14 byte.
    ASSERT_EQ(record->setDimtih(false), Tavo::eOk);
    ASSERT_EQ(record->setDimtoh(false), Tavo::eOk);
    ASSERT_EQ(record->setDimtol(true), Tavo::eOk);
    ASSERT_EQ(record->setDimtmove(1), Tavo::eOk);
    ASSERT_EQ(record->setDimpost(L"<> mm"), Tavo::eOk);
    ASSERT_EQ(record->setDimtfill(2), Tavo::eOk);
    ASSERT_EQ(record->setDimmzf(50.0), Tavo::eOk);
    ASSERT_EQ(record->setDimlwd(static_cast<KtDb::LineWeight>(35)), Tavo::eOk);
    // The undo filer files the whole record in the current layout.
    const std::pair<KtDb::KtDbDwgVersion, int> layouts[] = {{KtDb::kDwgAC1014, KtDb::kFileFiler},
                                                            {KtDb::kDwgAC1015, KtDb::kFileFiler},
                                                            {KtDb::kDwgAC1018, KtDb::kFileFiler},
                                                            {KtDb::kDwgAC1024, KtDb::kFileFiler},
                                                            {KtDb::kDwgCurrent, KtDb::kUndoFiler}};
    for (const auto &[version, type] : layouts) {
        SCOPED_TRACE(static_cast<int>(version) * 10 + type);
        PvDbDimStyleDwgFiler filer(version, type);
        ASSERT_EQ(record->dwgOutFields(&filer), Tavo::eOk);
        // dimtmove 1 and dimatfit 3 combine to the DIMFIT 4 expected in this layout.
        if (version == KtDb::kDwgAC1014) {
            // The packed flags come first (DIMTOL alone: 128); DIMFIT 4 is the sixth byte.
            ASSERT_GE(filer.bytes.size(), 7u);
            EXPECT_EQ(filer.bytes[0], 128);
            EXPECT_EQ(filer.bytes[5], 4);
        }
        auto *copy = new KtDbDimStyleTableRecord;
        ASSERT_EQ(data.db->addKtDbObject(copy), Tavo::eOk);
        // Reading starts at the beginning of what was just written, so the two layouts have to
        // match field by field.
        filer.rewind();
        ASSERT_EQ(copy->dwgInFields(&filer), Tavo::eOk);
        EXPECT_TRUE(copy->dimtol());
        EXPECT_FALSE(copy->dimtih());
        EXPECT_EQ(copy->dimtmove(), 1);
        EXPECT_EQ(copy->dimatfit(), 3);
        EXPECT_EQ(std::wstring(copy->dimpost().kwszPtr()), L"<> mm");
        // A layout does not file variables that are newer than itself, and the copy keeps the
        // default: R2004 (AC1018) brings back the lineweight 35, but leaves the fill at 0 and
        // dimmzf at 100.
        EXPECT_EQ(copy->dimtfill(), version >= KtDb::kDwgAC1021 ? 2 : 0);
        EXPECT_EQ(copy->dimmzf(), version >= KtDb::kDwgAC1024 ? 50.0 : 100.0);
        EXPECT_EQ(copy->dimlwd(), version >= KtDb::kDwgAC1015 ? 35 : -2);
        (void)copy->close();
    }
}

// DIMPOST and DIMAPOST go to 8-bit DXF files in the code page of DIMTXSTY's big font (Shift-JIS
// here): a character the drawing's code page lacks is written as its "\M+" code, not as "\U+";
// 2007 and later files keep the text as stored (UTF-8).
TEST_F(DimStyleRecordTest, DxfTextsFollowTheTextStylesBigFont)
{
    KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(data.db)->headerVar();
    auto *table = new KtDbSymbolTable;
    KtDbObjectId tableId;
    // The fixture's database gets a text style table here, and the header has to point to it. The
    // table is closed again before the text style is added to it by id.
    ASSERT_EQ(data.db->addKtDbObject(tableId, table), Tavo::eOk);
    ASSERT_EQ(table->close(), Tavo::eOk);
    header._settextStyleTable(tableId);
    auto *style = new KtDbTextStyleTableRecord;
    ASSERT_EQ(style->setFileName(L"txt.shx"), Tavo::eOk);
    ASSERT_EQ(style->setBigFontFileName(L"bigfont.shx"), Tavo::eOk);
    const KtDbObjectId styleId = pvDbDimStyleAddRecord(tableId, style, L"Japanese");
    const code_page_id drawing = KtDbSystemInternals::getImpDatabase(data.db)->drawingCodePage();
    // In a Shift-JIS drawing the character needs no code, so the expected texts would not hold.
    if (drawing == CPID_ANSI_932 || drawing == CPID_DOS932)
        GTEST_SKIP() << "the drawing's own code page holds the character";

    ASSERT_EQ(record->setDimtxsty(styleId), Tavo::eOk);
    // U+3042 is 82 A0 in Shift-JIS, and the 1 after "\M+" names that code page, which gives
    // \M+182A0. In UTF-8 the same character is E3 81 82.
    ASSERT_EQ(record->setDimpost(L"<> \x3042"), Tavo::eOk);
    ASSERT_EQ(record->setDimapost(L"[]"), Tavo::eOk);

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        const char *post;
    };

    // Each text starts with the line end before the group code, so that the 3 is matched as a code
    // of its own and not as the end of some value. The match also demands that group 4 follows
    // directly.
    for (const Case c : {Case{KtDb::kDwgAC1009, "\r\n  3\r\n<> \\M+182A0\r\n  4\r\n[]\r\n"},
                         Case{KtDb::kDwgAC1014, "\r\n  3\r\n<> \\M+182A0\r\n  4\r\n[]\r\n"},
                         Case{KtDb::kDwgAC1015, "\r\n  3\r\n<> \\M+182A0\r\n  4\r\n[]\r\n"},
                         Case{KtDb::kDwgAC1018, "\r\n  3\r\n<> \\M+182A0\r\n  4\r\n[]\r\n"},
                         Case{KtDb::kDwgAC1021, "\r\n  3\r\n<> \xE3\x81\x82\r\n  4\r\n[]\r\n"}}) {
        SCOPED_TRACE(static_cast<int>(c.version));
        auto *buffer = new PvFlatMemBuf;
        KtDbDxfFileOutStream stream(buffer, 16);
        KtDbDxfOutFiler filer(&stream, data.db, -1, c.version, KtDb::kMaintenanceReleaseCurrent);
        // R12 has a writer of its own; dxfOutFields serves the later versions.
        if (c.version < KtDb::kDwgAC1012)
            ASSERT_EQ(pvDbDimStyleImp(record)->dxfOutFields_R12(&filer), Tavo::eOk);
        else
            ASSERT_EQ(record->dxfOutFields(&filer), Tavo::eOk);
        // Copied with its length, because the buffer is raw memory and not a terminated string,
        // and taken while stream and filer still exist.
        const std::string bytes(reinterpret_cast<const char *>(buffer->buffer()),
                                static_cast<std::size_t>(buffer->length()));
        EXPECT_NE(bytes.find(c.post), std::string::npos) << bytes;
    }
}

// DWG records and the direct groups of R12 DXF keep what the file holds, out of range or not,
// for the audit to report; only the by-code groups of DXF are checked.
TEST_F(DimStyleRecordTest, ReadersKeepValuesAsFound)
{
    // The stores go past the setters, which would refuse all four values, for example a dimdec of
    // 12 where 8 is the limit.
    KtDbDimStyleInfo &raw = pvDbDimStyleImp(record)->dimStyleDataForWrite();
    KtDbDimStyleInfoAccess::store(raw, &KtDbDimStyleInfo::setDimtad, short(9));
    KtDbDimStyleInfoAccess::store(raw, &KtDbDimStyleInfo::setDimasz, -1.0);
    KtDbDimStyleInfoAccess::store(raw, &KtDbDimStyleInfo::setDimdec, short(12));
    KtDbDimStyleInfoAccess::store(raw, &KtDbDimStyleInfo::setDimaltd,
                                  static_cast<unsigned short>(11));
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1015}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvDbDimStyleDwgFiler filer(version);
        ASSERT_EQ(record->dwgOutFields(&filer), Tavo::eOk);
        auto *copy = new KtDbDimStyleTableRecord;
        ASSERT_EQ(data.db->addKtDbObject(copy), Tavo::eOk);
        filer.rewind();
        ASSERT_EQ(copy->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(copy->dimtad(), 9);
        EXPECT_EQ(copy->dimasz(), -1.0);
        EXPECT_EQ(copy->dimdec(), 12);
        EXPECT_EQ(copy->dimaltd(), 11);
        (void)copy->close();
    }

    auto *copy = new KtDbDimStyleTableRecord;
    ASSERT_EQ(data.db->addKtDbObject(copy), Tavo::eOk);
    // 41, 143, 77, 78 and 171 are direct groups of R12 and are kept whatever they hold. 271 does
    // not belong to R12, goes to the by-code setter and is dropped there because 12 is above 8.
    PvDbRegStyleDxfReader reader(data.db, "AC1009", "DIMSTYLE",
                                 "2\nR12\n70\n0\n41\n-1.0\n143\n0.0\n77\n9\n78\n20\n171\n11\n"
                                 "271\n12\n");
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(copy);
    // Taken before the read: direct groups are stored past the setters and do not raise the count,
    // and neither does the refused 271.
    const int changes = pvDbDimStyleImp(copy)->changeCount();
    ASSERT_EQ(imp->dxfInFields_R12(reader.filer.get()), Tavo::eOk);
    EXPECT_EQ(copy->dimasz(), -1.0);
    EXPECT_EQ(copy->dimaltf(), 0.0);
    EXPECT_EQ(copy->dimtad(), 9);
    EXPECT_EQ(copy->dimzin(), 20);
    EXPECT_EQ(copy->dimaltd(), 11);
    EXPECT_EQ(copy->dimdec(), 4) << "271 goes through the checked by-code setter";
    EXPECT_EQ(pvDbDimStyleImp(copy)->changeCount(), changes);
    (void)copy->close();
}
