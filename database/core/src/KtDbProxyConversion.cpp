// Turning placeholders into objects of their class and back through an in-memory record.

#include "KtDbProxyConversion.h"

#include "KtDbAttribute.h"
#include "KtDbAuditInfo.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbHandleTable.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbProxyEntity.h"
#include "KtDbProxyEntityData.h"
#include "KtDbProxyInfo.h"
#include "KtDbSequenceEnd.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "KtRxClassImp.h"
#include "KtString.h"
#include "PvBitFlatMemBuf.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Files of this version and later keep an object's texts in a stream of their own.
constexpr int kPcFirstStringStreamVersion = 26;

bool pcIsUndead(const KtRxObject *object)
{
    return object
           && (object->isA() == KtDbUndeadEntity::desc()
               || object->isA() == KtDbUndeadObject::desc());
}

bool pcIsEntity(const KtRxObject *object)
{
    return object && ktrxIsKindOf(object, KtDbEntity::desc());
}

// Unbinding a stub takes its entity out of the spatial index. The object changes in place
// here, so the space stub is set aside while that happens and goes back, with the index's entry,
// onto the stub's new object.
struct PcSpaceStubKeeper
{
    KtDbStub *stub;
    mutable KtDbSpaceStub *space = nullptr;

    explicit PcSpaceStubKeeper(KtDbStub *s) : stub(s)
    {
        if (s->isSet(KtDbStub::kSpaceStub)) {
            space = static_cast<KtDbSpaceStub *>(s->pointer());
            s->setSpaceStub(nullptr);
        }
    }

    ~PcSpaceStubKeeper() { restore(); }

    PcSpaceStubKeeper(const PcSpaceStubKeeper &) = delete;
    PcSpaceStubKeeper &operator=(const PcSpaceStubKeeper &) = delete;

    void restore() const
    {
        if (space && !stub->isSet(KtDbStub::kSpaceStub))
            stub->setSpaceStub(space);
        space = nullptr;
    }
};

// Binds incoming to the stub while it reads the record, then binds the outgoing object back.
Tavo::ErrorStatus pcReadInPlace(PvDbConversionStream &stream, KtDbStub *stub, KtDbObject *outgoing,
                                KtDbObject *incoming, unsigned short classNumber)
{
    stub->unbindObject();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (!stub->bindObject(incoming, true))
        es = Tavo::eNotApplicable;
    else
        es = stream.read(incoming, classNumber);
    stub->unbindObject();
    (void)stub->bindObject(outgoing, true);
    return es;
}

// The hand-over gives an entity the drawing's linetype scale. An object that read its record
// before it took the identity keeps the scale it read: its own properties are the record's.
class PcReadScale
{
public:
    explicit PcReadScale(KtDbObject *incoming)
    {
        if (pcIsEntity(incoming)) {
            m_pEntity = static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(incoming));
            if (m_pEntity)
                m_scale = m_pEntity->linetypeScale();
        }
    }

    void restore() const
    {
        if (m_pEntity)
            (void)m_pEntity->setLinetypeScale(m_scale, true);
    }

private:
    KtDbEntityImp *m_pEntity = nullptr;
    double m_scale = 1.0;
};

void pcMakeWritable(KtDbObject *object)
{
    if (!object->isWriteEnabled())
        (void)object->upgradeOpen();
}

PvDbProxyGraphicsHooks &pcHooks()
{
    static PvDbProxyGraphicsHooks hooks;
    return hooks;
}

} // namespace

const PvDbProxyGraphicsHooks &PvDbProxyGraphicsHooks::current()
{
    return pcHooks();
}

PvDbProxyGraphicsHooks PvDbProxyGraphicsHooks::install(const PvDbProxyGraphicsHooks *hooks)
{
    const PvDbProxyGraphicsHooks former = pcHooks();
    pcHooks() = hooks ? *hooks : PvDbProxyGraphicsHooks();
    return former;
}

