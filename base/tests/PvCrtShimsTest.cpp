/*
 * Tests the replacements for Windows and its C runtime functions: text conversion, bounded copies,
 * formatting, number parsing, paths, files and the environment. Small wrappers turn the va_list
 * functions into variadic calls, and marker characters around destinations reveal writes past
 * their size. The conversions return counts without the terminator and -1 on failure, they depend
 * on no process locale, and file names reach the system as UTF-8. The fuzz replay hands its data
 * to pvFuzzCodePage, which aborts on a mismatch. The test that changes the working folder puts it
 * back.
 */
#include "PvCrtShims.h"

#include "PvCodePageFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// "é𝄞" as UTF-8: a 2-byte and a 4-byte sequence.
const char kUtf8Text[] = "a\xC3\xA9\xF0\x9D\x84\x9E";
// Three characters here, seven bytes in UTF-8 (1 + 2 + 4); the tests below expect exactly these
// counts, which needs a wchar_t wide enough for U+1D11E.
const wchar_t kWideText[] = L"a\u00E9\U0001D11E";

std::string currentCtype()
{
    // A null locale only queries. The returned text belongs to the C library and can be
    // overwritten by a later call, so it is copied.
    return std::setlocale(LC_CTYPE, nullptr);
}

int callVswprintfS(wchar_t *dest, std::size_t size, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vswprintf_s(dest, size, format, args);
    va_end(args);
    return n;
}

int callVscwprintf(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = _vscwprintf(format, args);
    va_end(args);
    return n;
}

int callVscprintf(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = _vscprintf(format, args);
    va_end(args);
    return n;
}

} // namespace

TEST(PvCrtShims, LocaleQueriesAreFixedStubs)
{
    EXPECT_EQ(GetACP(), 0u);
    wchar_t buf[4] = {L'x', 0, 0, 0};
    EXPECT_EQ(GetLocaleInfo(0, 0, buf, 4), 0);
    EXPECT_EQ(LCMapStringW(0, 0, L"abc", 3, buf, 4), 0);
    EXPECT_EQ(buf[0], L'x'); // nothing written
    EXPECT_EQ(GetThreadLocale() | GetSystemDefaultLCID() | GetUserDefaultLCID(), 0u);
    EXPECT_TRUE(SetThreadLocale(1033));
    // The process's multibyte code page is UTF-8: no lead bytes.
    EXPECT_FALSE(IsDBCSLeadByte(0x81) || isleadbyte(0x81) || _ismbblead(0x81) || _ismbbtrail(0x40));
    // Starts at 7 to show that the call really writes the 0.
    WORD type = 7;
    EXPECT_TRUE(GetStringTypeExW(0, 1, L"a", 1, &type));
    EXPECT_EQ(type, 0);
}

// The process never sets its locale, so the C library's own multibyte functions would see
// the "C" locale and refuse anything past ASCII; the shims must convert UTF-8 regardless.
TEST(PvCrtShims, ConversionsHandleUtf8InTheCLocale)
{
    const std::string before = currentCtype();
    wchar_t wide[8];
    // Length -1 reads up to the terminator and writes one, but the count of 3 leaves it out, where
    // the Windows function would include it.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kUtf8Text, -1, wide, 8), 3);
    EXPECT_STREQ(wide, kWideText);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kUtf8Text, -1, nullptr, 0), 3);

    char bytes[16];
    BOOL usedDefault = TRUE;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, kWideText, -1, bytes, 16, "?", &usedDefault), 7);
    EXPECT_STREQ(bytes, kUtf8Text);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, kWideText, -1, nullptr, 0, nullptr, nullptr), 7);

    EXPECT_EQ(pvWideToUtf8(kWideText), kUtf8Text);
    EXPECT_EQ(pvUtf8ToWide(kUtf8Text), kWideText);
    // The helper replaces a bad byte with U+FFFD, where MultiByteToWideChar with page 0 would
    // fail. The literal is split because \xFFb would be read as a single hex escape.
    EXPECT_EQ(pvUtf8ToWide("a\xFF"
                           "b"),
              L"a\uFFFDb");
    EXPECT_EQ(currentCtype(), before);
}

