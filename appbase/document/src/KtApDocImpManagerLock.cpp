// The document manager's lock operations: locking and unlocking documents, the question when a
// document is busy, and the undo group of a document changed from outside its own command.

#include "KtApDocImpManager.h"
#include "KtApImpDocument.h"
#include "KtDbTransactionManager.h"
#include "KtDocLock.h"
#include "TavoAcquireInput.h"
#include "TavoActiveDocument.h"
#include "TavoRtCodes.h"
#include "TavoUndoController.h"
#include "TavoUserInteraction.h"

#include <cwchar>

namespace {

// The modes that let a context write: automatic, write (with protected automatic) and exclusive.
constexpr int kManagerLockWriteBits = 0x45;
// The undo record of a change made to a document from outside its own command fiber.
constexpr int kManagerApartmentUndoFlags = 3;
// Keywords are short; room for any the question offers and a little more.
constexpr int kManagerKeywordSize = 64;

KtDocLock *managerDocLock(KtApDocument *doc)
{
    KtApImpDocument *imp = KtApImpDocument::getImpl(doc);
    return imp ? imp->docLock() : nullptr;
}

bool managerHasWriteBit(KtAp::DocLockMode mode)
{
    return (mode & kManagerLockWriteBits) != 0;
}

bool managerInTransaction(KtApDocument *doc)
{
    KtDbTransactionManager *transactions = doc->transactionManager();
    return transactions && transactions->numActiveTransactions() != 0;
}

} // namespace

void KtApImpDocument::createDocLock()
{
    KtDocLock *lock = new KtDocLock(this);
    KtDocLockReactor *reactor = new KtDocLockReactor(this);
    (void)lock->addReactor(reactor);
    m_pLock = lock;
    m_pLockReactor = reactor;
}

KtDocLock *KtApImpDocument::docLock() const
{
    return static_cast<KtDocLock *>(m_pLock);
}

Tavo::ErrorStatus KtApDocImpManager::lockDocument(KtApDocument *doc, KtAp::DocLockMode mode,
                                                  const wchar_t *globalCmdName,
                                                  const wchar_t *localCmdName, bool prompt)
{
    KtDocLock *lock = managerDocLock(doc);
    if (!lock)
        return Tavo::eNoDocument;
    const bool alreadyLocked = lock->isCurContextDocLocked();
    if (alreadyLocked && mode == KtAp::kLockAutoWrite)
        return Tavo::eOk;
    const Tavo::ErrorStatus es = innerBeginLocked(doc, mode, globalCmdName, prompt, false);
    const KtAp::DocLockMode myMode = doc->myLockMode();
    if (es != Tavo::eOk)
        return es;
    (void)innerEnterApartment(doc, myMode, alreadyLocked, localCmdName);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApDocImpManager::unlockDocument(KtApDocument *doc)
{
    if (!managerDocLock(doc))
        return Tavo::eNoDocument;
    (void)innerLeaveApartment(doc);
    return innerEndLocked(doc);
}

Tavo::ErrorStatus KtApDocImpManager::lockCurDocument(const wchar_t *globalCmdName,
                                                     KtAp::DocLockMode mode, bool prompt,
                                                     bool force)
{
    KtApDocument *doc = curDocument();
    if (!doc)
        return Tavo::eNoDocument;
    // The automatic lock is the lock machinery's own; nobody asks for it by name.
    if (mode == KtAp::kLockAutoWrite)
        return Tavo::eLockViolation;
    return innerBeginLocked(doc, mode, globalCmdName, prompt, force);
}

Tavo::ErrorStatus KtApDocImpManager::unlockCurDocument()
{
    KtApDocument *doc = curDocument();
    if (!doc)
        return Tavo::eOk;
    return innerEndLocked(doc);
}

Tavo::ErrorStatus KtApDocImpManager::innerBeginLocked(KtApDocument *doc, KtAp::DocLockMode mode,
                                                      const wchar_t *globalCmdName, bool prompt,
                                                      bool force)
{
    KtDocLock *lock = managerDocLock(doc);
    if (!lock)
        return Tavo::eNoDocument;
    const wchar_t *name = globalCmdName ? globalCmdName : L"";
    const Tavo::ErrorStatus es = lock->beginLocked(mode, name, force);
    if (es == Tavo::eOk || es == Tavo::eVetoed || !prompt)
        return es;
    // One more attempt when the user asks for it, never forced; "Cancel" keeps the first answer.
    if (!askUserToHandleLock(doc->fileName()))
        return es;
    return lock->beginLocked(mode, name, false);
}

Tavo::ErrorStatus KtApDocImpManager::innerEndLocked(KtApDocument *doc)
{
    KtDocLock *lock = managerDocLock(doc);
    if (!lock)
        return Tavo::eNoDocument;
    return lock->endLocked();
}

bool KtApDocImpManager::askUserToHandleLock(const wchar_t *docFileName)
{
    TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    TavoAcquireInput *input = GetActiveAI();
    if (!interaction || !input)
        return false;
    interaction->printF(L"Document \"%s\" is executing a command. ",
                        docFileName ? docFileName : L"");

    input->resetContext();
    const unsigned question =
            TavoAcquireInput::kCtxKeywordsActive | TavoAcquireInput::kCtxNullReplyAllowed;
    const unsigned oldFlags = input->ctxFlags();
    if ((oldFlags & question) != question) {
        input->setCtxFlags(oldFlags | question);
        input->onCtxFlagChange(oldFlags);
    }
    input->setKeywordList(L"Cancel Retry _Cancel Retry");
    input->prompt(L"Press Enter to cancel or [Retry]: ");

    wchar_t keyword[kManagerKeywordSize] = {};
    const int rc = input->getKeywordFromInput(keyword, kManagerKeywordSize);
    if (rc == RTNONE)
        return false; // Enter is "Cancel"
    if (rc != RTNORM)
        return false;
    keyword[kManagerKeywordSize - 1] = 0;
    return std::wcscmp(keyword, L"Retry") == 0;
}

Tavo::ErrorStatus KtApDocImpManager::innerEnterApartment(KtApDocument *doc, KtAp::DocLockMode mode,
                                                         bool alreadyLocked,
                                                         const wchar_t *localCmdName)
{
    KtApImpDocument *imp = KtApImpDocument::getImpl(doc);
    if (!imp)
        return Tavo::eNoDocument;
    // The document's own command fiber keeps its own undo records.
    if (!isApplicationContext() && doc == curDocument())
        return Tavo::eOk;
    if (!managerHasWriteBit(mode) || !doc->transactionManager() || managerInTransaction(doc))
        return Tavo::eOk;
    if (alreadyLocked && mode == KtAp::kLockProtectedAutoWrite)
        return Tavo::eOk;
    if (TavoUndoController *undo = imp->undoController())
        (void)undo->beginCommand(nullptr, localCmdName ? localCmdName : L"", false,
                                 kManagerApartmentUndoFlags);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtApDocImpManager::innerLeaveApartment(KtApDocument *doc)
{
    KtApImpDocument *imp = KtApImpDocument::getImpl(doc);
    if (!imp)
        return Tavo::eNoDocument;
    const KtAp::DocLockMode mode = doc->myLockMode();
    const bool changedFromOutside =
            managerHasWriteBit(mode) && (isApplicationContext() || doc != curDocument());
    if (!changedFromOutside || managerInTransaction(doc) || mode == KtAp::kLockProtectedAutoWrite)
        return Tavo::eOk;
    // Only a controller that exists closes a group: leaving makes none.
    if (TavoUndoController *undo = imp->existingUndoController())
        (void)undo->endCommand(false);
    return Tavo::eOk;
}
