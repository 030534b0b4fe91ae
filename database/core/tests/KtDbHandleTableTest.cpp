#include "KtDbHandleTable.h"

#include "KtDbObjectId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <random>
#include <vector>

namespace {

constexpr std::uint64_t kPage = KtDbStubPage::kStubsPerPage;

int g_tableObject;

void *tableFailingAllocator(std::size_t)
{
    return nullptr;
}

// Swaps in a failing page allocator for one scope.
struct TableAllocationFails
{
    TableAllocationFails() : old(KtDbHandleTable::setPageAllocator(&tableFailingAllocator)) {}

    ~TableAllocationFails() { KtDbHandleTable::setPageAllocator(old); }

    KtDbHandleTable::PageAllocator old;
};

bool tableHasPage(const KtDbHandleTable::PageMap &map, std::uint64_t first, std::uint64_t last)
{
    auto it = map.find({first, first});
    return it != map.end() && it->first.first == first && it->first.last == last;
}

TEST(KtDbHandleTable, AllocStubHandsOutAscendingHandles)
{
    KtDbHandleTable table(nullptr);
    EXPECT_EQ(table.getMaxHandle(), KtDbHandle(1));
    for (std::uint64_t expected = 1; expected <= 3; ++expected) {
        KtDbHandle h;
        KtDbStub *stub = table.allocStub(h);
        ASSERT_NE(stub, nullptr);
        EXPECT_EQ(h.value(), expected);
        EXPECT_EQ(table.stubToHandle(stub), h);
        EXPECT_EQ(table.handleToStub(h), stub);
    }
    EXPECT_EQ(table.stubsInUse(), 3u);
    EXPECT_TRUE(table.fullPages().empty());
    EXPECT_EQ(table.freePages().size(), 1u) << "handles below 4094 need no page of their own";

    // A handle taken by allocStubAt at the next handle is skipped, not handed out twice.
    ASSERT_NE(table.allocStubAt(KtDbHandle(4)), nullptr);
    EXPECT_EQ(table.getMaxHandle(), KtDbHandle(4)) << "a next handle equal to h stays";
    KtDbHandle h;
    table.allocStub(h);
    EXPECT_EQ(h.value(), 5u);

    // Handle 0 is never handed out, also when the next handle was set to it.
    ASSERT_EQ(table.setMaxHandle(KtDbHandle()), Tavo::eOk);
    KtDbStub *stub = table.allocStub(h);
    EXPECT_EQ(h.value(), 6u);
    EXPECT_NE(stub, table.handleToStub(KtDbHandle()));
}

TEST(KtDbHandleTable, AllocStubAtMakesPages)
{
    KtDbHandleTable table(nullptr);
    KtDbStub *stub = table.allocStubAt(KtDbHandle(5000));
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(stub->page()->base(), 4094u);
    EXPECT_TRUE(tableHasPage(table.freePages(), 4094, 8187));
    EXPECT_EQ(stub->page()->freeCount(), kPage - 1);
    EXPECT_EQ(table.getMaxHandle(), KtDbHandle(5001));
    EXPECT_EQ(table.allocStubAt(KtDbHandle(5000)), nullptr);

    // A covered handle that is not allocated gives its free stub; one beyond every page none.
    KtDbStub *free = table.handleToStub(KtDbHandle(8187));
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(KtDbObjectId(free).isValid());
    EXPECT_EQ(table.handleToStub(KtDbHandle(8188)), nullptr);

    // The top of the handle space: its page ends at the largest handle.
    KtDbStub *top = table.allocStubAt(KtDbHandle(UINT64_MAX));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->handle(), KtDbHandle(UINT64_MAX));
    EXPECT_EQ(table.handleToStub(KtDbHandle(UINT64_MAX)), top);
}

