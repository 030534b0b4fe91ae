/*
 * Checks the summary properties of a database as a bare property set, through the get and put
 * functions that copy them out of and into a database, and in their DXF and DWG forms. Texts
 * returned by the getters belong to the caller, so the tests pass them through a helper that
 * copies and frees them. The DXF tests write groups into an in-memory filer or play them back from
 * it, so one filer can serve a whole round trip. The DWG test records the section body as readable
 * items instead. The fixture registers the runtime classes before each test, and a set built
 * without a database serves wherever the hyperlink base is not needed.
 */
#include "KtDbDatabaseSummaryInfo.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDatabaseSummaryInfo.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbSummaryInfoFuzzDriver.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Can run before every test: each step is skipped once its result is in place.
void startRuntime()
{
    if (!ktrxSysRegistry())
        InitializeKtRxSystem();
    // Tested apart from the registry, since the runtime may already be up without these two
    // classes. The public class is registered before its implementation, and the hierarchy is
    // built last so that it takes in both.
    if (!KtDbImpDatabaseSummaryInfo::desc()) {
        (void)KtDbDatabaseSummaryInfo::rxInit();
        (void)KtDbImpDatabaseSummaryInfo::rxInit();
        ktrxBuildClassHierarchy();
    }
}

// Takes a malloc'ed text (or null) and frees it.
std::wstring take(wchar_t *text, const wchar_t *ifNull = L"<null>")
{
    // The copy has to be made before the free. A null text becomes the marker instead, which keeps
    // an unset property distinct from an empty one; freeing null does nothing.
    std::wstring result = text ? text : ifNull;
    std::free(text);
    return result;
}

// Shows one custom property as "name=value", freeing both texts. An unset half appears as the
// marker, so a null name with value 4 gives "<null>=4", and a refused index gives "<error>".
std::wstring customAt(const KtDbDatabaseSummaryInfo &info, int index)
{
    wchar_t *name = nullptr;
    wchar_t *value = nullptr;
    if (info.getCustomSummaryInfo(index, name, value) != Tavo::eOk)
        return L"<error>";
    return take(name) + L"=" + take(value);
}

using Group = std::pair<short, std::wstring>;

// Records text writes as groups and plays groups back, with one group of push-back.
class GroupFiler : public PvDbDxfFilerStub
{
public:
    // Null is recorded as empty text, so the written groups alone cannot tell the two apart.
    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        written.emplace_back(code, text ? text : L"");
        return Tavo::eOk;
    }

    // A pushed-back group is served again by leaving the index where it is; otherwise the index
    // moves on first, and running past the last group reports the end of the file.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        if (pushedBack)
            pushedBack = false;
        else if (++next >= int(input.size()))
            return Tavo::eEndOfFile;
        rb->restype = input[next].first;
        // The text is lent, not copied: it stays in the input list, so the reader must not free it
        // and the list must not change while the text is in use.
        rb->resval.rstring = const_cast<wchar_t *>(input[next].second.c_str());
        return Tavo::eOk;
    }

    // Only raises a flag, so a second push-back before the next read goes no further back.
    Tavo::ErrorStatus pushBackItem() override
    {
        pushedBack = true;
        return Tavo::eOk;
    }

    std::vector<Group> written;
    std::vector<Group> input;
    // Index of the group last handed out; -1 means none yet, so the first read lands on 0.
    int next = -1;
    bool pushedBack = false;
};

class KtDbDatabaseSummaryInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { startRuntime(); }
};

} // namespace

TEST_F(KtDbDatabaseSummaryInfoTest, PropertiesAreCopiesAndNullUnsets)
{
    KtDbImpDatabaseSummaryInfo info(nullptr);
    // A non-null start value proves that the getter itself writes null for an unset title.
    wchar_t *text = reinterpret_cast<wchar_t *>(1);
    ASSERT_EQ(info.getTitle(text), Tavo::eOk);
    EXPECT_EQ(text, nullptr);

    std::wstring source = L"Plan";
    ASSERT_EQ(info.setTitle(source.c_str()), Tavo::eOk);
    // Changing the caller's buffer after the set shows that the property kept its own copy.
    source[0] = L'X';
    ASSERT_EQ(info.getTitle(text), Tavo::eOk);
    EXPECT_EQ(take(text), L"Plan");

    // Empty text is a value of its own: it reads back as empty, while null takes the property back
    // to unset.
    ASSERT_EQ(info.setAuthor(L""), Tavo::eOk);
    ASSERT_EQ(info.getAuthor(text), Tavo::eOk);
    EXPECT_EQ(take(text), L"");
    ASSERT_EQ(info.setAuthor(nullptr), Tavo::eOk);
    ASSERT_EQ(info.getAuthor(text), Tavo::eOk);
    EXPECT_EQ(text, nullptr);

    // Without a database there is no header to hold the hyperlink base.
    EXPECT_EQ(info.setHyperlinkBase(L"http://x"), Tavo::eNullObjectPointer);
}

