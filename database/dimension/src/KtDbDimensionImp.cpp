// The dimension base's implementation: its text and placement, the binding to its style and the
// life of its "*D" block, which the kind's recomputor fills.

#include "KtDbDimensionImp.h"

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimVarAccess.h"
#include "KtDbDimension.h"
#include "KtDbField.h"
#include "KtDbFieldHooks.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbMText.h"
#include "KtDbObjectContextData.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPoint.h"
#include "KtDbSystemInternals.h"
#include "KtDimRecomputor.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiGeometry.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"

#include <climits>
#include <cmath>
#include <cwchar>

namespace {
constexpr double kTwoPi = 6.283185307179586;

KtDbDatabase *dimHostWorkingDatabase()
{
    return s_pServices ? s_pServices->workingDatabase() : nullptr;
}

/// The database's current dimension settings as overrides of object against styleId. A null
/// style reads as the database's current one (DIMSTYLE), so the overrides are measured against
/// that: the object keeps its null style and still shows the settings it was made with.
void dimTakeCurrentSettings(KtDbDatabase *db, const KtDbObjectId &styleId, KtDbObject *object)
{
    if (db == nullptr)
        return;
    const KtDbObjectId against = styleId.isNull() ? db->dimstyle() : styleId;
    if (against.isNull())
        return;
    // The database fills a record it is given; it makes none.
    KtDbDimStyleTableRecord current;
    KtDbDimStyleTableRecord *record = &current;
    if (db->getDimstyleData(record) != Tavo::eOk)
        return;
    (void)KtDbDimStyleTableRecordImp::getDimstyleDataImpl(against, object, record);
}
} // namespace

KtDbDimensionImp::KtDbDimensionImp(KtDbObject *facade, const KtGePoint3d &point,
                                   const wchar_t *text, const KtDbObjectId &styleId)
    : KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>(facade),
      m_definingPoint(point),
      m_dimensionText(text ? text : L"")
{
    m_blockEntities.setGrowLength(8);
    if (!styleId.isNull()) {
        (void)setDimensionStyle(styleId, true);
    } else if (facade) {
        // The overrides are the facade's extended data: it answers through this implementation
        // from here on (its constructor attaches the same one once this is built).
        KtDbSystemInternals::setImpObject(facade, this);
        dimTakeCurrentSettings(dimHostWorkingDatabase(), KtDbObjectId(), facade);
    }
}

KtDbDimensionImp::KtDbDimensionImp(KtDbObject *facade, const wchar_t *text,
                                   const KtDbObjectId &styleId)
    : KtDbDimensionImp(facade, KtGePoint3d::kOrigin, text, styleId)
{}

KtDbDimensionImp::KtDbDimensionImp(KtDbObject *facade)
    : KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>(facade)
{
    m_blockEntities.setGrowLength(8);
}

KtDbDimensionImp::~KtDbDimensionImp()
{
    clearBlockEntities();
}

double KtDbDimensionImp::normalizeAngle(double angle)
{
    if (angle == angle - 1.0 || !std::isfinite(angle))
        return 0.0;
    const double q = angle / kTwoPi;
    double n;
    if (q > 2147483647.0)
        n = std::floor(q);
    else if (q < -2147483648.0)
        n = std::ceil(q);
    else
        n = static_cast<double>(static_cast<std::int32_t>(q));
    double r = (q - n) * kTwoPi;
    if (r < 0.0)
        r += kTwoPi;
    if (r >= kTwoPi)
        r -= kTwoPi;
    return r;
}

void KtDbDimensionImp::recomputeElevation(KtGePoint3d &point, double value,
                                          const KtGeMatrix3d &worldToPlane,
                                          const KtGeMatrix3d &planeToWorld)
{
    KtGePoint3d inPlane = worldToPlane * point;
    inPlane.z = value;
    point = planeToWorld * inPlane;
}

