// The document implementation owned by the shell's drawing document, and its iterator.
#pragma once

#include "KtApDocument.h"
#include "KtString.h"

class CTavoDwgDoc;
class KtDbLock;
class KtDbLockReactor;
class KtDocLock;
class KtEdImpInputPointManager;
class TavoDocContext;
class TavoUndoController;

/// The document of one shell drawing document, which owns it. It owns the document's lock with
/// the lock reactor, its input-point manager and, once the document has a database and it is
/// asked for, its undo controller.
class PVAPPBASE_EXPORT KtApImpDocument : public KtApDocument
{
    KTRX_DECLARE_CLASS(KtApImpDocument)
public:
    /// Makes the lock with its reactor for this document; no undo controller yet.
    explicit KtApImpDocument(CTavoDwgDoc *shellDoc);
    ~KtApImpDocument() override;

    KtApImpDocument(const KtApImpDocument &) = delete;
    KtApImpDocument &operator=(const KtApImpDocument &) = delete;

    static KtApImpDocument *getImpl(KtApDocument *doc) { return cast(doc); }

    static const KtApImpDocument *getImpl(const KtApDocument *doc) { return cast(doc); }

    const wchar_t *fileName() const override;

    CTavoDwgDoc *cDoc() const override { return m_pShellDoc; }

    KtDbTransactionManager *transactionManager() const override;
    KtDbDatabase *database() const override;
    /// 60 for a stored 63, the manager's default while none is stored, else the stored format.
    SaveFormat formatForSave() const override;
    KtAp::DocLockMode lockMode(bool includeCurrent = true) override;
    KtAp::DocLockMode myLockMode() const override;
    bool isQuiescent() const override;
    void *contextPtr() const override;
    KtEdInputPointManager *inputPointManager() override;
    const wchar_t *docTitle() const override;
    void *GetIDispatch(bool addRef) override;
    bool isReadOnly() const override;
    int GetCountOfLispList() const override;
    void *GetItemOfLispList(int index) override;
    void *drawingStatusBar() const override;

    /// Stores format unchecked; kUnknownSaveFormat hands the choice back to the manager.
    void setFormatForSave(SaveFormat format) { m_saveFormat = format; }

    /// The shell document's context through a drawing-document conversion, or null.
    TavoDocContext *getDocContext() const;

    /// Made on the first call once the document has a database (then the lock is tied to the
    /// application transaction manager); null while there is no database.
    TavoUndoController *undoController();

    /// The undo controller when it has been made, else null; makes none.
    TavoUndoController *existingUndoController() const { return m_pUndoController; }

    /// Ties lock (null: unties) to the application transaction manager, making the undo
    /// controller first when it is missing and there is a database.
    void synchronizeTransactionLock(KtDocLock *lock);

    /// The document's lock.
    KtDocLock *docLock() const;

    /// The same lock as the database sees it.
    KtDbLock *dbLock() const { return m_pLock; }

private:
    // Made and dropped by the lock side, which knows the document lock's classes.
    void createDocLock();

    int m_saveFormat = KtAp::kUnknownSaveFormat;
    CTavoDwgDoc *m_pShellDoc = nullptr;
    KtEdImpInputPointManager *m_pInputPointManager = nullptr; // owned
    TavoUndoController *m_pUndoController = nullptr;
    KtDbLock *m_pLock = nullptr;
    KtDbLockReactor *m_pLockReactor = nullptr;
    // Keeps the texts that fileName and docTitle hand out alive.
    mutable KtString m_fileName;
};

/// Walks the documents of the shell's document template; documents opened after it was made
/// are seen when the walk reaches them.
class PVAPPBASE_EXPORT KtApDocumentIteratorImp : public KtApDocumentIterator
{
    KTRX_DECLARE_CLASS(KtApDocumentIteratorImp)
public:
    /// Positioned on the first document.
    KtApDocumentIteratorImp();
    ~KtApDocumentIteratorImp() override;

    bool done() const override { return m_pCurrent == nullptr; }

    void step() override;
    KtApDocument *document() override;

private:
    void *m_position = nullptr;
    CTavoDwgDoc *m_pCurrent = nullptr;
};
