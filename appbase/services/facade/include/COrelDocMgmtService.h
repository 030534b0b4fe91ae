// The document management service of the internal interface layer.
#pragma once

#include "PvHeap.h"

#include "IOrelDocMgmtService.h"

class CTavoApp;
class CTavoDocTemplate;

/// Walks the documents of a document template and the views of a document's shell document.
/// Holds the application object it was made with (not owned), the template (not owned, null
/// until setDocTemplate) and a lock of its own. Without a template no document is found; the
/// document manager's iterator is the working way to walk documents.
class PVAPPBASE_EXPORT COrelDocMgmtService : public IOrelDocMgmtService
{
public:
    explicit COrelDocMgmtService(CTavoApp *app);
    ~COrelDocMgmtService() override;
    COrelDocMgmtService(const COrelDocMgmtService &) = delete;
    COrelDocMgmtService &operator=(const COrelDocMgmtService &) = delete;

    CTavoApp *application() const { return m_pApp; }

    CTavoDocTemplate *docTemplate() const { return m_pDocTemplate; }

    /// The template the walk goes through (null: none); not owned.
    void setDocTemplate(CTavoDocTemplate *docTemplate) { m_pDocTemplate = docTemplate; }

    /// The template's first position; null without a template.
    void *getFirstDocPosition() const override;
    /// With a template and a position: the document at position, position moved on; null
    /// (position unchanged) without a template or for a null position.
    KtApDocument *getNextDoc(void *&position) const override;
    /// The first document of the template whose database is db; null for a null db, without a
    /// template or when none matches.
    KtApDocument *document(const KtDbDatabase *db) const override;
    /// The first view position of doc's shell document; null without one.
    void *getFirstDocInstancePosition(KtApDocument *doc) const override;
    /// The view at position of doc's shell document, position moved on; null without a shell
    /// document or for a null position.
    CTavoDwgView *getNextDocInstance(KtApDocument *doc, void *&position) const override;
    /// Nothing; RTNORM.
    int cacheLISPVariablesAndDefuns(KtApDocument *from, KtApDocument *to) override;
    /// Nothing; RTNORM.
    int restoreLISPVariablesAndDefuns(KtApDocument *doc) override;
    /// Nothing; RTNORM.
    int removeAllExceptRAZDefuns() override;

private:
    CTavoApp *m_pApp;
    CTavoDocTemplate *m_pDocTemplate = nullptr;
    PvLocker m_locker;
};
