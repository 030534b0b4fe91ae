// Document management of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

class CTavoDwgView;
class KtApDocument;
class KtDbDatabase;

/// Document enumeration through the shell's document template, the views of a document, and
/// the per-document LISP state. A position is the shell's position (null past the end).
class PVAPPBASE_EXPORT IOrelDocMgmtService
{
public:
    virtual ~IOrelDocMgmtService();

    /// The first document position, or null.
    virtual void *getFirstDocPosition() const = 0;
    /// The document at position, moving position on; null (position unchanged) for a null
    /// position.
    virtual KtApDocument *getNextDoc(void *&position) const = 0;
    /// The document whose database is db, or null.
    virtual KtApDocument *document(const KtDbDatabase *db) const = 0;
    /// The first view position of doc, or null.
    virtual void *getFirstDocInstancePosition(KtApDocument *doc) const = 0;
    /// The view of doc at position, moving position on; null for a null position.
    virtual CTavoDwgView *getNextDocInstance(KtApDocument *doc, void *&position) const = 0;
    /// Result codes of the LISP state operations (RTNORM on success).
    virtual int cacheLISPVariablesAndDefuns(KtApDocument *from, KtApDocument *to) = 0;
    virtual int restoreLISPVariablesAndDefuns(KtApDocument *doc) = 0;
    virtual int removeAllExceptRAZDefuns() = 0;
};
