#pragma once

// The first-in first-out list of object references that filers hand to each other.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

/// One entry of a reference queue.
struct KtDbIdRefEntry
{
    KtDbObjectId id;
    KtDb::ReferenceType type;
};

/// One block of queue entries from the base-layer heap; the entries follow the header.
struct KtDbIdRefPage
{
    KtDbIdRefPage *older;
    KtDbIdRefPage *newer;
    unsigned short capacity;

    KtDbIdRefEntry *entries() { return reinterpret_cast<KtDbIdRefEntry *>(this + 1); }

    const KtDbIdRefEntry *entries() const
    {
        return reinterpret_cast<const KtDbIdRefEntry *>(this + 1);
    }
};

/// Entries of an object id and its reference kind, taken out in the order they were put in.
/// A queue built with buffer type 1 holds one entry in place and becomes a paged queue of 256
/// entries a page when a second one comes; a page is freed once its last entry is taken.
class PVDATABASE_EXPORT KtDbIdRefQueue
{
public:
    /// Entries a page; 1 is the single-entry mode.
    enum BufferType : int { kSingleEntry = 1, kPaged = 256 };

    explicit KtDbIdRefQueue(BufferType type = kPaged);
    /// A queue of the given type holding the one entry.
    KtDbIdRefQueue(const KtDbObjectId &id, KtDb::ReferenceType type,
                   BufferType bufferType = kSingleEntry);
    /// A queue of the same type holding the entries of other not yet taken.
    KtDbIdRefQueue(const KtDbIdRefQueue &other);
    KtDbIdRefQueue &operator=(const KtDbIdRefQueue &other);
    ~KtDbIdRefQueue();

    BufferType bufferType() const { return m_bufferType; }

    /// eOk, or eOutOfMemory when a page cannot be had.
    Tavo::ErrorStatus enqueue(const KtDbObjectId &id, KtDb::ReferenceType type);
    /// The oldest entry, removed; status 1 (nothing changed) when the queue is empty.
    Tavo::ErrorStatus dequeue(KtDbObjectId &id, KtDb::ReferenceType &type);
    /// The oldest entry, kept; status 1 when the queue is empty.
    Tavo::ErrorStatus front(KtDbObjectId &id, KtDb::ReferenceType &type) const;
    /// Entries not yet taken.
    int count() const;

    bool isEmpty() const { return count() == 0; }

    /// Appends every entry of other not yet taken, in order; other keeps them. eOk.
    Tavo::ErrorStatus enqueue(const KtDbIdRefQueue &other);

    // Page services; in single-entry mode each throws "Tavo::eUnsupportedMethod".
    /// A page of capacity entries with the two links; null when the heap refuses.
    KtDbIdRefPage *allocatePage(unsigned short capacity, KtDbIdRefPage *newer,
                                KtDbIdRefPage *older);
    void releasePage(KtDbIdRefPage *page);
    /// A whole copy of source with the two links; null for a null source or a refused page.
    KtDbIdRefPage *copyPage(const KtDbIdRefPage *source, KtDbIdRefPage *newer,
                            KtDbIdRefPage *older);
    /// Frees every page; the queue is empty after.
    void freeAllPage();

private:
    static constexpr unsigned short kNoIndex = 0xFFFF;

    void requirePaged() const;
    Tavo::ErrorStatus enqueuePaged(const KtDbObjectId &id, KtDb::ReferenceType type);
    const KtDbIdRefEntry *oldest() const;

    BufferType m_bufferType;
    KtDbIdRefPage *m_pReadPage = nullptr;
    KtDbIdRefPage *m_pWritePage = nullptr;
    unsigned short m_readIndex = kNoIndex;
    unsigned short m_writeIndex = kNoIndex;
    KtDbObjectId m_singleId;
    KtDb::ReferenceType m_singleType = KtDb::kSoftPointerRef;
    bool m_singlePresent = false;
};
