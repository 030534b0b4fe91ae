// The drawing code-page table, caret escaping, the escape parsers and the version helpers.
#include "KtDbDxfCodePage.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectId.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvCodePageConv.h"
#include "PvCrtShims.h"
#include "PvStringA.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The result string starts with a word that none of the expected names uses, so a lookup that
// returns without storing a name is told apart from one that does. The text is copied into a
// std::wstring because the KtString it points into ends with this call.
std::wstring nameOf(code_page_id id, KtDb::KtDbDwgVersion version)
{
    KtString out(L"unchanged");
    getDxfCodePgNameFromId(&out, id, version);
    return out.kwszPtr();
}

} // namespace

TEST(KtDbDxfCodePage, TableLookups)
{
    EXPECT_STREQ(codePageNameFromId(CPID_UTF8), L"UTF8");
    // The two blanks at the end belong to the table entry, and the comparison here is exact. The
    // lookup by name below still finds the same id from "dos866" without them.
    EXPECT_STREQ(codePageNameFromId(CPID_DOS866), L"dos866  ");
    EXPECT_EQ(codePageNameFromId(static_cast<code_page_id>(46)), nullptr);

    // 7 is not an expected answer of these lookups. CPID_ASCII answers 0, so a number that started
    // at 0 would hide a call that stores nothing.
    unsigned short number = 7;
    EXPECT_TRUE(winCodePageFromId(CPID_ASCII, number));
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(winCodePageFromId(CPID_GB2312, number));
    EXPECT_EQ(number, 936);
    // Set back to 7 because the call before left 936. The failing lookup has to return false and
    // leave the caller's number alone.
    number = 7;
    EXPECT_FALSE(winCodePageFromId(static_cast<code_page_id>(46), number));
    EXPECT_EQ(number, 7);

    // The base layer converts by the same Windows numbers.
    for (int id = 0; id < CPID_COUNT; ++id)
        EXPECT_EQ(g_codepage_dsc[id].winCodePage,
                  PvCodePageTable::winCodePageOfId(static_cast<code_page_id>(id)))
                << id;

    // A name counts as found when a table entry begins with it, whatever its case: "ANSI_125"
    // yields CPID_ANSI_1258. A text longer than its entry is not found, as "UTF8 " shows. Rows
    // that are not found carry CPID_ASCII, the value the result starts with, so they also check
    // that a failure writes nothing.
    const struct
    {
        const wchar_t *name;
        bool found;
        code_page_id id;
    } names[] = {
            {L"ANSI_1252", true, CPID_ANSI_1252},
            {L"ansi_1252", true, CPID_ANSI_1252},
            {L"iso8859-1", true, CPID_8859_1},
            {L"dos866", true, CPID_DOS866},
            {L"johab_m", true, CPID_JOHAB},
            {L"ANSI_125", true, CPID_ANSI_1258},
            {L"", true, CPID_UTF8},
            {L"ANSI_9999", false, CPID_ASCII},
            {L"UTF8 ", false, CPID_ASCII},
    };

    for (const auto &n : names) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(n.name)));
        code_page_id out = CPID_ASCII;
        EXPECT_EQ(getCodePageIdFromName(&out, n.name), n.found);
        EXPECT_EQ(out, n.id);
    }
}

TEST(KtDbDxfCodePage, ValidWinCodePageAsksThePlatform)
{
    EXPECT_TRUE(isValidWinCodePage(CPID_ANSI_1252));
    EXPECT_TRUE(isValidWinCodePage(CPID_ANSI_1252)); // the remembered answer
    EXPECT_TRUE(isValidWinCodePage(CPID_ANSI_936));
    EXPECT_TRUE(isValidWinCodePage(CPID_UTF8));
    // These ids are refused for different reasons: one is the undefined id, 46 has no table entry,
    // and 1200 is the Windows number of UTF-16, which is no multibyte code page.
    EXPECT_FALSE(isValidWinCodePage(CPID_UNDEFINED));
    EXPECT_FALSE(isValidWinCodePage(CPID_ANSI_1200));
    EXPECT_FALSE(isValidWinCodePage(static_cast<code_page_id>(46)));
}

