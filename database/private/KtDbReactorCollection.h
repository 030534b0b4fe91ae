#pragma once

// Not public: the reactor list of a database object.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

#include <vector>

class KtDbObjectReactor;

/// One reactor of an object: a persistent reactor's object id or a transient reactor.
struct KtDbReactorEntry
{
    enum Kind : unsigned char { kPersistent = 0, kTransient = 1 };

    void *m_pointer = nullptr;
    Kind m_kind = kPersistent;

    KtDbObjectId persistentId() const { return KtDbObjectId(static_cast<KtDbStub *>(m_pointer)); }

    KtDbObjectReactor *transient() const { return static_cast<KtDbObjectReactor *>(m_pointer); }
};

/// The reactors of one object in the order they were added. The collection owns its entry
/// records, not the reactors.
class PVDATABASE_EXPORT KtDbReactorCollection
{
public:
    KtDbReactorCollection() = default;
    ~KtDbReactorCollection();

    KtDbReactorCollection(const KtDbReactorCollection &) = delete;
    KtDbReactorCollection &operator=(const KtDbReactorCollection &) = delete;

    int length() const { return static_cast<int>(m_entries.size()); }

    bool isEmpty() const { return m_entries.empty(); }

    const KtDbReactorEntry &at(int index) const { return *m_entries[index]; }

    /// Appends a persistent entry; false for the null id, or for an id already there when
    /// checkDuplicates.
    bool append(KtDbObjectId id, bool checkDuplicates);
    /// Appends a transient entry; false for null or a reactor already there.
    bool append(KtDbObjectReactor *reactor);
    /// Removes the persistent entry of id; false when there is none.
    bool erase(KtDbObjectId id);
    /// Removes the transient entry of reactor; false when there is none.
    bool erase(KtDbObjectReactor *reactor);
    int find(const void *pointer, KtDbReactorEntry::Kind kind) const;

private:
    void eraseAt(int index);

    std::vector<KtDbReactorEntry *> m_entries;
};
