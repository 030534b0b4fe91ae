// The filers that file nothing: the id filer and the audit filer.

#include "KtDbIdFiler.h"

#include "KtDbFilerController.h"
#include "KtDbFilerForwarding.h"
#include "KtDbIdRefQueue.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtString.h"

KtDbIdFiler::KtDbIdFiler() = default;

KtDbIdFiler::~KtDbIdFiler() = default;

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
    if (filerController == nullptr)
        return Tavo::eOk;
    // Read through a copy: the caller's queue keeps its entries.
    KtDbIdRefQueue pending(KtDbIdRefQueue::kPaged);
    (void)pending.enqueue(queue);
    KtDbObjectId id;
    KtDb::ReferenceType type = KtDb::kSoftPointerRef;
    while (pending.dequeue(id, type) == Tavo::eOk) {
        if (type & 2)
            filerController->addReference(id, type);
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

long long KtDbIdFiler::tell() const
{
    return 0;
}

KtDbFilerController *KtDbIdFiler::controller() const
{
    return m_pController ? m_pController : KtDbDwgFiler::controller();
}

KtDbAuditFiler::KtDbAuditFiler() = default;

KtDbAuditFiler::~KtDbAuditFiler() = default;

Tavo::ErrorStatus KtDbAuditFiler::writeHardOwnershipId(const KtDbHardOwnershipId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditFiler::writeHardPointerId(const KtDbHardPointerId &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAuditFiler::writeSoftPointerId(const KtDbSoftPointerId &)
{
    return Tavo::eOk;
}
