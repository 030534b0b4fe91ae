// TrueType font names through the Win32-style font interfaces, which know no fonts here.

#include "CTTFInfoGetter.h"

#include "PvDbTrueTypeNameFuzzDriver.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

TEST(CTTFInfoGetter, WithoutFontsOrFontRegistryEveryLookupFindsNothing)
{
    CTTFInfoGetter &getter = CTTFInfoGetter::s_theGetter;
    wchar_t out[64] = L"untouched";
    EXPECT_FALSE(getter.getFontFileName(out, 64, L"Arial", 0, nullptr));
    EXPECT_FALSE(getter.getFontFileName(out, 64, L"@MS Gothic", 0x8000, nullptr));
    EXPECT_EQ(getter.getLocalNameByGlobalName(L"Arial", 0, out, 64), 0);
    std::uint32_t style = 7;
    EXPECT_EQ(getter.getGlobalStyleByLocalName(L"Arial", style, out, 64), 0);
    EXPECT_EQ(style, 7u);
    EXPECT_FALSE(getTTFontNameByFile(out, 64, L"arial.ttf"));
    EXPECT_FALSE(getTTFontNameByFile(out, 64, L"msgothic.ttc"));
    EXPECT_STREQ(out, L"untouched");
    EXPECT_EQ(getter.fillFontsInfo(nullptr, 0, nullptr), 0);

    // Queued requests stay unanswered and are discarded.
    wchar_t *byFile = nullptr;
    wchar_t *byName = nullptr;
    getter.setResolveLocalNames(true);
    getter.addNameByFile(L"arial.ttf", &byFile);
    getter.addGlobalToLocal(0x100, L"Arial", &byName);
    EXPECT_EQ(getter.getLocalNameByGlobalName(L"Arial", 0x100, out, 64), 0);
    getter.resolveLocalNames();
    EXPECT_EQ(byFile, nullptr);
    EXPECT_EQ(byName, nullptr);
    getter.resolveLocalNames(); // nothing pending any more
}

TEST(CTTFInfoGetter, StyleNumbersPackWeightItalicPitchAndCharacterSet)
{
    const std::uint32_t style = CTTFInfoGetter::styleNumByFontParams(700, true, 0x22, 0);
    EXPECT_EQ(style & 0xFFu, 0x22u);
    EXPECT_EQ(style & (kTtfStyleBold | kTtfStyleItalic), kTtfStyleBold | kTtfStyleItalic);
    int weight = 0, italic = 0, pitch = 0, charSet = -1;
    CTTFInfoGetter::fontParamsByStyleNum(weight, italic, pitch, charSet, style);
    EXPECT_EQ(weight, 700);
    EXPECT_EQ(italic, 255);
    EXPECT_EQ(pitch, 0x22);
    EXPECT_EQ(charSet, 0);

    // Bold begins above 500.
    EXPECT_EQ(CTTFInfoGetter::styleNumByFontParams(500, false, 0, 128), 0x8000u);
    CTTFInfoGetter::fontParamsByStyleNum(weight, italic, pitch, charSet, 0x8000u);
    EXPECT_EQ(weight, 400);
    EXPECT_EQ(italic, 0);
    EXPECT_EQ(charSet, 128);
}

