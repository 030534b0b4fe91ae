#pragma once

// The first-in first-out list of object references that filers hand to each other.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <deque>
#include <utility>

/// Entries of an object id and its reference kind, taken out in the order they were put in.
/// A queue built with buffer type 1 holds one entry in place and becomes a paged queue of 256
/// entries a page when a second one comes.
class PVDATABASE_EXPORT KtDbIdRefQueue
{
public:
    /// Entries a page; 1 is the single-entry mode.
    enum BufferType : int { kSingleEntry = 1, kPaged = 256 };

    explicit KtDbIdRefQueue(BufferType type = kPaged);
    /// A queue of the given type holding the one entry.
    KtDbIdRefQueue(const KtDbObjectId &id, KtDb::ReferenceType type,
                   BufferType bufferType = kSingleEntry);

    BufferType bufferType() const { return m_bufferType; }

    /// eOk.
    Tavo::ErrorStatus enqueue(const KtDbObjectId &id, KtDb::ReferenceType type);
    /// The oldest entry, removed; status 1 (nothing changed) when the queue is empty.
    Tavo::ErrorStatus dequeue(KtDbObjectId &id, KtDb::ReferenceType &type);
    /// The oldest entry, kept; status 1 when the queue is empty.
    Tavo::ErrorStatus front(KtDbObjectId &id, KtDb::ReferenceType &type) const;
    int count() const;

    bool isEmpty() const { return count() == 0; }

    /// Appends every entry of other not yet taken, in order; other keeps them. eOk.
    Tavo::ErrorStatus enqueue(const KtDbIdRefQueue &other);

private:
    using Entry = std::pair<KtDbObjectId, KtDb::ReferenceType>;

    BufferType m_bufferType;
    std::deque<Entry> m_entries;
    Entry m_single;
    bool m_singlePresent = false;
};
