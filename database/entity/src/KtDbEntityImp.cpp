// The common properties of every entity: storage, getters, setters and their undo records.

#include "KtDbEntityImp.h"

#include "KtCmColor.h"
#include "KtDbColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDwgFiler.h"
#include "KtDbEntity.h"
#include "KtDbHandleTable.h"
#include "KtDbHeaderVar.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbObject.h"
#include "KtDbObjectContextDataManager.h"
#include "KtDbPlaceHolder.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbXData.h"
#include "KtGeVector3d.h"
#include "KtRxModuleGlobal.h"
#include "PvDbNameCopy.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr std::uint16_t kEntityOptionalSize = 8;
/// The normal, after the properties of kEntityOptionalSize bytes, is three doubles.
constexpr std::uint16_t kEntityNormalSize = 3 * sizeof(double);
/// The transparency, last, is its filed word.
constexpr std::uint16_t kEntityTransparencySize = sizeof(unsigned int);
/// The chain links, after everything else, are two ids.
constexpr std::uint16_t kEntityChainLinksSize = 2 * sizeof(KtDbObjectId);

std::uint16_t entityOptionalSize(std::uint8_t bit)
{
    if (bit == KtDbEntityImp::kHasNormal)
        return kEntityNormalSize;
    if (bit == KtDbEntityImp::kHasChainLinks)
        return kEntityChainLinksSize;
    return bit == KtDbEntityImp::kHasTransparency ? kEntityTransparencySize : kEntityOptionalSize;
}

KtDbDatabase *entityTargetDatabase(KtDbDatabase *own)
{
    if (own)
        return own;
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

} // namespace

const std::uint16_t KtDbEntityImp::smOptionalOffsetTable[16] = {0, 8,  8,  16, 8,  16, 16, 24,
                                                                8, 16, 16, 24, 16, 24, 24, 32};

KtDbEntityImp::KtDbEntityImp(KtDbObject *facade)
    : KtDbImpObject(facade), m_color(static_cast<unsigned int>(KtCmEntityColor::kNone) << 24)
{
    setStateBits(kIsEntity);
}

KtDbEntityImp::~KtDbEntityImp()
{
    delete rarePointer();
}

const KtDbEntityImp::RareData KtDbEntityImp::smNoRareData;

KtDbEntityImp::RareData &KtDbEntityImp::rareData() const
{
    if (RareData *rare = rarePointer())
        return *rare;
    // The record is made on a read as well; the implementation itself is never const.
    auto *self = const_cast<KtDbEntityImp *>(this);
    auto record = std::make_unique<RareData>();
    RareData *address = record.get();
    if (!self->sharedElasticData().insert(memberBytes(), &address, sizeof address))
        throw std::bad_alloc();
    self->m_optionalBits |= kHasRareData;
    return *record.release();
}

// Optional properties.

std::uint16_t KtDbEntityImp::optionalOffset(std::uint8_t bit) const
{
    // The block starts with the object's members; every property before the normal takes
    // kEntityOptionalSize bytes.
    const std::uint8_t before = m_optionalBits & static_cast<std::uint8_t>(bit - 1);
    std::uint16_t offset =
            static_cast<std::uint16_t>(memberBytes() + smOptionalOffsetTable[before & 0x0F]);
    if (before & kHasThickness)
        offset += kEntityOptionalSize;
    if (before & kHasNormal)
        offset += kEntityNormalSize;
    if (before & kHasTransparency)
        offset += kEntityTransparencySize;
    return offset;
}

void KtDbEntityImp::setOptional(std::uint8_t bit, const void *value, bool isDefault)
{
    const bool present = (m_optionalBits & bit) != 0;
    // A default value for a member not held, as most of those an entity's reading stores,
    // leaves the block as it is.
    if (isDefault && !present)
        return;
    const std::uint16_t offset = optionalOffset(bit);
    const std::uint16_t size = entityOptionalSize(bit);
    KtDbElasticData &block = sharedElasticData();
    if (isDefault) {
        block.remove(offset, size);
        m_optionalBits &= static_cast<std::uint8_t>(~bit);
        return;
    }
    if (present) {
        block.overwrite(offset, value, size);
        return;
    }
    if (block.insert(offset, value, size))
        m_optionalBits |= bit;
}

