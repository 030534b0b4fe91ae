// Transactions: handing out objects, ending, aborting with the rollback of every level.

#include "KtDbTransactionManagerImp.h"

#include "KtDbDatabase.h"
#include "KtDbDimension.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbExUtil.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLock.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndoController.h"
#include "KtGsModel.h"
#include "KtRxClass.h"

#include <algorithm>

/// The transaction marks of an object, which only the object model and the transactions touch.
class KtDbTransactionMarks
{
public:
    static constexpr std::uint32_t kResident = KtDbImpObject::kTransactionResident;
    static constexpr std::uint32_t kWriteAgain = KtDbImpObject::kTransactionWriteAgain;
    static constexpr std::uint32_t kOpenBefore = KtDbImpObject::kTransactionOutside;
    static constexpr std::uint32_t kReadersHeldOver = KtDbImpObject::kTransactionCountReads;
    static constexpr std::uint32_t kInsideRead = KtDbImpObject::kTransactionRead;

    static KtDbImpObject *imp(KtDbObject *object)
    {
        return KtDbSystemInternals::getImpObject(object);
    }

    static std::uint32_t state(KtDbObject *object) { return imp(object)->state(); }

    static bool has(KtDbObject *object, std::uint32_t bits) { return (state(object) & bits) != 0; }

    static void set(KtDbObject *object, std::uint32_t bits) { imp(object)->setStateBits(bits); }

    static void clear(KtDbObject *object, std::uint32_t bits) { imp(object)->clearStateBits(bits); }

    static KtDbStub *stub(KtDbObject *object)
    {
        return static_cast<KtDbStub *>(imp(object)->objectId());
    }

    static int readCount(KtDbObject *object)
    {
        const KtDbStub *own = stub(object);
        return own ? own->readCount() : 0;
    }

    static void setReadCount(KtDbObject *object, int count)
    {
        if (KtDbStub *own = stub(object)) {
            own->clearBits(KtDbStub::kReadCountMask);
            own->setBits(static_cast<std::uint32_t>(count) & KtDbStub::kReadCountMask);
        }
    }

    static bool isOpenForWrite(KtDbObject *object)
    {
        return has(object, KtDbImpObject::kOpenForWrite);
    }

    /// The object's undo recorder, or null.
    static KtDbDwgUndoFiler *recorder(KtDbObject *object)
    {
        KtDbDwgFiler *filer = imp(object)->undoFiler();
        return filer && filer->filerType() == KtDb::kUndoFiler
                       ? static_cast<KtDbDwgUndoFiler *>(filer)
                       : nullptr;
    }

    /// Drops the undo data without filing it; the object records afresh on its next change.
    static void dropUndoData(KtDbObject *object)
    {
        imp(object)->deleteUndoFiler();
        clear(object, KtDbImpObject::kFullUndoWritten | KtDbImpObject::kPartialUndoWritten);
    }
};

namespace {

using Marks = KtDbTransactionMarks;

// The lock of the document the object's database belongs to; null for none.
KtDbLock *txnDocumentLock(const KtDbImpDatabase *db)
{
    return db ? db->lock() : nullptr;
}

} // namespace

// Interfaces.

KtTransaction::~KtTransaction() = default;

