// MText contents between their wide form and the 8-bit forms of older files.

#include "KtMTextCodePage.h"

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbObjectId.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtMTextIterator.h"
#include "KtStringImp.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <list>
#include <stack>
#include <string>

namespace {

KtString mtextCpTestNarrow(const char *bytes)
{
    KtString s;
    KtStringImp::SetFromMBCS(s, bytes, 0, -1);
    return s;
}

std::string mtextCpTestBytes(const KtString &s)
{
    const char *p = s.kszPtr();
    return p == nullptr ? std::string() : std::string(p);
}

// A drawing with a text style whose big font implies Shift-JIS.
class KtMTextCodePageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(false, false);
        auto *table = new KtDbTextStyleTable;
        KtDbObjectId tableId;
        ASSERT_EQ(db->addKtDbObject(tableId, table), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        ASSERT_EQ(record->setName(L"Japanese"), Tavo::eOk);
        ASSERT_EQ(record->setFileName(L"txt.shx"), Tavo::eOk);
        ASSERT_EQ(record->setBigFontFileName(L"bigfont.shx"), Tavo::eOk);
        ASSERT_EQ(table->add(bigStyle, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        g = KtDbImpDatabase::of(db)->drawingCodePage();
    }

    void TearDown() override { delete db; }

    KtDbDatabase *db = nullptr;
    KtDbObjectId bigStyle;
    code_page_id g = CPID_UNDEFINED;
};

} // namespace

TEST(KtMTextCodePageFreeTest, ConvertToAnsiWithCodePage)
{
    const KtString latin = convertToAnsiWithCodePage(KtString(L"caf\x00E9"), CPID_ANSI_1252);
    EXPECT_TRUE(KtStringImp::isUnicodeNotInSync(latin));
    EXPECT_EQ(mtextCpTestBytes(latin), "caf\xE9");
    EXPECT_EQ(mtextCpTestBytes(convertToAnsiWithCodePage(KtString(L"\x3042"), CPID_ANSI_932)),
              "\x82\xA0");
    EXPECT_EQ(mtextCpTestBytes(convertToAnsiWithCodePage(KtString(L"\x3042"), CPID_ANSI_1252)),
              "\\U+3042");
}

TEST(KtMTextCodePageFreeTest, CorrectUnicodeWithCIF)
{
    struct Row
    {
        const wchar_t *in;
        const wchar_t *out;
        bool changed;
    };

    const Row rows[] = {
            {L"a\\U+0041b", L"aAb", true},
            {L"\\u+00e9\\U+20AC", L"\x00E9\x20AC", true},
            {L"\\U+00G1", L"\\U+00G1", false},
            {L"\\U+004", L"\\U+004", false},
            {L"\\\\U+0041", L"\\\\U+0041", false},
            {L"\\\\\\U+0041", L"\\\\A", true},
            {L"x\\U+0000y\\U+0042", L"x\\U+0000yB", true},
            {L"plain", L"plain", false},
    };
    for (const Row &row : rows) {
        KtString s(row.in);
        EXPECT_EQ(correctUnicodeWithCIF(s), row.changed) << std::wstring(row.in);
        EXPECT_STREQ(s.kwszPtr(), row.out) << std::wstring(row.in);
    }
}

TEST(KtMTextCodePageFreeTest, MTextIteratorRunsCarryTheBaseStyle)
{
    const wchar_t text[] = L"abc def";
    KtMTextIterator parser(text, -1, CPID_ANSI_1252, nullptr, nullptr, nullptr);
    std::list<TextProps> runs;
    std::stack<TextProps> styles;
    TextProps base;
    base.setBigFontFileName(L"bigfont.shx");
    styles.push(base);
    EXPECT_FALSE(parser.process(runs, styles, false, true, false));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs.front().wordText, text);
    EXPECT_EQ(runs.front().wordLength, 4);
    EXPECT_EQ(runs.front().rawLength, 4);
    EXPECT_EQ(runs.back().wordLength, 3);
    EXPECT_STREQ(runs.front().bigFontFileName(), L"bigfont.shx");

    // A run whose word is held in its own text refers to the copy's text when copied.
    TextProps own;
    own.text = L"word";
    own.wordText = own.text.kwszPtr();
    own.wordLength = 4;
    const TextProps copy = own;
    EXPECT_EQ(copy.wordText, copy.text.kwszPtr());
}

TEST_F(KtMTextCodePageTest, ConvertMTextToDwgCodePage)
{
    EXPECT_TRUE(convertMTextToDwgCodePage(KtString(L""), db, KtDbObjectId()).isEmpty());
    EXPECT_EQ(mtextCpTestBytes(convertMTextToDwgCodePage(KtString(L"Plain {\\C1;text}"), db,
                                                         KtDbObjectId())),
              "Plain {\\C1;text}");
    // Without a big font the text goes through the drawing's code page.
    EXPECT_EQ(mtextCpTestBytes(convertMTextToDwgCodePage(KtString(L"a\x3042"), db, KtDbObjectId())),
              mtextCpTestBytes(convertToAnsiWithCodePage(KtString(L"a\x3042"), g)));
    // With the big font's code page the character is written as a "\M+" code of Shift-JIS.
    if (g != CPID_ANSI_932 && g != CPID_DOS932) {
        EXPECT_EQ(mtextCpTestBytes(convertMTextToDwgCodePage(KtString(L"a\x3042"), db, bigStyle)),
                  "a\\M+182A0");
    }
}

TEST_F(KtMTextCodePageTest, CorrectMTextCodingDecodesFontCodeSegments)
{
    // Escapes without font codes stay as they are.
    const KtString escaped = mtextCpTestNarrow("a\\U+3042\\M+182A0");
    EXPECT_EQ(mtextCpTestBytes(correctMTextCoding(escaped, db, bigStyle)), "a\\U+3042\\M+182A0");

    // A braced group with charset 134 is decoded in GB2312, the rest in the drawing code page.
    const KtString mixed = mtextCpTestNarrow("ab{\\fSimSun|b0|i0|c134|p2;\xB0\xA1}cd");
    const KtString decoded = correctMTextCoding(mixed, db, bigStyle);
    EXPECT_STREQ(decoded.kwszPtr(), L"ab{\\fSimSun|b0|i0|c134|p2;\x554A}cd");

    // A font code without a charset uses the drawing code page; a second code ends a segment.
    const KtString two = mtextCpTestNarrow("\\fArial;x\\Fgbcbig.shx|c134;\xB0\xA1");
    EXPECT_STREQ(correctMTextCoding(two, db, KtDbObjectId()).kwszPtr(),
                 L"\\fArial;x\\Fgbcbig.shx|c134;\x554A");
}

TEST_F(KtMTextCodePageTest, CorrectTextCodingRewritesOnlyNarrowContents)
{
    KtString wide(L"\\fSimSun|c134;x");
    EXPECT_FALSE(correctTextCoding(wide, db, KtDbObjectId()));
    KtString narrow = mtextCpTestNarrow("{\\fSimSun|c134;\xB0\xA1}");
    EXPECT_TRUE(correctTextCoding(narrow, db, KtDbObjectId()));
    EXPECT_STREQ(narrow.kwszPtr(), L"{\\fSimSun|c134;\x554A}");
}
