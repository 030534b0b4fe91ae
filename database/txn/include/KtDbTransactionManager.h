// The transaction manager of a database: groups object opens so that all changes made under a
// transaction are kept together (end) or thrown away together (abort).
#pragma once

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbObject;
class KtTransaction;
class KtTransactionReactor;

/// The interface the database's undo controller hands out; transactions nest and only the top
/// one hands out objects.
class PVDATABASE_EXPORT KtDbTransactionManager : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbTransactionManager)

public:
    KtDbTransactionManager();
    ~KtDbTransactionManager() override;

    /// The new top transaction; null while an end or an abort runs.
    virtual KtTransaction *startTransaction() = 0;
    /// eNoActiveTransactions when none is active.
    virtual Tavo::ErrorStatus endTransaction() = 0;
    /// eNoActiveTransactions when none is active.
    virtual Tavo::ErrorStatus abortTransaction() = 0;
    virtual int numActiveTransactions() = 0;
    virtual KtTransaction *topTransaction() = 0;
    virtual Tavo::ErrorStatus addNewlyCreatedDBRObject(KtDbObject *object, bool add = true) = 0;
    virtual Tavo::ErrorStatus
    getAllObjects(KtArray<void *, KtArrayMemCopyReallocator<void *>> &objects) = 0;
    virtual void addReactor(KtTransactionReactor *reactor) = 0;
    virtual void removeReactor(KtTransactionReactor *reactor) = 0;
    virtual Tavo::ErrorStatus getObject(KtDbObject *&object, KtDbObjectId id, KtDb::OpenMode mode,
                                        bool openErased = false) = 0;
    virtual Tavo::ErrorStatus markObjectPageable(KtDbObject *object) = 0;
    virtual Tavo::ErrorStatus queueForGraphicsFlush() = 0;
};
