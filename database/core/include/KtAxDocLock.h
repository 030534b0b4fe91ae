#pragma once

// A scoped lock of the document of a database, taken through the application's document
// manager.

#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtApDocument;
class KtDbDatabase;

/// Locks a document for protected automatic write while it lives, and unlocks it on
/// destruction; with kLockAndActivate the document is also made current for that time.
class PVDATABASE_EXPORT KtAxDocLock
{
public:
    enum DocLockType { kLockOnly = 0, kLockAndActivate = 1 };

    /// Locks the document of the host's working database; eNoDatabase without one.
    KtAxDocLock();
    /// Locks the document of db; eNoDatabase for a null database.
    explicit KtAxDocLock(KtDbDatabase *db, DocLockType type = kLockOnly);
    /// Locks the document of the id's database; eInvalidObjectId for an invalid id.
    explicit KtAxDocLock(const KtDbObjectId &id, DocLockType type = kLockOnly);
    /// Unlocks the document and restores activation and the previous current document.
    ~KtAxDocLock();

    KtAxDocLock(const KtAxDocLock &) = delete;
    KtAxDocLock &operator=(const KtAxDocLock &) = delete;

    /// eOk when the lock was taken or there was nothing to lock; otherwise why it failed
    /// (eNoDatabase, eInvalidObjectId, or the document manager's refusal).
    Tavo::ErrorStatus lockStatus() const;
    /// Back to the starting state without touching any lock.
    void initialize();

private:
    void lock(KtDbDatabase *db, DocLockType type);

    int m_status = 2;
    KtApDocument *m_pDocument = nullptr;
    KtApDocument *m_pPreviousDocument = nullptr;
    bool m_activationDisabled = false;
};
