/*
 * Checks how text is turned into character codes one step at a time, covering the %% sequences,
 * the \U+ and \M+ escapes and plain characters. Two helpers run a decoder once and report the code
 * with the number of characters used, which lets tables of cases cover the TrueType and SHX rules
 * side by side. Further tests cover the choice of diameter sign by font, the code page tables and
 * the longer form that picks between a main and a big font. Throughout, a decoder leaves the
 * cursor on the last character it used, not after it, so a caller must step once more before the
 * next call.
 */
#include "KtGiTextCodes.h"

#include "KtFont.h"
#include "KtTextIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

// The fake font of the font tests, with lead bytes and a face name.
#include "PvTestFaceFont.h"

namespace {

struct CodeResult
{
    long code;
    long consumed; // characters from the start to the cursor, the cursor's one included
};

CodeResult codesTrueType(const wchar_t *text, bool keepToggles, KtFont *font = nullptr,
                         unsigned codePage = 0)
{
    const wchar_t *cursor = text;
    const long code = getCodeFromUnicode(&cursor, codePage, keepToggles, font);
    // The 1 makes up for the cursor resting on the last used character: for "%%065x" it stops on
    // the 5 at offset 4, giving 5.
    return {code, static_cast<long>(cursor - text) + 1};
}

CodeResult codesShx(const wchar_t *text, bool keepToggles, unsigned flags = 0,
                    bool hasBigFont = false, KtFont *font = nullptr)
{
    const wchar_t *cursor = text;
    const long code = transfromSpecialCode(&cursor, flags, font, hasBigFont, keepToggles);
    return {code, static_cast<long>(cursor - text) + 1};
}

} // namespace

TEST(KtGiTextCodes, TrueTypeSequences)
{
    struct Case
    {
        const wchar_t *text;
        bool keep;
        long code;
        long consumed;
    };

    // A numeric code needs three digits: "%%065x" reads 65 and leaves the x, while "%%5" falls
    // back to a literal percent sign and uses one character, so the rest is read as ordinary text.
    // "%%005A" uses its digits but answers 0. The toggles -2 and -3 come from capital letters
    // here. "\\M+18140" goes through code page 932, where 0x8140 is the ideographic space U+3000.
    const Case cases[] = {
            {L"%%065x", false, 65, 5},        {L"%%005A", false, 0, 5},
            {L"%%5", false, L'%', 1},         {L"%%%", false, 37, 3},
            {L"%%D", false, 176, 3},          {L"%%P", false, 177, 3},
            {L"%%O", false, -2, 3},           {L"%%U", false, -3, 3},
            {L"%%o", false, L'o', 3},         {L"%%O", true, L'%', 1},
            {L"%%x", true, L'%', 1},          {L"%%", false, 0, 2},
            {L"\\U+00E9", false, 233, 7},     {L"\\U+00G9", false, L'\\', 1},
            {L"\\U+00e9", false, 233, 7},     {L"\\U+00", false, L'\\', 1},
            {L"\\M+18140", false, 0x3000, 8}, {L"\\M+98140", false, L'\\', 1},
            {L"\\M+1814", false, L'\\', 1},   {L"A", false, L'A', 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.text).c_str() << " keep " << c.keep);
        const CodeResult r = codesTrueType(c.text, c.keep);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.consumed, c.consumed);
    }
    // A null cursor address answers -1 in this form; the longer form at the end of these tests
    // answers 0 for it.
    const wchar_t **none = nullptr;
    EXPECT_EQ(getCodeFromUnicode(none, 0, false, nullptr), -1);
}

TEST(KtGiTextCodes, TheDiameterFollowsTheFontAndItsFace)
{
    // 8709 is U+2205 and 216 is U+00D8. This font is given 8709 and still answers 216 for %%C, so
    // the face name outweighs the glyphs.
    PvTestFaceFont stylus(0, {8709});
    stylus.face = L"Stylus BT";
    EXPECT_EQ(codesTrueType(L"%%C", false, &stylus).code, 216);
    PvTestFaceFont song;
    // This face name alone is enough for 8709, with no glyph list given to the font.
    song.face = L"\u5B8B\u4F53";
    EXPECT_EQ(codesTrueType(L"%%C", false, &song).code, 8709);
    PvTestFaceFont plain;
    EXPECT_EQ(codesTrueType(L"%%C", false, &plain).code, 216);
    // With no face name set, a direct U+2205 stays 8709 in the font that was given that code, and
    // the escape for the same character becomes 216 in the font that was not.
    PvTestFaceFont holding(0, {8709});
    EXPECT_EQ(codesTrueType(L"\u2205", false, &holding).code, 8709);
    EXPECT_EQ(codesTrueType(L"\\U+2205", false, &plain).code, 216);
    EXPECT_EQ(getLfFaceName(&stylus).compare(L"Stylus BT"), 0);
    EXPECT_TRUE(getLfFaceName(nullptr).isEmpty());
}

