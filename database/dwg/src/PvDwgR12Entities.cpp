// The entity sections of R12 and older files: record framing, the fields every entity starts
// with, extended data, jumps between sections, and the vertices and attributes that follow a
// polyline or an insert.
#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbAttribute.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbComplexEntBaseImp.h"
#include "KtDbDatabase.h"
#include "KtDbEntity.h"
#include "KtDbEntityContainer.h"
#include "KtDbHandle.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbImpObject.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbPolygonMesh.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSequenceEnd.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbVXTableRecord.h"
#include "KtDbVertex.h"
#include "KtDbViewport.h"
#include "KtDbViewportImp.h"
#include "KtDbXData.h"
#include "KtDbXDataIteratorImp.h"
#include "PvDwgR12Loader.h"
#include "PvException.h"
#include "PvFlatMemBufWrapper.h"
#include "PvR12DwgFiler.h"
#include "PvStreamBuf.h"
#include "PvStreamWithCrc.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstring>

namespace {

// Record types the section reader treats specially.
constexpr std::uint8_t kR12EntBlockBegin = 12;
constexpr std::uint8_t kR12EntBlockEnd = 13;
constexpr std::uint8_t kR12EntInsert = 14;
constexpr std::uint8_t kR12EntAttDef = 15;
constexpr std::uint8_t kR12EntAttribute = 16;
constexpr std::uint8_t kR12EntSequenceEnd = 17;
constexpr std::uint8_t kR12EntJump = 18;
constexpr std::uint8_t kR12EntPolyline = 19;
constexpr std::uint8_t kR12EntVertex = 20;
constexpr std::uint8_t kR12EntViewport = 24;

// Type, option bits and length come first; layer index and entity flags (or a jump's address)
// complete the shortest record.
constexpr std::uint32_t kR12EntHeaderSize = 8;

// The stream's bytes at its position; a read past the end of the file is damage.
void r12EntRead(PvStreamBuf *stream, void *bytes, std::uint32_t count)
{
    if (count == 0)
        return;
    if (stream->tell() + count > stream->length())
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    stream->readBytes(bytes, count);
}

std::uint8_t r12EntReadU8(PvStreamBuf *stream)
{
    std::uint8_t value = 0;
    r12EntRead(stream, &value, 1);
    return value;
}

std::uint16_t r12EntReadU16(PvStreamBuf *stream)
{
    std::uint8_t raw[2] = {};
    r12EntRead(stream, raw, 2);
    return static_cast<std::uint16_t>(raw[0] | (raw[1] << 8));
}

// The object of id opened as T; null when it does not open or is of another class.
template <class T> T *r12EntOpen(const KtDbObjectId &id, KtDb::OpenMode mode, bool erased = false)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, mode, erased) != Tavo::eOk || !object)
        return nullptr;
    if (T *typed = T::cast(object))
        return typed;
    (void)object->close();
    return nullptr;
}

using R12EntCurveChain = KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>;
using R12EntEntityChain = KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity>;

// The sub-entity chain of a polyline, mesh or block reference; null for other entities.
KtDbEntitySeqEndContainer *r12EntChainOf(KtDbEntity *entity)
{
    if (!entity)
        return nullptr;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(entity);
    if (KtDb2dPolyline::cast(entity) || KtDb3dPolyline::cast(entity)
        || KtDbPolygonMesh::cast(entity))
        return &static_cast<R12EntCurveChain *>(imp)->chain();
    if (KtDbPolyFaceMesh::cast(entity) || KtDbBlockReference::cast(entity))
        return &static_cast<R12EntEntityChain *>(imp)->chain();
    return nullptr;
}

// A sub-entity read after its complex entity joins the chain; one of a kind the owner does not
// hold (an attribute under a polyline, a vertex under an insert) is erased.
void r12EntAppendSubEntity(KtDbEntity *owner, KtDbEntity *sub)
{
    KtDbEntitySeqEndContainer *chain = r12EntChainOf(owner);
    const bool fits = KtDbBlockReference::cast(owner) ? KtDbAttribute::cast(sub) != nullptr
                                                      : KtDbVertex::cast(sub) != nullptr;
    if (!chain || !fits || !chain->isValidSubentityClass(sub->isA())) {
        (void)sub->erase();
        return;
    }
    (void)chain->append(sub);
    sub->setOwnerId(owner->objectId());
    // An insert that holds attributes says so: the writers file its chain by that flag.
    if (KtDbBlockReference::cast(owner))
        static_cast<KtDbBlockReferenceImp *>(KtDbSystemInternals::getImpObject(owner))
                ->setHasAttributes(true);
}

