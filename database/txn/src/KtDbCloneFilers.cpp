// The deep clone and wblock clone filers and the id-translation filer.

#include "KtDbDeepCloneFiler.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbFilerForwarding.h"
#include "KtDbIdMapping.h"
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
KTRX_DEFINE_CLASS(KtDbBlob, KtDbDwgCopyFiler, L"AcDbBlob", L"AcDbDwgCopyFiler", 0, 0, 0, nullptr,
                  nullptr, nullptr)

// The implementations of the clone filers.

KtDbImpDeepCloneFiler::KtDbImpDeepCloneFiler()
    : m_pOwnMapping(new KtDbIdMapping), m_pMapping(m_pOwnMapping)
{}

KtDbImpDeepCloneFiler::~KtDbImpDeepCloneFiler()
{
    delete m_pOwnMapping;
}

void KtDbImpDeepCloneFiler::setIdMapping(KtDbIdMapping *mapping)
{
    m_pMapping = mapping ? mapping : m_pOwnMapping;
}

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

Tavo::ErrorStatus KtDbWblockCloneFilerImp::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    return KtDbImpDeepCloneFiler::writeHardOwnershipId(id);
}

Tavo::ErrorStatus KtDbWblockCloneFilerImp::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    return KtDbImpDeepCloneFiler::writeSoftOwnershipId(id);
}

Tavo::ErrorStatus KtDbWblockCloneFilerImp::addReferences(KtDbIdRefQueue &queue)
{
    return KtDbImpDeepCloneFiler::addReferences(queue);
}

bool KtDbWblockCloneFilerImp::usesReferences() const
{
    return true;
}

int KtDbWblockCloneFilerImp::defaultProcessReferences(KtDbIdMapping &)
{
    return 0;
}

void KtDbWblockCloneFilerImp::setIdIsOwnerXlated(const KtDbObjectId &) {}

// The deep clone filer: every operation goes to the implementation.

KtDbDeepCloneFiler::KtDbDeepCloneFiler()
{
    setImp(new KtDbImpDeepCloneFiler);
}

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
    if (m_pImp)
        m_pImp->setSelf(this);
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

bool KtDbXlateFilerImp::usesReferences() const
{
    return false;
}

#define KTDB_XLATE_ID_OPERATIONS(Kind)                                                             \
    Tavo::ErrorStatus KtDbXlateFilerImp::read##Kind(KtDb##Kind *id)                                \
    {                                                                                              \
        return KtDbDwgCopyFiler::read##Kind(id);                                                   \
    }                                                                                              \
    Tavo::ErrorStatus KtDbXlateFilerImp::write##Kind(const KtDb##Kind &id)                         \
    {                                                                                              \
        return KtDbDwgCopyFiler::write##Kind(id);                                                  \
    }
KTDB_XLATE_ID_OPERATIONS(HardOwnershipId)
KTDB_XLATE_ID_OPERATIONS(SoftOwnershipId)
KTDB_XLATE_ID_OPERATIONS(HardPointerId)
KTDB_XLATE_ID_OPERATIONS(SoftPointerId)
#undef KTDB_XLATE_ID_OPERATIONS

Tavo::ErrorStatus KtDbXlateFilerImp::readTranslated(KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbXlateFilerImp::writeTranslated(const KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}

void KtDbXlateFilerImp::translateObjectIds(KtDbObject *) {}

void KtDbXlateFilerImp::translateIds(KtDbIdMapping &idMap)
{
    m_pMapping = &idMap;
}

// The blob.

KtDbBlob::KtDbBlob(int size) : KtDbDwgCopyFiler(size, size) {}

bool KtDbBlob::isEof() const
{
    return true;
}

int KtDbBlob::length() const
{
    return 0;
}

Tavo::ErrorStatus KtDbBlob::rdPoints3d(KtGePoint3d *, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlob::wrPoints3d(const KtGePoint3d *, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlob::rdPoints2d(KtGePoint2d *, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlob::wrPoints2d(const KtGePoint2d *, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlob::rdDoubles(double *, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlob::wrDoubles(const double *, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlob::rdObjectIds(KtDbObjectId *, int)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbBlob::rdObjectId()
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbBlob::wrObjectId(const KtDbObjectId &)
{
    return Tavo::eNotImplementedYet;
}
