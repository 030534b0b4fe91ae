// The deep clone and wblock clone filers and the id-translation filer.

#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbDatabase.h"
#include "KtDbDeepCloneFiler.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbDwgShallowCopyFiler.h"
#include "KtDbEntity.h"
#include "KtDbFilerForwarding.h"
#include "KtDbFunctions.h"
#include "KtDbIdMapping.h"
#include "KtDbIdRefQueue.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeScale3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "KtRxClass.h"
#include "KtString.h"

KTRX_DEFINE_CLASS(KtDbDeepCloneFiler, KtDbDwgFiler, L"AcDbDeepCloneFiler", L"AcDbDwgFiler", 0, 0, 0,
                  makeKtDbDeepCloneFiler, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbWblockCloneFiler, KtDbDeepCloneFiler, L"AcDbWblockCloneFiler",
                  L"AcDbDeepCloneFiler", 0, 0, 0, makeKtDbWblockCloneFiler, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbXlateFilerImp, KtDbDwgCopyFiler, L"KtDbXlateFilerImp", L"AcDbDwgCopyFiler", 0,
                  0, 0, makeKtDbXlateFilerImp, nullptr, nullptr)

KtRxObject *makeKtDbDeepCloneFiler()
{
    return new KtDbDeepCloneFiler;
}

KtRxObject *makeKtDbWblockCloneFiler()
{
    return new KtDbWblockCloneFiler;
}

KtRxObject *makeKtDbXlateFilerImp()
{
    return new KtDbXlateFilerImp;
}
KTRX_DEFINE_CLASS(KtDbBlob, KtDbDwgCopyFiler, L"AcDbBlob", L"AcDbDwgCopyFiler", 0, 0, 0, nullptr,
                  nullptr, nullptr)

namespace {

// The wblock contexts whose hard references are followed into any database.
constexpr int kCloneFilerContextWblock = 3;
constexpr int kCloneFilerContextXrefBind = 9;

} // namespace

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

// A null id is filed but not noted: there is nothing behind it to clone, and the clone walk
// would stop at the failed open.
Tavo::ErrorStatus KtDbImpDeepCloneFiler::note(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    if (id.isNull())
        return Tavo::eOk;
    return m_queue.enqueue(id, type);
}

Tavo::ErrorStatus KtDbImpDeepCloneFiler::writeHardOwnershipId(const KtDbHardOwnershipId &id)
{
    if (filerStatus() != Tavo::eOk)
        return filerStatus();
    const Tavo::ErrorStatus es = KtDbDwgCopyFiler::writeHardOwnershipId(id);
    if (es != Tavo::eOk)
        return es;
    return note(id, KtDb::kHardOwnershipRef);
}

Tavo::ErrorStatus KtDbImpDeepCloneFiler::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    if (filerStatus() != Tavo::eOk)
        return filerStatus();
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
    if (filerStatus() != Tavo::eOk)
        return filerStatus();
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
    const Tavo::ErrorStatus es = KtDbImpDeepCloneFiler::writeHardOwnershipId(id);
    setIdIsOwnerXlated(id);
    return es;
}

Tavo::ErrorStatus KtDbWblockCloneFilerImp::writeSoftOwnershipId(const KtDbSoftOwnershipId &id)
{
    const Tavo::ErrorStatus es = KtDbImpDeepCloneFiler::writeSoftOwnershipId(id);
    setIdIsOwnerXlated(id);
    return es;
}

Tavo::ErrorStatus KtDbWblockCloneFilerImp::addReferences(KtDbIdRefQueue &queue)
{
    (void)KtDbImpDeepCloneFiler::addReferences(queue);
    return Tavo::eOk;
}

bool KtDbWblockCloneFilerImp::usesReferences() const
{
    return true;
}

int KtDbWblockCloneFilerImp::defaultProcessReferences(KtDbIdMapping &idMap)
{
    KtDbDatabase *origin = nullptr;
    KtDbDatabase *destination = nullptr;
    (void)idMap.origDb(origin);
    (void)idMap.destDb(destination);
    const int context = idMap.deepCloneContext();
    KtDbObjectId id;
    while (getNextHardObject(id)) {
        if (id.isNull()
            || (id.database() != origin && context != kCloneFilerContextWblock
                && context != kCloneFilerContextXrefBind))
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbIdPair ownerPair(object->ownerId(), KtDbObjectId(), false);
        (void)idMap.compute(ownerPair);
        if (ownerPair.isCloned()) {
            // The owner's own clone brings this object along.
            (void)object->close();
            continue;
        }
        KtDbObject *owner = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenKtDbObject(owner, ownerPair.value(), KtDb::kForWrite);
        if (es != Tavo::eOk && es != Tavo::eNullObjectId) {
            (void)object->close();
            continue;
        }
        KtDbObject *clone = nullptr;
        KtRxObject *into = owner;
        if (!into)
            into = destination;
        if (into)
            (void)object->wblockClone(into, clone, idMap, true);
        if (owner)
            (void)owner->close();
        if (clone && clone != object)
            (void)clone->close();
        (void)object->close();
    }
    return 0;
}