// The sequence end that closes the chain of owner.
void r12EntAttachSequenceEnd(KtDbEntity *owner, KtDbSequenceEnd *seqEnd)
{
    KtDbEntitySeqEndContainer *chain = r12EntChainOf(owner);
    if (!chain) {
        (void)seqEnd->erase();
        return;
    }
    chain->setSeqEndId(seqEnd->objectId());
    seqEnd->setOwnerId(owner->objectId());
}

// The extended data of the record being read, R12 items copied into the modern form: one
// application group per 1001, its application record kept (flag 0x80 cleared) and marked used.
void r12EntLoadXData(PvDwgR12FileLoader *loader, KtDbEntity *entity)
{
    KtDbDatabase *db = loader->database();
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(entity);
    KtArray<unsigned char> &raw = loader->ioContext().xdata;
    if (!imp)
        return;
    if (!imp->getXDataPtr())
        imp->setXDataPtr(new KtDbXData);
    KtDbXData *xdata = imp->getXDataPtr();

    KtDbXDataR12IteratorImp reader(loader);
    reader.init(&raw, 0, KtDbXDataIteratorImp::kNoEnd);
    while (!reader.done() && reader.curRestype() == 1001) {
        // The application: an int16 index right after the type code.
        const unsigned at = reader.position() + reader.restypeSize();
        if (at + 2 > static_cast<unsigned>(raw.length()))
            break;
        const unsigned char *bytes = raw.asArrayPtr() + at;
        const auto index = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
        KtDbObjectId appId;
        if (index >= 0)
            loader->getRecordId(kR12RegAppTableRecord, index, appId);
        if (auto *app = r12EntOpen<KtDbRegAppTableRecord>(appId, KtDb::kForWrite, true)) {
            auto *appImp =
                    static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(app));
            (void)appImp->setFlags(static_cast<std::uint16_t>(appImp->flags() & ~0x80u));
            (void)app->close();
        } else {
            appId = KtDbObjectId();
        }
        reader.next();

        // Its items, copied one by one; a group without application record is passed over.
        KtArray<unsigned char> items;
        KtDbXDataR21IteratorImp writer;
        writer.init(&items, 0, KtDbXDataIteratorImp::kNoEnd);
        while (!reader.done() && reader.curRestype() != 1001) {
            resbuf *rb = reader.readItem(db, nullptr);
            if (!rb)
                break;
            if (!appId.isNull())
                (void)writer.writeItem(rb, db);
            (void)ktutRelRb(rb);
        }
        if (!items.isEmpty() && !appId.isNull()
            && items.length() <= static_cast<int>(KtDbXData::kMaxAppData)) {
            KtDbXData::Item item;
            item.appId = appId;
            item.length = static_cast<std::uint16_t>(items.length());
            item.data = items.asArrayPtr();
            int offset = static_cast<int>(xdata->getBinaryData().length());
            (void)xdata->setNextItem(offset, item, db);
        }
    }
}

// A viewport's VX record takes the viewport as its viewport entity.
void r12EntLinkViewport(KtDbEntity *viewport)
{
    auto *imp = static_cast<KtDbViewportImp *>(KtDbSystemInternals::getImpObject(viewport));
    if (auto *vx = r12EntOpen<KtDbVXTableRecord>(imp->vxTableRecordId(), KtDb::kForWrite, true)) {
        vx->setViewportEntityId(viewport->objectId());
        (void)vx->close();
    }
}

} // namespace