TEST(KtDbHandleTable, LookupsAcrossPagesFindEachPagesStub)
{
    // Lookups that go back and forth between pages, and to the handles just outside a page,
    // answer the stub of the page that covers the handle, and none where no page does.
    KtDbHandleTable table(nullptr);
    const std::uint64_t handles[] = {1, kPage - 1, kPage, 2 * kPage - 1, 5 * kPage, 5 * kPage + 7};
    std::vector<KtDbStub *> stubs;
    for (const std::uint64_t h : handles) {
        stubs.push_back(table.allocStubAt(KtDbHandle(h)));
        ASSERT_NE(stubs.back(), nullptr);
    }
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < stubs.size(); ++i) {
            const std::size_t at = round == 0 ? i : stubs.size() - 1 - i;
            EXPECT_EQ(table.handleToStub(KtDbHandle(handles[at])), stubs[at]) << handles[at];
        }
    EXPECT_EQ(table.handleToStub(KtDbHandle(5 * kPage + 7)), stubs.back());
    EXPECT_EQ(table.handleToStub(KtDbHandle(5 * kPage - 1)), nullptr) << "below the page";
    EXPECT_EQ(table.handleToStub(KtDbHandle(6 * kPage)), nullptr) << "above the page";
    EXPECT_EQ(table.handleToStub(KtDbHandle(2 * kPage)), nullptr);
    EXPECT_EQ(table.handleToStub(KtDbHandle(2 * kPage - 1)), stubs[3]);
}

TEST(KtDbHandleTable, RecentLiveStubAnswersOnlyStubsInUseOnTheLastPages)
{
    // The quick look-up answers a stub in use of the two pages asked for last and leaves every
    // other handle (free, null, on a page asked for longer ago) to handleToStub.
    KtDbHandleTable table(nullptr);
    KtDbStub *low = table.allocStubAt(KtDbHandle(5));
    KtDbStub *far = table.allocStubAt(KtDbHandle(3 * kPage + 2));
    KtDbStub *farther = table.allocStubAt(KtDbHandle(7 * kPage + 1));
    ASSERT_TRUE(low && far && farther);
    ASSERT_NE(table.allocStubAt(KtDbHandle(6)), nullptr);
    table.freeStub(table.handleToStub(KtDbHandle(6)));

    EXPECT_EQ(table.handleToStub(KtDbHandle(5)), low);
    EXPECT_EQ(table.handleToStub(KtDbHandle(3 * kPage + 2)), far);

    const struct
    {
        std::uint64_t handle;
        KtDbStub *expected;
    } cases[] = {
            {5, low},
            {3 * kPage + 2, far},
            {6, nullptr},             // freed
            {7, nullptr},             // never handed out
            {0, nullptr},             // the null handle
            {7 * kPage + 1, nullptr}, // a page not asked for lately
            {3 * kPage - 1, nullptr}, // just below a recent page
            {4 * kPage, nullptr},     // just above it
    };

    for (const auto &c : cases)
        EXPECT_EQ(table.recentLiveStub(c.handle), c.expected) << c.handle;

    EXPECT_EQ(table.handleToStub(KtDbHandle(7 * kPage + 1)), farther);
    EXPECT_EQ(table.recentLiveStub(7 * kPage + 1), farther);
    EXPECT_EQ(table.recentLiveStub(3 * kPage + 2), far);
    EXPECT_EQ(table.recentLiveStub(5), nullptr) << "pushed out by the two later pages";
}

TEST(KtDbHandleTable, MaxHandleAbove32Bits)
{
    KtDbHandleTable table(nullptr);
    const KtDbHandle big(0x1'0000'0005ull);
    ASSERT_EQ(table.setMaxHandle(big), Tavo::eOk);
    EXPECT_EQ(table.getMaxHandle(), big);
    KtDbHandle h;
    ASSERT_NE(table.allocStub(h), nullptr);
    EXPECT_EQ(h, big);
    EXPECT_EQ(table.getMaxHandle(), KtDbHandle(0x1'0000'0006ull));
}

