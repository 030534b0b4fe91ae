// Documents: the interface view of an open drawing, answered from the shell's drawing document.

#include "KtApImpDocument.h"

#include "KtApDocImpManager.h"
#include "KtApDocManagerReactor.h"
#include "KtDbDatabase.h"
#include "KtDbLock.h"
#include "KtDocLock.h"
#include "KtEdFlatFunctions.h"
#include "KtEdInputPointManager.h"
#include "KtRxClass.h"
#include "KtTransactionManager.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoUndoController.h"

#include "CTavoDwgDoc.h"

KTRX_DEFINE_CLASS(KtApDocument, KtRxObject, L"AcApDocument", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtApImpDocument, KtApDocument, L"AcApDocImpDocument", L"AcApDocument", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtApDocumentIterator, KtRxObject, L"AcApDocumentIterator", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtApDocumentIteratorImp, KtApDocumentIterator, L"KtApDocumentIteratorImp",
                  L"AcApDocumentIterator", 0, 0, 0, nullptr, nullptr, nullptr)

KtApDocument::~KtApDocument() = default;

namespace {

TavoDocData *apDocDataOf(const KtApDocument *doc)
{
    TavoDocContext *context = static_cast<TavoDocContext *>(doc->contextPtr());
    return context ? ktedDocDataByDocContext(context) : nullptr;
}

} // namespace

void KtApDocument::pushDbmod()
{
    if (TavoDocData *data = apDocDataOf(this))
        data->pushDbMod();
}

Tavo::ErrorStatus KtApDocument::popDbmod()
{
    if (!cDoc() || !contextPtr())
        return Tavo::eInvalidContext;
    TavoDocData *data = apDocDataOf(this);
    return data ? data->popDbMod() : Tavo::eInvalidContext;
}

KtApDocumentIterator::~KtApDocumentIterator() = default;

KtApImpDocument::KtApImpDocument(CTavoDwgDoc *shellDoc)
    : m_pShellDoc(shellDoc), m_pInputPointManager(new KtEdImpInputPointManager(this))
{
    createDocLock();
}

KtApImpDocument::~KtApImpDocument()
{
    if (m_pLock && m_pLockReactor)
        m_pLock->removeReactor(m_pLockReactor);
    delete m_pLockReactor;
    delete m_pLock;
    delete m_pInputPointManager;
    if (m_pUndoController) {
        synchronizeTransactionLock(nullptr);
        delete m_pUndoController;
    }
}

const wchar_t *KtApImpDocument::fileName() const
{
    m_fileName = m_pShellDoc ? m_pShellDoc->GetFullTitle() : KtString();
    return m_fileName.kwszPtr();
}

KtDbTransactionManager *KtApImpDocument::transactionManager() const
{
    KtDbDatabase *db = database();
    return db ? db->transactionManager() : nullptr;
}

KtDbDatabase *KtApImpDocument::database() const
{
    return m_pShellDoc ? m_pShellDoc->GetDatabase() : nullptr;
}

KtApDocument::SaveFormat KtApImpDocument::formatForSave() const
{
    if (m_saveFormat == KtAp::k2013DwgVariant)
        return KtAp::k2013Dwg;
    if (m_saveFormat == KtAp::kUnknownSaveFormat) {
        const KtApDocImpManager *manager = getKtApDocImpManager();
        return manager ? manager->defaultFormatForSave() : KtAp::k2010Dwg;
    }
    return static_cast<SaveFormat>(m_saveFormat);
}

KtAp::DocLockMode KtApImpDocument::lockMode(bool includeCurrent)
{
    if (!m_pLock)
        return KtAp::kDocLockNotLocked;
    return static_cast<KtAp::DocLockMode>(m_pLock->docLockMode(includeCurrent));
}

KtAp::DocLockMode KtApImpDocument::myLockMode() const
{
    if (!m_pLock)
        return KtAp::kDocLockNotLocked;
    return static_cast<KtAp::DocLockMode>(m_pLock->curContextDocLockMode(false));
}

bool KtApImpDocument::isQuiescent() const
{
    return m_pShellDoc && ktedRTQuiescent(getDocContext());
}

void *KtApImpDocument::contextPtr() const
{
    return m_pShellDoc ? m_pShellDoc->GetTavoDocContext() : nullptr;
}

TavoDocContext *KtApImpDocument::getDocContext() const
{
    return m_pShellDoc ? m_pShellDoc->GetTavoDocContext() : nullptr;
}

KtEdInputPointManager *KtApImpDocument::inputPointManager()
{
    return m_pInputPointManager;
}

const wchar_t *KtApImpDocument::docTitle() const
{
    return m_pShellDoc ? m_pShellDoc->GetTitle() : L"";
}

void *KtApImpDocument::GetIDispatch(bool)
{
    return nullptr;
}

bool KtApImpDocument::isReadOnly() const
{
    return m_pShellDoc && m_pShellDoc->IsReadOnly();
}

int KtApImpDocument::GetCountOfLispList() const
{
    return 0;
}

void *KtApImpDocument::GetItemOfLispList(int)
{
    return nullptr;
}

void *KtApImpDocument::drawingStatusBar() const
{
    return nullptr;
}

TavoUndoController *KtApImpDocument::undoController()
{
    if (!m_pUndoController && database()) {
        m_pUndoController = new TavoUndoController(this, database());
        synchronizeTransactionLock(docLock());
    }
    return m_pUndoController;
}

void KtApImpDocument::synchronizeTransactionLock(KtDocLock *lock)
{
    if (!m_pUndoController && database())
        m_pUndoController = new TavoUndoController(this, database());
    if (!m_pUndoController)
        return;
    // The controller's transaction manager is the application's, which tests the lock.
    if (auto *transactions = TavoTransactionManager::cast(m_pUndoController->transactionManager()))
        transactions->setLock(lock);
}

KtApDocumentIteratorImp::KtApDocumentIteratorImp()
{
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDocTemplate *docTemplate = app ? app->GetTavoDocTemplate() : nullptr;
    if (!docTemplate)
        return;
    m_position = docTemplate->GetFirstDocPosition();
    step();
}

KtApDocumentIteratorImp::~KtApDocumentIteratorImp() = default;

void KtApDocumentIteratorImp::step()
{
    m_pCurrent = nullptr;
    ITavoAppInterface *app = GetTavoAppInterface();
    CTavoDocTemplate *docTemplate = app ? app->GetTavoDocTemplate() : nullptr;
    if (!docTemplate || !m_position)
        return;
    m_pCurrent = docTemplate->GetNextDoc(m_position);
}

KtApDocument *KtApDocumentIteratorImp::document()
{
    return m_pCurrent ? m_pCurrent->GetKtApDocument() : nullptr;
}
