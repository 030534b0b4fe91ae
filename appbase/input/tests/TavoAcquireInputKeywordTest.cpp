// The keyword side of the input requester: keyword lists of a request, the last keyword list,
// matching against given lists.
#include "TavoAcquireInput.h"
#include "TavoCmdKeywordList.h"

#include <gtest/gtest.h>

TEST(TavoAcquireInputKeyword, SetKeywordListSetsAndClearsTheFlagAndBothLists)
{
    // No document is needed to set, read or match keyword lists; only asking for input and reading
    // an answer back need one.
    TavoAcquireInput input(nullptr);
    input.setKeywordList(L"No Yes _No Yes");
    EXPECT_TRUE(input.hasCtxFlag(TavoAcquireInput::kKeywords));
    EXPECT_STREQ(input.getKeywordList(), L"No Yes _No Yes");
    // The global list is the part from the underscore on, with the mark itself removed.
    EXPECT_STREQ(input.lastKwl().GetKeyWordList(kKwListGlobal), L"No Yes");

    input.setKeywordList(L"");
    EXPECT_FALSE(input.hasCtxFlag(TavoAcquireInput::kKeywords));
    EXPECT_STREQ(input.getKeywordList(), L"");
    EXPECT_STREQ(input.lastKwl().GetKeyWordList(kKwListFull), L"");
    // Without keywords the keyword request refuses at once, without asking.
    EXPECT_EQ(input.getKeyWord(), Tavo::RTFAILED);
    EXPECT_EQ(input.status(), Tavo::RTFAILED);
}

TEST(TavoAcquireInputKeyword, LastKeywordListIsKeptPerRequester)
{
    // Two requesters without document (another document's fiber may ask meanwhile): neither
    // sees the other's last keyword list.
    TavoAcquireInput first(nullptr);
    TavoAcquireInput second(nullptr);
    first.setKeywordList(L"Undo Exit");
    second.setKeywordList(L"In Out");
    // Matching ignores case and accepts an abbreviation: e finds Exit at index 1. o finds Out only
    // in the second requester, and Undo does not match because it merely ends in that letter.
    EXPECT_EQ(first.lastKwl().GetKeyWordIndex(L"e"), 1);
    EXPECT_EQ(first.lastKwl().GetKeyWordIndex(L"o"), -1);
    EXPECT_EQ(second.lastKwl().GetKeyWordIndex(L"o"), 1);
    EXPECT_NE(first.keywordBuffer(), second.keywordBuffer());
}

TEST(TavoAcquireInputKeyword, ChosenIndexFromGivenList)
{
    struct Case
    {
        const char *name;
        const wchar_t *input;
        const wchar_t *keywords;
        int expected;
    };

    // A global name gives the index of the local keyword at the same position, so _No is 0 in the
    // first list. lt matches the capitals of LType at index 3, and x the second form of Erase.
    // Null or empty input and a null list give -1, like a word that does not match.
    const Case cases[] = {
            {"local name", L"Yes", L"No Yes _No Yes", 1},
            {"global name", L"_No", L"No Yes _No Yes", 0},
            {"abbreviation", L"lt", L"Yes No Undo LType eXit ALL", 3},
            {"second form", L"x", L"Erase,X", 0},
            {"no match", L"maybe", L"No Yes _No Yes", -1},
            {"global name without its mark", L"Oui", L"Ja Non _Yes Oui", 1},
            {"null input", nullptr, L"No Yes _No Yes", -1},
            {"null list", L"Yes", nullptr, -1},
            {"empty input", L"", L"No Yes", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both entry points must agree on every case, null arguments included.
        EXPECT_EQ(TavoAcquireInput::_getChosenIdxFromGivenKeywordList(c.input, c.keywords),
                  c.expected);
        EXPECT_EQ(TavoAcquireInput::getChosenIdxFromGivenKeywordList(c.input, c.keywords),
                  c.expected);
    }
}

TEST(TavoAcquireInputKeyword, ReadBackNeedsADocumentAndABuffer)
{
    // The keyword list is set, so the failures below come from the lacking document or buffer and
    // not from an empty list.
    TavoAcquireInput input(nullptr);
    input.setKeywordList(L"No Yes _No Yes");
    wchar_t out[131] = {L'x', 0};
    EXPECT_EQ(input.getKeywordAfterInput(out), Tavo::RTFAILED);
    EXPECT_EQ(input.getKeywordAfterInput(nullptr), Tavo::RTFAILED);
    EXPECT_EQ(input.getInputString(nullptr), Tavo::RTFAILED);
    EXPECT_EQ(input.getKeywordFromInput(nullptr), Tavo::RTFAILED);
    // Both overloads report -1, the same value as for no match, when there is no answer to look
    // at.
    EXPECT_EQ(input.getChosenIdxFromKeywordList(false), -1);
    EXPECT_EQ(input.getChosenIdxFromKeywordList(L"No Yes"), -1);

    wchar_t local[TavoCmdKeywordList::kFullSize] = {};
    // Looking up a name by index needs only the stored list, so it works without a document: index
    // 1 is Yes.
    input.getKeywordFromIndex(1, local);
    EXPECT_STREQ(local, L"Yes");
    input.getKeywordFromIndex(-2, nullptr); // ignored
}
