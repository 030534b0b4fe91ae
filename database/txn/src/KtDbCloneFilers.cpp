// The deep clone and wblock clone filers and the id-translation filer.

#include "KtDbDeepCloneFiler.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbFilerForwarding.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtString.h"

KTRX_DEFINE_CLASS(KtDbDeepCloneFiler, KtDbDwgFiler, L"AcDbDeepCloneFiler", L"AcDbDwgFiler", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbWblockCloneFiler, KtDbDeepCloneFiler, L"AcDbWblockCloneFiler",
                  L"AcDbDeepCloneFiler", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbXlateFilerImp, KtDbDwgCopyFiler, L"KtDbXlateFilerImp", L"AcDbDwgCopyFiler", 0,
                  0, 0, nullptr, nullptr, nullptr)

// The implementations of the clone filers.

KtDbImpDeepCloneFiler::KtDbImpDeepCloneFiler() = default;

int KtDbImpDeepCloneFiler::filerType() const
{
    return KtDb::kDeepCloneFiler;
}

Tavo::ErrorStatus KtDbImpDeepCloneFiler::note(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (id.isNull())
        return filerStatus();
    (void)m_queue.enqueue(id, type);
    return filerStatus();
}

Tavo::ErrorStatus KtDbImpDeepCloneFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    const Tavo::ErrorStatus es = KtDbDwgCopyFiler::writeHardOwnershipId(id);
    if (es != Tavo::eOk)
        return es;
    return note(id, KtDb::kHardOwnershipRef);
}

Tavo::ErrorStatus KtDbImpDeepCloneFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    const Tavo::ErrorStatus es = KtDbDwgCopyFiler::writeSoftOwnershipId(id);
    if (es != Tavo::eOk)
        return es;
    return note(id, KtDb::kSoftOwnershipRef);
}

Tavo::ErrorStatus KtDbImpDeepCloneFiler::addReferences(KtDbIdRefQueue &queue)
{
    return m_queue.enqueue(queue);
}

bool KtDbImpDeepCloneFiler::usesReferences() const
{
    return true;
}

bool KtDbImpDeepCloneFiler::takeNext(KtDbObjectId &id, KtDb::ReferenceType first,
                                     KtDb::ReferenceType second)
{
    KtDbObjectId next;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (m_queue.dequeue(next, type) == Tavo::eOk) {
        if (type == first || type == second) {
            id = next;
            return true;
        }
    }
    return false;
}

bool KtDbImpDeepCloneFiler::getNextOwnedObject(KtDbObjectId &id)
{
    return takeNext(id, KtDb::kSoftOwnershipRef, KtDb::kHardOwnershipRef);
}

bool KtDbImpDeepCloneFiler::moreOwnedObjects() const
{
    return false;
}

int KtDbWblockCloneFilerImp::filerType() const
{
    return KtDb::kWblockCloneFiler;
}

Tavo::ErrorStatus KtDbWblockCloneFilerImp::writeHardPointerId(const KtDbHardPointerId &id)
{
    const Tavo::ErrorStatus es = KtDbDwgCopyFiler::writeHardPointerId(id);
    if (es != Tavo::eOk)
        return es;
    return note(id, KtDb::kHardPointerRef);
}

bool KtDbWblockCloneFilerImp::getNextHardObject(KtDbObjectId &id)
{
    return takeNext(id, KtDb::kHardPointerRef, KtDb::kHardOwnershipRef);
}

bool KtDbWblockCloneFilerImp::moreHardObjects() const
{
    return false;
}

// The deep clone filer: every operation goes to the implementation.

KtDbDeepCloneFiler::KtDbDeepCloneFiler() : m_pImp(new KtDbImpDeepCloneFiler) {}

KtDbDeepCloneFiler::KtDbDeepCloneFiler(KtDbSystemInternals *) {}

KtDbDeepCloneFiler::~KtDbDeepCloneFiler()
{
    delete m_pImp;
}

void KtDbDeepCloneFiler::setImp(KtDbImpDeepCloneFiler *imp)
{
    if (imp != m_pImp)
        delete m_pImp;
    m_pImp = imp;
}

KtDbImpDeepCloneFiler *KtDbSystemInternals::getImpCloneFiler(const KtDbDeepCloneFiler *filer)
{
    return filer ? filer->imp() : nullptr;
}

void KtDbSystemInternals::setImpCloneFiler(KtDbDeepCloneFiler *filer, KtDbImpDeepCloneFiler *imp)
{
    if (filer)
        filer->setImp(imp);
}

