// The scoped document lock over the application's document manager.

#include "KtAxDocLock.h"

#include "KtApDocManager.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "TavoInternalServices.h"

KTRX_DEFINE_CLASS(KtApDocManager, KtRxObject, L"AcApDocManager", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

KtApDocManager::~KtApDocManager() = default;

KtApDocManager *ktdbDocManager()
{
    TavoInternalServices *internal = s_pServices ? s_pServices->tavoInternalServices() : nullptr;
    return internal ? internal->ktDocManagerPtr() : nullptr;
}

KtAxDocLock::KtAxDocLock()
{
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db) {
        m_status = Tavo::eNoDatabase;
        return;
    }
    lock(db, kLockOnly);
}

KtAxDocLock::KtAxDocLock(KtDbDatabase *db, DocLockType type)
{
    if (!db) {
        m_status = Tavo::eNoDatabase;
        return;
    }
    lock(db, type);
}

KtAxDocLock::KtAxDocLock(const KtDbObjectId &id, DocLockType type)
{
    if (!id.isValid()) {
        m_status = Tavo::eInvalidObjectId;
        return;
    }
    KtDbDatabase *db = id.database();
    if (!db) {
        m_status = Tavo::eNoDatabase;
        return;
    }
    lock(db, type);
}

void KtAxDocLock::lock(KtDbDatabase *db, DocLockType type)
{
    KtApDocManager *manager = ktdbDocManager();
    KtApDocument *doc = manager ? manager->document(db) : nullptr;
    // Nothing to lock is not a failure of the lock.
    m_status = Tavo::eOk;
    if (!doc)
        return;
    const Tavo::ErrorStatus locked =
            manager->lockDocument(doc, KtAp::kDocLockProtectedAuto, nullptr, nullptr, true);
    if (locked != Tavo::eOk) {
        m_status = locked;
        return;
    }
    m_pDocument = doc;
    if (type != kLockAndActivate)
        return;
    KtApDocument *previous = manager->curDocument();
    if (previous != doc)
        m_pPreviousDocument = previous;
    (void)manager->setCurDocument(doc, KtAp::kDocLockNone, false);
    if (manager->disableDocumentActivation() == Tavo::eOk)
        m_activationDisabled = true;
}

KtAxDocLock::~KtAxDocLock()
{
    KtApDocManager *manager = ktdbDocManager();
    if (!manager)
        return;
    if (m_pDocument)
        (void)manager->unlockDocument(m_pDocument);
    if (m_activationDisabled)
        (void)manager->enableDocumentActivation();
    if (m_pPreviousDocument)
        (void)manager->setCurDocument(m_pPreviousDocument, KtAp::kDocLockNone, false);
}

Tavo::ErrorStatus KtAxDocLock::lockStatus() const
{
    switch (m_status) {
    case Tavo::eOk:
    case Tavo::eNotApplicable:
    case Tavo::eNoDocument:
        return Tavo::eOk;
    default:
        return static_cast<Tavo::ErrorStatus>(m_status);
    }
}

void KtAxDocLock::initialize()
{
    m_status = Tavo::eNotApplicable;
    m_pDocument = nullptr;
    m_pPreviousDocument = nullptr;
    m_activationDisabled = false;
}