TEST(KtDbHandleTable, FullPageMovesBetweenMaps)
{
    KtDbHandleTable table(nullptr);
    std::vector<KtDbStub *> stubs;
    for (std::uint64_t h = kPage; h < 2 * kPage; ++h)
        stubs.push_back(table.allocStubAt(KtDbHandle(h)));
    ASSERT_EQ(std::count(stubs.begin(), stubs.end(), nullptr), 0);
    EXPECT_TRUE(tableHasPage(table.fullPages(), kPage, 2 * kPage - 1));
    EXPECT_FALSE(tableHasPage(table.freePages(), kPage, 2 * kPage - 1));
    EXPECT_EQ(table.allocStubAt(KtDbHandle(5000)), nullptr) << "in use on a full page";

    // Frees in a scrambled order, then takes every freed handle back in another order.
    std::vector<std::uint64_t> freed;
    std::mt19937 random(17);
    std::vector<std::size_t> order(stubs.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    order.resize(300);
    for (std::size_t i : order) {
        freed.push_back(stubs[i]->handle().value());
        table.freeStub(stubs[i]);
    }
    EXPECT_TRUE(table.fullPages().empty());
    EXPECT_EQ(table.handleToStub(KtDbHandle(kPage))->page()->freeCount(), 300);
    EXPECT_EQ(table.stubsInUse(), kPage - 300);

    std::shuffle(freed.begin(), freed.end(), random);
    for (std::uint64_t h : freed) {
        SCOPED_TRACE(h);
        ASSERT_NE(table.allocStubAt(KtDbHandle(h)), nullptr);
        ASSERT_EQ(table.allocStubAt(KtDbHandle(h)), nullptr);
    }
    EXPECT_TRUE(tableHasPage(table.fullPages(), kPage, 2 * kPage - 1));
    EXPECT_EQ(table.stubsInUse(), kPage);
}

TEST(KtDbHandleTable, LiveOrNewStubFindsOrMakes)
{
    KtDbHandleTable table(nullptr);
    KtDbStub *low = table.allocStubAt(KtDbHandle(5));
    KtDbStub *far = table.allocStubAt(KtDbHandle(3 * kPage + 2));
    low->setPointer(&g_tableObject);
    // far's page is the one asked for last; the embedded page and a third one are not.
    ASSERT_EQ(table.handleToStub(KtDbHandle(3 * kPage + 2)), far);

    struct Case
    {
        std::uint64_t handle;
        KtDbStub *inUse; // the stub expected back with fresh false; null for a new one
    };

    const Case cases[] = {
            {3 * kPage + 2, far},     // in use on the page asked for last
            {3 * kPage + 9, nullptr}, // free there
            {5, low},                 // in use on another page
            {6, nullptr},             // free there
            {9 * kPage + 4, nullptr}, // on no page yet
            {9 * kPage + 4, nullptr}, // taken just now: fresh false, the same stub
    };
    KtDbStub *last = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.handle);
        const std::uint64_t inUse = table.stubsInUse();
        const bool again = last && table.handleToStub(KtDbHandle(c.handle)) == last;
        bool fresh = !again;
        KtDbStub *stub = table.liveOrNewStub(c.handle, fresh);
        ASSERT_NE(stub, nullptr);
        EXPECT_FALSE(stub->isFree());
        EXPECT_EQ(stub->handle(), KtDbHandle(c.handle));
        if (c.inUse || again) {
            EXPECT_FALSE(fresh);
            EXPECT_EQ(stub, again ? last : c.inUse);
            EXPECT_EQ(table.stubsInUse(), inUse);
        } else {
            EXPECT_TRUE(fresh);
            EXPECT_EQ(stub->pointer(), nullptr);
            EXPECT_EQ(table.stubsInUse(), inUse + 1);
        }
        last = stub;
    }
    EXPECT_EQ(low->pointer(), &g_tableObject) << "a stub in use is left as it is";
    EXPECT_EQ(table.getMaxHandle(), KtDbHandle(9 * kPage + 5));

    // A stub freed and taken again starts clean; a lower handle leaves the next handle alone.
    far->setBits(KtDbStub::kErased);
    table.freeStub(far);
    bool fresh = false;
    ASSERT_EQ(table.liveOrNewStub(3 * kPage + 2, fresh), far);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(far->state(), 0u);
    EXPECT_EQ(table.getMaxHandle(), KtDbHandle(9 * kPage + 5));

    // The last free stub of a page moves the page to the full ones, on the page asked for last
    // as anywhere else.
    for (std::uint64_t h = 3 * kPage; h < 4 * kPage; ++h)
        ASSERT_NE(table.liveOrNewStub(h, fresh), nullptr);
    EXPECT_TRUE(tableHasPage(table.fullPages(), 3 * kPage, 4 * kPage - 1));
    EXPECT_FALSE(tableHasPage(table.freePages(), 3 * kPage, 4 * kPage - 1));
    EXPECT_EQ(table.stubsInUse(), kPage + 3);

    // liveStub answers the stub in use only, whichever page holds it, and never makes one.
    const struct
    {
        std::uint64_t handle;
        KtDbStub *expected;
    } found[] = {{5, low},
                 {7, nullptr},
                 {3 * kPage + 2, far},
                 {9 * kPage + 4, last},
                 {9 * kPage + 5, nullptr},
                 {15 * kPage, nullptr},
                 {0, nullptr},
                 {5, low}};

    for (const auto &c : found)
        EXPECT_EQ(table.liveStub(c.handle), c.expected) << c.handle;
    EXPECT_EQ(table.stubsInUse(), kPage + 3);

    // A page that cannot be allocated: null, nothing taken, the next handle kept.
    const TableAllocationFails fails;
    fresh = false;
    EXPECT_EQ(table.liveOrNewStub(20 * kPage, fresh), nullptr);
    EXPECT_EQ(table.stubsInUse(), kPage + 3);
    EXPECT_EQ(table.getMaxHandle(), KtDbHandle(9 * kPage + 5));
    EXPECT_EQ(table.handleToStub(KtDbHandle(20 * kPage)), nullptr);
}

