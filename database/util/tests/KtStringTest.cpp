#include "KtString.h"

#include "KtStringImp.h"
#include "PvDbTestHost.h"
#include "PvKernel32.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdarg>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

using Kind = KtStringImp::Kind;

Kind kindOf(const KtString &s)
{
    return KtStringImp::kind(s);
}

std::wstring wide(const KtString &s)
{
    return s.kwszPtr();
}

std::string narrow(const KtString &s)
{
    const char *p = s.kszPtr();
    return p ? p : "<null>";
}

KtString formatV(KtString s, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    s.formatV(format, args);
    va_end(args);
    return s;
}

// Sets a locale for one scope and restores the previous one.
class KtStringLocale
{
public:
    explicit KtStringLocale(const char *name) : m_old(std::setlocale(LC_ALL, nullptr))
    {
        m_ok = std::setlocale(LC_ALL, name) != nullptr;
    }

    ~KtStringLocale() { std::setlocale(LC_ALL, m_old.c_str()); }

    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

} // namespace

TEST(KtString, ConstructionPicksKindAndInlineLimits)
{
    struct Case
    {
        const char *name;
        KtString value;
        Kind kind;
        int length;
    };

    const Case cases[] = {
            {"default", KtString(), KtStringImp::kEmpty, 0},
            {"null narrow", KtString(static_cast<const char *>(nullptr)), KtStringImp::kEmpty, 0},
            {"empty narrow", KtString(""), KtStringImp::kEmpty, 0},
            {"empty wide", KtString(L""), KtStringImp::kEmpty, 0},
            {"NUL narrow char", KtString('\0'), KtStringImp::kNarrowInline, 0},
            {"NUL wide char", KtString(L'\0'), KtStringImp::kWideInline, 0},
            {"14 bytes inline", KtString("abcdefghijklmn"), KtStringImp::kNarrowInline, 14},
            {"15 bytes on the heap", KtString("abcdefghijklmno"), KtStringImp::kNarrowHeap, 15},
            {"6 wide inline", KtString(L"abcdef"), KtStringImp::kWideInline, 6},
            {"7 wide on the heap", KtString(L"abcdefg"), KtStringImp::kWideHeap, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kindOf(c.value), c.kind);
        EXPECT_EQ(c.value.length(), c.length);
        EXPECT_EQ(c.value.isEmpty(), c.kind == KtStringImp::kEmpty);
    }
    EXPECT_STREQ(KtString("abcdefghijklmno").kszPtr(), "abcdefghijklmno");
    EXPECT_EQ(wide(KtString(L"abcdefg")), L"abcdefg");
}

TEST(KtString, NumberConstructor)
{
    EXPECT_EQ(narrow(KtString(3, 26)), "26");
    EXPECT_EQ(narrow(KtString(2, 4294967295u)), "4294967295");
    EXPECT_EQ(narrow(KtString(4, 26)), "1a");
    EXPECT_EQ(narrow(KtString(4, 0)), "0");
    EXPECT_EQ(narrow(KtString(3, 0)), "0");
    EXPECT_TRUE(KtString(9, 26).isEmpty());
    // Without a host there is no string module to read id 5 from.
    EXPECT_TRUE(KtString(1, 5).isEmpty());
}

TEST(KtString, HandleForms)
{
    const KtString s(KtDbHandle(0x1F));
    EXPECT_EQ(kindOf(s), KtStringImp::kWideInline);
    EXPECT_EQ(wide(s), L"1F");
    EXPECT_EQ(wide(KtString(KtDbHandle())), L"0");
    KtString t("old text on the heap");
    t.assign(KtDbHandle(~0ull));
    EXPECT_EQ(wide(t), L"FFFFFFFFFFFFFFFF");
}

TEST(KtString, FormsAreConvertedOnceAndCached)
{
    KtString s(L"abcdefg");
    EXPECT_STREQ(s.kszPtr(), "abcdefg");
    EXPECT_EQ(kindOf(s), KtStringImp::kBothForms);
    const wchar_t *w = s.kwszPtr();
    EXPECT_EQ(std::wstring(w), L"abcdefg");
    EXPECT_EQ(s.kwszPtr(), w);
    s.append(L'h');
    EXPECT_EQ(kindOf(s), KtStringImp::kWideHeap);
    EXPECT_EQ(wide(s), L"abcdefgh");

    KtString n("ab");
    EXPECT_EQ(wide(n), L"ab");
    EXPECT_EQ(kindOf(n), KtStringImp::kBothForms);
    EXPECT_STREQ(n.kszPtr(), "ab");

    // An inline wide text goes to the heap before its narrow form is made.
    KtString i(L"xy");
    EXPECT_STREQ(i.kszPtr(), "xy");
    EXPECT_EQ(kindOf(i), KtStringImp::kBothForms);
    EXPECT_EQ(wide(i), L"xy");
}