TEST(KtDbDxfCodePage, CaretEscaping)
{
    const struct
    {
        const char *name;
        // A control byte becomes a caret and the character 0x40 above it, so tab, 0x09, gives ^I
        // (0x49) and 0x0D gives ^M. A caret of the text gets a blank after it to stay distinct
        // from these. In the first 932 row the bytes 81 5E 09 become 81 5E 5E 49: only the tab is
        // escaped, as 5E belongs to the pair.
        std::string in;
        code_page_id cp;
        std::string out; // empty: nothing to escape
    } cases[] = {
            {"caret", "A^B", CPID_ANSI_1252, "A^ B"},
            {"tab", "a\tb", CPID_ANSI_1252, "a^Ib"},
            {"line end", "\r\n", CPID_ANSI_1252, "^M^J"},
            {"high bytes kept", "\xE9\x01", CPID_ANSI_1252, "\xE9^A"},
            {"plain", "plain text \xE9", CPID_ANSI_1252, ""},
            // 0x5E (a caret) is a valid trail byte of 932: the pair stays whole.
            {"trail byte that looks like a caret", "\x81^\t", CPID_ANSI_932, "\x81^^I"},
            {"lead byte at the end", "^\x81", CPID_ANSI_932, "^ \x81"},
            {"caret in a text with an escape", "\\U+00E9^", CPID_ANSI_1252, "\\U+00E9^ "},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PvStringA in(c.in.c_str(), c.in.size());
        PvStringA out("untouched");
        // True means that nothing needed escaping and the result was not written, so a caller has
        // to go on with its input. The seed "untouched" makes that visible.
        const bool unchanged = switchDxfStrFromCodePage(in, c.cp, out);
        EXPECT_EQ(unchanged, c.out.empty());
        EXPECT_EQ(std::string(out.c_str(), out.length()), c.out.empty() ? "untouched" : c.out);
    }
    // An empty input also returns true, but here the result is cleared: "x" has to end with length
    // 0.
    PvStringA out("x");
    EXPECT_TRUE(switchDxfStrFromCodePage(PvStringA(), CPID_ANSI_1252, out));
    EXPECT_EQ(out.length(), 0u);
}

TEST(KtDbDxfCodePage, OldFileCodePageNames)
{
    // The answer depends on the id and the version together. CPID_ANSI_1254 is written as
    // iso8859-1 for AC1009, as ANSI_1252 for AC1012 and under its own name for AC1015. Blanks in
    // the expected names count.
    const struct
    {
        code_page_id id;
        KtDb::KtDbDwgVersion version;
        const wchar_t *name;
    } cases[] = {
            {CPID_ANSI_936, KtDb::kDwgAC1009, L"gb2312"},
            {CPID_ANSI_932, KtDb::kDwgAC1015, L"dos932"},
            {CPID_ANSI_1361, KtDb::kDwgAC1009, L"johab "},
            {CPID_ANSI_1254, KtDb::kDwgAC1009, L"iso8859-1"},
            {CPID_ANSI_1254, KtDb::kDwgAC1012, L"ANSI_1252"},
            {CPID_ANSI_1254, KtDb::kDwgAC1015, L"ANSI_1254"},
            {CPID_ANSI_1252, KtDb::kDwgAC1009, L"ANSI_1252"},
            {CPID_DOS932, KtDb::kDwgAC1009, L"dos932_m"},
            {static_cast<code_page_id>(46), KtDb::kDwgAC1009, L""},
    };

    for (const auto &c : cases)
        EXPECT_EQ(nameOf(c.id, c.version), c.name) << c.id << " " << c.version;

    for (int id = 0; id < CPID_COUNT; ++id) {
        // The ternary works as a plain "or": 33 to 37, 43 and 44 are expected to be new, and 38 is
        // not. The loop runs to CPID_COUNT, so an id added to the table is judged here too.
        const bool isNew = id >= 33 && id <= 37 ? true : id == 43 || id == 44;
        EXPECT_EQ(IsNewR14Codepage(static_cast<code_page_id>(id)), isNew) << id;
    }
}

TEST(KtDbDxfCodePage, VersionHelpers)
{
    EXPECT_STREQ(getDwgVerString(KtDb::kDwgAC1009), "AC1009");
    EXPECT_STREQ(getDwgVerString(KtDb::kDwgAC1027), "AC1027");
    EXPECT_STREQ(getDwgVerString(KtDb::kDwgAC1014), "Unknown Version!");

    using R = KtDb::MaintenanceReleaseVersion;
    // For AC1012 the maintenance release decides, and the border lies between 127 and 128. AC1009
    // and AC1014 fall on their sides by the version, both being asked with release 0.
    EXPECT_TRUE(isDHL1012OrOlder(KtDb::kDwgAC1012, static_cast<R>(127)));
    EXPECT_FALSE(isDHL1012OrOlder(KtDb::kDwgAC1012, static_cast<R>(128)));
    EXPECT_TRUE(isDHL1012OrOlder(KtDb::kDwgAC1009, KtDb::kMaintenanceRelease0));
    EXPECT_FALSE(isDHL1012OrOlder(KtDb::kDwgAC1014, KtDb::kMaintenanceRelease0));
    EXPECT_TRUE(isDHL1012OrNewer(KtDb::kDwgAC1012, static_cast<R>(128)));
    EXPECT_TRUE(isDHL1014OrOlder(KtDb::kDwgAC1014));
    EXPECT_FALSE(isDHL1014OrOlder(KtDb::kDwgAC1015));
    // The expected bound is exclusive: AC1015 itself answers false, AC1018 true.
    EXPECT_FALSE(isDHL1015OrNewer(KtDb::kDwgAC1015));
    EXPECT_TRUE(isDHL1015OrNewer(KtDb::kDwgAC1018));
}