KtDbProxyInfo *pvDbProxyInfoOf(KtDbObject *object)
{
    if (auto *entity = KtDbUndeadEntity::cast(object))
        return &entity->proxyInfo();
    if (auto *plain = KtDbUndeadObject::cast(object))
        return &plain->proxyInfo();
    return nullptr;
}

const KtDbProxyInfo *pvDbProxyInfoOf(const KtDbObject *object)
{
    return pvDbProxyInfoOf(const_cast<KtDbObject *>(object));
}

const KtDbProxyClass *pvDbProxyRecordOf(const KtDbObject *placeholder, unsigned int number)
{
    KtDbImpDatabase *imp = KtDbImpDatabase::of(placeholder ? placeholder->database() : nullptr);
    if (!imp || !imp->classDictionary())
        return nullptr;
    return imp->classDictionary()->getProxyClassAtClassId(static_cast<unsigned short>(number));
}

unsigned short pvDbPlaceholderClassNumber(const KtDbObject *placeholder, const KtDbProxyInfo &info,
                                          int version)
{
    const auto original = static_cast<unsigned short>(info.originalClassNumber() & 0xFFFF);
    const int dataVersion = info.drawingFormat();
    if (version == dataVersion)
        return original;
    KtDbImpDatabase *imp = KtDbImpDatabase::of(placeholder ? placeholder->database() : nullptr);
    if (!imp || (version <= 21 && dataVersion <= 22))
        return original;
    const unsigned short own =
            imp->classDictionary() ? imp->classDictionary()->getClassIdByRxClass(placeholder->isA())
                                   : kKtDbNoClassId;
    if (own != kKtDbNoClassId)
        return own;
    return static_cast<unsigned short>(pcIsEntity(placeholder) ? KtDbProxyInfo::kProxyEntityClass
                                                               : KtDbProxyInfo::kProxyObjectClass);
}

int pvDbMetafileSaveType(int version)
{
    switch (version) {
    case 16:
        return 1;
    case 19:
        return 2;
    case 21:
        return 3;
    case 23:
        return 4;
    case 25:
        return 5;
    case 27:
        return 6;
    case 29:
        return 7;
    case 31:
        return 8;
    default:
        return 0;
    }
}

Tavo::ErrorStatus pvDbTransformEntity(KtDbEntity *entity, const KtGeMatrix3d &xform)
{
    if (!entity)
        return Tavo::eNullEntityPointer;
    if (auto *proxy = KtDbProxyEntity::cast(entity))
        return proxy->transformBy(xform);
    if (pcHooks().transformEntity)
        return pcHooks().transformEntity(entity, xform);
    return Tavo::eNotImplementedYet;
}

PvDbConversionStream::PvDbConversionStream(KtDbDatabase *db, int version, int release)
    : m_pDatabase(db), m_version(version), m_release(release)
{
    m_controller.setDatabase(db);
    m_controller.setDwgVersion(version);
    m_controller.setMaintenanceRelease(release);
}

PvDbConversionStream::~PvDbConversionStream() = default;

Tavo::ErrorStatus PvDbConversionStream::write(const KtDbObject *object)
{
    const KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    if (!imp)
        return Tavo::eNullObjectPointer;
    m_data.resize(0);
    m_data.rewind();
    m_dataBits = 0;
    m_filer.resetFilerStatus();
    (void)m_filer.setDatabase(m_pDatabase);
    const bool strings = m_version >= kPcFirstStringStreamVersion;
    if (strings)
        m_filer.openW(&m_data, &m_controller);
    else
        m_filer.openW(&m_data, &m_controller, nullptr);
    m_filer.setDwgVersion(static_cast<KtDb::KtDbDwgVersion>(m_version),
                          static_cast<KtDb::MaintenanceReleaseVersion>(m_release));
    (void)m_filer.setController(&m_controller);
    m_filer.setObjectId(object->objectId());
    Tavo::ErrorStatus es = Tavo::eOk;
    // The stream throws what it cannot hold; the record then is not written.
    try {
        if (strings)
            m_filer.reserveDataSizePos();
        es = imp->recordOutForConvert(&m_filer);
        if (es == Tavo::eOk)
            es = m_filer.filerStatus();
    } catch (const PvException &error) {
        es = pvDbCaughtStatus(error, Tavo::eFilerError);
    }
    m_dataBits = static_cast<std::uint64_t>(m_filer.tellBit());
    // From version 26 on the record is completed as in a file: the texts and their trailer
    // join the data, the data end is patched in and the handles follow.
    if (strings)
        m_filer.PvDwgR21FSplitStreamFiler::close();
    else
        m_filer.close();
    return es;
}

