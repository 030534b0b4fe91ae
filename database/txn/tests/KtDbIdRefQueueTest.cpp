// The reference queue: order, the single-entry mode and its growth.

#include "KtDbIdRefQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using RefQueueEntry = std::pair<KtDbObjectId, KtDb::ReferenceType>;

// Distinct ids for the queue alone: it never looks behind them.
KtDbObjectId refQueueId(std::uintptr_t n)
{
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(n * 64));
}

std::vector<RefQueueEntry> refQueueDrain(KtDbIdRefQueue &queue)
{
    std::vector<RefQueueEntry> out;
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (queue.dequeue(id, type) == Tavo::eOk)
        out.emplace_back(id, type);
    return out;
}

} // namespace

TEST(KtDbIdRefQueue, SingleEntryQueueGrowsAndKeepsTheOrder)
{
    KtDbIdRefQueue queue(refQueueId(1), KtDb::kHardPointerRef);
    EXPECT_EQ(queue.bufferType(), KtDbIdRefQueue::kSingleEntry);
    EXPECT_EQ(queue.count(), 1);
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    ASSERT_EQ(queue.front(id, type), Tavo::eOk);
    EXPECT_EQ(RefQueueEntry(id, type), RefQueueEntry(refQueueId(1), KtDb::kHardPointerRef));
    EXPECT_EQ(queue.count(), 1) << "front keeps the entry";

    EXPECT_EQ(queue.enqueue(refQueueId(2), KtDb::kSoftOwnershipRef), Tavo::eOk);
    EXPECT_EQ(queue.bufferType(), KtDbIdRefQueue::kPaged);
    for (std::uintptr_t n = 3; n < 600; ++n)
        EXPECT_EQ(queue.enqueue(refQueueId(n), KtDb::kHardOwnershipRef), Tavo::eOk);
    const std::vector<RefQueueEntry> out = refQueueDrain(queue);
    ASSERT_EQ(out.size(), 599u);
    EXPECT_EQ(out[0], RefQueueEntry(refQueueId(1), KtDb::kHardPointerRef));
    EXPECT_EQ(out[1], RefQueueEntry(refQueueId(2), KtDb::kSoftOwnershipRef));
    EXPECT_EQ(out[598].first, refQueueId(599));
}

TEST(KtDbIdRefQueue, EmptyReadsFailAndLeaveTheOutputs)
{
    for (KtDbIdRefQueue::BufferType mode : {KtDbIdRefQueue::kSingleEntry, KtDbIdRefQueue::kPaged}) {
        KtDbIdRefQueue queue(mode);
        KtDbObjectId id = refQueueId(7);
        KtDb::ReferenceType type = KtDb::kHardOwnershipRef;
        EXPECT_NE(queue.dequeue(id, type), Tavo::eOk);
        EXPECT_NE(queue.front(id, type), Tavo::eOk);
        EXPECT_EQ(RefQueueEntry(id, type), RefQueueEntry(refQueueId(7), KtDb::kHardOwnershipRef));
        EXPECT_TRUE(queue.isEmpty());
    }
}

TEST(KtDbIdRefQueue, EnqueueOfAQueueCopiesAndLeavesTheSource)
{
    KtDbIdRefQueue source;
    (void)source.enqueue(refQueueId(1), KtDb::kHardPointerRef);
    (void)source.enqueue(refQueueId(2), KtDb::kSoftPointerRef);
    KtDbIdRefQueue target(refQueueId(9), KtDb::kHardOwnershipRef);
    EXPECT_EQ(target.enqueue(source), Tavo::eOk);
    EXPECT_EQ(source.count(), 2);
    EXPECT_EQ(refQueueDrain(target),
              (std::vector<RefQueueEntry>{{refQueueId(9), KtDb::kHardOwnershipRef},
                                          {refQueueId(1), KtDb::kHardPointerRef},
                                          {refQueueId(2), KtDb::kSoftPointerRef}}));
}
