// The handle table: paged stubs, their free counts and the walk over all stubs in use.

#include "KtDbHandleTable.h"

#include "PvHeap.h"

#include <cstdint>
#include <initializer_list>
#include <limits>

namespace {

constexpr std::uint64_t kPageStubs = KtDbStubPage::kStubsPerPage;
constexpr std::uint64_t kMaxHandle = std::numeric_limits<std::uint64_t>::max();

KtDbHandleTable::PageAllocator s_pageAllocator = &_pvMalloc;

// The range a page with this base covers; the page at the top of the handle space ends at the
// largest handle, as no handle names its last stubs.
KtDbHandleRange tablePageRange(std::uint64_t base)
{
    const std::uint64_t last =
            base > kMaxHandle - (kPageStubs - 1) ? kMaxHandle : base + (kPageStubs - 1);
    return {base, last};
}

void tableMovePage(KtDbHandleTable::PageMap &from, KtDbHandleTable::PageMap &to, KtDbStubPage *page)
{
    const KtDbHandleRange range = tablePageRange(page->base());
    from.erase(range);
    to.emplace(range, page);
}

} // namespace

KtDbHandleTable::PageAllocator KtDbHandleTable::setPageAllocator(PageAllocator allocator)
{
    PageAllocator old = s_pageAllocator;
    s_pageAllocator = allocator ? allocator : &_pvMalloc;
    return old;
}

KtDbHandleTable::KtDbHandleTable(KtDbDatabase *database) : m_pDatabase(database)
{
    KtDbStubPage *first = ktdbStubPageAt(m_firstPage);
    initPage(first, this, 0);
    m_freePages.emplace(tablePageRange(0), first);
    for (std::atomic<KtDbStubPage *> &recent : m_pLastPages)
        recent.store(first, std::memory_order_relaxed);
}

KtDbHandleTable::~KtDbHandleTable()
{
    const KtDbStubPage *embedded = ktdbStubPageAt(m_firstPage);
    for (PageMap *map : {&m_fullPages, &m_freePages}) {
        for (const auto &entry : *map)
            if (entry.second != embedded)
                _pvFree(entry.second);
        map->clear();
    }
}

void KtDbHandleTable::initPage(KtDbStubPage *page, KtDbHandleTable *table, std::uint64_t base)
{
    page->m_base = base;
    page->m_pTable = table;
    page->m_freeCount = KtDbStubPage::kStubsPerPage;
    for (std::uint16_t i = 0; i < KtDbStubPage::kStubsPerPage; ++i) {
        KtDbStub *stub = page->stub(i);
        stub->m_pointer = nullptr;
        stub->m_state = 0;
        stub->m_indexWord = static_cast<std::uint16_t>(i | KtDbStub::kFreeBit);
    }
}

KtDbStubPage *KtDbHandleTable::findPage(std::uint64_t h) const
{
    KtDbStubPage *last = m_pLastPages[0].load(std::memory_order_relaxed);
    if (h - last->m_base < kPageStubs)
        return last;
    KtDbStubPage *before = m_pLastPages[1].load(std::memory_order_relaxed);
    if (h - before->m_base < kPageStubs) {
        m_pLastPages[1].store(last, std::memory_order_relaxed);
        m_pLastPages[0].store(before, std::memory_order_relaxed);
        return before;
    }
    const KtDbHandleRange key{h, h};
    auto it = m_freePages.find(key);
    if (it == m_freePages.end()) {
        it = m_fullPages.find(key);
        if (it == m_fullPages.end())
            return nullptr;
    }
    m_pLastPages[1].store(last, std::memory_order_relaxed);
    m_pLastPages[0].store(it->second, std::memory_order_relaxed);
    return it->second;
}

KtDbStub *KtDbHandleTable::allocStub(KtDbHandle &out)
{
    for (;;) {
        const std::uint64_t h = m_nextHandle++;
        // Handle 0 is the null handle; the next handle only reaches it by wrapping or from a
        // damaged header.
        if (h == 0)
            continue;
        if (KtDbStub *stub = allocStubAt(KtDbHandle(h))) {
            out = KtDbHandle(h);
            return stub;
        }
        if (!findPage(h)) {
            // The page could not be allocated: keep the handle for the next call.
            m_nextHandle = h;
            return nullptr;
        }
    }
}

KtDbStub *KtDbHandleTable::allocStubAt(const KtDbHandle &handle)
{
    const std::uint64_t h = handle.value();
    KtDbStubPage *page = findPage(h);
    if (!page)
        return newPageStub(h);
    KtDbStub *stub = page->stub(static_cast<std::uint16_t>(h - page->m_base));
    if (!stub->isFree())
        return nullptr;
    takeFreeStub(page, stub, h);
    return stub;
}

KtDbStub *KtDbHandleTable::liveOrNewStubOffPage(std::uint64_t h, bool &fresh)
{
    fresh = true;
    KtDbStubPage *page = findPage(h);
    if (!page)
        return newPageStub(h);
    KtDbStub *stub = page->stub(static_cast<std::uint16_t>(h - page->m_base));
    fresh = stub->isFree();
    if (fresh)
        takeFreeStub(page, stub, h);
    return stub;
}

