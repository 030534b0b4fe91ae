// Purging: the filer that takes the references and the controller that runs the walk.

#include "KtDbPurgeFiler.h"

#include "KtDbDatabase.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbStub.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtString.h"

#include <set>
#include <utility>

KTRX_DEFINE_CLASS(KtDbOwnerFiler, KtDbDwgFiler, L"KtDbOwnerFiler", L"AcDbDwgFiler", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbPurgeFiler, KtDbOwnerFiler, L"KtDbPurgeFiler", L"KtDbOwnerFiler", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace {
void purgeMarkReferenced(const KtDbObjectId &id)
{
    KtDbStub *stub = id;
    if (stub != nullptr && id.isValid())
        stub->setBits(KtDbStub::kHardReferenced);
}
} // namespace

// The discarding filer.

#define KTDB_NULL_FILER_DISCARD(name, type) KTDB_FILER_DISCARD(KtDbNULLDwgFiler, name, type)
KTDB_FILER_REFERENCE_READS(KTDB_NULL_FILER_DISCARD)
KTDB_FILER_VALUE_OPERATIONS(KTDB_NULL_FILER_DISCARD)
#undef KTDB_NULL_FILER_DISCARD

Tavo::ErrorStatus KtDbNULLDwgFiler::writeHardOwnershipId(const KtDbHardOwnershipId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbNULLDwgFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbNULLDwgFiler::writeHardPointerId(const KtDbHardPointerId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbNULLDwgFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbNULLDwgFiler::readBytes(void *, unsigned int)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbNULLDwgFiler::writeBytes(const void *, unsigned int)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbNULLDwgFiler::seek(int, int)
{
    return Tavo::eOk;
}

// The owner filer.

KtDbOwnerFiler::KtDbOwnerFiler(KtDbDwgFiler &inner) : m_inner(inner) {}

#define KTDB_OWNER_FILER_FORWARD(name, type) KTDB_FILER_FORWARD(KtDbOwnerFiler, m_inner, name, type)
KTDB_FILER_REFERENCE_READS(KTDB_OWNER_FILER_FORWARD)
KTDB_FILER_VALUE_OPERATIONS(KTDB_OWNER_FILER_FORWARD)
#undef KTDB_OWNER_FILER_FORWARD

Tavo::ErrorStatus KtDbOwnerFiler::filerStatus() const
{
    return m_inner.filerStatus();
}

int KtDbOwnerFiler::filerType() const
{
    return m_inner.filerType();
}

void KtDbOwnerFiler::setFilerStatus(Tavo::ErrorStatus status)
{
    m_inner.setFilerStatus(status);
}

void KtDbOwnerFiler::resetFilerStatus()
{
    m_inner.resetFilerStatus();
}

Tavo::ErrorStatus KtDbOwnerFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                             KtDb::MaintenanceReleaseVersion &release) const
{
    return m_inner.dwgVersion(version, release);
}

Tavo::ErrorStatus KtDbOwnerFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    const Tavo::ErrorStatus es = m_inner.writeHardOwnershipId(id);
    if (es != Tavo::eOk)
        return es;
    return m_queue.enqueue(id, KtDb::kHardOwnershipRef);
}

Tavo::ErrorStatus KtDbOwnerFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    const Tavo::ErrorStatus es = m_inner.writeSoftOwnershipId(id);
    if (es != Tavo::eOk)
        return es;
    return m_queue.enqueue(id, KtDb::kSoftOwnershipRef);
}

Tavo::ErrorStatus KtDbOwnerFiler::writeHardPointerId(const KtDbHardPointerId &id)
{
    return m_inner.writeHardPointerId(id);
}

Tavo::ErrorStatus KtDbOwnerFiler::writeSoftPointerId(const KtDbSoftPointerId &id)
{
    return m_inner.writeSoftPointerId(id);
}

Tavo::ErrorStatus KtDbOwnerFiler::readBytes(void *bytes, unsigned int count)
{
    return m_inner.readBytes(bytes, count);
}

Tavo::ErrorStatus KtDbOwnerFiler::writeBytes(const void *bytes, unsigned int count)
{
    return m_inner.writeBytes(bytes, count);
}

Tavo::ErrorStatus KtDbOwnerFiler::seek(int offset, int method)
{
    return m_inner.seek(offset, method);
}

long long KtDbOwnerFiler::tell() const
{
    return m_inner.tell();
}

Tavo::ErrorStatus KtDbOwnerFiler::addReferences(KtDbIdRefQueue &queue)
{
    return m_queue.enqueue(queue);
}

bool KtDbOwnerFiler::usesReferences() const
{
    return true;
}

KtDbAuditInfo *KtDbOwnerFiler::getAuditInfo() const
{
    return m_inner.getAuditInfo();
}

KtDbFilerController *KtDbOwnerFiler::controller() const
{
    return m_inner.controller();
}

