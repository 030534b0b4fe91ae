#pragma once

// Not public: the reactor list of a database object, its entry records and live iterators.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtDbObjectReactor;
class KtDbReactorCollectionIterator;

/// One entry of a reactor list: the id of a persistent reactor object or a transient reactor.
class PVDATABASE_EXPORT KtDbObjectReactorAdapter
{
public:
    enum Kind : std::uint8_t { kPersistent = 0, kTransient = 1 };

    explicit KtDbObjectReactorAdapter(KtDbObjectId id) : m_pointer(static_cast<KtDbStub *>(id)) {}

    explicit KtDbObjectReactorAdapter(KtDbObjectReactor *reactor)
        : m_pointer(reactor), m_kind(kTransient)
    {}

    Kind kind() const { return static_cast<Kind>(m_kind); }

    bool isPersistent() const { return m_kind == kPersistent; }

    bool isTransient() const { return m_kind == kTransient; }

    /// The persistent reactor's id; the null id for a transient entry.
    KtDbObjectId persistentId() const
    {
        return isPersistent() ? KtDbObjectId(static_cast<KtDbStub *>(m_pointer)) : KtDbObjectId();
    }

    /// The transient reactor; null for a persistent entry.
    KtDbObjectReactor *transientReactor() const
    {
        return isTransient() ? static_cast<KtDbObjectReactor *>(m_pointer) : nullptr;
    }

    void *pointer() const { return m_pointer; }

    /// Same pointer and same kind.
    bool operator==(const KtDbObjectReactorAdapter &other) const
    {
        return m_pointer == other.m_pointer && m_kind == other.m_kind;
    }

private:
    void *m_pointer;
    std::uint8_t m_kind = kPersistent;
};

/// The reactors of one object in the order they were added. Each entry is a heap record owned by
/// the collection. Live iterators register with the collection so that removing an entry keeps
/// them on the entry they stand on.
class PVDATABASE_EXPORT KtDbReactorCollection
{
public:
    /// An empty list of an object's own (flag 0).
    KtDbReactorCollection() = default;

    /// An empty collection with the given flag byte; 1 marks the "no list" default value.
    explicit KtDbReactorCollection(std::uint8_t flags) : m_flags(flags) {}

    /// Copies every entry record; live iterators stay with the source.
    KtDbReactorCollection(const KtDbReactorCollection &other);
    ~KtDbReactorCollection();

    /// The destination becomes a list of its own (flag 0) with copies of the source's entry
    /// records; its live iterators go back to the first entry.
    KtDbReactorCollection &operator=(const KtDbReactorCollection &other);

    /// 1 for the default value that stands for "no list", 0 for an object's own list.
    std::uint8_t flags() const { return m_flags; }

    bool isDefaultValue() const { return m_flags == 1; }

    int length() const { return m_entries.length(); }

    bool isEmpty() const { return m_entries.isEmpty(); }

    /// The entry at index; null outside the list.
    const KtDbObjectReactorAdapter *entry(int index) const
    {
        return index >= 0 && index < m_entries.length() ? m_entries[index] : nullptr;
    }

    /// Appends the persistent entry (id); false for the null id, or when checkDuplicates and the
    /// entry exists.
    bool append(KtDbObjectId id, bool checkDuplicates);
    /// Appends the transient entry (reactor); false for null, or when checkDuplicates and the
    /// entry exists.
    bool append(KtDbObjectReactor *reactor, bool checkDuplicates);

    /// Removes the persistent entry of id; false when there is none.
    bool erase(KtDbObjectId id);
    /// Removes the transient entry of reactor; false when there is none.
    bool erase(KtDbObjectReactor *reactor);
    /// Removes the entry equal to entry in pointer and kind; false when there is none.
    bool erase(const KtDbObjectReactorAdapter *entry);
    /// Removes every persistent entry and keeps the transient ones in their order.
    void eraseAllPersisentReactor();

    /// Index of the entry equal in pointer and kind, or -1.
    int find(const KtDbObjectReactorAdapter &entry) const;

    bool contains(KtDbObjectId id) const { return find(KtDbObjectReactorAdapter(id)) >= 0; }

    bool contains(KtDbObjectReactor *reactor) const
    {
        return find(KtDbObjectReactorAdapter(reactor)) >= 0;
    }

    int persistentCount() const;

private:
    friend class KtDbReactorCollectionIterator;

    bool appendEntry(const KtDbObjectReactorAdapter &entry, bool checkDuplicates);
    void removeAt(int index);
    void clear();
    void attach(KtDbReactorCollectionIterator *iterator);
    void detach(KtDbReactorCollectionIterator *iterator);

    KtArray<KtDbObjectReactorAdapter *> m_entries;
    KtArray<KtDbReactorCollectionIterator *> m_iterators;
    std::uint8_t m_flags = 0;
};

/// A walk over a reactor collection that stays on its entry when earlier entries are removed,
/// and reaches entries appended during the walk. Destroying the collection ends the walk.
class PVDATABASE_EXPORT KtDbReactorCollectionIterator
{
public:
    explicit KtDbReactorCollectionIterator(KtDbReactorCollection *collection);
    ~KtDbReactorCollectionIterator();

    KtDbReactorCollectionIterator(const KtDbReactorCollectionIterator &) = delete;
    KtDbReactorCollectionIterator &operator=(const KtDbReactorCollectionIterator &) = delete;

    /// Past the last entry, or the collection is gone.
    bool done() const;
    /// The current entry; null when done.
    const KtDbObjectReactorAdapter *entry() const;

    void step() { ++m_position; }

    int position() const { return m_position; }

private:
    friend class KtDbReactorCollection;

    KtDbReactorCollection *m_pCollection;
    int m_position = 0;
};