TEST_F(KtDbDatabaseSummaryInfoTest, CustomPropertiesKeepOrderAndFirstNameWins)
{
    KtDbImpDatabaseSummaryInfo info(nullptr);
    ASSERT_EQ(info.addCustomSummaryInfo(L"a", L"1"), Tavo::eOk);
    ASSERT_EQ(info.addCustomSummaryInfo(L"b", L"2"), Tavo::eOk);
    ASSERT_EQ(info.addCustomSummaryInfo(L"a", L"3"), Tavo::eOk);
    // Neither a repeated name nor an unset one is refused; both take a place in the list and
    // count.
    ASSERT_EQ(info.addCustomSummaryInfo(nullptr, L"4"), Tavo::eOk);
    ASSERT_EQ(info.numCustomInfo(), 4);

    wchar_t *value = nullptr;
    ASSERT_EQ(info.getCustomSummaryInfo(L"a", value), Tavo::eOk);
    EXPECT_EQ(take(value), L"1");
    // Changes only the first "a", at index 0; the one at index 2 keeps its 3.
    ASSERT_EQ(info.setCustomSummaryInfo(L"a", L"9"), Tavo::eOk);
    EXPECT_EQ(customAt(info, 0), L"a=9");
    EXPECT_EQ(customAt(info, 2), L"a=3");
    // Names compare exactly; an unset name never matches.
    EXPECT_EQ(info.getCustomSummaryInfo(L"A", value), Tavo::eKeyNotFound);
    EXPECT_EQ(info.setCustomSummaryInfo(L"c", L"x"), Tavo::eKeyNotFound);
    // The entry at index 3 has an unset name, yet a null name does not find it, and the count
    // stays 4.
    EXPECT_EQ(info.deleteCustomSummaryInfo(static_cast<const wchar_t *>(nullptr)),
              Tavo::eKeyNotFound);
    EXPECT_EQ(info.numCustomInfo(), 4);

    // Removing index 0 moves the later entries down by one, leaving b, a and the unnamed one at 0,
    // 1 and 2.
    ASSERT_EQ(info.deleteCustomSummaryInfo(L"a"), Tavo::eOk);
    EXPECT_EQ(customAt(info, 0), L"b=2");
    EXPECT_EQ(customAt(info, 1), L"a=3");
    EXPECT_EQ(customAt(info, 2), L"<null>=4");

    // With three entries left, valid indexes are 0 to 2, so these are the nearest values outside
    // on either side.
    for (int bad : {-1, 3}) {
        SCOPED_TRACE(bad);
        wchar_t *name = nullptr;
        EXPECT_EQ(info.deleteCustomSummaryInfo(bad), Tavo::eOutOfRange);
        EXPECT_EQ(info.getCustomSummaryInfo(bad, name, value), Tavo::eOutOfRange);
        EXPECT_EQ(info.setCustomSummaryInfo(bad, L"n", L"v"), Tavo::eOutOfRange);
    }
    ASSERT_EQ(info.deleteCustomSummaryInfo(0), Tavo::eOk);
    EXPECT_EQ(customAt(info, 0), L"a=3");
    // Setting by index replaces the name as well as the value, and a null value leaves the value
    // unset.
    ASSERT_EQ(info.setCustomSummaryInfo(1, L"n", nullptr), Tavo::eOk);
    EXPECT_EQ(customAt(info, 1), L"n=<null>");
}