TEST(KtDbHandleTable, ReusedStubStartsClean)
{
    KtDbHandleTable table(nullptr);
    KtDbStub *stub = table.allocStubAt(KtDbHandle(7));
    stub->setBits(KtDbStub::kErased | KtDbStub::kModified | 2);
    stub->setPointer(&g_tableObject);
    table.freeStub(stub);
    ASSERT_EQ(table.allocStubAt(KtDbHandle(7)), stub);
    EXPECT_EQ(stub->state(), 0u);
    EXPECT_EQ(stub->pointer(), nullptr);
    EXPECT_FALSE(KtDbObjectId(stub).isErased());
}

TEST(KtDbHandleTable, PageAllocationFailure)
{
    KtDbHandleTable table(nullptr);
    const TableAllocationFails fails;
    EXPECT_EQ(table.allocStubAt(KtDbHandle(5000)), nullptr);
    EXPECT_EQ(table.getMaxHandle(), KtDbHandle(1));
    EXPECT_EQ(table.stubsInUse(), 0u);

    // The embedded page needs no allocation.
    KtDbHandle h;
    EXPECT_NE(table.allocStub(h), nullptr);

    ASSERT_EQ(table.setMaxHandle(KtDbHandle(kPage)), Tavo::eOk);
    h = KtDbHandle(99);
    EXPECT_EQ(table.allocStub(h), nullptr);
    EXPECT_EQ(h, KtDbHandle(99));
    EXPECT_EQ(table.getMaxHandle(), KtDbHandle(kPage)) << "the handle is not used up";
}

