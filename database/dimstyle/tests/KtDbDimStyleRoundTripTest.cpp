/*
 * Checks how a dimension style record carries variables that an older DWG version has no place
 * for. decomposeForSave puts them into side data on the record, and composeForLoad takes them back
 * and removes that data. For R14 and R2007 the side data is an xrecord in the record's extension
 * dictionary, for R2004 it is extended data under application names. The round-trip tests save,
 * usually change the values in between, load, and then compare both the values and what is left of
 * the side data. Further tests run audit, closing, text decoding and the text background functions
 * on the same fixture.
 */
#include "KtCmColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleInfo.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimensionXData.h"
#include "KtDbXrecord.h"
#include "KtStringImp.h"
#include "PvDbDimOverrideTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Keeps one record open from SetUp to TearDown. The tests call the save and load hooks on it
// directly, so no file is written and the side data can be looked at between the two.
class DimStyleRoundTrip : public ::testing::Test
{
protected:
    void SetUp() override { id = data.addStyle(L"S", &record); }

    void TearDown() override
    {
        // Null when a test has closed the record itself and cleared the pointer; without the check
        // it would be closed through a null pointer.
        if (record)
            (void)record->close();
    }

    KtDbDimStyleTableRecordImp *imp() { return pvDbDimOverrideImp(record); }

    // Runs the save hook only and leaves the record open. A failing ASSERT ends just this helper,
    // not the test that called it, so the checks after the call still run.
    void save(KtDb::KtDbDwgVersion version)
    {
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        ASSERT_EQ(imp()->decomposeForSave(version, replacement, replacementId, exchange),
                  Tavo::eOk);
        // The record is expected to be filed itself, with no other object put in its place.
        EXPECT_EQ(replacement, nullptr);
    }

    void load(KtDb::KtDbDwgVersion version)
    {
        // The 0 is the file type; TextsOfOlderDwgFilesAreDecoded calls composeForLoad directly
        // because it needs other values there.
        ASSERT_EQ(imp()->composeForLoad(record, 0, version), Tavo::eOk);
    }

    /// The round-trip xrecord's data as text; "" without an extension dictionary or xrecord.
    std::string roundTrip()
    {
        const KtDbObjectId dictionaryId = record->extensionDictionary();
        if (dictionaryId.isNull())
            return "";
        KtDbObject *opened = nullptr;
        if (ktdbOpenKtDbObject(opened, dictionaryId, KtDb::kForRead) != Tavo::eOk)
            return "";
        KtDbDictionary *dictionary = KtDbDictionary::cast(opened);
        KtDbObject *entry = nullptr;
        std::string text;
        if (dictionary->getAt(L"ACAD_XREC_ROUNDTRIP", entry, KtDb::kForRead) == Tavo::eOk) {
            // The chain is freed here once its text has been taken, so the callers get a plain
            // string and have nothing to release.
            resbuf *chain = nullptr;
            (void)KtDbXrecord::cast(entry)->rbChain(&chain);
            text = pvDbDimOverrideText(chain);
            (void)ktutRelRb(chain);
            (void)entry->close();
        }
        (void)opened->close();
        return text;
    }

    // Takes over the chain: it is freed once the xrecord has been filled, so the caller must not
    // use it afterwards.
    void setRoundTrip(resbuf *chain)
    {
        ASSERT_EQ(record->createExtensionDictionary(), Tavo::eOk);
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, record->extensionDictionary(), KtDb::kForWrite),
                  Tavo::eOk);
        auto *xrecord = new KtDbXrecord;
        KtDbObjectId xrecordId;
        ASSERT_EQ(KtDbDictionary::cast(opened)->setAt(L"ACAD_XREC_ROUNDTRIP", xrecord, xrecordId),
                  Tavo::eOk);
        // setAt leaves the new xrecord open, which is why it can be filled here and has to be
        // closed below, before the dictionary.
        ASSERT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
        (void)ktutRelRb(chain);
        (void)xrecord->close();
        (void)opened->close();
    }

    // Lives until the fixture is destroyed, which is after TearDown has closed the record that
    // belongs to it.
    PvDbDimOverrideDatabase data;
    KtDbDimStyleTableRecord *record = nullptr;
    KtDbObjectId id;
};

} // namespace

