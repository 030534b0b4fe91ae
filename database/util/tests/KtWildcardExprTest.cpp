#include "KtWildcardExpr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct WildCase
{
    const wchar_t *text;
    const wchar_t *pattern;
    bool match;
};

void expectWildCases(const WildCase *begin, const WildCase *end, bool noCase)
{
    for (const WildCase *c = begin; c != end; ++c) {
        SCOPED_TRACE(testing::Message()
                     << "text \"" << c->text << "\" pattern \"" << c->pattern << "\"");
        const KtString text(c->text);
        const KtString pattern(c->pattern);
        EXPECT_EQ(noCase ? watchMatchNoCase(text, pattern) : watchMatch(text, pattern), c->match);
        // The compiled expression answers alike, except that it has no alternative to match
        // the empty text against the empty pattern.
        if (!noCase && *c->pattern) {
            EXPECT_EQ(KtWildcardExpr(pattern).match(text), c->match);
        }
    }
}

} // namespace

TEST(KtWildcardExpr, PatternLanguage)
{
    const WildCase cases[] = {
            // empty text and pattern
            {L"", L"", true},
            {L"a", L"", false},
            {L"", L"a", false},
            // the whole text must match
            {L"AB", L"ABC", false},
            {L"ABC", L"AB", false},
            {L"ABC", L"ABC", true},
            // star and negation
            {L"", L"*", true},
            {L"anything", L"*", true},
            {L"", L"~*", false},
            {L"x", L"~*", false},
            {L"abcbd", L"a*b*d", true},
            {L"abcbe", L"a*b*d", false},
            {L"ab", L"ab**", true},
            {L"axyzb", L"a*?b", true},
            {L"ab", L"a*?b", false},
            // one-character classes
            {L"ABC", L"A?C", true},
            {L"AC", L"A?C", false},
            {L"71", L"#1", true},
            {L"x1", L"#1", false},
            {L"\u0661", L"#", false}, // a digit elsewhere, but above code 255
            {L"x", L"@", true},
            {L"7", L"@", false},
            {L"-", L".", true},
            {L"a", L".", false},
            {L"5", L".", false},
            // sets
            {L"bx", L"[a-c]x", true},
            {L"dx", L"[a-c]x", false},
            {L"dx", L"[~a-c]x", true},
            {L"bx", L"[~a-c]x", false},
            {L"-", L"[-a]", true},
            {L"a", L"[-a]", true},
            {L"b", L"[-a]", false},
            {L"-", L"[a-]", true},
            {L"]", L"[]]", true},
            {L"]", L"[~]]", false},
            {L"~", L"[a~]", true},
            {L"a", L"[ab", false},
            {L"c", L"[ab", false},
            {L"a", L"[", false},
            {L"b", L"[ac-e]", false},
            {L"d", L"[ac-e]", true},
            // blanks: a run in the pattern needs a run at least as long in the text
            {L"a   b", L"a b", true},
            {L"a b", L"a   b", false},
            {L"a  b", L"a  b", true},
            {L"ab", L"a b", false},
            {L"a b", L"a?b", true},
            // escapes and alternatives
            {L"*", L"`*", true},
            {L"x", L"`*", false},
            {L"a,b", L"a`,b", true},
            {L"a", L"a`,b", false},
            {L"a`", L"a`", false}, // a trailing backquote escapes nothing it could match
            {L"A", L"A,B", true},
            {L"B", L"A,B", true},
            {L"C", L"A,B", false},
            {L"", L",A", true},
            {L"A", L",A", true},
            {L"A", L"A,", true},
            {L"", L"A,", false},
            {L"", L"A,,B", true},
            // negation per alternative
            {L"XYZ", L"~A*,B*", true},
            {L"AX", L"~A*,B*", false},
            {L"BX", L"~A*,B*", true},
            // case
            {L"abc", L"ABC", false},
    };
    expectWildCases(std::begin(cases), std::end(cases), false);
}

TEST(KtWildcardExpr, NoCase)
{
    const WildCase cases[] = {
            {L"abc", L"ABC", true}, {L"Wall-01", L"WALL-##", true}, {L"b", L"[A-C]", true},
            {L"B", L"[a-c]", true}, {L"d", L"[~A-C]", true},        {L"", L"", true},
            {L"x", L"", false},
    };
    expectWildCases(std::begin(cases), std::end(cases), true);
}

// Upper-casing follows the current locale, also for a pattern used just before the change.
TEST(KtWildcardExpr, NoCaseFollowsTheLocale)
{
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    const KtString text(L"CAF\u00C9");
    const KtString pattern(L"caf\u00E9"); // kept upper-cased between calls
    ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
    EXPECT_FALSE(watchMatchNoCase(text, pattern)); // the C locale maps ASCII letters only
    if (std::setlocale(LC_CTYPE, "C.UTF-8")) {
        EXPECT_TRUE(watchMatchNoCase(text, pattern));
    }
    std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(KtWildcardExpr, SplitsAtUnescapedCommas)
{
    struct Case
    {
        const wchar_t *pattern;
        std::vector<std::wstring> elements;
    };

    const Case cases[] = {
            {L"", {}},
            {L"A", {L"A"}},
            {L"A,B", {L"A", L"B"}},
            {L"A,", {L"A"}},
            {L",A", {L"", L"A"}},
            {L"A,,B", {L"A", L"", L"B"}},
            {L"a`,b,~c", {L"a`,b", L"~c"}},
            {L",", {L""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern \"" << c.pattern << "\"");
        const KtWildcardExpr expr{KtString(c.pattern)};
        ASSERT_EQ(expr.elements().length(), int(c.elements.size()));
        for (int i = 0; i < expr.elements().length(); ++i)
            EXPECT_EQ(std::wstring(expr.elements()[i].kwszPtr()), c.elements[std::size_t(i)]);
    }
    EXPECT_FALSE(KtWildcardExpr(KtString()).match(KtString(L"")));
}

TEST(KtWildcardExpr, StepsMoveBothCursors)
{
    const KtWatchMatch m{KtString(L"x")};
    const wchar_t *pattern = L"[a-c]rest";
    const wchar_t *text = L"b!";
    ++pattern; // just after the bracket
    ASSERT_TRUE(m.compare_interval(pattern, text));
    EXPECT_STREQ(pattern, L"rest");
    EXPECT_STREQ(text, L"!");

    pattern = L"  z";
    text = L"    y";
    m.compare_blankspace(pattern, text);
    EXPECT_STREQ(pattern, L"z");
    EXPECT_STREQ(text, L"y");

    pattern = L"*";
    text = L"abc";
    EXPECT_EQ(m.compare_step(pattern, text), 1);
    EXPECT_STREQ(text, L"");
    pattern = L"q";
    text = L"r";
    EXPECT_EQ(m.compare_step(pattern, text), 0);
}

// Many stars against a text that almost matches: retrying every split of the text among the
// stars takes longer than the universe has; a failed inner star ends the search instead.
TEST(KtWildcardExpr, ManyStarsStayFast)
{
    const std::wstring text(2000, L'a');
    std::wstring pattern;
    for (int i = 0; i < 30; ++i)
        pattern += L"*a";
    pattern += L"*b";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(watchMatch(KtString(text.c_str()), KtString(pattern.c_str())));
    EXPECT_TRUE(watchMatch(KtString((text + L"b").c_str()), KtString(pattern.c_str())));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}
