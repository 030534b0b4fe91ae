// The queue of typed ids: first in, first out, with the links kept both ways.
#include "PvDoublyLinkedList.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {
KtDbObjectId fakeId(std::uintptr_t n)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(n));
}
} // namespace

TEST(PvDoublyLinkedList, AppendsAtTheTailAndPopsFromTheHead)
{
    PvDoublyLinkedList<PvDbTypedId> list;
    PvDbTypedId out{fakeId(0x99), KtDb::kHardPointerRef};
    EXPECT_FALSE(list.popFront(out));
    EXPECT_EQ(out.id, fakeId(0x99));

    for (int i = 1; i <= 3; ++i)
        list.append({fakeId(0x10 * i), static_cast<KtDb::ReferenceType>(i)});
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.head()->next->prev, list.head());
    EXPECT_EQ(list.tail()->prev->next, list.tail());

    ASSERT_TRUE(list.popFront(out));
    EXPECT_EQ(out, (PvDbTypedId{fakeId(0x10), KtDb::kHardPointerRef}));
    EXPECT_EQ(list.head()->prev, nullptr);
    ASSERT_TRUE(list.popFront(out));
    ASSERT_TRUE(list.popFront(out));
    EXPECT_EQ(out, (PvDbTypedId{fakeId(0x30), KtDb::kHardOwnershipRef}));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.tail(), nullptr);

    // The list is usable again after running empty, and clear leaves it empty.
    list.append({fakeId(0x40), KtDb::kSoftOwnershipRef});
    list.append({fakeId(0x50), KtDb::kHardOwnershipRef});
    list.clear();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.head(), nullptr);
    list.append({fakeId(0x60), KtDb::kSoftPointerRef});
    EXPECT_EQ(list.head(), list.tail());
}
