// The size-class heap and its allocation entry points.
#include "PvHeap.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <malloc.h>
#include <new>
#include <pthread.h>
#include <sys/mman.h>

namespace {

constexpr size_t kMaxRequest = size_t(1) << 31;
constexpr size_t kPageSize = PvHeapConfigurator::kPageSize;
constexpr size_t kBlockSize = PvHeapConfigurator::kBlockSize;
constexpr int kDescriptorsPerPage = 256; // including the two blocks the descriptors occupy
constexpr int kFirstDataBlock = 2;
constexpr int kDataBlocks = kDescriptorsPerPage - kFirstDataBlock; // 254
constexpr int kKeptCommitted = 16; // committed free blocks a page keeps for reuse
constexpr int kCommitRun = 16;     // blocks committed at a time
constexpr int kFirstCommit = 16;   // blocks committed with a new page (64 KiB)
constexpr int kTries = 6;

#if !PV_HEAP_USE_CRT
// Reserves the 8 GiB range without access rights, 1 MiB aligned, never over an existing
// mapping. Candidates are multiples of 64 GiB up to the top of the user address space.
char *pvMemoryInitialize()
{
    static unsigned PREADDRVALUE = 1;
    const size_t span = size_t(PvHeapConfigurator::kPageCount) * kPageSize;
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE;
    for (; PREADDRVALUE < 2048; ++PREADDRVALUE) {
        void *want = reinterpret_cast<void *>(uintptr_t(PREADDRVALUE) << 36);
        void *got = mmap(want, span, PROT_NONE, flags | MAP_FIXED_NOREPLACE, -1, 0);
        if (got == MAP_FAILED)
            continue;
        // A kernel that does not know MAP_FIXED_NOREPLACE takes the address as a hint only.
        if (got != nullptr && (reinterpret_cast<uintptr_t>(got) & (kPageSize - 1)) == 0)
            return static_cast<char *>(got);
        munmap(got, span);
    }
    // No candidate was free: take any range one page larger and trim it to the alignment.
    void *got = mmap(nullptr, span + kPageSize, PROT_NONE, flags, -1, 0);
    if (got == MAP_FAILED)
        return nullptr;
    char *raw = static_cast<char *>(got);
    char *base = reinterpret_cast<char *>((reinterpret_cast<uintptr_t>(raw) + kPageSize - 1)
                                          & ~uintptr_t(kPageSize - 1));
    if (base > raw)
        munmap(raw, size_t(base - raw));
    char *end = base + span;
    if (end < raw + span + kPageSize)
        munmap(end, size_t(raw + span + kPageSize - end));
    return base;
}
#endif

} // namespace

// ---------------------------------------------------------------------------------------------

char *PvHeapConfigurator::pStartAddress = nullptr;
int PvHeapConfigurator::kMaxPageId = PvHeapConfigurator::kPageCount - 1;
int PvHeapConfigurator::mOffSetId = 0;

const size_t PvPoolConfigurator<34>::s_unitSizeOfPools[35] = {
        0,   512, 1024, 2048, 4096, 256, 240, 224, 208, 200, 192, 184, 176, 168, 160, 152, 144, 136,
        128, 120, 112,  104,  96,   88,  80,  72,  64,  56,  48,  40,  32,  24,  16,  8,   0,
};

const unsigned char PvPoolConfigurator<34>::s_poolIndexOfSize[257] = {
        0,  33, 33, 33, 33, 33, 33, 33, 33, 32, 32, 32, 32, 32, 32, 32, 32, 31, 31, 31, 31, 31,
        31, 31, 31, 30, 30, 30, 30, 30, 30, 30, 30, 29, 29, 29, 29, 29, 29, 29, 29, 28, 28, 28,
        28, 28, 28, 28, 28, 27, 27, 27, 27, 27, 27, 27, 27, 26, 26, 26, 26, 26, 26, 26, 26, 25,
        25, 25, 25, 25, 25, 25, 25, 24, 24, 24, 24, 24, 24, 24, 24, 23, 23, 23, 23, 23, 23, 23,
        23, 22, 22, 22, 22, 22, 22, 22, 22, 21, 21, 21, 21, 21, 21, 21, 21, 20, 20, 20, 20, 20,
        20, 20, 20, 19, 19, 19, 19, 19, 19, 19, 19, 18, 18, 18, 18, 18, 18, 18, 18, 17, 17, 17,
        17, 17, 17, 17, 17, 16, 16, 16, 16, 16, 16, 16, 16, 15, 15, 15, 15, 15, 15, 15, 15, 14,
        14, 14, 14, 14, 14, 14, 14, 13, 13, 13, 13, 13, 13, 13, 13, 12, 12, 12, 12, 12, 12, 12,
        12, 11, 11, 11, 11, 11, 11, 11, 11, 10, 10, 10, 10, 10, 10, 10, 10, 9,  9,  9,  9,  9,
        9,  9,  9,  8,  8,  8,  8,  8,  8,  8,  8,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,
        7,  7,  7,  7,  7,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  5,
        5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,
};

