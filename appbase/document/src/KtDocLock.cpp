// Document locks and the reactor that hands their events to the document manager.

#include "KtDocLock.h"

#include "KtApDocImpManager.h"
#include "KtApImpDocument.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSInfo.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoGlobalVars.h"

namespace {

// The open state of an object is a 12-bit field; a count of 1 to 3 means readers hold it.
constexpr std::uint32_t kDocLockOpenShift = 16;
// The mask is moved down to bit 0, so it must be applied after the state has been shifted by the
// same amount.
constexpr std::uint32_t kDocLockOpenField = KtDbImpObject::kOpenBits >> kDocLockOpenShift;

// The object in memory a stub stands for, without paging anything in: null for an object still
// in the file and for a stub that forwards to another (whose own entry names the object).
const KtDbObject *docLockObjectInMemory(const KtDbStub *stub)
{
    if (!stub->pointer() || stub->isSet(KtDbStub::kStillInFile | KtDbStub::kRedirected))
        return nullptr;
    // The pointer of a space stub leads to a KtDbSpaceStub record and not to the object, so one
    // more step is needed. Casting it directly would treat the record as an object.
    if (stub->isSet(KtDbStub::kSpaceStub))
        return static_cast<const KtDbSpaceStub *>(stub->pointer())->m_pObject;
    return static_cast<const KtDbObject *>(stub->pointer());
}

// Walks the whole handle table and stops at the first object held by readers. A database without a
// handle table counts as having none.
bool docLockHasOpenObject(const KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    const KtDbHandleTable *table = imp ? imp->handleTable() : nullptr;
    if (!table)
        return false;
    KtDbStubTableIterator walk(table);
    for (const KtDbStub *stub = walk.stub(); stub; stub = walk.next()) {
        const KtDbImpObject *object =
                KtDbSystemInternals::getImpObject(docLockObjectInMemory(stub));
        // Stubs without an object in memory are passed over. Their objects are not loaded, so the
        // check itself brings nothing in from the file.
        if (!object)
            continue;
        // For example, a state of 0x00020000 shifted right by 16 gives 2, which means that readers
        // hold the object.
        const std::uint32_t count = (object->state() >> kDocLockOpenShift) & kDocLockOpenField;
        if (count >= 1 && count <= 3)
            return true;
    }
    return false;
}

// Can be null while there is no manager, so the reactor methods test the result before each use.
KtApDocImpManager *docLockManager()
{
    return KtApDocImpManager::s_SingleInstance;
}

} // namespace

// The creating context is recorded as the last one to unlock, so its first lock does not trigger
// the check for open objects in beginLocked.
KtDocLockImp::KtDocLockImp(KtApDocument *document)
    : m_pDocument(document),
      m_pLastUnlockContext(curContext()),
      m_pDatabases(new KtArray<KtDbDatabase *>(0, 8))
{}

KtDocLockImp::~KtDocLockImp()
{
    // Only the list is owned. The databases in it belong to others and are left alone.
    delete m_pDatabases;
}

Tavo::ErrorStatus KtDocLockImp::beginLocked(int mode, const wchar_t *cmdName, bool force)
{
    // A context that takes over a document nobody holds must not find objects that the context
    // before it left open.
    if (!force && curContext() != m_pLastUnlockContext && docLockMode(false) == KtAp::kLockNotLocked
        && curContextDocLockMode(false) == KtAp::kLockNotLocked) {
        const Tavo::ErrorStatus es = innerCheckDbObjectAccessible();
        if (es != Tavo::eOk)
            return es;
    }
    return KtDbLockImp::beginLocked(mode, cmdName, force);
}

// Releases through the base class first, so that the mode tested below is the one after the
// release. If the document is still locked, as after the inner of two nested locks, a pending UCS
// waits for a later release. The status returned is that of the release alone.
Tavo::ErrorStatus KtDocLockImp::endLocked()
{
    const Tavo::ErrorStatus es = KtDbLockImp::endLocked();
    // Remembered for beginLocked, which compares it with the next context that wants the lock.
    m_pLastUnlockContext = curContext();
    if (docLockMode(true) == KtAp::kLockNotLocked) {
        TavoGlobalVars *globals = tavoGetGlobalVars();
        if (const KtDbUCSInfo *pending = globals ? globals->ucsToApply() : nullptr) {
            // The copy outlives whatever applying it does to the pending one.
            const KtDbUCSInfo ucs = *pending;
            applyUCS(ucs, false);
            // Cleared after use, so that the next release does not apply the same UCS again.
            globals->setUcsToApply(nullptr);
        }
    }
    return es;
}

