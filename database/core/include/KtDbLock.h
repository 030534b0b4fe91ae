#pragma once

// Document locks: per execution context, a stack of locks taken on one document, the conflict
// test between contexts, the temporary automatic lock and the lock reactors.

#include "KtArray.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

namespace KtAp {

/// Lock modes, a bit set held in an int.
enum DocLockMode {
    kDocLockNone = 0,           ///< no mode; the starting highest mode of a context record
    kDocLockAuto = 1,           ///< temporary automatic write lock
    kDocLockNotLocked = 2,      ///< what queries answer when nothing is held
    kDocLockWrite = 4,          ///< write
    kDocLockProtectedAuto = 20, ///< protected automatic write (includes the write bit)
    kDocLockRead = 32,          ///< shared read
    kDocLockExclusive = 64,     ///< exclusive write

    // The names the application's document locks use for the same modes.
    kLockNone = kDocLockNone,
    kLockAutoWrite = kDocLockAuto,
    kLockNotLocked = kDocLockNotLocked,
    kLockWrite = kDocLockWrite,
    kLockProtectedAutoWrite = kDocLockProtectedAuto,
    kLockRead = kDocLockRead,
    kLockExclusiveWrite = kDocLockExclusive
};

} // namespace KtAp

/// Told before and after every change of a document lock; may veto the change from
/// lockModeChanged while its veto is armed. Every notification does nothing here.
class PVDATABASE_EXPORT KtDbLockReactor : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbLockReactor)
public:
    KtDbLockReactor() = default;
    ~KtDbLockReactor() override;

    virtual void lockModeWillChange(int oldMode, int newMode, int docMode, const wchar_t *cmdName);
    virtual void lockModeChangeVetoed(const wchar_t *cmdName);
    /// The lock ignores the status; here eOk.
    virtual Tavo::ErrorStatus lockModeChanged(int oldMode, int newMode, int docMode,
                                              const wchar_t *cmdName);

    /// Arms the veto (the sender does it before a notification that may be vetoed).
    void activateVeto() { m_veto = 1; }

    /// eNotApplicable unless armed; otherwise marks the change vetoed and answers eOk.
    Tavo::ErrorStatus veto();
    /// Whether the change was vetoed; disarms and clears the state.
    bool isVetoed();

private:
    unsigned char m_veto = 0;
};

/// One begun lock of a context: newer and older neighbours, the command that took it (a heap
/// copy, or null) and its mode.
struct KtDbLockNode
{
    KtDbLockNode *next = nullptr; ///< older
    KtDbLockNode *prev = nullptr; ///< newer
    wchar_t *name = nullptr;
    int mode = 0;
};

/// The locks of one execution context, newest first.
struct KtDbLockContext
{
    void *context = nullptr;
    KtDbLockNode *head = nullptr;         ///< newest
    KtDbLockNode *tail = nullptr;         ///< oldest
    int highestMode = KtAp::kDocLockNone; ///< raised by each lock, never lowered by ending one
    KtDbLockNode *tempAutoLock = nullptr; ///< a node of this list, or null
};

/// The lock state of one document. The application derives its own implementation and sets the
/// current execution context once, to its own runtime context, with setCurContext when its
/// document manager starts; switching between the application and a document fiber leaves it
/// alone, and only a nested switch into a plug-in or script fiber and back hands the records of
/// one context to the other (innerTransContextLock).
class PVDATABASE_EXPORT KtDbLockImp
{
public:
    KtDbLockImp();
    virtual ~KtDbLockImp();

    KtDbLockImp(const KtDbLockImp &) = delete;
    KtDbLockImp &operator=(const KtDbLockImp &) = delete;

    /// Takes a lock of mode for the current context. eLockChangeInProgress (called from inside a
    /// notification), eLockConflict (another context holds a conflicting lock; nothing changed),
    /// eVetoed (a reactor vetoed: without bypass the state is as before, with bypass the lock
    /// stays taken), eOk. bypass also skips the conflict test.
    virtual Tavo::ErrorStatus beginLocked(int mode, const wchar_t *cmdName, bool bypass);
    /// Ends the current context's newest lock that is not a temporary automatic one; a protected
    /// automatic lock turns into the temporary automatic lock. eLockChangeInProgress,
    /// eLockViolation (nothing to end), eOk.
    virtual Tavo::ErrorStatus endLocked();

