// The document's transaction manager over the database's own.
#include "KtTransactionManager.h"

#include "KtApDocImpManager.h"
#include "KtDbTransactionManagerImp.h"
#include "KtDocLock.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

TavoTransactionManager::TavoTransactionManager(KtDbUndoController *undoController)
    : m_pImp(new KtDbTransactionManagerImp(undoController))
{
    m_pImp->setGraphicsFlush(true);
}

TavoTransactionManager::~TavoTransactionManager()
{
    delete m_pImp;
}

KtTransaction *TavoTransactionManager::startTransaction()
{
    return m_pImp->startTransaction();
}

Tavo::ErrorStatus TavoTransactionManager::endTransaction()
{
    return m_pImp->endTransaction();
}

Tavo::ErrorStatus TavoTransactionManager::abortTransaction()
{
    return m_pImp->abortTransaction();
}

int TavoTransactionManager::numActiveTransactions()
{
    return m_pImp->numActiveTransactions();
}

KtTransaction *TavoTransactionManager::topTransaction()
{
    return m_pImp->topTransaction();
}

Tavo::ErrorStatus TavoTransactionManager::addNewlyCreatedDBRObject(KtDbObject *object, bool add)
{
    return m_pImp->addNewlyCreatedDBRObject(object, add);
}

Tavo::ErrorStatus
TavoTransactionManager::getAllObjects(KtArray<void *, KtArrayMemCopyReallocator<void *>> &objects)
{
    return m_pImp->getAllObjects(objects);
}

void TavoTransactionManager::addReactor(KtTransactionReactor *reactor)
{
    m_pImp->addReactor(reactor);
}

void TavoTransactionManager::removeReactor(KtTransactionReactor *reactor)
{
    m_pImp->removeReactor(reactor);
}

Tavo::ErrorStatus TavoTransactionManager::getObject(KtDbObject *&object, KtDbObjectId id,
                                                    KtDb::OpenMode mode, bool openErased)
{
    return m_pImp->getObject(object, id, mode, openErased);
}

Tavo::ErrorStatus TavoTransactionManager::markObjectPageable(KtDbObject *object)
{
    return m_pImp->markObjectPageable(object);
}

Tavo::ErrorStatus TavoTransactionManager::queueForGraphicsFlush()
{
    // Only the context that holds the document may hand the document's changes to its graphics.
    const Tavo::ErrorStatus es = checkLockState();
    if (es != Tavo::eOk)
        return es;
    return m_pImp->queueForGraphicsFlush();
}

Tavo::ErrorStatus TavoTransactionManager::enableGraphicsFlush(bool enable)
{
    if (numActiveTransactions() == 0)
        return Tavo::eNoActiveTransactions;
    m_pImp->setGraphicsFlush(enable);
    return Tavo::eOk;
}

void TavoTransactionManager::flushGraphics()
{
    if (TavoGraphics *graphics = GetActiveGraphics())
        graphics->repairScreenRect(nullptr);
}

Tavo::ErrorStatus TavoTransactionManager::checkLockState()
{
    KtDbLock *lock = m_pImp->lock();
    if (!lock)
        return Tavo::eOk;
    if (!lock->isCurContextDocLocked())
        return Tavo::eLockViolation;
    // A document's lock knows its document; a plain database lock has none to compare.
    if (const auto *docLock = dynamic_cast<const KtDocLockImp *>(lock->getConstImp())) {
        KtApDocManager *manager = ktDocManagerPtr();
        KtApDocument *current = manager ? manager->curDocument() : nullptr;
        if (docLock->document() != current)
            return Tavo::eNotFromThisDocument;
    }
    return Tavo::eOk;
}

void TavoTransactionManager::setLock(KtDbLock *lock)
{
    m_pImp->setLock(lock);
}