TEST(KtDbDxfCodePage, EscapeParsers)
{
    wchar_t ch = L'#';
    EXPECT_TRUE(getCIF("\\u+00e9", &ch));
    EXPECT_EQ(ch, 0xE9);
    // Set once for all the refused texts. A parser that wrote to the character on failure would
    // leave its trace until the check after the null call.
    ch = L'#';
    for (const char *bad : {"\\U+00G9", "\\U+00", "\\X+00E9", "U+00E9", ""})
        EXPECT_FALSE(getCIF(bad, &ch)) << bad;
    EXPECT_FALSE(getCIF(nullptr, &ch));
    EXPECT_EQ(ch, L'#');

    // The digit after the plus sign is checked but is not part of the result: 1 and 8140 give
    // 0x8140, while a leading 6 is refused. Exactly four hex digits have to follow, in either
    // case.
    EXPECT_TRUE(getMIF(L"\\M+18140", &ch));
    EXPECT_EQ(ch, 0x8140);
    EXPECT_TRUE(getMIF(L"\\m+0abcd", &ch));
    EXPECT_EQ(ch, 0xABCD);
    for (const wchar_t *bad : {L"\\M+68140", L"\\M+1814", L"\\M+1814G", L"\\U+18140"})
        EXPECT_FALSE(getMIF(bad, &ch));
    EXPECT_FALSE(getMIF(nullptr, &ch));

    EXPECT_EQ(toInt(L"7"), 7);
    EXPECT_EQ(toInt(L"x"), 0);
    wchar_t text[] = L"\\M+18140";
    EXPECT_FALSE(convertFromMIFCIF(text));
    EXPECT_STREQ(text, L"\\M+18140");

    // The process's multibyte code page is UTF-8: no double-byte characters.
    EXPECT_EQ(check2bCode(0x8140), 0);
    EXPECT_EQ(check2bCode(0x0081), 0);

    char lines[] = "a\nb\n";
    changeEnterChar(lines);
    EXPECT_STREQ(lines, "a\rb\r");
    changeEnterChar(nullptr);
}

TEST(KtDbDxfCodePage, LayoutBlockShortcuts)
{
    // Another test of the same process may have started the runtime system already, so it is
    // started only when there is no instance.
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    EXPECT_TRUE(blockModelSpaceId(nullptr).isNull());
    // A database without contents has no block table.
    KtDbDatabase empty(false, true);
    EXPECT_TRUE(blockModelSpaceId(&empty).isNull());
    EXPECT_TRUE(blockPaperSpaceId(&empty).isNull());

    // A block table with the two layout records, kept under the header's id.
    KtDbDatabase db(false, true);
    auto *table = new KtDbBlockTable;
    KtDbObjectId tableId;
    ASSERT_EQ(db.addKtDbObject(tableId, table), Tavo::eOk);
    // The shortcuts reach the block table through this header id, so adding the table to the
    // database is not enough.
    KtDbSystemInternals::getImpDatabase(&db)->headerVar()._setblockTable(tableId);
    KtDbObjectId ids[2];
    const wchar_t *names[2] = {L"*Model_Space", L"*Paper_Space"};
    for (int i = 0; i < 2; ++i) {
        auto *record = new KtDbBlockTableRecord;
        ASSERT_EQ(record->setName(names[i]), Tavo::eOk);
        ASSERT_EQ(table->add(ids[i], record), Tavo::eOk);
        ASSERT_EQ(record->close(), Tavo::eOk);
    }
    ASSERT_EQ(table->close(), Tavo::eOk);
    EXPECT_EQ(blockModelSpaceId(&db), ids[0]);
    EXPECT_EQ(blockPaperSpaceId(&db), ids[1]);
    // Two null ids would compare equal above, so one id is also checked to be a real one.
    EXPECT_FALSE(ids[0].isNull());
}
