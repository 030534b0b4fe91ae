// The reference queue of the filers.

#include "KtDbIdRefQueue.h"

#include "KtHeapOperators.h"
#include "KtRxObject.h"
#include "PvDoublyLinkedList.h"

#include <cstring>

namespace {
// The status of a read from an empty queue.
constexpr Tavo::ErrorStatus kRefQueueEmpty = static_cast<Tavo::ErrorStatus>(1);

// A page holds at most 0xFFFE entries: 0xFFFF is the index of none.
KtDbIdRefQueue::BufferType refQueueType(int type)
{
    if (type < 1 || type >= 0xFFFF)
        return KtDbIdRefQueue::kPaged;
    return static_cast<KtDbIdRefQueue::BufferType>(type);
}

std::size_t refPageBytes(unsigned short capacity)
{
    return sizeof(KtDbIdRefPage) + std::size_t(capacity) * sizeof(KtDbIdRefEntry);
}
} // namespace

KtDbIdRefQueue::KtDbIdRefQueue(BufferType type) : m_bufferType(refQueueType(type)) {}

KtDbIdRefQueue::KtDbIdRefQueue(const KtDbObjectId &id, KtDb::ReferenceType type,
                               BufferType bufferType)
    : KtDbIdRefQueue(bufferType)
{
    (void)enqueue(id, type);
}

KtDbIdRefQueue::KtDbIdRefQueue(const KtDbIdRefQueue &other) : m_bufferType(other.m_bufferType)
{
    (void)enqueue(other);
}

KtDbIdRefQueue &KtDbIdRefQueue::operator=(const KtDbIdRefQueue &other)
{
    if (this == &other)
        return *this;
    if (m_bufferType != kSingleEntry)
        freeAllPage();
    m_singlePresent = false;
    m_bufferType = other.m_bufferType;
    (void)enqueue(other);
    return *this;
}

KtDbIdRefQueue::~KtDbIdRefQueue()
{
    if (m_bufferType != kSingleEntry)
        freeAllPage();
}

void KtDbIdRefQueue::requirePaged() const
{
    if (m_bufferType == kSingleEntry)
        _ExceptionMaker(L"Tavo::eUnsupportedMethod");
}

KtDbIdRefPage *KtDbIdRefQueue::allocatePage(unsigned short capacity, KtDbIdRefPage *newer,
                                            KtDbIdRefPage *older)
{
    requirePaged();
    auto *page = static_cast<KtDbIdRefPage *>(KtHeapOperators::allocRawMem(refPageBytes(capacity)));
    if (!page)
        return nullptr;
    page->older = older;
    page->newer = newer;
    page->capacity = capacity;
    return page;
}

void KtDbIdRefQueue::releasePage(KtDbIdRefPage *page)
{
    requirePaged();
    KtHeapOperators::freeRawMem(page);
}

KtDbIdRefPage *KtDbIdRefQueue::copyPage(const KtDbIdRefPage *source, KtDbIdRefPage *newer,
                                        KtDbIdRefPage *older)
{
    requirePaged();
    if (!source)
        return nullptr;
    KtDbIdRefPage *page = allocatePage(source->capacity, newer, older);
    if (!page)
        return nullptr;
    std::memcpy(static_cast<void *>(page->entries()), source->entries(),
                std::size_t(source->capacity) * sizeof(KtDbIdRefEntry));
    return page;
}

void KtDbIdRefQueue::freeAllPage()
{
    requirePaged();
    for (KtDbIdRefPage *page = m_pWritePage; page != nullptr;) {
        KtDbIdRefPage *older = page->older;
        releasePage(page);
        page = older;
    }
    m_pReadPage = nullptr;
    m_pWritePage = nullptr;
    m_readIndex = kNoIndex;
    m_writeIndex = kNoIndex;
}

