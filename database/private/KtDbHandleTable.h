#pragma once

// Not public: a database's handle table, which hands out handles and keeps every stub.

#include "KtDbHandle.h"
#include "KtDbStub.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>

class KtDbDatabase;
class KtDbStubTableIterator;

/// The handles first to last of one page.
struct KtDbHandleRange
{
    std::uint64_t first;
    std::uint64_t last;
};

/// Ranges compare as intervals: a range is before another when it ends below the other's start.
/// Disjoint ranges sort by position, and a single handle h, as the range (h, h), finds the page
/// that contains it.
struct KtDbHandleRangeLess
{
    bool operator()(const KtDbHandleRange &a, const KtDbHandleRange &b) const
    {
        return a.last < b.first;
    }
};

/// The stubs of one database in pages of 4,094, found by handle range. Handles below 4,094 live in
/// a page embedded in the table, so a small database allocates no page.
class PVDATABASE_EXPORT KtDbHandleTable
{
public:
    using PageMap = std::map<KtDbHandleRange, KtDbStubPage *, KtDbHandleRangeLess>;
    /// The allocator of new pages: null on failure.
    using PageAllocator = void *(*)(std::size_t size);

    explicit KtDbHandleTable(KtDbDatabase *database);
    ~KtDbHandleTable();

    KtDbHandleTable(const KtDbHandleTable &) = delete;
    KtDbHandleTable &operator=(const KtDbHandleTable &) = delete;

    /// The stub of a new handle, which goes to out; handles are never reused and 0 is never given.
    /// Null (out unchanged, the next handle kept) only when a new page cannot be allocated.
    KtDbStub *allocStub(KtDbHandle &out);
    /// The stub for the given handle, or null when that stub is in use or its page cannot be
    /// allocated. Raises the next handle past h.
    KtDbStub *allocStubAt(const KtDbHandle &h);

    /// The stub at h (not 0): the one in use there, with fresh false, or else a new one as
    /// allocStubAt gives it, with fresh true. Null only when h's page cannot be allocated. h's
    /// page is looked up once; on the two pages asked for last the whole step is inline.
    KtDbStub *liveOrNewStub(std::uint64_t h, bool &fresh)
    {
        for (const std::atomic<KtDbStubPage *> &recent : m_pLastPages) {
            KtDbStubPage *page = recent.load(std::memory_order_relaxed);
            const std::uint64_t index = h - page->m_base;
            if (index < KtDbStubPage::kStubsPerPage) {
                KtDbStub *stub = page->stub(static_cast<std::uint16_t>(index));
                fresh = stub->isFree();
                if (fresh)
                    takeFreeStub(page, stub, h);
                return stub;
            }
        }
        return liveOrNewStubOffPage(h, fresh);
    }

    /// Returns a stub to its page's free stubs; null is ignored. Throws the wide text "NULL or
    /// invalid stub pointer" for a pointer that is not a stub in use of this table.
    void freeStub(KtDbStub *stub);

    /// Page base plus index; throws the wide text "NULL stub object" for null.
    KtDbHandle stubToHandle(const KtDbStub *stub) const;

    /// The stub at h's position, in use or free; null when no page covers h.
    KtDbStub *handleToStub(const KtDbHandle &h) const
    {
        const std::uint64_t value = h.value();
        // The page answered last is tried in place, the others through findPage.
        KtDbStubPage *page = m_pLastPages[0].load(std::memory_order_relaxed);
        if (value - page->base() >= KtDbStubPage::kStubsPerPage)
            page = findPage(value);
        return page ? page->stub(static_cast<std::uint16_t>(value - page->base())) : nullptr;
    }

    /// The stub in use at h when h lies on one of the two pages answered last; null otherwise
    /// (ask handleToStub then). Handle 0 names no stub.
    KtDbStub *recentLiveStub(std::uint64_t h) const
    {
        for (const std::atomic<KtDbStubPage *> &recent : m_pLastPages) {
            KtDbStubPage *page = recent.load(std::memory_order_relaxed);
            const std::uint64_t index = h - page->base();
            if (index < KtDbStubPage::kStubsPerPage) {
                KtDbStub *stub = page->stub(static_cast<std::uint16_t>(index));
                return stub->isFree() || h == 0 ? nullptr : stub;
            }
        }
        return nullptr;
    }

    /// The stub in use at h, null when there is none; h's page is looked up once, on the two
    /// pages answered last inline. Handle 0 names no stub.
    KtDbStub *liveStub(std::uint64_t h) const
    {
        for (const std::atomic<KtDbStubPage *> &recent : m_pLastPages) {
            KtDbStubPage *page = recent.load(std::memory_order_relaxed);
            const std::uint64_t index = h - page->m_base;
            if (index < KtDbStubPage::kStubsPerPage) {
                KtDbStub *stub = page->stub(static_cast<std::uint16_t>(index));
                return stub->isFree() || h == 0 ? nullptr : stub;
            }
        }
        return liveStubOffPage(h);
    }