void PvHeapDbgDumper::init() {}

void PvHeapDbgDumper::uninit() {}

void PvHeapDbgDumper::dump(const void *) {}

PvLock::~PvLock() = default;
PvImpLock_mac::~PvImpLock_mac() = default;

void PvImpLock_mac::lock() {}

void PvImpLock_mac::unlock() {}

PvLock *createPvLock()
{
    return new PvImpLock_mac;
}

PvLocker::PvLocker() : m_pLock(createPvLock()) {}

PvLocker::~PvLocker()
{
    delete m_pLock;
}

// ---------------------------------------------------------------------------------------------

#define PV_HEAP_TEMPLATE template <int N, class PoolConfig, class HeapConfig, class DbgDumper>
#define PV_HEAP PvHeap<N, PoolConfig, HeapConfig, DbgDumper>

PV_HEAP_TEMPLATE
PV_HEAP::PvHeap()
{
    DbgDumper::init();
    m_availablePages = 0;
    m_uncommittedPages = 0;
    // The page records are left as static storage starts them, zero (no page): writing them
    // here would make their quarter mebibyte resident in every process before it allocates.
    HeapConfig::kMaxPageId = HeapConfig::kPageCount - 1;
    memset(m_pageState, kPageFree, sizeof m_pageState);
    m_pageState[0] = 0;
    for (Pool *&p : m_pools)
        p = nullptr;
    for (PagePool *&p : m_pagePools)
        p = nullptr;
#if PV_HEAP_USE_CRT
    // The sanitizers must see every allocation: no range, so every request reaches the C library.
    HeapConfig::pStartAddress = nullptr;
#else
    HeapConfig::pStartAddress = pvMemoryInitialize();
#endif
    HeapConfig::mOffSetId = 0;
    m_searchHint = uint16_t((HeapConfig::kMaxPageId + 1) / 2);
    if (!HeapConfig::pStartAddress)
        return;
    for (int i = 1; i <= N; ++i) {
        Pool *pool = new Pool;
        pool->unitSize = PoolConfig::s_unitSizeOfPools[i];
        pool->poolId = i;
        pool->unitsPerBlock = pool->unitSize ? int32_t(kBlockSize / pool->unitSize) : 0;
        pool->freeBlocks = nullptr;
        pool->fullBlocks = nullptr;
        m_pools[i] = pool;
    }
    for (int k = 1; k <= kPagePoolCount; ++k) {
        PagePool *pool = new PagePool;
        pool->unitSize = uint64_t(k) * kBlockSize;
        pool->poolId = k;
        pool->unitsPerPage = int32_t(kPageSize / pool->unitSize);
        pool->freePages = nullptr;
        pool->fullPages = nullptr;
        m_pagePools[k] = pool;
    }
}

PV_HEAP_TEMPLATE
PV_HEAP::~PvHeap()
{
    for (int i = 1; i <= N; ++i) {
        Pool *pool = m_pools[i];
        if (!pool)
            continue;
        for (Block *list : {pool->freeBlocks, pool->fullBlocks}) {
            while (list) {
                Block *next = list->next;
                freeBlock(list);
                list = next;
            }
        }
        // Later frees of units still alive are ignored, later requests go to the C library.
        m_pools[i] = nullptr;
        delete pool;
    }
    for (int k = 1; k <= kPagePoolCount; ++k) {
        PagePool *pool = m_pagePools[k];
        if (!pool)
            continue;
        for (PageRecord *list : {pool->freePages, pool->fullPages}) {
            while (list) {
                PageRecord *next = list->next;
                int id = list->pageId;
                *list = PageRecord{};
                releasePageId(id);
                decommit(pageAddress(uint32_t(id)), kPageSize);
                list = next;
            }
        }
        m_pagePools[k] = nullptr;
        delete pool;
    }
    DbgDumper::uninit();
}