Tavo::ErrorStatus PvDbConversionStream::read(KtDbObject *object, unsigned short classNumber)
{
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    if (!imp)
        return Tavo::eNullObjectPointer;
    m_data.rewind();
    m_filer.resetFilerStatus();
    (void)m_filer.setDatabase(m_pDatabase);
    const bool strings = m_version >= kPcFirstStringStreamVersion;
    m_filer.separateIds(true);
    if (strings)
        m_filer.openR(&m_data, &m_controller);
    else
        m_filer.openR(&m_data, &m_controller, nullptr);
    m_filer.setDwgVersion(static_cast<KtDb::KtDbDwgVersion>(m_version),
                          static_cast<KtDb::MaintenanceReleaseVersion>(m_release));
    (void)m_filer.setController(&m_controller);
    m_filer.setObjectId(object->objectId());
    Tavo::ErrorStatus es = Tavo::eOk;
    // A record too short for the class makes the bit stream throw at its end: the record did
    // not parse.
    try {
        // Read back in the 2007 record form the write completed it in.
        if (strings)
            m_filer.PvDwgR21FSplitStreamFiler::readInitData();
        else
            (void)m_filer.curTailEndBit(std::min<std::uint64_t>(m_dataBits, m_filer.length()));
        es = m_filer.filerStatus();
        if (es == Tavo::eOk) {
            pvDbAnnounceObjectClass(&m_filer, classNumber);
            es = imp->recordInForConvert(&m_filer);
        }
        if (es == Tavo::eOk)
            es = m_filer.filerStatus();
    } catch (const PvException &error) {
        es = pvDbCaughtStatus(error, Tavo::eDwgObjectImproperlyRead);
    }
    pvDbAnnounceObjectClass(&m_filer, kKtDbNoClassId);
    m_filer.close();
    return es;
}

KtDbObject *pvDbCreateReplacement(KtRxClass *cls, const KtDbObject *placeholder)
{
    KtRxObject *made = cls ? cls->create() : nullptr;
    KtDbObject *created = KtDbObject::cast(made);
    if (!created || pcIsUndead(created) || pcIsEntity(created) != pcIsEntity(placeholder)) {
        delete made;
        return nullptr;
    }
    return created;
}

Tavo::ErrorStatus pvDbDropUnconverted(KtDbObject *placeholder, KtDbObject *created, KtDbObjectId id,
                                      const KtRxClass *cls, KtDbFilerController *controller)
{
    if (placeholder->objectId().isNull() && !created->objectId().isNull())
        (void)created->handOverTo(placeholder, true, true);
    (void)created->clearExtensionDictionary();
    delete created;
    if (KtDbAuditInfo *audit = controller ? controller->getAuditInfo() : nullptr) {
        audit->printError(
                placeholder,
                ktdbFormatErrMessage(L"Can't restore %ls from Proxy", cls->name()).kwszPtr(),
                L"Invalid", L"Removed");
        audit->errorsFound(1);
        if (audit->fixErrors())
            audit->errorsFixed(1);
    }
    if (KtDbStub *stub = id)
        stub->erasePermanently();
    return Tavo::eObjectToBeDeleted;
}