TEST_F(KtDbDatabaseSummaryInfoTest, GetAndPutWorkOnCopiesOfTheDatabasesProperties)
{
    KtDbDatabase db(false, true);
    KtDbDatabaseSummaryInfo *info = nullptr;
    // The caller receives a set of its own and must delete it, as is done after the put below.
    ASSERT_EQ(ktdbGetSummaryInfo(&db, info), Tavo::eOk);
    ASSERT_NE(info, nullptr);
    wchar_t *text = nullptr;
    ASSERT_EQ(info->getTitle(text), Tavo::eOk);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(info->numCustomInfo(), 0);
    EXPECT_EQ(info->database(), &db);

    ASSERT_EQ(info->setTitle(L"Site"), Tavo::eOk);
    ASSERT_EQ(info->addCustomSummaryInfo(L"job", L"42"), Tavo::eOk);
    ASSERT_EQ(info->setHyperlinkBase(L"http://base/"), Tavo::eOk);
    // The hyperlink base is the header variable itself; the rest waits for the put.
    KtDbImpDatabaseSummaryInfo *own = KtDbImpDatabase::of(&db)->summaryInfo();
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->getTitle(text), Tavo::eOk);
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(own->getHyperlinkBase(text), Tavo::eOk);
    EXPECT_EQ(take(text), L"http://base/");

    ASSERT_EQ(ktdbPutSummaryInfo(info, &db), Tavo::eOk);
    delete info;
    // The pointer taken before the put is still used here: the put fills the database's existing
    // set rather than replacing it.
    ASSERT_EQ(own->getTitle(text), Tavo::eOk);
    EXPECT_EQ(take(text), L"Site");
    EXPECT_EQ(customAt(*own, 0), L"job=42");
    EXPECT_EQ(own->numCustomInfo(), 1);

    // A second database gets the hyperlink base too, through its own header.
    KtDbDatabase other(false, true);
    // The source may be another database's own set, not just a copy obtained from the get.
    ASSERT_EQ(ktdbPutSummaryInfo(own, &other), Tavo::eOk);
    KtDbDatabaseSummaryInfo *copy = nullptr;
    ASSERT_EQ(ktdbGetSummaryInfo(&other, copy), Tavo::eOk);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getHyperlinkBase(text), Tavo::eOk);
    EXPECT_EQ(take(text), L"http://base/");
    EXPECT_EQ(customAt(*copy, 0), L"job=42");
    delete copy;
}

// A copy that cannot be made is reported, and the database's properties stay as they were.
TEST_F(KtDbDatabaseSummaryInfoTest, PutReportsARefusedCopy)
{
    KtDbDatabase db(false, true);
    KtDbImpDatabase *imp = KtDbImpDatabase::of(&db);
    ASSERT_EQ(imp->summaryInfo()->setTitle(L"Kept"), Tavo::eOk);
    // A null source is refused before anything is copied, so the title set above survives.
    EXPECT_EQ(ktdbPutSummaryInfo(nullptr, &db), Tavo::eInvalidInput);
    wchar_t *text = nullptr;
    ASSERT_EQ(imp->summaryInfo()->getTitle(text), Tavo::eOk);
    EXPECT_EQ(take(text), L"Kept");

    // A database without properties gets a new set before the copy.
    imp->setSummaryInfo(nullptr);
    KtDbDatabaseSummaryInfo *info = nullptr;
    // Having no properties is not an error: the get succeeds and hands back null.
    ASSERT_EQ(ktdbGetSummaryInfo(&db, info), Tavo::eOk);
    EXPECT_EQ(info, nullptr);
    KtDbImpDatabaseSummaryInfo source(nullptr);
    ASSERT_EQ(source.setSubject(L"S"), Tavo::eOk);
    ASSERT_EQ(ktdbPutSummaryInfo(&source, &db), Tavo::eOk);
    ASSERT_NE(imp->summaryInfo(), nullptr);
    ASSERT_EQ(imp->summaryInfo()->getSubject(text), Tavo::eOk);
    EXPECT_EQ(take(text), L"S");
}

