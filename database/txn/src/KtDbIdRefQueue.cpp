// The reference queue of the filers.

#include "KtDbIdRefQueue.h"

namespace {
// The status of a read from an empty queue.
constexpr Tavo::ErrorStatus kRefQueueEmpty = static_cast<Tavo::ErrorStatus>(1);
} // namespace

KtDbIdRefQueue::KtDbIdRefQueue(BufferType type)
    : m_bufferType(type), m_single(KtDbObjectId(), KtDb::kSoftPointerRef)
{}

KtDbIdRefQueue::KtDbIdRefQueue(const KtDbObjectId &id, KtDb::ReferenceType type,
                               BufferType bufferType)
    : KtDbIdRefQueue(bufferType)
{
    (void)enqueue(id, type);
}

Tavo::ErrorStatus KtDbIdRefQueue::enqueue(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (m_bufferType == kSingleEntry) {
        if (!m_singlePresent) {
            m_single = Entry(id, type);
            m_singlePresent = true;
            return Tavo::eOk;
        }
        // A second entry: the queue pages from now on, the held entry first.
        m_bufferType = kPaged;
        m_singlePresent = false;
        m_entries.push_back(m_single);
    }
    m_entries.emplace_back(id, type);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbIdRefQueue::dequeue(KtDbObjectId &id, KtDb::ReferenceType &type)
{
    if (m_bufferType == kSingleEntry) {
        if (!m_singlePresent)
            return kRefQueueEmpty;
        id = m_single.first;
        type = m_single.second;
        m_singlePresent = false;
        return Tavo::eOk;
    }
    if (m_entries.empty())
        return kRefQueueEmpty;
    id = m_entries.front().first;
    type = m_entries.front().second;
    m_entries.pop_front();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbIdRefQueue::front(KtDbObjectId &id, KtDb::ReferenceType &type) const
{
    const Entry *entry = nullptr;
    if (m_bufferType == kSingleEntry)
        entry = m_singlePresent ? &m_single : nullptr;
    else
        entry = m_entries.empty() ? nullptr : &m_entries.front();
    if (!entry)
        return kRefQueueEmpty;
    id = entry->first;
    type = entry->second;
    return Tavo::eOk;
}

int KtDbIdRefQueue::count() const
{
    if (m_bufferType == kSingleEntry)
        return m_singlePresent ? 1 : 0;
    return static_cast<int>(m_entries.size());
}

Tavo::ErrorStatus KtDbIdRefQueue::enqueue(const KtDbIdRefQueue &other)
{
    if (other.m_bufferType == kSingleEntry) {
        if (other.m_singlePresent)
            return enqueue(other.m_single.first, other.m_single.second);
        return Tavo::eOk;
    }
    for (const Entry &entry : other.m_entries)
        (void)enqueue(entry.first, entry.second);
    return Tavo::eOk;
}
