// Size-class heap: the allocation entry points of every library and the heap behind them.
#pragma once

#include "PvOsBaseExport.h"

#include <cstddef>
#include <cstdint>

// One thread only. The whole system runs on one thread, and the heap takes no lock: every entry
// point below (allocation, reallocation, free, page units) must be called on that thread, also for
// memory that reached another thread. Everything built on the heap shares the rule: PvVector
// blocks, PvStringA and CStdStr<wchar_t> texts, runtime objects. Debug and sanitizer builds stop
// the process with a message when a second thread calls an entry point; release builds do not
// check, and such a call corrupts the pools.
//
// The flat entry points keep C linkage so that C code built against the same heap can call them.
extern "C" {

/// A unit of at least size bytes; null when size exceeds 2^31 or memory is exhausted.
/// Free it with _pvFree.
PVOSBASE_EXPORT void *_pvMalloc(size_t size);
/// As _pvMalloc without the 2^31 limit.
PVOSBASE_EXPORT void *_pvAllocate(size_t size);
/// Moves p into a unit of at least size bytes and returns it (null on failure, p stays valid).
/// Size 0 returns p unchanged. Memory from the C library's malloc is accepted.
PVOSBASE_EXPORT void *_pvRealloc(void *p, size_t size);
/// As _pvRealloc, but size 0 counts as 1.
PVOSBASE_EXPORT void *_pvReallocate(void *p, size_t size);
/// Returns p to the heap; null is ignored. Memory from the C library's malloc is accepted.
PVOSBASE_EXPORT void _pvFree(void *p);
/// As _pvFree.
PVOSBASE_EXPORT void _pvDeallocate(void *p);
/// The usable size of p (the unit size of its size class); 0 for null.
PVOSBASE_EXPORT size_t _pvMsize(const void *p);
/// As _pvMsize without the null test.
PVOSBASE_EXPORT size_t _pvAllocSizeOf(const void *p);
/// A heap copy of a NUL-terminated wide text; null for a null text, a text too long for the
/// 2^31-byte limit, or when memory is exhausted. Free it with _pvStrdupFree.
PVOSBASE_EXPORT wchar_t *_pvStrdup(const wchar_t *text);
/// Frees a text from _pvStrdup; null is ignored.
PVOSBASE_EXPORT void _pvStrdupFree(void *p);

/// Debug allocation forms: they allocate nothing and return null.
PVOSBASE_EXPORT void *_pvMallocDbg(size_t size, const char *file, int line);
PVOSBASE_EXPORT void *_pvAllocateDbg(size_t size, const char *file, int line);
PVOSBASE_EXPORT void *_pvReallocDbg(void *p, size_t size, const char *file, int line);
PVOSBASE_EXPORT void *_pvReallocateDbg(void *p, size_t size, const char *file, int line);
/// Debug release and size forms: the same as their plain counterparts.
PVOSBASE_EXPORT void _pvFreeDbg(void *p);
PVOSBASE_EXPORT void _pvDeallocateDbg(void *p);
PVOSBASE_EXPORT size_t _pvMsizeDbg(const void *p);
PVOSBASE_EXPORT size_t _pvAllocSizeOfDbg(const void *p);

/// One 1 MiB unit of page memory; null when memory is exhausted. Free it with pvFreePage.
PVOSBASE_EXPORT void *pvAllocPage();
/// A unit of page memory: sizes that are multiples of 4096 up to 1 MiB come from the page pools,
/// any other size from the C library. Free it with pvFreePageHeap.
PVOSBASE_EXPORT void *pvAllocPageHeap(size_t size);
PVOSBASE_EXPORT void pvFreePage(void *p);
PVOSBASE_EXPORT void pvFreePageHeap(void *p);

} // extern "C"

/// A lock. The heap creates its locks but, all allocation being on one thread (see above), never
/// takes them.
class PVOSBASE_EXPORT PvLock
{
public:
    virtual ~PvLock();
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

/// The lock of this platform; it does nothing.
class PVOSBASE_EXPORT PvImpLock_mac : public PvLock
{
public:
    ~PvImpLock_mac() override;
    void lock() override;
    void unlock() override;
};

/// A new lock, owned by the caller.
PVOSBASE_EXPORT PvLock *createPvLock();

/// Holds one lock from createPvLock and deletes it with itself.
class PVOSBASE_EXPORT PvLocker
{
public:
    PvLocker();
    ~PvLocker();
    PvLocker(const PvLocker &) = delete;
    PvLocker &operator=(const PvLocker &) = delete;

