/*
 * Collects changed entities for later processing, each combination of entity, block and change
 * once. m_elements owns the elements and keeps the order in which they came, while m_index holds
 * the same pointers, compared by content, to find duplicates. The two must change together.
 */
#include "PvGsModifiedDrawableQueue.h"

#include "KtGiDrawable.h"

bool PvGsModifiedDrawableQueue::ElementLess::operator()(const Element *a, const Element *b) const
{
    // All three fields take part, so an entity that was added and then modified keeps two entries,
    // and only an exact repeat is dropped.
    if (a->method != b->method)
        return static_cast<int>(a->method) < static_cast<int>(b->method);
    if (a->entityId != b->entityId)
        return a->entityId < b->entityId;
    return a->blockId < b->blockId;
}

PvGsModifiedDrawableQueue::~PvGsModifiedDrawableQueue()
{
    clear();
}

void PvGsModifiedDrawableQueue::appendDrawable(KtDbObjectId blockId, KtDbObjectId entityId,
                                               ITavoGsView::ChangeMethod method)
{
    // The comparison looks through the pointers, so a probe on the stack can be searched for
    // without allocating.
    Element probe{entityId, blockId, method};
    if (m_index.find(&probe) != m_index.end())
        return;
    auto *element = new Element(probe);
    m_elements.push_back(element);
    // The index stores the element's position: 0 for the first, 2 for the third.
    m_index.emplace(element, m_elements.length() - 1);
}

void PvGsModifiedDrawableQueue::appendDrawable(KtDbObjectId entityId,
                                               ITavoGsView::ChangeMethod method)
{
    appendDrawable(KtDbObjectId(), entityId, method);
}

void PvGsModifiedDrawableQueue::appendDrawable(const KtGiDrawable *drawable,
                                               ITavoGsView::ChangeMethod method)
{
    if (!drawable)
        return;
    const KtDbObjectId id = drawable->id();
    if (id.isNull())
        return;
    appendDrawable(KtDbObjectId(), id, method);
}

void PvGsModifiedDrawableQueue::appendQueue(const PvGsModifiedDrawableQueue &other)
{
    // A queue already contains all its own elements, so there is nothing to add.
    if (&other == this)
        return;
    // The values are appended as new elements; the other queue keeps and still owns its own.
    for (const Element *element : other.m_elements)
        appendDrawable(element->blockId, element->entityId, element->method);
}

// The shared empty storage of a vector stands for a queue that never held an element.
PvGsModifiedDrawableQueue::Element **PvGsModifiedDrawableQueue::front()
{
    // The shared empty storage stands for a queue that never held an element.
    return m_elements.physicalLength() == 0 ? nullptr : m_elements.begin();
}

// Points one past the final element, as an end iterator does, and must not be dereferenced.
PvGsModifiedDrawableQueue::Element **PvGsModifiedDrawableQueue::last()
{
    return m_elements.physicalLength() == 0 ? nullptr : m_elements.end();
}

PvGsModifiedDrawableQueue::Element *const *PvGsModifiedDrawableQueue::front() const
{
    return m_elements.physicalLength() == 0 ? nullptr : m_elements.begin();
}

PvGsModifiedDrawableQueue::Element *const *PvGsModifiedDrawableQueue::last() const
{
    return m_elements.physicalLength() == 0 ? nullptr : m_elements.end();
}

void PvGsModifiedDrawableQueue::clear()
{
    // The keys are the element pointers, so they go before the elements are deleted.
    m_index.clear();
    for (Element *element : m_elements)
        delete element;
    m_elements.setLogicalLength(0);
}