bool KtDbEntityImp::getOptional(std::uint8_t bit, void *out) const
{
    if (!(m_optionalBits & bit))
        return false;
    const std::uint16_t offset = optionalOffset(bit);
    const std::uint16_t size = entityOptionalSize(bit);
    const KtDbElasticData &block = elasticData();
    if (!block.hasBlock() || block.length() < offset + size)
        return false;
    block.read(offset, out, size);
    return true;
}

double KtDbEntityImp::optionalThickness() const
{
    double thickness = 0.0;
    (void)getOptional(kHasThickness, &thickness);
    return thickness;
}

void KtDbEntityImp::storeOptionalThickness(double thickness)
{
    setOptional(kHasThickness, &thickness, thickness == 0.0);
}

KtGeVector3d KtDbEntityImp::optionalNormal() const
{
    double xyz[3];
    if (!getOptional(kHasNormal, xyz))
        return KtGeVector3d::kZAxis;
    return KtGeVector3d(xyz[0], xyz[1], xyz[2]);
}

void KtDbEntityImp::storeOptionalNormal(const KtGeVector3d &normal)
{
    const double xyz[3] = {normal.x, normal.y, normal.z};
    setOptional(kHasNormal, xyz, normal.isEqualTo(KtGeVector3d::kZAxis));
}

KtCmTransparency KtDbEntityImp::transparency() const
{
    unsigned int word = 0;
    (void)getOptional(kHasTransparency, &word);
    KtCmTransparency transparency;
    transparency.serializeIn(word);
    return transparency;
}

void KtDbEntityImp::storeTransparency(const KtCmTransparency &transparency)
{
    const unsigned int word = transparency.serializeOut();
    setOptional(kHasTransparency, &word, word == 0);
}

void KtDbEntityImp::copyCommonDataTo(KtDbEntity *copy) const
{
    (void)copy->setPropertiesFrom(static_cast<const KtDbEntity *>(facade()));
    auto *imp = static_cast<KtDbEntityImp *>(KtDbSystemInternals::getImpObject(copy));
    imp->storeOptionalThickness(optionalThickness());
    imp->storeOptionalNormal(optionalNormal());
    if (const KtDbXData *xdata = getXDataPtr())
        (void)imp->setXData(*xdata);
}

// Getters.

KtCmColor KtDbEntityImp::color() const
{
    KtCmColor result;
    if (!rareColorId().isNull()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, rareColorId(), KtDb::kForRead) == Tavo::eOk) {
            if (KtDbColor *named = KtDbColor::cast(object))
                named->getColor(result);
            (void)object->close();
            if (KtDbColor::cast(object))
                return result;
        }
    }
    (void)result.setColor(m_color.color());
    return result;
}

KtCmEntityColor KtDbEntityImp::entityColor() const
{
    if (!rareColorId().isNull()) {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, rareColorId(), KtDb::kForRead) == Tavo::eOk) {
            KtCmEntityColor named = m_color;
            const bool isColor = KtDbColor::cast(object) != nullptr;
            if (isColor)
                named = KtDbColor::cast(object)->entityColor();
            (void)object->close();
            if (isColor)
                return named;
        }
    }
    return m_color;
}

double KtDbEntityImp::linetypeScale() const
{
    double scale = 1.0;
    if (!getOptional(kHasLinetypeScale, &scale))
        return 1.0;
    return scale;
}

int KtDbEntityImp::getPlotStyleNameId(KtDbObjectId &id) const
{
    id = KtDbObjectId();
    (void)getOptional(kHasPlotStyleId, &id);
    return (m_flags & kPlotStyleTypeMask) >> 6;
}

KtDbObjectId KtDbEntityImp::visualStyle(int type) const
{
    if (type < 0 || type > 2)
        return KtDbObjectId();
    return rareVisualStyle(type);
}

