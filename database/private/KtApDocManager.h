#pragma once

// Not public: what the database asks of the application's document manager, and the seam through
// which the application hands its manager to the database.

#include "KtDbLock.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtApDocument;
class KtDbDatabase;

/// The application's document manager as far as the database uses it.
class PVDATABASE_EXPORT KtApDocManager
{
public:
    virtual ~KtApDocManager();

    /// The document of db, or null.
    virtual KtApDocument *document(const KtDbDatabase *db) const = 0;
    /// eOk when the lock is granted.
    virtual Tavo::ErrorStatus lockDocument(KtApDocument *doc, KtAp::DocLockMode mode,
                                           const wchar_t *globalCmdName = nullptr,
                                           const wchar_t *localCmdName = nullptr,
                                           bool prompt = true) = 0;
    virtual Tavo::ErrorStatus unlockDocument(KtApDocument *doc) = 0;
    virtual KtApDocument *curDocument() const = 0;
    virtual Tavo::ErrorStatus setCurDocument(KtApDocument *doc,
                                             KtAp::DocLockMode mode = KtAp::kDocLockNone,
                                             bool activate = false) = 0;
    /// eOk when activation was disabled.
    virtual Tavo::ErrorStatus disableDocumentActivation() = 0;
    virtual Tavo::ErrorStatus enableDocumentActivation() = 0;
};

/// The document manager the application registered, or null.
PVDATABASE_EXPORT KtApDocManager *ktdbDocManager();
/// Registers the application's document manager (null removes it); the database does not own it.
PVDATABASE_EXPORT void ktdbSetDocManager(KtApDocManager *manager);