void PvDwgR12FileLoader::loadEntities(const KtDbObjectId &paperSpaceOwner,
                                      const KtDbObjectId &modelSpaceOwner, std::uint32_t base,
                                      std::uint32_t end)
{
    PvStreamBuf *buffer = stream();
    if (!buffer)
        return;
    const std::uint64_t fileSize = buffer->length();
    m_ctx.paperSpaceOwner = paperSpaceOwner;
    m_ctx.modelSpaceOwner = modelSpaceOwner;
    m_ctx.sectionBase = static_cast<std::int32_t>(base);
    m_ctx.sectionEnd = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, fileSize));
    m_ctx.jumpTargets.clear();
    // Every record is at least kR12EntHeaderSize bytes, and no jump target is met twice: a
    // section cannot hold more records than this without being read over again.
    m_ctx.recordBudget = fileSize / 4 + 16;

    while (buffer->tell() < m_ctx.sectionEnd) {
        m_ctx.attributesFollow = 0;
        KtDbEntity *entity = nullptr;
        if (!loadEntity(entity)) {
            closeOrDel(entity);
            break;
        }
        const std::uint8_t type = m_ctx.entType;
        const std::uint8_t option = m_ctx.entOption;
        if (m_ctx.entDeleted || type == kR12EntBlockBegin || type == kR12EntAttribute
            || type == kR12EntSequenceEnd || type == kR12EntJump || type == kR12EntVertex) {
            // An attribute or sequence end outside a polyline or insert belongs to nothing: it
            // does not stay in the database.
            if (entity && (type == kR12EntAttribute || type == kR12EntSequenceEnd))
                (void)entity->erase();
            closeOrDel(entity);
            continue;
        }
        if (type == kR12EntBlockEnd) {
            // The block's end ends its entities, also when the end itself could not be kept.
            closeOrDel(entity);
            break;
        }
        if (!entity)
            continue;
        const KtDbObjectId ownerId = m_ctx.entPaperSpace ? paperSpaceOwner : modelSpaceOwner;
        const bool clearsAttDefs = type == kR12EntAttDef && paperSpaceOwner != modelSpaceOwner;
        // Most entities join their block without the record being opened and closed around
        // each one: that would tell nobody anything while the drawing loads.
        Tavo::ErrorStatus appended = Tavo::eOk;
        if (!clearsAttDefs
            && KtDbImpBlockTableRecord::appendReadEntityQuietly(ownerId, entity, false, appended)) {
            if (appended != Tavo::eOk) {
                (void)entity->erase();
                closeOrDel(entity);
                continue;
            }
            bool endsSection = false;
            if (type == kR12EntPolyline || (type == kR12EntInsert && (option & 0x80) != 0))
                endsSection = !loadComplexEntityContents(entity);
            else if (type == kR12EntViewport)
                r12EntLinkViewport(entity);
            closeOrDel(entity);
            if (endsSection)
                break;
            continue;
        }
        auto *owner = r12EntOpen<KtDbBlockTableRecord>(ownerId, KtDb::kForWrite);
        auto *ownerImp = owner ? static_cast<KtDbImpBlockTableRecord *>(
                                 KtDbSystemInternals::getImpObject(owner))
                               : nullptr;
        if (!ownerImp || ownerImp->appendDBROKtDbEntity(entity) != Tavo::eOk) {
            // Nobody would own it: it does not stay in the database.
            if (owner)
                (void)owner->close();
            (void)entity->erase();
            closeOrDel(entity);
            continue;
        }
        bool endsSection = false;
        if (clearsAttDefs) {
            // Attribute definitions of model or paper space define no block attributes.
            (void)ownerImp->setRecordFlag(KtDbImpBlockTableRecord::kHasAttributeDefinitions, false);
            (void)owner->close();
        } else {
            (void)owner->close();
            if (type == kR12EntPolyline || (type == kR12EntInsert && (option & 0x80) != 0)) {
                endsSection = !loadComplexEntityContents(entity);
            } else if (type == kR12EntViewport) {
                r12EntLinkViewport(entity);
            }
        }
        closeOrDel(entity);
        if (endsSection)
            break;
    }
}