KtString KtDbEntityImp::plotStyleNameOf(KtDbDatabase *db, KtDbObjectId id, short colorIndex)
{
    if (!db)
        return KtString();
    if (KtDbSystemInternals::getImpDatabase(db)->headerVar().plotStyleMode()) {
        if (colorIndex >= 256)
            return KtString(L"ByLayer");
        if (colorIndex == 0)
            return KtString(L"ByBlock");
        wchar_t text[32];
        swprintf(text, 32, L"Color_%d", static_cast<int>(colorIndex));
        return KtString(text);
    }
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, db->plotStyleNameDictionaryId(), KtDb::kForRead) != Tavo::eOk)
        return KtString(L"Normal");
    KtString name(L"Normal");
    if (KtDbDictionaryWithDefault *dict = KtDbDictionaryWithDefault::cast(object)) {
        const KtDbObjectId key = id.isNull() ? dict->defaultId() : id;
        KtString found;
        if (dict->nameAt(key, found) == Tavo::eOk)
            name = found;
    }
    (void)object->close();
    return name;
}

wchar_t *KtDbEntityImp::plotStyleName() const
{
    KtDbDatabase *db = database();
    if (!db)
        return nullptr;
    KtDbObjectId id;
    const int type = getPlotStyleNameId(id);
    if (KtDbSystemInternals::getImpDatabase(db)->headerVar().plotStyleMode())
        return pvDbTextCopy(plotStyleNameOf(db, id, m_color.colorIndex()).kwszPtr());
    if (type == KtDb::kPlotStyleNameByLayer)
        return pvDbTextCopy(L"ByLayer");
    if (type == KtDb::kPlotStyleNameByBlock)
        return pvDbTextCopy(L"ByBlock");
    return pvDbTextCopy(plotStyleNameOf(db, id, m_color.colorIndex()).kwszPtr());
}

// Partial undo records.

KtDbDwgFiler *KtDbEntityImp::beginUndoRecord(UndoCode code)
{
    return beginPartialUndoRecord(KtDbEntity::desc(), static_cast<short>(code), true);
}

Tavo::ErrorStatus KtDbEntityImp::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    if (classObj != KtDbEntity::desc())
        return KtDbImpObject::applyPartialUndo(undoFiler, classObj);
    if (!undoFiler)
        return Tavo::eNullPtr;
    short code = 0;
    (void)undoFiler->readInt16(&code);
    switch (code) {
    case kUndoLinetype: {
        KtDbHardPointerId id;
        (void)undoFiler->readHardPointerId(&id);
        return setLinetype(id, true);
    }
    case kUndoLinetypeScale: {
        double scale = 1.0;
        (void)undoFiler->readDouble(&scale);
        return setLinetypeScale(scale, true);
    }
    case kUndoPlotStyleId: {
        KtDbHardPointerId id;
        (void)undoFiler->readHardPointerId(&id);
        KtDbObjectId current;
        const int type = getPlotStyleNameId(current);
        return setPlotStyleName(type, id, true);
    }
    case kUndoVisibility: {
        char visibility = 0;
        (void)undoFiler->readInt8(&visibility);
        return setVisibility(visibility, true);
    }
    default:
        return Tavo::eNotApplicable;
    }
}

// Setters.

