// The transaction managers the application hands out for a document.
#pragma once

#include "KtDbTransactionManager.h"
#include "PvAppBaseExport.h"

class KtDbLock;
class KtDbTransactionManagerImp;
class KtDbUndoController;

/// The public transaction-manager interface of the application: the database's interface plus
/// the graphics flush switch and the flush itself.
class PVAPPBASE_EXPORT KtTransactionManager : public KtDbTransactionManager
{
    KTRX_DECLARE_CLASS(KtTransactionManager)
public:
    ~KtTransactionManager() override;

    /// Turns queuing of graphics flushes on or off; eNoActiveTransactions outside a transaction
    /// (the switch is then left as it is), else eOk.
    virtual Tavo::ErrorStatus enableGraphicsFlush(bool enable) = 0;
    /// Repairs the whole screen of the active graphics; nothing without active graphics.
    virtual void flushGraphics() = 0;
};

/// The document's transaction manager: forwards to the database's transaction manager, which it
/// creates for the document's undo controller and owns, and queues graphics flushes only while
/// the current context holds the document lock.
class PVAPPBASE_EXPORT TavoTransactionManager : public KtTransactionManager
{
    KTRX_DECLARE_CLASS(TavoTransactionManager)
public:
    /// Creates the inner manager for undoController (not owned) with graphics flushing on.
    explicit TavoTransactionManager(KtDbUndoController *undoController);
    /// Destroys the inner manager; transactions still open are only freed.
    ~TavoTransactionManager() override;

    TavoTransactionManager(const TavoTransactionManager &) = delete;
    TavoTransactionManager &operator=(const TavoTransactionManager &) = delete;

    KtTransaction *startTransaction() override;
    Tavo::ErrorStatus endTransaction() override;
    Tavo::ErrorStatus abortTransaction() override;
    int numActiveTransactions() override;
    KtTransaction *topTransaction() override;
    Tavo::ErrorStatus addNewlyCreatedDBRObject(KtDbObject *object, bool add = true) override;
    Tavo::ErrorStatus
    getAllObjects(KtArray<void *, KtArrayMemCopyReallocator<void *>> &objects) override;
    void addReactor(KtTransactionReactor *reactor) override;
    void removeReactor(KtTransactionReactor *reactor) override;
    Tavo::ErrorStatus getObject(KtDbObject *&object, KtDbObjectId id, KtDb::OpenMode mode,
                                bool openErased = false) override;
    Tavo::ErrorStatus markObjectPageable(KtDbObject *object) override;
    /// The inner manager's flush when checkLockState() answers eOk; otherwise nothing is
    /// queued and the lock state's status is answered.
    Tavo::ErrorStatus queueForGraphicsFlush() override;
    Tavo::ErrorStatus enableGraphicsFlush(bool enable) override;
    void flushGraphics() override;

    /// eOk without a stored lock; eLockViolation when the lock does not hold the current
    /// context's document; eNotFromThisDocument when it locks another document than the document
    /// manager's current one; else eOk.
    Tavo::ErrorStatus checkLockState();
    /// Stores the document lock (not owned; null: none) in the inner manager, which then tests
    /// it before write opens.
    void setLock(KtDbLock *lock);

    /// The owned inner manager.
    KtDbTransactionManagerImp *innerManager() const { return m_pImp; }

private:
    KtDbTransactionManagerImp *m_pImp;
};