bool PvDwgR12FileLoader::loadEntity(KtDbEntity *&entity)
{
    entity = nullptr;
    PvStreamBuf *buffer = stream();
    if (!buffer)
        return false;
    if (buffer != m_pEntityStream) {
        m_pEntityStream = buffer;
        m_pEntityCrcStream = dynamic_cast<PvStreamWithCrc16 *>(buffer);
    }
    if (m_pEntityCrcStream)
        m_pEntityCrcStream->setCrc(0xC0C1);
    if (m_ctx.recordBudget == 0)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    --m_ctx.recordBudget;

    m_ctx.clearEntityReadContext();
    m_ctx.xdata.setLogicalLength(0);
    const std::uint64_t fileSize = buffer->length();
    const std::uint64_t start = buffer->tell();
    m_ctx.recordStart = static_cast<std::int32_t>(start);
    std::uint8_t type = r12EntReadU8(buffer);
    if (type == 255)
        return false;
    if (type & 0x80) {
        m_ctx.entDeleted = 1;
        type &= 0x7F;
    }
    m_ctx.entType = type;
    std::uint8_t head[3] = {};
    r12EntRead(buffer, head, 3);
    m_ctx.entOption = head[0];
    const auto length = static_cast<std::uint16_t>(head[1] | (head[2] << 8));
    m_ctx.entRecordLength = length;
    if (length < kR12EntHeaderSize)
        throw PvErrorStatus(Tavo::eInvalidInput);
    // The whole record lies in its section and in the file; it is read at once.
    const std::uint64_t recordEnd = start + length;
    if (recordEnd > fileSize || recordEnd > std::max<std::uint64_t>(m_ctx.sectionEnd, start + 1))
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    if (length > m_ctx.recordBytesLeft)
        throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
    m_ctx.recordBytesLeft -= length;
    const std::uint32_t rest = length - 4u;
    m_bytes.setLogicalLength(static_cast<int>(rest));
    r12EntRead(buffer, m_bytes.asArrayPtr(), rest);
    const unsigned char *bytes = m_bytes.asArrayPtr();

    if (type == kR12EntJump) {
        const std::uint32_t d = static_cast<std::uint32_t>(bytes[0])
                                | (static_cast<std::uint32_t>(bytes[1]) << 8)
                                | (static_cast<std::uint32_t>(bytes[2]) << 16)
                                | (static_cast<std::uint32_t>(bytes[3]) << 24);
        const bool extended = (d & 0x80000000u) != 0;
        std::uint64_t target = d & 0x3FFFFFFFu;
        std::uint64_t end = m_ctx.entitiesEnd;
        if (m_ctx.paperSpaceOwner == m_ctx.modelSpaceOwner) {
            // A block's entities: relative to the base; they may run on into the extras.
            target += static_cast<std::uint32_t>(m_ctx.sectionBase);
            end = std::uint64_t(m_ctx.blocksStart) + m_ctx.blocksSize;
            if (extended && end == m_ctx.extrasStart)
                end += m_ctx.extrasSize;
        } else if (extended) {
            target += static_cast<std::uint32_t>(m_ctx.sectionBase);
            end = std::uint64_t(m_ctx.extrasStart) + m_ctx.extrasSize;
        }
        // A jump to itself, to a place already jumped to, or out of the file would read the
        // same records for ever or read nothing.
        if (target == start || target >= fileSize || !m_ctx.jumpTargets.insert(target).second)
            throw PvErrorStatus(Tavo::eDwgNeedsRecovery);
        m_ctx.sectionEnd = static_cast<std::uint32_t>(std::min(end, fileSize));
        (void)seekAddr(static_cast<std::uint32_t>(target), L"Entity NEXTLOCATION");
    } else {
        m_ctx.entLayerIndex = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
        m_ctx.entFlags = static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
        std::uint32_t at = 4;
        if (m_ctx.entOption & 0x40) {
            if (at + 1 > rest)
                throw PvErrorStatus(Tavo::eInvalidInput);
            m_ctx.entExtraFlags = bytes[at++];
        }
        if (m_ctx.entExtraFlags & 0x02) {
            if (at + 2 > rest)
                throw PvErrorStatus(Tavo::eInvalidInput);
            const std::uint32_t xdataLength = bytes[at] | (bytes[at + 1] << 8);
            at += 2;
            if (at + xdataLength > rest)
                throw PvErrorStatus(Tavo::eInvalidInput);
            m_ctx.xdata.setLogicalLength(static_cast<int>(xdataLength));
            if (xdataLength)
                std::memcpy(m_ctx.xdata.asArrayPtr(), bytes + at, xdataLength);
            at += xdataLength;
        }
        const std::int64_t bodyLength =
                static_cast<std::int64_t>(rest) - at - (dwgVersion() >= 14 ? 2 : 0);
        if (bodyLength < 0)
            throw PvErrorStatus(Tavo::eInvalidInput);

        const EntityReader reader =
                type >= 1 && type <= 24 ? m_theEntitiesMap[type - 1].reader : nullptr;
        if (!m_ctx.entDeleted && reader) {
            PvFlatMemBufWrapper body;
            body.open(bytes + at, static_cast<std::uint32_t>(bodyLength), 0);
            PvR12DwgFiler filer;
            filer.open(&body, this);
            try {
                (this->*reader)(&filer, entity);
            } catch (...) {
                closeOrDel(entity);
                throw;
            }
        }
        // The 2 CRC bytes of version 14 on were read with the record.
        if (dwgVersion() >= 14)
            checkCrcInfo(L"Object");
    }

    // Progress: the count falls by each record's length; the overshoot is added to the next
    // step.
    m_ctx.progressCount -= static_cast<std::int32_t>(length);
    if (m_ctx.progressCount <= 0) {
        m_ctx.progressCount = m_ctx.progressStep - m_ctx.progressCount;
        pmMeterProgress();
    }
    return true;
}

