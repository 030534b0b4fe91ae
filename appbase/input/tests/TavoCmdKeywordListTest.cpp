// Keyword-list strings and how typed text picks a keyword of them.
#include "TavoCmdKeywordList.h"

#include "PvInputHarness.h"
#include "TavoAcquireInput.h"
#include "TavoPromptStatus.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// One row: the list text, what the user types, and the zero-based position of the keyword it
// picks, or -1 for no match.
struct KeywordCase
{
    const wchar_t *list;
    const wchar_t *input;
    int index;
};

TavoCmdKeywordList keywordListOf(const wchar_t *text)
{
    TavoCmdKeywordList list;
    // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT; a
    // refused text still gives back a list.
    EXPECT_TRUE(list.InitKeyWordList(text)) << text;
    return list;
}

// A requester that answers its string requests from a script and counts them.
class KeywordScriptedRequester : public TavoAcquireInput
{
public:
    int getString(wchar_t *buffer, int size) override
    {
        ++asked;
        lastSize = size;
        // A script that has run out answers a failure, which ends the caller's loop instead of
        // letting it ask forever.
        if (replies.empty())
            return Tavo::RTFAILED;
        // The binding copies the front pair, so status and text outlive the erase in the next
        // step.
        const auto [status, text] = replies.front();
        replies.erase(replies.begin());
        // wcsncpy writes no terminator when the text fills the count, hence the explicit one in
        // the last cell.
        std::wcsncpy(buffer, text, static_cast<std::size_t>(size) - 1);
        buffer[size - 1] = L'\0';
        return status;
    }

    std::vector<std::pair<int, const wchar_t *>> replies;
    int asked = 0;
    int lastSize = 0;
};

} // namespace

TEST(TavoCmdKeywordList, TypedTextPicksItsKeyword)
{
    // The capitals of a keyword are its shortest accepted input and may start inside the word.
    // LType needs at least "lt", so "l" gives -1; eXit takes "x" or "xit", and "ex" or "exit" from
    // its start, but not "e". ALL is capital throughout, so each beginning of it will do.
    const wchar_t *const kMixed = L"Yes No Undo LType eXit ALL";
    // Further rows cover several rules. "lt" picks LType before LTScale, while "lts" reaches
    // LTScale. A leading underscore searches the part behind the underscore: "_no" in "Ja Nein
    // _Yes No" is index 1, and plain "no" finds nothing. A comma adds a second form for the same
    // index, so "t" and "lt" both pick "LType,T". A keyword without capitals, such as "abc", has
    // to be typed in full.
    const KeywordCase cases[] = {
            {kMixed, L"y", 0},
            {kMixed, L"ye", 0},
            {kMixed, L"YES", 0},
            {kMixed, L"n", 1},
            {kMixed, L"u", 2},
            {kMixed, L"und", 2},
            {kMixed, L"yess", -1},
            {kMixed, L"lt", 3},
            {kMixed, L"ltyp", 3},
            {kMixed, L"l", -1},
            {kMixed, L"x", 4},
            {kMixed, L"xit", 4},
            {kMixed, L"ex", 4},
            {kMixed, L"EXIT", 4},
            {kMixed, L"e", -1},
            {kMixed, L"a", 5},
            {kMixed, L"al", 5},
            {kMixed, L"all", 5},
            {kMixed, L"_y", -1},
            {kMixed, L"allx", -1},
            {kMixed, L"exitx", -1},
            {L"LType LTScale", L"lt", 0},
            {L"LType LTScale", L"lts", 1},
            {L"EXit EXtend", L"exi", 0},
            {L"EXit EXtend", L"ext", 1},
            {L"No Yes _No Yes", L"_yes", 1},
            {L"No Yes _No Yes", L"_no", 0},
            {L"Ja Nein _Yes No", L"_no", 1},
            {L"Ja Nein _Yes No", L"no", -1},
            {L"Yes,Y", L"y", 0},
            {L"Yes,Y", L"ye", 0},
            {L"Yes,Y", L"yes", 0},
            {L"LType,T", L"t", 0},
            {L"LType,T", L"ty", 0},
            {L"LType,T", L"type", 0},
            {L"LType,T", L"lt", 0},
            {L"LType,T", L"l", 0},
            {L"Erase,X", L"x", 0},
            {L"Erase,X", L"erase", 0},
            {L"Erase,X", L"er", 0},
            {L"Erase,X", L"xy", -1},
            {L"abc", L"abc", 0},
            {L"abc", L"ab", -1},
            {L"abc", L"abcd", -1},
            {L"$ABC Other", L"$abc", 0},
            {L"$ABC Other", L"$a", 0},
            {L"$ABC Other", L"o", 1},
            {L"1 2 3", L"2", 1},
            {L"10 20", L"1", -1},
            {L"10 20", L"2", 1},
    };
    for (const auto &c : cases) {
        const TavoCmdKeywordList list = keywordListOf(c.list);
        EXPECT_EQ(list.GetKeyWordIndex(c.input), c.index) << c.list << " / " << c.input;
    }
}

