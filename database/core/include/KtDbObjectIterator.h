#pragma once

// Walks the entities of an entity container.

#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtDbEntity;
class KtDbSpaceIterator;
class KtDbSystemInternals;

/// Visits the sub-entities of a block table record, a polyline or mesh, or a block reference in
/// order. Only the database hands iterators out; an iterator built any other way has no inner
/// iterator and must not be used. The caller deletes it.
class PVDATABASE_EXPORT KtDbObjectIterator : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbObjectIterator)
public:
    KtDbObjectIterator() = default;
    /// Deletes the inner iterator.
    ~KtDbObjectIterator() override;

    KtDbObjectIterator(const KtDbObjectIterator &) = delete;
    KtDbObjectIterator &operator=(const KtDbObjectIterator &) = delete;

    /// Begins at the last entity with atEnd, else at the first; erased entities are skipped.
    void start(bool atEnd = false);
    bool done() const;
    /// One entity back or forward, then past erased ones when skipErased.
    void step(bool backwards = false, bool skipErased = true);
    /// The inner iterator's status.
    Tavo::ErrorStatus setPosition(KtDbEntity *entity);
    Tavo::ErrorStatus setPosition(KtDbObjectId id);
    /// The current entity opened for read; the caller closes it. Null when it cannot be opened.
    KtDbEntity *entity();
    KtDbObjectId objectId();

private:
    friend class KtDbSystemInternals;

    KtDbSpaceIterator *m_pImpIterator = nullptr;
};