TEST(PvCrtShims, ConversionsStayWithinTheirLimits)
{
    // A source length bounds the bytes read: this array has no terminator.
    const char unterminated[3] = {'a', 'b', 'c'};
    wchar_t wide[8];
    EXPECT_EQ(MultiByteToWideChar(0, 0, unterminated, 3, wide, 8), 3);
    EXPECT_STREQ(wide, L"abc");

    // The destination bounds the characters written; the next slot stays untouched.
    wchar_t small[3] = {L'#', L'#', L'#'};
    // Too little room is no failure: the text is cut and the count says how many characters were
    // written.
    EXPECT_EQ(MultiByteToWideChar(0, 0, "abcdef", -1, small, 2), 2);
    EXPECT_EQ(small[0], L'a');
    EXPECT_EQ(small[2], L'#');

    // A character whose bytes do not all fit is not split.
    char bytes[4] = {'#', '#', '#', '#'};
    // The a takes one of the two bytes and the next character needs two, so the copy stops at 1
    // and the spare byte takes the terminator.
    EXPECT_EQ(WideCharToMultiByte(0, 0, L"a\u00E9", -1, bytes, 2, nullptr, nullptr), 1);
    EXPECT_EQ(bytes[0], 'a');
    EXPECT_EQ(bytes[1], '\0');
    EXPECT_EQ(bytes[2], '#');
}

// Drawings of the older formats store text in a Windows code page; these convert through the
// code page's table both ways, double-byte characters included.
TEST(PvCrtShims, ConversionsFollowTheCodePage)
{
    // Bytes and characters differ in number for double-byte text: a C4 E3 is three bytes in page
    // 936 but two characters. Each row must survive the trip in both directions.
    const struct
    {
        const char *name;
        UINT codePage;
        std::string bytes;
        std::wstring text;
    } cases[] = {
            {"latin", 1252, "caf\xE9 \x80", L"caf\u00E9 \u20AC"},
            {"cyrillic", 1251, "\xC0\xFF", L"\u0410\u044F"},
            {"simplified chinese", 936, "a\xC4\xE3", L"a\u4F60"},
            {"japanese with half-width katakana", 932, "\x82\xA0\xB1", L"\u3042\uFF71"},
            {"dos cyrillic", 866, "\x80", L"\u0410"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t wide[16] = {};
        const int n = MultiByteToWideChar(c.codePage, 0, c.bytes.c_str(), -1, wide, 16);
        // A failed call returns -1, which must not become a huge string length.
        EXPECT_EQ(std::wstring(wide, n > 0 ? n : 0), c.text);
        EXPECT_EQ(MultiByteToWideChar(c.codePage, 0, c.bytes.c_str(), -1, nullptr, 0), n);

        char bytes[16] = {};
        BOOL usedDefault = TRUE;
        const int m = WideCharToMultiByte(c.codePage, 0, c.text.c_str(), -1, bytes, 16, nullptr,
                                          &usedDefault);
        EXPECT_EQ(std::string(bytes, m > 0 ? m : 0), c.bytes);
        EXPECT_FALSE(usedDefault);
    }

    // A character the code page lacks becomes the default character.
    char bytes[8] = {};
    BOOL usedDefault = FALSE;
    // U+4F60 is one character, so one # replaces it and the count stays 2; the flag reports that a
    // replacement took place.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, L"a\u4F60", -1, bytes, 8, "#", &usedDefault), 2);
    EXPECT_STREQ(bytes, "a#");
    EXPECT_TRUE(usedDefault);

    // A double-byte character is never split, neither by the source length nor the room left.
    wchar_t wide[4] = {L'#', L'#', L'#', L'#'};
    // The length of 1 hides the trail byte even though it follows in memory.
    EXPECT_EQ(MultiByteToWideChar(936, 0, "\xC4\xE3", 1, wide, 4), 1);
    EXPECT_EQ(wide[0], 0xC4); // a lead byte without its trail stands for itself

    // Asked to refuse invalid characters, a byte that starts no character fails the whole
    // conversion, while valid text converts as before.
    const struct
    {
        UINT codePage;
        const char *bytes;
    } invalid[] = {{936, "a\xC4"}, {932, "\x82\x20"}, {932, "\xA0"}, {949, "\xFF"}};

    for (const auto &c : invalid) {
        SCOPED_TRACE(c.codePage);
        // Without the flag the same bytes still convert, so the -1 on the next line is due to the
        // flag alone.
        EXPECT_GT(MultiByteToWideChar(c.codePage, 0, c.bytes, -1, nullptr, 0), 0);
        EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes, -1, wide, 4), -1);
    }
    EXPECT_EQ(MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, "a\xC4\xE3", -1, wide, 4), 2);
    EXPECT_EQ(wide[1], L'\u4F60');
    // 0x80 is the euro sign in page 1252, so the strict mode accepts it.
    EXPECT_EQ(MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, "\x80", -1, wide, 4), 1);
    char two[2] = {'#', '#'};
    EXPECT_EQ(WideCharToMultiByte(936, 0, L"a\u4F60", -1, two, 2, nullptr, nullptr), 1);
    EXPECT_EQ(two[0], 'a');

    // Lead bytes and known code pages.
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x81) && IsDBCSLeadByteEx(932, 0xE0)
                && IsDBCSLeadByteEx(936, 0xC4) && IsDBCSLeadByteEx(949, 0xB0)
                && IsDBCSLeadByteEx(950, 0xA4));
    // In page 932 the bytes 0xA1 to 0xDF are single characters between two lead-byte ranges, and
    // the 0xC3 of UTF-8 does not count as a double-byte lead.
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA1) || IsDBCSLeadByteEx(932, 0x41)
                 || IsDBCSLeadByteEx(1252, 0x81) || IsDBCSLeadByteEx(65001, 0xC3));
    for (UINT cp : {437u, 866u, 874u, 932u, 936u, 949u, 950u, 1250u, 1252u, 1258u, 1361u, 65001u})
        EXPECT_TRUE(IsValidCodePage(cp)) << cp;
    // 0 is refused here although the conversions accept it as CP_ACP.
    for (UINT cp : {0u, 1200u, 12345u})
        EXPECT_FALSE(IsValidCodePage(cp)) << cp;

    // An unknown code page converts nothing.
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "abc", -1, wide, 4), -1);
    EXPECT_EQ(WideCharToMultiByte(12345, 0, L"abc", -1, bytes, 8, nullptr, nullptr), -1);
}

