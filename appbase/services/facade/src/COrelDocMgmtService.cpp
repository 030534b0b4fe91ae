// The document management service of the internal interface layer.

#include "COrelDocMgmtService.h"

#include "KtApDocument.h"
#include "TavoRtCodes.h"

#include "CTavoDwgDoc.h"

namespace {

// Walks the documents of the application's template and the views of a document, translating
// between the shell's CTavoDwgDoc and the KtApDocument that callers hold. A walk starts from a
// first-position call, and the next call moves the position on by reference until it is null.
// Without a template the document walks are empty.
CTavoDwgDoc *orelShellDocOf(KtApDocument *doc)
{
    return doc ? doc->cDoc() : nullptr;
}

} // namespace

IOrelDocMgmtService::~IOrelDocMgmtService() = default;

COrelDocMgmtService::COrelDocMgmtService(CTavoApp *app) : m_pApp(app) {}

COrelDocMgmtService::~COrelDocMgmtService() = default;

void *COrelDocMgmtService::getFirstDocPosition() const
{
    return m_pDocTemplate ? m_pDocTemplate->GetFirstDocPosition() : nullptr;
}

KtApDocument *COrelDocMgmtService::getNextDoc(void *&position) const
{
    if (!m_pDocTemplate || !position)
        return nullptr;
    CTavoDwgDoc *shellDoc = m_pDocTemplate->GetNextDoc(position);
    // A null result need not be the end of the walk; that is reached when position itself becomes
    // null.
    return shellDoc ? shellDoc->GetKtApDocument() : nullptr;
}

KtApDocument *COrelDocMgmtService::document(const KtDbDatabase *db) const
{
    if (!db || !m_pDocTemplate)
        return nullptr;
    // GetNextDoc advances position itself, so the loop header has no step; it must run once per
    // turn or the loop would not end.
    for (TavoShellPosition position = m_pDocTemplate->GetFirstDocPosition(); position;) {
        CTavoDwgDoc *shellDoc = m_pDocTemplate->GetNextDoc(position);
        if (shellDoc && shellDoc->GetDatabase() == db)
            return shellDoc->GetKtApDocument();
    }
    return nullptr;
}

void *COrelDocMgmtService::getFirstDocInstancePosition(KtApDocument *doc) const
{
    CTavoDwgDoc *shellDoc = orelShellDocOf(doc);
    return shellDoc ? shellDoc->GetFirstViewPosition() : nullptr;
}

CTavoDwgView *COrelDocMgmtService::getNextDocInstance(KtApDocument *doc, void *&position) const
{
    CTavoDwgDoc *shellDoc = orelShellDocOf(doc);
    if (!shellDoc || !position)
        return nullptr;
    return shellDoc->GetNextView(position);
}

int COrelDocMgmtService::cacheLISPVariablesAndDefuns(KtApDocument *, KtApDocument *)
{
    return RTNORM;
}

int COrelDocMgmtService::restoreLISPVariablesAndDefuns(KtApDocument *)
{
    return RTNORM;
}

int COrelDocMgmtService::removeAllExceptRAZDefuns()
{
    return RTNORM;
}