void PvDwgR12FileLoader::loadEntity(PvR12DwgFiler *filer, KtDbEntity *&entity)
{
    if (!entity)
        return;
    KtDbDatabase *db = database();
    const int version = dwgVersion();

    // 1. The layer.
    KtDbObjectId layerId;
    if (m_ctx.entLayerIndex < 0 && db)
        layerId = db->layerZero();
    else
        getRecordId(kR12LayerTableRecord, m_ctx.entLayerIndex, layerId);

    // 2. The extended data, one application group per 1001.
    if (!m_ctx.xdata.isEmpty())
        r12EntLoadXData(this, entity);

    // 3. The colour; a record without one is BYLAYER. Attributes and vertices join their
    // owner's chain without taking the database's defaults, and would keep no colour at all:
    // an attribute without colour would not be drawn.
    unsigned short colourIndex = 256;
    if (m_ctx.entOption & 0x01) {
        unsigned char colour = 0;
        (void)filer->readUInt8(&colour);
        colourIndex = colour;
    }
    (void)entity->setColorIndex(colourIndex, false);

    // 4. The linetype.
    KtDbObjectId linetypeId = db ? db->byLayerLinetype() : KtDbObjectId();
    if (m_ctx.entOption & 0x02) {
        if (version <= 13) {
            unsigned char index = 0;
            (void)filer->readUInt8(&index);
            if (index == 255)
                linetypeId = db ? db->byBlockLinetype() : KtDbObjectId();
            else
                getRecordId(kR12LinetypeTableRecord, index, linetypeId);
        } else {
            short index = 0;
            (void)filer->readInt16(&index);
            if (index == 32766)
                linetypeId = db ? db->byBlockLinetype() : KtDbObjectId();
            else if (index != 32767)
                getRecordId(kR12LinetypeTableRecord, index, linetypeId);
        }
    }

    // 5, 6. Elevation and thickness. Lines, points, 3D lines and faces of version 12 on use
    // the elevation bit for absent z values instead.
    const std::uint8_t type = m_ctx.entType;
    const bool zBitType = type == 1 || type == 2 || type == 21 || type == 22;
    if ((m_ctx.entOption & 0x04) && !(zBitType && version >= 12))
        (void)filer->readDouble(&m_ctx.entElevation);
    if (m_ctx.entOption & 0x08)
        (void)filer->readDouble(&m_ctx.entThickness);

    // 7. The handle, most significant byte first.
    if (version >= 12 && (m_ctx.entOption & 0x20)) {
        unsigned char count = 0;
        (void)filer->readUInt8(&count);
        unsigned char raw[255] = {};
        (void)filer->readBytes(raw, count);
        std::uint64_t handle = 0;
        for (unsigned i = 0; i < count; ++i)
            handle = (handle << 8) | raw[i];
        m_ctx.entHandle = handle;
    }

    // 8. The paper-space word.
    if (version >= 14 && (m_ctx.entExtraFlags & 0x04)) {
        short word = 0;
        (void)filer->readInt16(&word);
        m_ctx.entPaperSpace = (word & 1) != 0 ? 1 : 0;
    }

    // An index no table resolves leaves layer "0" and BYLAYER: an entity is never without them.
    if (layerId.isNull() && db)
        layerId = db->layerZero();
    if (linetypeId.isNull() && db)
        linetypeId = db->byLayerLinetype();

    // 9. Into the database, then layer and linetype (sub-entities too). A vertex is added by
    // its reader once its class is known: a vertex cannot hand its id to another class.
    if (!KtDbVertex::cast(entity) && addDbEntity(entity, m_ctx.entHandle) != Tavo::eOk) {
        closeOrDel(entity);
        return;
    }
    if (!layerId.isNull())
        (void)entity->setLayer(layerId, true);
    if (!linetypeId.isNull())
        (void)entity->setLinetype(linetypeId, true);
}

