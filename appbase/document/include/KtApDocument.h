// The interface view of one open drawing, and the walk over the open drawings.
#pragma once

#include "KtApDocManager.h"
#include "KtDbLock.h"
#include "KtRxObject.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class CTavoDwgDoc;
class KtDbDatabase;
class KtDbTransactionManager;
class KtEdInputPointManager;

/// What plug-in modules and the rest of the system hold of an open drawing; the shell's drawing
/// document owns the drawing, its implementation answers from it. Operations that need the shell
/// document or the document context answer null, 0 or false without it.
class PVAPPBASE_EXPORT KtApDocument : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtApDocument)
public:
    typedef KtAp::SaveFormat SaveFormat;

    ~KtApDocument() override;

    /// The full path of a saved drawing.
    virtual const wchar_t *fileName() const = 0;
    virtual CTavoDwgDoc *cDoc() const = 0;
    /// Null without a database.
    virtual KtDbTransactionManager *transactionManager() const = 0;
    virtual KtDbDatabase *database() const = 0;
    virtual SaveFormat formatForSave() const = 0;
    /// The highest mode any context holds, the current one only with includeCurrent.
    virtual KtAp::DocLockMode lockMode(bool includeCurrent = true) = 0;
    /// The mode of the current context's newest lock; kDocLockNotLocked when it holds none.
    virtual KtAp::DocLockMode myLockMode() const = 0;
    /// Whether the document is at rest: no command, script, drag or plug-in command runs in its
    /// context. False without a context.
    virtual bool isQuiescent() const = 0;
    /// The document context (a TavoDocContext), or null.
    virtual void *contextPtr() const = 0;
    virtual KtEdInputPointManager *inputPointManager() = 0;
    virtual const wchar_t *docTitle() const = 0;
    /// No automation objects: null.
    virtual void *GetIDispatch(bool addRef) = 0;
    virtual bool isReadOnly() const = 0;
    virtual int GetCountOfLispList() const = 0;
    virtual void *GetItemOfLispList(int index) = 0;
    virtual void *drawingStatusBar() const = 0;

    /// Pushes the database-modified state on the document data; nothing without a context.
    void pushDbmod();
    /// eInvalidContext without a drawing document or document context; else the document data's
    /// status (eIllegalReplacement when nothing was pushed).
    Tavo::ErrorStatus popDbmod();

protected:
    KtApDocument() = default;
};

/// Walks the drawing documents of the shell's document template in its order.
class PVAPPBASE_EXPORT KtApDocumentIterator : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtApDocumentIterator)
public:
    ~KtApDocumentIterator() override;

    virtual bool done() const = 0;
    virtual void step() = 0;
    /// Null when done.
    virtual KtApDocument *document() = 0;

protected:
    KtApDocumentIterator() = default;
};
