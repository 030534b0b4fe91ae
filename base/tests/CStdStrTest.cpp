/*
 * Checks the wide-character form of the string class: construction, searching, editing,
 * comparison, formatting, raw buffer access and loading through a hook. Each test builds its own
 * strings, and the tables evaluate their calls while the array is built, then compare in a loop
 * that names the failing row. The loader hook is process-wide state, so a scope object installs a
 * fake and puts the former hook back.
 */
#include "CStdStr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

using Str = CStdStr<wchar_t>;

TEST(CStdStr, HoldsCountedText)
{
    const Str empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ(empty.c_str(), L"");
    EXPECT_STREQ(Str(static_cast<const wchar_t *>(nullptr)), L"");

    const wchar_t withNul[] = {L'a', 0, L'b'};
    const Str s(withNul, 3);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(s.Find(L'b'), 2); // the search runs over the whole counted text
    // Equality goes by the counted length. A plain C comparison would stop at the zero in slot 1
    // and find the two texts equal.
    EXPECT_NE(s, Str(L"a"));

    Str copy = s;
    copy.SetAt(0, L'z');
    EXPECT_EQ(s[0], L'a'); // copies do not share
    Str moved = std::move(copy);
    EXPECT_EQ(moved[0], L'z');
    EXPECT_EQ(Str(3, L'x'), L"xxx");
    EXPECT_EQ(Str(std::wstring(L"std")).toStdWString(), L"std");
}

TEST(CStdStr, AssignAndAppendFromItsOwnText)
{
    Str s(L"abcdef");
    // The source lies inside the string's own text, so the assignment must cope with overlap and
    // must not release the old block before it has copied from index 2 on.
    s = s.c_str() + 2;
    EXPECT_EQ(s, L"cdef");

    Str t(L"0123456789abcdef"); // appending to itself forces a new block
    t.append(t.c_str(), t.size());
    EXPECT_EQ(t, L"0123456789abcdef0123456789abcdef");
    t += t;
    EXPECT_EQ(t.GetLength(), 64);
    t = t;
    EXPECT_EQ(t.GetLength(), 64);
}

// The string collections move elements as raw bytes; that must leave a working string.
TEST(CStdStr, SurvivesRawByteRelocation)
{
    // Bare aligned storage means that no destructor runs for either slot by itself, so the
    // explicit call at the end is the one that frees the text.
    alignas(Str) unsigned char from[sizeof(Str)];
    alignas(Str) unsigned char to[sizeof(Str)];
    Str *a = new (from) Str(L"relocated text longer than any inline buffer");
    std::memcpy(to, from, sizeof(Str));
    std::memset(from, 0xAB, sizeof(Str)); // the old slot is forgotten, never destroyed
    Str *b = reinterpret_cast<Str *>(to);
    (void)a;
    // Growing the text puts the relocated object to work: a pointer back into the old slot would
    // now lead to 0xAB bytes.
    b->append(L"!");
    EXPECT_EQ(*b, L"relocated text longer than any inline buffer!");
    b->~Str();
}