    PvLock *lock() const { return m_pLock; }

private:
    PvLock *m_pLock;
};

/// The reserved address range of the heap: 8192 pages of 1 MiB from pStartAddress.
class PVOSBASE_EXPORT PvHeapConfigurator
{
public:
    static char *pStartAddress; ///< null when no range could be reserved
    static int kMaxPageId;      ///< highest page id
    static int mOffSetId;       ///< subtracted from a page id before indexing the page-state table

    static constexpr size_t kPageSize = size_t(1) << 20;
    static constexpr size_t kBlockSize = 4096;
    static constexpr int kPageCount = 8192;
};

/// The size classes of the small-object pools.
template <int N> class PvPoolConfigurator;

template <> class PVOSBASE_EXPORT PvPoolConfigurator<34>
{
public:
    static constexpr int kPoolCount = 34;
    static constexpr size_t kMaxPooledSize = 4096;
    /// Unit size of each pool id 0 to 34 (0: no pool).
    static const size_t s_unitSizeOfPools[kPoolCount + 1];
    /// Pool id of the smallest class holding each request size 0 to 256.
    static const unsigned char s_poolIndexOfSize[257];

    /// The pool id for a request of size bytes (0 counts as 1), or 0 when no pool serves it.
    static int poolIdOfSize(size_t size)
    {
        if (size <= 256)
            return s_poolIndexOfSize[size == 0 ? 1 : size];
        // Only requests close to a large unit use it; the rest would waste too much of it.
        if (size >= 500 && size <= 512)
            return 1;
        if (size >= 1000 && size <= 1024)
            return 2;
        if (size >= 2000 && size <= 2048)
            return 3;
        if (size >= 4000 && size <= 4096)
            return 4;
        return 0;
    }
};

/// Debug dump hooks; they do nothing on this platform.
class PVOSBASE_EXPORT PvHeapDbgDumper
{
public:
    static void init();
    static void uninit();
    static void dump(const void *p);
};

#define PV_HEAP_LOCAL __attribute__((visibility("hidden")))

/// The size-class heap: small requests from fixed-size units in 4 KiB blocks of 1 MiB pages
/// within one reserved range, everything else from the C library. No per-allocation header:
/// a unit's pool is found from its address alone.
template <int N, class PoolConfig, class HeapConfig, class DbgDumper> class PVOSBASE_EXPORT PvHeap
{
public:
    /// The 32-byte descriptor of one 4 KiB block, held in the first 8 KiB of its page.
    struct Block
    {
        Block *next;
        Block *prev;
        char *nextFree;
        int32_t freeCount;
        uint16_t poolId; ///< 0 while the block is unassigned
        uint16_t flags;  ///< kListMode: free units are linked; else they are the run from nextFree.
                         ///< kKeptAccessible on an uncommitted block that still has its rights
    };

    /// The header at the start of a small-object page.
    struct PageHeader
    {
        Block *freeDescriptors;        ///< committed blocks not assigned to any pool
        Block *uncommittedDescriptors; ///< blocks without access rights
        uint32_t nextPage;             ///< page ids of the page list; 0 = none
        uint32_t prevPage;
        int32_t freeCount;
        int32_t uncommittedCount;
        int32_t list; ///< which page list holds the page (kNoList, kAvailableList, kUncommittedList)
        char reserved[28];
    };

    /// The record of a page owned by a page pool.
    struct PageRecord
    {
        uint16_t poolId;
        uint16_t flags;
        int16_t pageId; ///< 0 when the record holds no page (page 0 is never handed out)
        uint16_t freeCount;
        char *nextFree;
        PageRecord *next;
        PageRecord *prev;
    };

    struct Pool
    {
        PvLocker locker;
        uint64_t unitSize;
        int32_t poolId;
        int32_t unitsPerBlock;
        Block *freeBlocks; ///< blocks with free units
        Block *fullBlocks;
    };

    struct PagePool
    {
        PvLocker locker;
        uint64_t unitSize;
        int32_t poolId;
        int32_t unitsPerPage;
        PageRecord *freePages; ///< pages with free units
        PageRecord *fullPages;
    };

    static constexpr uint16_t kListMode = 1;
    static constexpr uint16_t kKeptAccessible = 2; ///< an uncommitted block still accessible

    enum { kNoList = 0, kAvailableList = 1, kUncommittedList = 2 };

    static constexpr int kPagePoolCount = 256;
    static constexpr uint8_t kPageFree = 2;
    static constexpr uint8_t kPageInUse = 3;

    PvHeap();
    ~PvHeap();
    PvHeap(const PvHeap &) = delete;
    PvHeap &operator=(const PvHeap &) = delete;

    // The working members stay inside the library so that its hot paths bind directly and
    // inline; other libraries use the entry points.
    PV_HEAP_LOCAL void *allocHeap(size_t size);
    PV_HEAP_LOCAL void freeHeap(void *p);
    PV_HEAP_LOCAL void *reallocHeap(void *p, size_t size);
    /// Unit size of a pointer from a pool; for other pointers the C library's usable size.
    PV_HEAP_LOCAL size_t allocSizeOf(const void *p) const;
    PV_HEAP_LOCAL void *allocPageHeap(size_t size);
    PV_HEAP_LOCAL void freeHeapPage(void *p);

    /// True when p lies in the reserved range within a page in use.
    bool isInHeap(const void *p) const { return inRange(p) && (pageState(pageIdOf(p)) & 1) != 0; }

    static bool inRange(const void *p)
    {
        const char *c = static_cast<const char *>(p);
        const char *start = HeapConfig::pStartAddress;
        return start && c >= start && c < start + size_t(HeapConfig::kPageCount) * kPageSize;
    }

    /// Page id of an address of the reserved range.
    static int pageIdOf(const void *p)
    {
        return int(size_t(static_cast<const char *>(p) - HeapConfig::pStartAddress) / kPageSize);
    }

    static char *pageOf(const void *p)
    {
        return reinterpret_cast<char *>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(kPageSize - 1));
    }