TEST(CTTFInfoGetter, CodePagesOfCharacterSets)
{
    struct Case
    {
        int charSet;
        int codePage;
    };

    // 129, 186 and 238 come from system code pages but have no code page of their own.
    const Case cases[] = {{128, 932},  {130, 1361}, {134, 936},  {136, 950},  {161, 1253},
                          {162, 1254}, {177, 1255}, {178, 1256}, {204, 1251}, {222, 874},
                          {129, 0},    {186, 0},    {238, 0},    {0, 0},      {1, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(GetCodePageByCharset(c.charSet), c.codePage) << c.charSet;
    // The system code page is 0 here, which has no character set.
    EXPECT_EQ(GetSystemCharSet(), 0);
}

TEST(CTTFInfoGetter, ExtensionsAreReplacedOnlyInTheLastComponent)
{
    struct Case
    {
        const wchar_t *path;
        const wchar_t *ext;
        const wchar_t *expected;
    };

    const Case cases[] = {
            {L"/fonts.d/arial", L"ttf", L"/fonts.d/arial.ttf"},
            {L"C:\\fonts.d\\arial", L".ttf", L"C:\\fonts.d\\arial.ttf"},
            {L"/f/arial.ttc", L"ttf", L"/f/arial.ttf"},
            {L"/f/arial.ttf", L"", L"/f/arial"},
            {L"arial", L"", L"arial"},
    };
    for (const Case &c : cases) {
        wchar_t buffer[64];
        std::wcscpy(buffer, c.path);
        EXPECT_TRUE(pv_setext(buffer, 64, c.ext));
        EXPECT_STREQ(buffer, c.expected);
    }

    // "arial" and ".ttf" need ten places with the terminator.
    wchar_t small[10] = L"arial";
    EXPECT_FALSE(pv_setext(small, 9, L"ttf"));
    EXPECT_STREQ(small, L"arial");
    EXPECT_TRUE(pv_setext(small, 10, L"ttf"));
    EXPECT_STREQ(small, L"arial.ttf");

    wchar_t name[16] = L"untouched";
    EXPECT_EQ(CTTFInfoGetter::makeFontFileName(L"Arial", name, 16), 1);
    EXPECT_STREQ(name, L"Arial.ttf");
    EXPECT_EQ(CTTFInfoGetter::makeFontFileName(L"Arial", name, 9), 0);
    EXPECT_STREQ(name, L"Arial.ttf");
}

TEST(CTTFInfoGetter, EnglishFamilyNamesComeFromTheirRecordsWithinTheTable)
{
    using namespace PvDbTrueTypeNameFuzz;

    struct Record
    {
        std::uint16_t platform, encoding, language, nameId;
        std::string bytes;
        std::uint32_t offset; // where the text is said to be; 0xFFFF: where it is put
    };

    const std::vector<Record> records = {
            {3, 1, 1033, 2, utf16be(L"Bold"), 0xFFFF},        // a subfamily
            {3, 1, 2052, 1, utf16be(L"Other"), 0xFFFF},       // another language
            {1, 0, 0, 1, "Mac", 0xFFFF},                      // another platform
            {3, 1, 1033, 1, utf16be(L"Sans"), 0xFFFF},        // the English family
            {3, 1, 1033, 1, utf16be(L"Far"), 0xF000},         // its text lies past the table
            {3, 1, 1033, 1, utf16be(L"A\U0001D400"), 0xFFFF}, // a surrogate pair
    };
    std::string table;
    put16(table, 0);
    put16(table, static_cast<std::uint32_t>(records.size()));
    put16(table, 6 + 12 * static_cast<std::uint32_t>(records.size()));
    std::string strings;
    for (const Record &r : records) {
        put16(table, r.platform);
        put16(table, r.encoding);
        put16(table, r.language);
        put16(table, r.nameId);
        put16(table, static_cast<std::uint32_t>(r.bytes.size()));
        put16(table, r.offset == 0xFFFF ? static_cast<std::uint32_t>(strings.size()) : r.offset);
        strings += r.bytes;
    }
    table += strings;
    const auto *bytes = reinterpret_cast<const unsigned char *>(table.data());
    EXPECT_EQ(ttfEnglishFamilyNames(bytes, table.size()),
              (std::vector<std::wstring>{L"Sans", L"A\U0001D400"}));

    // A count beyond the records present reads no record past the table; a table cut inside
    // the texts loses the names it no longer holds.
    std::string overcounted = table;
    overcounted[3] = static_cast<char>(200);
    EXPECT_EQ(ttfEnglishFamilyNames(reinterpret_cast<const unsigned char *>(overcounted.data()),
                                    overcounted.size()),
              (std::vector<std::wstring>{L"Sans", L"A\U0001D400"}));
    EXPECT_EQ(ttfEnglishFamilyNames(bytes, table.size() - 1), (std::vector<std::wstring>{L"Sans"}));
    EXPECT_TRUE(ttfEnglishFamilyNames(bytes, 5).empty());
    EXPECT_TRUE(ttfEnglishFamilyNames(nullptr, 64).empty());
}