// Memory is taken from the system in spans of two pages, backed by large pages where the system
// has them: a load that fills tens of mebibytes then takes a fault for every two mebibytes rather
// than for every four kibibytes. Pages are handed out downward, so a span is opened whole when
// its upper page is committed first (its lower page is the next one handed out); a lower page
// committed first keeps small pages. The pages the heap has committed in each span are kept
// here, so that a span whose pages are all given back is closed whole again, and a page the heap
// never asked for does not stay resident. Pages are given back whole.
namespace {

constexpr size_t kSpanSize = size_t(2) << 20;
constexpr unsigned char kSpanOpen = 4;

unsigned char
        gSpans[size_t(PvHeapConfigurator::kPageCount) * PvHeapConfigurator::kPageSize / kSpanSize];

} // namespace

PV_HEAP_TEMPLATE
bool PV_HEAP::commit(char *p, size_t length, bool mayOpenSpan)
{
    static_assert(kSpanSize == 2 * kPageSize, "a span holds two pages");
    char *start = HeapConfig::pStartAddress;
    const size_t offset = size_t(p - start);
    unsigned char &span = gSpans[offset / kSpanSize];
    const unsigned char half = (offset % kSpanSize) < kPageSize ? 1 : 2;
    if (span == 0 && half == 2 && mayOpenSpan) {
        char *q = start + offset / kSpanSize * kSpanSize;
        if (mprotect(q, kSpanSize, PROT_READ | PROT_WRITE) == 0) {
            (void)madvise(q, kSpanSize, MADV_HUGEPAGE);
            span = kSpanOpen;
        }
    }
    if (span & kSpanOpen) {
        span |= half;
        return true;
    }
    for (int i = 0; i < kTries; ++i) {
        if (mprotect(p, length, PROT_READ | PROT_WRITE) == 0) {
            span |= half;
            return true;
        }
    }
    return false;
}

PV_HEAP_TEMPLATE
void PV_HEAP::decommit(char *p, size_t length)
{
    char *start = HeapConfig::pStartAddress;
    const size_t offset = size_t(p - start);
    unsigned char &span = gSpans[offset / kSpanSize];
    const unsigned char half = (offset % kSpanSize) < kPageSize ? 1 : 2;
    span = (span & ~half) & 3;
    if (span == 0) {
        // Nothing of the span is in use any more: give it all back, the other page too. Given
        // back in place, the span can keep its small-page table (it does where one of its pages
        // went back on its own, which split its large page), and then faults in small pages
        // only from then on; a fresh mapping in its place drops the table.
        char *q = start + offset / kSpanSize * kSpanSize;
        const int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED;
        if (mmap(q, kSpanSize, PROT_NONE, flags, -1, 0) == q)
            return;
        p = q;
        length = kSpanSize;
    }
    madvise(p, length, MADV_DONTNEED);
    mprotect(p, length, PROT_NONE);
}

// ---- page ids and page lists ----------------------------------------------------------------

PV_HEAP_TEMPLATE
char *PV_HEAP::preallocNewPage()
{
    // The scans depend on the state table alone, so repeating them cannot find more: one pass.
    const int maxId = HeapConfig::kMaxPageId;
    int found = 0;
    if (m_searchHint >= 1 && m_searchHint <= maxId) {
        for (int id = m_searchHint; id >= 1 && !found; --id) {
            if (m_pageState[id - HeapConfig::mOffSetId] == kPageFree)
                found = id;
        }
    }
    for (int id = maxId; id >= 1 && !found; --id) {
        if (m_pageState[id - HeapConfig::mOffSetId] == kPageFree)
            found = id;
    }
    if (!found)
        return nullptr;
    m_pageState[found - HeapConfig::mOffSetId] |= 1;
    m_searchHint = uint16_t(found - 1);
    return pageAddress(uint32_t(found));
}