void KtDbWblockCloneFilerImp::setIdIsOwnerXlated(const KtDbObjectId &id)
{
    KtDbIdMapping *mapping = idMapping();
    if (id.isNull() || id.isErased() || !mapping)
        return;
    KtDbIdPair pair(id, KtDbObjectId(), false, false, false);
    const bool found = mapping->compute(pair);
    pair.setIsOwnerXlated(true);
    if (found)
        (void)mapping->change(pair);
    else
        (void)mapping->assign(pair);
}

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
        if (!id) {                                                                                 \
            setFilerStatus(Tavo::eInvalidInput);                                                   \
            return Tavo::eInvalidInput;                                                            \
        }                                                                                          \
        KtDbObjectId read;                                                                         \
        const Tavo::ErrorStatus es = readTranslated(read);                                         \
        if (es == Tavo::eOk)                                                                       \
            *id = read;                                                                            \
        return es;                                                                                 \
    }                                                                                              \
    Tavo::ErrorStatus KtDbXlateFilerImp::write##Kind(const KtDb##Kind &id)                         \
    {                                                                                              \
        return writeTranslated(id);                                                                \
    }
KTDB_XLATE_ID_OPERATIONS(HardOwnershipId)
KTDB_XLATE_ID_OPERATIONS(SoftOwnershipId)
KTDB_XLATE_ID_OPERATIONS(HardPointerId)
KTDB_XLATE_ID_OPERATIONS(SoftPointerId)
#undef KTDB_XLATE_ID_OPERATIONS

Tavo::ErrorStatus KtDbXlateFilerImp::readTranslated(KtDbObjectId &id)
{
    if (filerStatus() != Tavo::eOk)
        return filerStatus();
    KtDbHardPointerId raw;
    const Tavo::ErrorStatus es = KtDbDwgCopyFiler::readHardPointerId(&raw);
    if (es != Tavo::eOk)
        return es;
    id = raw;
    if (id.isNull() || !m_pMapping)
        return Tavo::eOk;
    KtDbIdPair pair(id, KtDbObjectId(), false);
    if (m_pMapping->compute(pair))
        id = pair.value();
    else if (id.database() != database())
        id.setNull();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbXlateFilerImp::writeTranslated(const KtDbObjectId &id)
{
    if (filerStatus() != Tavo::eOk)
        return filerStatus();
    KtDbObjectId value = id;
    if (!id.isNull() && m_pMapping) {
        KtDbIdPair pair(id, KtDbObjectId(), false);
        (void)m_pMapping->compute(pair);
        value = pair.value();
    }
    return KtDbDwgCopyFiler::writeHardPointerId(KtDbHardPointerId(value));
}

void KtDbXlateFilerImp::translateObjectIds(KtDbObject *object)
{
    if (!object || !m_pMapping)
        return;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    if (m_inFluxOnly && !imp->isKtDbObjectIdsInFlux())
        return;
    KtDbObject *opened = nullptr;
    const KtDbObjectId id = object->objectId();
    if (!id.isNull() && !object->isWriteEnabled()) {
        if (ktdbOpenKtDbObject(opened, id, KtDb::kForWrite) != Tavo::eOk)
            return;
        if (opened != object) {
            (void)opened->close();
            return;
        }
    }
    resetFilerStatus();
    KtDbDatabase *origin = nullptr;
    (void)m_pMapping->origDb(origin);
    setDatabase(origin);
    (void)seek(0, 0);
    if (object->dwgOut(this) == Tavo::eOk) {
        (void)seek(0, 0);
        KtDbDatabase *destination = nullptr;
        if (m_pMapping->destDb(destination) == Tavo::eOk && destination)
            setDatabase(destination);
        (void)object->dwgIn(this);
    }
    imp->setKtDbObjectIdsInFlux(false);
    if (opened)
        (void)opened->close();
}

void KtDbXlateFilerImp::translateIds(KtDbIdMapping &idMap)
{
    m_pMapping = &idMap;
    KtDbIdMappingIter iter(idMap);
    for (iter.start(); !iter.done(); iter.next()) {
        KtDbIdPair pair;
        if (!iter.getMap(pair) || !pair.isCloned())
            continue;
        KtDbObject *clone = nullptr;
        if (ktdbForceOpenObjectOnLockedLayer(clone, pair.value(), KtDb::kForWrite, false)
            == Tavo::eOk) {
            clone->disableUndoRecording(true);
            translateObjectIds(clone);
            clone->disableUndoRecording(false);
            (void)clone->close();
        }
        KtDbObject *source = nullptr;
        if (ktdbOpenKtDbObject(source, pair.key(), KtDb::kForRead) == Tavo::eOk)
            (void)source->close();
    }
}

// The blob.

KtDbBlob::KtDbBlob(int size) : KtDbDwgCopyFiler(size, size) {}

bool KtDbBlob::isEof() const
{
    return tell() >= length();
}

int KtDbBlob::length() const
{
    return static_cast<int>(buffer().length());
}

Tavo::ErrorStatus KtDbBlob::rdPoints3d(KtGePoint3d *points, int count)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int i = 0; i < count && es == Tavo::eOk; ++i)
        es = readPoint3d(&points[i]);
    return es;
}

