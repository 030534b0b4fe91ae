#include "KtDbReactorCollection.h"

KtDbReactorCollection::KtDbReactorCollection(const KtDbReactorCollection &other)
    : m_flags(other.m_flags)
{
    m_entries.setPhysicalLength(other.m_entries.length());
    for (const KtDbObjectReactorAdapter *record : other.m_entries)
        m_entries.append(new KtDbObjectReactorAdapter(*record));
}

KtDbReactorCollection::~KtDbReactorCollection()
{
    for (KtDbReactorCollectionIterator *iterator : m_iterators)
        iterator->m_pCollection = nullptr;
    clear();
}

KtDbReactorCollection &KtDbReactorCollection::operator=(const KtDbReactorCollection &other)
{
    if (this == &other)
        return *this;
    // Each collection owns and frees its records, so the destination gets copies of its own.
    KtArray<KtDbObjectReactorAdapter *> copies(other.m_entries.length());
    for (const KtDbObjectReactorAdapter *record : other.m_entries)
        copies.append(new KtDbObjectReactorAdapter(*record));
    clear();
    m_entries = std::move(copies);
    m_flags = 0;
    // The old positions mean nothing in the new content. The iterators stay registered so that
    // they are still told when the collection goes away.
    for (KtDbReactorCollectionIterator *iterator : m_iterators)
        iterator->m_position = 0;
    return *this;
}

bool KtDbReactorCollection::append(KtDbObjectId id, bool checkDuplicates)
{
    if (id.isNull())
        return false;
    return appendEntry(KtDbObjectReactorAdapter(id), checkDuplicates);
}

bool KtDbReactorCollection::append(KtDbObjectReactor *reactor, bool checkDuplicates)
{
    if (!reactor)
        return false;
    return appendEntry(KtDbObjectReactorAdapter(reactor), checkDuplicates);
}

bool KtDbReactorCollection::appendEntry(const KtDbObjectReactorAdapter &entry, bool checkDuplicates)
{
    if (checkDuplicates && find(entry) >= 0)
        return false;
    m_entries.append(new KtDbObjectReactorAdapter(entry));
    return true;
}

bool KtDbReactorCollection::erase(KtDbObjectId id)
{
    const KtDbObjectReactorAdapter entry(id);
    return erase(&entry);
}

bool KtDbReactorCollection::erase(KtDbObjectReactor *reactor)
{
    const KtDbObjectReactorAdapter entry(reactor);
    return erase(&entry);
}

bool KtDbReactorCollection::erase(const KtDbObjectReactorAdapter *entry)
{
    if (!entry)
        return false;
    const int index = find(*entry);
    if (index < 0)
        return false;
    removeAt(index);
    return true;
}

void KtDbReactorCollection::eraseAllPersisentReactor()
{
    // Collect first: removing shifts the later entries.
    KtArray<KtDbObjectId> ids;
    for (const KtDbObjectReactorAdapter *record : m_entries) {
        if (record->isPersistent())
            ids.append(record->persistentId());
    }
    for (const KtDbObjectId &id : ids)
        (void)erase(id);
}

int KtDbReactorCollection::find(const KtDbObjectReactorAdapter &entry) const
{
    for (int i = 0; i < m_entries.length(); ++i) {
        if (*m_entries[i] == entry)
            return i;
    }
    return -1;
}

int KtDbReactorCollection::persistentCount() const
{
    int count = 0;
    for (const KtDbObjectReactorAdapter *record : m_entries)
        count += record->isPersistent() ? 1 : 0;
    return count;
}

void KtDbReactorCollection::removeAt(int index)
{
    delete m_entries[index];
    m_entries.removeAt(index);
    for (KtDbReactorCollectionIterator *iterator : m_iterators) {
        if (iterator->m_position > index)
            --iterator->m_position;
    }
}

void KtDbReactorCollection::clear()
{
    for (KtDbObjectReactorAdapter *record : m_entries)
        delete record;
    m_entries.removeAll();
}

void KtDbReactorCollection::attach(KtDbReactorCollectionIterator *iterator)
{
    m_iterators.append(iterator);
}

void KtDbReactorCollection::detach(KtDbReactorCollectionIterator *iterator)
{
    int index = -1;
    if (m_iterators.find(iterator, index))
        m_iterators.removeAt(index);
}

KtDbReactorCollectionIterator::KtDbReactorCollectionIterator(KtDbReactorCollection *collection)
    : m_pCollection(collection)
{
    if (m_pCollection)
        m_pCollection->attach(this);
}

KtDbReactorCollectionIterator::~KtDbReactorCollectionIterator()
{
    if (m_pCollection)
        m_pCollection->detach(this);
}

bool KtDbReactorCollectionIterator::done() const
{
    return !m_pCollection || m_position >= m_pCollection->length();
}

const KtDbObjectReactorAdapter *KtDbReactorCollectionIterator::entry() const
{
    return m_pCollection ? m_pCollection->entry(m_position) : nullptr;
}