TEST(KtGiTextCodes, ShxSequences)
{
    struct Case
    {
        const wchar_t *text;
        bool keep;
        unsigned flags;
        bool big;
        long code;
        long consumed;
    };

    // Unlike the TrueType rules, small and capital toggle letters both work, and \M+ keeps the raw
    // double byte code 0x8140. With a big font an unknown letter is passed over: "%%xy" answers y
    // after 4 characters, and "%%x" answers 0 with the cursor still on the x rather than on the
    // terminator. Flags 4 and 8 move the degree, plus-minus and diameter signs to font positions:
    // U+2205 becomes 129 or 258. Selector 6 names no code page, so the backslash stays literal.
    const Case cases[] = {
            {L"%%o", false, 0, false, -2, 3},
            {L"%%O", false, 0, false, -2, 3},
            {L"%%o", true, 0, false, L'%', 1},
            {L"%%u", false, 0, false, -3, 3},
            {L"%%065", false, 0, false, 65, 5},
            {L"%%005A", false, 0, false, 0, 5},
            {L"%%5", false, 0, false, L'%', 1},
            {L"%%", false, 0, false, 0, 2},
            {L"%%xy", false, 0, false, L'x', 3},
            {L"%%xy", false, 0, true, L'y', 4},
            {L"%%x", false, 0, true, 0, 3},
            {L"\\u+00e9", false, 0, false, 233, 7},
            {L"\\U+2205", false, 4, false, 129, 7},
            {L"\\U+2205", false, 8, false, 258, 7},
            {L"\\U+00b0", false, 4, false, 127, 7},
            {L"\\U+00B1", false, 8, false, 257, 7},
            {L"\\m+18140", false, 0, false, 0x8140, 8},
            {L"\\M+68140", false, 0, false, L'\\', 1},
            {L"\\U+00G9", false, 0, false, L'\\', 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.text).c_str() << " keep " << c.keep
                                        << " flags " << c.flags << " big " << c.big);
        const CodeResult r = codesShx(c.text, c.keep, c.flags, c.big);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.consumed, c.consumed);
    }
    EXPECT_EQ(codesShx(L"%%d", false).code, degree_symbol(nullptr));
    EXPECT_EQ(codesShx(L"%%c", false).code, diameter_symbol(nullptr));
}

TEST(KtGiTextCodes, TablesAndDoubleByteCodes)
{
    EXPECT_EQ(GetCodePageFromCharset(0), 0);
    EXPECT_EQ(GetCodePageFromCharset(204), 1251);
    EXPECT_EQ(GetCodePageFromCharset(128), 932);
    EXPECT_EQ(GetCodePageFromCharset(222), 874);
    EXPECT_TRUE(IsSpecialChar(177) && IsSpecialChar(183) && IsSpecialChar(215));
    EXPECT_TRUE(IsSpecialChar(247));
    EXPECT_FALSE(IsSpecialChar(176));
    // Selector 0 stands for the page passed in, here 1252, and 1 to 5 name fixed pages. The
    // characters just outside that range, '/' and '6', answer -1.
    const std::pair<wchar_t, int> selectors[] = {{L'0', 1252}, {L'1', 932},  {L'2', 950},
                                                 {L'3', 949},  {L'4', 1361}, {L'5', 936},
                                                 {L'6', -1},   {L'/', -1}};
    for (const auto &s : selectors)
        EXPECT_EQ(getCodePageFromSelector(s.first, 1252), s.second) << static_cast<char>(s.first);
    // The cast makes 0x8140 a negative short, -32448, so the lookup must take its 16 bits without
    // extending the sign.
    EXPECT_EQ(getMBCCodeFromSpecialCode(static_cast<short>(0x8140), '9', 932), -1);
    EXPECT_EQ(getMBCCodeFromSpecialCode(static_cast<short>(0x8140), '1', 0), 0x3000);
    EXPECT_EQ(getMBCCodeFromSpecialCode(static_cast<short>(0x8140), '0', 932), 0x3000);
}

TEST(KtGiTextCodes, TheDatabaseFormChoosesTheFont)
{
    PvTestFaceFont main(0, {L'A', 176, L'%'});
    PvTestFaceFont big(0, {static_cast<wchar_t>(0x8140)});
    big.leads = {0x81};
    // Starts true so that the plain A below has to switch it off.
    bool onBig = true;
    wchar_t code = 0;

    const wchar_t *text = L"A";
    const wchar_t *cursor = text;
    EXPECT_EQ(getCodeFromUnicode(nullptr, &cursor, &main, &big, 932, false, onBig, code, true), 0);
    EXPECT_EQ(code, L'A');
    EXPECT_FALSE(onBig);

    // 0x81 is a lead byte of the big font, so it joins the 0x40 after it into the single code
    // 0x8140, and the cursor ends on the second of the pair.
    const wchar_t pair[] = {0x81, 0x40, 0};
    cursor = pair;
    EXPECT_EQ(getCodeFromUnicode(nullptr, &cursor, &main, &big, 932, false, onBig, code, true), 0);
    EXPECT_EQ(code, 0x8140);
    EXPECT_TRUE(onBig);
    EXPECT_EQ(cursor, pair + 1);

    // A lead byte at the end of the text never moves the cursor onto the terminator.
    const wchar_t lone[] = {0x81, 0};
    cursor = lone;
    (void)getCodeFromUnicode(nullptr, &cursor, &main, &big, 932, false, onBig, code, true);
    EXPECT_EQ(cursor, lone);

    cursor = L"%%d";
    const wchar_t *start = cursor;
    EXPECT_EQ(getCodeFromUnicode(nullptr, &cursor, &main, &big, 932, false, onBig, code, true), 0);
    EXPECT_EQ(code, degree_symbol(&main));
    EXPECT_EQ(cursor, start + 2);

    // There is no big font and the code page is 0, so the page can come only from selector 1 in
    // the text.
    cursor = L"\\M+18140";
    start = cursor;
    (void)getCodeFromUnicode(nullptr, &cursor, &main, nullptr, 0, false, onBig, code, true);
    EXPECT_EQ(code, 0x3000);
    EXPECT_EQ(cursor, start + 7);

    // With the last argument false the toggle arrives as the return value -2, so a caller has to
    // test the result before using code.
    cursor = L"%%O";
    EXPECT_EQ(getCodeFromUnicode(nullptr, &cursor, &main, nullptr, 0, false, onBig, code, false),
              -2);
    EXPECT_EQ(getCodeFromUnicode(nullptr, nullptr, &main, nullptr, 0, false, onBig, code, true), 0);
}
