#pragma once

// The reactor that watches a host drawing's goodbye block: the empty anonymous block that nested
// xref blocks closing a reference cycle are redirected to.

#include "KtDbObjectId.h"
#include "KtDbObjectReactor.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDatabase;

/// One at most per host database, held by the database, which deletes it.
class PVDATABASE_EXPORT KtDbGoodbyeBlockReactor : public KtDbObjectReactor
{
    KTRX_DECLARE_CLASS(KtDbGoodbyeBlockReactor)
public:
    explicit KtDbGoodbyeBlockReactor(KtDbDatabase *host = nullptr);
    /// Detaches from the block as initialize does.
    ~KtDbGoodbyeBlockReactor() override;

    KtDbGoodbyeBlockReactor(const KtDbGoodbyeBlockReactor &) = delete;
    KtDbGoodbyeBlockReactor &operator=(const KtDbGoodbyeBlockReactor &) = delete;

    /// Detaches from the block, forgets its id and takes database.
    void initialize(KtDbDatabase *database);
    /// The goodbye block, created on first need: eNoDatabase without a database, eOutOfMemory,
    /// or the failure of adding it to the block table (the record is deleted then).
    Tavo::ErrorStatus getBlockTableRecordId(KtDbObjectId &id);

    /// The id held, null until the block exists.
    KtDbObjectId blockId() const { return m_blockId; }

    KtDbDatabase *database() const { return m_pDatabase; }

    /// Erasing says goodbye; un-erasing without a block id takes the object's id.
    void erased(const KtDbObject *dbObj, bool erasing) override;
    /// The block's goodbye makes the id null.
    void goodbye(const KtDbObject *dbObj) override;

    /// The database is being torn down: the block goes with it, so it is not opened again.
    void forgetBlock() { m_blockId.setNull(); }

private:
    void detachFromBlock();

    KtDbDatabase *m_pDatabase;
    KtDbObjectId m_blockId;
};