    /// The largest highest mode of all contexts (the current one only with includeCurrent), at
    /// least kDocLockNotLocked.
    int docLockMode(bool includeCurrent) const;
    /// The current context's newest mode, or with combined all its modes OR-ed with
    /// kDocLockNotLocked; kDocLockNotLocked when it holds nothing.
    int curContextDocLockMode(bool combined) const;

    static bool isLockingDisabled() { return m_bLockingDisabled; }

    /// Whether the current context may write (it holds a write-type lock, or locking is off).
    bool isCurContextDocLocked();
    /// Hands the locks of from to to (a nested switch into a plug-in or script fiber, and back).
    void innerTransContextLock(void *from, void *to);

    /// Appends reactor (duplicates allowed); the new count.
    int addReactor(KtDbLockReactor *reactor);
    /// Removes the first occurrence of reactor.
    void removeReactor(KtDbLockReactor *reactor);

    static void setCurContext(void *context) { m_pCurContext = context; }

    static void *curContext() { return m_pCurContext; }

    /// The current context's record, or null.
    KtDbLockContext *getCurrentContextLockNode() const;
    /// The modes a request of mode conflicts with.
    int getConfilictMode(int mode) const;

    void notifyLockModeWillChange(int oldMode, int newMode, int docMode, const wchar_t *cmdName);
    /// Arms each reactor unless cmdName starts with '#'; eVetoed at the first veto (the rest are
    /// not told), else eOk.
    Tavo::ErrorStatus notifyLockModeChanged(int oldMode, int newMode, int docMode,
                                            const wchar_t *cmdName);
    void notifyLockModeChangeVetoed(const wchar_t *cmdName);
    /// Deletes the temporary automatic lock node, telling the reactors.
    void innerDeleteTempAutoLock(KtDbLockNode *node, int docMode);

    int contextCount() const { return m_contexts.length(); }

    void *lastLockedContext() const { return m_pLastLockedContext; }

protected:
    static void *m_pCurContext;
    static bool m_bLockingDisabled;

private:
    KtDbLockContext *findContext(void *context) const;
    void removeContext(KtDbLockContext *record);
    static void unlink(KtDbLockContext *record, KtDbLockNode *node);
    static void freeNode(KtDbLockNode *node);

    bool m_busy = false;
    void *m_pLastLockedContext = nullptr;
    KtArray<KtDbLockContext *> m_contexts;
    KtArray<KtDbLockReactor *> m_reactors;
};

/// A document's lock: a thin owner of its implementation.
class PVDATABASE_EXPORT KtDbLock
{
public:
    /// Owns a new implementation.
    KtDbLock();
    /// Adopts imp.
    explicit KtDbLock(KtDbLockImp *imp);
    virtual ~KtDbLock();

    KtDbLock(const KtDbLock &) = delete;
    KtDbLock &operator=(const KtDbLock &) = delete;

    /// As KtDbLockImp; eLockChangeInProgress without implementation.
    virtual Tavo::ErrorStatus beginLocked(int mode, const wchar_t *cmdName, bool bypass);
    virtual Tavo::ErrorStatus endLocked();

    int docLockMode(bool includeCurrent) const;
    int curContextDocLockMode(bool combined) const;

    bool isLockingDisabled() const { return KtDbLockImp::isLockingDisabled(); }

    bool isCurContextDocLocked();
    void innerTransContextLock(void *from, void *to);
    int addReactor(KtDbLockReactor *reactor);
    void removeReactor(KtDbLockReactor *reactor);

    KtDbLockImp *getImp() { return m_pImp; }

    const KtDbLockImp *getConstImp() const { return m_pImp; }

private:
    KtDbLockImp *m_pImp;
};
