#pragma once

// Not public: the database layer's transactions and their manager.

#include "KtDbTransactionManager.h"
#include "PvDatabaseExport.h"
#include "PvNotifier.h"

#include <vector>

class KtDbLock;
class KtDbTransactionManagerImp;
class KtDbUndoController;

/// One transaction of a KtDbTransactionManagerImp: the objects it lists, each with the open
/// state it had before the transaction took it, and where the undo stream stood at its start.
class PVDATABASE_EXPORT KtDbTransactionImp : public KtTransaction
{
public:
    /// The open state an object had before a transaction listed it.
    enum StateBefore : unsigned char {
        kWasClosed = 1,     ///< not open; the transaction opened it
        kCreatedInside = 2, ///< created inside the transaction
        kWasRead = 4,       ///< open for read by at most one reader
        kWasReadByMany = 8, ///< open for read by more than one reader
        kWasNotify = 16,    ///< open for notify
        kWasWrite = 32      ///< open for write
    };

    struct Entry
    {
        KtDbObject *object;
        unsigned char stateBefore;
    };

    explicit KtDbTransactionImp(KtDbTransactionManagerImp *manager);
    /// Takes off the transaction offset its level left on each of its objects.
    ~KtDbTransactionImp() override;

    Tavo::ErrorStatus getObject(KtDbObject *&object, KtDbObjectId id, KtDb::OpenMode mode,
                                bool openErased = false) override;
    Tavo::ErrorStatus markObjectPageable(KtDbObject *object) override;
    Tavo::ErrorStatus
    getAllObjects(KtArray<void *, KtArrayMemCopyReallocator<void *>> &objects) override;

    /// The checks every getObject runs first, in their order.
    Tavo::ErrorStatus checkParamAndStatusForGetObject(KtDbObjectId id, KtDb::OpenMode mode) const;

    std::vector<Entry> &entries() { return m_objects; }

    const std::vector<Entry> &entries() const { return m_objects; }

    int undoOffset() const { return m_undoOffset; }

    void setUndoOffset(int offset) { m_undoOffset = offset; }

private:
    Tavo::ErrorStatus takeOpenObject(KtDbObject *&out, KtDbObject *object, KtDbObjectId id,
                                     KtDb::OpenMode mode, bool openErased);
    Tavo::ErrorStatus takeResidentObject(KtDbObject *&out, KtDbObject *object, KtDbObjectId id,
                                         KtDb::OpenMode mode, bool openErased);

    std::vector<Entry> m_objects;
    KtDbTransactionManagerImp *m_pManager;
    int m_undoOffset = -1;
    // The execution context last found holding a write lock (markObjectPageable).
    void *m_pLockedContext = nullptr;
};

/// The database's transaction manager over its undo controller. Undo is forced on from the start
/// of the outermost transaction to its end or abort, and every object changed at a level is
/// rolled back to where that level began when the level is aborted.
class PVDATABASE_EXPORT KtDbTransactionManagerImp : public KtDbTransactionManager
{
    KTRX_DECLARE_CLASS(KtDbTransactionManagerImp)

public:
    enum Flags : unsigned char { kAborting = 1, kEnding = 2, kGraphicsFlush = 8 };

    /// An empty manager; the controller is not owned.
    explicit KtDbTransactionManagerImp(KtDbUndoController *controller);
    /// Transactions still on the stack are neither ended nor rolled back, only freed.
    ~KtDbTransactionManagerImp() override;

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
    Tavo::ErrorStatus queueForGraphicsFlush() override;

    /// As getObject; with force a write open succeeds on a locked layer. eNullObjectPointer when
    /// the read step of a forced write open yields nothing.
    virtual Tavo::ErrorStatus getObjectIfLayerLock(KtDbObject *&object, KtDbObjectId id,
                                                   KtDb::OpenMode mode, bool openErased,
                                                   bool force);
    virtual void noitfyForStartTransaction();
    virtual void notifyForFinishTransactionStart();
    virtual void notifyForEndTransaction();
    virtual void notifyForFinishTransactionEnd();
    virtual void notifyForAbortTransaction();
    virtual void notifyForFinishTransactionAbort();
    virtual void notifyForEndTheFirstTransaction();
    virtual void notifyForSwapObjectId(const KtDbObject *object, const KtDbObject *other);