namespace {
// The next entry of queue whose kind is one of the two; false once it runs empty.
bool ownerTakeNext(KtDbIdRefQueue &queue, KtDbObjectId &id, KtDb::ReferenceType first,
                   KtDb::ReferenceType second)
{
    KtDbObjectId next;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (queue.dequeue(next, type) == Tavo::eOk) {
        if (type == first || type == second) {
            id = next;
            return true;
        }
    }
    return false;
}
} // namespace

bool KtDbOwnerFiler::getNextOwnedObject(KtDbObjectId &id)
{
    return ownerTakeNext(m_queue, id, KtDb::kSoftOwnershipRef, KtDb::kHardOwnershipRef);
}

bool KtDbOwnerFiler::moreOwnedObjects() const
{
    return false;
}

bool KtDbOwnerFiler::getNextHardObject(KtDbObjectId &id)
{
    return ownerTakeNext(m_queue, id, KtDb::kHardPointerRef, KtDb::kHardOwnershipRef);
}

bool KtDbOwnerFiler::moreHardObjects() const
{
    return false;
}

// The purge filer.

KtDbPurgeFiler::KtDbPurgeFiler(KtArray<KtDbObjectId> &ids, KtDbPurgeController *controller)
    : KtDbOwnerFiler(m_null), m_ids(ids), m_pController(controller)
{}

Tavo::ErrorStatus KtDbPurgeFiler::addReferences(KtDbIdRefQueue &queue)
{
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (queue.dequeue(id, type) == Tavo::eOk)
        (void)addAReference(id, type);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::addAReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    switch (type) {
    case KtDb::kHardPointerRef:
        return writeHardPointerId(KtDbHardPointerId(id));
    case KtDb::kSoftOwnershipRef:
        return writeSoftOwnershipId(KtDbSoftOwnershipId(id));
    case KtDb::kHardOwnershipRef:
        return writeHardOwnershipId(KtDbHardOwnershipId(id));
    default:
        return Tavo::eOk;
    }
}

Tavo::ErrorStatus KtDbPurgeFiler::writeHardPointerId(const KtDbHardPointerId &id)
{
    if (id.isNull())
        return Tavo::eOk;
    for (int i = m_ids.length() - 1; i >= 0; --i) {
        if (m_ids[i] == id)
            m_ids.removeAt(i);
    }
    purgeMarkReferenced(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    if (id.isNull())
        return Tavo::eOk;
    purgeMarkReferenced(id);
    m_owned.push_back(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    if (!id.isNull())
        m_owned.push_back(id);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eOk;
}

bool KtDbPurgeFiler::getNextOwnedObject(KtDbObjectId &id)
{
    if (m_owned.empty())
        return false;
    id = m_owned.front();
    m_owned.pop_front();
    return true;
}

KtDbCountFiler::KtDbCountFiler(std::map<KtDbObjectId, unsigned int *> counters,
                               KtDbPurgeController *controller)
    : KtDbPurgeFiler(m_none, controller), m_counters(std::move(counters))
{}

Tavo::ErrorStatus KtDbCountFiler::writeHardPointerId(const KtDbHardPointerId &id)
{
    const auto it = m_counters.find(id);
    if (it != m_counters.end())
        ++*it->second;
    return Tavo::eOk;
}

void KtDbPurgeController::clearReferencedMarks(KtDbDatabase *db)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (imp == nullptr || imp->handleTable() == nullptr)
        return;
    KtDbStubTableIterator it(imp->handleTable());
    for (KtDbStub *stub = it.stub(); stub; stub = it.next())
        stub->clearBits(KtDbStub::kHardReferenced);
}

Tavo::ErrorStatus KtDbPurgeController::writeHeader(KtDbDatabase *db, KtDbPurgeFiler *filer)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    const KtDbHeaderVar *header = imp ? &imp->headerVar() : nullptr;
    if (header == nullptr || filer == nullptr)
        return Tavo::eOk;
    return header->pvdwgOut(filer);
}

Tavo::ErrorStatus KtDbPurgeController::writeObject(KtDbObjectId id, KtDbPurgeFiler *)
{
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    return object->close();
}

Tavo::ErrorStatus KtDbPurgeController::purge(KtDbDatabase *db, KtDbPurgeFiler *filer)
{
    if (db == nullptr)
        return Tavo::eNoDatabase;
    clearReferencedMarks(db);
    (void)writeHeader(db, filer);
    // Each owned object is visited once, however often it is owned.
    std::set<KtDbStub *> visited;
    KtDbObjectId id;
    while (filer->getNextOwnedObject(id)) {
        KtDbStub *stub = id;
        if (stub == nullptr || !id.isValid() || stub->isSet(KtDbStub::kStillInFile))
            continue;
        if (!visited.insert(stub).second)
            continue;
        (void)writeObject(id, filer);
    }
    return Tavo::eOk;
}