TEST(CStdStr, FindMembers)
{
    const Str s(L"a/b.c/d.dwg");

    struct Case
    {
        const char *name;
        int got, want;
    };

    // The slashes stand at 1 and 5 and the dots at 3 and 7. A start of 2 therefore skips the first
    // slash, and FindOneOf with .z stops at the dot at 3.
    const Case cases[] = {
            {"Find char", s.Find(L'/'), 1},
            {"Find char from", s.Find(L'/', 2), 5},
            {"Find char negative start", s.Find(L'a', -3), 0},
            {"Find char missing", s.Find(L'z'), -1},
            {"Find char start past end", s.Find(L'a', 99), -1},
            {"Find text", s.Find(L".dwg"), 7},
            {"Find text missing", s.Find(L"dwgx"), -1},
            {"Find null text", s.Find(static_cast<const wchar_t *>(nullptr)), -1},
            {"ReverseFind", s.ReverseFind(L'/'), 5},
            {"ReverseFind missing", s.ReverseFind(L'z'), -1},
            {"FindOneOf", s.FindOneOf(L".z"), 3},
            {"FindOneOf none", s.FindOneOf(L"xyz"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
    EXPECT_EQ(s.find(L"b.c"), 2u);
    EXPECT_EQ(s.rfind(L'.'), 7u);
    EXPECT_EQ(s.find(L'q'), Str::npos);
    EXPECT_EQ(Str().ReverseFind(L'a'), -1);
}

TEST(CStdStr, MidLeftRightClamp)
{
    const Str s(L"abcdef");

    struct Case
    {
        const char *name;
        Str got;
        const wchar_t *want;
    };

    // Start and count are clamped separately: a start of -2 becomes 0 while the count stays 2,
    // which gives ab. The huge count would overflow an int if it were added to the start of 1
    // before being compared with the length.
    const Case cases[] = {
            {"Mid from", s.Mid(2), L"cdef"},
            {"Mid from and count", s.Mid(1, 3), L"bcd"},
            {"Mid count past end", s.Mid(4, 100), L"ef"},
            {"Mid start past end", s.Mid(10, 2), L""},
            {"Mid negative start", s.Mid(-2, 2), L"ab"},
            {"Mid negative count", s.Mid(1, -1), L""},
            {"Mid huge count", s.Mid(1, 0x7fffffff), L"bcdef"},
            {"Left", s.Left(2), L"ab"},
            {"Left too many", s.Left(50), L"abcdef"},
            {"Left negative", s.Left(-1), L""},
            {"Right", s.Right(2), L"ef"},
            {"Right too many", s.Right(50), L"abcdef"},
            {"substr past end", s.substr(9), L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(CStdStr, Trim)
{
    Str s(L" \t\u3000 path name \n");
    s.Trim();
    EXPECT_EQ(s, L"path name"); // the ideographic space is white space too
    Str q(L"\"\"quoted\"");
    q.Trim(L'"');
    EXPECT_EQ(q, L"quoted");
    Str set(L"xyabcyx");
    // The argument is a set of characters, not a prefix. Both x and y go from the left, but the
    // set on the right holds x alone, so the y before it ends the trim.
    set.TrimLeft(L"xy").TrimRight(L"x");
    EXPECT_EQ(set, L"abcy");
    Str blank(L"   ");
    EXPECT_TRUE(blank.Trim().IsEmpty());
}

TEST(CStdStr, Editing)
{
    Str s(L"a\\b\\c");
    EXPECT_EQ(s.Replace(L'\\', L'/'), 2);
    EXPECT_EQ(s, L"a/b/c");
    EXPECT_EQ(s.Replace(L"/", L"::"), 2);
    EXPECT_EQ(s, L"a::b::c");
    // An empty pattern matches nothing, so the text stays and the count is 0.
    EXPECT_EQ(s.Replace(L"", L"x"), 0);
    EXPECT_EQ(s.Replace(L"::", nullptr), 2);
    EXPECT_EQ(s, L"abc");
    EXPECT_EQ(s.Insert(1, L"XY"), 5);
    EXPECT_EQ(s, L"aXYbc");
    EXPECT_EQ(s.Insert(99, L'!'), 6);
    EXPECT_EQ(s, L"aXYbc!");
    EXPECT_EQ(s.Delete(1, 2), 4);
    EXPECT_EQ(s, L"abc!");
    // The count is cut to what is left: from index 3 a single character goes. The next call starts
    // past the end and changes nothing, so the length stays 3.
    EXPECT_EQ(s.Delete(3, 10), 3);
    EXPECT_EQ(s.Delete(10, 1), 3);
    EXPECT_EQ(s.Remove(L'b'), 1);
    EXPECT_EQ(s, L"ac");
    Str u(L"\u00E9cole");
    EXPECT_EQ(u.MakeUpper(), L"\u00C9COLE"); // whatever the process locale
    EXPECT_EQ(u.MakeLower().MakeReverse(), L"eloc\u00E9");
}

TEST(CStdStr, Compare)
{
    const Str s(L"Drawing");
    EXPECT_EQ(s.Compare(L"Drawing"), 0);
    EXPECT_LT(s.Compare(L"Drawings"), 0);
    EXPECT_GT(s.Compare(nullptr), 0);
    EXPECT_EQ(s.CompareNoCase(L"dRAWING"), 0);
    EXPECT_EQ(Str(L"\u00C9").CompareNoCase(L"\u00E9"), 0);
    EXPECT_TRUE(s == L"Drawing");
    EXPECT_TRUE(L"Drawing" == s);
    EXPECT_TRUE(Str(L"a") < Str(L"b"));
    EXPECT_EQ(Str(L"a") + L"b" + L'c' + Str(L"d"), L"abcd");
    EXPECT_EQ(L"x" + Str(L"y"), L"xy");
}

TEST(CStdStr, Format)
{
    Str s(L"old");
    EXPECT_TRUE(s.Format(L"%05d|%ls", 42, L"w\u00E9"));
    EXPECT_EQ(s, L"00042|w\u00E9");
    EXPECT_TRUE(s.AppendFormat(L"-%d", 7));
    EXPECT_EQ(s, L"00042|w\u00E9-7");
    EXPECT_TRUE(s.Format(L"%3000d", 1)); // beyond the first scratch size
    EXPECT_EQ(s.GetLength(), 3000);
    Str keep(L"keep");
    // A width this large makes Format fail, and a failed call must leave the former text in place.
    EXPECT_FALSE(keep.Format(L"%600000d", 1));
    EXPECT_EQ(keep, L"keep");
}

TEST(CStdStr, GetAndReleaseBuffer)
{
    Str s(L"ab");
    wchar_t *buf = s.GetBuffer(10);
    EXPECT_EQ(s.GetLength(), 2); // the length waits for ReleaseBuffer
    std::wcscpy(buf, L"filled in");
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"filled in");
    // Asking for 0 characters still gives access to the current text. The release without a length
    // then measures up to the new zero at index 2.
    s.GetBuffer(0)[2] = L'\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"fi");
    s.GetBuffer(4);
    s.ReleaseBuffer(1000); // clamped to the buffer
    EXPECT_LE(s.size(), s.capacity());
    Str fresh;
    std::wcscpy(fresh.GetBuffer(3), L"abc");
    fresh.ReleaseBuffer(2);
    EXPECT_EQ(fresh, L"ab");
}

namespace {

const wchar_t *s_fakeTable(unsigned id)
{
    switch (id) {
    case 1:
        return L"Open drawing";
    case 2:
        return L"";
    default:
        return nullptr;
    }
}

// Behaves as the module layer's LoadString: at most size - 1 characters and a terminator.
int fakeLoader(unsigned id, wchar_t *buffer, int size)
{
    const wchar_t *text = s_fakeTable(id);
    if (!text)
        return 0;
    const int n = std::min(static_cast<int>(std::wcslen(text)), size - 1);
    std::wmemcpy(buffer, text, static_cast<std::size_t>(n));
    buffer[n] = L'\0';
    return n;
}

// Claims to have filled the whole buffer without a terminator.
int overlongLoader(unsigned, wchar_t *buffer, int size)
{
    std::wmemset(buffer, L'z', static_cast<std::size_t>(size));
    // The count is five more than the buffer holds, so a caller that took it as the length would
    // read past the end.
    return size + 5;
}

// Ties a loader to a scope: the constructor keeps the hook it replaced and the destructor
// reinstalls it, also when a fatal assertion leaves the test early. Nested scopes unwind in
// reverse order, so each puts back the right hook.
struct LoaderScope
{
    explicit LoaderScope(PvLoadStringHook hook) : previous(pvSetLoadStringHook(hook)) {}

    ~LoaderScope() { pvSetLoadStringHook(previous); }

    PvLoadStringHook previous;
};

} // namespace

TEST(CStdStr, LoadStringGoesThroughTheInstalledLoader)
{
    Str s(L"stale");
    {
        LoaderScope none(nullptr);
        EXPECT_FALSE(s.LoadString(1));
        EXPECT_TRUE(s.IsEmpty());
    }
    LoaderScope scope(&fakeLoader);
    EXPECT_EQ(pvLoadStringHook(), &fakeLoader);
    EXPECT_TRUE(s.LoadString(1));
    EXPECT_EQ(s, L"Open drawing");
    EXPECT_EQ(s.GetLength(), 12); // the text's length, not the load limit
    s += L"...";
    EXPECT_EQ(s, L"Open drawing...");

    s = L"stale";
    EXPECT_FALSE(s.LoadString(2)); // an empty text counts as not loaded
    EXPECT_TRUE(s.IsEmpty());
    s = L"stale";
    EXPECT_FALSE(s.LoadString(99));
    EXPECT_TRUE(s.IsEmpty());

    LoaderScope bad(&overlongLoader);
    EXPECT_TRUE(s.LoadString(1));
    // The length is held to 1023 although the loader claimed more and left no terminator to
    // measure by.
    EXPECT_EQ(s.GetLength(), 1023);
}