TEST(KtString, EscapesInNarrowText)
{
    // A, \U+00E9, B: nine bytes, three characters.
    KtString s("A\\U+00E9B");
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(wide(s), L"A\u00E9B");
    EXPECT_EQ(KtString("A\\U+00E").length(), 7);
    EXPECT_EQ(wide(KtString("caf\xE9 and a long tail")), L"caf\u00E9 and a long tail");
    EXPECT_EQ(wide(KtString("a backslash \\ alone")), L"a backslash \\ alone");
    EXPECT_EQ(KtString("\\M+10041").length(), 1);
    EXPECT_EQ(KtString("\\M+60041").length(), 8); // no code page 6
    // A narrow \M+ escape with an ASCII code decodes to that character.
    EXPECT_EQ(wide(KtString("\\M+10041")), L"A");
}

TEST(KtString, WideTextSurvivesTheNarrowFormInAnyLocale)
{
    for (const char *locale : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        KtStringLocale scope(locale);
        if (!scope.ok())
            continue;
        const KtString e(L"\u00E9");
        const char *n = e.kszPtr();
        ASSERT_NE(n, nullptr);
        EXPECT_STREQ(n, "\\U+00E9");
        EXPECT_EQ(wide(KtString(n)), L"\u00E9");
        // Beyond the basic plane too, as two escapes.
        const KtString g(L"\U0001F600x");
        EXPECT_EQ(wide(KtString(g.kszPtr())), L"\U0001F600x");
    }
}

TEST(KtString, AppendKeepsInlineWhileItFits)
{
    KtString s("abcdefghijkl");
    s.append("mn");
    EXPECT_EQ(kindOf(s), KtStringImp::kNarrowInline);
    EXPECT_EQ(narrow(s), "abcdefghijklmn");
    KtString t("abcdefghijkl");
    t.append("mno");
    EXPECT_EQ(kindOf(t), KtStringImp::kNarrowHeap);
    EXPECT_EQ(narrow(t), "abcdefghijklmno");
    t.append('p');
    EXPECT_EQ(narrow(t), "abcdefghijklmnop");

    KtString w(L"abc");
    w.append(L"def");
    EXPECT_EQ(kindOf(w), KtStringImp::kWideInline);
    w.append(L'g');
    EXPECT_EQ(kindOf(w), KtStringImp::kWideHeap);
    EXPECT_EQ(wide(w), L"abcdefg");

    // Null and NUL change nothing.
    w.append(static_cast<const char *>(nullptr));
    w.append(static_cast<const wchar_t *>(nullptr));
    w.append('\0');
    w.append(L'\0');
    w.append("");
    EXPECT_EQ(wide(w), L"abcdefg");
}

TEST(KtString, AppendAcrossForms)
{
    struct Case
    {
        const char *name;
        KtString base;
        KtString extra;
        std::wstring text;
        Kind kind;
    };

    KtString both("x\\U+00E9");
    (void)both.kwszPtr();
    const Case cases[] = {
            {"narrow + narrow string", KtString("a\\U+00E9"), KtString("b"), L"a\u00E9b",
             KtStringImp::kNarrowInline},
            {"wide + narrow string decodes escapes", KtString(L"a"), KtString("\\U+00E9"),
             L"a\u00E9", KtStringImp::kWideInline},
            {"narrow + wide string", KtString("a\\U+00E9"), KtString(L"\u00FC"), L"a\u00E9\u00FC",
             KtStringImp::kWideInline},
            {"both forms + narrow string", both, KtString("\\U+00FCyyyyyy"), L"x\u00E9\u00FCyyyyyy",
             KtStringImp::kWideHeap},
            {"empty + narrow string", KtString(), KtString("q"), L"q", KtStringImp::kNarrowInline},
            {"empty + wide string", KtString(), KtString(L"q"), L"q", KtStringImp::kWideInline},
            {"narrow + empty", KtString("q"), KtString(), L"q", KtStringImp::kNarrowInline},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtString s(c.base);
        if (std::strcmp(c.name, "both forms + narrow string") == 0) {
            s = both;
            s.assign(both.kszPtr()); // narrow-only copy ...
            (void)s.kwszPtr();       // ... given both forms again
            ASSERT_EQ(kindOf(s), KtStringImp::kBothForms);
        }
        s.append(c.extra);
        EXPECT_EQ(kindOf(s), c.kind);
        EXPECT_EQ(wide(s), c.text);
    }

    // Raw narrow text joins a wide form byte for byte: its escapes stay as written.
    KtString w(L"a");
    w.append("\\U+00E9");
    EXPECT_EQ(wide(w), L"a\\U+00E9");
    // ... and drops the wide form of a string holding both.
    KtString b("ab");
    (void)b.kwszPtr();
    b.append("c");
    EXPECT_EQ(kindOf(b), KtStringImp::kNarrowHeap);
    EXPECT_EQ(narrow(b), "abc");
}

