// The queue of typed ids: first in, first out, with the links kept both ways.
#include "PvDoublyLinkedList.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
// Makes an id from a bare number. No object lies behind it, so these ids may be copied and
// compared but not opened.
KtDbObjectId fakeId(std::uintptr_t n)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(n));
}
} // namespace

TEST(PvDoublyLinkedList, AppendsAtTheTailAndPopsFromTheHead)
{
    PvDoublyLinkedList<PvDbTypedId> list;
    // Filled with a recognizable value so the next lines can show that a pop from an empty list
    // returns false and leaves out unchanged.
    PvDbTypedId out{fakeId(0x99), KtDb::kHardPointerRef};
    EXPECT_FALSE(list.popFront(out));
    EXPECT_EQ(out.id, fakeId(0x99));

    // Gives ids 0x10, 0x20 and 0x30 with reference types 1 to 3, so a pop that mixed up ids or
    // types would not match.
    for (int i = 1; i <= 3; ++i)
        list.append({fakeId(0x10 * i), static_cast<KtDb::ReferenceType>(i)});
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.head()->next->prev, list.head());
    EXPECT_EQ(list.tail()->prev->next, list.tail());

    ASSERT_TRUE(list.popFront(out));
    EXPECT_EQ(out, (PvDbTypedId{fakeId(0x10), KtDb::kHardPointerRef}));
    // The new head must not keep a link to the node just taken.
    EXPECT_EQ(list.head()->prev, nullptr);
    ASSERT_TRUE(list.popFront(out));
    ASSERT_TRUE(list.popFront(out));
    EXPECT_EQ(out, (PvDbTypedId{fakeId(0x30), KtDb::kHardOwnershipRef}));
    EXPECT_TRUE(list.isEmpty());
    // Taking the last node has to reset the tail as well as the head.
    EXPECT_EQ(list.tail(), nullptr);

    // The list is usable again after running empty, and clear leaves it empty.
    list.append({fakeId(0x40), KtDb::kSoftOwnershipRef});
    list.append({fakeId(0x50), KtDb::kHardOwnershipRef});
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.head(), nullptr);
    list.append({fakeId(0x60), KtDb::kSoftPointerRef});
    // A single node is both ends of the list.
    EXPECT_EQ(list.head(), list.tail());
}

TEST(PvDoublyLinkedList, LongListsKeepOrderAndLinksAcrossTakesAndRefills)
{
    PvDoublyLinkedList<PvDbTypedId> list;
    // Ids are numbered in the order appended, so at any time the list should hold taken + 1 up to
    // appended.
    std::uintptr_t appended = 0;
    std::uintptr_t taken = 0;
    const auto append = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ++appended;
            list.append({fakeId(appended), static_cast<KtDb::ReferenceType>(appended % 4)});
        }
    };
    const auto take = [&](int n) {
        PvDbTypedId out;
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(list.popFront(out));
            ++taken;
            ASSERT_EQ(out,
                      (PvDbTypedId{fakeId(taken), static_cast<KtDb::ReferenceType>(taken % 4)}));
        }
    };
    // The whole list, walked both ways, holds the values not yet taken in order.
    const auto linksHold = [&] {
        // With 300 taken, the first node must hold id 301, the next 302 and so on. On an empty
        // list both previous and the tail are null and both counts are 0, so the check holds.
        int forward = 0;
        const PvDoublyLinkedList<PvDbTypedId>::Node *previous = nullptr;
        for (auto *node = list.head(); node; node = node->next) {
            if (node->prev != previous || node->value.id != fakeId(taken + 1 + forward))
                return false;
            previous = node;
            ++forward;
        }
        return previous == list.tail() && forward == list.count();
    };

    append(1000);
    take(300);
    append(700); // the taken nodes' room serves again, then new blocks
    // 1000 appended, 300 taken and 700 appended leave 1400.
    EXPECT_EQ(list.count(), 1400);
    EXPECT_TRUE(linksHold());
    take(1400);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);

    // Emptied, by turns of one and by clear, the list starts again alike.
    for (int turn = 0; turn < 3; ++turn) {
        append(1);
        take(1);
    }
    append(600);
    list.clear();
    // The 600 values dropped by clear count as taken, so the next one expected is the first
    // appended afterwards: both counters stand at 2303 and the list continues with 2304.
    taken = appended;
    EXPECT_TRUE(list.isEmpty());
    append(5);
    EXPECT_TRUE(linksHold());
    take(5);
}

TEST(PvDoublyLinkedList, PopsFromTheTailAsWell)
{
    PvDoublyLinkedList<PvDbTypedId> list;
    PvDbTypedId out{fakeId(0x99), KtDb::kHardPointerRef};
    EXPECT_FALSE(list.popBack(out));
    EXPECT_EQ(out.id, fakeId(0x99));
    // Over more than one block of nodes, taking from both ends.
    for (std::uintptr_t i = 1; i <= 600; ++i)
        list.append({fakeId(i), KtDb::kSoftOwnershipRef});
    // Takes 600 down to 301, which leaves 1 to 300.
    for (std::uintptr_t i = 600; i > 300; --i) {
        ASSERT_TRUE(list.popBack(out));
        EXPECT_EQ(out.id, fakeId(i));
    }
    ASSERT_TRUE(list.popFront(out));
    EXPECT_EQ(out.id, fakeId(1));
    // Ids 2 to 300 remain after one more is taken from the front.
    EXPECT_EQ(list.count(), 299);
    EXPECT_EQ(list.tail()->value.id, fakeId(300));
    EXPECT_EQ(list.tail()->next, nullptr);
    list.append({fakeId(0x1000), KtDb::kHardOwnershipRef});
    EXPECT_EQ(list.tail()->prev->value.id, fakeId(300));
    // Takes 0x1000, then 300 down to 2. The last call fails and leaves out alone, so it still
    // holds 2 below.
    while (list.popBack(out)) {
    }
    EXPECT_EQ(out.id, fakeId(2));
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    list.append({fakeId(0x2000), KtDb::kSoftPointerRef});
    EXPECT_EQ(list.head(), list.tail());
}
