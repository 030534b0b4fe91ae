// The nested list: links of ten, the order elements leave in, and the iterator.

#include "KtDbNestedList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two pointers as one plain element, 16 bytes with 64-bit pointers. The list is told the size of
// an element and not its type, so an element has to be data that can be copied byte by byte.
struct NestedListPair
{
    void *first;
    void *second;
};

std::vector<int> nestedListWalk(const KtDbNestedList &list)
{
    std::vector<int> seen;
    KtDbListIterator it(&list);
    for (; !it.done(); (void)it.next()) {
        int value = 0;
        EXPECT_EQ(it.getElement(&value), Tavo::eOk);
        seen.push_back(value);
    }
    return seen;
}

} // namespace

TEST(KtDbNestedList, ElevenElementsTakeTwoLinksAndLeaveInOrder)
{
    // The arguments are the element size and the number of elements to a link. With ten to a link,
    // the values 0 to 9 fill the first and 10 opens a second.
    KtDbNestedList list(sizeof(int), 10);
    EXPECT_EQ(list.inProperOrderRemove(), Tavo::eOutOfRange);
    int value = -1;
    EXPECT_FALSE(list.top(&value));
    for (int i = 0; i < 11; ++i)
        ASSERT_EQ(list.inProperOrderAdd(&i), Tavo::eOk);
    ASSERT_NE(list.head(), list.tail());
    EXPECT_TRUE(list.head()->isLinkFull());
    EXPECT_EQ(list.tail()->count(), 1);

    // Kept so that the check after ten removals can tell that the head has moved on to this same
    // link and was not replaced by a new one.
    KtDbListLink *second = list.tail();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(list.top(&value));
        EXPECT_EQ(value, i);
        ASSERT_EQ(list.inProperOrderRemove(), Tavo::eOk);
    }
    EXPECT_EQ(list.head(), second) << "the emptied first link is freed";
    ASSERT_TRUE(list.top(&value));
    EXPECT_EQ(value, 10);
    ASSERT_EQ(list.inProperOrderRemove(), Tavo::eOk);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    EXPECT_EQ(list.inProperOrderRemove(), Tavo::eOutOfRange);
}

TEST(KtDbNestedList, IteratorVisitsEveryElementOnceAcrossWrappedAndFullLinks)
{
    KtDbNestedList list(sizeof(int), 4);
    // Wrap the first link: two out, then refill it past its last slot.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(list.inProperOrderAdd(&i), Tavo::eOk);
    ASSERT_EQ(list.inProperOrderRemove(), Tavo::eOk);
    ASSERT_EQ(list.inProperOrderRemove(), Tavo::eOk);
    // After two removals the first link holds 2 and 3. The values 4 and 5 go into its freed slots,
    // 6 to 9 fill a second link, and 10 and 11 start a third, which leaves ten elements.
    for (int i = 4; i < 12; ++i)
        ASSERT_EQ(list.inProperOrderAdd(&i), Tavo::eOk);
    EXPECT_EQ(nestedListWalk(list), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    KtDbListIterator it(&list);
    // The iterator starts on the first of ten elements, so nine steps reach the last one. The
    // tenth step reports eEndOfFile and leaves the iterator done.
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(it.next(), Tavo::eOk);
    EXPECT_EQ(it.next(), Tavo::eEndOfFile);
    EXPECT_TRUE(it.done());
    int value = 0;
    EXPECT_EQ(it.getElement(&value), Tavo::eEndOfFile);
    EXPECT_EQ(it.next(), Tavo::eEndOfFile);

    KtDbListIterator none;
    EXPECT_TRUE(none.done());
    EXPECT_EQ(none.next(), Tavo::eEndOfFile);
    KtDbNestedList empty(sizeof(int), 4);
    none.iterateOn(&empty);
    EXPECT_TRUE(none.done());
}

TEST(KtDbNestedList, LinkRulesAndPairsOfPointers)
{
    KtDbListLink link(sizeof(int), 2);
    int a = 1;
    int b = 2;
    EXPECT_EQ(link.inProperOrderRemove(), Tavo::eOutOfRange);
    ASSERT_EQ(link.inProperOrderAdd(&a), Tavo::eOk);
    ASSERT_EQ(link.inProperOrderAdd(&b), Tavo::eOk);
    EXPECT_EQ(link.inProperOrderAdd(&a), Tavo::eBufferTooSmall);
    ASSERT_EQ(link.inProperOrderRemove(), Tavo::eOk);
    ASSERT_EQ(link.inProperOrderAdd(&a), Tavo::eOk) << "slot 0 is free again";
    EXPECT_EQ(link.start(), 1);
    // element counts slots, not positions in the order of leaving: the oldest value is the 2 in
    // slot 1, where start points, yet slot 0 is asked for and gives 1.
    EXPECT_EQ(*static_cast<int *>(link.element(0)), 1);
    EXPECT_EQ(link.element(2), nullptr);

    // The managers' cycle edges: two pointers in 16 bytes, ten to a link.
    KtDbNestedList edges(sizeof(NestedListPair), 10);
    NestedListPair pair{&a, &b};
    ASSERT_EQ(edges.inProperOrderAdd(&pair), Tavo::eOk);
    // clear empties the list but leaves it usable; the add that follows has to work as on a new
    // list.
    edges.clear();
    EXPECT_TRUE(edges.isEmpty());
    ASSERT_EQ(edges.inProperOrderAdd(&pair), Tavo::eOk);
    NestedListPair back{};
    ASSERT_TRUE(edges.top(&back));
    EXPECT_EQ(back.first, &a);
    EXPECT_EQ(back.second, &b);
}
