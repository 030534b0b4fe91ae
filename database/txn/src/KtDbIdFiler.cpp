// The filers that file nothing: the id filer and the audit filer.

#include "KtDbIdFiler.h"

#include "KtDbAuditController.h"
#include "KtDbAuditInfo.h"
#include "KtDbFilerController.h"
#include "KtDbFilerForwarding.h"
#include "KtDbFunctions.h"
#include "KtDbIdRefQueue.h"
#include "KtDbObject.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtString.h"
#include "PvDoublyLinkedList.h"

// These filers store no data; they let an object file itself so that the references it writes can
// be acted on. The id filer discards values and hands queued references to its controller. The
// audit filer compares each owned object with the owner being filed, reports mismatches and second
// owners, and keeps removals in a list until applyRemovals runs. The owner update filter passes
// the ids an object owns to updateOwned, along with the owner given for that run.
KtDbIdFiler::KtDbIdFiler() = default;

KtDbIdFiler::~KtDbIdFiler() = default;

// Fits the filer's name into the shared macro, so that the operation lists below can expand it
// with just a method name and a type.
#define KTDB_ID_FILER_DISCARD(name, type) KTDB_FILER_DISCARD(KtDbIdFiler, name, type)
KTDB_FILER_REFERENCE_READS(KTDB_ID_FILER_DISCARD)
KTDB_FILER_VALUE_OPERATIONS(KTDB_ID_FILER_DISCARD)
KTDB_ID_FILER_DISCARD(writeHardOwnershipId, const KtDbHardOwnershipId &)
KTDB_ID_FILER_DISCARD(writeSoftOwnershipId, const KtDbSoftOwnershipId &)
KTDB_ID_FILER_DISCARD(writeHardPointerId, const KtDbHardPointerId &)
KTDB_ID_FILER_DISCARD(writeSoftPointerId, const KtDbSoftPointerId &)
#undef KTDB_ID_FILER_DISCARD

Tavo::ErrorStatus KtDbIdFiler::filerStatus() const
{
    return m_filerStatus;
}

int KtDbIdFiler::filerType() const
{
    return KtDb::kIdFiler;
}

void KtDbIdFiler::setFilerStatus(Tavo::ErrorStatus status)
{
    m_filerStatus = status;
}

// Leaves the status alone: a value given to setFilerStatus stays until the next call to it.
void KtDbIdFiler::resetFilerStatus() {}