Tavo::ErrorStatus KtDbIdRefQueue::enqueuePaged(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (!m_pWritePage || m_writeIndex >= m_pWritePage->capacity) {
        KtDbIdRefPage *page =
                allocatePage(static_cast<unsigned short>(m_bufferType), nullptr, m_pWritePage);
        if (!page)
            return Tavo::eOutOfMemory;
        if (m_pWritePage)
            m_pWritePage->newer = page;
        m_pWritePage = page;
        m_writeIndex = 0;
        if (!m_pReadPage) {
            m_pReadPage = page;
            m_readIndex = kNoIndex;
        }
    }
    m_pWritePage->entries()[m_writeIndex] = KtDbIdRefEntry{id, type};
    ++m_writeIndex;
    if (m_readIndex == kNoIndex)
        m_readIndex = 0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbIdRefQueue::enqueue(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (m_bufferType == kSingleEntry) {
        if (!m_singlePresent) {
            m_singleId = id;
            m_singleType = type;
            m_singlePresent = true;
            return Tavo::eOk;
        }
        // A second entry: the queue pages from now on, the held entry first.
        m_bufferType = kPaged;
        m_singlePresent = false;
        const Tavo::ErrorStatus es = enqueuePaged(m_singleId, m_singleType);
        if (es != Tavo::eOk) {
            // Without a page the queue stays as it was: one entry held in place.
            m_bufferType = kSingleEntry;
            m_singlePresent = true;
            return es;
        }
    }
    return enqueuePaged(id, type);
}

const KtDbIdRefEntry *KtDbIdRefQueue::oldest() const
{
    if (m_bufferType == kSingleEntry)
        return nullptr;
    if (!m_pReadPage || m_readIndex == kNoIndex || m_readIndex >= m_pReadPage->capacity)
        return nullptr;
    if (m_pReadPage == m_pWritePage && m_readIndex >= m_writeIndex)
        return nullptr;
    return &m_pReadPage->entries()[m_readIndex];
}

Tavo::ErrorStatus KtDbIdRefQueue::dequeue(KtDbObjectId &id, KtDb::ReferenceType &type)
{
    if (m_bufferType == kSingleEntry) {
        if (!m_singlePresent)
            return kRefQueueEmpty;
        id = m_singleId;
        type = m_singleType;
        m_singlePresent = false;
        return Tavo::eOk;
    }
    const KtDbIdRefEntry *entry = oldest();
    if (!entry)
        return kRefQueueEmpty;
    id = entry->id;
    type = entry->type;
    if (m_readIndex + 1 < m_pReadPage->capacity) {
        ++m_readIndex;
        return Tavo::eOk;
    }
    // The page is read to its end and goes.
    KtDbIdRefPage *newer = m_pReadPage->newer;
    const bool wasWritePage = m_pReadPage == m_pWritePage;
    releasePage(m_pReadPage);
    if (newer) {
        newer->older = nullptr;
        m_pReadPage = newer;
        m_readIndex = 0;
    } else {
        // Nothing is left: the next entry starts a fresh page.
        m_pReadPage = nullptr;
        m_readIndex = kNoIndex;
        if (wasWritePage) {
            m_pWritePage = nullptr;
            m_writeIndex = kNoIndex;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbIdRefQueue::front(KtDbObjectId &id, KtDb::ReferenceType &type) const
{
    if (m_bufferType == kSingleEntry) {
        if (!m_singlePresent)
            return kRefQueueEmpty;
        id = m_singleId;
        type = m_singleType;
        return Tavo::eOk;
    }
    const KtDbIdRefEntry *entry = oldest();
    if (!entry)
        return kRefQueueEmpty;
    id = entry->id;
    type = entry->type;
    return Tavo::eOk;
}

int KtDbIdRefQueue::count() const
{
    if (m_bufferType == kSingleEntry)
        return m_singlePresent ? 1 : 0;
    if (!oldest())
        return 0;
    if (m_pReadPage == m_pWritePage)
        return m_writeIndex - m_readIndex;
    int total = m_pReadPage->capacity - m_readIndex;
    for (const KtDbIdRefPage *page = m_pReadPage->newer; page && page != m_pWritePage;
         page = page->newer)
        total += page->capacity;
    return total + m_writeIndex;
}

Tavo::ErrorStatus KtDbIdRefQueue::enqueue(const KtDbIdRefQueue &other)
{
    if (&other == this) {
        // The entries of a queue appended to itself: read through a copy.
        const KtDbIdRefQueue copy(other);
        return enqueue(copy);
    }
    if (other.m_bufferType == kSingleEntry) {
        if (other.m_singlePresent)
            (void)enqueue(other.m_singleId, other.m_singleType);
        return Tavo::eOk;
    }
    if (!other.oldest())
        return Tavo::eOk;
    for (const KtDbIdRefPage *page = other.m_pReadPage; page; page = page->newer) {
        const int first = page == other.m_pReadPage ? other.m_readIndex : 0;
        const int end = page == other.m_pWritePage ? other.m_writeIndex : page->capacity;
        for (int i = first; i < end; ++i)
            (void)enqueue(page->entries()[i].id, page->entries()[i].type);
        if (page == other.m_pWritePage)
            break;
    }
    return Tavo::eOk;
}

void PvDbObjectIdRefList::addReference(KtDbIdRefQueue &queue, int mask)
{
    for (int left = queue.count(); left > 0; --left) {
        KtDbObjectId id;
        KtDb::ReferenceType type = KtDb::kSoftPointerRef;
        if (queue.dequeue(id, type) != Tavo::eOk)
            break;
        if (id.isValid() && (static_cast<int>(type) & mask) != 0 && !id.isErased())
            append(PvDbTypedId{id, type});
    }
}