TEST(KtString, AppendToItself)
{
    KtString n("abcdefghi");
    n.append(n);
    EXPECT_EQ(narrow(n), "abcdefghiabcdefghi");
    KtString w(L"abcd");
    w.append(w);
    EXPECT_EQ(wide(w), L"abcdabcd");
    w.append(w.kwszPtr());
    EXPECT_EQ(wide(w), L"abcdabcdabcdabcd");
    KtString b("xy");
    b.append(b.kszPtr());
    EXPECT_EQ(narrow(b), "xyxy");
    b.assign(b.kszPtr());
    EXPECT_EQ(narrow(b), "xyxy");
    KtString h("a long narrow text on the heap");
    h.assign(h.kwszPtr());
    EXPECT_EQ(wide(h), L"a long narrow text on the heap");
    EXPECT_EQ(kindOf(h), KtStringImp::kWideHeap);
}

TEST(KtString, CopyAndAssignOfBothForms)
{
    KtString both("abc");
    (void)both.kwszPtr();
    ASSERT_EQ(kindOf(both), KtStringImp::kBothForms);
    const KtString copied(both);
    EXPECT_EQ(kindOf(copied), KtStringImp::kNarrowInline);
    KtString assigned;
    assigned = both;
    EXPECT_EQ(kindOf(assigned), KtStringImp::kWideInline);
    EXPECT_EQ(wide(assigned), L"abc");

    KtString s;
    s.assign('x');
    EXPECT_EQ(kindOf(s), KtStringImp::kNarrowInline);
    s.assign('\0');
    EXPECT_EQ(kindOf(s), KtStringImp::kEmpty);
    s.assign(L'\0');
    EXPECT_EQ(kindOf(s), KtStringImp::kWideInline);
    s.setEmpty();
    EXPECT_TRUE(s.isEmpty());
}

TEST(KtString, ConcatAndPrecatLeaveTheStringAlone)
{
    const KtString ab(L"ab");
    EXPECT_EQ(wide(ab.concat(L'x')), L"abx");
    EXPECT_EQ(wide(ab), L"ab");
    EXPECT_EQ(wide(ab.concat("cd")), L"abcd");
    EXPECT_EQ(wide(ab.concat(KtString("\\U+00E9"))), L"ab\u00E9");
    EXPECT_EQ(wide(ab.precat(L'x')), L"xab");
    EXPECT_EQ(wide(ab.precat("0123456789")), L"0123456789ab");
    EXPECT_EQ(wide(ab.precat(L"z")), L"zab");
    const KtString n("ab");
    EXPECT_EQ(narrow(n.concat('c')), "abc");
    EXPECT_EQ(kindOf(n.concat("c")), KtStringImp::kNarrowInline);
    EXPECT_EQ(narrow(n), "ab");
}

