// The nested list: a queue of fixed-size records in a chain of circular buffers.

#include "KtDbNestedList.h"

#include <cstring>
#include <new>

// Stores records by value as raw bytes, in links that each hold one fixed ring of slots. The list
// adds at the tail link and removes at the head link, allocating a link when the tail is full and
// freeing one as soon as it empties. The iterator walks the same chain without changing it. It
// holds a bare pointer to a link, so after a removal or clear() it must be restarted with
// startIter() before further use.
KtDbListLink::KtDbListLink(int elementSize, int capacity)
    : m_elementSize(elementSize > 0 ? elementSize : 0), m_capacity(capacity > 0 ? capacity : 0)
{
    // Both factors are widened before multiplying, so the product is not computed in int. A zero
    // size or capacity leaves the link without a buffer.
    const std::size_t bytes = std::size_t(m_elementSize) * std::size_t(m_capacity);
    if (bytes != 0)
        m_pBuffer = static_cast<unsigned char *>(allocRawMem(bytes));
}

KtDbListLink::~KtDbListLink()
{
    freeRawMem(m_pBuffer);
}

void *KtDbListLink::element(int slot) const
{
    if (!m_pBuffer || slot < 0 || slot >= m_capacity)
        return nullptr;
    return m_pBuffer + std::size_t(slot) * std::size_t(m_elementSize);
}

bool KtDbListLink::top(void *buffer) const
{
    if (isLinkEmpty() || !m_pBuffer)
        return false;
    // A null buffer turns the call into a plain test for a first record.
    if (buffer)
        std::memcpy(buffer, element(m_start), std::size_t(m_elementSize));
    return true;
}

Tavo::ErrorStatus KtDbListLink::inProperOrderAdd(const void *item)
{
    if (isLinkFull() || !m_pBuffer)
        return Tavo::eBufferTooSmall;
    // The ring wraps by modulo: with capacity 4, start 3 and count 2, the new record goes to slot
    // (3 + 2) % 4 = 1.
    void *slot = element((m_start + m_count) % m_capacity);
    if (item)
        std::memcpy(slot, item, std::size_t(m_elementSize));
    else
        std::memset(slot, 0, std::size_t(m_elementSize));
    ++m_count;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbListLink::inProperOrderRemove()
{
    if (isLinkEmpty())
        return Tavo::eOutOfRange;
    if (++m_start == m_capacity)
        m_start = 0;
    --m_count;
    return Tavo::eOk;
}

KtDbNestedList::KtDbNestedList(int elementSize, int elementsPerLink)
    : m_elementSize(elementSize), m_elementsPerLink(elementsPerLink)
{}

KtDbNestedList::~KtDbNestedList()
{
    clear();
}

KtDbListLink *KtDbNestedList::newListLink() const
{
    KtDbListLink *link = nullptr;
    try {
        link = new KtDbListLink(m_elementSize, m_elementsPerLink);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    if (!link->isValid()) {
        delete link;
        return nullptr;
    }
    return link;
}

void KtDbNestedList::deleteListLink(KtDbListLink *link) const
{
    delete link;
}

Tavo::ErrorStatus KtDbNestedList::inProperOrderAdd(const void *element)
{
    // The new link is allocated before any pointer changes, so a failed allocation leaves the list
    // as it was.
    if (!m_pTail || m_pTail->isLinkFull()) {
        KtDbListLink *link = newListLink();
        if (!link)
            return Tavo::eOutOfMemory;
        if (m_pTail)
            m_pTail->setNext(link);
        else
            m_pHead = link;
        m_pTail = link;
    }
    return m_pTail->inProperOrderAdd(element);
}

Tavo::ErrorStatus KtDbNestedList::inProperOrderRemove()
{
    if (!m_pHead)
        return Tavo::eOutOfRange;
    const Tavo::ErrorStatus es = m_pHead->inProperOrderRemove();
    // An emptied head is unlinked at once. When it was the last link the tail must be reset too,
    // or the next add would write through a freed link.
    if (m_pHead->isLinkEmpty()) {
        KtDbListLink *gone = m_pHead;
        m_pHead = gone->next();
        if (!m_pHead)
            m_pTail = nullptr;
        deleteListLink(gone);
    }
    return es;
}

bool KtDbNestedList::top(void *buffer) const
{
    return m_pHead != nullptr && m_pHead->top(buffer);
}

void KtDbNestedList::clear()
{
    while (m_pHead) {
        KtDbListLink *gone = m_pHead;
        m_pHead = gone->next();
        deleteListLink(gone);
    }
    m_pTail = nullptr;
}

KtDbListIterator::KtDbListIterator(const KtDbNestedList *list) : m_pList(list)
{
    startIter();
}

void KtDbListIterator::iterateOn(const KtDbNestedList *list)
{
    m_pList = list;
    startIter();
}

// An index of -1 marks the end. next() never leaves that state, even if records are added later.
void KtDbListIterator::startIter()
{
    m_pLink = m_pList ? m_pList->head() : nullptr;
    m_index = -1;
    if (m_pLink && !m_pLink->isLinkEmpty())
        m_index = m_pLink->start();
}

Tavo::ErrorStatus KtDbListIterator::getElement(void *buffer) const
{
    if (done())
        return Tavo::eEndOfFile;
    if (buffer)
        std::memcpy(buffer, m_pLink->element(m_index), std::size_t(m_pLink->elementSize()));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbListIterator::next()
{
    if (!m_pLink)
        return Tavo::eEndOfFile;
    if (m_index == -1)
        return Tavo::eEndOfFile;
    const int capacity = m_pLink->capacity();
    // Slot of the link's newest record: start 3, count 2 and capacity 4 give (3 + 2 - 1) % 4 = 0,
    // so the walk visits slot 3, then 0, then moves to the next link.
    const int last = (m_pLink->start() + m_pLink->count() - 1) % capacity;
    if (m_index == last) {
        KtDbListLink *following = m_pLink->next();
        if (!following || following->isLinkEmpty()) {
            m_index = -1;
            return Tavo::eEndOfFile;
        }
        m_pLink = following;
        m_index = following->start();
        return Tavo::eOk;
    }
    m_index = m_index == capacity - 1 ? 0 : m_index + 1;
    return Tavo::eOk;
}