Tavo::ErrorStatus KtDbEntityImp::setColor(const KtCmColor &color, bool)
{
    (void)assertWriteEnabled(true, true);
    m_color = color.entityColor();
    markGraphicsModified();
    storeColorId(KtDbObjectId());
    const wchar_t *name = color.colorName();
    if (!name || !*name || !color.hasColorName())
        return Tavo::eOk;
    KtDbDatabase *db = entityTargetDatabase(database());
    if (!db)
        return Tavo::eOk;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, db->colorDictionaryId(), KtDb::kForRead) != Tavo::eOk)
        return Tavo::eOk;
    KtDbDictionary *dict = KtDbDictionary::cast(object);
    if (!dict) {
        (void)object->close();
        return Tavo::eOk;
    }
    KtDbObjectId found;
    const Tavo::ErrorStatus looked = dict->getAt(name, found);
    if (looked == Tavo::eInvalidKey) {
        (void)dict->close();
        return Tavo::eOk;
    }
    if (looked != Tavo::eOk) {
        KtDbColor *added = new KtDbColor;
        (void)added->setColor(color);
        if (dict->upgradeOpen() != Tavo::eOk || dict->setAt(name, added, found) != Tavo::eOk) {
            delete added;
            (void)dict->close();
            return Tavo::eOk;
        }
        (void)added->close();
    }
    (void)dict->close();
    KtDbObject *named = nullptr;
    if (ktdbOpenKtDbObject(named, found, KtDb::kForRead) == Tavo::eOk) {
        if (KtDbColor::cast(named))
            storeColorId(found);
        (void)named->close();
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setColorIndex(short index, bool)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = m_color.setColorIndex(index);
    if (es == Tavo::eOk) {
        storeColorId(KtDbObjectId());
        markGraphicsModified();
    }
    return es;
}

