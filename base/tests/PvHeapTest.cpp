#include "PvHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <sys/mman.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

#if PV_HEAP_USE_CRT
constexpr bool kRealHeap = false;
#else
constexpr bool kRealHeap = true;
#endif

#define PV_REQUIRE_REAL_HEAP()                                                                     \
    if (!kRealHeap || !PvHeapConfigurator::pStartAddress)                                          \
    GTEST_SKIP() << "the pools are bypassed in this build"

using Block = PvGlobalHeap::Block;

// Allocates units of one size until one opens a fresh block, so that a test sees the block's
// whole life whatever earlier tests left in the pool.
void *allocFirstUnitOfFreshBlock(size_t size, std::vector<void *> &spill)
{
    for (;;) {
        void *p = _pvMalloc(size);
        Block *b = PvGlobalHeap::blockOf(p);
        if (p == PvGlobalHeap::blockAddress(b)
            && b->freeCount == g_pvGlobalHeap.pool(b->poolId)->unitsPerBlock - 1)
            return p;
        spill.push_back(p);
    }
}

// The memory pages of the 1 MiB page at p that are resident; -1 when that cannot be told.
int residentPagesOf(char *p)
{
    std::vector<unsigned char> pagesIn(PvHeapConfigurator::kPageSize / 4096);
    if (mincore(p, PvHeapConfigurator::kPageSize, pagesIn.data()) != 0)
        return -1;
    int count = 0;
    for (unsigned char in : pagesIn)
        count += in & 1;
    return count;
}

int pagesInUse()
{
    int count = 0;
    for (int id = 1; id < PvHeapConfigurator::kPageCount; ++id)
        count += g_pvGlobalHeap.pageState(id) & 1;
    return count;
}

} // namespace

TEST(PvHeap, SizeClassesGiveTheirUnitSize)
{
    struct Case
    {
        size_t request;
        size_t unit;
    };

    const Case cases[] = {
            {0, 8},     {1, 8},       {8, 8},       {9, 16},      {200, 200},   {201, 208},
            {209, 224}, {216, 224},   {225, 240},   {248, 256},   {256, 256},   {500, 512},
            {512, 512}, {1000, 1024}, {1024, 1024}, {2000, 2048}, {4000, 4096}, {4096, 4096},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        void *p = _pvMalloc(c.request);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(_pvMsize(p), c.unit);
        EXPECT_EQ(_pvAllocSizeOf(p), c.unit);
        memset(p, 0xAB, c.unit); // the whole unit is the caller's
        _pvFree(p);
    }
    EXPECT_EQ(_pvMsize(nullptr), 0u);
}

TEST(PvHeap, SizesBetweenClassesGoToTheCLibrary)
{
    PV_REQUIRE_REAL_HEAP();
    for (size_t size : {size_t(257), size_t(499), size_t(513), size_t(3999), size_t(4097)}) {
        SCOPED_TRACE(size);
        void *p = _pvMalloc(size);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(g_pvGlobalHeap.isInHeap(p));
        EXPECT_GE(_pvMsize(p), size);
        _pvFree(p);
    }
    void *p = _pvMalloc(500);
    EXPECT_TRUE(g_pvGlobalHeap.isInHeap(p));
    _pvFree(p);
}

TEST(PvHeap, RequestLimit)
{
    EXPECT_EQ(_pvMalloc((size_t(1) << 31) + 1), nullptr);
    EXPECT_EQ(_pvMalloc(SIZE_MAX), nullptr);
    if (kRealHeap) { // 2 GiB of address space only; the sanitizer would shadow all of it
        void *p = _pvMalloc(size_t(1) << 31);
        EXPECT_NE(p, nullptr);
        _pvFree(p);
    }
}

TEST(PvHeap, ReallocKeepsContentsAndAcceptsCLibraryMemory)
{
    char *p = static_cast<char *>(_pvMalloc(10));
    ASSERT_NE(p, nullptr);
    strcpy(p, "123456789");
    EXPECT_EQ(_pvRealloc(p, 0), p); // size 0 changes nothing
    EXPECT_STREQ(p, "123456789");

    char *q = static_cast<char *>(_pvRealloc(p, 100));
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q, "123456789");
    EXPECT_EQ(_pvMsize(q), 104u);
    q = static_cast<char *>(_pvRealloc(q, 3000)); // between classes: the C library's
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q, "123456789");
    EXPECT_GE(_pvMsize(q), 3000u);
    q = static_cast<char *>(_pvRealloc(q, 5)); // shrinking keeps what fits
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(memcmp(q, "12345", 5), 0);
    EXPECT_GE(_pvMsize(q), 5u);
    _pvFree(q);

    q = static_cast<char *>(_pvReallocate(_pvMalloc(40), 0)); // counts as 1
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(_pvMsize(q), 8u);
    _pvFree(q);

    char *m = static_cast<char *>(malloc(20));
    strcpy(m, "from malloc");
    m = static_cast<char *>(_pvRealloc(m, 40));
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m, "from malloc");
    _pvFree(m);
    _pvFree(malloc(7));
    _pvFree(nullptr);
    _pvStrdupFree(nullptr);
}