Tavo::ErrorStatus PvDwgR12FileLoader::addDbEntity(KtDbEntity *&entity, std::uint64_t handle)
{
    KtDbDatabase *db = database();
    if (!db || !entity)
        return Tavo::eNoDatabase;
    KtDbObjectId id;
    if (handle != 0 && db->addKtDbObjectAtKtDbHandle(&id, entity, KtDbHandle(handle)) == Tavo::eOk)
        return Tavo::eOk;
    // No handle, or one already in use: a new one.
    return db->addKtDbObject(id, entity);
}

bool PvDwgR12FileLoader::loadComplexEntityContents(KtDbEntity *entity)
{
    PvStreamBuf *buffer = stream();
    if (!entity || !buffer)
        return false;
    m_ctx.complexOwner = entity->objectId();
    KtDbEntity *const formerComplex = m_pComplexEntity;
    m_pComplexEntity = entity;
    bool metEnd = false;
    while (buffer->tell() < m_ctx.sectionEnd) {
        KtDbEntity *sub = nullptr;
        if (!loadEntity(sub)) {
            closeOrDel(sub);
            break;
        }
        if (m_ctx.entDeleted || m_ctx.entType == kR12EntJump) {
            closeOrDel(sub);
            continue;
        }
        if (!sub)
            break;
        if (KtDbSequenceEnd *seqEnd = KtDbSequenceEnd::cast(sub)) {
            r12EntAttachSequenceEnd(entity, seqEnd);
            closeOrDel(sub);
            metEnd = true;
            break;
        }
        if (m_ctx.entType == kR12EntBlockEnd) {
            // A block that ends before the sequence does: the block end stays the block's.
            closeOrDel(sub);
            break;
        }
        r12EntAppendSubEntity(entity, sub);
        closeOrDel(sub);
    }
    m_ctx.complexOwner = KtDbObjectId();
    m_pComplexEntity = formerComplex;
    return metEnd;
}

void PvDwgR12FileLoader::closeOrDel(KtDbEntity *&entity)
{
    if (!entity)
        return;
    if (entity->objectId().isNull())
        delete entity;
    else
        (void)entity->close();
    entity = nullptr;
}

bool PvDwgR12FileLoader::loadEntityHeader()
{
    PvStreamBuf *buffer = stream();
    if (!buffer)
        return false;
    m_ctx.recordStart = static_cast<std::int32_t>(buffer->tell());
    std::uint8_t type = r12EntReadU8(buffer);
    if (type == 255)
        return false;
    m_ctx.entDeleted = (type & 0x80) != 0 ? 1 : 0;
    m_ctx.entType = type & 0x7F;
    m_ctx.entOption = r12EntReadU8(buffer);
    m_ctx.entRecordLength = r12EntReadU16(buffer);
    return true;
}
