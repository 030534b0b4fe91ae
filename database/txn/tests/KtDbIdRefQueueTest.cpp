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
    // Numbers from 1 up give non-null addresses 64 apart: 3 becomes 192.
    return KtDbObjectId(reinterpret_cast<KtDbStub *>(n * 64));
}

// Takes entries until the first status other than eOk, so the queue is empty afterwards. A test
// that still needs the entries must copy the queue first.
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
    // A queue built from one entry starts in the small mode, without pages.
    EXPECT_EQ(queue.bufferType(), KtDbIdRefQueue::kSingleEntry);
    EXPECT_EQ(queue.count(), 1);
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    ASSERT_EQ(queue.front(id, type), Tavo::eOk);
    EXPECT_EQ(RefQueueEntry(id, type), RefQueueEntry(refQueueId(1), KtDb::kHardPointerRef));
    EXPECT_EQ(queue.count(), 1) << "front keeps the entry";

    // The second entry has no room in the single-entry mode, so the queue changes to pages and
    // must carry the first entry over ahead of the new one.
    EXPECT_EQ(queue.enqueue(refQueueId(2), KtDb::kSoftOwnershipRef), Tavo::eOk);
    EXPECT_EQ(queue.bufferType(), KtDbIdRefQueue::kPaged);
    // Ids 3 to 599 are 597 more entries, which with the first two makes 599.
    for (std::uintptr_t n = 3; n < 600; ++n)
        EXPECT_EQ(queue.enqueue(refQueueId(n), KtDb::kHardOwnershipRef), Tavo::eOk);
    const std::vector<RefQueueEntry> out = refQueueDrain(queue);
    ASSERT_EQ(out.size(), 599u);
    EXPECT_EQ(out[0], RefQueueEntry(refQueueId(1), KtDb::kHardPointerRef));
    EXPECT_EQ(out[1], RefQueueEntry(refQueueId(2), KtDb::kSoftOwnershipRef));
    // Counting starts at 0, so the last index, 598, holds id 599.
    EXPECT_EQ(out[598].first, refQueueId(599));
}

TEST(KtDbIdRefQueue, EmptyReadsFailAndLeaveTheOutputs)
{
    for (KtDbIdRefQueue::BufferType mode : {KtDbIdRefQueue::kSingleEntry, KtDbIdRefQueue::kPaged}) {
        KtDbIdRefQueue queue(mode);
        // Values other than the defaults, so an output overwritten by a failed read would show.
        KtDbObjectId id = refQueueId(7);
        KtDb::ReferenceType type = KtDb::kHardOwnershipRef;
        // The test leaves the exact status open: a caller may rely on it not being eOk and no
        // more.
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
    // The target is a full single-entry queue, so this append also has to change its mode. Its own
    // entry stays in front.
    KtDbIdRefQueue target(refQueueId(9), KtDb::kHardOwnershipRef);
    EXPECT_EQ(target.enqueue(source), Tavo::eOk);
    EXPECT_EQ(source.count(), 2);
    EXPECT_EQ(refQueueDrain(target),
              (std::vector<RefQueueEntry>{{refQueueId(9), KtDb::kHardOwnershipRef},
                                          {refQueueId(1), KtDb::kHardPointerRef},
                                          {refQueueId(2), KtDb::kSoftPointerRef}}));
}

TEST(KtDbIdRefQueue, PagesAreFreedAsTheyEmptyAndRefilledAfter)
{
    // Filled and emptied at page boundaries, then interleaved across several pages.
    KtDbIdRefQueue queue;
    for (std::uintptr_t n = 1; n <= 256; ++n)
        ASSERT_EQ(queue.enqueue(refQueueId(n), KtDb::kHardPointerRef), Tavo::eOk);
    EXPECT_EQ(queue.count(), 256);
    EXPECT_EQ(refQueueDrain(queue).size(), 256u);
    EXPECT_EQ(queue.count(), 0);
    // The first entry after a complete drain needs a page again, and nothing of the old ones may
    // reappear.
    ASSERT_EQ(queue.enqueue(refQueueId(999), KtDb::kSoftOwnershipRef), Tavo::eOk);
    EXPECT_EQ(queue.count(), 1);
    EXPECT_EQ(refQueueDrain(queue),
              (std::vector<RefQueueEntry>{{refQueueId(999), KtDb::kSoftOwnershipRef}}));

    std::uintptr_t next = 1;
    std::uintptr_t expected = 1;
    // A round puts in 100 and takes out 70, so the queue grows by 30. After 20 rounds it holds
    // 600, with next at 2001 and expected at 1401.
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(queue.enqueue(refQueueId(next++), KtDb::kHardOwnershipRef), Tavo::eOk);
        ASSERT_EQ(queue.count(), static_cast<int>(next - expected));
        for (int i = 0; i < 70; ++i) {
            KtDbObjectId id;
            KtDb::ReferenceType type = KtDb::kSoftPointerRef;
            ASSERT_EQ(queue.dequeue(id, type), Tavo::eOk);
            ASSERT_EQ(id, refQueueId(expected++));
        }
    }
    EXPECT_EQ(queue.count(), 600);
    // Copied before the drain: emptying the original must not touch the pages of the copy.
    KtDbIdRefQueue copy(queue);
    const std::vector<RefQueueEntry> rest = refQueueDrain(queue);
    ASSERT_EQ(rest.size(), 600u);
    EXPECT_EQ(rest.front().first, refQueueId(expected));
    // next was raised past the last id put in, so the newest entry is 2000.
    EXPECT_EQ(rest.back().first, refQueueId(next - 1));
    EXPECT_EQ(refQueueDrain(copy), rest);
}

TEST(KtDbIdRefQueue, PageServicesRefuseTheSingleEntryMode)
{
    KtDbIdRefQueue single(KtDbIdRefQueue::kSingleEntry);
    // The refusal is a thrown wide string and not a status, so a caller has to catch const wchar_t
    // *.
    EXPECT_THROW(single.freeAllPage(), const wchar_t *);
    EXPECT_THROW((void)single.allocatePage(4, nullptr, nullptr), const wchar_t *);

    KtDbIdRefQueue paged;
    // A page obtained this way is not linked into the queue. The test holds it and has to give it
    // back with releasePage.
    KtDbIdRefPage *page = paged.allocatePage(4, nullptr, nullptr);
    ASSERT_NE(page, nullptr);
    // Index 3 is the last slot of a page of capacity 4, so the copy has to take the whole page
    // along.
    page->entries()[3] = KtDbIdRefEntry{refQueueId(3), KtDb::kHardPointerRef};
    KtDbIdRefPage *copy = paged.copyPage(page, page, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->capacity, 4);
    // The second argument becomes the newer link of the copy, here the page it was copied from.
    EXPECT_EQ(copy->newer, page);
    EXPECT_EQ(copy->entries()[3].id, refQueueId(3));
    EXPECT_EQ(paged.copyPage(nullptr, nullptr, nullptr), nullptr);
    paged.releasePage(copy);
    paged.releasePage(page);
}