TEST(PvHeap, Strdup)
{
    wchar_t *copy = _pvStrdup(L"wide \u00e9 text");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, L"wide \u00e9 text");
    EXPECT_EQ(_pvMsize(copy), 48u); // 11 characters and the terminator, 4 bytes each
    _pvStrdupFree(copy);
    EXPECT_EQ(_pvStrdup(nullptr), nullptr);
    wchar_t *empty = _pvStrdup(L"");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], L'\0');
    _pvStrdupFree(empty);
}

TEST(PvHeap, DebugForms)
{
    EXPECT_EQ(_pvMallocDbg(16, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(_pvAllocateDbg(16, __FILE__, __LINE__), nullptr);
    int dummy;
    EXPECT_EQ(_pvReallocDbg(&dummy, 16, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(_pvReallocateDbg(&dummy, 16, __FILE__, __LINE__), nullptr);
    void *p = _pvMalloc(40);
    EXPECT_EQ(_pvMsizeDbg(p), 40u);
    EXPECT_EQ(_pvAllocSizeOfDbg(p), 40u);
    _pvFreeDbg(p);
    _pvDeallocateDbg(_pvAllocate(24));
    _pvDeallocate(nullptr);
}

TEST(PvHeap, PageAllocations)
{
    struct Case
    {
        size_t size;
        bool pooled;
    };

    const Case cases[] = {{4096, true}, {3 * 4096, true}, {size_t(1) << 20, true},
                          {0, false},   {5000, false},    {(size_t(1) << 20) + 4096, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        char *p = static_cast<char *>(pvAllocPageHeap(c.size));
        ASSERT_NE(p, nullptr);
        memset(p, 1, c.size ? c.size : 1);
        if (kRealHeap) {
            EXPECT_EQ(g_pvGlobalHeap.isInHeap(p), c.pooled);
        }
        pvFreePageHeap(p);
    }
    char *page = static_cast<char *>(pvAllocPage());
    ASSERT_NE(page, nullptr);
    page[(1 << 20) - 1] = 1;
    pvFreePage(page);
}

TEST(PvHeap, UnitsFillOneBlockThenTheNext)
{
    PV_REQUIRE_REAL_HEAP();
    std::vector<void *> units;
    void *first = allocFirstUnitOfFreshBlock(8, units);
    size_t firstSpill = units.size();
    units.push_back(first);
    Block *b = PvGlobalHeap::blockOf(first);
    EXPECT_EQ(g_pvGlobalHeap.pool(b->poolId)->unitsPerBlock, 512);
    for (int i = 1; i < 512; ++i) {
        void *p = _pvMalloc(8);
        EXPECT_EQ(PvGlobalHeap::blockOf(p), b);
        EXPECT_EQ(p, static_cast<char *>(first) + 8 * i); // a fresh block hands out in order
        units.push_back(p);
    }
    EXPECT_EQ(b->freeCount, 0);
    void *next = _pvMalloc(8);
    EXPECT_NE(PvGlobalHeap::blockOf(next), b);
    units.push_back(next);
    for (size_t i = firstSpill; i < units.size(); ++i)
        _pvFree(units[i]);
    for (size_t i = 0; i < firstSpill; ++i)
        _pvFree(units[i]);
}

TEST(PvHeap, FreeOrderChoosesBumpOrListMode)
{
    PV_REQUIRE_REAL_HEAP();
    std::vector<void *> spill;
    char *a = static_cast<char *>(allocFirstUnitOfFreshBlock(48, spill));
    char *b = static_cast<char *>(_pvMalloc(48));
    char *c = static_cast<char *>(_pvMalloc(48));
    char *d = static_cast<char *>(_pvMalloc(48));
    Block *blk = PvGlobalHeap::blockOf(a);
    ASSERT_EQ(PvGlobalHeap::blockOf(d), blk);

    _pvFree(d);
    _pvFree(c); // reverse order: the run just moves back
    EXPECT_EQ(blk->flags & PvGlobalHeap::kListMode, 0);
    EXPECT_EQ(blk->nextFree, c);
    EXPECT_EQ(_pvMalloc(48), c);

    _pvFree(a); // not below the run: the free units become a list headed by a
    EXPECT_NE(blk->flags & PvGlobalHeap::kListMode, 0);
    EXPECT_EQ(_pvMalloc(48), a);
    EXPECT_EQ(_pvMalloc(48), d); // then the old run, in order
    void *e = _pvMalloc(48);
    EXPECT_EQ(e, d + 48);

    for (void *p : {static_cast<void *>(a), static_cast<void *>(b), static_cast<void *>(c),
                    static_cast<void *>(d), e})
        _pvFree(p);
    for (void *p : spill)
        _pvFree(p);
}

TEST(PvHeap, DoubleFreeOfAFreedBlockIsIgnored)
{
    PV_REQUIRE_REAL_HEAP();
    void *p = _pvMalloc(4096); // one unit per block: freeing it empties the block
    ASSERT_TRUE(g_pvGlobalHeap.isInHeap(p));
    _pvFree(p);
    Block *b = PvGlobalHeap::blockOf(p);
    // Back with its page, or kept by the pool as its one block with free units.
    EXPECT_TRUE(b->poolId == 0 || b->freeCount == 1);
    _pvFree(p);
    EXPECT_TRUE(b->poolId == 0 || b->freeCount == 1);
    void *q = _pvMalloc(4096);
    void *r = _pvMalloc(4096);
    EXPECT_NE(q, r);
    _pvFree(q);
    _pvFree(r);
}

TEST(PvHeap, PagesComeFromTheHintDownwardAndAreReused)
{
    PV_REQUIRE_REAL_HEAP();
    void *p1 = pvAllocPage();
    void *p2 = pvAllocPage();
    int id1 = PvGlobalHeap::pageIdOf(p1);
    EXPECT_EQ(PvGlobalHeap::pageIdOf(p2), id1 - 1);
    EXPECT_EQ(g_pvGlobalHeap.pageState(id1), PvGlobalHeap::kPageInUse);
    pvFreePage(p2);
    pvFreePage(p1);
    EXPECT_EQ(g_pvGlobalHeap.pageState(id1), PvGlobalHeap::kPageFree);
    EXPECT_FALSE(g_pvGlobalHeap.isInHeap(p1));
    _pvFree(p1); // a stale address of the range never reaches the C library

    void *again = pvAllocPage();
    EXPECT_EQ(again, p1); // releasing raised the hint back to that page
    pvFreePage(again);
}

TEST(PvHeap, EmptiedPagesAreReleasedAndBlocksRecommitted)
{
    PV_REQUIRE_REAL_HEAP();
    const int before = pagesInUse();
    std::vector<char *> units;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 700; ++i) { // 4 KiB units, one block each: about three pages
            auto *p = static_cast<char *>(_pvMalloc(4096));
            ASSERT_NE(p, nullptr);
            memset(p, i, 4096); // faults if a block handed out were not committed
            units.push_back(p);
        }
        EXPECT_GE(pagesInUse(), before + 2);
        for (char *p : units)
            _pvFree(p);
        units.clear();
        // An emptied page may stay as the heap's last committed page, another for the block
        // the pool keeps.
        EXPECT_LE(pagesInUse(), before + 2);
    }
}

// Pages are taken from the system two at a time; giving one back must leave its neighbour whole
// and in place, and giving both back must leave nothing of them resident.
TEST(PvHeap, PagesSharingASpanAreGivenBackApart)
{
    PV_REQUIRE_REAL_HEAP();
    constexpr size_t kPage = PvHeapConfigurator::kPageSize;
    std::vector<char *> pages;
    char *upper = nullptr;
    char *lower = nullptr;
    while (!lower) {
        auto *p = static_cast<char *>(pvAllocPage());
        ASSERT_NE(p, nullptr);
        pages.push_back(p);
        if (pages.size() >= 2 && p + kPage == pages[pages.size() - 2]
            && reinterpret_cast<uintptr_t>(p) % (2 * kPage) == 0) {
            lower = p;
            upper = pages[pages.size() - 2];
        }
    }
    memset(upper, 0x5a, kPage);
    memset(lower, 0xa5, kPage);
    pvFreePage(upper);
    EXPECT_EQ(residentPagesOf(upper), 0);
    for (size_t i = 0; i < kPage; i += 4093)
        ASSERT_EQ(static_cast<unsigned char>(lower[i]), 0xa5) << i;
    lower[kPage - 1] = 1; // still writable
    pvFreePage(lower);
    EXPECT_EQ(residentPagesOf(lower), 0);
    for (char *p : pages)
        if (p != upper && p != lower)
            pvFreePage(p);
}

// A span once given back is taken from the system afresh: when one of its pages had gone back on
// its own first, giving the span back in place kept the small-page table that split it, and the
// span faulted in by small pages from then on.
TEST(PvHeap, ASpanGivenBackOpensWholeAgain)
{
    PV_REQUIRE_REAL_HEAP();
    constexpr size_t kPage = PvHeapConfigurator::kPageSize;
    const auto faults = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return long(usage.ru_minflt);
    };
    // Held pages keep a page in the pool, whose later pages may then open their spans whole.
    std::vector<char *> held;
    char *upper = nullptr;
    while (!upper) {
        auto *p = static_cast<char *>(pvAllocPage());
        ASSERT_NE(p, nullptr);
        const int id = PvGlobalHeap::pageIdOf(p);
        if (!held.empty() && size_t(p - PvHeapConfigurator::pStartAddress) % (2 * kPage) >= kPage
            && g_pvGlobalHeap.pageState(id - 1) == PvGlobalHeap::kPageFree)
            upper = p;
        else
            held.push_back(p);
    }
    char *lower = static_cast<char *>(pvAllocPage());
    ASSERT_EQ(lower, upper - kPage);
    // Touches the span and counts the faults that takes; a fresh span reads zero.
    const auto touchSpan = [&](bool fresh) {
        const long before = faults();
        for (size_t i = 0; fresh && i < 2 * kPage; i += 4093)
            EXPECT_EQ(lower[i], 0) << i;
        memset(lower, 0x5a, 2 * kPage);
        return faults() - before;
    };
    const long first = touchSpan(true);
    if (first >= 64) {
        pvFreePage(upper);
        pvFreePage(lower);
        for (char *p : held)
            pvFreePage(p);
        GTEST_SKIP() << "the system gave the span no large page (" << first << " faults)";
    }
    pvFreePage(upper); // alone: the span's large page is split
    pvFreePage(lower);
    ASSERT_EQ(pvAllocPage(), upper);
    ASSERT_EQ(pvAllocPage(), lower);
    EXPECT_LT(touchSpan(true), 64) << "the span is faulted in by small pages";
    pvFreePage(upper);
    pvFreePage(lower);
    for (char *p : held)
        pvFreePage(p);
}

// A page pool's first page is resident only where its units are used, also when it is the upper
// page of a span, which would otherwise bring the whole span in at once.
TEST(PvHeap, APagePoolsFirstPageIsResidentOnlyWhereUsed)
{
    PV_REQUIRE_REAL_HEAP();
    constexpr size_t kPage = PvHeapConfigurator::kPageSize;
    // A span that gave a page back keeps small pages, so the pages are taken below those that
    // earlier tests may have used: 64 whole pages held, never written.
    std::vector<char *> held;
    for (int i = 0; i < 64; ++i)
        held.push_back(static_cast<char *>(pvAllocPage()));
    // Unit sizes no other test takes, so that each pool starts without a page. Pages are handed
    // out downward: those taken in turn soon give the upper page of a span not in use.
    std::vector<char *> units;
    char *upper = nullptr;
    for (size_t blocks : {37, 41, 43, 47, 53, 59}) {
        auto *p = static_cast<char *>(pvAllocPageHeap(blocks * PvHeapConfigurator::kBlockSize));
        ASSERT_NE(p, nullptr);
        units.push_back(p);
        ASSERT_EQ(p, PvGlobalHeap::pageOf(p)) << "the first unit of a fresh pool";
        const int id = PvGlobalHeap::pageIdOf(p);
        if (size_t(p - PvHeapConfigurator::pStartAddress) % (2 * kPage) >= kPage
            && g_pvGlobalHeap.pageState(id - 1) == PvGlobalHeap::kPageFree) {
            upper = p;
            break;
        }
    }
    ASSERT_NE(upper, nullptr);
    upper[0] = 1;
    const int resident = residentPagesOf(upper);
    EXPECT_GE(resident, 1);
    EXPECT_LT(resident, 16) << "no more than the unit written is brought in";
    for (char *p : units)
        pvFreePageHeap(p);
    for (char *p : held)
        pvFreePage(p);
}

// The heap takes no lock; Debug and sanitizer builds stop a second thread at the entry point
// instead of letting it corrupt the pools.
TEST(PvHeapDeathTest, SecondThreadIsStopped)
{
#if !defined(NDEBUG) || PV_HEAP_USE_CRT
    _pvFree(_pvMalloc(16)); // this thread allocated first, so the heap is its own
    EXPECT_DEATH(
            {
                std::thread other([] { _pvFree(_pvMalloc(32)); });
                other.join();
            },
            "_pvMalloc called from a second thread");
    EXPECT_DEATH(
            {
                void *p = _pvMalloc(64);
                std::thread other([p] { _pvFree(p); });
                other.join();
            },
            "_pvFree called from a second thread");
#else
    GTEST_SKIP() << "release builds do not check the thread";
#endif
}
