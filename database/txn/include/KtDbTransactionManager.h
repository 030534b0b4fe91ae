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
class KtDbTransactionManager;

/// One transaction: hands out objects while it is the top one and keeps them open until the
/// outermost transaction ends or this one is aborted.
class PVDATABASE_EXPORT KtTransaction : public KtRxObject
{
public:
    ~KtTransaction() override;

    /// The object of id, opened in mode and listed in this transaction. eNullObjectId,
    /// eLockViolation, eNotInDatabase, eNotFromThisDocument, eNotTopTransaction,
    /// eInProcessOfCommitting, eInvalidObjectId, eWasNotifying or the error of the open or the
    /// upgrade; object is then null or unchanged.
    virtual Tavo::ErrorStatus getObject(KtDbObject *&object, KtDbObjectId id, KtDb::OpenMode mode,
                                        bool openErased = false) = 0;
    /// Nothing is paged; eNullPtr without a manager, eLockViolation when the current context may
    /// not write the document.
    virtual Tavo::ErrorStatus markObjectPageable(KtDbObject *object) = 0;
    /// Appends the objects of this transaction in the order they joined it.
    virtual Tavo::ErrorStatus
    getAllObjects(KtArray<void *, KtArrayMemCopyReallocator<void *>> &objects) = 0;

protected:
    KtTransaction() = default;
};

/// Told of the transactions of a manager; every event does nothing here. count is the number of
/// active transactions when the event was built.
class PVDATABASE_EXPORT KtTransactionReactor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtTransactionReactor)

public:
    KtTransactionReactor() = default;
    ~KtTransactionReactor() override;

    virtual void transactionAboutToStart(int &count, KtDbTransactionManager *manager);
    virtual void transactionStarted(int &count, KtDbTransactionManager *manager);
    virtual void transactionAboutToEnd(int &count, KtDbTransactionManager *manager);
    virtual void transactionEnded(int &count, KtDbTransactionManager *manager);
    virtual void transactionAboutToAbort(int &count, KtDbTransactionManager *manager);
    virtual void transactionAborted(int &count, KtDbTransactionManager *manager);
    virtual void endCalledOnOutermostTransaction(int &count, KtDbTransactionManager *manager);
    virtual void objectIdSwapped(const KtDbObject *object, const KtDbObject *other,
                                 KtDbTransactionManager *manager);
};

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
    /// eNoActiveTransactions when none is active; a failed rollback of an object is answered
    /// and leaves the top transaction in place.
    virtual Tavo::ErrorStatus abortTransaction() = 0;
    virtual int numActiveTransactions() = 0;
    /// The last transaction started and not ended or aborted; null when none.
    virtual KtTransaction *topTransaction() = 0;
    /// With add, lists a newly created object in the top transaction, open for write; without,
    /// takes it out of every transaction. eNullObjectPointer, eLockViolation, eNotInDatabase,
    /// eNotFromThisDocument, eNotNewlyCreated, or the error of closing or reopening it.
    virtual Tavo::ErrorStatus addNewlyCreatedDBRObject(KtDbObject *object, bool add = true) = 0;
    /// Appends every listed object, transactions from the top down, each from the last to the
    /// first. eNoActiveTransactions when none is active.
    virtual Tavo::ErrorStatus
    getAllObjects(KtArray<void *, KtArrayMemCopyReallocator<void *>> &objects) = 0;
    /// Adds reactor once; the manager does not own it.
    virtual void addReactor(KtTransactionReactor *reactor) = 0;
    virtual void removeReactor(KtTransactionReactor *reactor) = 0;
    /// The top transaction's getObject; eNoActiveTransactions when none is active.
    virtual Tavo::ErrorStatus getObject(KtDbObject *&object, KtDbObjectId id, KtDb::OpenMode mode,
                                        bool openErased = false) = 0;
    /// Nothing is paged. eLockViolation, eNoActiveTransactions, else eOk.
    virtual Tavo::ErrorStatus markObjectPageable(KtDbObject *object) = 0;
    /// Queues the graphics update of every modified entity open for write in a transaction;
    /// eLockViolation, else the last failure or eOk.
    virtual Tavo::ErrorStatus queueForGraphicsFlush() = 0;
};