// A default record saved to R14 writes the empty group once, however often it is saved; the
// load takes it back and leaves no dictionary behind.
TEST_F(DimStyleRoundTrip, R14GroupOfDefaultsIsReplacedAndTakenBack)
{
    // The second save meets the group of the first one. If it were appended instead of replaced,
    // the text below would hold the group twice.
    save(KtDb::kDwgAC1014);
    save(KtDb::kDwgAC1014);
    // Each item is a group code and its value, joined by bars. The two 1002 braces enclose nothing
    // because no variable differs from its default.
    EXPECT_EQ(roundTrip(), "102 ACADR14ROUNDTRIP|1000 DSTYLE|1002 {|1002 }");
    load(KtDb::kDwgAC1014);
    // The group was all the xrecord held, so the load removes the dictionary as well and does not
    // leave an empty one.
    EXPECT_TRUE(record->extensionDictionary().isNull());
    EXPECT_TRUE(record->dimldrblk().isNull());
}

// Variables of the R14 group travel and pass their checks; other applications' groups stay.
TEST_F(DimStyleRoundTrip, R14GroupRestoresCheckedValues)
{
    // Each variable that differs goes out as a pair: a 1070 with the variable's DXF code, then the
    // value. Here 277 carries dimlunit 4, 289 carries dimatfit 1 and 371 carries dimlwd 35.
    ASSERT_EQ(record->setDimlunit(4), Tavo::eOk);
    ASSERT_EQ(record->setDimatfit(1), Tavo::eOk);
    ASSERT_EQ(record->setDimlwd(KtDb::kLnWt035), Tavo::eOk);
    save(KtDb::kDwgAC1014);
    EXPECT_EQ(roundTrip(), "102 ACADR14ROUNDTRIP|1000 DSTYLE|1002 {|1070 277|70 4|1070 289|70 "
                           "1|1070 371|70 35|1002 }");
    load(KtDb::kDwgAC1014);
    EXPECT_EQ(record->dimlunit(), 4);
    EXPECT_EQ(roundTrip(), "");

    // Two groups share one xrecord, and the second is named in lower case but must still be
    // recognised. Of its values 277 = 5 is in range and replaces the 4 from above, while 79 = 9
    // and 371 = 7 are refused one by one, without spoiling the rest of the group.
    setRoundTrip(ktutBuildList(102, L"OTHERAPP", 1000, L"x", 102, L"acadr14roundtrip", 1000,
                               L"DSTYLE", 1002, L"{", 1070, 277, 70, 5, 1070, 79, 70, 9, 1070, 371,
                               70, 7, 1002, L"}", RB_NONE));
    load(KtDb::kDwgAC1014);
    EXPECT_EQ(record->dimlunit(), 5);
    EXPECT_EQ(record->dimazin(), 0) << "out of range: dropped";
    EXPECT_EQ(record->dimlwd(), KtDb::kLnWt035) << "not a lineweight: dropped";
    EXPECT_TRUE(imp()->isModifiedForRecompute());
    // Only the record's own group is cut out of the chain. Because the other group remains, the
    // xrecord and the dictionary have to stay.
    EXPECT_EQ(roundTrip(), "102 OTHERAPP|1000 x");
}