    /// The descriptor of the block holding p (valid for addresses of small-object pages).
    static Block *blockOf(const void *p)
    {
        char *page = pageOf(p);
        size_t index = size_t(static_cast<const char *>(p) - page) / kBlockSize;
        return reinterpret_cast<Block *>(page + index * sizeof(Block));
    }

    static char *blockAddress(const Block *b)
    {
        char *page = pageOf(b);
        size_t index = size_t(reinterpret_cast<const char *>(b) - page) / sizeof(Block);
        return page + index * kBlockSize;
    }

    const Pool *pool(int id) const { return id > 0 && id <= N ? m_pools[id] : nullptr; }

    const PagePool *pagePool(int id) const
    {
        return id > 0 && id <= kPagePoolCount ? m_pagePools[id] : nullptr;
    }

    int searchHint() const { return m_searchHint; }

    uint8_t pageState(int pageId) const
    {
        int index = pageId - HeapConfig::mOffSetId;
        return index >= 0 && index < HeapConfig::kPageCount ? m_pageState[index] : 0;
    }

private:
    static constexpr size_t kPageSize = HeapConfig::kPageSize;
    static constexpr size_t kBlockSize = HeapConfig::kBlockSize;

    PV_HEAP_LOCAL void *reallocFromPool(Pool *pool);
    PV_HEAP_LOCAL void freeFromPool(Block *b, void *p);
    PV_HEAP_LOCAL void freeBlock(Block *b);
    PV_HEAP_LOCAL bool reallocBlockFromPage(char *page);
    PV_HEAP_LOCAL char *allocPage();
    PV_HEAP_LOCAL char *preallocNewPage();
    PV_HEAP_LOCAL void releasePageId(int pageId);
    PV_HEAP_LOCAL Block *takeDescriptor();
    /// openSpan: the upper page of a span not yet open may open it with large pages.
    PV_HEAP_LOCAL static bool commit(char *p, size_t length, bool openSpan = true);
    PV_HEAP_LOCAL static void decommit(char *p, size_t length);
    PV_HEAP_LOCAL void *reallocFromPagePool(PagePool *pool);
    PV_HEAP_LOCAL void freeFromPagePool(PageRecord *r, void *p);
    PV_HEAP_LOCAL void relistPage(char *page);
    PV_HEAP_LOCAL void unlinkPage(char *page);
    PV_HEAP_LOCAL void releasePage(char *page);

    static PageHeader *header(char *page) { return reinterpret_cast<PageHeader *>(page); }

    static char *pageAddress(uint32_t pageId)
    {
        return HeapConfig::pStartAddress + size_t(pageId) * kPageSize;
    }

    PvLocker m_lockers[3];
    Pool *m_pools[N + 1];
    uint32_t m_availablePages;   ///< page id of the first page with committed free descriptors
    uint32_t m_uncommittedPages; ///< page id of the first page with only uncommitted ones
    PagePool *m_pagePools[kPagePoolCount + 1];
    /// Zero (no page) from static storage, where the one heap lives: the constructor leaves them.
    PageRecord m_pageRecords[HeapConfig::kPageCount];
    uint16_t m_searchHint;
    uint8_t m_pageState[HeapConfig::kPageCount];
};

using PvGlobalHeap = PvHeap<34, PvPoolConfigurator<34>, PvHeapConfigurator, PvHeapDbgDumper>;
extern template class PvHeap<34, PvPoolConfigurator<34>, PvHeapConfigurator, PvHeapDbgDumper>;

/// The one heap of the process, constructed before any other static object.
extern PVOSBASE_EXPORT PvGlobalHeap g_pvGlobalHeap;