#define KTDB_CLONE_FILER_FORWARD(name, type)                                                       \
    KTDB_FILER_FORWARD(KtDbDeepCloneFiler, *m_pImp, name, type)
KTDB_FILER_REFERENCE_READS(KTDB_CLONE_FILER_FORWARD)
KTDB_FILER_VALUE_OPERATIONS(KTDB_CLONE_FILER_FORWARD)
KTDB_CLONE_FILER_FORWARD(writeHardOwnershipId, const KtDbHardOwnershipId &)
KTDB_CLONE_FILER_FORWARD(writeSoftOwnershipId, const KtDbSoftOwnershipId &)
KTDB_CLONE_FILER_FORWARD(writeHardPointerId, const KtDbHardPointerId &)
KTDB_CLONE_FILER_FORWARD(writeSoftPointerId, const KtDbSoftPointerId &)
KTDB_CLONE_FILER_FORWARD(readAddress, void **)
KTDB_CLONE_FILER_FORWARD(writeAddress, const void *)
KTDB_CLONE_FILER_FORWARD(addReferences, KtDbIdRefQueue &)
#undef KTDB_CLONE_FILER_FORWARD

Tavo::ErrorStatus KtDbDeepCloneFiler::filerStatus() const
{
    return m_pImp->filerStatus();
}

int KtDbDeepCloneFiler::filerType() const
{
    return m_pImp->filerType();
}

void KtDbDeepCloneFiler::setFilerStatus(Tavo::ErrorStatus status)
{
    m_pImp->setFilerStatus(status);
}

void KtDbDeepCloneFiler::resetFilerStatus()
{
    m_pImp->resetFilerStatus();
}

Tavo::ErrorStatus KtDbDeepCloneFiler::dwgVersion(KtDb::KtDbDwgVersion &version,
                                                 KtDb::MaintenanceReleaseVersion &release) const
{
    return m_pImp->dwgVersion(version, release);
}

Tavo::ErrorStatus KtDbDeepCloneFiler::readBytes(void *bytes, unsigned int count)
{
    return m_pImp->readBytes(bytes, count);
}

Tavo::ErrorStatus KtDbDeepCloneFiler::writeBytes(const void *bytes, unsigned int count)
{
    return m_pImp->writeBytes(bytes, count);
}

Tavo::ErrorStatus KtDbDeepCloneFiler::seek(int offset, int method)
{
    return m_pImp->seek(offset, method);
}

long long KtDbDeepCloneFiler::tell() const
{
    return m_pImp->tell();
}

bool KtDbDeepCloneFiler::usesReferences() const
{
    return m_pImp->usesReferences();
}

KtDbAuditInfo *KtDbDeepCloneFiler::getAuditInfo() const
{
    return m_pImp->getAuditInfo();
}

KtDbFilerController *KtDbDeepCloneFiler::controller() const
{
    return m_pImp->controller();
}

bool KtDbDeepCloneFiler::getNextOwnedObject(KtDbObjectId &id)
{
    return m_pImp->getNextOwnedObject(id);
}

bool KtDbDeepCloneFiler::moreOwnedObjects() const
{
    return m_pImp->moreOwnedObjects();
}

// The wblock clone filer.

KtDbWblockCloneFiler::KtDbWblockCloneFiler() : KtDbDeepCloneFiler(nullptr)
{
    setImp(new KtDbWblockCloneFilerImp);
}

int KtDbWblockCloneFiler::filerType() const
{
    return imp()->filerType();
}

Tavo::ErrorStatus KtDbWblockCloneFiler::addReferences(KtDbIdRefQueue &queue)
{
    return imp()->addReferences(queue);
}

bool KtDbWblockCloneFiler::usesReferences() const
{
    return imp()->usesReferences();
}

bool KtDbWblockCloneFiler::getNextHardObject(KtDbObjectId &id)
{
    return static_cast<KtDbWblockCloneFilerImp *>(imp())->getNextHardObject(id);
}

bool KtDbWblockCloneFiler::moreHardObjects() const
{
    return static_cast<KtDbWblockCloneFilerImp *>(imp())->moreHardObjects();
}

// The id-translation filer.

KtDbXlateFilerImp::KtDbXlateFilerImp() = default;

KtDbXlateFilerImp::KtDbXlateFilerImp(int initialSize, int growStep)
    : KtDbDwgCopyFiler(initialSize, growStep)
{}

KtDbXlateFilerImp::KtDbXlateFilerImp(KtDbIdMapping *mapping) : m_pMapping(mapping) {}

int KtDbXlateFilerImp::filerType() const
{
    return KtDb::kIdXlateFiler;
}