TEST(TavoCmdKeywordList, OverlongNullAndEmptyInputMatchNothing)
{
    // All capitals, so a shorter beginning is enough to match and the length of the input alone
    // decides: 131 characters are accepted, 132 are not.
    const std::wstring longKeyword(200, L'A');
    const TavoCmdKeywordList list = keywordListOf((longKeyword + L" Other").c_str());
    EXPECT_EQ(list.GetKeyWordIndex(std::wstring(131, L'a').c_str()), 0);
    EXPECT_EQ(list.GetKeyWordIndex(std::wstring(132, L'a').c_str()), -1);
    EXPECT_EQ(list.GetKeyWordIndex(longKeyword.c_str()), -1);
    EXPECT_EQ(list.GetKeyWordIndex(nullptr), -1);
    EXPECT_EQ(list.GetKeyWordIndex(L""), -1);
    // A lead-in, a second form and a candidate text longer than 131 characters.
    const std::wstring lead(140, L'x');
    // The capital comes after 140 small letters. "y" still matches from the capital on, but typing
    // the lead-in as well makes 141 characters, which is over the limit. The keyword after it
    // keeps index 1.
    const TavoCmdKeywordList leadIn = keywordListOf((lead + L"Yes Other").c_str());
    EXPECT_EQ(leadIn.GetKeyWordIndex(L"y"), 0);
    EXPECT_EQ(leadIn.GetKeyWordIndex((lead + L"y").c_str()), -1);
    EXPECT_EQ(leadIn.GetKeyWordIndex(L"o"), 1);
    const std::wstring second(140, L'Z');
    // An overlong second form does not spoil the first: "erase" still matches, while 131
    // characters of the second form do not.
    const TavoCmdKeywordList seconds = keywordListOf((L"Erase," + second).c_str());
    EXPECT_EQ(seconds.GetKeyWordIndex(L"erase"), 0);
    EXPECT_EQ(seconds.GetKeyWordIndex(second.substr(0, 131).c_str()), -1);
    const std::wstring tail(100, L'a');
    // "e" fits both EX keywords, each 103 characters long, so naming the two together takes more
    // than 131 characters. The question must still be asked, and "exb" then picks index 1.
    const TavoCmdKeywordList many =
            keywordListOf((L"EXa" + tail + L" EXb" + tail + L" Other").c_str());
    KeywordScriptedRequester requester;
    requester.replies = {{Tavo::RTNORMAL, L"exb"}};
    EXPECT_EQ(many.GetKeyWordIndex(L"e", &requester), 1);
    EXPECT_EQ(requester.asked, 1);
}

