// Stub containers: blocks of stub pointers and the iterator over them.

#include "KtDbStubContainer.h"

#include "KtDbEntity.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtRxClass.h"
#include "PvHeap.h"

KTRX_DEFINE_CLASS(KtDbStubContainerIterator, KtDbSpaceIterator, L"KtDbStubContainerIterator",
                  L"AcDbSpaceIterator", 0, 0, 0, nullptr, nullptr, nullptr)

KtDbStubContainer::KtDbStubContainer(BufferType capacity) : m_capacity(capacity) {}

KtDbStubContainer::~KtDbStubContainer()
{
    freeAllPage();
}

KtDbStubContainerBlock *KtDbStubContainer::allocatePage(BufferType capacity,
                                                        KtDbStubContainerBlock *next,
                                                        KtDbStubContainerBlock *previous)
{
    if (capacity < 1 || capacity > 0xFFFF)
        return nullptr;
    void *memory = _pvMalloc(sizeof(KtDbStubContainerBlock)
                             + sizeof(KtDbStub *) * static_cast<std::size_t>(capacity));
    if (!memory)
        return nullptr;
    auto *block = static_cast<KtDbStubContainerBlock *>(memory);
    block->m_pPrev = previous;
    block->m_pNext = next;
    block->m_capacity = static_cast<std::uint16_t>(capacity);
    block->m_count = 0;
    return block;
}

void KtDbStubContainer::releasePage(KtDbStubContainerBlock *block)
{
    _pvFree(block);
}

Tavo::ErrorStatus KtDbStubContainer::append(KtDbStub *stub, BufferType capacity)
{
    // A block's capacity is 16 bits; a block of no slots would be written past its end.
    if (capacity < 1 || capacity > 0xFFFF)
        return Tavo::eInvalidInput;
    m_capacity = capacity;
    if (!m_pLast || m_pLast->m_count >= m_pLast->m_capacity) {
        KtDbStubContainerBlock *block = allocatePage(capacity, nullptr, m_pLast);
        if (!block)
            return Tavo::eOutOfMemory;
        if (m_pLast)
            m_pLast->m_pNext = block;
        else
            m_pFirst = block;
        m_pLast = block;
    }
    m_pLast->entries()[m_pLast->m_count++] = stub;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbStubContainer::undo_append(KtDbStub *, BufferType)
{
    if (!m_pLast)
        return Tavo::eInvalidContext;
    if (m_pLast->m_count > 0)
        m_pLast->entries()[--m_pLast->m_count] = nullptr;
    if (m_pLast->m_count == 0) {
        KtDbStubContainerBlock *empty = m_pLast;
        m_pLast = empty->m_pPrev;
        if (m_pLast)
            m_pLast->m_pNext = nullptr;
        else
            m_pFirst = nullptr;
        releasePage(empty);
    }
    m_capacity = m_pLast ? m_pLast->m_capacity : kDefaultCapacity;
    return Tavo::eOk;
}

int KtDbStubContainer::count() const
{
    int n = 0;
    for (const KtDbStubContainerBlock *block = m_pFirst; block; block = block->m_pNext)
        n += block->m_count;
    return n;
}

KtDbStub *KtDbStubContainer::first() const
{
    return m_pFirst && m_pFirst->m_count > 0 ? m_pFirst->entries()[0] : nullptr;
}

KtDbStub *KtDbStubContainer::last() const
{
    return m_pLast && m_pLast->m_count > 0 ? m_pLast->entries()[m_pLast->m_count - 1] : nullptr;
}

void KtDbStubContainer::freeAllPage()
{
    while (m_pLast) {
        KtDbStubContainerBlock *previous = m_pLast->m_pPrev;
        releasePage(m_pLast);
        m_pLast = previous;
    }
    m_pFirst = nullptr;
}

// ---- Iteration ----------------------------------------------------------------------------------

KtDbStubContainerIterator::KtDbStubContainerIterator(const KtDbStubContainer *container,
                                                     bool atBeginning, bool skipErased)
    : m_pContainer(container)
{
    start(!atBeginning, skipErased);
}

void KtDbStubContainerIterator::start(bool atEnd, bool skipErased)
{
    if (!m_pContainer) {
        m_pBlock = nullptr;
        return;
    }
    m_pBlock = atEnd ? m_pContainer->lastBlock() : m_pContainer->firstBlock();
    m_index = atEnd && m_pBlock ? m_pBlock->m_count - 1 : 0;
    settle(!atEnd);
    if (skipErased)
        skipDeleted(!atEnd);
}

void KtDbStubContainerIterator::settle(bool forward)
{
    while (m_pBlock && (m_index < 0 || m_index >= m_pBlock->m_count)) {
        m_pBlock = forward ? m_pBlock->m_pNext : m_pBlock->m_pPrev;
        if (m_pBlock)
            m_index = forward ? 0 : m_pBlock->m_count - 1;
    }
}

void KtDbStubContainerIterator::step(bool backwards, bool skipErased)
{
    if (m_pBlock == nullptr)
        return;
    const int by = backwards ? -1 : 1;
    for (;;) {
        m_index += by;
        // Within the block no settling is needed.
        if (m_index < 0 || m_index >= m_pBlock->m_count) {
            settle(!backwards);
            if (m_pBlock == nullptr)
                return;
        }
        if (!skipErased)
            return;
        const KtDbStub *current = m_pBlock->entries()[m_index];
        if (current && !current->isSet(KtDbStub::kErased))
            return;
    }
}

void KtDbStubContainerIterator::skipDeleted(bool forward)
{
    while (m_pBlock != nullptr) {
        const KtDbStub *current = m_pBlock->entries()[m_index];
        if (current && !current->isSet(KtDbStub::kErased))
            return;
        m_index += forward ? 1 : -1;
        settle(forward);
    }
}

KtDbStub *KtDbStubContainerIterator::stub() const
{
    return m_pBlock ? m_pBlock->entries()[m_index] : nullptr;
}

KtDbStub *KtDbStubContainerIterator::setStub(KtDbStub *stub)
{
    if (!m_pBlock)
        return nullptr;
    KtDbStub *old = m_pBlock->entries()[m_index];
    m_pBlock->entries()[m_index] = stub;
    return old;
}

void KtDbStubContainerIterator::setPosition(KtDbStub *stub)
{
    start(false, true);
    while (!done() && this->stub() != stub)
        step(false, true);
}

Tavo::ErrorStatus KtDbStubContainerIterator::setPosition(KtDbEntity *entity)
{
    setPosition(entity ? static_cast<KtDbStub *>(entity->objectId()) : nullptr);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbStubContainerIterator::setPosition(KtDbObjectId id)
{
    setPosition(static_cast<KtDbStub *>(id));
    return Tavo::eOk;
}

KtDbEntity *KtDbStubContainerIterator::entity(KtDb::OpenMode mode, bool openErased)
{
    if (done())
        return nullptr;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, objectId(), mode, openErased) != Tavo::eOk)
        return nullptr;
    if (KtDbEntity *entity = KtDbEntity::cast(object))
        return entity;
    (void)object->close();
    return nullptr;
}

KtDbSpaceIterator *KtDbSpaceIterator::createIterator(const KtDbStubContainer *container,
                                                     bool atBeginning, bool skipErased, bool)
{
    return new KtDbStubContainerIterator(container, atBeginning, skipErased);
}