TEST(KtDbHandleTable, InvalidStubsThrow)
{
    auto thrownText = [](auto &&call) -> std::wstring {
        try {
            call();
        } catch (const wchar_t *text) {
            return text;
        }
        return L"<nothing>";
    };

    KtDbHandleTable table(nullptr);
    KtDbHandleTable other(nullptr);
    KtDbStub *stub = table.allocStubAt(KtDbHandle(5000));
    KtDbStub *foreign = other.allocStubAt(KtDbHandle(5000));

    EXPECT_EQ(thrownText([&] { table.stubToHandle(nullptr); }), L"NULL stub object");
    EXPECT_EQ(thrownText([&] { table.freeStub(nullptr); }), L"<nothing>");
    EXPECT_EQ(thrownText([&] { table.freeStub(foreign); }), L"NULL or invalid stub pointer");
    EXPECT_EQ(thrownText([&] { table.freeStub(stub); }), L"<nothing>");
    EXPECT_EQ(thrownText([&] { table.freeStub(stub); }), L"NULL or invalid stub pointer")
            << "a second free would corrupt the free list";
    EXPECT_EQ(stub->page()->freeCount(), kPage);
    EXPECT_EQ(table.stubsInUse(), 0u);
}

TEST(KtDbHandleTable, IteratorVisitsFullPagesFirst)
{
    KtDbHandleTable table(nullptr);
    // A few stubs in use on the embedded page, and a full page of higher handles.
    for (std::uint64_t h : {1u, 2u, 3u})
        table.allocStubAt(KtDbHandle(h))->setPointer(&g_tableObject);
    for (std::uint64_t h = 2 * kPage; h < 3 * kPage; ++h)
        table.allocStubAt(KtDbHandle(h))->setPointer(&g_tableObject);
    // An entirely free page and a stub without object are passed over.
    table.freeStub(table.allocStubAt(KtDbHandle(5 * kPage)));
    table.allocStubAt(KtDbHandle(10));
    table.handleToStub(KtDbHandle(3))->setBits(KtDbStub::kStillInFile);
    // One still in the file between neighbours in use, the step after it taken past it.
    table.handleToStub(KtDbHandle(2 * kPage + 7))->setBits(KtDbStub::kStillInFile);

    auto walk = [&](bool skipStillInFile) {
        std::vector<std::uint64_t> handles;
        KtDbStubTableIterator *it = nullptr;
        EXPECT_EQ(table.newIterator(it), Tavo::eOk);
        // The first position is index 0 of the first page, unchecked.
        EXPECT_EQ(it->stub(), table.handleToStub(KtDbHandle(2 * kPage)));
        handles.push_back(it->stub()->handle().value());
        while (KtDbStub *stub = it->next(skipStillInFile)) {
            EXPECT_EQ(it->stub(), stub);
            handles.push_back(stub->handle().value());
        }
        EXPECT_TRUE(it->done());
        EXPECT_EQ(it->stub(), nullptr);
        delete it;
        return handles;
    };

    std::vector<std::uint64_t> all = walk(false);
    ASSERT_EQ(all.size(), kPage + 3);
    EXPECT_EQ(all[kPage - 1], 3 * kPage - 1);
    EXPECT_EQ(std::vector<std::uint64_t>(all.end() - 3, all.end()),
              (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.begin() + kPage));
    const std::vector<std::uint64_t> read = walk(true);
    ASSERT_EQ(read.size(), kPage + 1);
    EXPECT_EQ(read[7], 2 * kPage + 8);

    // A table without a full page starts on its first page that is not entirely free.
    KtDbHandleTable sparse(nullptr);
    sparse.allocStubAt(KtDbHandle(kPage + 5))->setPointer(&g_tableObject);
    KtDbStubTableIterator it(&sparse);
    EXPECT_EQ(it.stub(), sparse.handleToStub(KtDbHandle(kPage)));
    EXPECT_EQ(it.next(), sparse.handleToStub(KtDbHandle(kPage + 5)));
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_TRUE(it.done());
    EXPECT_EQ(it.next(), nullptr);
}

} // namespace