TEST(KtString, Format)
{
    KtString s("old");
    s.format(L"%d", 5);
    EXPECT_EQ(wide(s), L"5");
    s.format(L"%ls-%d", L"x", 12);
    EXPECT_EQ(wide(s), L"x-12");
    s.format(L"");
    EXPECT_EQ(kindOf(s), KtStringImp::kEmpty);
    s.assign("old");
    s.format(nullptr);
    EXPECT_TRUE(s.isEmpty());

    KtString v("old");
    v = formatV(v, L"%ls", L"");
    EXPECT_EQ(narrow(v), "old");
    v = formatV(v, L"v%d", 7);
    EXPECT_EQ(wide(v), L"v7");

    // Results past the first 1,024-character buffer stay whole.
    const std::wstring longArg(3000, L'q');
    s.format(L"<%ls>", longArg.c_str());
    EXPECT_EQ(wide(s), L"<" + longArg + L">");
    const std::wstring longLiteral(5000, L'r');
    s.format(longLiteral.c_str());
    EXPECT_EQ(s.length(), 5000);
    s.format((L"%d" + longLiteral + L"%d").c_str(), 1, 2);
    EXPECT_EQ(wide(s), L"1" + longLiteral + L"2");
}

TEST(KtString, IsAscii)
{
    struct Case
    {
        const char *name;
        KtString value;
        bool ascii;
    };

    const Case cases[] = {
            {"empty", KtString(), false},
            {"tab", KtString("a\tb"), false},
            {"line feed, wide", KtString(L"a\nb"), false},
            {"126 and 127", KtString("~\x7F"), true},
            {"127 wide", KtString(L"a\x7F"), true},
            {"byte 128", KtString("a\x80"), false},
            {"e acute, wide", KtString(L"\u00E9"), false},
            {"escape text is ASCII bytes", KtString("\\U+00E9"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.isAscii(), c.ascii);
    }
}

TEST(KtString, LoadStringWithoutHost)
{
    KtString s("kept");
    EXPECT_FALSE(s.loadString(7));
    EXPECT_EQ(narrow(s), "kept");
}

// The host's default resource module gives the text; a null answer keeps the string.
TEST(KtString, LoadStringThroughTheHostsModule)
{
    HMODULE module = LoadLibrary(L"PvDbTestStrings");
    ASSERT_NE(module, nullptr);
    {
        PvDbTestHostScope scope;
        KtString s("kept");
        EXPECT_FALSE(s.loadString(7)) << "the host has no resource module yet";
        EXPECT_EQ(narrow(s), "kept");

        scope.host.internal.resInstance = module;
        EXPECT_TRUE(s.loadString(7));
        EXPECT_STREQ(s.kwszPtr(), L"unit text");
        EXPECT_FALSE(s.loadString(8));
        EXPECT_STREQ(s.kwszPtr(), L"unit text");
    }
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(KtStringImp, StorageHelpers)
{
    KtString s;
    EXPECT_FALSE(KtStringImp::SetFromMBCS(s, nullptr, 0, -1));
    EXPECT_TRUE(KtStringImp::SetFromMBCS(s, "abcdef", 2, 3));
    EXPECT_EQ(narrow(s), "cde");
    KtStringImp::ReleaseString(s);
    EXPECT_TRUE(KtStringImp::SetFromMBCS(s, "ab", 5, -1)); // skipping past the end
    EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(KtStringImp::SetFromWCS(s, L"abcdef", 1, 10));
    EXPECT_EQ(wide(s), L"bcdef");
    KtStringImp::ReleaseString(s);

    EXPECT_EQ(KtStringImp::GetMBCSLenInBytes(nullptr), 0);
    EXPECT_EQ(KtStringImp::GetWCSLenInBytes(L"abc"), 12);

    KtString t("abc");
    EXPECT_EQ(KtStringImp::GetMBCSArrayBytesLeft(t), 12);
    EXPECT_TRUE(KtStringImp::MBCSArrayHasEnoughSpaceToPut(t, 11));
    EXPECT_FALSE(KtStringImp::MBCSArrayHasEnoughSpaceToPut(t, 12));
    EXPECT_FALSE(KtStringImp::MBCSArrayHasEnoughSpaceToPut(KtString(L"w"), 0));
    EXPECT_EQ(KtStringImp::GetMBCSArrayBytesLeft(KtString(L"w")), 0);

    char *joined = KtStringImp::ConcatMBCSWithMBCS("ab", "\\U+00E9");
    EXPECT_STREQ(joined, "ab\\U+00E9");
    KtStringImp::FreeStrBuf(joined);
    wchar_t *wj = KtStringImp::ConcatWcharWithMBCS(L"ab", "c\xE9");
    EXPECT_EQ(std::wstring(wj), L"abc\u00E9");
    KtStringImp::FreeStrBuf(wj);
    KtStringImp::FreeStrBuf(nullptr);
}