PV_HEAP_TEMPLATE
void PV_HEAP::releasePageId(int pageId)
{
    m_pageState[pageId - HeapConfig::mOffSetId] &= uint8_t(~1u);
    if (pageId > m_searchHint)
        m_searchHint = uint16_t(pageId);
}

PV_HEAP_TEMPLATE
void PV_HEAP::unlinkPage(char *page)
{
    PageHeader *h = header(page);
    if (h->list == kNoList)
        return;
    uint32_t &head = h->list == kAvailableList ? m_availablePages : m_uncommittedPages;
    if (h->prevPage)
        header(pageAddress(h->prevPage))->nextPage = h->nextPage;
    else
        head = h->nextPage;
    if (h->nextPage)
        header(pageAddress(h->nextPage))->prevPage = h->prevPage;
    h->nextPage = h->prevPage = 0;
    h->list = kNoList;
}

// A page with committed free descriptors is on the available list, one with only uncommitted
// ones on the uncommitted list, one with every block assigned on neither.
PV_HEAP_TEMPLATE
void PV_HEAP::relistPage(char *page)
{
    PageHeader *h = header(page);
    int want = h->freeCount > 0          ? kAvailableList
               : h->uncommittedCount > 0 ? kUncommittedList
                                         : kNoList;
    if (want == h->list)
        return;
    unlinkPage(page);
    if (want == kNoList)
        return;
    uint32_t &head = want == kAvailableList ? m_availablePages : m_uncommittedPages;
    uint32_t id = uint32_t(pageIdOf(page));
    h->prevPage = 0;
    h->nextPage = head;
    if (head)
        header(pageAddress(head))->prevPage = id;
    head = id;
    h->list = want;
}

PV_HEAP_TEMPLATE
char *PV_HEAP::allocPage()
{
    char *page = preallocNewPage();
    if (!page)
        return nullptr;
    if (!commit(page, kFirstCommit * kBlockSize)) {
        releasePageId(pageIdOf(page));
        return nullptr;
    }
    PageHeader *h = header(page);
    Block *d = reinterpret_cast<Block *>(page);
    for (int k = kFirstDataBlock; k < kDescriptorsPerPage; ++k) {
        d[k] = Block{};
        bool lastOfList = k == kFirstCommit - 1 || k == kDescriptorsPerPage - 1;
        d[k].next = lastOfList ? nullptr : &d[k + 1];
    }
    *h = PageHeader{};
    h->freeDescriptors = &d[kFirstDataBlock];
    h->freeCount = kFirstCommit - kFirstDataBlock;
    h->uncommittedDescriptors = &d[kFirstCommit];
    h->uncommittedCount = kDescriptorsPerPage - kFirstCommit;
    relistPage(page);
    return page;
}

PV_HEAP_TEMPLATE
bool PV_HEAP::reallocBlockFromPage(char *page)
{
    PageHeader *h = header(page);
    Block *first = h->uncommittedDescriptors;
    if (!first || h->uncommittedCount <= 0)
        return false;
    int run = 1;
    while (run < kCommitRun && run < h->uncommittedCount && first[run - 1].next == &first[run])
        ++run;
    bool accessible = true;
    for (int i = 0; i < run; ++i)
        accessible = accessible && (first[i].flags & kKeptAccessible);
    if (!accessible && !commit(blockAddress(first), size_t(run) * kBlockSize))
        return false;
    for (int i = 0; i < run; ++i)
        first[i].flags = 0;
    Block *rest = first[run - 1].next;
    first[run - 1].next = nullptr;
    h->freeDescriptors = first;
    h->freeCount = run;
    h->uncommittedDescriptors = rest;
    h->uncommittedCount -= run;
    relistPage(page);
    return true;
}

PV_HEAP_TEMPLATE
typename PV_HEAP::Block *PV_HEAP::takeDescriptor()
{
    char *page;
    if (m_availablePages) {
        page = pageAddress(m_availablePages);
    } else if (m_uncommittedPages) {
        page = pageAddress(m_uncommittedPages);
        if (!reallocBlockFromPage(page))
            return nullptr;
    } else {
        page = allocPage();
        if (!page)
            return nullptr;
    }
    PageHeader *h = header(page);
    Block *d = h->freeDescriptors;
    h->freeDescriptors = d->next;
    --h->freeCount;
    relistPage(page);
    return d;
}

