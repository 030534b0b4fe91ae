// Turning placeholders into objects of their class and back through an in-memory record.

#include "KtDbProxyConversion.h"

#include "KtDbAuditInfo.h"
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbEntity.h"
#include "KtDbFilerController.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbProxyEntity.h"
#include "KtDbProxyEntityData.h"
#include "KtDbProxyInfo.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "KtString.h"
#include "PvBitFlatMemBuf.h"

#include <algorithm>
#include <cstring>
#include <string>

KTRX_DEFINE_CLASS(PvDbProxyReplayFiler, PvDwgFSplitStreamFiler, L"PvDbProxyReplayFiler",
                  L"PvDwgFSplitStreamFiler", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// A BS count is signed: longer texts are cut.
constexpr std::size_t kPcMaxTextUnits = 0x7FFF;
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

KtDbProxyInfo *pcInfoOf(KtDbObject *object)
{
    if (auto *entity = KtDbUndeadEntity::cast(object))
        return &entity->proxyInfo();
    if (auto *plain = KtDbUndeadObject::cast(object))
        return &plain->proxyInfo();
    return nullptr;
}

// The stub's space-stub mode is lost when its object is unbound; this puts it back.
struct PcSpaceStubKeeper
{
    KtDbStub *stub;
    bool had;

    explicit PcSpaceStubKeeper(KtDbStub *s) : stub(s), had(s->isSet(KtDbStub::kSpaceStub)) {}

    void restore() const
    {
        if (had && !stub->isSet(KtDbStub::kSpaceStub))
            stub->setSpaceStub(new KtDbSpaceStub);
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

PvDbProxyReplayFiler::PvDbProxyReplayFiler() = default;

PvDbProxyReplayFiler::~PvDbProxyReplayFiler() = default;

void PvDbProxyReplayFiler::openStringsW(PvStreamBuf *buffer)
{
    m_strings.openW(buffer);
    m_hasStrings = buffer != nullptr;
    m_writingStrings = m_hasStrings;
}

void PvDbProxyReplayFiler::openStringsR(PvStreamBuf *buffer, std::uint64_t bits)
{
    m_strings.openR(buffer);
    (void)m_strings.curTailEndBit(buffer ? std::min<std::uint64_t>(bits, buffer->length() * 8) : 0);
    m_hasStrings = buffer != nullptr;
    m_writingStrings = false;
}

std::uint64_t PvDbProxyReplayFiler::closeStrings()
{
    const std::uint64_t bits =
            m_hasStrings && m_writingStrings ? static_cast<std::uint64_t>(m_strings.tellBit()) : 0;
    if (m_hasStrings)
        m_strings.close();
    m_hasStrings = false;
    m_writingStrings = false;
    return bits;
}

void PvDbProxyReplayFiler::readStringBits(KtDbProxyBits &bits)
{
    bits.clear();
    if (!m_hasStrings)
        return;
    PvBitFlatMemBuf rest;
    const std::uint64_t count = m_strings.readEndBits(rest);
    const std::uint64_t bytes = std::min<std::uint64_t>((count + 7) / 8, rest.length());
    bits.bytes.assign(rest.data(), rest.data() + bytes);
    bits.bitCount = std::min<std::uint64_t>(count, bytes * 8);
}

void PvDbProxyReplayFiler::writeStringBits(const KtDbProxyBits &bits)
{
    if (!m_hasStrings || bits.empty())
        return;
    PvBitFlatMemBuf buffer;
    buffer.writeBytes(bits.bytes.data(), static_cast<std::uint32_t>(bits.bytes.size()));
    buffer.setBitLength(std::min<std::uint64_t>(bits.bitCount, bits.bytes.size() * 8));
    m_strings.writeEndBits(buffer);
}

Tavo::ErrorStatus PvDbProxyReplayFiler::readString(wchar_t **text)
{
    if (!m_hasStrings)
        return PvDwgFSplitStreamFiler::readString(text);
    if (text) {
        delete[] * text;
        *text = nullptr;
    }
    short stored = 0;
    (void)m_strings.readInt16(stored);
    const auto count = static_cast<unsigned short>(stored);
    const std::uint64_t at = static_cast<std::uint64_t>(m_strings.tellBit());
    const std::uint64_t end = m_strings.length();
    // The count comes from the record: it may not reach past the string stream.
    if (at > end || std::uint64_t{count} * 16 > end - at) {
        if (text)
            *text = new wchar_t[1]{L'\0'};
        setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    std::wstring decoded;
    decoded.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        const unsigned short unit = m_strings.readRawUInt16();
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
            const std::int64_t mark = m_strings.tellBit();
            const unsigned short low = m_strings.readRawUInt16();
            if (low >= 0xDC00 && low < 0xE000) {
                decoded += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
            (void)m_strings.seekBit(mark, 0);
        }
        decoded += static_cast<wchar_t>(unit);
    }
    if (!text)
        return Tavo::eNullPtr;
    *text = new wchar_t[decoded.size() + 1];
    std::memcpy(*text, decoded.c_str(), (decoded.size() + 1) * sizeof(wchar_t));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbProxyReplayFiler::writeString(const wchar_t *text)
{
    if (!m_hasStrings)
        return PvDwgFSplitStreamFiler::writeString(text);
    std::u16string units;
    for (const wchar_t *c = text; c && *c; ++c) {
        const auto code = static_cast<std::uint32_t>(*c);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
    }
    if (units.size() > kPcMaxTextUnits) {
        units.resize(kPcMaxTextUnits);
        setFilerStatus(Tavo::eStringTooLong);
    }
    (void)m_strings.writeInt16(static_cast<short>(units.size()));
    for (const char16_t unit : units)
        m_strings.writeRawUInt16(static_cast<unsigned short>(unit));
    return Tavo::eOk;
}

Tavo::ErrorStatus PvDbProxyReplayFiler::readString(KtString &text)
{
    if (!m_hasStrings)
        return PvDwgFSplitStreamFiler::readString(text);
    wchar_t *read = nullptr;
    const Tavo::ErrorStatus es = readString(&read);
    text = read ? read : L"";
    delete[] read;
    return es;
}

Tavo::ErrorStatus PvDbProxyReplayFiler::writeString(const KtString &text)
{
    if (!m_hasStrings)
        return PvDwgFSplitStreamFiler::writeString(text);
    return writeString(text.kwszPtr());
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
    m_handles.resize(0);
    m_handles.rewind();
    m_strings.resize(0);
    m_strings.rewind();
    m_stringBits = 0;
    PvDbProxyReplayFiler filer;
    (void)filer.setDwgVer(static_cast<KtDb::KtDbDwgVersion>(m_version),
                          static_cast<KtDb::MaintenanceReleaseVersion>(m_release));
    (void)filer.setDatabase(m_pDatabase);
    filer.openW(&m_data, &m_handles, &m_controller);
    (void)filer.setController(&m_controller);
    filer.setObjectId(object->objectId());
    filer.reserveDataSizePos();
    filer.separateIds(true);
    if (m_version >= kPcFirstStringStreamVersion)
        filer.openStringsW(&m_strings);
    Tavo::ErrorStatus es = imp->recordOutForConvert(&filer);
    if (es == Tavo::eOk)
        es = filer.filerStatus();
    m_stringBits = filer.closeStrings();
    filer.close();
    return es;
}

Tavo::ErrorStatus PvDbConversionStream::read(KtDbObject *object, unsigned short classNumber)
{
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    if (!imp)
        return Tavo::eNullObjectPointer;
    m_data.rewind();
    m_strings.rewind();
    PvDbProxyReplayFiler filer;
    (void)filer.setDwgVer(static_cast<KtDb::KtDbDwgVersion>(m_version),
                          static_cast<KtDb::MaintenanceReleaseVersion>(m_release));
    (void)filer.setDatabase(m_pDatabase);
    filer.openR(&m_data, &m_controller);
    (void)filer.setController(&m_controller);
    filer.setObjectId(object->objectId());
    filer.readInitData();
    if (m_version >= kPcFirstStringStreamVersion)
        filer.openStringsR(&m_strings, m_stringBits);
    pvDbAnnounceObjectClass(&filer, classNumber);
    Tavo::ErrorStatus es = imp->recordInForConvert(&filer);
    pvDbAnnounceObjectClass(&filer, kKtDbNoClassId);
    if (es == Tavo::eOk)
        es = filer.filerStatus();
    return es;
}

Tavo::ErrorStatus pvDbConvertPlaceholder(KtDbObject *placeholder, KtRxClass *cls, int version,
                                         int release, KtDbFilerController *controller)
{
    if (!placeholder || !cls)
        return Tavo::eOk;
    KtDbObject *created = KtDbObject::cast(cls->create());
    if (!created)
        return Tavo::eOk;
    if (pcIsUndead(created) || pcIsEntity(created) != pcIsEntity(placeholder)) {
        delete created;
        return Tavo::eOk;
    }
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
        if (pcIsEntity(created))
            (void)KtDbProxyEntityData::applyTo(static_cast<KtDbEntity *>(created));
        return Tavo::eOk;
    }
    // The record did not parse: the placeholder takes its identity back and is dropped.
    if (handedOver && placeholder->objectId().isNull())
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

Tavo::ErrorStatus pvDbResurrectPlaceholder(const KtDbObjectId &id)
{
    KtDbStub *stub = id;
    KtDbImpDatabase *impDb = KtDbImpDatabase::of(id.database());
    if (!stub || !impDb || !impDb->classDictionary())
        return Tavo::eOk;
    KtDbObject *proxy = nullptr;
    if (ktdbOpenKtDbObject(proxy, id, KtDb::kForRead, true) != Tavo::eOk)
        return Tavo::eOk;
    KtDbProxyInfo *info = pcInfoOf(proxy);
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
    if (version >= 32 || !cls || cls == proxy->isA()) {
        (void)proxy->close();
        return Tavo::eCannotBeResurrected;
    }
    PvDbConversionStream stream(id.database(), version, release);
    Tavo::ErrorStatus es = stream.write(proxy);
    if (es != Tavo::eOk) {
        (void)proxy->close();
        return es;
    }
    KtDbObject *created = KtDbObject::cast(cls->create());
    if (!created || pcIsUndead(created)) {
        delete created;
        (void)proxy->close();
        return Tavo::eOutOfMemory;
    }
    const PcSpaceStubKeeper space(stub);
    es = pcReadInPlace(stream, stub, proxy, created, classId);
    if (es == Tavo::eOk) {
        pcMakeWritable(proxy);
        const KtDbObjectId owner = proxy->ownerId();
        if (proxy->handOverTo(created, false, false) == Tavo::eObjectToBeDeleted) {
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
    pcMakeWritable(live);
    es = live->handOverTo(undead, false, false);
    if (es != Tavo::eObjectToBeDeleted) {
        delete undead;
        space.restore();
        (void)live->close();
        return es;
    }
    space.restore();
    delete live;
    if (!owner.isNull())
        undead->setOwnerId(owner);
    if (auto *entity = KtDbUndeadEntity::cast(undead); entity && graphics)
        entity->setGraphicsData(*graphics);
    (void)undead->close();
    return Tavo::eOk;
}