TEST(TavoCmdKeywordList, AmbiguousInputAsksTheRequesterAgain)
{
    const TavoCmdKeywordList list = keywordListOf(L"EXit EXtend");
    // Without a requester the fallback answers: no keyword.
    EXPECT_EQ(list.GetKeyWordIndex(L"e"), -1);

    KeywordScriptedRequester requester;
    // The empty answer asks again, "e" is still ambiguous and asks once more, and "ext" settles it
    // as index 1: three requests in all.
    requester.replies = {{Tavo::RTNONE, L""}, {Tavo::RTNORMAL, L"e"}, {Tavo::RTNORMAL, L"ext"}};
    EXPECT_EQ(list.GetKeyWordIndex(L"e", &requester), 1);
    EXPECT_EQ(requester.asked, 3);
    // Room for the 131 characters that can match plus the terminator.
    EXPECT_EQ(requester.lastSize, 132);

    requester.replies = {{Tavo::RTCANCELLED, L""}};
    // A cancel comes back as the request's own status in place of an index, so a caller must test
    // for it before using the result as a position. A failed request gives the plain -1.
    EXPECT_EQ(list.GetKeyWordIndex(L"E", &requester), Tavo::RTCANCELLED);
    requester.replies = {{Tavo::RTFAILED, L""}};
    EXPECT_EQ(list.GetKeyWordIndex(L"e", &requester), -1);
    // One candidate is no question.
    requester.asked = 0;
    // EXit is the sole keyword beginning with "e", and "e" is too short for it; with nothing to
    // choose between, the requester is left alone.
    EXPECT_EQ(keywordListOf(L"EXit Other").GetKeyWordIndex(L"e", &requester), -1);
    EXPECT_EQ(requester.asked, 0);
}

TEST(TavoCmdKeywordList, ListsAreSplitAtTheFirstUnderscore)
{
    TavoCmdKeywordList list;
    ASSERT_TRUE(list.InitKeyWordList(L"Ja Nein _Yes No"));
    // The local part keeps the blank in front of the underscore, and the underscore itself belongs
    // to neither part.
    EXPECT_EQ(std::wstring(list.GetKeyWordList(kKwListLocal)), L"Ja Nein ");
    EXPECT_EQ(std::wstring(list.GetKeyWordList(kKwListGlobal)), L"Yes No");
    EXPECT_EQ(std::wstring(list.GetKeyWordList(kKwListFull)), L"Ja Nein _Yes No");
    // A type outside the enumeration yields null rather than an empty string.
    EXPECT_EQ(list.GetKeyWordList(static_cast<KwListType>(7)), nullptr);

    // Invalid characters and empty texts keep the lists; null clears them.
    EXPECT_FALSE(list.InitKeyWordList(L"Yes;No"));
    EXPECT_FALSE(list.InitKeyWordList(L""));
    EXPECT_EQ(std::wstring(list.GetKeyWordList(kKwListFull)), L"Ja Nein _Yes No");
    // Null passes the check because it is the way to clear a list; an empty text is refused.
    EXPECT_TRUE(TavoCmdKeywordList::CheckKeyWordList(nullptr));
    EXPECT_FALSE(TavoCmdKeywordList::CheckKeyWordList(L""));
    // Letters (also non-ASCII ones), digits, blank, hyphen, dollar, comma, question mark and
    // underscore pass; a tab does not count as a blank.
    EXPECT_TRUE(TavoCmdKeywordList::CheckKeyWordList(L"A-b $c,D ?_E 1 Über"));
    EXPECT_FALSE(TavoCmdKeywordList::CheckKeyWordList(L"A\tB"));

    const TavoCmdKeywordList copy = list;
    EXPECT_EQ(std::wstring(copy.GetKeyWordList(kKwListGlobal)), L"Yes No");
    ASSERT_TRUE(list.InitKeyWordList(nullptr));
    EXPECT_EQ(std::wstring(list.GetKeyWordList(kKwListFull)), L"");

    ASSERT_TRUE(list.SetKeyWordList(L"_Yes No"));
    EXPECT_EQ(std::wstring(list.GetKeyWordList(kKwListLocal)), L"");
    EXPECT_EQ(std::wstring(list.GetKeyWordList(kKwListGlobal)), L"Yes No");

    // Lengths: the whole string, a local-only string and each part of a split one.
    const struct
    {
        // A text without an underscore may have 255 characters. Once split, each part may have
        // 254, so 254 + 1 + 254 = 509 characters pass, while 255 in either part fail although the
        // whole is shorter.
        std::wstring text;
        bool ok;
    } lengths[] = {
            {std::wstring(255, L'A'), true},
            {std::wstring(256, L'A'), false},
            {L"_" + std::wstring(254, L'A'), true},
            {L"_" + std::wstring(255, L'A'), false},
            {std::wstring(254, L'A') + L"_" + std::wstring(254, L'B'), true},
            {std::wstring(255, L'A') + L"_B", false},
            {L"A_" + std::wstring(255, L'B'), false},
            {std::wstring(513, L'A'), false},
    };

    for (const auto &c : lengths) {
        // Filling the list first shows what a failure does: a text of the wrong length leaves the
        // list empty, unlike one with invalid characters, which keeps the former content.
        ASSERT_TRUE(list.SetKeyWordList(L"Keep"));
        EXPECT_EQ(list.SetKeyWordList(c.text.c_str()), c.ok) << c.text.size();
        if (c.ok) {
            EXPECT_EQ(std::wstring(list.GetKeyWordList(kKwListFull)), c.text);
        } else {
            EXPECT_EQ(std::wstring(list.GetKeyWordList(kKwListFull)), L"");
            EXPECT_EQ(std::wstring(list.GetKeyWordList(kKwListLocal)), L"");
        }
    }

    wchar_t out[8] = L"old";
    list.SetKeyWordList(L"Ja Nein _Yes No");
    // The size counts the terminator, so 4 leaves three characters of "Yes No".
    list.GetKeyWordList(out, kKwListGlobal, 4);
    EXPECT_EQ(std::wstring(out), L"Yes");
}