// ---- small-object pools ---------------------------------------------------------------------

PV_HEAP_TEMPLATE
void *PV_HEAP::allocHeap(size_t size)
{
    if (size == 0)
        size = 1;
    int id = PoolConfig::poolIdOfSize(size);
    Pool *pool = id ? m_pools[id] : nullptr;
    if (pool)
        return reallocFromPool(pool);
    // Without a range (C library mode) a pooled size still gets its whole unit, so the size
    // reported for it is the same in both modes.
    return malloc(id ? PoolConfig::s_unitSizeOfPools[id] : size);
}

template <class List, class Node> static void pvListUnlink(List *&head, Node *n)
{
    if (n->prev)
        n->prev->next = n->next;
    else
        head = n->next;
    if (n->next)
        n->next->prev = n->prev;
    n->next = n->prev = nullptr;
}

template <class List, class Node> static void pvListPush(List *&head, Node *n)
{
    n->prev = nullptr;
    n->next = head;
    if (head)
        head->prev = n;
    head = n;
}

// Takes one unit from the first node (block or page record) with free units.
template <class Node> static char *pvTakeUnit(Node *n, size_t unit, uint16_t listMode)
{
    --n->freeCount;
    char *p = n->nextFree;
    if (n->freeCount == 0)
        n->nextFree = nullptr;
    else if (n->flags & listMode)
        memcpy(&n->nextFree, p, sizeof(char *));
    else
        n->nextFree = p + unit;
    return p;
}

// Returns unit p to a node that still holds other units; lastUnit is its last whole unit.
template <class Node>
static void pvReturnUnit(Node *n, char *p, int freeBefore, size_t unit, char *lastUnit,
                         uint16_t listMode)
{
    char *none = nullptr;
    if (freeBefore == 0) {
        if (p == lastUnit) {
            n->flags &= uint16_t(~listMode);
        } else {
            n->flags |= listMode;
            memcpy(p, &none, sizeof none);
        }
    } else if (n->flags & listMode) {
        memcpy(p, &n->nextFree, sizeof(char *));
    } else if (p + unit != n->nextFree) {
        // The run from nextFree to the last unit becomes a list behind p.
        for (char *u = n->nextFree; u < lastUnit; u += unit) {
            char *next = u + unit;
            memcpy(u, &next, sizeof next);
        }
        memcpy(lastUnit, &none, sizeof none);
        memcpy(p, &n->nextFree, sizeof(char *));
        n->flags |= listMode;
    }
    n->nextFree = p;
}

PV_HEAP_TEMPLATE
void *PV_HEAP::reallocFromPool(Pool *pool)
{
    Block *b = pool->freeBlocks;
    if (b && !(b->flags & kListMode) && b->freeCount > 1) {
        --b->freeCount;
        char *p = b->nextFree;
        b->nextFree = p + pool->unitSize;
        return p;
    }
    if (!b) {
        b = takeDescriptor();
        if (!b)
            return nullptr;
        pvListPush(pool->freeBlocks, b);
        b->poolId = uint16_t(pool->poolId);
        b->nextFree = blockAddress(b);
        b->flags = 0;
        b->freeCount = pool->unitsPerBlock;
    }
    if (b->freeCount == 1) {
        pvListUnlink(pool->freeBlocks, b);
        pvListPush(pool->fullBlocks, b);
    }
    return pvTakeUnit(b, pool->unitSize, kListMode);
}