// R2010 variables go into their own group for R2007 and older, only when one differs.
TEST_F(DimStyleRoundTrip, R2010GroupOnlyWhenNeeded)
{
    // With these variables at their defaults nothing is written at all, whereas a save to R14
    // writes its group even when it is empty.
    save(KtDb::kDwgAC1021);
    EXPECT_EQ(roundTrip(), "");
    ASSERT_EQ(record->setDimmzs(L"cm"), Tavo::eOk);
    ASSERT_EQ(record->setDimaltmzf(10.0), Tavo::eOk);
    // Saved twice so that a repeated group would show in the text below.
    save(KtDb::kDwgAC1021);
    save(KtDb::kDwgAC1021);
    // 295 carries dimaltmzf as a real (code 40) and 298 carries dimmzs as text (code 0). Other
    // variables of the group are left out because they do not differ.
    EXPECT_EQ(roundTrip(), "102 ACADR2010ROUNDTRIP|1000 DSTYLE|1002 {|1070 295|40 10|1070 "
                           "298|0 cm|1002 }");
    // The record gets other values before the load, so that the ones checked afterwards can only
    // come from the saved group.
    ASSERT_EQ(record->setDimmzs(L""), Tavo::eOk);
    ASSERT_EQ(record->setDimaltmzf(100.0), Tavo::eOk);
    load(KtDb::kDwgAC1021);
    EXPECT_STREQ(record->dimmzs(), L"cm");
    EXPECT_EQ(record->dimaltmzf(), 10.0);
    EXPECT_TRUE(record->extensionDictionary().isNull());
}

// R2004 keeps later variables as "ACAD_DSTYLE_" extended data, taken back and removed on load.
TEST_F(DimStyleRoundTrip, R2004ExtendedDataRestoredAndRemoved)
{
    save(KtDb::kDwgAC1018);
    EXPECT_EQ(pvDbDimOverrideXData(record, L"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL"), "");

    ASSERT_EQ(record->setDimjogang(1.0), Tavo::eOk);
    ASSERT_EQ(record->setDimfxlenOn(true), Tavo::eOk);
    ASSERT_EQ(record->setDimfxlen(0.5), Tavo::eOk);
    save(KtDb::kDwgAC1018);
    // The 1070 holds the variable's DXF code, 384 for the jog angle, and the 1040 after it the
    // value in radians.
    EXPECT_EQ(pvDbDimOverrideXData(record, L"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL"),
              "1001 ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL|1070 384|1040 1");
    EXPECT_EQ(pvDbDimOverrideXData(record, L"ACAD_DSTYLE_DIMEXT_LENGTH"),
              "1001 ACAD_DSTYLE_DIMEXT_LENGTH|1070 378|1040 0.5");

    // 0.785... is pi/4, the default of 45 degrees. Both it and the cleared flag must give way to
    // the saved data.
    ASSERT_EQ(record->setDimjogang(0.7853981633974483), Tavo::eOk);
    ASSERT_EQ(record->setDimfxlenOn(false), Tavo::eOk);
    load(KtDb::kDwgAC1018);
    EXPECT_EQ(record->dimjogang(), 1.0);
    EXPECT_TRUE(record->dimfxlenOn());
    EXPECT_EQ(record->dimfxlen(), 0.5);
    EXPECT_EQ(pvDbDimOverrideXData(record, L"ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL"), "");
    EXPECT_EQ(pvDbDimOverrideXData(record, L"ACAD_DSTYLE_DIMEXT_ENABLED"), "");
}

// An R12 file without round-trip data takes its units from the header's DIMUNIT.
TEST_F(DimStyleRoundTrip, R12UnitsFromTheHeader)
{
    // The values are set on the database and not on the record, so finding 4 and 2 after the load
    // shows that the record took them from the header.
    ASSERT_EQ(data.db->setDimlunit(4), Tavo::eOk);
    ASSERT_EQ(data.db->setDimfrac(2), Tavo::eOk); // DIMUNIT 6
    load(KtDb::kDwgAC1009);
    EXPECT_EQ(record->dimlunit(), 4);
    EXPECT_EQ(record->dimfrac(), 2);
}

