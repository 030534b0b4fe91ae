#pragma once

// Not public: the application's document manager interface, which the database reaches through
// the host's internal services.

#include "KtDbLock.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"
#include "PvWin32Types.h"
#include "TavoErrorStatus.h"

class KtApDocManagerReactor;
class KtApDocument;
class KtApDocumentIterator;
class KtDbDatabase;

namespace KtAp {

/// The formats a document is saved in (a 32-bit value); KtApDocument::SaveFormat names it.
enum SaveFormat : int {
    kUnknownSaveFormat = -1, ///< no format of its own: the manager's default applies
    kR12Dxf = 1,
    kR14Dwg = 8,
    k2000Dwg = 12,
    k2000Dxf = 13,
    k2004Dwg = 24,
    k2004Dxf = 25,
    k2007Dwg = 36,
    k2007Dxf = 37,
    k2010Dwg = 48, ///< the initial default
    k2010Dxf = 49,
    k2013Dwg = 60,
    k2013Dxf = 61,
    k2013Template = 62,
    k2013DwgVariant = 63 ///< stored by some writers; answered as k2013Dwg
};

} // namespace KtAp

/// The process-wide front door to the open drawings: the current and the MDI-active document,
/// activation, locks, typed input, document creation and the document reactors. Every operation
/// reports failure as a status and none throws.
class PVDATABASE_EXPORT KtApDocManager : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtApDocManager)
public:
    ~KtApDocManager() override;

    /// The document of the active document context; null when no context is active.
    virtual KtApDocument *curDocument() const = 0;
    /// The document of the shell's active MDI window; null when there is none.
    virtual KtApDocument *mdiActiveDocument() const = 0;
    /// True when the caller runs on the application fiber.
    virtual bool isApplicationContext() const = 0;
    /// The document db is attached to; null for a null database or one without a document lock.
    virtual KtApDocument *document(const KtDbDatabase *db) const = 0;
    /// eOk when the lock is granted.
    virtual Tavo::ErrorStatus lockDocument(KtApDocument *doc,
                                           KtAp::DocLockMode mode = KtAp::kDocLockWrite,
                                           const wchar_t *globalCmdName = nullptr,
                                           const wchar_t *localCmdName = nullptr,
                                           bool prompt = true) = 0;
    virtual Tavo::ErrorStatus unlockDocument(KtApDocument *doc) = 0;
    /// A new iterator on the first document; the caller deletes it.
    virtual KtApDocumentIterator *newKtApDocumentIterator() = 0;
    /// Appends reactor unless it is registered already; the manager never deletes it.
    virtual void addReactor(KtApDocManagerReactor *reactor) = 0;
    /// Removes the first occurrence of reactor; nothing when it is absent.
    virtual void removeReactor(KtApDocManagerReactor *reactor) = 0;
    /// eOk, or eInvalidInput (old value kept) for a format that is not offered.
    virtual Tavo::ErrorStatus setDefaultFormatForSave(KtAp::SaveFormat format) = 0;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setCurDocument(KtApDocument *doc,
                                             KtAp::DocLockMode mode = KtAp::kDocLockNone,
                                             bool activate = false) = 0;
    /// eOk, eInvalidInput (null document), eNoDocument, eNoViewAssociation.
    virtual Tavo::ErrorStatus activateDocument(KtApDocument *doc, bool passScript = false) = 0;
    /// Queues text as typed input of doc. eOk, eNoDocument, eInvalidInput (empty text, or
    /// activate with wrapUp: the text is queued all the same), eDocumentSwitchDisabled,
    /// eBufferTooSmall (nothing queued), or the failure of activating doc.
    virtual Tavo::ErrorStatus sendStringToExecute(KtApDocument *doc, const wchar_t *text,
                                                  bool activate = true, bool wrapUp = false,
                                                  bool echo = true) = 0;
    /// eOk, eNotApplicable (not in the application context), eFilerError (nothing made).
    virtual Tavo::ErrorStatus appContextNewDocument(const wchar_t *templateName) = 0;
    virtual Tavo::ErrorStatus appContextOpenDocument(const wchar_t *fileName) = 0;
    /// Hands control to the application fiber. eOk, eNullObjectPointer (no main frame),
    /// eInvalidContext (no active runtime context).
    virtual Tavo::ErrorStatus newDocument() = 0;
    virtual Tavo::ErrorStatus openDocument() = 0;
    /// eNoDocument, or eNotImplementedYet: closing is the CLOSE command's and the shell's.
    virtual Tavo::ErrorStatus closeDocument(KtApDocument *doc) = 0;
    /// Unhandled input events of doc (null: the active context); -1 without context or input.
    virtual int inputPending(KtApDocument *doc) = 0;
    /// Always eOk; each disable needs its own enable.
    virtual Tavo::ErrorStatus disableDocumentActivation() = 0;
    virtual Tavo::ErrorStatus enableDocumentActivation() = 0;
    virtual bool isDocumentActivationEnabled() = 0;
    /// Calls function with data when the caller is in the application context: eOk; otherwise
    /// eInvalidContext and nothing is called.
    virtual Tavo::ErrorStatus executeInApplicationContext(void (*function)(void *), void *data) = 0;
    /// The number of drawing documents of the shell.
    virtual int documentCount() const = 0;
    /// Make a string module current and restore the previous one.
    virtual Tavo::ErrorStatus pushResourceHandle(HINSTANCE module) = 0;
    virtual Tavo::ErrorStatus pushTavoResourceHandle() = 0;
    virtual Tavo::ErrorStatus popResourceHandle() = 0;
    /// eNoDocument (null document or no context), else eOk.
    virtual Tavo::ErrorStatus sendModelessInterrupt(KtApDocument *doc) = 0;

protected:
    KtApDocManager() = default;
};

/// The application's document manager, which the host's internal services hand out; null
/// without a host or its internal services.
PVDATABASE_EXPORT KtApDocManager *ktdbDocManager();
