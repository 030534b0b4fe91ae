/*
 * Checks how the string array grows, shrinks, inserts and removes, and that it can take its own
 * elements or itself as the source. Allocation sizes are compared exactly, since growth is part of
 * the expected behaviour. Contents are copied into a vector of std::wstring, so one comparison
 * covers both order and count.
 */
#include "CStringArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::wstring> contents(const CStringArray &a)
{
    std::vector<std::wstring> out;
    for (std::int64_t i = 0; i < a.GetSize(); ++i)
        out.emplace_back(a[i].c_str());
    return out;
}
} // namespace

TEST(CStringArray, ComputedGrowthStepsByFourThenByAnEighth)
{
    CStringArray a;
    std::vector<std::int64_t> allocations;
    for (int i = 0; i < 40; ++i) {
        a.Add(L"x");
        if (allocations.empty() || allocations.back() != a.GetAllocSize())
            allocations.push_back(a.GetAllocSize());
    }
    // The first element gets a single slot, and after that the step is 4. An eighth of 33 or 37
    // also rounds down to 4, so the step does not change within these 40 elements.
    EXPECT_EQ(allocations, (std::vector<std::int64_t>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41}));
    EXPECT_EQ(a.GetSize(), 40);
}

TEST(CStringArray, StoredGrowByIsUsed)
{
    CStringArray a;
    // The second argument is kept as the step for later growth, so the 101st element takes the
    // allocation from 100 to 110.
    a.SetSize(100, 10);
    EXPECT_EQ(a.GetAllocSize(), 100);
    EXPECT_EQ(a.Add(L"last"), 100);
    EXPECT_EQ(a.GetAllocSize(), 110);
    EXPECT_TRUE(a[99].IsEmpty());
    EXPECT_EQ(a[100], L"last");

    a.SetSize(3);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a.GetAllocSize(), 110);
    a.FreeExtra();
    EXPECT_EQ(a.GetAllocSize(), 3);
    a.SetSize(0);
    EXPECT_EQ(a.GetAllocSize(), 0);
}

TEST(CStringArray, InsertAndRemoveKeepOrder)
{
    CStringArray a;
    a.Add(L"a");
    a.Add(L"d");
    a.InsertAt(1, L"b", 2);
    EXPECT_EQ(contents(a), (std::vector<std::wstring>{L"a", L"b", L"b", L"d"}));
    a.SetAt(2, L"c");
    a.InsertAt(6, L"g"); // beyond the end: the gap becomes empty strings
    EXPECT_EQ(contents(a), (std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"", L"", L"g"}));
    a.RemoveAt(4, 2);
    EXPECT_EQ(contents(a), (std::vector<std::wstring>{L"a", L"b", L"c", L"d", L"g"}));

    CStringArray other;
    other.Add(L"x");
    other.Add(L"y");
    a.InsertAt(0, &other);
    // Append returns the index of the first element it added: five elements plus the two inserted
    // in front make 7.
    EXPECT_EQ(a.Append(other), 7);
    EXPECT_EQ(contents(a),
              (std::vector<std::wstring>{L"x", L"y", L"a", L"b", L"c", L"d", L"g", L"x", L"y"}));
    CStringArray copy;
    copy.Copy(a);
    EXPECT_EQ(contents(copy), contents(a));
}

// The text handed in may be an element of the array itself, whose storage the growth moves.
TEST(CStringArray, OwnElementsSurviveGrowth)
{
    CStringArray a;
    a.Add(L"first");
    a.Add(a[0]); // grows from 1 to 5 slots
    a.SetAtGrow(7, a[1]);
    EXPECT_EQ(a[7], L"first");
    // The eight elements become 38: the copies fill 1 to 30, and the former elements 1 to 7 move
    // up to 31 to 37.
    a.InsertAt(1, a[0], 30); // grows again
    EXPECT_EQ(a.GetSize(), 38);
    EXPECT_EQ(a[30], L"first");

    CStringArray b;
    b.Add(L"p");
    b.Add(L"q");
    b.Append(b);
    b.InsertAt(1, &b);
    EXPECT_EQ(contents(b),
              (std::vector<std::wstring>{L"p", L"p", L"q", L"p", L"q", L"q", L"p", L"q"}));
}