void pvDbFinishConvertedEntity(const KtDbObject *placeholder, KtDbObject *created)
{
    if (!pcIsEntity(created))
        return;
    (void)KtDbProxyEntityData::applyTo(static_cast<KtDbEntity *>(created));
    const KtDbUndeadEntity *undead = KtDbUndeadEntity::cast(placeholder);
    auto *imp = static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(created));
    if (undead && imp)
        imp->setProxyGraphics(undead->graphicsData());
}

Tavo::ErrorStatus pvDbConvertPlaceholder(KtDbObject *placeholder, KtRxClass *cls, int version,
                                         int release, KtDbFilerController *controller)
{
    if (!placeholder || !cls)
        return Tavo::eOk;
    KtDbObject *created = pvDbCreateReplacement(cls, placeholder);
    if (!created)
        return Tavo::eOk;
    KtDbDatabase *db = placeholder->database();
    if (!db && controller)
        db = controller->database();
    const KtDbObjectId id = placeholder->objectId();
    PvDbConversionStream stream(db, version, release);
    Tavo::ErrorStatus es = stream.write(placeholder);
    bool handedOver = false;
    if (es == Tavo::eOk) {
        es = placeholder->handOverTo(created, true, true);
        handedOver = es == Tavo::eObjectToBeDeleted;
        es = handedOver ? stream.read(created, kKtDbNoClassId) : es;
    }
    if (es == Tavo::eOk) {
        pvDbFinishConvertedEntity(placeholder, created);
        return Tavo::eOk;
    }
    if (es == Tavo::eMakeMeProxy) {
        // The class cannot read its record here (a modeler entity without the modeler): the
        // placeholder takes its identity back and keeps the record.
        if (handedOver && placeholder->objectId().isNull() && !created->objectId().isNull())
            (void)created->handOverTo(placeholder, true, true);
        delete created;
        return Tavo::eOk;
    }
    // The record did not parse: the placeholder takes its identity back and is dropped.
    return pvDbDropUnconverted(placeholder, created, id, cls, controller);
}