TEST_F(KtDbDatabaseSummaryInfoTest, DxfBlockSkipsEmptiesAndReadsBack)
{
    KtDbImpDatabaseSummaryInfo info(nullptr);
    ASSERT_EQ(info.setTitle(L"T"), Tavo::eOk);
    ASSERT_EQ(info.setAuthor(L""), Tavo::eOk);
    ASSERT_EQ(info.setRevisionNumber(L"7"), Tavo::eOk);
    // A pair with both halves empty is dropped. If either half has text the pair is written whole,
    // with empty text for the missing half, so two of the three pairs reach the output.
    ASSERT_EQ(info.addCustomSummaryInfo(L"", L""), Tavo::eOk);
    ASSERT_EQ(info.addCustomSummaryInfo(nullptr, L"v"), Tavo::eOk);
    ASSERT_EQ(info.addCustomSummaryInfo(L"n", nullptr), Tavo::eOk);

    GroupFiler filer;
    ASSERT_EQ(info.dxfout(&filer), Tavo::eOk);
    const std::vector<Group> expected = {
            {9, L"$TITLE"},
            {1, L"T"},
            {9, L"$REVISIONNUMBER"},
            {1, L"7"},
            {9, L"$CUSTOMPROPERTYTAG"},
            {1, L""},
            {9, L"$CUSTOMPROPERTY"},
            {1, L"v"},
            {9, L"$CUSTOMPROPERTYTAG"},
            {1, L"n"},
            {9, L"$CUSTOMPROPERTY"},
            {1, L""},
    };
    EXPECT_EQ(filer.written, expected);

    // The block ends at the next header variable, which is left for the header reader.
    filer.input = filer.written;
    filer.input.emplace_back(9, L"$ACADVER");
    KtDbImpDatabaseSummaryInfo back(nullptr);
    // Reading must consume the label after the block to see that the block is over, then push it
    // back; the read that follows therefore gets that same label.
    ASSERT_EQ(back.dxfin(&filer), Tavo::eOk);
    resbuf rb = {};
    ASSERT_EQ(filer.readResBuf(&rb), Tavo::eOk);
    EXPECT_EQ(std::wstring(rb.resval.rstring), L"$ACADVER");
    wchar_t *text = nullptr;
    ASSERT_EQ(back.getTitle(text), Tavo::eOk);
    EXPECT_EQ(take(text), L"T");
    ASSERT_EQ(back.getAuthor(text), Tavo::eOk);
    // The empty author was never written, so it comes back unset rather than empty.
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(back.numCustomInfo(), 2);
    // The name went in as null but was written as empty text, so it returns as "=v" and not
    // "<null>=v".
    EXPECT_EQ(customAt(back, 0), L"=v");
    EXPECT_EQ(customAt(back, 1), L"n=");
}