// The header's DIMLFAC 0 is reported by each record; the first fix mends it for the rest.
TEST_F(DimStyleRoundTrip, AuditFixesHeaderDimlfac)
{
    (void)record->close();
    record = nullptr;
    const KtDbObjectId second = data.addStyle(L"T");
    ASSERT_EQ(data.db->setDimlfac(0.0), Tavo::eOk);
    // The check-only pass has to come first: it must leave the 0 in place, so that the fixing pass
    // finds and reports the same line again.
    for (const bool fix : {false, true}) {
        KtDbObject *opened = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForRead), Tavo::eOk);
        PvDbDimOverrideAuditInfo info(fix);
        EXPECT_EQ(opened->audit(&info), fix ? Tavo::eFixedAllErrors : Tavo::eLeftErrorsUnfixed);
        ASSERT_EQ(info.lines.size(), 1u);
        EXPECT_EQ(info.lines[0], L"Dimlfac/Not >0/Set to 1");
        EXPECT_EQ(info.numFixes(), fix ? 1 : 0);
        (void)opened->close();
    }
    EXPECT_EQ(data.db->dimlfac(), 1.0);
    // Both styles look at the same header. The first style's fix has put 1 there, so the second
    // reports nothing even though fixing is on.
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, second, KtDb::kForRead), Tavo::eOk);
    PvDbDimOverrideAuditInfo info(true);
    EXPECT_EQ(opened->audit(&info), Tavo::eOk);
    EXPECT_TRUE(info.lines.empty());
    (void)opened->close();
}

// Closing after a write drops references into other databases and keeps those of its own.
TEST_F(DimStyleRoundTrip, CloseDropsForeignReferences)
{
    PvDbDimOverrideDatabase other;
    // Writes into the variable set beneath the record's own setter, which puts an id of another
    // database there directly.
    ASSERT_EQ(imp()->dimStyleDataForWrite().setDimtxsty(other.standardId), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    // Cleared before the reopening, so that TearDown does not close the record a second time if
    // the open fails.
    record = nullptr;
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForWrite), Tavo::eOk);
    record = KtDbDimStyleTableRecord::cast(opened);
    EXPECT_TRUE(record->dimtxsty().isNull());
    // The counterpart: an id of the record's own database has to survive the same close.
    ASSERT_EQ(record->setDimtxsty(data.standardId), Tavo::eOk);
    ASSERT_EQ(record->close(), Tavo::eOk);
    ASSERT_EQ(ktdbOpenKtDbObject(opened, id, KtDb::kForRead), Tavo::eOk);
    record = KtDbDimStyleTableRecord::cast(opened);
    EXPECT_EQ(record->dimtxsty(), data.standardId);
}

// Texts that an 8-bit file left in their 8-bit form are decoded for the font code they carry.
TEST_F(DimStyleRoundTrip, TextsOfOlderDwgFilesAreDecoded)
{
    struct Case
    {
        int fileType;
        KtDb::KtDbDwgVersion version;
        bool decoded;
    };

    // The text is decoded for file type 0 and versions before R2007 (AC1021). The last two cases
    // each break one of these conditions, and either is enough to leave the text alone.
    const Case cases[] = {{0, KtDb::kDwgAC1018, true},
                          {0, KtDb::kDwgAC1014, true},
                          {0, KtDb::kDwgAC1021, false},
                          {1, KtDb::kDwgAC1018, false}};
    for (const Case &c : cases) {
        KtString narrow;
        // The bytes B0 A1 are one character in GB2312, U+554A, and c134 in the font code is the
        // number of that character set. SetFromMBCS leaves the string in its 8-bit form, so the
        // load has something to decode.
        KtStringImp::SetFromMBCS(narrow, "{\\fSimSun|c134;\xB0\xA1}", 0, -1);
        ASSERT_EQ(imp()->dimStyleDataForWrite().setDimpost(narrow), Tavo::eOk);
        ASSERT_EQ(imp()->composeForLoad(record, c.fileType, c.version), Tavo::eOk);
        EXPECT_EQ(KtStringImp::isUnicodeNotInSync(imp()->dimStyleData().dimpost()), !c.decoded)
                << c.version;
        if (c.decoded) {
            EXPECT_STREQ(record->dimpost().kwszPtr(), L"{\\fSimSun|c134;\x554A}");
        }
    }
}

