// The walk over an entity container, and the runtime classes of the container iterators.

#include "KtDbEntityContainerIterator.h"

#include "KtDbEntity.h"
#include "KtRxClass.h"

#include <limits>

KTRX_DEFINE_CLASS(KtDbSpaceIterator, KtRxObject, L"AcDbSpaceIterator", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbEntityContainerIterator, KtDbSpaceIterator, L"KtDbEntityContainerIterator",
                  L"AcDbSpaceIterator", 0, 0, 0, nullptr, nullptr, nullptr)

KtDbEntityContainerIterator::KtDbEntityContainerIterator(const KtDbEntityContainer *container)
    : m_idsMode(container ? container->idsMode() : true), m_pContainer(container)
{}

KtDbEntityContainerIterator::~KtDbEntityContainerIterator() = default;

KtDbSpaceIterator *KtDbSpaceIterator::createIterator(const KtDbEntityContainer *container,
                                                     bool atBeginning, bool skipErased, bool)
{
    auto *iterator = new KtDbEntityContainerIterator(container);
    iterator->start(!atBeginning, skipErased);
    return iterator;
}

void KtDbEntityContainerIterator::start(bool atEnd, bool skip)
{
    if (!m_pContainer || m_pContainer->count() == 0)
        return;
    if (!atEnd) {
        m_pPage = m_pContainer->firstPage();
        m_index = 0;
        // A first page emptied by a shrink passes on to the entries behind it.
        if (m_pPage && m_pPage->m_used == 0) {
            m_index = std::numeric_limits<std::uint32_t>::max();
            move(false);
        }
    } else {
        Page *page = m_pContainer->lastPage();
        while (page && page->m_used == 0)
            page = page->m_pPrev;
        m_pPage = page;
        m_index = page ? page->m_used - 1 : 0;
    }
    if (skip)
        skipErased(atEnd);
}

bool KtDbEntityContainerIterator::done() const
{
    return !m_pPage || m_index >= m_pPage->m_used;
}

void KtDbEntityContainerIterator::move(bool backwards)
{
    if (!backwards) {
        ++m_index; // from the largest value (before the first page) this wraps to 0
        while (m_index >= m_pPage->m_used && m_pPage->m_pNext
               && m_pPage != m_pContainer->lastPage()) {
            m_index -= m_pPage->m_used;
            m_pPage = m_pPage->m_pNext;
        }
        return;
    }
    if (m_index > 0) {
        --m_index;
        return;
    }
    for (Page *page = m_pPage->m_pPrev; page; page = page->m_pPrev) {
        if (page->m_used > 0) {
            m_pPage = page;
            m_index = page->m_used - 1;
            return;
        }
    }
    m_index = std::numeric_limits<std::uint32_t>::max();
}

void KtDbEntityContainerIterator::step(bool backwards, bool skip)
{
    if (done())
        return;
    move(backwards);
    if (skip)
        skipErased(backwards);
}

void KtDbEntityContainerIterator::skipErased(bool backwards)
{
    if (!m_idsMode)
        return;
    while (!done() && m_pPage->entries()[m_index].isErased())
        move(backwards);
}

Tavo::ErrorStatus KtDbEntityContainerIterator::setPosition(KtDbEntity *entity)
{
    if (m_idsMode || !entity || entity->objectId().isNull())
        return Tavo::eOk;
    return setPosition(entity->objectId());
}

Tavo::ErrorStatus KtDbEntityContainerIterator::setPosition(KtDbObjectId id)
{
    if (id.isNull() || !m_pContainer)
        return Tavo::eOk;
    m_idsMode = true;
    m_pPage = m_pContainer->firstPage();
    m_index = 0;
    if (!m_pPage)
        return Tavo::eOk;
    if (m_pPage->m_used == 0) {
        m_index = std::numeric_limits<std::uint32_t>::max();
        move(false);
    }
    while (!done() && !c5ObjIdIsEqualTo(m_pPage->entries()[m_index], id))
        move(false);
    return Tavo::eOk;
}

KtDbObjectId KtDbEntityContainerIterator::objectId() const
{
    if (!m_idsMode || done())
        return KtDbObjectId::kNull;
    return m_pPage->entries()[m_index];
}

KtDbEntity *KtDbEntityContainerIterator::entity(KtDb::OpenMode, bool)
{
    if (m_idsMode)
        return nullptr;
    if (done())
        throw L"eInvalidIndex";
    return KtDbEntityContainer::entityOf(m_pPage->entries()[m_index]);
}
