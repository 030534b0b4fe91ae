// The lock side of the document manager and of documents. Every lock operation answers
// eNotImplementedYet here and a document's lock is a plain database lock without reactor, until
// the document locks are in place.

#include "KtApDocImpManager.h"
#include "KtApImpDocument.h"
#include "KtDbLock.h"

void KtApImpDocument::createDocLock()
{
    m_pLock = new KtDbLock();
    m_pLockReactor = nullptr;
}

KtDocLock *KtApImpDocument::docLock() const
{
    return nullptr;
}

Tavo::ErrorStatus KtApDocImpManager::lockDocument(KtApDocument *, KtAp::DocLockMode,
                                                  const wchar_t *, const wchar_t *, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtApDocImpManager::unlockDocument(KtApDocument *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtApDocImpManager::innerBeginLocked(KtApDocument *, KtAp::DocLockMode,
                                                      const wchar_t *, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtApDocImpManager::innerEndLocked(KtApDocument *)
{
    return Tavo::eNotImplementedYet;
}

bool KtApDocImpManager::askUserToHandleLock(const wchar_t *)
{
    return false;
}

Tavo::ErrorStatus KtApDocImpManager::innerEnterApartment(KtApDocument *, KtAp::DocLockMode, bool,
                                                         const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtApDocImpManager::innerLeaveApartment(KtApDocument *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtApDocImpManager::lockCurDocument(const wchar_t *, KtAp::DocLockMode, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtApDocImpManager::unlockCurDocument()
{
    return Tavo::eNotImplementedYet;
}