    /// Whether address is a stub in use of this table. Only the pages' address ranges are
    /// compared before the stub is looked at, so any address may be asked about.
    bool isLiveStub(const void *address) const;

    /// A new iterator on the heap, started; the caller deletes it. Always eOk.
    Tavo::ErrorStatus newIterator(KtDbStubTableIterator *&out, bool skipStillInFile = false);

    /// The next handle to hand out.
    KtDbHandle getMaxHandle() const { return KtDbHandle(m_nextHandle); }

    Tavo::ErrorStatus setMaxHandle(const KtDbHandle &h)
    {
        m_nextHandle = h.value();
        return Tavo::eOk;
    }

    KtDbDatabase *database() const { return m_pDatabase; }

    /// The number of stubs in use.
    std::uint64_t stubsInUse() const { return m_stubsInUse; }

    const PageMap &fullPages() const { return m_fullPages; }

    const PageMap &freePages() const { return m_freePages; }

    /// Replaces the page allocator (tests make it fail); null restores the heap's. Answers the
    /// one it replaced.
    static PageAllocator setPageAllocator(PageAllocator allocator);

private:
    static void initPage(KtDbStubPage *page, KtDbHandleTable *table, std::uint64_t base);
    KtDbStubPage *findPage(std::uint64_t h) const;
    KtDbStub *liveOrNewStubOffPage(std::uint64_t h, bool &fresh);
    KtDbStub *liveStubOffPage(std::uint64_t h) const;
    /// A new page for h with h's stub taken; null when it cannot be allocated.
    KtDbStub *newPageStub(std::uint64_t h);
    /// Moves a page whose last free stub was taken to the full pages.
    void pageFilled(KtDbStubPage *page);

    /// Hands out the free stub at h on its page.
    void takeFreeStub(KtDbStubPage *page, KtDbStub *stub, std::uint64_t h)
    {
        if (--page->m_freeCount == 0)
            pageFilled(page);
        ++m_stubsInUse;
        if (m_nextHandle < h)
            m_nextHandle = h + 1;
        // A stub that was freed keeps its last pointer and state; a new owner starts from none.
        stub->m_pointer = nullptr;
        stub->m_state = 0;
        stub->m_indexWord &= KtDbStub::kIndexMask;
    }

    PageMap m_fullPages;
    PageMap m_freePages;
    KtDbStubSlot m_firstPage[KtDbStubPage::kHeaderSlots + KtDbStubPage::kStubsPerPage];
    KtDbDatabase *m_pDatabase;
    std::uint64_t m_stubsInUse = 0;
    std::uint64_t m_nextHandle = 1;
    // The two pages findPage answered last, the latest first: loads and walks ask for
    // neighbouring handles, which mostly share a page, between references to the few records of
    // the tables. Pages stay where they are until the table goes; both start at the embedded
    // page, so neither is ever null.
    mutable std::atomic<KtDbStubPage *> m_pLastPages[2];
};

/// Walks the stubs in use of a handle table: all full pages in ascending handles, then the other
/// pages in ascending handles. The stub at index 0 of the first position is not checked.
class PVDATABASE_EXPORT KtDbStubTableIterator
{
public:
    explicit KtDbStubTableIterator(const KtDbHandleTable *table, bool skipStillInFile = false);

    void start(bool skipStillInFile = false);
    bool done() const;
    /// Moves to the next stub in use (with skipStillInFile, one already read from the file) and
    /// returns it; null when done.
    KtDbStub *next(bool skipStillInFile = false);
    /// The stub at the current position; null when done.
    KtDbStub *stub() const;

private:
    void skipFreePages();
    /// next past the common step: scans the rest of the page and the pages after it.
    KtDbStub *nextScanning(bool skipStillInFile);

    const KtDbHandleTable *m_pTable;
    KtDbHandleTable::PageMap::const_iterator m_position;
    std::uint16_t m_index = 0;
    bool m_inFullPages = false;
};

inline KtDbStub *KtDbStubTableIterator::next(bool skipStillInFile)
{
    // Most steps end at the next slot of the page: a stub in use there is taken in place.
    if ((m_inFullPages || m_position != m_pTable->freePages().end())
        && m_index + 1u < KtDbStubPage::kStubsPerPage) {
        KtDbStub *stub = m_position->second->stub(static_cast<std::uint16_t>(m_index + 1u));
        if (!stub->isFree() && stub->pointer()
            && !stub->isSet(skipStillInFile ? KtDbStub::kStillInFile : 0u)) {
            ++m_index;
            return stub;
        }
    }
    return nextScanning(skipStillInFile);
}
