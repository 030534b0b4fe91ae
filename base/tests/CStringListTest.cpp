/*
 * Checks the doubly linked string list through its positions. Most edits are verified by walking
 * the list from the head and from the tail, because a wrong back link would not show in a forward
 * walk. Positions returned by earlier calls are used again after other edits, so a node must stay
 * where it is until it is removed.
 */
#include "CStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::wstring> contents(const CStringList &list)
{
    std::vector<std::wstring> out;
    // GetNext returns the element at pos and moves pos on; it becomes null after the last element,
    // which ends the loop.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.emplace_back(list.GetNext(pos).c_str());
    return out;
}

std::vector<std::wstring> backwards(const CStringList &list)
{
    std::vector<std::wstring> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.emplace_back(list.GetPrev(pos).c_str());
    return out;
}
} // namespace

TEST(CStringList, LinksStayConsistentThroughEdits)
{
    CStringList list(3);
    POSITION c = list.AddTail(L"c");
    list.AddHead(L"a");
    list.InsertBefore(c, L"b");
    POSITION e = list.InsertAfter(c, L"e");
    list.InsertBefore(e, L"d");
    // Without a position to insert after, the element goes to the tail.
    list.InsertAfter(nullptr, static_cast<const wchar_t *>(nullptr)); // null text: empty string
    EXPECT_EQ(contents(list), (std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"e", L""}));
    EXPECT_EQ(backwards(list), (std::vector<std::wstring>{L"", L"e", L"d", L"c", L"b", L"a"}));

    EXPECT_EQ(list.RemoveTail(), L"");
    EXPECT_EQ(list.RemoveHead(), L"a");
    list.RemoveAt(c);
    list.SetAt(e, L"E");
    EXPECT_EQ(contents(list), (std::vector<std::wstring>{L"b", L"d", L"E"}));
    EXPECT_EQ(backwards(list), (std::vector<std::wstring>{L"E", L"d", L"b"}));
    EXPECT_EQ(list.GetHead(), L"b");
    EXPECT_EQ(list.GetTail(), L"E");
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(CStringList, FindAndFindIndex)
{
    CStringList list;
    list.AddTail(L"x");
    POSITION second = list.AddTail(L"y");
    POSITION third = list.AddTail(L"x");
    // The search begins behind the given position, so the x at the head is passed over and the
    // third element is found.
    EXPECT_EQ(list.Find(L"x", list.GetHeadPosition()), third);
    EXPECT_EQ(list.Find(L"X"), nullptr); // exact match only
    EXPECT_EQ(list.FindIndex(1), second);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    EXPECT_EQ(list.FindIndex(3), nullptr);
}

TEST(CStringList, AddingAListToItselfCopiesItOnce)
{
    CStringList list;
    list.AddTail(L"1");
    list.AddTail(L"2");
    // The number of elements to copy must be settled before the first is added, or the walk would
    // chase its own new tail. Two elements become four here and eight after the next call.
    list.AddTail(&list);
    list.AddHead(&list);
    EXPECT_EQ(contents(list),
              (std::vector<std::wstring>{L"1", L"2", L"1", L"2", L"1", L"2", L"1", L"2"}));
}

TEST(CStringList, EmptyingFreesTheBlocks)
{
    CStringList list(2);
    list.AddTail(L"a");
    list.AddTail(L"b");
    list.AddTail(L"c"); // a second block
    list.RemoveHead();
    list.RemoveHead();
    EXPECT_TRUE(list.hasBlocks());
    list.RemoveHead();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.hasBlocks());
    list.AddTail(L"again");
    EXPECT_TRUE(list.hasBlocks());
    EXPECT_EQ(contents(list), (std::vector<std::wstring>{L"again"}));
}