    KtDbUndoController *undoController() const { return m_pController; }

    /// The document lock tested before write opens; null (no test) until the application sets
    /// it. Not owned.
    KtDbLock *lock() const { return m_pLock; }

    void setLock(KtDbLock *lock) { m_pLock = lock; }

    unsigned char flags() const { return m_flags; }

    bool isAborting() const { return (m_flags & kAborting) != 0; }

    bool isCommitting() const { return (m_flags & (kAborting | kEnding)) != 0; }

    void setGraphicsFlush(bool enable);

    bool isGraphicsFlushEnabled() const { return (m_flags & kGraphicsFlush) != 0; }

    const std::vector<KtTransactionReactor *> &reactors() const { return m_reactors; }

    /// Whether object's undo data holds changes of the top level to roll back.
    bool isObjectNeedRollback(KtDbObject *object);
    /// Replays object's changes of the top level (through its cancel) and takes the level's
    /// offset off; the cancel's error.
    Tavo::ErrorStatus tryToRollbackObject(KtDbObject *object);

private:
    void send(void (KtTransactionReactor::*member)(int &, KtDbTransactionManager *), int count);
    /// Leaves every listed object at most levels transaction offsets.
    void trimTransactionOffsets(int levels);
    void restoreOpenState(const KtDbTransactionImp::Entry &entry);
    void dropTransactionState(const KtDbTransactionImp::Entry &entry);
    bool isLockViolation() const;

    std::vector<KtDbTransactionImp *> m_transactions;
    std::vector<KtTransactionReactor *> m_reactors;
    KtDbUndoController *m_pController;
    unsigned char m_flags = 0;
    KtDbLock *m_pLock = nullptr;
};

/// One event to every reactor of a manager. The list is read again before each call, so a
/// reactor may add or remove reactors while it is told.
class PVDATABASE_EXPORT KtDbTransactionNotifier : public PvNotifier
{
public:
    void notify() override;

protected:
    KtDbTransactionNotifier(const std::vector<KtTransactionReactor *> &reactors,
                            KtDbTransactionManager *manager)
        : m_reactors(reactors), m_pManager(manager)
    {}

    ~KtDbTransactionNotifier() = default;

    virtual void fire(KtTransactionReactor *reactor) = 0;

    const std::vector<KtTransactionReactor *> &m_reactors;
    KtDbTransactionManager *m_pManager;
};

/// One of the seven transaction events, with the count of active transactions it was built with.
class PVDATABASE_EXPORT KtDbTransactionNotifier1 final : public KtDbTransactionNotifier
{
public:
    using Member = void (KtTransactionReactor::*)(int &, KtDbTransactionManager *);

    KtDbTransactionNotifier1(const std::vector<KtTransactionReactor *> &reactors,
                             KtDbTransactionManager *manager, Member member, int count)
        : KtDbTransactionNotifier(reactors, manager), m_member(member), m_count(count)
    {}

protected:
    void fire(KtTransactionReactor *reactor) override;

private:
    Member m_member;
    int m_count;
};

/// objectIdSwapped with its two objects.
class PVDATABASE_EXPORT KtDbTransactionNotifier2 final : public KtDbTransactionNotifier
{
public:
    KtDbTransactionNotifier2(const std::vector<KtTransactionReactor *> &reactors,
                             KtDbTransactionManager *manager, const KtDbObject *object,
                             const KtDbObject *other)
        : KtDbTransactionNotifier(reactors, manager), m_pObject(object), m_pOther(other)
    {}

protected:
    void fire(KtTransactionReactor *reactor) override;

private:
    const KtDbObject *m_pObject;
    const KtDbObject *m_pOther;
};