PV_HEAP_TEMPLATE
void PV_HEAP::freeFromPool(Block *b, void *ptr)
{
    Pool *pool = m_pools[b->poolId];
    if (!pool)
        return;
    char *p = static_cast<char *>(ptr);
    int before = b->freeCount;
    if (before >= pool->unitsPerBlock)
        return; // a second free of a unit of the pool's kept empty block
    ++b->freeCount;
    if (b->freeCount == pool->unitsPerBlock) {
        // The pool keeps its last block with free units: a unit allocated and freed in turn
        // would otherwise hand the block back to its page and take it again every time.
        bool onlyFreeBlock = before == 0 ? pool->freeBlocks == nullptr
                                         : pool->freeBlocks == b && b->next == nullptr;
        if (!onlyFreeBlock) {
            pvListUnlink(before == 0 ? pool->fullBlocks : pool->freeBlocks, b);
            freeBlock(b);
            return;
        }
        if (before == 0) {
            pvListUnlink(pool->fullBlocks, b);
            pvListPush(pool->freeBlocks, b);
        }
        b->flags = 0;
        b->nextFree = blockAddress(b);
        return;
    }
    if (before == 0) {
        pvListUnlink(pool->fullBlocks, b);
        pvListPush(pool->freeBlocks, b);
    }
    char *lastUnit = blockAddress(b) + size_t(pool->unitsPerBlock - 1) * pool->unitSize;
    pvReturnUnit(b, p, before, pool->unitSize, lastUnit, kListMode);
}

PV_HEAP_TEMPLATE
void PV_HEAP::releasePage(char *page)
{
    unlinkPage(page);
    releasePageId(pageIdOf(page));
    decommit(page, kPageSize);
}

PV_HEAP_TEMPLATE
void PV_HEAP::freeBlock(Block *b)
{
    char *page = pageOf(b);
    PageHeader *h = header(page);
    b->poolId = 0;
    b->flags = 0;
    b->freeCount = 0;
    b->nextFree = nullptr;
    b->prev = nullptr;
    if (h->freeCount < kKeptCommitted) {
        b->next = h->freeDescriptors;
        h->freeDescriptors = b;
        ++h->freeCount;
        relistPage(page);
        return;
    }
    bool wholePageFree = h->freeCount + h->uncommittedCount + 1 == kDataBlocks;
    bool lastCommittedPage =
            m_uncommittedPages == 0 && m_availablePages == uint32_t(pageIdOf(page));
    if (wholePageFree && !lastCommittedPage) {
        releasePage(page);
        return;
    }
    // The block counts as uncommitted but keeps its access rights until its page is released:
    // taking them away costs a TLB flush per block, and a pool that frees and refills a few
    // dozen blocks in turn would pay it on every cycle. The release returns the whole page.
    b->next = h->uncommittedDescriptors;
    b->flags = kKeptAccessible;
    h->uncommittedDescriptors = b;
    ++h->uncommittedCount;
}

PV_HEAP_TEMPLATE
void PV_HEAP::freeHeap(void *p)
{
    if (!inRange(p)) {
        free(p);
        return;
    }
    // An address of the range never came from the C library, so handing it to free() could only
    // corrupt that heap: an address in a released page (a stale pointer) is ignored.
    if (!isInHeap(p))
        return;
    int id = pageIdOf(p);
    if (m_pageRecords[id].pageId != 0) {
        freeHeapPage(p);
        return;
    }
    Block *b = blockOf(p);
    if (size_t(static_cast<char *>(p) - pageOf(p)) < kFirstDataBlock * kBlockSize || b->poolId == 0)
        return;
    freeFromPool(b, p);
}

PV_HEAP_TEMPLATE
void *PV_HEAP::reallocHeap(void *p, size_t size)
{
    if (size == 0)
        size = 1;
    if (!p)
        return allocHeap(size);
    if (!isInHeap(p)) {
        if (inRange(p))
            return nullptr; // a stale pointer into a released page
        int id = PoolConfig::poolIdOfSize(size);
        if (id && !m_pools[id])
            size = PoolConfig::s_unitSizeOfPools[id];
        return realloc(p, size);
    }
    size_t old = allocSizeOf(p);
    void *q = allocHeap(size);
    if (!q)
        return nullptr;
    memcpy(q, p, old < size ? old : size);
    freeHeap(p);
    return q;
}

PV_HEAP_TEMPLATE
size_t PV_HEAP::allocSizeOf(const void *p) const
{
    if (!isInHeap(p))
        return p && !inRange(p) ? malloc_usable_size(const_cast<void *>(p)) : 0;
    const PageRecord &r = m_pageRecords[pageIdOf(p)];
    if (r.pageId != 0)
        return m_pagePools[r.poolId] ? m_pagePools[r.poolId]->unitSize : 0;
    const Block *b = blockOf(p);
    const Pool *pool = b->poolId ? m_pools[b->poolId] : nullptr;
    return pool ? pool->unitSize : 0;
}