TEST(TavoCmdKeywordList, TokensByIndex)
{
    wchar_t out[32] = L"old";
    // Blanks alone hold no token and the buffer is not written, which the "old" put there
    // beforehand makes visible.
    TavoCmdKeywordList::GetStrFromIndex(L"  ", 0, out);
    EXPECT_EQ(std::wstring(out), L"old");
    // Neighbouring and leading blanks make no empty tokens, and a comma does not separate: index 1
    // is "No", index 0 is the whole "Yes,Y".
    TavoCmdKeywordList::GetStrFromIndex(L" Yes,Y  No ", 1, out);
    EXPECT_EQ(std::wstring(out), L"No");
    TavoCmdKeywordList::GetStrFromIndex(L" Yes,Y  No ", 0, out);
    EXPECT_EQ(std::wstring(out), L"Yes,Y");
    // When the text has tokens but not this one, the buffer is emptied; -1 is treated the same
    // way.
    TavoCmdKeywordList::GetStrFromIndex(L"Yes No", 2, out);
    EXPECT_EQ(std::wstring(out), L"");
    TavoCmdKeywordList::GetStrFromIndex(L"Yes No", -1, out);
    EXPECT_EQ(std::wstring(out), L"");
    TavoCmdKeywordList::GetStrFromIndex(L"Longer", 0, out, 4);
    EXPECT_EQ(std::wstring(out), L"Lon");

    const TavoCmdKeywordList list = keywordListOf(L"Ja Nein _Yes No");
    list.GetKeyWordFromIndex(out, 1, kKwListLocal);
    EXPECT_EQ(std::wstring(out), L"Nein");
    list.GetKeyWordFromIndex(out, 1, kKwListGlobal);
    EXPECT_EQ(std::wstring(out), L"No");
    // The full form joins the tokens at the same index of both parts with an underscore.
    list.GetKeyWordFromIndex(out, 1, kKwListFull);
    EXPECT_EQ(std::wstring(out), L"Nein_No");
    // Given a split text, the overload that takes a string answers from the part behind the
    // underscore, so index 0 is "Yes" and not "Ja".
    list.GetKeyWordFromIndex(out, 0, L"Ja Nein _Yes No");
    EXPECT_EQ(std::wstring(out), L"Yes");

    const TavoCmdKeywordList local = keywordListOf(L"Ja Nein");
    local.GetKeyWordFromIndex(out, 0, L"Ja Nein");
    EXPECT_EQ(std::wstring(out), L"Ja");
    local.GetKeyWordFromIndex(out, 0, L"Ja_Yes");
    EXPECT_EQ(std::wstring(out), L"");
    // The call before emptied the buffer. It is filled again to show that a negative index leaves
    // it alone here, whereas GetStrFromIndex empties it.
    std::wcscpy(out, L"old");
    local.GetKeyWordFromIndex(out, -1, L"Ja Nein");
    EXPECT_EQ(std::wstring(out), L"old");
}