TEST_F(KtDbDatabaseSummaryInfoTest, DxfBlockRefusesMalformedPairs)
{
    struct Case
    {
        const char *name;
        std::vector<Group> input;
        Tavo::ErrorStatus status;
    };

    // A known label must be followed by a group of code 1, and a tag with its name by the property
    // label; anything else is an invalid buffer. Input that ends inside a pair gives the
    // end-of-file status, while a first group that is no label simply ends the block with success.
    const Case cases[] = {
            {"title without value", {{9, L"$TITLE"}, {2, L"x"}}, Tavo::eInvalidResBuf},
            {"tag without value",
             {{9, L"$CUSTOMPROPERTYTAG"}, {9, L"$CUSTOMPROPERTY"}},
             Tavo::eInvalidResBuf},
            {"tag without property label",
             {{9, L"$CUSTOMPROPERTYTAG"}, {1, L"n"}, {9, L"$TITLE"}},
             Tavo::eInvalidResBuf},
            {"property without value",
             {{9, L"$CUSTOMPROPERTYTAG"}, {1, L"n"}, {9, L"$CUSTOMPROPERTY"}, {2, L"v"}},
             Tavo::eInvalidResBuf},
            {"cut short", {{9, L"$CUSTOMPROPERTYTAG"}, {1, L"n"}}, Tavo::eEndOfFile},
            {"not a label", {{0, L"SECTION"}}, Tavo::eOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GroupFiler filer;
        filer.input = c.input;
        KtDbImpDatabaseSummaryInfo info(nullptr);
        EXPECT_EQ(info.dxfin(&filer), c.status);
        // A pair is stored only when complete, so even the cases that had already read the name
        // "n" leave no entry behind.
        EXPECT_EQ(info.numCustomInfo(), 0);
    }
}

namespace {

// Records the section body as a list of items: texts as they are, bytes as "#" and their values.
class SectionRecorder : public PvDwgSummaryInfoSink
{
public:
    // Needs a non-null text, since a wide string cannot be built from null; unset properties have
    // to arrive as empty text.
    Tavo::ErrorStatus writeString(const wchar_t *text) override
    {
        items.emplace_back(text);
        return Tavo::eOk;
    }

    // Each byte is written in decimal with a space after it, so the number of spaces equals the
    // number of bytes: the bytes 1 and 0 give "#1 0 ".
    Tavo::ErrorStatus writeBytes(const void *bytes, int count) override
    {
        std::wstring item = L"#";
        for (int i = 0; i < count; ++i)
            item += std::to_wstring(static_cast<const unsigned char *>(bytes)[i]) + L" ";
        items.push_back(item);
        return Tavo::eOk;
    }

    std::vector<std::wstring> items;
};

} // namespace

TEST_F(KtDbDatabaseSummaryInfoTest, DwgSectionBody)
{
    KtDbDatabase db(false, true);
    // Tied to a database because the hyperlink base is kept in its header and could not be set
    // otherwise.
    KtDbImpDatabaseSummaryInfo info(&db);
    ASSERT_EQ(info.setAuthor(L"me"), Tavo::eOk);
    ASSERT_EQ(info.setHyperlinkBase(L"http://h/"), Tavo::eOk);
    ASSERT_EQ(info.addCustomSummaryInfo(L"k", nullptr), Tavo::eOk);

    SectionRecorder out;
    ASSERT_EQ(info.writeSummInfo(out), Tavo::eOk);
    // 8 texts, 6 time words, the count, one pair, two zero words.
    ASSERT_EQ(out.items.size(), 8u + 6u + 1u + 2u + 2u);
    const std::vector<std::wstring> texts(out.items.begin(), out.items.begin() + 8);
    // Unset properties still take their place as empty texts, which keeps the author third and the
    // hyperlink base eighth.
    EXPECT_EQ(texts,
              (std::vector<std::wstring>{L"", L"", L"me", L"", L"", L"", L"", L"http://h/"}));
    // Only the kind and size of the time words are checked, not their values.
    for (std::size_t i = 8; i < 14; ++i) {
        const std::wstring &item = out.items[i];
        EXPECT_EQ(item[0], L'#');
        EXPECT_EQ(std::count(item.begin(), item.end(), L' '), 4) << "a 4-byte word at " << i;
    }
    // The count is a two-byte word, low byte first, so one pair reads as 1 then 0.
    EXPECT_EQ(out.items[14], L"#1 0 ");
    EXPECT_EQ(out.items[15], L"k");
    EXPECT_EQ(out.items[16], L"");
    EXPECT_EQ(out.items[17], L"#0 0 0 0 ");
    EXPECT_EQ(out.items[18], L"#0 0 0 0 ");
}

// The block read through the DXF input filer from text, as the header reader meets it.
TEST_F(KtDbDatabaseSummaryInfoTest, DxfBlockThroughTheInputFiler)
{
    // Other header variables stand before and after the block, so the reader has to find its start
    // and stop at its end.
    const std::string text = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1027\n"
                             "  9\n$TITLE\n  1\nSite plan\n  9\n$CUSTOMPROPERTYTAG\n  1\njob\n"
                             "  9\n$CUSTOMPROPERTY\n  1\n42\n  9\n$INSBASE\n 10\n0.0\n"
                             "  0\nENDSEC\n  0\nEOF\n";
    KtDbDatabase db(false, true);
    KtDbImpDatabaseSummaryInfo info(&db);
    EXPECT_GE(pvSummaryInfoReadBlocks(reinterpret_cast<const std::uint8_t *>(text.data()),
                                      text.size(), info),
              1);
    wchar_t *title = nullptr;
    ASSERT_EQ(info.getTitle(title), Tavo::eOk);
    EXPECT_EQ(take(title), L"Site plan");
    ASSERT_EQ(info.numCustomInfo(), 1);
    EXPECT_EQ(customAt(info, 0), L"job=42");
}

TEST_F(KtDbDatabaseSummaryInfoTest, FuzzSeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("summary-info");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        // A seed passes if the driver returns 0; the trace names the one that does not.
        EXPECT_EQ(pvFuzzSummaryInfo(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // Without a lower bound the test would pass with no seeds found, as the loop would have
    // nothing to run.
    EXPECT_GE(seeds.size(), 4u);
}