// ---- page pools -----------------------------------------------------------------------------

PV_HEAP_TEMPLATE
void *PV_HEAP::allocPageHeap(size_t size)
{
    if (size == 0)
        size = 1;
    if (size % kBlockSize == 0 && size <= kPageSize) {
        PagePool *pool = m_pagePools[size / kBlockSize];
        if (pool)
            return reallocFromPagePool(pool);
    }
    return malloc(size);
}

PV_HEAP_TEMPLATE
void *PV_HEAP::reallocFromPagePool(PagePool *pool)
{
    PageRecord *r = pool->freePages;
    if (r && !(r->flags & kListMode) && r->freeCount > 1) {
        --r->freeCount;
        char *p = r->nextFree;
        r->nextFree = p + pool->unitSize;
        return p;
    }
    if (!r) {
        char *page = preallocNewPage();
        if (!page)
            return nullptr;
        int id = pageIdOf(page);
        // A pool's first page keeps small pages: a pool with one page often holds a unit or
        // two, for which a large page would bring the whole span in.
        if (!commit(page, kPageSize, pool->fullPages != nullptr)) {
            releasePageId(id);
            return nullptr;
        }
        r = &m_pageRecords[id];
        r->poolId = uint16_t(pool->poolId);
        r->flags = 0;
        r->pageId = int16_t(id);
        r->freeCount = uint16_t(pool->unitsPerPage);
        r->nextFree = page;
        pvListPush(pool->freePages, r);
    }
    if (r->freeCount == 1) {
        pvListUnlink(pool->freePages, r);
        pvListPush(pool->fullPages, r);
    }
    return pvTakeUnit(r, pool->unitSize, kListMode);
}

PV_HEAP_TEMPLATE
void PV_HEAP::freeHeapPage(void *p)
{
    if (!isInHeap(p)) {
        freeHeap(p); // the C library's memory, or a stale address that freeHeap ignores
        return;
    }
    PageRecord *r = &m_pageRecords[pageIdOf(p)];
    if (r->pageId == 0) {
        freeHeap(p); // a small-object unit
        return;
    }
    freeFromPagePool(r, p);
}

PV_HEAP_TEMPLATE
void PV_HEAP::freeFromPagePool(PageRecord *r, void *ptr)
{
    PagePool *pool = m_pagePools[r->poolId];
    if (!pool)
        return;
    char *p = static_cast<char *>(ptr);
    int before = r->freeCount;
    ++r->freeCount;
    if (r->freeCount >= pool->unitsPerPage) {
        pvListUnlink(before == 0 ? pool->fullPages : pool->freePages, r);
        int id = r->pageId;
        *r = PageRecord{};
        releasePageId(id);
        decommit(pageAddress(uint32_t(id)), kPageSize);
        return;
    }
    if (before == 0) {
        pvListUnlink(pool->fullPages, r);
        pvListPush(pool->freePages, r);
    }
    char *page = pageAddress(uint32_t(r->pageId));
    char *lastUnit = page + size_t(pool->unitsPerPage - 1) * pool->unitSize;
    pvReturnUnit(r, p, before, pool->unitSize, lastUnit, kListMode);
}

template class PvHeap<34, PvPoolConfigurator<34>, PvHeapConfigurator, PvHeapDbgDumper>;

// Constructed before every other static object of the process that allocates through it.
__attribute__((init_priority(101))) PVOSBASE_EXPORT PvGlobalHeap g_pvGlobalHeap;

// ---- entry points ---------------------------------------------------------------------------

// The heap serves one thread and takes no lock (see PvHeap.h). Debug builds, and the C library
// mode the sanitizer builds use, check that: the first thread that calls an entry point owns the
// heap, and a call from any other thread stops the process here instead of corrupting the pools
// for a crash far away. Release builds do not pay for the check.
#if !defined(NDEBUG) || PV_HEAP_USE_CRT
#define PV_HEAP_CHECK_THREAD 1
#else
#define PV_HEAP_CHECK_THREAD 0
#endif

