// The state one load or save shares, the owned objects still to be read and the choice of the
// loader or writer of a generation.
#include "KtDbFilerController.h"

#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbHandleTable.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbProxyClass.h"
#include "KtDbStub.h"
#include "KtDbSymbolTable.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "PvDoublyLinkedList.h"
#include "PvDwgFileLoader.h"
#include "PvDwgFileWriter.h"
#include "PvDwgR12Loader.h"
#include "PvDwgR18FileLoader.h"
#include "PvDwgR18FileWriter.h"
#include "PvDwgR21FileLoader.h"
#include "PvDwgR21FileWriter.h"
#include "PvDwgR24FileLoader.h"
#include "PvDwgR24FileWriter.h"
#include "PvHeap.h"
#include "PvStreamBuf.h"

#include <cstring>
#include <cwchar>

KTRX_DEFINE_CLASS(KtDbFilerController, KtRxObject, L"AcDbFilerController", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

namespace {

// The stub mark of an owned object already queued during this load or save.
constexpr std::uint32_t kOwnershipSeen = 0x00080000;

KtDbClassDictionary *classDictionaryOf(KtDbDatabase *database)
{
    KtDbImpDatabase *imp = database ? KtDbImpDatabase::of(database) : nullptr;
    return imp ? imp->classDictionary() : nullptr;
}

KtRxClass *classOfRecord(const KtDbProxyClass *record)
{
    if (!record)
        return nullptr;
    if (!record->m_wasAProxy)
        return record->myRxClass();
    return record->m_isAnEntity ? KtDbUndeadEntity::desc() : KtDbUndeadObject::desc();
}

// A newer generation than the last one known: "AC10" and two digits above "AC1027".
bool isLaterGeneration(const char *text)
{
    if (std::strncmp(text, "AC10", 4) != 0)
        return false;
    if (text[4] < '0' || text[4] > '9' || text[5] < '0' || text[5] > '9' || text[6] != '\0')
        return false;
    return (text[4] - '0') * 10 + (text[5] - '0') > 27;
}

} // namespace

KtDbFilerController::KtDbFilerController() : m_pReferences(new PvDbObjectIdRefList) {}

KtDbFilerController::~KtDbFilerController()
{
    delete m_pReferences;
}

Tavo::ErrorStatus KtDbFilerController::openR(PvStreamBuf *stream)
{
    m_pStream = stream;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFilerController::openW(PvStreamBuf *stream, PvThumbnailImage *preview)
{
    m_pStream = stream;
    m_pPreview = preview;
    return Tavo::eOk;
}

void KtDbFilerController::startProgressMeter(KtDbDatabase *database, const wchar_t *fileName)
{
    if (!m_pMeter)
        return;
    if (database)
        m_pMeter->setLimit(database->approxNumObjects());
    KtString caption;
    // Long names would not fit the meter's caption; they get no name at all.
    if (fileName && std::wcslen(fileName) <= 200)
        caption.format(L"Saving: %ls", fileName);
    m_pMeter->start(caption.kwszPtr());
}

void KtDbFilerController::endProgressMeter()
{
    if (m_pMeter)
        m_pMeter->stop();
}

Tavo::ErrorStatus KtDbFilerController::loadPreviewImg(PvThumbnailImage *)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFilerController::getPreviewImg(PvThumbnailImage *)
{
    return Tavo::eOk;
}

const wchar_t *KtDbFilerController::getComment() const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbFilerController::startDbLoading(KtDbDatabase *database,
                                                      KtDbHostApplicationProgressMeter *meter)
{
    m_pDatabase = database;
    m_pMeter = meter;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFilerController::endDbLoading()
{
    endProgressMeter();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFilerController::startDbSaving(KtDbDatabase *database,
                                                     KtDbHostApplicationProgressMeter *meter)
{
    if (!database)
        return Tavo::eNoDatabase;
    m_pDatabase = database;
    clearOwnershipCheckFlags(database);
    m_pMeter = meter;
    startProgressMeter(database, m_fileName.isEmpty() ? nullptr : m_fileName.kwszPtr());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFilerController::endDbSaving()
{
    endProgressMeter();
    return Tavo::eOk;
}

KtDbObject *KtDbFilerController::loadObject(std::uint64_t)
{
    return nullptr;
}

bool KtDbFilerController::supportsPartialLoading() const
{
    return true;
}

void KtDbFilerController::setAuditInfo(KtDbAuditInfo *info)
{
    m_pAuditInfo = info;
}

KtDbAuditInfo *KtDbFilerController::getAuditInfo() const
{
    return m_pAuditInfo;
}

void KtDbFilerController::setPassword(const wchar_t *) {}

KtDbDatabase *KtDbFilerController::loadDbHeader(KtDbHostApplicationServices *)
{
    return nullptr;
}

const std::vector<KtDbObjectId> *KtDbFilerController::keptSubEntities(const KtDbObjectId &)
{
    return nullptr;
}

KtDbFilerController *KtDbFilerController::createFilerController(PvStreamBuf *stream,
                                                                Tavo::ErrorStatus &status,
                                                                bool refusePre2004)
{
    status = Tavo::eOk;
    if (!stream) {
        status = Tavo::eNullPtr;
        return nullptr;
    }
    // A file shorter than the 24 bytes looked at reads as zeros past its end: the version text
    // still has to be terminated within what the file holds.
    char head[25] = {};
    std::uint64_t available = 0;
    try {
        stream->seek(0, PvIO::eSeekBegin);
        available = stream->length();
        std::uint32_t count = available < 24 ? static_cast<std::uint32_t>(available) : 24;
        if (count)
            stream->readBytes(head, count);
        stream->seek(0, PvIO::eSeekBegin);
    } catch (...) {
        status = Tavo::eBadDwgHeader;
        return nullptr;
    }
    if (available < 3 || head[0] != 'A' || head[1] != 'C') {
        status = Tavo::eBadDwgHeader;
        return nullptr;
    }
    const std::size_t within = available < 24 ? static_cast<std::size_t>(available) : 24;
    if (std::memchr(head, 0, within) == nullptr) {
        status = Tavo::eBadDwgHeader;
        return nullptr;
    }
    const int version = PvDb::PvDbDwgVersionFromStr(head);
    if (version == PvDb::kDwgVersionUnknownText) {
        status = isLaterGeneration(head) ? Tavo::eUnsupportedFileFormat : Tavo::eBadDwgHeader;
        return nullptr;
    }
    if (version == 24 || (refusePre2004 && version < 24)) {
        status = Tavo::eUnsupportedFileFormat;
        return nullptr;
    }

    KtDbFilerController *controller = nullptr;
    if (version >= 28)
        controller = new PvDwgR24FileLoader;
    else if (version >= 26)
        controller = new PvDwgR21FileLoader;
    else if (version == 25)
        controller = new PvDwgR18FileLoader;
    else if (version >= 17)
        controller = new PvDwgFileLoader;
    else
        controller = new PvDwgR12Loader;
    controller->setDwgVersion(version);
    const Tavo::ErrorStatus es = controller->openR(stream);
    if (es != Tavo::eOk) {
        delete controller;
        status = es;
        return nullptr;
    }
    return controller;
}

KtDbFilerController *KtDbFilerController::createFilerControllerForWrite(int version)
{
    switch (version) {
    case 20:
    case 21:
    case 23:
        return new PvDwgFileWriter;
    case 25:
        return new PvDwgR18FileWriter;
    case 27:
        return new PvDwgR21FileWriter;
    case 29:
        return new PvDwgR24FileWriter;
    case 31:
        return new PvDwgR27FileWriter;
    default:
        return nullptr;
    }
}

KtRxClass *KtDbFilerController::getObjectClass(unsigned short type) const
{
    const short number = static_cast<short>(type);
    if (number >= 1 && number <= 82) {
        KtDbClassDictionary *map = nullptr;
        try {
            map = KtDbDwgClassMap::ktdbDwgClassMap();
        } catch (...) {
            // The fixed classes are not registered: no class to make.
        }
        return map ? map->getRxClassAtClassId(type) : nullptr;
    }
    if (number == 498)
        return KtDbUndeadEntity::desc();
    if (number == 499)
        return KtDbUndeadObject::desc();
    // Custom class numbers: 500 and above, also read back as negative 16-bit values.
    if (number >= 500 || number < 0)
        return getClass(type);
    return nullptr;
}

KtRxClass *KtDbFilerController::getClass(unsigned short classNumber) const
{
    KtDbClassDictionary *dictionary = classDictionaryOf(m_pDatabase);
    return dictionary ? classOfRecord(dictionary->getProxyClassAtClassId(classNumber)) : nullptr;
}

KtRxClass *KtDbFilerController::getClass(const wchar_t *className) const
{
    KtDbClassDictionary *dictionary = classDictionaryOf(m_pDatabase);
    if (!dictionary || !className)
        return nullptr;
    return classOfRecord(dictionary->getProxyClassAtClassName(className));
}

unsigned short KtDbFilerController::getClassId(const KtRxClass *cls) const
{
    KtDbClassDictionary *dictionary = classDictionaryOf(m_pDatabase);
    return dictionary ? dictionary->getClassIdByRxClass(cls) : 0;
}

void KtDbFilerController::addClass(KtRxClass *, int) {}

void KtDbFilerController::addReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    KtDbStub *stub = id;
    if (type == KtDb::kHardPointerRef) {
        if (stub)
            stub->setBits(KtDbStub::kHardReferenced);
        return;
    }
    if (type != KtDb::kSoftOwnershipRef && type != KtDb::kHardOwnershipRef)
        return;
    // The id's erased and free marks looked at in place: an erased object is not queued, a
    // stub given back is marked seen without being queued.
    if (!stub || stub->isSet(KtDbStub::kErased | kOwnershipSeen))
        return;
    if (!stub->isFree())
        m_pReferences->append(PvDbTypedId{id, type});
    stub->setBits(kOwnershipSeen);
}

void KtDbFilerController::appendReference(const KtDbObjectId &id, KtDb::ReferenceType type)
{
    m_pReferences->append(PvDbTypedId{id, type});
}

bool KtDbFilerController::takeReference(KtDbObjectId &id, KtDb::ReferenceType &type)
{
    PvDbTypedId entry;
    if (!m_pReferences->popFront(entry))
        return false;
    id = entry.id;
    type = entry.kind;
    return true;
}

std::uint64_t KtDbFilerController::pendingCount() const
{
    return static_cast<std::uint64_t>(m_pReferences->count());
}

void KtDbFilerController::findOwner(const KtDbObjectId &id)
{
    if (id.isNull())
        return;
    flushInObjectAndClearList();
}

void KtDbFilerController::flushInObjectAndClearList()
{
    PvDbTypedId entry;
    while (m_pReferences->popFront(entry)) {
        const KtDbObjectId id = entry.id;
        if (id.isNull())
            break;
        if (!id.objectLeftOnDisk())
            continue;
        // Opening pages the object in through loadObject; that may queue more owned objects,
        // which this same loop then reads.
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) == Tavo::eOk && object)
            (void)object->close();
    }
}

void KtDbFilerController::clearOwnershipCheckFlags(KtDbDatabase *database)
{
    KtDbImpDatabase *imp = database ? KtDbImpDatabase::of(database) : nullptr;
    KtDbHandleTable *table = imp ? imp->handleTable() : nullptr;
    if (!table)
        return;
    KtDbStubTableIterator it(table);
    for (KtDbStub *stub = it.stub(); stub; stub = it.next())
        stub->clearBits(KtDbStub::kHardReferenced | kOwnershipSeen);
}

void KtDbFilerController::updateTableIndices(KtDbDatabase *database)
{
    if (!database)
        return;
    KtDbFilerController walker;
    walker.updateTableIndices(database->blockTableId(), -2);
    const KtDbObjectId tables[] = {
            database->linetypeTableId(), database->layerTableId(),    database->textStyleTableId(),
            database->viewTableId(),     database->UCSTableId(),      database->viewportTableId(),
            database->regAppTableId(),   database->dimStyleTableId(), database->VXTableId(),
    };
    for (const KtDbObjectId &id : tables)
        walker.updateTableIndices(id, 0);
}

void KtDbFilerController::updateTableIndices(const KtDbObjectId &tableId, int)
{
    // No per-record index is kept: opening the table and walking its live records pages the
    // table and its record list in.
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, tableId, KtDb::kForRead) != Tavo::eOk || !object)
        return;
    if (KtDbSymbolTable *table = KtDbSymbolTable::cast(object)) {
        KtDbSymbolTableIterator *it = nullptr;
        if (table->newIterator(it, true, true) == Tavo::eOk && it) {
            for (; !it->done(); it->step(true, true)) {
            }
            delete it;
        }
    }
    (void)object->close();
}

int KtDbFilerController::symbolRecordIndex(const KtDbObjectId &) const
{
    return 0;
}

void KtDbFilerController::pmStart(const wchar_t *text)
{
    if (m_pMeter)
        m_pMeter->start(text);
}

void KtDbFilerController::pmStop()
{
    if (m_pMeter)
        m_pMeter->stop();
}

void KtDbFilerController::pmMeterProgress()
{
    if (m_pMeter)
        m_pMeter->meterProgress();
}

void KtDbFilerController::pmSetLimit(int limit)
{
    if (m_pMeter)
        m_pMeter->setLimit(limit);
}