// Every seed of the code-page fuzz harness runs through its driver, plus hostile shapes: lone
// lead bytes, escapes cut short, every byte value in every code page.
TEST(PvCrtShims, CodePageFuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PV_TEST_SOURCE_DIR) / ".." / "fuzz" / "corpus" / "code-page";
    int seeds = 0;
    for (const auto &entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        // The driver aborts the whole process on a mismatch; its return value is 0 in every other
        // case.
        EXPECT_EQ(pvFuzzCodePage(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    // Keeps an empty seed folder from passing unnoticed.
    EXPECT_GE(seeds, 5);

    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // The selector picks from both tables of the driver: 0x35 is 53, and 53 % 17 = 2 gives page
    // 850, while its high half 3 gives CPID_ANSI_1251. Running through 256 values reaches every
    // entry of both.
    for (int selector = 0; selector < 256; ++selector) {
        const std::string data = std::string(1, static_cast<char>(selector)) + all;
        pvFuzzCodePage(reinterpret_cast<const uint8_t *>(data.data()), data.size());
        // An escape with only two hex digits, then a lead byte with nothing after it.
        const std::string cut = std::string(1, static_cast<char>(selector)) + "a\\U+00\x81";
        pvFuzzCodePage(reinterpret_cast<const uint8_t *>(cut.data()), cut.size());
    }
}

TEST(PvCrtShims, MalformedTextIsAnError)
{
    struct Case
    {
        const char *name;
        const char *text;
        int length;
    };

    // Each row fails for its own reason: C0 AF would spell the slash 0x2F in two bytes, ED A0 80
    // decodes to U+D800, and F4 90 80 80 to 0x110000, one past the last code point.
    const Case cases[] = {
            {"lone continuation byte", "a\x80", -1},
            {"overlong slash", "\xC0\xAF", -1},
            {"encoded surrogate", "\xED\xA0\x80", -1},
            {"past U+10FFFF", "\xF4\x90\x80\x80", -1},
            {"sequence cut by a NUL", "\xE2\x82", -1},
            {"sequence cut by the length", "\xC3\xA9", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        wchar_t wide[8];
        // In UTF-8 a cut sequence fails even without MB_ERR_INVALID_CHARS; a lone lead byte in
        // page 936 stands for itself instead.
        EXPECT_EQ(MultiByteToWideChar(0, 0, c.text, c.length, wide, 8), -1);
    }
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    char bytes[8];
    EXPECT_EQ(WideCharToMultiByte(0, 0, surrogate, -1, bytes, 8, nullptr, nullptr), -1);
    EXPECT_EQ(MultiByteToWideChar(0, 0, nullptr, -1, nullptr, 0), -1);
}

TEST(PvCrtShims, ProbingFormatters)
{
    // The wide counter includes the terminator, the narrow one does not: abc gives 4, while 12-ab
    // gives 5.
    EXPECT_EQ(callVscwprintf(L"abc"), 4);
    EXPECT_EQ(callVscprintf("%d-%s", 12, "ab"), 5);

    wchar_t buf[3];
    // Room for 3 means two characters and the terminator; the text is cut and the written length
    // returned.
    EXPECT_EQ(callVswprintfS(buf, 3, L"%ls", L"abcdef"), 2);
    EXPECT_STREQ(buf, L"ab");
    wchar_t roomy[16];
    EXPECT_EQ(callVswprintfS(roomy, 16, L"%d", -42), 3);
    EXPECT_STREQ(roomy, L"-42");

    // Longer than the first scratch buffer: probing goes on to the next size.
    std::wstring out(3000, L'#');
    // swprintf gets no size here, so the destination must hold the text and its terminator, 2500 +
    // 1 slots. The untouched # at 2501 shows that nothing more is copied.
    EXPECT_EQ(swprintf(&out[0], L"%2500d", 7), 2500);
    EXPECT_EQ(out[2499], L'7');
    EXPECT_EQ(out[2500], L'\0');
    EXPECT_EQ(out[2501], L'#');

    // Past the last probe: -1 and the destination left as it was.
    wchar_t keep[4] = L"old";
    EXPECT_EQ(callVscwprintf(L"%600000d", 1), -1);
    EXPECT_EQ(swprintf(keep, L"%600000d", 1), -1);
    EXPECT_EQ(callVswprintfS(keep, 4, L"%600000d", 1), -1);
    EXPECT_STREQ(keep, L"old");
    EXPECT_EQ(wsprintf(keep, L"%ls", L"ab"), 2);
    EXPECT_STREQ(keep, L"ab");
}

TEST(PvCrtShims, NumbersToTextAndBack)
{
    struct IntCase
    {
        const wchar_t *text;
        int value;
    };

    // Parsing skips leading spaces, takes one sign and stops at the first non-digit; no digits or
    // a null text give 0, and values outside int stick at its limits.
    const IntCase ints[] = {
            {L"  -12x", -12},
            {L"", 0},
            {L"x1", 0},
            {L"+7", 7},
            {L"99999999999", INT_MAX},
            {L"-99999999999", INT_MIN},
            {nullptr, 0},
    };
    for (const IntCase &c : ints) {
        SCOPED_TRACE(c.text ? c.text : L"(null)");
        EXPECT_EQ(_wtoi(c.text), c.value);
    }
    EXPECT_EQ(_wtol(L"12"), 12);
    EXPECT_EQ(_wtoi64(L"-5"), -5);
    EXPECT_EQ(_wtoi64(L"9000000000"), 9000000000LL);
    EXPECT_EQ(_wtof(L"0.1"), 0.1); // double, not single precision
    EXPECT_EQ(_wtof(L"2.5e3x"), 2500.0);

    wchar_t wide[32];
    EXPECT_STREQ(_ltow(-5, wide, 10), L"-5");
    EXPECT_STREQ(_itow(123, wide, 16), L"123"); // the radix is ignored
    EXPECT_STREQ(_ui64tow(18446744073709551615ULL, wide, 10), L"18446744073709551615");
    char narrow[32];
    EXPECT_STREQ(_i64toa(-9000000000LL, narrow, 10), "-9000000000");
    EXPECT_STREQ(_itoa(-1, narrow, 10), "-1");

    wchar_t small[4];
    // -42 and its terminator fill the 4 slots exactly; -420 needs 5, so it fails and leaves an
    // empty string rather than a cut number.
    EXPECT_EQ(_itow_s(-42, small, 4, 10), 3);
    EXPECT_STREQ(small, L"-42");
    EXPECT_EQ(_itow_s(-420, small, 4, 10), -1);
    EXPECT_STREQ(small, L"");

    int dec = 0, sign = 0;
    // The digits come without a point: 3.75 to one decimal is 3.8, so the text is 38 and dec = 1
    // puts the point after the first digit.
    EXPECT_STREQ(_fcvt(3.75, 1, &dec, &sign), "38");
    EXPECT_EQ(dec, 1);
}

namespace {

// A destination followed by a guard, to see that a copy never runs past its size.
struct Guarded
{
    wchar_t buf[4];
    // Lies directly behind buf, so the first character written past the end lands here.
    wchar_t guard[4];
};

// No terminator is left in either array, so one found later was written by the copy under test.
void fill(Guarded &g)
{
    for (wchar_t &c : g.buf)
        c = L'#';
    for (wchar_t &c : g.guard)
        c = L'G';
}

bool guardIntact(const Guarded &g)
{
    for (wchar_t c : g.guard) {
        if (c != L'G')
            return false;
    }
    return true;
}

} // namespace

TEST(PvCrtShims, BoundedCopiesBoundTerminateAndReport)
{
    struct Case
    {
        const char *name;
        // Lambdas without captures convert to this plain pointer, and each passes 4, the size of
        // Guarded::buf.
        errno_t (*copy)(wchar_t *, const wchar_t *);
        const wchar_t *src;
        errno_t result;
        const wchar_t *text;
    };

    // What counts is the smaller of count and source length, plus a terminator: ab with 100 needs
    // 3 slots and fits, abcdefgh with 6 needs 7 and gives ERANGE and an empty string. Only
    // _TRUNCATE cuts the text to the room there is, and STRUNCATE reports it.
    const Case cases[] = {
            {"wcscpy_s fits", [](wchar_t *d, const wchar_t *s) { return wcscpy_s(d, 4, s); },
             L"abc", 0, L"abc"},
            {"wcscpy_s too long", [](wchar_t *d, const wchar_t *s) { return wcscpy_s(d, 4, s); },
             L"abcdefgh", ERANGE, L""},
            {"wcscpy_s null source",
             [](wchar_t *d, const wchar_t *) { return wcscpy_s(d, 4, nullptr); }, L"", EINVAL, L""},
            {"wcsncpy_s count below length",
             [](wchar_t *d, const wchar_t *s) { return wcsncpy_s(d, 4, s, 2); }, L"abcdefgh", 0,
             L"ab"},
            {"wcsncpy_s count above length",
             [](wchar_t *d, const wchar_t *s) { return wcsncpy_s(d, 4, s, 100); }, L"ab", 0, L"ab"},
            {"wcsncpy_s count too big for the buffer",
             [](wchar_t *d, const wchar_t *s) { return wcsncpy_s(d, 4, s, 6); }, L"abcdefgh",
             ERANGE, L""},
            {"wcsncpy_s truncate",
             [](wchar_t *d, const wchar_t *s) { return wcsncpy_s(d, 4, s, _TRUNCATE); },
             L"abcdefgh", STRUNCATE, L"abc"},
            {"wcsncpy_s truncate fits",
             [](wchar_t *d, const wchar_t *s) { return wcsncpy_s(d, 4, s, _TRUNCATE); }, L"abc", 0,
             L"abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Guarded g;
        fill(g);
        EXPECT_EQ(c.copy(g.buf, c.src), c.result);
        EXPECT_STREQ(g.buf, c.text);
        EXPECT_TRUE(guardIntact(g));
    }

    // The array forms take the size from the type.
    Guarded g;
    fill(g);
    EXPECT_EQ(wcscpy_s(g.buf, L"abcd"), ERANGE);
    EXPECT_TRUE(guardIntact(g));
    EXPECT_EQ(wcsncpy_s(g.buf, L"abcd", 3), 0);
    EXPECT_STREQ(g.buf, L"abc");
    EXPECT_EQ(wcscpy_s(nullptr, 4, L"a"), EINVAL);
}

TEST(PvCrtShims, MemoryCopies)
{
    char bytes[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(memcpy_s(bytes, 4, nullptr, 0), 0);
    EXPECT_EQ(bytes[0], 'x'); // count 0 leaves the destination as it was
    // A count above the size copies nothing and clears the whole destination.
    EXPECT_EQ(memcpy_s(bytes, 4, "abcdef", 6), -1);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0", 4), 0);
    EXPECT_EQ(memcpy_s(bytes, 4, "ab", 2), 0);
    EXPECT_EQ(bytes[1], 'b');
    EXPECT_EQ(memcpy_s(nullptr, 4, "ab", 2), -1);

    wchar_t wide[4] = {L'x', L'x', L'x', L'x'};
    EXPECT_EQ(wmemcpy_s(wide, 4, L"abcdef", 2), 0);
    EXPECT_STREQ(wide, L"ab");
    // The rest of the buffer is cleared as well; this slot held x before.
    EXPECT_EQ(wide[3], L'\0');
    // A count above the buffer size is accepted as long as the text itself fits: ab needs 3 of the
    // 4 slots.
    EXPECT_EQ(wmemcpy_s(wide, 4, L"ab", 10), 0); // stops at the source's end
    EXPECT_STREQ(wide, L"ab");
    EXPECT_EQ(wmemcpy_s(wide, 4, L"abcdef", 4), -1); // no room for the terminator
    EXPECT_STREQ(wide, L"");
    EXPECT_EQ(wmemcpy_s(wide, 4, nullptr, 2), -1);
    EXPECT_EQ(wmemcpy_s(wide, 4, L"a", 0), 0);
}

TEST(PvCrtShims, MakePathJoinsWhatSplitPathSplits)
{
    struct Case
    {
        const char *what;
        const wchar_t *drive, *dir, *name, *ext, *path;
    };

    // A separator, a colon or a dot is added where the part lacks it. A folder ending in a
    // backslash counts as ended, so no slash is put between it and the name.
    const Case cases[] = {
            {"folder keeps its separator", nullptr, L"/a/b/", L"c", L"dwg", L"/a/b/c.dwg"},
            {"folder gets one", nullptr, L"/a/b", L"c", L".dwg", L"/a/b/c.dwg"},
            {"backslash folder", L"", L"a\\", L"c", nullptr, L"a\\c"},
            {"drive gets its colon", L"c", L"/x", nullptr, nullptr, L"c:/x/"},
            {"folder alone", nullptr, L"/docs/", L"", L"", L"/docs/"},
            {"nothing", nullptr, nullptr, nullptr, nullptr, L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        wchar_t path[260] = L"old";
        _wmakepath(path, c.drive, c.dir, c.name, c.ext);
        EXPECT_STREQ(path, c.path);
    }

    // A path that would not fit the caller's 260 characters is not cut into another name.
    const std::wstring longFolder(300, L'd');
    // Larger than 260 on purpose: the folder, a separator and f make 302 characters, which would
    // fit here, but the function knows only its fixed limit.
    wchar_t path[400] = L"old";
    _wmakepath(path, nullptr, longFolder.c_str(), L"f", nullptr);
    EXPECT_STREQ(path, L"");
    _wmakepath(nullptr, nullptr, L"/a/", L"b", nullptr); // no buffer: nothing happens
}

TEST(PvCrtShims, SplitPath)
{
    struct Case
    {
        const wchar_t *path, *dir, *name, *ext;
    };

    // The extension comes back without its dot, which _wmakepath adds again. Only the last dot
    // after the last separator counts: x.tar.gz gives x.tar and gz, and /a.b/c has no extension.
    const Case cases[] = {
            {L"/a/b.dwg", L"/a/", L"b", L"dwg"}, {L"/a/.x", L"/a/", L"", L"x"},
            {L"plain", L"", L"plain", L""},      {L"/a.b/c", L"/a.b/", L"c", L""},
            {L"x.tar.gz", L"", L"x.tar", L"gz"}, {L"/dir/", L"/dir/", L"", L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // drive starts as a question mark, so the empty result shows that it is written.
        wchar_t drive[8] = L"?", dir[32], name[32], ext[32];
        _wsplitpath(c.path, drive, dir, name, ext);
        EXPECT_STREQ(drive, L"");
        EXPECT_STREQ(dir, c.dir);
        EXPECT_STREQ(name, c.name);
        EXPECT_STREQ(ext, c.ext);
    }
    wchar_t dir[8] = L"old";
    // A null path clears the output that is given and skips the null ones.
    _wsplitpath(nullptr, nullptr, dir, nullptr, nullptr);
    EXPECT_STREQ(dir, L"");
    _wsplitpath(L"/a/b.c", nullptr, nullptr, nullptr, nullptr); // no outputs asked for
}

TEST(PvCrtShims, WideStrings)
{
    wchar_t text[] = L"ab\u00E9c";
    EXPECT_STREQ(_wcsupr(text), L"AB\u00C9C"); // beyond ASCII though the locale is "C"
    EXPECT_STREQ(_wcslwr(text), L"ab\u00E9c");
    EXPECT_STREQ(_wcsrev(text), L"c\u00E9ba");
    wchar_t one[] = L"x";
    EXPECT_STREQ(_wcsrev(one), L"x");
    wchar_t abc[] = L"abc";
    EXPECT_STREQ(CharUpper(abc), L"abc");
    EXPECT_STREQ(CharLower(abc), L"abc");
    EXPECT_EQ(_wcsnextc(L"C:"), static_cast<unsigned>(L'C'));
    EXPECT_EQ(_wcsninc(abc, 2), abc + 2);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(_wcscspn(L"abc;d", L";"), 3u);

    wchar_t part[8] = {L'a', L'b', 0, L'c', L'd', 0};
    EXPECT_EQ(_wcsupr_s(part, 8), 0);
    EXPECT_EQ(part[1], L'B');
    EXPECT_EQ(part[3], L'c'); // stops at the terminator

    // The tokenizer writes terminators into its text, so it needs arrays, not literals.
    wchar_t list[] = L"a;b;;c";
    EXPECT_STREQ(_wcstok(list, L";"), L"a");
    EXPECT_STREQ(_wcstok(nullptr, L";"), L"b");
    wchar_t other[] = L"x y";
    // The first list still had c to give, but a new text replaces the remembered position.
    EXPECT_STREQ(_wcstok(other, L" "), L"x"); // a new string restarts
    EXPECT_STREQ(_wcstok(nullptr, L" "), L"y");
    EXPECT_EQ(_wcstok(nullptr, L" "), nullptr);
}

TEST(PvCrtShims, CaseFoldingJoinsTheCasesOfACharacter)
{
    struct Case
    {
        const char *name;
        wchar_t a;
        wchar_t b;
    };

    // One case mapping is not enough: U+017F is lower case already and meets S only through upper
    // case, while U+212A is upper case already and meets k only through lower case.
    const Case cases[] = {
            {"ASCII", L'W', L'w'},
            {"Latin-1", L'\u00C4', L'\u00E4'},
            {"Cyrillic", L'\u0416', L'\u0436'},
            {"long s", L'\u017F', L'S'},
            {"final sigma", L'\u03C2', L'\u03A3'},
            {"titlecase digraph", L'\u01C5', L'\u01C4'},
            {"Kelvin sign", L'\u212A', L'k'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pvTowFold(c.a), pvTowFold(c.b));
    }
    EXPECT_NE(pvTowFold(L'a'), pvTowFold(L'b'));
    EXPECT_EQ(pvTowFold(L'\u6D01'), L'\u6D01'); // no case
    EXPECT_EQ(pvTowFold(L'_'), L'_');
}

TEST(PvCrtShims, ByteStrings)
{
    const unsigned char text[] = "abc";
    EXPECT_EQ(_mbsdec(text, text + 2), text + 1);
    // There is no character before the start, so the answer is null and not a pointer outside the
    // text.
    EXPECT_EQ(_mbsdec(text, text), nullptr);
    EXPECT_EQ(_mbsinc(text), text + 1);
    EXPECT_EQ(_mbslen(text), 3u);
    EXPECT_EQ(_mbsicmp(text, reinterpret_cast<const unsigned char *>("ABC")), 0);
    EXPECT_EQ(_mbsicoll(text, reinterpret_cast<const unsigned char *>("ABC")), 0);
    EXPECT_EQ(_mbsstr(text, reinterpret_cast<const unsigned char *>("bc")), text + 1);

    char mixed[] = "AbC\xC9";
    EXPECT_STREQ(_strlwr(mixed), "abc\xC9"); // a high byte is no negative index
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_TRUE(_ismbcspace(' '));
    EXPECT_FALSE(_ismbcspace(0x2020)); // outside the byte range: no class
}

TEST(PvCrtShims, FilesUseUtf8Names)
{
    const std::string before = currentCtype();
    const PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::wstring name = pvUtf8ToWide(dir.path().c_str()) + L"/\u00E9t\u00E9.txt";
    const std::string utf8Name = dir.path("\xC3\xA9t\xC3\xA9.txt");

    FILE *f = _wfopen(name.c_str(), L"w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Checked with the system's own call and separately written bytes, so a wrong conversion
    // cannot cancel itself out.
    EXPECT_EQ(access(utf8Name.c_str(), F_OK), 0); // the name on disk is UTF-8
    EXPECT_EQ(_waccess(name.c_str(), 0), 0);

    const std::wstring renamed = pvUtf8ToWide(dir.path().c_str()) + L"/\u00FC.txt";
    EXPECT_EQ(_wrename(name.c_str(), renamed.c_str()), 0);
    EXPECT_EQ(_waccess(name.c_str(), 0), -1);

    // An invalid pointer, never used as a file, to show that a failed open stores null.
    FILE *g = reinterpret_cast<FILE *>(1);
    EXPECT_EQ(_wfopen_s(&g, name.c_str(), L"r"), ENOENT);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(_wfopen_s(&g, renamed.c_str(), L"r"), 0);
    ASSERT_NE(g, nullptr);
    std::fclose(g);
    EXPECT_EQ(_wfopen_s(nullptr, renamed.c_str(), L"r"), EINVAL);

    EXPECT_EQ(currentCtype(), before); // no name conversion switched the locale
}

// The current folder comes back whole or not at all: a folder cut to fit the buffer would name
// another folder.
TEST(PvCrtShims, CurrentFolderFitsItsBufferOrIsRefused)
{
    const PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path("\xC3\xA9t\xC3\xA9");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    // Without a buffer getcwd allocates the text, which is freed at the end. It is the way back:
    // the working folder belongs to the whole process and later tests would inherit the change.
    char *before = ::getcwd(nullptr, 0);
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    // The folder as the system reports it (the temporary root may be a link).
    char *real = ::getcwd(nullptr, 0);
    const std::wstring expected = pvUtf8ToWide(real);
    std::free(real);
    // Counts wide characters, terminator included; one less must be refused.
    const int fits = int(expected.size()) + 1;

    std::vector<wchar_t> buffer(std::size_t(fits) + 4, L'#');
    EXPECT_EQ(_wgetcwd(buffer.data(), fits), buffer.data());
    EXPECT_EQ(std::wstring(buffer.data()), expected);
    EXPECT_NE(expected.find(L"/\u00E9t\u00E9"), std::wstring::npos);

    std::fill(buffer.begin(), buffer.end(), L'#');
    errno = 0;
    EXPECT_EQ(_wgetcwd(buffer.data(), fits - 1), nullptr);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(buffer[0], L'#'); // nothing written
    errno = 0;
    EXPECT_EQ(_wgetcwd(buffer.data(), 0), nullptr);
    EXPECT_EQ(errno, EINVAL);

    // Without a buffer one is made, at least as large as asked.
    wchar_t *made = _wgetcwd(nullptr, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::wstring(made), expected);
    std::free(made);
    made = _wgetcwd(nullptr, fits + 100);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::wstring(made), expected);
    std::free(made);

    EXPECT_EQ(::chdir(before), 0);
    std::free(before);
}

// A name longer than the old fixed 1024-byte buffer must reach the system whole: cut at
// 1023 bytes it would name the file that does exist here.
TEST(PvCrtShims, LongNamesAreNotCut)
{
    const PvTempDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string path = dir.path();
    // Each step adds 101 bytes and the loop ends between 903 and 1003, which leaves 19 to 119
    // bytes for the file name after its separator. That is at least one and below the usual limit
    // of 255 for a single name.
    while (path.size() < 1023 - 120) {
        path += "/" + std::string(100, 'd');
        std::filesystem::create_directory(path);
    }
    path += "/";
    path += std::string(1023 - path.size(), 'f');
    ASSERT_EQ(path.size(), 1023u);
    FILE *f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    const std::wstring wide = pvUtf8ToWide(path.c_str());
    EXPECT_EQ(_waccess(wide.c_str(), 0), 0);
    const std::wstring longer = wide + L"x";
    EXPECT_EQ(_waccess(longer.c_str(), 0), -1);
    EXPECT_EQ(_wfopen(longer.c_str(), L"r"), nullptr);
}

TEST(PvCrtShims, Environment)
{
    EXPECT_EQ(_wputenv(L"PV_CRT_SHIMS_TEST=gr\u00FC\u00DF"), 0);
    // Read with the C library's own getenv to see the stored bytes as UTF-8, before the wide query
    // converts them back.
    EXPECT_STREQ(std::getenv("PV_CRT_SHIMS_TEST"), "gr\xC3\xBC\xC3\x9F");
    wchar_t *value = _wgetenv(L"PV_CRT_SHIMS_TEST");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, L"gr\u00FC\u00DF");
    std::free(value); // the caller owns the copy
    EXPECT_EQ(_wgetenv(L"PV_CRT_SHIMS_TEST_UNSET"), nullptr);
    EXPECT_EQ(_wgetenv(nullptr), nullptr);
}