namespace {
#if PV_HEAP_CHECK_THREAD
std::atomic<uintptr_t> s_heapThread{0};

[[noreturn]] void wrongHeapThread(const char *entry)
{
    std::fprintf(stderr,
                 "PvHeap: %s called from a second thread. The heap serves the one thread that "
                 "allocated first and takes no lock; allocate and free on that thread.\n",
                 entry);
    std::fflush(stderr);
    std::abort();
}

inline void checkThread(const char *entry)
{
    const auto self = uintptr_t(pthread_self());
    uintptr_t owner = s_heapThread.load(std::memory_order_relaxed);
    if (owner == self)
        return;
    if (owner == 0 && s_heapThread.compare_exchange_strong(owner, self))
        return;
    wrongHeapThread(entry);
}
#else
inline void checkThread(const char *) {}
#endif
} // namespace

extern "C" {

void *_pvMalloc(size_t size)
{
    checkThread("_pvMalloc");
    return size > kMaxRequest ? nullptr : g_pvGlobalHeap.allocHeap(size);
}

void *_pvAllocate(size_t size)
{
    checkThread("_pvAllocate");
    return g_pvGlobalHeap.allocHeap(size);
}

void *_pvRealloc(void *p, size_t size)
{
    checkThread("_pvRealloc");
    return size == 0 ? p : g_pvGlobalHeap.reallocHeap(p, size);
}

void *_pvReallocate(void *p, size_t size)
{
    checkThread("_pvReallocate");
    return g_pvGlobalHeap.reallocHeap(p, size);
}

void _pvFree(void *p)
{
    if (!p)
        return;
    checkThread("_pvFree");
    g_pvGlobalHeap.freeHeap(p);
}

void _pvDeallocate(void *p)
{
    checkThread("_pvDeallocate");
    g_pvGlobalHeap.freeHeap(p);
}

size_t _pvMsize(const void *p)
{
    return p ? g_pvGlobalHeap.allocSizeOf(p) : 0;
}

size_t _pvAllocSizeOf(const void *p)
{
    return g_pvGlobalHeap.allocSizeOf(p);
}

wchar_t *_pvStrdup(const wchar_t *text)
{
    if (!text)
        return nullptr;
    checkThread("_pvStrdup");
    size_t length = wcslen(text);
    if (length >= kMaxRequest / sizeof(wchar_t))
        return nullptr;
    size_t bytes = (length + 1) * sizeof(wchar_t);
    auto *copy = static_cast<wchar_t *>(g_pvGlobalHeap.allocHeap(bytes));
    if (copy)
        memcpy(copy, text, bytes);
    return copy;
}

void _pvStrdupFree(void *p)
{
    if (!p)
        return;
    checkThread("_pvStrdupFree");
    g_pvGlobalHeap.freeHeap(p);
}

void *_pvMallocDbg(size_t, const char *, int)
{
    return nullptr;
}

void *_pvAllocateDbg(size_t, const char *, int)
{
    return nullptr;
}

void *_pvReallocDbg(void *, size_t, const char *, int)
{
    return nullptr;
}

void *_pvReallocateDbg(void *, size_t, const char *, int)
{
    return nullptr;
}

void _pvFreeDbg(void *p)
{
    _pvFree(p);
}

void _pvDeallocateDbg(void *p)
{
    _pvDeallocate(p);
}

size_t _pvMsizeDbg(const void *p)
{
    return _pvMsize(p);
}

size_t _pvAllocSizeOfDbg(const void *p)
{
    return _pvAllocSizeOf(p);
}

void *pvAllocPage()
{
    checkThread("pvAllocPage");
    return g_pvGlobalHeap.allocPageHeap(kPageSize);
}

void *pvAllocPageHeap(size_t size)
{
    checkThread("pvAllocPageHeap");
    return g_pvGlobalHeap.allocPageHeap(size);
}

void pvFreePage(void *p)
{
    checkThread("pvFreePage");
    g_pvGlobalHeap.freeHeapPage(p);
}

void pvFreePageHeap(void *p)
{
    checkThread("pvFreePageHeap");
    g_pvGlobalHeap.freeHeapPage(p);
}

} // extern "C"
