/*
 * Checks the punctuation sets of the shared PvCharCategory instance and the character-type words
 * from PvCharOp::GetStringType. The sets are tested first as data, for order and size, and then
 * through the membership queries, where one character may belong to two sets. The type words are
 * tested one character at a time, over a terminated string, and with arguments that must be
 * refused.
 */
#include "PvCharType.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(PvCharType, CategorySetsAreSortedWithCounts)
{
    const PvCharCategory &c = PvCharCategory::s_instance;

    struct Set
    {
        const char *name;
        const std::vector<wchar_t> &codes;
        size_t count;
    };

    // The sizes add up, 29 + 45 + 13 + 10 = 97, which leaves no room for merging characters found
    // in two sets, such as U+FF09.
    const Set sets[] = {
            {"left", c.m_leftPuncts, 29},   {"normal", c.m_normalPuncts, 45},
            {"right", c.m_rightPuncts, 13}, {"quotation", c.m_quotationPuncts, 10},
            {"all", c.m_allPuncts, 97},
    };
    for (const Set &s : sets) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.codes.size(), s.count);
        // is_sorted accepts equal neighbours, so repeated entries pass; an unsorted set would
        // break any binary search over it.
        EXPECT_TRUE(std::is_sorted(s.codes.begin(), s.codes.end()));
    }
    // Duplicates stay: U+FF08 and U+FFE5 twice on the left, U+00B0 and U+FFE0 in the normal set.
    EXPECT_EQ(std::count(c.m_leftPuncts.begin(), c.m_leftPuncts.end(), 0xFF08), 2);
    EXPECT_EQ(std::count(c.m_normalPuncts.begin(), c.m_normalPuncts.end(), 0xFFE0), 2);
}

TEST(PvCharType, CategoryMembership)
{
    const PvCharCategory &c = PvCharCategory::s_instance;

    struct Case
    {
        const char *name;
        wchar_t ch;
        bool left, normal, right, quotation;
    };

    const Case cases[] = {
            {"fullwidth right parenthesis in two sets", 0xFF09, false, true, true, false},
            {"opening parenthesis", L'(', true, false, false, false},
            {"dollar", L'$', true, false, false, false},
            {"euro", 0x20AC, true, false, false, false},
            {"ideographic full stop", 0x3002, false, true, false, false},
            {"degree", 0x00B0, false, true, false, false},
            {"closing brace", L'}', false, false, true, false},
            {"single angle quote both", 0x2039, true, false, false, true},
            {"right single angle quote both", 0x203A, false, false, true, true},
            {"apostrophe", L'\'', false, false, false, true},
            {"letter", L'a', false, false, false, false},
            {"underscore is no break rule", L'_', false, false, false, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(c.isLeftPunct(k.ch), k.left);
        EXPECT_EQ(c.isNormalPunct(k.ch), k.normal);
        EXPECT_EQ(c.isRightPunct(k.ch), k.right);
        EXPECT_EQ(c.isQuotationPunct(k.ch), k.quotation);
        // isPunct is the union of the four queries; it must be false only when all four are, as
        // for the underscore.
        EXPECT_EQ(c.isPunct(k.ch), k.left || k.normal || k.right || k.quotation);
    }
}

TEST(PvCharType, StringTypeWords)
{
    struct Case
    {
        const char *name;
        wchar_t ch;
        unsigned short word;
    };

    // Each word is a sum of type bits: 'a' is 0x0100 alphabetic + 0x0080 hex digit + 0x0002 lower
    // case = 0x0182, while 'Z' is 0x0100 + 0x0001 = 0x0101, without the hex bit.
    const Case cases[] = {
            {"lower hex letter", L'a', 0x0182},
            {"digit", L'1', 0x0084},
            {"upper non-hex", L'Z', 0x0101},
            {"space", L' ', 0x0048},
            {"tab", L'\t', 0x0068},
            {"line feed", L'\n', 0x0028},
            {"punctuation", L'!', 0x0010},
            {"control", 0x01, 0x0020},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with every bit set, so a word left unwritten cannot match.
        unsigned short word = 0xFFFF;
        ASSERT_TRUE(PvCharOp::GetStringType(1, &c.ch, 1, &word));
        EXPECT_EQ(word, c.word);
    }

    unsigned short words[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    ASSERT_TRUE(PvCharOp::GetStringType(1, L"a1", -1, words));
    EXPECT_EQ(words[0], 0x0182);
    EXPECT_EQ(words[1], 0x0084);
    EXPECT_EQ(words[2], 0xFFFF); // the terminator gets no word
}

TEST(PvCharType, StringTypeRefusals)
{
    // Every refusal must leave this value alone, which the last check confirms.
    unsigned short word = 0xABCD;
    EXPECT_FALSE(PvCharOp::GetStringType(2, L"a", 1, &word));
    EXPECT_FALSE(PvCharOp::GetStringType(1, nullptr, 1, &word));
    EXPECT_FALSE(PvCharOp::GetStringType(1, L"a", 0, &word));
    EXPECT_FALSE(PvCharOp::GetStringType(1, L"a", -2, &word));
    EXPECT_FALSE(PvCharOp::GetStringType(1, L"a", 1, nullptr));
    EXPECT_EQ(word, 0xABCD);
}