void KtDbDimensionImp::updateDimStyle(KtDbDimension *dimension)
{
    if (dimension == nullptr || dimension->dimensionStyle().isValid())
        return;
    KtDbDatabase *db = dimension->database();
    if (db == nullptr)
        db = dimHostWorkingDatabase();
    if (db == nullptr)
        return;
    (void)dimension->setDimensionStyle(db->dimstyle());
    KtDbDimStyleTableRecord *record = nullptr;
    if (db->getDimstyleData(record) != Tavo::eOk || record == nullptr)
        return;
    (void)dimension->setDimstyleData(record);
    delete record;
}

KtDbDimension *KtDbDimensionImp::dimension() const
{
    return static_cast<KtDbDimension *>(facade());
}

KtGePoint3d KtDbDimensionImp::textPosition() const
{
    assertReadEnabled();
    return KtGeMatrix3d::planeToWorld(m_normal)
           * KtGePoint3d(m_textMidPoint.x, m_textMidPoint.y, m_elevation);
}

Tavo::ErrorStatus KtDbDimensionImp::setTextPosition(const KtGePoint3d &point, bool userPlaced)
{
    (void)assertWriteEnabled(true, true);
    const KtGePoint3d inPlane = KtGeMatrix3d::worldToPlane(m_normal) * point;
    m_textMidPoint.set(inPlane.x, inPlane.y);
    if (userPlaced) {
        m_recomputeFlag = true;
        m_userTextPosition = true;
    }
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::setOwnDefiningPoint(const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    const KtDbObjectContextData *data = getCurrentContextData(facade());
    if (!data || data->isDefaultContextData())
        m_definingPoint = point;
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::setNormal(const KtGeVector3d &normal)
{
    (void)assertWriteEnabled(true, true);
    m_normal = normal.normal();
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::setElevation(double value)
{
    (void)assertWriteEnabled(true, true);
    const KtGeMatrix3d planeToWorld = KtGeMatrix3d::planeToWorld(m_normal);
    setElevation(value, planeToWorld.inverse(), planeToWorld);
    return Tavo::eOk;
}

void KtDbDimensionImp::setElevation(double value, const KtGeMatrix3d &worldToPlane,
                                    const KtGeMatrix3d &planeToWorld)
{
    recomputeElevation(m_definingPoint, value, worldToPlane, planeToWorld);
    m_elevation = value;
}

wchar_t *KtDbDimensionImp::dimensionText() const
{
    assertReadEnabled();
    const wchar_t *text = m_dimensionText.kwszPtr();
    const std::size_t length = std::wcslen(text);
    auto *copy = new wchar_t[length + 1];
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

Tavo::ErrorStatus KtDbDimensionImp::setDimensionText(const wchar_t *text)
{
    (void)assertWriteEnabled(true, true);
    m_recomputeFlag = true;
    m_dimensionText = text ? text : L"";
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::setTextRotation(double angle)
{
    (void)assertWriteEnabled(true, true);
    m_textRotation = normalizeAngle(angle);
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::setHorizontalRotation(double angle)
{
    (void)assertWriteEnabled(true, true);
    m_horizontalRotation = normalizeAngle(angle);
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::setDimBlockId(const KtDbObjectId &id)
{
    (void)assertWriteEnabled(true, true);
    m_dimBlockId = id;
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

KtGePoint3d KtDbDimensionImp::dimBlockPosition() const
{
    assertReadEnabled();
    return KtGeMatrix3d::planeToWorld(m_normal)
           * KtGePoint3d(m_dimBlockPosition.x, m_dimBlockPosition.y, m_elevation);
}

Tavo::ErrorStatus KtDbDimensionImp::setDimBlockPosition(const KtGePoint3d &point)
{
    (void)assertWriteEnabled(true, true);
    const KtGePoint3d inPlane = KtGeMatrix3d::worldToPlane(m_normal) * point;
    m_dimBlockPosition.set(inPlane.x, inPlane.y);
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

bool KtDbDimensionImp::isConstraintDynamic() const
{
    KtDbLayerTableRecord *layer = nullptr;
    if (ktdbOpenObjectAs(layerId(), layer, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtString name;
    const bool named = layer->getName(name) == Tavo::eOk;
    (void)layer->close();
    return named && name.compare(L"*ADSK_CONSTRAINTS") == 0;
}

// ---- The style -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimensionImp::setDimensionStyle(const KtDbObjectId &id, bool moveReactor)
{
    if (id == m_dimStyleId)
        return Tavo::eOk;
    if (!isNewObject() && moveReactor) {
        KtDbDimStyleTableRecord *style = nullptr;
        Tavo::ErrorStatus es = ktdbOpenObjectAs(m_dimStyleId, style, KtDb::kForWrite, true);
        if (es != Tavo::eOk && !m_dimStyleId.isNull())
            return es;
        if (style != nullptr) {
            (void)style->removePersistentReactor(objectId());
            (void)style->close();
        }
        es = ktdbOpenObjectAs(id, style, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        style->addPersistentReactor(objectId());
        (void)style->close();
        m_styleReactorAttached = true;
    }
    (void)assertWriteEnabled(true, true);
    m_dimStyleId = id;
    return Tavo::eOk;
}

KtDbObjectId KtDbDimensionImp::dimLineLinetype() const
{
    const KtDbObjectId id = dimltype();
    if (!id.isNull())
        return id;
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(m_dimStyleId, style, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId own = style->dimltype();
    (void)style->close();
    return own;
}

KtDbObjectId KtDbDimensionImp::dimExt1Linetype() const
{
    const KtDbObjectId id = dimltex1();
    if (!id.isNull())
        return id;
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(m_dimStyleId, style, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId own = style->dimltex1();
    (void)style->close();
    return own;
}

KtDbObjectId KtDbDimensionImp::dimExt2Linetype() const
{
    const KtDbObjectId id = dimltex2();
    if (!id.isNull())
        return id;
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(m_dimStyleId, style, KtDb::kForRead) != Tavo::eOk)
        return KtDbObjectId();
    const KtDbObjectId own = style->dimltex2();
    (void)style->close();
    return own;
}

Tavo::ErrorStatus KtDbDimensionImp::setDimLineLinetype(const KtDbObjectId &id)
{
    return setDimltype(id);
}

Tavo::ErrorStatus KtDbDimensionImp::setDimExt1Linetype(const KtDbObjectId &id)
{
    return setDimltex1(id);
}

Tavo::ErrorStatus KtDbDimensionImp::setDimExt2Linetype(const KtDbObjectId &id)
{
    return setDimltex2(id);
}

// ---- The block -----------------------------------------------------------------------------

Tavo::ErrorStatus KtDbDimensionImp::recomputeDimBlock(bool force)
{
    if (isKtDbObjectIdsInFlux())
        return Tavo::eOk;
    if (m_skipNextRecompute) {
        m_skipNextRecompute = false;
        return Tavo::eOk;
    }
    if (!isWriteEnabled())
        return Tavo::eOk;
    if (!force && !m_recomputeFlag
        && (isErased() || !isModifiedGraphics() || isUndoing() || !isReallyClosing()))
        return Tavo::eOk;
    updateDimStyle(dimension());
    KtDbDatabase *db = database();
    if (!m_dimBlockId.isNull() && !ownerId().isNull() && db != nullptr && !force) {
        KtDbBlockTableRecord *owner = nullptr;
        if (ktdbOpenObjectAs(ownerId(), owner, KtDb::kForRead) == Tavo::eOk) {
            const bool layout = owner->isLayout();
            (void)owner->close();
            if (!layout) {
                m_recomputeFlag = false;
                return Tavo::eOk;
            }
        }
    }
    return generateBlockEnts(true);
}

void KtDbDimensionImp::clearBlockEntities()
{
    for (int i = 0; i < m_blockEntities.length(); ++i)
        delete m_blockEntities[i];
    m_blockEntities.setLogicalLength(0);
}

Tavo::ErrorStatus KtDbDimensionImp::generateBlockEnts(bool append)
{
    KtDbDatabase *db = database();
    if (db != nullptr && append && (m_dimBlockId.isNull() || !m_singleReferencedBlock)) {
        KtDbBlockTable *table = nullptr;
        const Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForWrite);
        if (es != Tavo::eOk) {
            m_recomputeFlag = true;
            return es;
        }
        (void)table->close();
    }
    clearBlockEntities();
    KtDimRecomputor *recomputor = createRecomputor();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (recomputor != nullptr) {
        if (append) {
            (void)recomputor->recomputeForBuildBlock(m_blockEntities, false);
            es = appendBlockTableRecord();
        } else {
            (void)recomputor->recomputeForBuildBlock(m_blockEntities, true);
        }
        releaseRecomputor(recomputor);
    }
    // A block that could not be written is tried again at the next close.
    m_recomputeFlag = es != Tavo::eOk;
    return es;
}

Tavo::ErrorStatus KtDbDimensionImp::appendBlockTableRecord()
{
    KtDbDatabase *db = database();
    if (db == nullptr)
        db = dimHostWorkingDatabase();
    KtDbBlockTableRecord *block = nullptr;
    if (!m_dimBlockId.isNull() && m_singleReferencedBlock) {
        const Tavo::ErrorStatus es = ktdbOpenObjectAs(m_dimBlockId, block, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (block->newIterator(it, true, true) == Tavo::eOk && it != nullptr) {
            for (; !it->done(); it->step(true, true)) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForWrite) != Tavo::eOk)
                    continue;
                (void)entity->erase(true);
                (void)entity->close();
            }
            delete it;
        }
    } else {
        if (db == nullptr)
            return Tavo::eNoDatabase;
        KtDbBlockTable *table = nullptr;
        Tavo::ErrorStatus es = db->getBlockTable(table, KtDb::kForWrite);
        if (es != Tavo::eOk)
            return es;
        block = new KtDbBlockTableRecord;
        (void)block->setName(L"*D");
        KtDbObjectId newId;
        es = table->add(newId, block);
        (void)table->close();
        if (es != Tavo::eOk) {
            ktdbDiscardNewObject(block);
            return es;
        }
        m_singleReferencedBlock = true;
        m_dimBlockId = newId;
    }

    m_dimBlockPosition.set(0.0, 0.0);
    m_blockScale = KtGeScale3d(1.0, 1.0, 1.0);
    m_overallRotation = 0.0;
    const KtGeMatrix3d toBlock = wcsToBlockTransform();
    const bool identity = toBlock.isEqualTo(KtGeMatrix3d::kIdentity);

    if (m_blockEntities.length() > 0) {
        const KtDbObjectId layer = layerId();
        wchar_t *plotStyle = plotStyleName();
        for (int i = 0; i < m_blockEntities.length(); ++i) {
            KtDbEntity *entity = m_blockEntities[i];
            if (entity == nullptr)
                continue;
            if (!identity)
                (void)entity->transformBy(toBlock);
            if (block->appendKtDbEntity(entity) != Tavo::eOk) {
                delete entity;
                continue;
            }
            if (KtDbPoint::cast(entity) == nullptr)
                (void)entity->setLayer(layer);
            if (plotStyle != nullptr)
                (void)entity->setPlotStyleName(plotStyle);
            (void)entity->close();
        }
        delete[] plotStyle;
        m_blockEntities.setLogicalLength(0);
    }
    (void)block->close();
    return Tavo::eOk;
}

KtGeMatrix3d KtDbDimensionImp::wcsToBlockTransform() const
{
    if (std::fabs(m_elevation) <= 1e-10 && m_normal.isEqualTo(KtGeVector3d::kZAxis))
        return KtGeMatrix3d::kIdentity;
    const KtGeMatrix3d toPlane = KtGeMatrix3d::worldToPlane(m_normal);
    const KtGePoint3d p = KtGeMatrix3d::planeToWorld(m_normal)
                          * KtGePoint3d(-m_dimBlockPosition.x, -m_dimBlockPosition.y, -m_elevation);
    return toPlane * KtGeMatrix3d::translation(p.asVector());
}

KtGeMatrix3d KtDbDimensionImp::dimBlockTransform() const
{
    KtGeMatrix3d scale;
    scale(0, 0) = m_blockScale.sx;
    scale(1, 1) = m_blockScale.sy;
    scale(2, 2) = m_blockScale.sz;
    const KtGeVector3d n = m_normal.normal();
    const KtGeVector3d x = n.perpVector();
    const KtGeVector3d y = n.crossProduct(x);
    KtGeMatrix3d frame;
    frame.setCoordSystem(KtGePoint3d::kOrigin, x, y, n);
    KtGeMatrix3d result = KtGeMatrix3d::rotation(m_overallRotation, n) * frame * scale;
    const KtGePoint3d origin =
            KtGeMatrix3d::planeToWorld(m_normal)
            * KtGePoint3d(m_dimBlockPosition.x, m_dimBlockPosition.y, m_elevation);
    result(0, 3) = origin.x;
    result(1, 3) = origin.y;
    result(2, 3) = origin.z;
    return result;
}

KtGeMatrix3d KtDbDimensionImp::blockTransform() const
{
    KtGeMatrix3d scale;
    scale(0, 0) = m_blockScale.sx;
    scale(1, 1) = m_blockScale.sy;
    scale(2, 2) = m_blockScale.sz;
    const double angle = std::fabs(m_overallRotation) > 1e10 ? 0.0 : m_overallRotation;
    return KtGeMatrix3d::planeToWorld(m_normal)
           * KtGeMatrix3d::translation(
                   KtGeVector3d(m_dimBlockPosition.x, m_dimBlockPosition.y, m_elevation))
           * scale * KtGeMatrix3d::rotation(angle, KtGeVector3d::kZAxis);
}

KtDimRecomputor *KtDbDimensionImp::createRecomputor()
{
    return new KtDimRecomputor(this);
}

void KtDbDimensionImp::releaseRecomputor(KtDimRecomputor *&recomputor)
{
    delete recomputor;
    recomputor = nullptr;
}

Tavo::ErrorStatus KtDbDimensionImp::measurement(double &value)
{
    value = m_measurement;
    if (!m_recomputeFlag && m_measurement >= 0.0)
        return Tavo::eOk;
    if (!isWriteEnabled())
        return Tavo::eNotOpenForWrite;
    updateDimStyle(dimension());
    KtDimRecomputor *recomputor = createRecomputor();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (recomputor != nullptr) {
        es = recomputor->getDimValueWithRecompute(m_measurement);
        releaseRecomputor(recomputor);
    }
    value = m_measurement;
    return es;
}

Tavo::ErrorStatus KtDbDimensionImp::formatMeasurement(KtString &text, double value,
                                                      const wchar_t *format)
{
    bool upgraded = false;
    if (!isWriteEnabled()) {
        const Tavo::ErrorStatus es = upgradeOpen(true);
        if (es != Tavo::eOk)
            return es;
        upgraded = true;
    }
    KtDimRecomputor *recomputor = createRecomputor();
    Tavo::ErrorStatus es = Tavo::eOk;
    if (recomputor != nullptr) {
        es = recomputor->getFormatStrWithRecompute(text, value, format);
        releaseRecomputor(recomputor);
    }
    if (upgraded)
        (void)downgradeOpen();
    return es;
}

KtDbBlockTableRecord *KtDbDimensionImp::getDimBlock(KtDbDimension *dimension, KtDbDimensionImp *imp,
                                                    bool rebuild,
                                                    KtDbObjectContextData *contextData)
{
    if (dimension == nullptr || imp == nullptr || imp->objectId().isNull())
        return nullptr;
    auto blockIdOf = [&]() {
        if (contextData != nullptr) {
            if (auto *dimData = KtDbDimensionObjectContextData::cast(contextData))
                return dimData->blockIndex();
        }
        return imp->dimBlockId();
    };
    KtDbBlockTableRecord *block = nullptr;
    if (ktdbOpenObjectAs(blockIdOf(), block, KtDb::kForRead) == Tavo::eOk)
        return block;
    if (rebuild && (imp->isWriteEnabled() || contextData != nullptr)) {
        (void)imp->recomputeDimBlock(true);
        if (ktdbOpenObjectAs(blockIdOf(), block, KtDb::kForRead) == Tavo::eOk)
            return block;
    }
    return nullptr;
}

// ---- The field behind the text -------------------------------------------------------------

Tavo::ErrorStatus KtDbDimensionImp::removeTextField()
{
    if (!facade()->hasFields())
        return Tavo::eNotApplicable;
    return removeField(L"TEXT");
}

namespace {
// A field travels as the database object it is; null for an object of another class.
KtDbField *dimFieldOf(KtDbObject *object)
{
    return KtDbField::cast(object);
}

/// Sets a clone of the field source (open) under "TEXT" on target, and on that clone a clone
/// of each of source's children. The clone's id in cloneId.
Tavo::ErrorStatus dimCopyTextField(KtDbObject *source, KtDbObject *target, KtDbObjectId &cloneId)
{
    const KtDbFieldHooks &hooks = KtDbFieldHooks::current();
    KtDbObject *clone = KtDbObject::cast(source->clone());
    if (clone == nullptr)
        return Tavo::eInvalidInput;
    Tavo::ErrorStatus es = target->setField(L"TEXT", dimFieldOf(clone), cloneId);
    if (es != Tavo::eOk) {
        ktdbDiscardNewObject(clone);
        return es;
    }
    const int children = hooks.childCount ? hooks.childCount(source) : 0;
    for (int i = 0; i < children && hooks.childAt; ++i) {
        KtDbObject *child = nullptr;
        if (ktdbOpenKtDbObject(child, hooks.childAt(source, i), KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbObject *childClone = KtDbObject::cast(child->clone());
        (void)child->close();
        if (childClone == nullptr)
            continue;
        KtDbObjectId childId;
        if (clone->setField(L"", dimFieldOf(childClone), childId) != Tavo::eOk)
            ktdbDiscardNewObject(childClone);
        else if (!childClone->objectId().isNull())
            (void)childClone->close();
    }
    if (!clone->objectId().isNull())
        (void)clone->close();
    return Tavo::eOk;
}
} // namespace

Tavo::ErrorStatus KtDbDimensionImp::fieldToMText(KtDbMText *mtext)
{
    KtDbObjectId fieldId;
    KtDbObject *field = nullptr;
    if (mtext == nullptr || facade()->getField(L"TEXT", fieldId) != Tavo::eOk
        || ktdbOpenKtDbObject(field, fieldId, KtDb::kForWrite) != Tavo::eOk)
        return Tavo::eInvalidInput;
    (void)mtext->removeField(L"TEXT");
    KtDbObjectId cloneId;
    (void)dimCopyTextField(field, mtext, cloneId);
    (void)field->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::fieldFromMText(KtDbMText *mtext)
{
    KtDbObjectId fieldId;
    KtDbObject *field = nullptr;
    if (mtext == nullptr || !mtext->hasFields() || mtext->getField(L"TEXT", fieldId) != Tavo::eOk
        || ktdbOpenKtDbObject(field, fieldId, KtDb::kForRead) != Tavo::eOk)
        return Tavo::eInvalidInput;
    (void)assertWriteEnabled(true, true);
    (void)removeField(L"TEXT");
    KtDbObjectId cloneId;
    const Tavo::ErrorStatus es = dimCopyTextField(field, facade(), cloneId);
    (void)field->close();
    if (es != Tavo::eOk)
        return es;
    KtDbObject *clone = nullptr;
    if (ktdbOpenKtDbObject(clone, cloneId, KtDb::kForRead) == Tavo::eOk) {
        m_dimensionText = KtDbFieldHooks::codeOf(clone, 2);
        (void)clone->close();
    }
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    return Tavo::eOk;
}

// ---- Reactions -----------------------------------------------------------------------------

void KtDbDimensionImp::erased(const KtDbObject *dbObj, bool erasing)
{
    if (dbObj == nullptr || isErased() || m_dimStyleId.isNull()
        || dbObj->database() != m_dimStyleId.database())
        return;
    // The reactor registrations stay as they are: the dimension goes on hearing the record it
    // left. A notice opens the dimension for notify only, and the undo record of a change made
    // there would wait for some later write close, out of the step that caused it; the open is
    // upgraded so that its close commits the record now and an undo of the step brings the
    // former style back. That close does not rebuild.
    const auto restyle = [this](const KtDbObjectId &id) {
        bool wasWritable = false;
        const bool upgraded = !isWriteEnabled() && isNotifyEnabled()
                              && upgradeFromNotify(wasWritable) == Tavo::eOk;
        (void)assertWriteEnabled(true, true);
        m_dimStyleId = id;
        if (upgraded) {
            m_closingFromStyleNotify = true;
            (void)downgradeToNotify(wasWritable);
            m_closingFromStyleNotify = false;
        }
    };
    if (erasing) {
        if (dbObj->objectId() != m_dimStyleId)
            return;
        KtDbObjectId replacement;
        if (KtDbDatabase *db = database())
            replacement = db->dimstyle();
        if (replacement.isNull() || replacement.isErased()) {
            if (KtDbDatabase *working = dimHostWorkingDatabase())
                replacement = working->dimstyle();
        }
        if (replacement != m_dimStyleId)
            restyle(replacement);
        return;
    }
    // The unerased record cannot be opened while it notifies; the dimension is still its
    // reactor, so the id is stored as it is.
    if (dbObj->objectId() != m_dimStyleId && KtDbDimStyleTableRecord::cast(dbObj) != nullptr)
        restyle(dbObj->objectId());
}

void KtDbDimensionImp::objectClosed(KtDbObjectId objId)
{
    if (isErased() || objId != m_dimStyleId)
        return;
    // While a file loads, its style takes back what the file kept aside: the block the file
    // holds was drawn with those values already.
    if (KtDbDatabase *db = database(); db != nullptr && db->isDatabaseLoading())
        return;
    KtDbDimStyleTableRecord *style = nullptr;
    if (ktdbOpenObjectAs(objId, style, KtDb::kForRead) != Tavo::eOk)
        return;
    const bool modified = style->isModifiedForRecompute();
    (void)style->close();
    if (!modified)
        return;
    bool wasWritable = false;
    if (upgradeFromNotify(wasWritable) != Tavo::eOk)
        return;
    if (!isNewObject()) {
        m_recomputeFlag = true;
        recordGraphicsModified(true);
    }
    (void)recomputeDimBlock(false);
    m_closingFromStyleNotify = true;
    (void)downgradeToNotify(wasWritable);
    m_closingFromStyleNotify = false;
}

Tavo::ErrorStatus KtDbDimensionImp::subClose()
{
    const Tavo::ErrorStatus es = KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::subClose();
    if (es != Tavo::eOk)
        return es;
    KtDbDatabase *db = database();
    if (db == nullptr || db->isDatabaseLoading() || isErased() || isNotifyEnabled())
        return Tavo::eOk;
    if (!objectId().isNull() && !m_dimStyleId.isNull() && !m_styleReactorAttached) {
        // A style that lists the dimension already (as one read from a file does) is left
        // alone, and a look at the dimension changes neither; only an open for write takes
        // note of it.
        bool listed = false;
        KtDbDimStyleTableRecord *style = nullptr;
        if (ktdbOpenObjectAs(m_dimStyleId, style, KtDb::kForRead) == Tavo::eOk) {
            listed = style->hasPersistentReactor(objectId());
            (void)style->close();
        }
        style = nullptr;
        if (listed && isWriteEnabled())
            m_styleReactorAttached = true;
        else if (!listed && ktdbOpenObjectAs(m_dimStyleId, style, KtDb::kForWrite) == Tavo::eOk) {
            style->addPersistentReactor(objectId());
            m_styleReactorAttached = true;
            (void)style->close();
        }
    }
    if (!m_closingFromStyleNotify)
        (void)recomputeDimBlock(false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::subErase(bool erasing)
{
    if (!objectId().isNull() && !m_dimStyleId.isNull()) {
        KtDbDimStyleTableRecord *style = nullptr;
        const Tavo::ErrorStatus es = ktdbOpenObjectAs(m_dimStyleId, style, KtDb::kForWrite, true);
        if (es != Tavo::eOk)
            return es;
        if (erasing) {
            (void)style->removePersistentReactor(objectId());
            m_styleReactorAttached = false;
        } else {
            style->addPersistentReactor(objectId());
            m_styleReactorAttached = true;
        }
        (void)style->close();
    }
    return KtDbDimObjBaseImp<KtDbEntityImp, KtDbEntity>::subErase(erasing);
}

void KtDbDimensionImp::subSetDatabaseDefaults(KtDbDatabase *db)
{
    if (db == nullptr || m_dimStyleId.isValid())
        return;
    (void)setDimensionStyle(db->dimstyle(), true);
    dimTakeCurrentSettings(db, m_dimStyleId, facade());
}

// ---- Drawing -------------------------------------------------------------------------------

std::uint32_t KtDbDimensionImp::setAttributes(KtGiDrawableTraits *traits)
{
    return KtDbEntityImp::setAttributes(traits) | 0x85u;
}

bool KtDbDimensionImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    if (worldDraw == nullptr)
        return false;
    if ((isAnnotative() && worldDraw->regenType() < kKtGiForExtents) || isConstraintDynamic())
        return false;
    bool fresh = false;
    if (isWriteEnabled()
        && (m_recomputeFlag || (m_dimBlockId.isNull() && m_blockEntities.length() == 0))) {
        if (generateBlockEnts(false) != Tavo::eOk || m_blockEntities.length() == 0)
            return false;
        fresh = true;
    }
    KtGiWorldGeometry &geometry = worldDraw->geometry();
    if (m_blockEntities.length() > 0 && (fresh || worldDraw->isDragging())) {
        for (int i = 0; i < m_blockEntities.length(); ++i) {
            if (m_blockEntities[i] != nullptr)
                (void)geometry.draw(m_blockEntities[i]);
        }
        return true;
    }
    (void)geometry.pushModelTransform(dimBlockTransform());
    try {
        if (m_blockEntities.length() == 0) {
            KtDbBlockTableRecord *block = nullptr;
            if (ktdbOpenObjectAs(m_dimBlockId, block, KtDb::kForRead) == Tavo::eOk) {
                (void)geometry.draw(block);
                (void)block->close();
            }
        } else {
            for (int i = 0; i < m_blockEntities.length(); ++i) {
                if (m_blockEntities[i] != nullptr)
                    (void)geometry.draw(m_blockEntities[i]);
            }
        }
    } catch (...) {
        (void)geometry.popModelTransform();
        throw;
    }
    (void)geometry.popModelTransform();
    return true;
}

Tavo::ErrorStatus KtDbDimensionImp::getCompoundObjectTransform(KtGeMatrix3d &xform) const
{
    xform = m_dimBlockId.isNull() ? KtGeMatrix3d::kIdentity : blockTransform();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    assertReadEnabled();
    planarity = KtDb::kPlanar;
    plane.set(KtGeMatrix3d::planeToWorld(m_normal) * KtGePoint3d(0.0, 0.0, m_elevation), m_normal);
    return Tavo::eOk;
}