Tavo::ErrorStatus pvDbResurrectPlaceholder(const KtDbObjectId &id)
{
    KtDbStub *stub = id;
    KtDbImpDatabase *impDb = KtDbImpDatabase::of(id.database());
    if (!stub || !impDb || !impDb->classDictionary())
        return Tavo::eOk;
    KtDbObject *proxy = nullptr;
    if (ktdbOpenKtDbObject(proxy, id, KtDb::kForRead, true) != Tavo::eOk)
        return Tavo::eOk;
    KtDbProxyInfo *info = pvDbProxyInfoOf(proxy);
    if (!info || !pcIsUndead(proxy)) {
        (void)proxy->close();
        return Tavo::eOk;
    }
    KtDbClassDictionaryEx *dict = impDb->classDictionary();
    const wchar_t *className =
            info->originalClass() ? info->originalClass()->m_pClassName : nullptr;
    const unsigned short classId =
            className ? dict->getClassIdAtClassName(className) : kKtDbNoClassId;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    const int version = info->drawingFormat(&release);
    KtRxClass *cls = classId == kKtDbNoClassId ? nullptr : dict->getRxClassAtClassId(classId);
    if (version >= 32 || !cls || cls == proxy->isA() || pvDbClassFilingPending(cls)) {
        (void)proxy->close();
        return Tavo::eCannotBeResurrected;
    }
    PvDbConversionStream stream(id.database(), version, release);
    Tavo::ErrorStatus es = stream.write(proxy);
    if (es != Tavo::eOk) {
        (void)proxy->close();
        return es;
    }
    KtDbObject *created = pvDbCreateReplacement(cls, proxy);
    if (!created) {
        (void)proxy->close();
        return Tavo::eOutOfMemory;
    }
    const PcSpaceStubKeeper space(stub);
    es = pcReadInPlace(stream, stub, proxy, created, classId);
    if (es == Tavo::eOk) {
        pcMakeWritable(proxy);
        const KtDbObjectId owner = proxy->ownerId();
        const PcReadScale scale(created);
        if (proxy->handOverTo(created, false, false) == Tavo::eObjectToBeDeleted) {
            scale.restore();
            space.restore();
            delete proxy;
            if (!owner.isNull())
                created->setOwnerId(owner);
            if (KtDbImpObject *imp = KtDbSystemInternals::getImpObject(created);
                imp && pcIsEntity(created))
                (void)imp->assertWriteEnabled(false, true);
            (void)created->close();
            return Tavo::eOk;
        }
    }
    delete created;
    pcMakeWritable(proxy);
    space.restore();
    (void)proxy->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus pvDbDoomObject(const KtDbObjectId &id, const std::vector<unsigned char> *graphics)
{
    KtDbStub *stub = id;
    KtDbImpDatabase *impDb = KtDbImpDatabase::of(id.database());
    if (!stub || !impDb || !impDb->classDictionary())
        return Tavo::eOk;
    KtDbObject *live = nullptr;
    Tavo::ErrorStatus es = ktdbOpenKtDbObject(live, id, KtDb::kForRead, true);
    if (es != Tavo::eOk)
        return es;
    if (pcIsUndead(live)) {
        (void)live->close();
        return Tavo::eOk;
    }
    KtDbClassDictionaryEx *dict = impDb->classDictionary();
    const unsigned short classId = dict->getClassIdByRxClass(live->isA());
    PvDbConversionStream stream(id.database(), KtDb::kDwgCurrent, KtDb::kMaintenanceReleaseCurrent);
    es = stream.write(live);
    if (es != Tavo::eOk) {
        (void)live->close();
        return es;
    }
    // A class still mapped to its record was not removed.
    KtDbProxyClass *record = dict->getProxyClassByRxClass(live->isA());
    if (record || classId == kKtDbNoClassId) {
        (void)live->close();
        return Tavo::eOk;
    }
    record = dict->getProxyClassAtClassId(classId);
    KtDbObject *undead = nullptr;
    if (record && record->m_isAnEntity)
        undead = new KtDbUndeadEntity;
    else
        undead = new KtDbUndeadObject;
    const PcSpaceStubKeeper space(stub);
    es = pcReadInPlace(stream, stub, live, undead, classId);
    if (es != Tavo::eOk) {
        pcMakeWritable(live);
        space.restore();
        (void)live->close();
        delete undead;
        return es;
    }
    const KtDbObjectId owner = undead->ownerId();
    const PcReadScale scale(undead);
    pcMakeWritable(live);
    es = live->handOverTo(undead, false, false);
    if (es != Tavo::eObjectToBeDeleted) {
        delete undead;
        space.restore();
        (void)live->close();
        return es;
    }
    scale.restore();
    space.restore();
    delete live;
    if (!owner.isNull())
        undead->setOwnerId(owner);
    if (auto *entity = KtDbUndeadEntity::cast(undead); entity && graphics)
        entity->setGraphicsData(*graphics);
    (void)undead->close();
    return Tavo::eOk;
}

namespace {
// The kinds the kept sub-entity search tells apart, and the classes whose kinds it keeps.
constexpr unsigned kProxyConvPlaceholder = 1u;
constexpr unsigned kProxyConvAttribute = 2u;
constexpr unsigned kProxyConvSeqEnd = 4u;
constexpr int kProxyConvSeenClasses = 16;

// A placeholder of an entity of its owner's sequence, of DXF groups when dxfBornOnly.
const KtDbUndeadEntity *proxyConvKeptMember(const KtDbObject *object, bool dxfBornOnly)
{
    const KtDbUndeadEntity *placeholder = KtDbUndeadEntity::cast(object);
    if (!placeholder || (dxfBornOnly && !placeholder->proxyInfo().isDataDxf()))
        return nullptr;
    return placeholder;
}
} // namespace

std::map<KtDbStub *, PvDbKeptSubEntities> pvDbFindKeptSubEntities(KtDbDatabase *db,
                                                                  bool dxfBornOnly)
{
    std::map<KtDbStub *, PvDbKeptSubEntities> kept;
    KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    KtDbHandleTable *handles = imp ? imp->handleTable() : nullptr;
    if (!handles)
        return kept;
    const KtRxClass *const placeholderClass = KtDbUndeadEntity::desc();
    const KtRxClass *const attributeClass = KtDbAttribute::desc();
    const KtRxClass *const seqEndClass = KtDbSequenceEnd::desc();
    const KtRxClass *seenClasses[kProxyConvSeenClasses];
    unsigned seenKinds[kProxyConvSeenClasses];
    int seen = 0;
    KtDbStubTableIterator it(handles, true);
    for (KtDbStub *stub = it.stub(); stub; stub = it.next(true)) {
        if (stub->isSet(KtDbStub::kErased | KtDbStub::kUnappended | KtDbStub::kStillInFile))
            continue;
        const KtDbObject *loaded = stub->object();
        if (!loaded)
            continue;
        // Nearly every object is none of the three kinds: one walk up its classes tells, and
        // the answer is kept for the few classes a drawing mostly holds.
        const KtRxClass *const cls = loaded->isA();
        unsigned kinds = 0;
        int slot = 0;
        while (slot < seen && seenClasses[slot] != cls)
            ++slot;
        if (slot < seen) {
            kinds = seenKinds[slot];
        } else {
            for (const KtRxClass *up = cls; up;
                 up = static_cast<const KtRxClassImp *>(up)->KtRxClassImp::myParent())
                kinds |= (up == placeholderClass ? kProxyConvPlaceholder : 0u)
                         | (up == attributeClass ? kProxyConvAttribute : 0u)
                         | (up == seqEndClass ? kProxyConvSeqEnd : 0u);
            if (seen < kProxyConvSeenClasses) {
                seenClasses[seen] = cls;
                seenKinds[seen] = kinds;
                ++seen;
            }
        }
        if (kinds == 0)
            continue;
        const bool placeholder = (kinds & kProxyConvPlaceholder) != 0;
        const bool attributeKind = (kinds & kProxyConvAttribute) != 0;
        const bool seqEnd = (kinds & kProxyConvSeqEnd) != 0;
        const bool member = placeholder && proxyConvKeptMember(loaded, dxfBornOnly) != nullptr;
        // An attribute read as itself still belongs to the chain of a kept owner.
        const bool attribute = !member && attributeKind;
        if (!member && !attribute && !seqEnd)
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, KtDbObjectId(stub), KtDb::kForRead) != Tavo::eOk || !object)
            continue;
        KtDbObject *owner = nullptr;
        if (ktdbOpenKtDbObject(owner, object->ownerId(), KtDb::kForRead) == Tavo::eOk && owner) {
            KtDbStub *key = owner->objectId();
            if (attribute) {
                if (proxyConvKeptMember(owner, dxfBornOnly))
                    kept[key].members.push_back(object->objectId());
            } else if (!member) {
                // The sequence end of a kept owner goes last; a built owner's chain holds its own.
                if (proxyConvKeptMember(owner, dxfBornOnly))
                    kept[key].seqEnd = object->objectId();
            } else if (KtDbEntity::cast(owner)) {
                const wchar_t *name = KtDbUndeadEntity::cast(object)->originalDxfName();
                if (name
                    && (std::wcscmp(name, L"ATTRIB") == 0 || std::wcscmp(name, L"VERTEX") == 0))
                    kept[key].members.push_back(object->objectId());
            }
            (void)owner->close();
        }
        (void)object->close();
    }
    for (auto &entry : kept)
        std::sort(entry.second.members.begin(), entry.second.members.end(),
                  [](const KtDbObjectId &a, const KtDbObjectId &b) {
                      return a.handle().value() < b.handle().value();
                  });
    return kept;
}
