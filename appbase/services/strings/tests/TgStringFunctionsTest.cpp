#include "TgStringFunctions.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

tm tgTestTime(int year, int month, int day, int hour, int minute, int second)
{
    tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    // Weekday and day of the year as the C library counts them, for the names and week numbers.
    tm copy = t;
    (void)mktime(&copy);
    t.tm_wday = copy.tm_wday;
    t.tm_yday = copy.tm_yday;
    return t;
}

std::string tgFormat(const char *format, const tm &t, size_t size = 256)
{
    std::string buffer(size, '#');
    const size_t n = pv_strftime(&buffer[0], size, format, &t);
    EXPECT_EQ(n, std::strlen(buffer.c_str())) << format;
    return buffer.substr(0, n);
}

} // namespace

TEST(TgStringFunctions, Comparison)
{
    const struct
    {
        const wchar_t *a;
        const wchar_t *b;
        int expected;
    } cases[] = {
            {L"abc", L"ABD", -1},
            {L"abc", L"ABC", 0},
            // Letters fold to upper case, so the underscore sorts after them.
            {L"a_", L"AB", 1},
            {L"ab", L"abc", -1},
            {L"abc", L"ab", 1},
            {L"", L"", 0},
            {L"\u00E9", L"\u00C9", 1},
            {L"[", L"a", 1},
    };

    for (const auto &c : cases) {
        EXPECT_EQ(Tg_stricmp(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(Tg_stricmp(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
    EXPECT_EQ(caseEq(L'a', L'A'), 0);
    EXPECT_EQ(caseEq(wchar_t(-1), L'A'), -1) << "values compare as signed";

    EXPECT_EQ(Tg_strnicmp(L"abcX", L"ABCY", 3), 0);
    EXPECT_EQ(Tg_strnicmp(L"abcX", L"ABCY", 4), -1);
    EXPECT_EQ(Tg_strnicmp(L"a", L"b", 0), 0);
    EXPECT_EQ(Tg_strnicmp(L"a", L"b", -5), 0);
    EXPECT_EQ(Tg_strnicmp(L"ab", L"AB", 10), 0) << "stops at the terminator";

    EXPECT_EQ(Tg_stricmpA("abc", "ABD"), -1);
    EXPECT_EQ(Tg_stricmpA("a_", "AB"), 1);
    // Bytes compare unsigned: 0xE9 sorts after every ASCII letter.
    EXPECT_EQ(Tg_stricmpA("\xE9", "z"), 1);
    EXPECT_EQ(Tg_stricmpA("Z", "\xE9"), -1);
    EXPECT_EQ(caseEqA('\xE9', 'Z'), 1);
    EXPECT_EQ(Tg_strnicmpA("abcX", "ABCY", 3), 0);
    EXPECT_EQ(Tg_strnicmpA("abcX", "ABCY", 4), -1);
    EXPECT_EQ(Tg_strnicmpA("x", "y", 0), 0);
}

TEST(TgStringFunctions, CaseOffsets)
{
    const struct
    {
        wchar_t ch;
        unsigned short toUpper;
        unsigned short toLower;
    } cases[] = {
            {L'a', 0xFFE0, 0},        {L'I', 0, 32},       {0x00E0, 0xFFE0, 0},
            {0x00FF, 121, 0},    // to U+0178
            {0x0178, 0, 0xFF87}, // to U+00FF
            {0x0250, 0, 0},      // no mapping yet in this edition of the tables
            {0x0130, 0, 0},      // left out: its lower case needs two characters
            {0x0131, 0, 0},      // left out: dotless i does not go to I
            {0x00B5, 0, 0},      // micro sign
            {0x01C5, 0, 0},      // titlecase letters map neither way
            {0x1F80, 0, 0},      // ypogegrammeni: upper case would be a titlecase letter
            {0x1F88, 0, 0xFFF8}, // its lower case is kept
            {0x2126, 0, 0},      // ohm sign
            {0x03A3, 0, 32},          {0x03C3, 0xFFE0, 0}, {0x03C2, 0, 0}, // final sigma
            {0x10A0, 0, 0x1C60}, // Georgian capital to U+2D00
            {0xFF41, 0xFFE0, 0}, // full-width a
            {wchar_t(0x10400), 0, 0}, {wchar_t(-1), 0, 0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(c.ch));
        EXPECT_EQ(getOffsetToUpper(c.ch), c.toUpper);
        EXPECT_EQ(getOffsetToLower(c.ch), c.toLower);
    }

    // The tables hold 846 and 873 mappings.
    int upper = 0;
    int lower = 0;
    for (wchar_t c = 0; c <= 0xFFFF; ++c) {
        upper += getOffsetToUpper(c) != 0;
        lower += getOffsetToLower(c) != 0;
    }
    EXPECT_EQ(upper, 846);
    EXPECT_EQ(lower, 873);
}

TEST(TgStringFunctions, CaseConversionAndReversal)
{
    wchar_t text[] = L"a\u00DF\u00FF\u01C6\u01C5z\u0430";
    EXPECT_EQ(Tg_strupr(text), text);
    EXPECT_STREQ(text, L"A\u00DF\u0178\u01C4\u01C5Z\u0410");
    EXPECT_EQ(Tg_strlwr(text), text);
    EXPECT_STREQ(text, L"a\u00DF\u00FF\u01C6\u01C5z\u0430");

    char bytes[] = "aZ\xE9q1";
    EXPECT_EQ(Tg_struprA(bytes), bytes);
    EXPECT_STREQ(bytes, "AZ\xE9Q1");
    EXPECT_EQ(Tg_strlwrA(bytes), bytes);
    EXPECT_STREQ(bytes, "az\xE9q1");

    wchar_t word[] = L"abc\u4E2D";
    EXPECT_STREQ(Tg_strrev(word), L"\u4E2D"
                                  L"cba");
    wchar_t none[] = L"";
    EXPECT_STREQ(Tg_strrev(none), L"");
    char narrow[] = "abcd";
    EXPECT_STREQ(Tg_strrevA(narrow), "dcba");

    // The hooks do nothing and return.
    TgAssert("x", "file", 1);
    TgAssert("x", "message", "file", 2);
    TgTrace(L"%ls %d", L"trace", 3);
}

TEST(TgStringFunctions, TimeConversions)
{
    // Tuesday 5 March 2024, 00:05:09: the 65th day of the year.
    const tm t = tgTestTime(2024, 3, 5, 0, 5, 9);
    const tm evening = tgTestTime(2024, 12, 31, 23, 7, 0);

    const struct
    {
        const char *format;
        const tm &time;
        const char *expected;
    } cases[] = {
            {"%#m/%#d/%Y", t, "3/5/2024"},
            {"%x", t, "3/5/2024"},
            {"%m/%d/%y", t, "03/05/24"},
            {"%D", t, "03/05/24"},
            {"%I:%M:%S %p", t, "12:05:09 AM"},
            {"%r", evening, "11:07:00 PM"},
            {"%a %A %b %h %B", t, "Tue Tuesday Mar Mar March"},
            {"%C", t, "Tue Mar  5 00:05:09 2024"},
            {"%c", t, "03/05/24 00:05:09"},
            {"%R|%T|%X", evening, "23:07|23:07:00|23:07:00"},
            {"%e|%k|%l", t, " 5|  |12"}, // hour 0 writes no digits, only the padding
            {"%j|%w|%U|%W", t, "065|2|09|10"},
            {"%j|%U|%W", evening, "366|52|53"},
            {"%#H:%#M", t, ":5"},
            {"%#j %#Y", t, "65 2024"},
            {"a%nb%tc", t, "a\nb\tc"},
            {"[%Z]", t, "[]"},
            {"100%", t, "100%"},
            {"%q", t, "%q"},
            {"%%d", t, "%05"},
            {"%#q", t, "%q"},
            {"%#", t, "%"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(tgFormat(c.format, c.time), c.expected);
    }

    tm copy = t;
    const std::string seconds = std::to_string(static_cast<long long>(mktime(&copy)));
    EXPECT_EQ(tgFormat("%s", t), seconds);
}

// The numbers are written digit by digit, so a locale with other digit grouping or names changes
// nothing.
TEST(TgStringFunctions, TimeFormatIgnoresTheLocale)
{
    const char *old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "");
    const tm t = tgTestTime(2024, 3, 5, 14, 30, 0);
    EXPECT_EQ(tgFormat("%A %B %Y %p", t), "Tuesday March 2024 PM");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(TgStringFunctions, TimeFormatFailures)
{
    const tm t = tgTestTime(2024, 3, 5, 12, 34, 56);

    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    // Eight characters and the terminator need nine units.
    EXPECT_EQ(pv_strftime(buffer, 8, "%H:%M:%S", &t), 0u);
    EXPECT_STREQ(buffer, "12:34:5") << "a failure still ends in a terminator";
    EXPECT_EQ(buffer[8], '#') << "nothing past the size";
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(pv_strftime(buffer, 9, "%H:%M:%S", &t), 8u);
    EXPECT_STREQ(buffer, "12:34:56");

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(pv_strftime(buffer, 0, "%H", &t), 0u);
    EXPECT_EQ(buffer[0], '#') << "size 0 writes nothing";
    EXPECT_EQ(pv_strftime(buffer, 1, "", &t), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(pv_strftime(buffer, 1, "x", &t), 0u);
    EXPECT_EQ(buffer[0], '\0');

    // A composite conversion shares the size of the whole call.
    EXPECT_EQ(pv_strftime(buffer, 9, "%T", &t), 8u);
    EXPECT_EQ(pv_strftime(buffer, 9, "x%T", &t), 0u);
    EXPECT_STREQ(buffer, "x12:34:5");

    tm bad = t;
    bad.tm_wday = 7;
    EXPECT_EQ(pv_strftime(buffer, sizeof buffer, "ab%a", &bad), 0u);
    EXPECT_STREQ(buffer, "ab");
    bad = t;
    bad.tm_mon = -1;
    EXPECT_EQ(pv_strftime(buffer, sizeof buffer, "%b", &bad), 0u);
    EXPECT_EQ(pv_strftime(buffer, sizeof buffer, "%C", &bad), 0u);
    EXPECT_EQ(pv_strftime(buffer, sizeof buffer, "%m", &bad), 2u) << "month 0 writes no digits";
    EXPECT_STREQ(buffer, "00");

    // The worker answers the size left, 0 on failure.
    char *out = buffer;
    size_t left = 5;
    EXPECT_EQ(pv_fmt(out, "%H", &t, left), 3u);
    EXPECT_EQ(out, buffer + 2);
    left = 2;
    out = buffer;
    EXPECT_EQ(pv_fmt(out, "%H", &t, left), 0u);
}
