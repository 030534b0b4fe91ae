/*
 * Checks the growth rule of the array template, the interplay of its logical and physical lengths,
 * editing, deep copies and the two reallocators. The logical length counts elements in use and the
 * physical length counts allocated slots, so an append reallocates once the two are equal. The
 * exact physical lengths are compared, which means a change of the growth rule has to be reflected
 * in these numbers.
 */
#include "KtArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Point3
{
    double x, y, z;
};

static_assert(sizeof(Point3) == 24, "three doubles");

// An element that owns memory, with a user-written copy: a bytewise copy of it is unsafe.
struct Owner
{
    std::string text;
    Owner() = default;

    Owner(const char *t) : text(t) {}

    Owner(const Owner &o) : text(o.text) {}

    Owner &operator=(const Owner &o)
    {
        text = o.text;
        return *this;
    }
};

template <class Array> std::vector<int> contents(const Array &a)
{
    return std::vector<int>(a.begin(), a.end());
}

} // namespace

TEST(KtArray, GrowthRule)
{
    struct Case
    {
        const char *name;
        int fullLength; // physical = logical before the append
        int grow;
        int expected; // physical after one append
    };

    // The growth is the current length, capped at 8192 for pointers, or the grow length if that is
    // larger. So 4 grows by 8 to 12, 100 doubles to 200, 20000 gains 8192 to reach 28192, and a
    // grow length of 10000 beats the cap and gives 30000.
    const Case pointerCases[] = {
            {"empty", 0, 8, 8},
            {"grow length wins", 4, 8, 12},
            {"length wins", 100, 8, 200},
            {"at the cap", 8192, 8, 16384},
            {"above the cap", 20000, 8, 28192},
            {"large grow length", 20000, 10000, 30000},
    };
    for (const Case &c : pointerCases) {
        SCOPED_TRACE(c.name);
        KtArray<void *> a(0, c.grow);
        a.setPhysicalLength(c.fullLength);
        a.setLogicalLength(c.fullLength);
        a.append(nullptr);
        EXPECT_EQ(a.physicalLength(), c.expected);
        EXPECT_EQ(a.logicalLength(), c.fullLength + 1);
    }
    KtArray<Point3> points;
    points.setPhysicalLength(5000);
    points.setLogicalLength(5000);
    points.append(Point3{1, 2, 3});
    // The cap is a number of bytes, not of elements: 65536 / 24 rounds down to 2730 points, just
    // as 65536 / 8 gives the 8192 of the pointer cases.
    EXPECT_EQ(points.physicalLength(), 5000 + 2730);
    EXPECT_EQ(points.last().z, 3);
}

TEST(KtArray, LogicalAndPhysicalLength)
{
    KtArray<int> a;
    EXPECT_EQ(a.growLength(), 8);
    EXPECT_EQ(a.asArrayPtr(), nullptr);
    a.setLogicalLength(3);
    EXPECT_EQ(a.physicalLength(), 8);
    // Growing from 8 by the rule would give 16, so the requested length is taken instead.
    a.setLogicalLength(100); // more than the growth rule gives
    EXPECT_EQ(a.physicalLength(), 100);
    for (int i = 0; i < 100; ++i)
        a[i] = i;
    a.setLogicalLength(0); // empties, keeps the storage
    EXPECT_EQ(a.physicalLength(), 100);
    a.setLogicalLength(-5);
    EXPECT_EQ(a.logicalLength(), 0);

    a.setLogicalLength(10);
    a.setPhysicalLength(4); // cuts the logical length
    EXPECT_EQ(contents(a), (std::vector<int>{0, 1, 2, 3}));
    a.setPhysicalLength(6); // keeps the elements, new slots zeroed
    EXPECT_EQ(a.logicalLength(), 4);
    a.setLogicalLength(6);
    EXPECT_EQ(contents(a), (std::vector<int>{0, 1, 2, 3, 0, 0}));
    a.setPhysicalLength(0);
    EXPECT_EQ(a.asArrayPtr(), nullptr);
    EXPECT_EQ(a.logicalLength(), 0);

    KtArray<int> g(0, 0); // a grow length below 1 must still let a full array grow
    g.append(1);
    g.append(2);
    EXPECT_EQ(contents(g), (std::vector<int>{1, 2}));
}

TEST(KtArray, InsertRemoveAndDeepCopy)
{
    KtArray<int> a;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a.append(i), i);
    // Eight elements fill the eight slots, so this insert reallocates while its argument still
    // refers to the old block. The value must be copied before that block goes.
    a.insertAt(0, a[7]); // full, and the value is one of its own elements
    a.insertAt(9, 99);
    a.insertAt(3, -1);
    EXPECT_EQ(contents(a), (std::vector<int>{7, 0, 1, -1, 2, 3, 4, 5, 6, 7, 99}));
    a.removeAt(0);
    a.removeLast();
    a.removeAt(2);
    EXPECT_EQ(contents(a), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    KtArray<int> copy = a;
    copy[0] = 100;
    copy.append(8);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a.length(), 8);
    EXPECT_NE(copy.asArrayPtr(), a.asArrayPtr());
    int index = -1;
    EXPECT_TRUE(copy.find(8, index));
    EXPECT_EQ(index, 8);
    EXPECT_FALSE(a.contains(8));

    a.append(a);
    EXPECT_EQ(a.length(), 16);
    EXPECT_EQ(a[15], 7);
    a.removeAll();
    EXPECT_TRUE(a.isEmpty());

    // The handler is a static member shared by the whole process. It is silenced for the two
    // out-of-range calls, which must leave the array empty, and then restored.
    auto saved = PvAsserter::sm_pfnAssert;
    PvAsserter::sm_pfnAssert = [](const wchar_t *, const wchar_t *, int) {};
    a.removeAt(0);
    a.insertAt(1, 5);
    PvAsserter::sm_pfnAssert = saved;
    EXPECT_TRUE(a.isEmpty());
}

TEST(KtArray, ReallocatorsKeepOwningElementsIntact)
{
    KtArray<Owner, KtArrayObjectCopyReallocator<Owner>> objects;
    KtArray<Owner, KtArrayMemCopyReallocator<Owner>> bytes;
    for (int i = 0; i < 40; ++i) {
        // Fifty characters exceed the inline buffer of the usual std::string implementations, so
        // each element owns heap memory and a wrong copy or a double release would show.
        std::string text(50, char('a' + i % 26));
        objects.append(Owner(text.c_str()));
        bytes.append(Owner(text.c_str()));
    }
    objects.insertAt(0, Owner("first"));
    bytes.insertAt(0, Owner("first"));
    objects.removeAt(1);
    bytes.removeAt(1);
    auto objectsCopy = objects;
    auto bytesCopy = bytes;
    objects.setPhysicalLength(10);
    bytes.setPhysicalLength(10);
    for (const auto *array : {&objectsCopy.first(), &bytesCopy.first()})
        EXPECT_EQ(array->text, "first");
    // Inserting in front and then removing index 1 replaces the first element, so slot i still
    // holds text i from 1 on. Slot 39 holds fifty times the letter 13 places after a, because 39 %
    // 26 is 13.
    EXPECT_EQ(objectsCopy[39].text, std::string(50, 'a' + 39 % 26));
    EXPECT_EQ(bytesCopy[39].text, std::string(50, 'a' + 39 % 26));
    EXPECT_EQ(bytes[9].text, std::string(50, 'a' + 9 % 26));
}