Tavo::ErrorStatus KtDbBlob::wrPoints3d(const KtGePoint3d *points, int count)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int i = 0; i < count && es == Tavo::eOk; ++i)
        es = writePoint3d(points[i]);
    return es;
}

Tavo::ErrorStatus KtDbBlob::rdPoints2d(KtGePoint2d *points, int count)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int i = 0; i < count && es == Tavo::eOk; ++i)
        es = readPoint2d(&points[i]);
    return es;
}

Tavo::ErrorStatus KtDbBlob::wrPoints2d(const KtGePoint2d *points, int count)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int i = 0; i < count && es == Tavo::eOk; ++i)
        es = writePoint2d(points[i]);
    return es;
}

Tavo::ErrorStatus KtDbBlob::rdDoubles(double *values, int count)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int i = 0; i < count && es == Tavo::eOk; ++i)
        es = readDouble(&values[i]);
    return es;
}

Tavo::ErrorStatus KtDbBlob::wrDoubles(const double *values, int count)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int i = 0; i < count && es == Tavo::eOk; ++i)
        es = writeDouble(values[i]);
    return es;
}

Tavo::ErrorStatus KtDbBlob::rdObjectIds(KtDbObjectId *ids, int count)
{
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int i = 0; i < count && es == Tavo::eOk; ++i) {
        KtDbHardPointerId id;
        es = readHardPointerId(&id);
        if (es == Tavo::eOk)
            ids[i] = id;
    }
    return es;
}

KtDbObjectId KtDbBlob::rdObjectId()
{
    KtDbHardPointerId id;
    if (readHardPointerId(&id) != Tavo::eOk)
        return KtDbObjectId();
    return id;
}

Tavo::ErrorStatus KtDbBlob::wrObjectId(const KtDbObjectId &id)
{
    return writeHardPointerId(KtDbHardPointerId(id));
}

// The clone filers installed for the object clone code.

namespace {

KtDbDwgFiler *cloneHookShallowCopyFiler(KtDbDatabase *db)
{
    auto *filer = new KtDbDwgShallowCopyFiler;
    filer->setDatabase(db);
    return filer;
}

KtDbDwgFiler *cloneHookDeepCloneFiler(KtDbIdMapping &idMap)
{
    auto *filer = new KtDbDeepCloneFiler;
    // The deep clone notes owned objects only; the operation's mapping is not consulted.
    (void)idMap;
    return filer;
}

bool cloneHookNextOwned(KtDbDwgFiler *filer, KtDbObjectId &id)
{
    auto *cloneFiler = KtDbDeepCloneFiler::cast(filer);
    return cloneFiler && cloneFiler->getNextOwnedObject(id);
}

KtDbDwgFiler *cloneHookWblockCloneFiler(KtDbIdMapping &idMap)
{
    auto *filer = new KtDbWblockCloneFiler;
    KtDbSystemInternals::getImpCloneFiler(filer)->setIdMapping(&idMap);
    return filer;
}

bool cloneHookNextHard(KtDbDwgFiler *filer, KtDbObjectId &id)
{
    auto *cloneFiler = KtDbWblockCloneFiler::cast(filer);
    return cloneFiler && cloneFiler->getNextHardObject(id);
}

Tavo::ErrorStatus cloneHookAppendEntity(KtDbObject *record, KtDbObject *entity)
{
    KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(record);
    KtDbEntity *member = KtDbEntity::cast(entity);
    if (!block || !member)
        return Tavo::eInvalidInput;
    return block->appendKtDbEntity(member);
}

KtDbObjectId cloneHookPaperSpace(KtDbDatabase *db)
{
    const KtDbImpDatabase *imp = KtDbImpDatabase::of(db);
    return imp ? KtDbObjectId(imp->headerVar().paperSpace()) : KtDbObjectId();
}

} // namespace

void ktdbInstallCloneFilers(bool install)
{
    if (!install) {
        if (KtDbCloneHooks::current().newDeepCloneFiler == cloneHookDeepCloneFiler)
            (void)KtDbCloneHooks::install(nullptr);
        return;
    }
    KtDbCloneHooks hooks;
    hooks.newShallowCopyFiler = cloneHookShallowCopyFiler;
    hooks.newDeepCloneFiler = cloneHookDeepCloneFiler;
    hooks.nextOwnedObject = cloneHookNextOwned;
    hooks.newWblockCloneFiler = cloneHookWblockCloneFiler;
    hooks.nextHardObject = cloneHookNextHard;
    hooks.appendEntity = cloneHookAppendEntity;
    hooks.paperSpaceBlockId = cloneHookPaperSpace;
    (void)KtDbCloneHooks::install(&hooks);
}