Tavo::ErrorStatus KtDbEntityImp::setColorId(KtDbObjectId id, bool)
{
    storeColorId(id);
    if (id.isNull())
        return Tavo::eOk;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) == Tavo::eOk) {
        if (KtDbColor *named = KtDbColor::cast(object))
            m_color = named->entityColor();
        (void)object->close();
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setTransparency(const KtCmTransparency &transparency, bool)
{
    (void)assertWriteEnabled(true, true);
    storeTransparency(transparency);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setPlotStyleName(const wchar_t *name, bool subents)
{
    (void)assertWriteEnabled(true, true);
    KtDbDatabase *db = database();
    if (!db)
        return Tavo::eNoDatabase;
    if (!name)
        return Tavo::eInvalidInput;
    KtDbObject *object = nullptr;
    Tavo::ErrorStatus es =
            ktdbOpenKtDbObject(object, db->plotStyleNameDictionaryId(), KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    KtDbDictionaryWithDefault *dict = KtDbDictionaryWithDefault::cast(object);
    if (!dict) {
        (void)object->close();
        return Tavo::eWrongObjectType;
    }
    KtDbObjectId id;
    es = dict->getAt(name, id);
    int type = KtDb::kPlotStyleNameById;
    if (es == Tavo::eKeyNotFound) {
        if (wcscmp(name, L"ByLayer") == 0) {
            type = KtDb::kPlotStyleNameByLayer;
        } else if (wcscmp(name, L"ByBlock") == 0) {
            type = KtDb::kPlotStyleNameByBlock;
        } else {
            es = dict->upgradeOpen();
            KtDbPlaceHolder *holder = es == Tavo::eOk ? new KtDbPlaceHolder : nullptr;
            if (holder)
                es = dict->setAt(name, holder, id);
            if (es != Tavo::eOk) {
                delete holder;
                (void)dict->close();
                return es;
            }
            (void)holder->close();
        }
        id = type == KtDb::kPlotStyleNameById ? id : KtDbObjectId();
    } else if (es != Tavo::eOk) {
        (void)dict->close();
        return es;
    }
    (void)dict->close();
    return setPlotStyleName(type, id, subents);
}

Tavo::ErrorStatus KtDbEntityImp::setPlotStyleName(int type, KtDbObjectId id, bool)
{
    m_flags = static_cast<std::uint8_t>((m_flags & ~kPlotStyleTypeMask) | ((type & 3) << 6));
    KtDbObjectId stored;
    (void)getOptional(kHasPlotStyleId, &stored);
    if (id != stored) {
        if (KtDbDwgFiler *filer = beginUndoRecord(kUndoPlotStyleId))
            (void)filer->writeHardPointerId(stored);
        setOptional(kHasPlotStyleId, &id, id.isNull());
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setLayer(const wchar_t *name, bool subents, bool allowHidden)
{
    KtDbDatabase *db = entityTargetDatabase(database());
    if (!db)
        return Tavo::eNoDatabase;
    KtDbSymbolTable *table = nullptr;
    if (db->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return Tavo::eInvalidLayer;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = table->getAt(name, id);
    (void)table->close();
    if (es != Tavo::eOk)
        return es;
    return setLayer(id, subents, allowHidden);
}

Tavo::ErrorStatus KtDbEntityImp::setLayer(KtDbObjectId id, bool, bool)
{
    (void)assertWriteEnabled(true, true);
    m_layerId = id;
    markGraphicsModified();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setLinetype(const wchar_t *name, bool subents)
{
    KtDbDatabase *db = entityTargetDatabase(database());
    if (!db)
        return Tavo::eNoDatabase;
    KtDbSymbolTable *table = nullptr;
    if (db->getLinetypeTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return Tavo::eUndefinedLineType;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = table->getAt(name, id);
    (void)table->close();
    if (es != Tavo::eOk)
        return Tavo::eKeyNotFound;
    // The whole object is recorded by the write assertion; no partial-undo record.
    (void)assertWriteEnabled(true, true);
    m_linetypeId = id;
    (void)subents;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setLinetype(KtDbObjectId id, bool)
{
    const KtDbObjectId stored = linetypeId();
    if (id != stored) {
        if (KtDbDwgFiler *filer = beginUndoRecord(kUndoLinetype))
            (void)filer->writeHardPointerId(stored);
        m_linetypeId = id;
    }
    return Tavo::eOk;
}

KtDbObjectId KtDbEntityImp::materialId() const
{
    if (!rareMaterialId().isNull())
        return rareMaterialId();
    const KtDbDatabase *db = database();
    if (!db)
        return KtDbObjectId();
    switch (materialType()) {
    case 0:
        return db->byLayerMaterial();
    case 1:
        return db->byBlockMaterial();
    case 2:
        return db->globalMaterial();
    default:
        return KtDbObjectId();
    }
}

Tavo::ErrorStatus KtDbEntityImp::setMaterial(const wchar_t *, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntityImp::setMaterial(KtDbObjectId id, bool)
{
    (void)assertWriteEnabled(true, true);
    storeMaterialId(id);
    m_flags =
            static_cast<std::uint8_t>((m_flags & ~kMaterialTypeMask) | (id.isNull() ? 0 : 3 << 3));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::getMaterialMapper(KtGiMapper &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntityImp::setMaterialMapper(const KtGiMapper *, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbEntityImp::setLinetypeScale(double scale, bool)
{
    const double stored = linetypeScale();
    if (!(scale != stored))
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoLinetypeScale))
        (void)filer->writeDouble(stored);
    setOptional(kHasLinetypeScale, &scale, scale == 1.0);
    markGraphicsModified();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setVisibility(int visibility, bool)
{
    assertReadEnabled();
    const int wanted = visibility ? 1 : 0;
    if (wanted == this->visibility())
        return Tavo::eOk;
    if (KtDbDwgFiler *filer = beginUndoRecord(kUndoVisibility))
        (void)filer->writeInt8(static_cast<char>(this->visibility()));
    m_flags ^= kInvisible;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setLineWeight(KtDb::LineWeight weight, bool)
{
    (void)assertWriteEnabled(true, true);
    m_lineWeight = static_cast<std::int16_t>(weight);
    markGraphicsModified();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setCastShadows(bool on)
{
    (void)assertWriteEnabled(true, true);
    m_flags = on ? static_cast<std::uint8_t>(m_flags & ~kNoCastShadows)
                 : static_cast<std::uint8_t>(m_flags | kNoCastShadows);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setReceiveShadows(bool on)
{
    (void)assertWriteEnabled(true, true);
    m_flags = on ? static_cast<std::uint8_t>(m_flags & ~kNoReceiveShadows)
                 : static_cast<std::uint8_t>(m_flags | kNoReceiveShadows);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbEntityImp::setVisualStyle(KtDbObjectId id, int type, bool)
{
    if (type < 0 || type > 2)
        return Tavo::eInvalidInput;
    storeVisualStyle(type, id);
    return Tavo::eOk;
}

void KtDbEntityImp::subSetDatabaseDefaults(KtDbDatabase *) {}

void KtDbEntityImp::setDatabaseDefaults(KtDbDatabase *db, bool scaleToo)
{
    setDatabaseDefaults(db, scaleToo, database());
}

void KtDbEntityImp::setDatabaseDefaults(KtDbDatabase *db, bool scaleToo, const KtDbDatabase *own)
{
    db = entityTargetDatabase(db);
    if (!db)
        return;
    (void)assertWriteEnabled(true, true);
    // An entity whose properties are all settled already, as one read from a file mostly is,
    // takes only its class's defaults: each question of the full pass would leave it as it is.
    if (m_layerId.isNull() || linetypeId().isNull() || scaleToo
        || m_color.colorMethod() == KtCmEntityColor::kNone || m_lineWeight == kUnsetLineWeight
        || ((m_flags & kPlotStyleTypeMask) >> 6) == KtDb::kPlotStyleNameById
        || (rareMaterialId().isNull()
            && (!own || materialType() != 0
                || KtDbImpDatabase::of(own)->byLayerMaterial().isNull()))) {
        takeDatabaseDefaults(db, scaleToo, own);
        return;
    }
    subSetDatabaseDefaults(db);
}

void KtDbEntityImp::takeDatabaseDefaults(KtDbDatabase *db, bool scaleToo, const KtDbDatabase *own)
{
    if (m_layerId.isNull())
        (void)setLayer(db->clayer(), false, false);
    if (linetypeId().isNull())
        (void)setLinetype(db->celtype(), false);
    // materialId() with the database known: the entity's own, else that of its material type.
    bool noMaterial = rareMaterialId().isNull();
    if (noMaterial && own) {
        switch (materialType()) {
        case 0:
            noMaterial = own->byLayerMaterial().isNull();
            break;
        case 1:
            noMaterial = own->byBlockMaterial().isNull();
            break;
        case 2:
            noMaterial = own->globalMaterial().isNull();
            break;
        default:
            break;
        }
    }
    if (noMaterial)
        (void)setMaterial(db->byLayerMaterial(), false);
    if (m_color.colorMethod() == KtCmEntityColor::kNone)
        (void)setColor(db->cecolor(), true);
    if (scaleToo && db->celtscale() != linetypeScale())
        (void)setLinetypeScale(db->celtscale(), true);
    if (m_lineWeight == kUnsetLineWeight)
        m_lineWeight = static_cast<std::int16_t>(db->celweight());
    // Only a plot style named by id looks for the id.
    if (((m_flags & kPlotStyleTypeMask) >> 6) == KtDb::kPlotStyleNameById) {
        KtDbObjectId plotStyleId;
        if (getPlotStyleNameId(plotStyleId) == KtDb::kPlotStyleNameById && plotStyleId.isNull()) {
            KtDbObjectId current;
            const int type = db->getCePlotStyleNameId(current);
            m_flags =
                    static_cast<std::uint8_t>((m_flags & ~kPlotStyleTypeMask) | ((type & 3) << 6));
        }
    }
    subSetDatabaseDefaults(db);
}

Tavo::ErrorStatus KtDbEntityImp::setPropertiesFrom(const KtDbEntityImp &source, bool subents)
{
    (void)assertWriteEnabled(true, true);
    (void)setLayer(source.layerId(), true, false);
    m_color = source.entityColor();
    storeTransparency(source.transparency());
    (void)setLinetypeScale(source.linetypeScale(), true);
    (void)setLineWeight(source.lineWeight(), true);
    (void)setLinetype(source.linetypeId(), false);
    KtDbObjectId plotStyleId;
    const int type = source.getPlotStyleNameId(plotStyleId);
    (void)setPlotStyleName(type, plotStyleId, true);
    (void)setVisibility(source.visibility(), true);
    m_flags &= static_cast<std::uint8_t>(~kReservedBit);
    (void)setMaterial(source.materialId(), true);
    (void)subents;
    return Tavo::eOk;
}

void KtDbEntityImp::attachEntityStub(KtDbObjectId previous, KtDbObjectId next)
{
    m_linksByHandle = false;
    if (previous.isNull() && next.isNull()) {
        dropChainLinks();
        return;
    }
    const ChainLinks links{previous, next};
    setOptional(kHasChainLinks, &links, false);
}

bool KtDbEntityImp::detachEntityStub(KtDbObjectId &previous, KtDbObjectId &next)
{
    const auto links = chainLinks();
    if (!links)
        return false;
    previous = links->previous;
    next = links->next;
    dropChainLinks();
    return true;
}

bool KtDbEntityImp::detachEntityStubNext(KtDbObjectId &next)
{
    if (!m_linksByHandle) {
        KtDbObjectId previous;
        return detachEntityStub(previous, next);
    }
    next = handleNeighbour(true);
    dropChainLinks();
    return true;
}

KtDbEntityImp::ChainLinks KtDbEntityImp::handleNeighbours() const
{
    return ChainLinks{handleNeighbour(false), handleNeighbour(true)};
}

KtDbObjectId KtDbEntityImp::handleNeighbour(bool after) const
{
    // The reading made both stubs: each is found again as it found it. A neighbour in use on
    // the entity's own page of its database's handle table is the stub the table finds there.
    KtDbStub *self = static_cast<KtDbStub *>(objectId());
    if (self != nullptr && self->resolved() == self) {
        KtDbStubPage *page = self->page();
        const unsigned index = self->index();
        const KtDbHandleTable *table = page->table();
        const KtDbImpDatabase *dbImp = table ? KtDbImpDatabase::of(table->database()) : nullptr;
        if (dbImp != nullptr && dbImp->handleTable() == table
            && (after ? index + 1 < KtDbStubPage::kStubsPerPage : index > 0)) {
            const unsigned at = after ? index + 1 : index - 1;
            KtDbStub *neighbour = page->stub(static_cast<std::uint16_t>(at));
            if (!neighbour->isFree() && page->base() + at != 0)
                return KtDbObjectId(neighbour);
        }
    }
    KtDbObjectId id;
    KtDbDatabase *db = database();
    const std::uint64_t own = objectId().handle().value();
    if (db && (after || own > 1))
        (void)db->getKtDbObjectId(id, true, KtDbHandle(after ? own + 1 : own - 1));
    return id;
}

void KtDbEntityImp::dropChainLinks() const
{
    auto *self = const_cast<KtDbEntityImp *>(this);
    self->m_linksByHandle = false;
    if (!(m_optionalBits & kHasChainLinks))
        return;
    // The links come and go on every entity of an R13 to R2000 file while it is read, most often
    // as all the block holds: it is freed at once, without shrinking it first.
    KtDbElasticData &block = self->sharedElasticData();
    if (block.length() == kEntityChainLinksSize)
        block.release();
    else
        block.remove(optionalOffset(kHasChainLinks), kEntityChainLinksSize);
    self->m_optionalBits &= static_cast<std::uint8_t>(~kHasChainLinks);
}

KtDbAuditRepairAccess::KtDbAuditRepairAccess(KtDbObject *facade) : m_facade(facade)
{
    if (!m_facade)
        return;
    if (m_facade->isWriteEnabled()) {
        m_writable = true;
    } else if (m_facade->upgradeOpen() == Tavo::eOk) {
        m_writable = true;
        m_upgraded = true;
    }
}

KtDbAuditRepairAccess::~KtDbAuditRepairAccess()
{
    if (m_upgraded)
        (void)m_facade->downgradeOpen();
}

KtDb::Intersect ktdbIntersectNotExtendingThis(KtDb::Intersect intType)
{
    if (intType == KtDb::kExtendThisOne)
        return KtDb::kExtendNeither;
    if (intType == KtDb::kExtendBothOperands)
        return KtDb::kExtendArgument;
    return intType;
}

void ktdbRemoveRepeatedPoints(KtArray<KtGePoint3d> &points, int from)
{
    for (int i = points.length() - 1; i > from; --i) {
        for (int j = from; j < i; ++j) {
            if (points[i].isEqualTo(points[j])) {
                points.removeAt(i);
                break;
            }
        }
    }
}