// Null and databases already listed are ignored. Each database therefore appears once, and a
// single detachDatabase removes it however often it was attached.
void KtDocLockImp::attachDatabase(KtDbDatabase *db)
{
    if (!db)
        return;
    int at = 0;
    if (!m_pDatabases->find(db, at))
        m_pDatabases->append(db);
}

void KtDocLockImp::detachDatabase(KtDbDatabase *db)
{
    int at = 0;
    if (m_pDatabases->find(db, at))
        m_pDatabases->removeAt(at);
}

// One database with an object held by readers is enough to refuse. With no databases attached the
// result is eOk.
Tavo::ErrorStatus KtDocLockImp::innerCheckDbObjectAccessible() const
{
    for (const KtDbDatabase *db : *m_pDatabases)
        if (db && docLockHasOpenObject(db))
            return Tavo::eDatabaseObjectsOpen;
    return Tavo::eOk;
}

bool KtDocLockImp::ignoreDoNothingCommand(TavoUndoController *) const
{
    return false;
}

// The implementation object goes to the base class, which stores it. The casts in getImp and
// getConstImp rely on it being a KtDocLockImp, so a constructor that passed another type would
// break them.
KtDocLock::KtDocLock(KtApDocument *document) : KtDbLock(new KtDocLockImp(document)) {}

KtDocLock::~KtDocLock() = default;

Tavo::ErrorStatus KtDocLock::beginLocked(int mode, const wchar_t *cmdName, bool force)
{
    return getImp()->beginLocked(mode, cmdName, force);
}

Tavo::ErrorStatus KtDocLock::endLocked()
{
    return getImp()->endLocked();
}

KtApDocument *KtDocLock::ownerDoc() const
{
    return getConstImp()->document();
}

KtDocLockImp *KtDocLock::getImp()
{
    return static_cast<KtDocLockImp *>(KtDbLock::getImp());
}

const KtDocLockImp *KtDocLock::getConstImp() const
{
    return static_cast<const KtDocLockImp *>(KtDbLock::getConstImp());
}

void KtDocLock::attachDatabase(KtDbDatabase *db)
{
    getImp()->attachDatabase(db);
}

void KtDocLock::detachDatabase(KtDbDatabase *db)
{
    getImp()->detachDatabase(db);
}

KtDocLockReactor::KtDocLockReactor(KtApDocument *document) : m_pDocument(document) {}

KtDocLockReactor::~KtDocLockReactor() = default;

void KtDocLockReactor::lockModeWillChange(int oldMode, int newMode, int docMode,
                                          const wchar_t *cmdName)
{
    // The lock reports its modes as plain integers, and they become the manager's enumeration
    // here. Without a manager the event is dropped.
    if (KtApDocImpManager *manager = docLockManager())
        manager->notifyDocumentLockModeWillChange(m_pDocument, KtAp::DocLockMode(oldMode),
                                                  KtAp::DocLockMode(newMode),
                                                  KtAp::DocLockMode(docMode), cmdName);
}

void KtDocLockReactor::lockModeChangeVetoed(const wchar_t *cmdName)
{
    if (KtApDocImpManager *manager = docLockManager())
        manager->notifyDocumentLockModeChangeVetoed(m_pDocument, cmdName);
}

Tavo::ErrorStatus KtDocLockReactor::lockModeChanged(int oldMode, int newMode, int docMode,
                                                    const wchar_t *cmdName)
{
    KtApDocImpManager *manager = docLockManager();
    // With no manager to ask, the change counts as accepted. Otherwise the manager's status goes
    // back to the caller, so a refusal is not lost.
    if (!manager)
        return Tavo::eOk;
    return manager->notifyDocumentLockModeChanged(m_pDocument, KtAp::DocLockMode(oldMode),
                                                  KtAp::DocLockMode(newMode),
                                                  KtAp::DocLockMode(docMode), cmdName);
}

// Null when the active document has no implementation object, so callers must test the result
// before locking.
KtDocLock *getCurDocLock()
{
    KtApImpDocument *doc = KtApImpDocument::getImpl(GetTavoAppCtxActiveKtApDocument());
    return doc ? doc->docLock() : nullptr;
}

KtDocLock *getDocLockByDb(const KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db);
    // The database may carry a lock of another kind or none at all. The dynamic cast turns both
    // cases into null, where a static cast would return a wrong pointer.
    return imp ? dynamic_cast<KtDocLock *>(imp->lock()) : nullptr;
}
