// The reactor list of an object.

#include "KtDbReactorCollection.h"

KtDbReactorCollection::~KtDbReactorCollection()
{
    for (KtDbReactorEntry *entry : m_entries)
        delete entry;
}

int KtDbReactorCollection::find(const void *pointer, KtDbReactorEntry::Kind kind) const
{
    for (int i = 0; i < length(); ++i)
        if (m_entries[i]->m_pointer == pointer && m_entries[i]->m_kind == kind)
            return i;
    return -1;
}

bool KtDbReactorCollection::append(KtDbObjectId id, bool checkDuplicates)
{
    KtDbStub *stub = id;
    if (!stub || (checkDuplicates && find(stub, KtDbReactorEntry::kPersistent) >= 0))
        return false;
    m_entries.push_back(new KtDbReactorEntry{stub, KtDbReactorEntry::kPersistent});
    return true;
}

bool KtDbReactorCollection::append(KtDbObjectReactor *reactor)
{
    if (!reactor || find(reactor, KtDbReactorEntry::kTransient) >= 0)
        return false;
    m_entries.push_back(new KtDbReactorEntry{reactor, KtDbReactorEntry::kTransient});
    return true;
}

bool KtDbReactorCollection::erase(KtDbObjectId id)
{
    const int index = find(static_cast<KtDbStub *>(id), KtDbReactorEntry::kPersistent);
    if (index < 0)
        return false;
    eraseAt(index);
    return true;
}

bool KtDbReactorCollection::erase(KtDbObjectReactor *reactor)
{
    const int index = find(reactor, KtDbReactorEntry::kTransient);
    if (index < 0)
        return false;
    eraseAt(index);
    return true;
}

void KtDbReactorCollection::eraseAt(int index)
{
    delete m_entries[index];
    m_entries.erase(m_entries.begin() + index);
}