KtDbStub *KtDbHandleTable::liveStubOffPage(std::uint64_t h) const
{
    KtDbStubPage *page = findPage(h);
    if (!page)
        return nullptr;
    KtDbStub *stub = page->stub(static_cast<std::uint16_t>(h - page->m_base));
    return stub->isFree() || h == 0 ? nullptr : stub;
}

KtDbStub *KtDbHandleTable::newPageStub(std::uint64_t h)
{
    void *block = s_pageAllocator(sizeof(KtDbStubSlot) * (KtDbStubPage::kHeaderSlots + kPageStubs));
    if (!block)
        return nullptr;
    KtDbStubPage *page = ktdbStubPageAt(static_cast<KtDbStubSlot *>(block));
    initPage(page, this, h - h % kPageStubs);
    m_freePages.emplace(tablePageRange(page->m_base), page);
    KtDbStub *stub = page->stub(static_cast<std::uint16_t>(h - page->m_base));
    takeFreeStub(page, stub, h);
    return stub;
}

void KtDbHandleTable::pageFilled(KtDbStubPage *page)
{
    tableMovePage(m_freePages, m_fullPages, page);
}

void KtDbHandleTable::freeStub(KtDbStub *stub)
{
    if (!stub)
        return;
    static const wchar_t *const kInvalid = L"NULL or invalid stub pointer";
    if (stub->index() >= KtDbStubPage::kStubsPerPage)
        throw kInvalid;
    KtDbStubPage *page = stub->page();
    // The page must be one of this table's, and a stub already free would be counted twice.
    if (findPage(page->m_base) != page || stub->isFree())
        throw kInvalid;
    const bool wasFull = page->m_freeCount == 0;
    ++page->m_freeCount;
    stub->m_indexWord |= KtDbStub::kFreeBit;
    if (wasFull)
        tableMovePage(m_fullPages, m_freePages, page);
    --m_stubsInUse;
}

KtDbHandle KtDbHandleTable::stubToHandle(const KtDbStub *stub) const
{
    if (!stub)
        throw L"NULL stub object";
    return stub->handle();
}

bool KtDbHandleTable::isLiveStub(const void *address) const
{
    if (!address)
        return false;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    auto inPage = [at](const KtDbStubPage *page) {
        const auto first = reinterpret_cast<std::uintptr_t>(
                reinterpret_cast<const KtDbStubSlot *>(page) + KtDbStubPage::kHeaderSlots);
        const std::uintptr_t end = first + KtDbStubPage::kStubsPerPage * sizeof(KtDbStubSlot);
        return at >= first && at < end && (at - first) % sizeof(KtDbStubSlot) == 0;
    };
    bool found = inPage(ktdbStubPageAt(const_cast<KtDbStubSlot *>(m_firstPage)));
    for (const PageMap *pages : {&m_fullPages, &m_freePages}) {
        for (auto it = pages->begin(); !found && it != pages->end(); ++it)
            found = inPage(it->second);
    }
    return found && !static_cast<const KtDbStub *>(address)->isFree();
}

Tavo::ErrorStatus KtDbHandleTable::newIterator(KtDbStubTableIterator *&out, bool skipStillInFile)
{
    out = new KtDbStubTableIterator(this, skipStillInFile);
    return Tavo::eOk;
}

// ---- Walking the table --------------------------------------------------------------------------

KtDbStubTableIterator::KtDbStubTableIterator(const KtDbHandleTable *table, bool skipStillInFile)
    : m_pTable(table)
{
    start(skipStillInFile);
}

void KtDbStubTableIterator::start(bool)
{
    m_index = 0;
    m_inFullPages = !m_pTable->fullPages().empty();
    m_position = m_inFullPages ? m_pTable->fullPages().begin() : m_pTable->freePages().begin();
    skipFreePages();
}

void KtDbStubTableIterator::skipFreePages()
{
    if (m_inFullPages)
        return;
    const auto end = m_pTable->freePages().end();
    while (m_position != end && m_position->second->freeCount() == KtDbStubPage::kStubsPerPage)
        ++m_position;
}

bool KtDbStubTableIterator::done() const
{
    return !m_inFullPages && m_position == m_pTable->freePages().end();
}

KtDbStub *KtDbStubTableIterator::nextScanning(bool skipStillInFile)
{
    if (done())
        return nullptr;
    const std::uint32_t skipped = skipStillInFile ? KtDbStub::kStillInFile : 0u;
    unsigned index = m_index + 1u;
    for (;;) {
        // The rest of the page is scanned in place; only the move to the next page looks at
        // the page maps.
        KtDbStubPage *page = m_position->second;
        for (; index < KtDbStubPage::kStubsPerPage; ++index) {
            KtDbStub *stub = page->stub(static_cast<std::uint16_t>(index));
            if (!stub->isFree() && stub->pointer() && !stub->isSet(skipped)) {
                m_index = static_cast<std::uint16_t>(index);
                return stub;
            }
        }
        ++m_position;
        if (m_inFullPages && m_position == m_pTable->fullPages().end()) {
            m_inFullPages = false;
            m_position = m_pTable->freePages().begin();
        }
        skipFreePages();
        m_index = 0;
        index = 0;
        if (done())
            return nullptr;
    }
}

KtDbStub *KtDbStubTableIterator::stub() const
{
    return done() ? nullptr : m_position->second->stub(m_index);
}
