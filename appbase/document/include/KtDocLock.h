// The lock of one document: the database lock that knows its document and the databases attached
// to it, and the reactor that hands its events to the document manager.
#pragma once

#include "KtArray.h"
#include "KtDbLock.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class KtApDocument;
class KtDbDatabase;
class TavoUndoController;

/// The lock records of one document. Before a context that holds nothing takes the document over
/// from the context that unlocked it last, no object of the attached databases may be open; and
/// when the last lock ends, a UCS waiting to be applied goes to the drawing's viewports.
class PVAPPBASE_EXPORT KtDocLockImp : public KtDbLockImp
{
public:
    /// The document is not owned. The context of the last unlock starts as the current one.
    explicit KtDocLockImp(KtApDocument *document);
    ~KtDocLockImp() override;

    /// As the database lock; without force, a context that takes its first lock of a document
    /// another context unlocked last gets eDatabaseObjectsOpen while an object of an attached
    /// database is open, and nothing is locked.
    Tavo::ErrorStatus beginLocked(int mode, const wchar_t *cmdName, bool force) override;
    /// As the database lock, whose status it answers. Records the current context as the one
    /// that unlocked last; when nobody holds the document any longer, applies the waiting UCS
    /// and clears it.
    Tavo::ErrorStatus endLocked() override;

    /// Appends db unless it is attached already; null is ignored. The database is not owned.
    void attachDatabase(KtDbDatabase *db);
    /// Removes db when it is attached.
    void detachDatabase(KtDbDatabase *db);
    /// eDatabaseObjectsOpen when an object in memory of an attached database is open (an open
    /// count of 1 to 3), else eOk.
    Tavo::ErrorStatus innerCheckDbObjectAccessible() const;
    /// Whether a command that changes nothing may skip its undo record: never.
    bool ignoreDoNothingCommand(TavoUndoController *controller) const;

    KtApDocument *document() const { return m_pDocument; }

    /// The execution context that ended a locked section of the document last.
    void *lastUnlockContext() const { return m_pLastUnlockContext; }

    const KtArray<KtDbDatabase *> &attachedDatabases() const { return *m_pDatabases; }

private:
    KtApDocument *m_pDocument;
    void *m_pLastUnlockContext;
    KtArray<KtDbDatabase *> *m_pDatabases;
};

/// The lock a document owns, over its own KtDocLockImp.
class PVAPPBASE_EXPORT KtDocLock : public KtDbLock
{
public:
    /// Builds the implementation for document (not owned).
    explicit KtDocLock(KtApDocument *document);
    ~KtDocLock() override;

    Tavo::ErrorStatus beginLocked(int mode, const wchar_t *cmdName, bool force) override;
    Tavo::ErrorStatus endLocked() override;

    /// The document the lock belongs to.
    KtApDocument *ownerDoc() const;

    KtDocLockImp *getImp();
    const KtDocLockImp *getConstImp() const;

    void attachDatabase(KtDbDatabase *db);
    void detachDatabase(KtDbDatabase *db);
};

/// Registered on a document's lock: tells the document manager's reactors of every change of it,
/// with the document first. It never vetoes the database lock itself.
class PVAPPBASE_EXPORT KtDocLockReactor : public KtDbLockReactor
{
public:
    /// The document is not owned.
    explicit KtDocLockReactor(KtApDocument *document = nullptr);
    ~KtDocLockReactor() override;

    void lockModeWillChange(int oldMode, int newMode, int docMode, const wchar_t *cmdName) override;
    void lockModeChangeVetoed(const wchar_t *cmdName) override;
    /// eVetoed when a reactor of the manager vetoed the change (the lock stays held), else eOk.
    Tavo::ErrorStatus lockModeChanged(int oldMode, int newMode, int docMode,
                                      const wchar_t *cmdName) override;

    KtApDocument *document() const { return m_pDocument; }

private:
    KtApDocument *m_pDocument;
};

/// The lock of the current document, or null when there is none.
PVAPPBASE_EXPORT KtDocLock *getCurDocLock();
/// The document lock db is attached to, or null (also for a null database or one whose lock is
/// not a document's).
PVAPPBASE_EXPORT KtDocLock *getDocLockByDb(const KtDbDatabase *db);