Tavo::ErrorStatus KtDbIdFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                          KtDb::MaintenanceReleaseVersion &release) const
{
    version = KtDb::kDwgCurrent;
    release = static_cast<KtDb::MaintenanceReleaseVersion>(1);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbIdFiler::addReferences(KtDbIdRefQueue &queue)
{
    KtDbFilerController *filerController = controller();
    // With a controller the references join its list, from which they can be followed later.
    // Without one there is nowhere to keep them, and the queue is drained so that the caller gets
    // it back empty.
    if (filerController != nullptr) {
        filerController->referenceList().addReference(queue, 2);
        return Tavo::eOk;
    }
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (queue.dequeue(id, type) == Tavo::eOk) {
    }
    return Tavo::eOk;
}

bool KtDbIdFiler::usesReferences() const
{
    return true;
}

Tavo::ErrorStatus KtDbIdFiler::readBytes(void *, unsigned int)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbIdFiler::writeBytes(const void *, unsigned int)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbIdFiler::seek(int, int)
{
    return Tavo::eOk;
}

// Nothing is stored, so there is no position to report; seek accepts any offset for the same
// reason.
long long KtDbIdFiler::tell() const
{
    return 0;
}

KtDbFilerController *KtDbIdFiler::controller() const
{
    // A controller set on this filer wins over the one the base class knows. The result can be
    // null, so callers check it.
    return m_pController ? m_pController : KtDbDwgFiler::controller();
}

KtDbAuditFiler::KtDbAuditFiler() = default;

KtDbAuditFiler::~KtDbAuditFiler() = default;

void KtDbAuditFiler::setAuditController(KtDbAuditController *controller)
{
    // Kept twice: this pointer gives access to queueOwned, while setController makes controller(),
    // and through it getAuditInfo, answer with the same object.
    m_pAuditController = controller;
    setController(controller);
}

KtDbAuditInfo *KtDbAuditFiler::getAuditInfo() const
{
    KtDbFilerController *filerController = controller();
    return filerController ? filerController->getAuditInfo() : nullptr;
}

Tavo::ErrorStatus KtDbAuditFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    ownedReference(id, KtDb::kHardOwnershipRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    ownedReference(id, KtDb::kSoftOwnershipRef);
    return Tavo::eOk;
}

// Pointers say nothing about who owns an object, so this filer passes over them, hard and soft
// alike.
Tavo::ErrorStatus KtDbAuditFiler::writeHardPointerId(const KtDbHardPointerId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditFiler::addReferences(KtDbIdRefQueue &queue)
{
    // Objects handed over in a queue are owned as those written one by one: each is queued
    // and marked once, and a second owner is found the same way.
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (queue.dequeue(id, type) == Tavo::eOk) {
        // Entries without the ownership bit are taken off the queue and dropped, as the pointer
        // writes above do.
        if ((type & 2) != 0)
            ownedReference(id, type);
    }
    return Tavo::eOk;
}

// Handles one id that the current owner claims. The first claim queues the object and checks its
// recorded owner; a later claim by another owner is reported as a duplicate. Null and erased ids
// are ignored.
void KtDbAuditFiler::ownedReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (id.isNull() || id.isErased())
        return;
    // Without an audit controller nobody remembers earlier claims, so the id goes through the
    // plain id filer's path and duplicates are not detected; the recorded owner is still checked.
    if (m_pAuditController == nullptr) {
        KtDbIdRefQueue queue(id, type);
        (void)KtDbIdFiler::addReferences(queue);
        verifyOwner(id);
        return;
    }
    KtDbObjectId firstOwner;
    if (m_pAuditController->queueOwned(id, type, m_currentOwner, firstOwner)) {
        verifyOwner(id);
        return;
    }
    // Queued already by another owner: this one is the second. Its reference goes once the
    // owner has been filed, not while it is filing itself.
    KtDbAuditInfo *info = getAuditInfo();
    if (info == nullptr)
        return;
    info->errorsFound(1);
    KtDbObject *owner = nullptr;
    // The owner is opened just for the message. If that fails, the error is still counted and the
    // removal still noted.
    if (ktdbOpenKtDbObject(owner, m_currentOwner, KtDb::kForRead) == Tavo::eOk) {
        const KtString value = ktdbFormatErrMessage(L"Duplicate ownership of reference %ls",
                                                    ktdbGetObjectHNameI(id).kwszPtr());
        info->printError(owner, value.kwszPtr(), L"Invalid", L"Removed");
        (void)owner->close();
    }
    // Counted as found here but not as fixed: that waits for applyRemovals, which knows whether
    // the removal worked.
    if (info->fixErrors())
        m_removals.push_back({m_currentOwner, id});
}

void KtDbAuditFiler::verifyOwner(const KtDbObjectId &id)
{
    // Owner ids are comparable within one database, so an object of another one is left alone, as
    // is every object while no current owner is set.
    if (m_currentOwner.isNull() || m_currentOwner.database() != id.database())
        return;
    KtDbAuditInfo *info = getAuditInfo();
    if (info == nullptr)
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return;
    const KtDbObjectId recorded = object->ownerId();
    if (recorded == m_currentOwner) {
        (void)object->close();
        return;
    }
    info->errorsFound(1);
    // Stays empty when the current owner cannot be opened; the message is then printed without its
    // name.
    KtString owner;
    KtDbObject *current = nullptr;
    if (ktdbOpenKtDbObject(current, m_currentOwner, KtDb::kForRead) == Tavo::eOk) {
        owner = ktdbGetObjectHName(current);
        (void)current->close();
    }
    const KtString value =
            ktdbFormatErrMessage(L"Owner Id %ls", ktdbGetObjectHNameI(recorded).kwszPtr());
    const KtString action = ktdbFormatErrMessage(L"Set to %ls", owner.kwszPtr());
    info->printError(object, value.kwszPtr(), L"Invalid", action.kwszPtr());
    (void)object->close();
    // The read open has ended by now, since the object is opened again for writing below.
    if (!info->fixErrors())
        return;
    // The object may be open elsewhere (the owner filing itself, say); then it stays unfixed.
    if (ktdbOpenKtDbObject(object, id, KtDb::kForWrite) != Tavo::eOk)
        return;
    object->setOwnerId(m_currentOwner);
    (void)object->close();
    // Reached after the new owner is set. An object that could not be opened for writing thus adds
    // one to the errors found and none to those fixed.
    info->errorsFixed(1);
}

// Carries out the removals noted while owners were being filed. It must run after that filing,
// because each owner is opened for writing here.
void KtDbAuditFiler::applyRemovals()
{
    std::vector<Removal> removals;
    // Taking the list over leaves m_removals empty: removals noted during the loop cannot disturb
    // it, and a second call does not repeat these. They are also dropped when the return below is
    // taken.
    removals.swap(m_removals);
    KtDbAuditInfo *info = getAuditInfo();
    auto remove = KtDbAuditController::steps().removeId;
    if (info == nullptr || remove == nullptr)
        return;
    for (const Removal &removal : removals) {
        KtDbObject *owner = nullptr;
        if (ktdbOpenKtDbObject(owner, removal.owner, KtDb::kForWrite) != Tavo::eOk)
            continue;
        const Tavo::ErrorStatus es = remove(owner, removal.id);
        (void)owner->close();
        // A removal that fails is passed over without a count, and the loop goes on with the next.
        if (es == Tavo::eOk)
            info->errorsFixed(1);
    }
}

KtDbOwnerIdUpdateFilter::KtDbOwnerIdUpdateFilter(KtDbDatabase *db) : m_pDatabase(db) {}

Tavo::ErrorStatus KtDbOwnerIdUpdateFilter::updateSubObjectsIds(const KtDbObject *object,
                                                               const KtDbObjectId &owner)
{
    if (object == nullptr)
        return Tavo::eNullObjectPointer;
    // Set before the filing starts, because dwgOutFields comes back through the write methods
    // below, and updateOwned takes the owner from this field.
    m_ownerId = owner;
    return object->dwgOutFields(this);
}

void KtDbOwnerIdUpdateFilter::updateOwned(const KtDbObjectId &id)
{
    // Ids for which objectLeftOnDisk is false are skipped, so their recorded owner is not touched
    // here.
    if (id.isNull() || !id.objectLeftOnDisk())
        return;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || object == nullptr)
        return;
    object->setOwnerId(m_ownerId);
    (void)object->close();
}

Tavo::ErrorStatus KtDbOwnerIdUpdateFilter::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    updateOwned(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOwnerIdUpdateFilter::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    updateOwned(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOwnerIdUpdateFilter::writeHardPointerId(const KtDbHardPointerId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOwnerIdUpdateFilter::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbOwnerIdUpdateFilter::addReferences(KtDbIdRefQueue &queue)
{
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    // Empties the queue; pointer references leave it without effect.
    while (queue.dequeue(id, type) == Tavo::eOk)
        addReference(id, type);
    return Tavo::eOk;
}

void KtDbOwnerIdUpdateFilter::addReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    // The same choice the write methods make: both kinds of ownership lead to updateOwned,
    // pointers do not.
    if (type == KtDb::kSoftOwnershipRef || type == KtDb::kHardOwnershipRef)
        updateOwned(id);
}