// The text background goes out as "ACAD_DSTYLE_DIMTEXT_FILL" data and comes back on load.
TEST_F(DimStyleRoundTrip, R2004TextBackgroundRestoredAndRemoved)
{
    save(KtDb::kDwgAC1018);
    EXPECT_EQ(pvDbDimOverrideXData(record, L"ACAD_DSTYLE_DIMTEXT_FILL"), "");

    KtCmColor red;
    ASSERT_EQ(red.setRGB(255, 0, 0), Tavo::eOk);
    ASSERT_EQ(record->setDimtfill(2), Tavo::eOk);
    ASSERT_EQ(record->setDimtfillclr(red), Tavo::eOk);
    save(KtDb::kDwgAC1018);
    // Starts at a value that is no fill mode, so that the 2 below must have been written by the
    // reader.
    int mode = -1;
    KtCmColor found;
    // The reader understands what the save hook wrote, so both have to keep to one format.
    ASSERT_TRUE(ktdbGetDimTextBackground(record, mode, found));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(found.color(), red.color());

    ASSERT_EQ(record->setDimtfill(0), Tavo::eOk);
    ASSERT_EQ(record->setDimtfillclr(KtDbDimStyleInfo::defDimtfillclr), Tavo::eOk);
    load(KtDb::kDwgAC1018);
    EXPECT_EQ(record->dimtfill(), 2);
    EXPECT_EQ(record->dimtfillclr().color(), red.color());
    EXPECT_EQ(pvDbDimOverrideXData(record, L"ACAD_DSTYLE_DIMTEXT_FILL"), "");
}

// A fill mode of 0 on a style record clears the data; mode 2 needs a colour; other objects and
// damaged colour chunks are refused.
TEST_F(DimStyleRoundTrip, TextBackgroundWritersAndReaderRefuse)
{
    KtCmColor blue;
    ASSERT_EQ(blue.setRGB(0, 0, 255), Tavo::eOk);
    EXPECT_FALSE(ktdbSetDimTextBackground(record, 2, nullptr, false));
    // Writes data first, so that the mode 0 on the next line has something to clear.
    ASSERT_TRUE(ktdbSetDimTextBackground(record, 1, &blue, false));
    ASSERT_TRUE(ktdbSetDimTextBackground(record, 0, &blue, false));
    EXPECT_EQ(pvDbDimOverrideXData(record, L"ACAD_DSTYLE_DIMTEXT_FILL"), "");
    // A marker value: when the record has no data at all, the reader returns false before it
    // touches the mode.
    int mode = 7;
    KtCmColor found;
    EXPECT_FALSE(ktdbGetDimTextBackground(record, mode, found));
    EXPECT_EQ(mode, 7);

    KtDbXrecord other;
    EXPECT_FALSE(ktdbSetDimTextBackground(&other, 1, &blue, false));
    EXPECT_FALSE(ktdbGetDimTextBackground(nullptr, mode, found));

    // Laid out like a real text background, with 376 and mode 1, then 377 for the colour, but the
    // colour chunk that follows is only 8 bytes long.
    resbuf *shortChunk = ktutBuildList(1001, L"ACAD_DSTYLE_DIMTEXT_FILL", 1070, 376, 1070, 1, 1070,
                                       377, RB_NONE);
    resbuf *chunk = ktutNewRb(1004);
    chunk->resval.rbinary.buf = static_cast<char *>(std::calloc(8, 1));
    chunk->resval.rbinary.clen = 8;
    // Three steps lead from the 1001 to the 377 item, the last of the list. Once the chunk hangs
    // there, releasing the head releases it too.
    shortChunk->rbnext->rbnext->rbnext->rbnext = chunk;
    ASSERT_EQ(record->setXData(shortChunk), Tavo::eOk);
    (void)ktutRelRb(shortChunk);
    EXPECT_FALSE(ktdbGetDimTextBackground(record, mode, found));
    // The mode is read before the colour, so it is already 1 when the chunk is refused. A false
    // result therefore does not mean that the mode is unchanged.
    EXPECT_EQ(mode, 1);
}