TEST(TavoCmdKeywordList, HelpersCompareCopyAndClassify)
{
    EXPECT_EQ(TavoCmdKeywordList::CompareStrNoCase(L"Line", L"LINE", 4), 0);
    // The shorter string ends first and sorts lower, even though the limit of 9 lies beyond both
    // ends.
    EXPECT_EQ(TavoCmdKeywordList::CompareStrNoCase(L"Lin", L"Line", 9), -1);
    EXPECT_EQ(TavoCmdKeywordList::CompareStrNoCase(L"Lz", L"La", 9), 1);
    // With a limit of 1 the differing second letters are not reached.
    EXPECT_EQ(TavoCmdKeywordList::CompareStrNoCase(L"Lz", L"La", 1), 0);
    EXPECT_EQ(TavoCmdKeywordList::CompareStrNoCase(nullptr, L"a", 1), -1);

    wchar_t out[8] = L"old";
    // The result points at the terminator, so a caller can go on appending there. A source shorter
    // than the count, a count of zero or a null target gives null.
    wchar_t *end = TavoCmdKeywordList::StrnCopy(out, L"abcdef", 3);
    ASSERT_EQ(end, out + 3);
    EXPECT_EQ(std::wstring(out), L"abc");
    EXPECT_EQ(TavoCmdKeywordList::StrnCopy(out, L"ab", 3), nullptr);
    EXPECT_EQ(TavoCmdKeywordList::StrnCopy(out, L"ab", 0), nullptr);
    EXPECT_EQ(TavoCmdKeywordList::StrnCopy(nullptr, L"ab", 1), nullptr);

    EXPECT_TRUE(isUpper(L"ALL"));
    EXPECT_TRUE(isUpper(L"Yes,Y"));
    EXPECT_FALSE(isUpper(L"Yes"));
    // Both characters decide: e with X is true, E with X is false, and a pair without letters, -
    // and 1, is true.
    EXPECT_TRUE(IsAllUpper(L'e', L'X'));
    EXPECT_TRUE(IsAllUpper(L'-', L'1'));
    EXPECT_FALSE(IsAllUpper(L'E', L'X'));
    EXPECT_TRUE(HasUpperAndLower(L'e', L'x'));
    EXPECT_FALSE(HasUpperAndLower(L'e', L'X'));
}

// The document's own requester asks again on its command line.
class TavoKeywordAskHarness : public PvInputHarness
{};

TEST_F(TavoKeywordAskHarness, AmbiguousInputShowsTheCandidatesAndReadsAnotherText)
{
    const TavoCmdKeywordList list = keywordListOf(L"EXit EXtend");
    // No index or status expected here is 99, so a lambda that did not reach the assignment would
    // show.
    int index = 99;
    start([&] { index = list.GetKeyWordIndex(L"e", requester()); });
    // Still unfinished means that the question is waiting on the command line, which can now be
    // read.
    ASSERT_FALSE(finished());
    const std::wstring shown = takeCommandLine();
    EXPECT_NE(shown.find(L"Invalid Input.\nEXit or EXtend?"), std::wstring::npos) << shown;
    // An empty answer is refused with its message; the next text is matched.
    enter();
    ASSERT_FALSE(finished());
    EXPECT_NE(takeCommandLine().find(L"Invalid keyword."), std::wstring::npos);
    type(L"ext\r");
    ASSERT_TRUE(finished());
    EXPECT_EQ(index, 1);

    start([&] { index = list.GetKeyWordIndex(L"E", requester()); });
    ASSERT_FALSE(finished());
    // Escape ends the question itself, and the status passes through GetKeyWordIndex unchanged.
    escape();
    ASSERT_TRUE(finished());
    EXPECT_EQ(index, Tavo::RTCANCELLED);
}