KTRX_DEFINE_CLASS(KtTransactionReactor, KtRxObject, L"AcTransactionReactor", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KtTransactionReactor::~KtTransactionReactor() = default;

void KtTransactionReactor::transactionAboutToStart(int &, KtDbTransactionManager *) {}

void KtTransactionReactor::transactionStarted(int &, KtDbTransactionManager *) {}

void KtTransactionReactor::transactionAboutToEnd(int &, KtDbTransactionManager *) {}

void KtTransactionReactor::transactionEnded(int &, KtDbTransactionManager *) {}

void KtTransactionReactor::transactionAboutToAbort(int &, KtDbTransactionManager *) {}

void KtTransactionReactor::transactionAborted(int &, KtDbTransactionManager *) {}

void KtTransactionReactor::endCalledOnOutermostTransaction(int &, KtDbTransactionManager *) {}

void KtTransactionReactor::objectIdSwapped(const KtDbObject *, const KtDbObject *,
                                           KtDbTransactionManager *)
{}

// Notifiers.

void KtDbTransactionNotifier::notify()
{
    // Read the list afresh at every step: a reactor may change it while it is told.
    for (std::size_t i = 0; i < m_reactors.size(); ++i) {
        if (KtTransactionReactor *reactor = m_reactors[i])
            fire(reactor);
    }
}

void KtDbTransactionNotifier1::fire(KtTransactionReactor *reactor)
{
    (reactor->*m_member)(m_count, m_pManager);
}

void KtDbTransactionNotifier2::fire(KtTransactionReactor *reactor)
{
    reactor->objectIdSwapped(m_pObject, m_pOther, m_pManager);
}

// One transaction.

KtDbTransactionImp::KtDbTransactionImp(KtDbTransactionManagerImp *manager) : m_pManager(manager) {}

KtDbTransactionImp::~KtDbTransactionImp()
{
    const int active = m_pManager ? m_pManager->numActiveTransactions() : 0;
    for (const Entry &entry : m_objects) {
        KtDbDwgUndoFiler *recorder = Marks::recorder(entry.object);
        if (recorder && recorder->getNumOfTransactionOffsets() == active)
            recorder->popTransactionOffset();
    }
}

Tavo::ErrorStatus KtDbTransactionImp::checkParamAndStatusForGetObject(KtDbObjectId id,
                                                                      KtDb::OpenMode mode) const
{
    if (id.isNull())
        return Tavo::eNullObjectId;
    KtDbLock *lock = m_pManager ? m_pManager->lock() : nullptr;
    if (mode == KtDb::kForWrite && lock && !lock->isCurContextDocLocked())
        return Tavo::eLockViolation;
    const KtDbImpDatabase *db = KtDbImpDatabase::of(id.database());
    if (!db)
        return Tavo::eNotInDatabase;
    if (txnDocumentLock(db) != lock)
        return Tavo::eNotFromThisDocument;
    if (!m_pManager || m_pManager->topTransaction() != this)
        return Tavo::eNotTopTransaction;
    if (m_pManager->isCommitting())
        return Tavo::eInProcessOfCommitting;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTransactionImp::getObject(KtDbObject *&object, KtDbObjectId id,
                                                KtDb::OpenMode mode, bool openErased)
{
    Tavo::ErrorStatus es = checkParamAndStatusForGetObject(id, mode);
    if (es != Tavo::eOk)
        return es;
    KtDbObject *found = static_cast<KtDbStub *>(id)->object();
    if (!found)
        return Tavo::eInvalidObjectId;

    if (!(Marks::state(found) & KtDbImpObject::kOpenBits)) {
        KtDbObject *opened = nullptr;
        es = ktdbOpenKtDbObject(opened, id, mode, openErased);
        if (es != Tavo::eOk)
            return es;
        Marks::set(opened, Marks::kResident);
        m_objects.push_back({opened, kWasClosed});
        object = opened;
        return Tavo::eOk;
    }
    if (!found->isTransactionResident())
        return takeOpenObject(object, found, id, mode, openErased);
    return takeResidentObject(object, found, id, mode, openErased);
}

namespace {

// Upgrades an object open for read to write. Other readers do not stop a transaction: they are
// held over (counted on the stub) while the transaction writes. wasMany tells whether there were.
Tavo::ErrorStatus txnUpgradeFromRead(KtDbObject *object, bool &wasMany)
{
    wasMany = false;
    Tavo::ErrorStatus es = object->upgradeOpen();
    if (es == Tavo::eHadMultipleReaders) {
        wasMany = true;
        const int readers = Marks::readCount(object);
        Marks::setReadCount(object, 1);
        es = object->upgradeOpen();
        Marks::setReadCount(object, readers);
    } else if (es == Tavo::eOk) {
        Marks::setReadCount(object, 1);
    }
    if (es == Tavo::eOk && Marks::readCount(object) != 0)
        Marks::set(object, Marks::kReadersHeldOver);
    return es;
}

} // namespace

Tavo::ErrorStatus KtDbTransactionImp::takeOpenObject(KtDbObject *&out, KtDbObject *object,
                                                     KtDbObjectId id, KtDb::OpenMode mode,
                                                     bool openErased)
{
    const std::uint32_t state = Marks::state(object);
    unsigned char before = kWasRead;
    if (state & KtDbImpObject::kOpenForWrite)
        before = kWasWrite;
    else if (state & KtDbImpObject::kOpenForNotify)
        before = kWasNotify;
    else if (Marks::readCount(object) > 1)
        before = kWasReadByMany;

    Tavo::ErrorStatus es = Tavo::eOk;
    if (mode == KtDb::kForNotify) {
        KtDbObject *opened = nullptr;
        es = ktdbOpenKtDbObject(opened, id, KtDb::kForNotify, openErased);
        if (es != Tavo::eOk)
            return es;
    } else if (mode == KtDb::kForWrite) {
        if (object->isNotifying()) {
            out = nullptr;
            return Tavo::eWasNotifying;
        }
        if (before == kWasNotify) {
            bool wasWritable = false;
            es = object->upgradeFromNotify(wasWritable);
        } else if (before != kWasWrite) {
            bool wasMany = false;
            es = txnUpgradeFromRead(object, wasMany);
            if (wasMany)
                before = kWasReadByMany;
        }
        if (es != Tavo::eOk)
            return es;
    }
    Marks::set(object, Marks::kResident | Marks::kOpenBefore);
    m_objects.push_back({object, before});
    out = object;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTransactionImp::takeResidentObject(KtDbObject *&out, KtDbObject *object,
                                                         KtDbObjectId id, KtDb::OpenMode mode,
                                                         bool openErased)
{
    if (mode == KtDb::kForRead) {
        out = object;
        return Tavo::eOk;
    }
    if (mode == KtDb::kForNotify) {
        KtDbObject *opened = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenKtDbObject(opened, id, KtDb::kForNotify, openErased);
        if (es != Tavo::eOk)
            return es;
        out = opened;
        return Tavo::eOk;
    }
    if (object->isNotifyEnabled() && object->isNotifying())
        return Tavo::eWasNotifying;
    if (Marks::isOpenForWrite(object)) {
        out = object;
        return Tavo::eOk;
    }
    Tavo::ErrorStatus es = Tavo::eOk;
    if (object->isNotifyEnabled()) {
        // The object model upgrades a resident object in place; a notify upgrade must not.
        Marks::clear(object, Marks::kResident);
        bool wasWritable = false;
        es = object->upgradeFromNotify(wasWritable);
        // The object stays listed here, so it stays resident whether or not the upgrade held.
        Marks::set(object, Marks::kResident);
    } else {
        bool wasMany = false;
        es = txnUpgradeFromRead(object, wasMany);
    }
    if (es != Tavo::eOk)
        return es;
    Marks::set(object, Marks::kWriteAgain);
    out = object;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTransactionImp::markObjectPageable(KtDbObject *)
{
    if (!m_pManager)
        return Tavo::eNullPtr;
    KtDbLock *lock = m_pManager->lock();
    if (!lock || lock->isLockingDisabled())
        return Tavo::eOk;
    void *current = KtDbLockImp::curContext();
    if (m_pLockedContext && current == m_pLockedContext)
        return Tavo::eOk;
    const KtDbLockImp *imp = lock->getConstImp();
    const KtDbLockContext *record = imp ? imp->getCurrentContextLockNode() : nullptr;
    constexpr int kWriteModes = 0x45;
    for (const KtDbLockNode *node = record ? record->head : nullptr; node; node = node->next) {
        if (node->mode & kWriteModes) {
            m_pLockedContext = current;
            return Tavo::eOk;
        }
    }
    return Tavo::eLockViolation;
}

Tavo::ErrorStatus
KtDbTransactionImp::getAllObjects(KtArray<void *, KtArrayMemCopyReallocator<void *>> &objects)
{
    for (const Entry &entry : m_objects)
        objects.append(entry.object);
    return Tavo::eOk;
}

// The manager.

KTRX_DEFINE_CLASS(KtDbTransactionManagerImp, KtDbTransactionManager, L"TRANSACTIONMANAGERIMP",
                  L"AcDbTransactionManager", 0, 0, 0, nullptr, nullptr, nullptr)

KtDbTransactionManagerImp::KtDbTransactionManagerImp(KtDbUndoController *controller)
    : m_pController(controller)
{
    rxInit();
}

KtDbTransactionManagerImp::~KtDbTransactionManagerImp()
{
    // Freed without ending: the objects they list are left as they are.
    for (KtDbTransactionImp *transaction : m_transactions)
        transaction->entries().clear();
    while (!m_transactions.empty()) {
        delete m_transactions.back();
        m_transactions.pop_back();
    }
}

void KtDbTransactionManagerImp::send(void (KtTransactionReactor::*member)(int &,
                                                                          KtDbTransactionManager *),
                                     int count)
{
    KtDbTransactionNotifier1 notifier(m_reactors, this, member, count);
    PvNotifier::send(&notifier);
}

int KtDbTransactionManagerImp::numActiveTransactions()
{
    return static_cast<int>(m_transactions.size());
}

KtTransaction *KtDbTransactionManagerImp::topTransaction()
{
    return m_transactions.empty() ? nullptr : m_transactions.back();
}

KtTransaction *KtDbTransactionManagerImp::startTransaction()
{
    if (isCommitting())
        return nullptr;
    noitfyForStartTransaction();
    auto *transaction = new KtDbTransactionImp(this);
    if (m_transactions.empty() && m_pController)
        m_pController->forceEnableUndo();
    transaction->setUndoOffset(m_pController ? m_pController->getCurOffset() : -1);
    m_transactions.push_back(transaction);
    notifyForFinishTransactionStart();
    return transaction;
}

void KtDbTransactionManagerImp::trimTransactionOffsets(int levels)
{
    for (KtDbTransactionImp *transaction : m_transactions) {
        for (const KtDbTransactionImp::Entry &entry : transaction->entries()) {
            KtDbDwgUndoFiler *recorder = Marks::recorder(entry.object);
            while (recorder && recorder->getNumOfTransactionOffsets() > levels)
                recorder->popTransactionOffset();
        }
    }
}

Tavo::ErrorStatus KtDbTransactionManagerImp::endTransaction()
{
    if (m_transactions.empty())
        return Tavo::eNoActiveTransactions;
    notifyForEndTransaction();
    m_flags |= kEnding;
    const int active = numActiveTransactions();
    KtDbTransactionImp *top = m_transactions.back();
    // The records of the ending level now belong to the level below, which rolls them back with
    // its own; an offset left behind would keep that level from rolling the object back at all.
    trimTransactionOffsets(active - 1);
    if (active == 1) {
        notifyForEndTheFirstTransaction();
        for (const KtDbTransactionImp::Entry &entry : top->entries())
            restoreOpenState(entry);
        top->entries().clear();
        if (m_pController)
            m_pController->decForceEnableUndo();
    } else {
        std::vector<KtDbTransactionImp::Entry> &below = m_transactions[active - 2]->entries();
        below.insert(below.end(), top->entries().begin(), top->entries().end());
        top->entries().clear();
    }
    notifyForFinishTransactionEnd();
    delete top;
    m_transactions.pop_back();
    m_flags &= ~kEnding;
    return Tavo::eOk;
}

void KtDbTransactionManagerImp::restoreOpenState(const KtDbTransactionImp::Entry &entry)
{
    KtDbObject *object = entry.object;
    // The object leaves the transactions first, so that the object model closes and downgrades
    // it as any other object and files its undo data.
    Marks::clear(object, Marks::kWriteAgain | Marks::kResident | Marks::kInsideRead);
    if (entry.stateBefore == KtDbTransactionImp::kWasClosed
        || entry.stateBefore == KtDbTransactionImp::kCreatedInside) {
        Marks::clear(object, Marks::kOpenBefore | Marks::kReadersHeldOver);
        (void)object->close();
        return;
    }
    Marks::clear(object, Marks::kOpenBefore);
    if (!Marks::isOpenForWrite(object)) {
        Marks::clear(object, Marks::kReadersHeldOver);
        return;
    }
    switch (entry.stateBefore) {
    case KtDbTransactionImp::kWasNotify:
        Marks::clear(object, Marks::kReadersHeldOver);
        (void)object->downgradeToNotify(false);
        break;
    case KtDbTransactionImp::kWasRead:
        Marks::setReadCount(object, 0);
        Marks::clear(object, Marks::kReadersHeldOver);
        (void)object->downgradeOpen();
        break;
    case KtDbTransactionImp::kWasReadByMany: {
        const int readers = Marks::readCount(object);
        Marks::setReadCount(object, 0);
        Marks::clear(object, Marks::kReadersHeldOver);
        (void)object->downgradeOpen();
        Marks::setReadCount(object, readers);
        break;
    }
    default:
        // Open for write before: it stays so.
        break;
    }
}

bool KtDbTransactionManagerImp::isObjectNeedRollback(KtDbObject *object)
{
    if (!object || !Marks::isOpenForWrite(object))
        return false;
    KtDbDwgUndoFiler *recorder = Marks::recorder(object);
    if (!recorder || recorder->getNumOfTransactionOffsets() < 1)
        return false;
    const long long position = recorder->tell();
    return position > 0 && position > recorder->getTopTransactionOffset()
           && recorder->getNumOfTransactionOffsets() == numActiveTransactions();
}

Tavo::ErrorStatus KtDbTransactionManagerImp::tryToRollbackObject(KtDbObject *object)
{
    KtDbDwgUndoFiler *recorder = Marks::recorder(object);
    if (!recorder)
        return Tavo::eOk;
    const bool openBefore = Marks::has(object, Marks::kOpenBefore);
    if (recorder->getGeneralOpenOffsetInTransaction() >= recorder->getTopTransactionOffset())
        recorder->setGeneralOpenOffsetInTransaction(-1);
    const int levels = recorder->getNumOfTransactionOffsets();
    const Tavo::ErrorStatus es = object->cancel();
    if (es != Tavo::eOk)
        return es;
    if (openBefore)
        Marks::set(object, Marks::kOpenBefore);
    // One offset comes off per level: the cancel of a resident object takes its top offset off
    // once it has replayed to it, and a second pop would rob the level below of its own.
    recorder = Marks::recorder(object);
    if (recorder && recorder->getNumOfTransactionOffsets() >= levels)
        recorder->popTransactionOffset();
    return Tavo::eOk;
}

void KtDbTransactionManagerImp::dropTransactionState(const KtDbTransactionImp::Entry &entry)
{
    KtDbObject *object = entry.object;
    Marks::clear(object, Marks::kWriteAgain);
    const bool upgradedHere = entry.stateBefore == KtDbTransactionImp::kWasRead
                              || entry.stateBefore == KtDbTransactionImp::kWasReadByMany
                              || entry.stateBefore == KtDbTransactionImp::kWasNotify;
    if (entry.stateBefore == KtDbTransactionImp::kWasClosed
        || entry.stateBefore == KtDbTransactionImp::kCreatedInside) {
        Marks::dropUndoData(object);
        Marks::clear(object, Marks::kResident | Marks::kOpenBefore | Marks::kReadersHeldOver
                                     | Marks::kInsideRead);
        (void)object->close();
        return;
    }
    if (Marks::has(object, Marks::kOpenBefore)) {
        Marks::clear(object, Marks::kOpenBefore | Marks::kResident | Marks::kInsideRead);
        if (Marks::isOpenForWrite(object) && upgradedHere)
            Marks::dropUndoData(object);
        return;
    }
    if (Marks::isOpenForWrite(object) && upgradedHere)
        Marks::dropUndoData(object);
    Marks::clear(object, Marks::kResident | Marks::kReadersHeldOver | Marks::kInsideRead);
    (void)object->close();
}

Tavo::ErrorStatus KtDbTransactionManagerImp::abortTransaction()
{
    if (m_transactions.empty())
        return Tavo::eNoActiveTransactions;
    notifyForAbortTransaction();
    m_flags |= kAborting;
    const int active = numActiveTransactions();
    KtDbTransactionImp *top = m_transactions.back();

    // An object listed below may have been changed at this level too.
    for (auto level = m_transactions.rbegin(); level != m_transactions.rend(); ++level) {
        const std::vector<KtDbTransactionImp::Entry> &entries = (*level)->entries();
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            if (*level == top && entry->stateBefore == KtDbTransactionImp::kCreatedInside)
                continue;
            if (!isObjectNeedRollback(entry->object))
                continue;
            const Tavo::ErrorStatus es = tryToRollbackObject(entry->object);
            if (es != Tavo::eOk) {
                m_flags &= ~kAborting;
                return es;
            }
        }
    }
    trimTransactionOffsets(active - 1);
    for (const KtDbTransactionImp::Entry &entry : top->entries())
        dropTransactionState(entry);
    top->entries().clear();
    if (m_pController)
        (void)m_pController->rollbackToOffset(top->undoOffset());
    delete top;
    m_transactions.pop_back();
    if (m_transactions.empty() && m_pController)
        m_pController->decForceEnableUndo();
    notifyForFinishTransactionAbort();
    m_flags &= ~kAborting;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTransactionManagerImp::getObject(KtDbObject *&object, KtDbObjectId id,
                                                       KtDb::OpenMode mode, bool openErased)
{
    if (m_transactions.empty())
        return Tavo::eNoActiveTransactions;
    return m_transactions.back()->getObject(object, id, mode, openErased);
}

Tavo::ErrorStatus KtDbTransactionManagerImp::getObjectIfLayerLock(KtDbObject *&object,
                                                                  KtDbObjectId id,
                                                                  KtDb::OpenMode mode,
                                                                  bool openErased, bool force)
{
    if (mode != KtDb::kForWrite || !force)
        return getObject(object, id, mode, openErased);
    KtDbObject *read = nullptr;
    Tavo::ErrorStatus es = getObject(read, id, KtDb::kForRead, openErased);
    if (es != Tavo::eOk || !read)
        return Tavo::eNullObjectPointer;
    KtDbImpObject *imp = Marks::imp(read);
    imp->markOpenIgnoreLockedLayer(true);
    es = getObject(object, id, KtDb::kForWrite, openErased);
    imp->markOpenIgnoreLockedLayer(false);
    return es;
}

bool KtDbTransactionManagerImp::isLockViolation() const
{
    return m_pLock && !m_pLock->isCurContextDocLocked();
}

Tavo::ErrorStatus KtDbTransactionManagerImp::addNewlyCreatedDBRObject(KtDbObject *object, bool add)
{
    if (!object)
        return Tavo::eNullObjectPointer;
    if (isLockViolation())
        return Tavo::eLockViolation;
    const KtDbImpDatabase *db = KtDbImpDatabase::of(object->database());
    if (!db)
        return Tavo::eNotInDatabase;
    if (txnDocumentLock(db) != m_pLock)
        return Tavo::eNotFromThisDocument;
    if (!Marks::imp(object)->isNewObject())
        return Tavo::eNotNewlyCreated;

    if (!add) {
        for (auto level = m_transactions.rbegin(); level != m_transactions.rend(); ++level) {
            std::vector<KtDbTransactionImp::Entry> &entries = (*level)->entries();
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [object](const KtDbTransactionImp::Entry &entry) {
                                             return entry.object == object;
                                         }),
                          entries.end());
        }
        Marks::clear(object, Marks::kResident);
        if (KtDbDwgUndoFiler *recorder = Marks::recorder(object))
            recorder->clearTransactionOffsets();
        return Tavo::eOk;
    }

    if (m_transactions.empty())
        return Tavo::eNoActiveTransactions;
    Tavo::ErrorStatus es = object->close();
    if (es != Tavo::eOk)
        return es;
    KtDbObject *reopened = nullptr;
    es = ktdbOpenKtDbObject(reopened, object->objectId(), KtDb::kForWrite, false);
    if (es != Tavo::eOk)
        return es;
    Marks::set(reopened, Marks::kResident);
    m_transactions.back()->entries().push_back({reopened, KtDbTransactionImp::kCreatedInside});
    KtGsModel *model = reopened->database() ? reopened->database()->gsModel() : nullptr;
    if (model) {
        if (KtGiDrawable *drawable = reopened->drawable())
            model->onAdded(drawable, ktdbEfficientOwner(reopened->ownerId()));
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTransactionManagerImp::getAllObjects(
        KtArray<void *, KtArrayMemCopyReallocator<void *>> &objects)
{
    if (m_transactions.empty())
        return Tavo::eNoActiveTransactions;
    for (auto level = m_transactions.rbegin(); level != m_transactions.rend(); ++level) {
        const std::vector<KtDbTransactionImp::Entry> &entries = (*level)->entries();
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
            objects.append(entry->object);
    }
    return Tavo::eOk;
}

void KtDbTransactionManagerImp::addReactor(KtTransactionReactor *reactor)
{
    if (std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void KtDbTransactionManagerImp::removeReactor(KtTransactionReactor *reactor)
{
    auto found = std::find(m_reactors.begin(), m_reactors.end(), reactor);
    if (found != m_reactors.end())
        m_reactors.erase(found);
}

Tavo::ErrorStatus KtDbTransactionManagerImp::markObjectPageable(KtDbObject *)
{
    if (isLockViolation())
        return Tavo::eLockViolation;
    if (m_transactions.empty())
        return Tavo::eNoActiveTransactions;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTransactionManagerImp::queueForGraphicsFlush()
{
    if (isLockViolation())
        return Tavo::eLockViolation;
    Tavo::ErrorStatus result = Tavo::eOk;
    for (auto level = m_transactions.rbegin(); level != m_transactions.rend(); ++level) {
        const std::vector<KtDbTransactionImp::Entry> &entries = (*level)->entries();
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            KtDbEntity *entity = KtDbEntity::cast(entry->object);
            if (!entity || !entity->isWriteEnabled() || !entity->isModified())
                continue;
            auto *imp = static_cast<KtDbEntityImp *>(Marks::imp(entity));
            Tavo::ErrorStatus es = imp->queueForGraphicsFlush();
            if (es != Tavo::eOk)
                result = es;
            // A dimension shows its changes through its block, which is rebuilt now.
            if (auto *dimension = KtDbDimension::cast(entity)) {
                es = dimension->recomputeDimBlock(false);
                if (es != Tavo::eOk)
                    result = es;
            }
        }
    }
    return result;
}

void KtDbTransactionManagerImp::setGraphicsFlush(bool enable)
{
    if (enable)
        m_flags |= kGraphicsFlush;
    else
        m_flags &= ~kGraphicsFlush;
}

void KtDbTransactionManagerImp::noitfyForStartTransaction()
{
    send(&KtTransactionReactor::transactionAboutToStart, numActiveTransactions());
}

void KtDbTransactionManagerImp::notifyForFinishTransactionStart()
{
    send(&KtTransactionReactor::transactionStarted, numActiveTransactions());
}

void KtDbTransactionManagerImp::notifyForEndTransaction()
{
    send(&KtTransactionReactor::transactionAboutToEnd, numActiveTransactions());
}

void KtDbTransactionManagerImp::notifyForFinishTransactionEnd()
{
    send(&KtTransactionReactor::transactionEnded, numActiveTransactions());
}

void KtDbTransactionManagerImp::notifyForAbortTransaction()
{
    send(&KtTransactionReactor::transactionAboutToAbort, numActiveTransactions());
}

void KtDbTransactionManagerImp::notifyForFinishTransactionAbort()
{
    send(&KtTransactionReactor::transactionAborted, numActiveTransactions());
}

void KtDbTransactionManagerImp::notifyForEndTheFirstTransaction()
{
    send(&KtTransactionReactor::endCalledOnOutermostTransaction, numActiveTransactions());
}

void KtDbTransactionManagerImp::notifyForSwapObjectId(const KtDbObject *object,
                                                      const KtDbObject *other)
{
    KtDbTransactionNotifier2 notifier(m_reactors, this, object, other);
    PvNotifier::send(&notifier);
}
