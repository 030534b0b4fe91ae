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

KtDbFilerController *KtDbPurgeFiler::controller() const
{
    return m_pController;
}

Tavo::ErrorStatus KtDbPurgeFiler::writeHardPointerId(const KtDbHardPointerId &id)
{
    (void)addAReference(id, KtDb::kHardPointerRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    (void)addAReference(id, KtDb::kHardOwnershipRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    (void)addAReference(id, KtDb::kSoftOwnershipRef);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::addReferences(KtDbIdRefQueue &queue)
{
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (queue.dequeue(id, type) == Tavo::eOk)
        (void)addAReference(id, type);
    return Tavo::eOk;
}

namespace {
// The stub at the end of id's redirection chain; null for the null id.
KtDbObjectId purgeRedirectedEnd(const KtDbObjectId &id)
{
    KtDbStub *stub = id;
    return stub ? KtDbObjectId(stub->resolved()) : KtDbObjectId();
}
} // namespace

Tavo::ErrorStatus KtDbPurgeFiler::addAReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (id.isErased())
        return Tavo::eInvalidObjectId;
    if (m_pController == nullptr)
        return Tavo::eOk;
    KtDbStub *stub = id;
    if (!stub->isSet(KtDbStub::kRedirected)) {
        m_pController->addReference(id, type);
        if (type == KtDb::kHardOwnershipRef)
            stub->setBits(KtDbStub::kHardReferenced);
        return Tavo::eOk;
    }
    if (type == KtDb::kHardPointerRef) {
        const KtDbObjectId end = purgeRedirectedEnd(id);
        if (end.originalDatabase() == m_pController->database())
            m_pController->addReference(end, KtDb::kHardPointerRef);
    } else if ((type == KtDb::kSoftOwnershipRef || type == KtDb::kHardOwnershipRef)
               && id.isValid()) {
        m_pController->appendReference(id, type);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPurgeFiler::referenceId(const KtDbObjectId &id)
{
    KtDbObjectId current = id;
    // A chain that came back to a stub already passed would never end.
    for (int guard = 0; !current.isNull() && guard < 64; ++guard) {
        for (int i = 0; i < m_ids.length(); ++i) {
            if (m_ids[i] == current) {
                m_ids.removeAt(i);
                break;
            }
        }
        KtDbStub *stub = current;
        if (!stub->isSet(KtDbStub::kRedirected)) {
            purgeMarkReferenced(current);
            break;
        }
        current = KtDbObjectId(static_cast<KtDbStub *>(stub->pointer()));
    }
    return Tavo::eOk;
}

// The counting filer.

KtDbCountFiler::KtDbCountFiler(std::map<KtDbObjectId, unsigned int *> counters,
                               KtDbPurgeController *controller)
    : KtDbPurgeFiler(m_none, controller), m_counters(std::move(counters))
{}

void KtDbCountFiler::count(const KtDbObjectId &id)
{
    const auto it = m_counters.find(id);
    if (it != m_counters.end() && it->second != nullptr)
        ++*it->second;
}

Tavo::ErrorStatus KtDbCountFiler::addAReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (id.isErased())
        return Tavo::eInvalidObjectId;
    KtDbPurgeController *walk = purgeController();
    if (walk == nullptr)
        return Tavo::eOk;
    if (id.originalDatabase() == walk->database()) {
        walk->addReference(id, type);
        if (type == KtDb::kHardPointerRef || type == KtDb::kHardOwnershipRef)
            count(id);
        return Tavo::eOk;
    }
    switch (type) {
    case KtDb::kSoftOwnershipRef:
        if (id.isValid())
            walk->appendReference(id, type);
        return Tavo::eOk;
    case KtDb::kHardOwnershipRef:
        if (id.isValid())
            walk->appendReference(id, type);
        [[fallthrough]];
    case KtDb::kHardPointerRef: {
        const KtDbObjectId end = purgeRedirectedEnd(id);
        if (end.originalDatabase() == walk->database())
            count(end);
        return Tavo::eOk;
    }
    default:
        return Tavo::eOk;
    }
}

// The reference counting filer nothing makes.

KtDbRefCountFiler::KtDbRefCountFiler() : KtDbOwnerFiler(m_null) {}

Tavo::ErrorStatus KtDbRefCountFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRefCountFiler::writeHardPointerId(const KtDbHardPointerId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRefCountFiler::addReferences(KtDbIdRefQueue &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRefCountFiler::referenceId(const KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

// The walk.

Tavo::ErrorStatus KtDbPurgeController::purge(KtDbDatabase *db, KtDbPurgeFiler *filer)
{
    if (db == nullptr)
        return Tavo::eNoDatabase;
    if (filer == nullptr)
        return Tavo::eInvalidInput;
    setDatabase(db);
    clearOwnershipCheckFlags(db);
    KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    if (imp != nullptr)
        (void)imp->headerVar().pvdwgOut(filer);
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (takeReference(id, type)) {
        if (id.isNull())
            break;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || object == nullptr)
            continue;
        (void)object->dwgOut(filer);
        (void)object->close();
    }
    return Tavo::eOk;
}
