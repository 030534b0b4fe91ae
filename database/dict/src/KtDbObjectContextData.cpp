// The context data records: their fields, their filing and how they find their context.

#include "KtDbObjectContextData.h"

#include "KtDbAnnotationScale.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFcf.h"
#include "KtDbFunctions.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextDataImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbScale.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cstdint>

namespace {
constexpr const wchar_t *kCtxAnnotationScales = L"ACDB_ANNOTATIONSCALES";

KtRxObject *makeKtDbAnnotScaleObjectContextData()
{
    return new KtDbAnnotScaleObjectContextData;
}

KtRxObject *makeKtDbTextObjectContextData()
{
    return new KtDbTextObjectContextData;
}

KtRxObject *makeKtDbMTextAttributeObjectContextData()
{
    return new KtDbMTextAttributeObjectContextData;
}

KtRxObject *makeKtDbBlkRefObjectContextData()
{
    return new KtDbBlkRefObjectContextData;
}

KtRxObject *makeKtDbMTextObjectContextData()
{
    return new KtDbMTextObjectContextData;
}

KtRxObject *makeKtDbDimensionObjectContextData()
{
    return new KtDbDimensionObjectContextData;
}

KtRxObject *makeKtDbFcfObjectContextData()
{
    return new KtDbFcfObjectContextData;
}

template <class Imp> Imp *ctxImp(const KtDbObject *object)
{
    return static_cast<Imp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbObject *>(object)));
}

/// The object id a context's identifier stands for.
KtDbObjectId ctxIdOf(const KtDbObjectContext *context)
{
    if (!context)
        return KtDbObjectId();
    return KtDbObjectId(
            reinterpret_cast<KtDbStub *>(static_cast<std::intptr_t>(context->uniqueIdentifier())));
}

KtDbScale *ctxOpenScale(const KtDbObjectId &id)
{
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbScale *scale = KtDbScale::cast(object);
    if (!scale)
        (void)object->close();
    return scale;
}

/// The annotation scale named like scale among its database's annotation scales, or null.
KtDbObjectContext *ctxContextOfScale(const KtDbObjectId &id, const KtDbScale *scale)
{
    KtDbDatabase *db = id.database();
    KtDbObjectContextManager *manager = db ? db->objectContextManager() : nullptr;
    KtDbObjectContextCollection *collection =
            manager ? manager->contextCollection(kCtxAnnotationScales) : nullptr;
    if (!collection)
        return nullptr;
    return collection->getContext(KtString(scale->scaleName()));
}

KtDbObjectId ctxIdFromResBuf(const resbuf &rb)
{
    KtDbObjectId id;
    if (rb.resval.rlname[0] != 0)
        (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}
} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbObjectContextData, KtDbObject, L"AcDbObjectContextData",
                                L"AcDbObject", 0, 0, 0, nullptr, nullptr, nullptr)

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbAnnotScaleObjectContextData, KtDbObjectContextData,
                                L"AcDbAnnotScaleObjectContextData", L"AcDbObjectContextData", 27, 0,
                                1153, makeKtDbAnnotScaleObjectContextData,
                                L"ACDB_ANNOTSCALEOBJECTCONTEXTDATA_CLASS", L"VuzoduDED Classes")

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbTextObjectContextData, KtDbAnnotScaleObjectContextData,
                                L"AcDbTextObjectContextData", L"AcDbAnnotScaleObjectContextData",
                                27, 0, 1153, makeKtDbTextObjectContextData,
                                L"ACDB_TEXTOBJECTCONTEXTDATA_CLASS", L"VuzoduDED Classes")

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbMTextAttributeObjectContextData, KtDbTextObjectContextData,
                                L"AcDbMTextAttributeObjectContextData",
                                L"AcDbTextObjectContextData", 27, 0, 1153,
                                makeKtDbMTextAttributeObjectContextData,
                                L"ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS", L"VuzoduDED Classes")

// Not registered at start-up: drawings keep these records as proxies.
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbBlkRefObjectContextData, KtDbAnnotScaleObjectContextData,
                                L"AcDbBlkRefObjectContextData", L"AcDbAnnotScaleObjectContextData",
                                27, 0, 1153, makeKtDbBlkRefObjectContextData,
                                L"ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", L"VuzoduDED Classes")

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbMTextObjectContextData, KtDbAnnotScaleObjectContextData,
                                L"AcDbMTextObjectContextData", L"AcDbAnnotScaleObjectContextData",
                                27, 0, 1153, makeKtDbMTextObjectContextData,
                                L"ACDB_MTEXTOBJECTCONTEXTDATA_CLASS", L"VuzoduDED Classes")

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbDimensionObjectContextData, KtDbAnnotScaleObjectContextData,
                                L"AcDbDimensionObjectContextData",
                                L"AcDbAnnotScaleObjectContextData", 27, 0, 1153,
                                makeKtDbDimensionObjectContextData,
                                L"ACDB_DIMENSIONOBJECTCONTEXTDATA_CLASS", L"VuzoduDED Classes")

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbFcfObjectContextData, KtDbAnnotScaleObjectContextData,
                                L"AcDbFcfObjectContextData", L"AcDbAnnotScaleObjectContextData", 27,
                                0, 1153, makeKtDbFcfObjectContextData,
                                L"ACDB_FCFOBJECTCONTEXTDATA_CLASS", L"VuzoduDED Classes")

// ---- the base record ------------------------------------------------------------------------

KtDbObjectContextDataImp::KtDbObjectContextDataImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbObjectContextDataImp::~KtDbObjectContextDataImp() = default;

Tavo::ErrorStatus KtDbObjectContextDataImp::dwgInContextData(KtDbDwgFiler *filer)
{
    short version = 0;
    bool isDefault = false;
    Tavo::ErrorStatus es = filer->readInt16(&version);
    if (es == Tavo::eOk)
        es = filer->readBoolean(&isDefault);
    if (es != Tavo::eOk)
        return es;
    m_classVersion = version;
    m_isDefault = isDefault;
    if (filer->filerType() != 0) {
        bool toDictionary = true;
        if ((es = filer->readBoolean(&toDictionary)) != Tavo::eOk)
            return es;
        m_fileToExtensionDictionary = toDictionary;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbObjectContextDataImp::dwgOutContextData(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = filer->writeInt16(m_classVersion);
    if (es == Tavo::eOk)
        es = filer->writeBoolean(m_isDefault);
    if (es == Tavo::eOk && filer->filerType() != 0)
        es = filer->writeBoolean(m_fileToExtensionDictionary);
    return es;
}

Tavo::ErrorStatus KtDbObjectContextDataImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    return dwgInContextData(filer);
}

Tavo::ErrorStatus KtDbObjectContextDataImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return dwgOutContextData(filer);
}

short KtDbObjectContextDataImp::getDxfOutVersion(KtDbDxfFiler *filer) const
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    if (static_cast<int>(version) >= 28)
        return 4;
    return m_classVersion < 4 ? m_classVersion : short(3);
}

Tavo::ErrorStatus KtDbObjectContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(false, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbObjectContextData"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 70)
            m_classVersion = rb.resval.rint;
        else if (rb.restype == 290)
            m_isDefault = rb.resval.rint != 0;
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbObjectContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const short version = getDxfOutVersion(filer);
    const_cast<KtDbObjectContextDataImp *>(this)->m_classVersion = version;
    (void)filer->writeString(100, L"AcDbObjectContextData");
    (void)filer->writeInt16(70, version);
    (void)filer->writeBool(290, m_isDefault);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbObjectContextDataImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                             KtDbObject *&replaceObj,
                                                             KtDbObjectId &replaceId,
                                                             bool &exchangeXData)
{
    (void)KtDbImpObject::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    return Tavo::eOk;
}

KtDbObjectContext *KtDbObjectContextDataImp::context() const
{
    return m_pContext;
}

void KtDbObjectContextDataImp::setContext(const KtDbObjectContext *context)
{
    m_pContext = const_cast<KtDbObjectContext *>(context);
}

bool KtDbObjectContextDataImp::matchesContext(const KtDbObjectContext &context) const
{
    const KtDbObjectContext *own = this->context();
    return own && own->uniqueIdentifier() == context.uniqueIdentifier();
}

void KtDbObjectContextDataImp::setContextToNull()
{
    m_pContext = nullptr;
}

void KtDbObjectContextDataImp::setFileToExtensionDictionary(bool toDictionary)
{
    (void)assertWriteEnabled(false, true);
    m_fileToExtensionDictionary = toDictionary;
}

void KtDbObjectContextDataImp::setModified(bool modified)
{
    (void)assertWriteEnabled(false, true);
    m_modified = modified;
}

void KtDbObjectContextDataImp::setIsDefault(bool isDefault)
{
    (void)assertWriteEnabled(false, true);
    m_isDefault = isDefault;
}

KtDbObjectContextData::KtDbObjectContextData()
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbObjectContextDataImp(this));
}

KtDbObjectContextData::KtDbObjectContextData(KtDbSystemInternals *internals) : KtDbObject(internals)
{}

KtDbObjectContextData::~KtDbObjectContextData() = default;

Tavo::ErrorStatus KtDbObjectContextData::dwgInContextData(KtDbDwgFiler *filer)
{
    return ctxImp<KtDbObjectContextDataImp>(this)->dwgInContextData(filer);
}

Tavo::ErrorStatus KtDbObjectContextData::dwgOutContextData(KtDbDwgFiler *filer) const
{
    return ctxImp<KtDbObjectContextDataImp>(this)->dwgOutContextData(filer);
}

KtDbObjectContext *KtDbObjectContextData::context() const
{
    return ctxImp<KtDbObjectContextDataImp>(this)->context();
}

bool KtDbObjectContextData::matchesContext(const KtDbObjectContext &context) const
{
    return ctxImp<KtDbObjectContextDataImp>(this)->matchesContext(context);
}

void KtDbObjectContextData::setContext(const KtDbObjectContext *context)
{
    ctxImp<KtDbObjectContextDataImp>(this)->setContext(context);
}

void KtDbObjectContextData::setContextToNull()
{
    ctxImp<KtDbObjectContextDataImp>(this)->setContextToNull();
}

Tavo::ErrorStatus KtDbObjectContextData::dwgInFields(KtDbDwgFiler *filer)
{
    return ctxImp<KtDbObjectContextDataImp>(this)->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbObjectContextData::dwgOutFields(KtDbDwgFiler *filer) const
{
    return ctxImp<KtDbObjectContextDataImp>(this)->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbObjectContextData::dxfInFields(KtDbDxfFiler *filer)
{
    return ctxImp<KtDbObjectContextDataImp>(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbObjectContextData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return ctxImp<KtDbObjectContextDataImp>(this)->dxfOutFields(filer);
}

bool KtDbObjectContextData::fileToExtensionDictionary() const
{
    return ctxImp<KtDbObjectContextDataImp>(this)->fileToExtensionDictionary();
}

bool KtDbObjectContextData::isDefaultContextData() const
{
    return ctxImp<KtDbObjectContextDataImp>(this)->isDefaultContextData();
}

bool KtDbObjectContextData::isModified() const
{
    return ctxImp<KtDbObjectContextDataImp>(this)->isModified();
}

void KtDbObjectContextData::setFileToExtensionDictionary(bool toDictionary)
{
    ctxImp<KtDbObjectContextDataImp>(this)->setFileToExtensionDictionary(toDictionary);
}

void KtDbObjectContextData::setModified(bool modified)
{
    ctxImp<KtDbObjectContextDataImp>(this)->setModified(modified);
}

void KtDbObjectContextData::setIsDefault(bool isDefault)
{
    ctxImp<KtDbObjectContextDataImp>(this)->setIsDefault(isDefault);
}

// ---- the annotation-scale record --------------------------------------------------------------

KtDbAnnotScaleObjectContextDataImp::KtDbAnnotScaleObjectContextDataImp(KtDbObject *facade)
    : KtDbObjectContextDataImp(facade)
{}

KtDbAnnotScaleObjectContextDataImp::~KtDbAnnotScaleObjectContextDataImp() = default;

Tavo::ErrorStatus KtDbAnnotScaleObjectContextDataImp::composeForLoad(KtDbObject *object,
                                                                     int fileType,
                                                                     KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es = KtDbImpObject::composeForLoad(object, fileType, version);
    if (m_scaleId.isValid()) {
        if (KtDbScale *scale = ctxOpenScale(m_scaleId)) {
            if (KtDbObjectContext *found = ctxContextOfScale(m_scaleId, scale))
                m_pContext = found;
            (void)scale->close();
        }
    }
    return es;
}

Tavo::ErrorStatus KtDbAnnotScaleObjectContextDataImp::dwgInContextData(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbObjectContextDataImp::dwgInContextData(filer);
    if (es != Tavo::eOk)
        return es;
    KtDbHardPointerId id;
    if ((es = filer->readHardPointerId(&id)) != Tavo::eOk)
        return es;
    m_scaleId = id;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAnnotScaleObjectContextDataImp::dwgOutContextData(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbObjectContextDataImp::dwgOutContextData(filer);
    if (es != Tavo::eOk)
        return es;
    return filer->writeHardPointerId(m_scaleId);
}

Tavo::ErrorStatus KtDbAnnotScaleObjectContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbObjectContextDataImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbAnnotScaleObjectContextData"))
        return Tavo::eOk;
    if (filer->atEOF())
        return Tavo::eBadDxfSequence;
    resbuf rb{};
    if (filer->readResBuf(&rb) != Tavo::eOk || rb.restype != 340)
        return Tavo::eBadDxfSequence;
    m_scaleId = ctxIdFromResBuf(rb);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAnnotScaleObjectContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbObjectContextDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbAnnotScaleObjectContextData");
    (void)filer->writeObjectId(340, m_scaleId);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAnnotScaleObjectContextDataImp::getScale(double &scale) const
{
    assertReadEnabled();
    KtDbScale *object = ctxOpenScale(m_scaleId);
    if (!object)
        return Tavo::eNullObjectPointer;
    scale = object->scale();
    (void)object->close();
    return Tavo::eOk;
}

KtDbObjectContext *KtDbAnnotScaleObjectContextDataImp::resolveContext() const
{
    KtDbScale *scale = ctxOpenScale(m_scaleId);
    if (!scale)
        return nullptr;
    KtDbObjectContext *found = ctxContextOfScale(m_scaleId, scale);
    (void)scale->close();
    return found;
}

KtDbObjectContext *KtDbAnnotScaleObjectContextDataImp::context() const
{
    if (!m_pContext)
        const_cast<KtDbAnnotScaleObjectContextDataImp *>(this)->m_pContext = resolveContext();
    return m_pContext;
}

void KtDbAnnotScaleObjectContextDataImp::setContext(const KtDbObjectContext *context)
{
    m_scaleId = ctxIdOf(context);
    m_pContext = nullptr;
}

KtDbAnnotScaleObjectContextData::KtDbAnnotScaleObjectContextData()
    : KtDbObjectContextData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbAnnotScaleObjectContextDataImp(this));
}

KtDbAnnotScaleObjectContextData::KtDbAnnotScaleObjectContextData(KtDbSystemInternals *internals)
    : KtDbObjectContextData(internals)
{}

KtDbAnnotScaleObjectContextData::~KtDbAnnotScaleObjectContextData() = default;

Tavo::ErrorStatus KtDbAnnotScaleObjectContextData::dxfInFields(KtDbDxfFiler *filer)
{
    return ctxImp<KtDbAnnotScaleObjectContextDataImp>(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbAnnotScaleObjectContextData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return ctxImp<KtDbAnnotScaleObjectContextDataImp>(this)->dxfOutFields(filer);
}

KtDbObjectContext *KtDbAnnotScaleObjectContextData::context() const
{
    return ctxImp<KtDbAnnotScaleObjectContextDataImp>(this)->context();
}

void KtDbAnnotScaleObjectContextData::setContext(const KtDbObjectContext *context)
{
    ctxImp<KtDbAnnotScaleObjectContextDataImp>(this)->setContext(context);
}

Tavo::ErrorStatus KtDbAnnotScaleObjectContextData::getScale(double &scale) const
{
    return ctxImp<KtDbAnnotScaleObjectContextDataImp>(this)->getScale(scale);
}

// ---- single-line text -------------------------------------------------------------------------

KtDbTextObjectContextDataImp::KtDbTextObjectContextDataImp(KtDbObject *facade)
    : KtDbAnnotScaleObjectContextDataImp(facade)
{}

KtDbTextObjectContextDataImp::~KtDbTextObjectContextDataImp() = default;

Tavo::ErrorStatus KtDbTextObjectContextDataImp::copyFrom(const KtRxObject *other)
{
    if (other && other->isA() == facade()->isA())
        return KtDbImpObject::copyFrom(other);
    (void)copyFromText(other);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTextObjectContextDataImp::dwgInContextData(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgInContextData(filer);
    if (es != Tavo::eOk)
        return es;
    short mode = 0;
    double rotation = 0.0;
    KtGePoint2d position;
    KtGePoint2d alignment;
    if ((es = filer->readInt16(&mode)) != Tavo::eOk
        || (es = filer->readDouble(&rotation)) != Tavo::eOk
        || (es = filer->readPoint2d(&position)) != Tavo::eOk
        || (es = filer->readPoint2d(&alignment)) != Tavo::eOk)
        return es;
    m_horizontalMode = mode;
    m_rotation = rotation;
    m_position = position;
    m_alignment = alignment;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTextObjectContextDataImp::dwgOutContextData(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgOutContextData(filer);
    if (es != Tavo::eOk)
        return es;
    if ((es = filer->writeInt16(m_horizontalMode)) != Tavo::eOk
        || (es = filer->writeDouble(m_rotation)) != Tavo::eOk
        || (es = filer->writePoint2d(m_position)) != Tavo::eOk)
        return es;
    return filer->writePoint2d(m_alignment);
}

bool KtDbTextObjectContextDataImp::readTextGroup(const resbuf &rb)
{
    switch (rb.restype) {
    case 10:
        m_position.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
        return true;
    case 11:
        m_alignment.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
        return true;
    case 50:
        m_rotation = rb.resval.rreal;
        return true;
    case 70:
        m_horizontalMode = rb.resval.rint;
        return true;
    default:
        return false;
    }
}

Tavo::ErrorStatus KtDbTextObjectContextDataImp::writeTextGroups(KtDbDxfFiler *filer) const
{
    (void)filer->writeInt16(70, m_horizontalMode);
    (void)filer->writeDouble(50, m_rotation);
    (void)filer->writePoint2d(10, m_position);
    (void)filer->writePoint2d(11, m_alignment);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbTextObjectContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk)
        (void)readTextGroup(rb);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbTextObjectContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    return writeTextGroups(filer);
}

KtGePoint2d KtDbTextObjectContextDataImp::alignmentPointInEcs() const
{
    assertReadEnabled();
    return m_alignment;
}

KtDb::TextHorzMode KtDbTextObjectContextDataImp::horizontalMode() const
{
    assertReadEnabled();
    return static_cast<KtDb::TextHorzMode>(m_horizontalMode);
}

KtGePoint2d KtDbTextObjectContextDataImp::positionInEcs() const
{
    assertReadEnabled();
    return m_position;
}

double KtDbTextObjectContextDataImp::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

void KtDbTextObjectContextDataImp::setAlignmentPointInEcs(const KtGePoint2d &point)
{
    (void)assertWriteEnabled(false, true);
    m_alignment = point;
}

void KtDbTextObjectContextDataImp::setHorizontalMode(KtDb::TextHorzMode mode)
{
    (void)assertWriteEnabled(false, true);
    m_horizontalMode = static_cast<short>(mode);
}

void KtDbTextObjectContextDataImp::setPositionInEcs(const KtGePoint2d &point)
{
    (void)assertWriteEnabled(false, true);
    m_position = point;
}

void KtDbTextObjectContextDataImp::setRotation(double rotation)
{
    (void)assertWriteEnabled(false, true);
    m_rotation = rotation;
}

KtDbTextObjectContextData::KtDbTextObjectContextData()
    : KtDbAnnotScaleObjectContextData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbTextObjectContextDataImp(this));
}

KtDbTextObjectContextData::KtDbTextObjectContextData(KtDbSystemInternals *internals)
    : KtDbAnnotScaleObjectContextData(internals)
{}

KtDbTextObjectContextData::~KtDbTextObjectContextData() = default;

KtGePoint2d KtDbTextObjectContextData::alignmentPointInEcs() const
{
    return ctxImp<KtDbTextObjectContextDataImp>(this)->alignmentPointInEcs();
}

KtDb::TextHorzMode KtDbTextObjectContextData::horizontalMode() const
{
    return ctxImp<KtDbTextObjectContextDataImp>(this)->horizontalMode();
}

KtGePoint2d KtDbTextObjectContextData::positionInEcs() const
{
    return ctxImp<KtDbTextObjectContextDataImp>(this)->positionInEcs();
}

double KtDbTextObjectContextData::rotation() const
{
    return ctxImp<KtDbTextObjectContextDataImp>(this)->rotation();
}

void KtDbTextObjectContextData::setAlignmentPointInEcs(const KtGePoint2d &point)
{
    ctxImp<KtDbTextObjectContextDataImp>(this)->setAlignmentPointInEcs(point);
}

void KtDbTextObjectContextData::setHorizontalMode(KtDb::TextHorzMode mode)
{
    ctxImp<KtDbTextObjectContextDataImp>(this)->setHorizontalMode(mode);
}

void KtDbTextObjectContextData::setPositionInEcs(const KtGePoint2d &point)
{
    ctxImp<KtDbTextObjectContextDataImp>(this)->setPositionInEcs(point);
}

void KtDbTextObjectContextData::setRotation(double rotation)
{
    ctxImp<KtDbTextObjectContextDataImp>(this)->setRotation(rotation);
}

Tavo::ErrorStatus KtDbTextObjectContextData::copyFrom(const KtRxObject *other)
{
    return ctxImp<KtDbTextObjectContextDataImp>(this)->copyFrom(other);
}

Tavo::ErrorStatus KtDbTextObjectContextData::dxfInFields(KtDbDxfFiler *filer)
{
    return ctxImp<KtDbTextObjectContextDataImp>(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbTextObjectContextData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return ctxImp<KtDbTextObjectContextDataImp>(this)->dxfOutFields(filer);
}

// ---- multiline attributes ---------------------------------------------------------------------

KtDbMTextAttributeObjectContextDataImp::KtDbMTextAttributeObjectContextDataImp(KtDbObject *facade)
    : KtDbTextObjectContextDataImp(facade)
{}

KtDbMTextAttributeObjectContextDataImp::~KtDbMTextAttributeObjectContextDataImp()
{
    delete m_pMText;
}

void KtDbMTextAttributeObjectContextDataImp::setMTextObjectContextData(
        KtDbMTextObjectContextData *data)
{
    (void)assertWriteEnabled(false, true);
    if (data == m_pMText)
        return;
    delete m_pMText;
    m_pMText = data;
}

void KtDbMTextAttributeObjectContextDataImp::setContext(const KtDbObjectContext *context)
{
    (void)assertWriteEnabled(false, true);
    KtDbAnnotScaleObjectContextDataImp::setContext(context);
    if (m_pMText)
        m_pMText->setContext(context);
}

Tavo::ErrorStatus
KtDbMTextAttributeObjectContextDataImp::composeForLoad(KtDbObject *object, int fileType,
                                                       KtDb::KtDbDwgVersion version)
{
    const Tavo::ErrorStatus es =
            KtDbAnnotScaleObjectContextDataImp::composeForLoad(object, fileType, version);
    if (m_pContext && m_pMText)
        m_pMText->setContext(m_pContext);
    return es;
}

Tavo::ErrorStatus KtDbMTextAttributeObjectContextDataImp::copyFrom(const KtRxObject *other)
{
    if (other && other->isA() == facade()->isA())
        return KtDbImpObject::copyFrom(other);
    (void)copyFromText(other);
    return Tavo::eOk;
}

Tavo::ErrorStatus
KtDbMTextAttributeObjectContextDataImp::dwgOutContextData(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbTextObjectContextDataImp::dwgOutContextData(filer);
    if (es != Tavo::eOk)
        return es;
    const bool embedded = m_pMText && m_pMText->context();
    if ((es = filer->writeBoolean(embedded)) != Tavo::eOk)
        return es;
    return embedded ? m_pMText->dwgOutFields(filer) : Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextAttributeObjectContextDataImp::dwgInContextData(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbTextObjectContextDataImp::dwgInContextData(filer);
    if (es != Tavo::eOk)
        return es;
    bool embedded = false;
    if ((es = filer->readBoolean(&embedded)) != Tavo::eOk)
        return es;
    if (!embedded)
        return Tavo::eOk;
    delete m_pMText;
    m_pMText = new KtDbMTextObjectContextData;
    es = m_pMText->dwgInFields(filer);
    if (es == Tavo::eOk) {
        auto *inner = ctxImp<KtDbMTextObjectContextDataImp>(m_pMText);
        if (inner->scaleId().isNull())
            inner->setScaleId(m_scaleId);
        inner->KtDbObjectContextDataImp::setContext(m_pContext);
    }
    return es;
}

Tavo::ErrorStatus KtDbMTextAttributeObjectContextDataImp::readEmbedded(KtDbDxfFiler *filer)
{
    delete m_pMText;
    m_pMText = new KtDbMTextObjectContextData;
    const Tavo::ErrorStatus es = m_pMText->dxfInFields(filer);
    auto *inner = ctxImp<KtDbMTextObjectContextDataImp>(m_pMText);
    if (inner->scaleId().isNull())
        inner->setScaleId(m_scaleId);
    return es;
}

Tavo::ErrorStatus KtDbMTextAttributeObjectContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    delete m_pMText;
    m_pMText = nullptr;
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    bool embedded = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (readTextGroup(rb))
            continue;
        if (rb.restype == 290)
            embedded = rb.resval.rint != 0;
        else if (rb.restype == 101)
            (void)readEmbedded(filer);
    }
    if (embedded && !m_pMText && filer->atEmbeddedObjectStart())
        (void)readEmbedded(filer);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMTextAttributeObjectContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)writeTextGroups(filer);
    (void)filer->writeBool(290, m_pMText != nullptr);
    if (m_pMText) {
        (void)filer->writeEmbeddedObjectStart();
        (void)m_pMText->dxfOutFields(filer);
    }
    return filer->filerStatus();
}

KtDbMTextAttributeObjectContextData::KtDbMTextAttributeObjectContextData()
    : KtDbTextObjectContextData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbMTextAttributeObjectContextDataImp(this));
}

KtDbMTextAttributeObjectContextData::~KtDbMTextAttributeObjectContextData() = default;

void KtDbMTextAttributeObjectContextData::setContext(const KtDbObjectContext *context)
{
    ctxImp<KtDbMTextAttributeObjectContextDataImp>(this)->setContext(context);
}

Tavo::ErrorStatus KtDbMTextAttributeObjectContextData::copyFrom(const KtRxObject *other)
{
    return ctxImp<KtDbMTextAttributeObjectContextDataImp>(this)->copyFrom(other);
}

Tavo::ErrorStatus KtDbMTextAttributeObjectContextData::dxfInFields(KtDbDxfFiler *filer)
{
    return ctxImp<KtDbMTextAttributeObjectContextDataImp>(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbMTextAttributeObjectContextData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return ctxImp<KtDbMTextAttributeObjectContextDataImp>(this)->dxfOutFields(filer);
}

KtDbMTextObjectContextData *KtDbMTextAttributeObjectContextData::getMTextObjectContextData() const
{
    return ctxImp<KtDbMTextAttributeObjectContextDataImp>(this)->getMTextObjectContextData();
}

void KtDbMTextAttributeObjectContextData::setMTextObjectContextData(
        KtDbMTextObjectContextData *data)
{
    ctxImp<KtDbMTextAttributeObjectContextDataImp>(this)->setMTextObjectContextData(data);
}

// ---- block references -------------------------------------------------------------------------

KtDbBlkRefObjectContextDataImp::KtDbBlkRefObjectContextDataImp(KtDbObject *facade)
    : KtDbAnnotScaleObjectContextDataImp(facade)
{}

KtDbBlkRefObjectContextDataImp::~KtDbBlkRefObjectContextDataImp() = default;

Tavo::ErrorStatus KtDbBlkRefObjectContextDataImp::dwgInContextData(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgInContextData(filer);
    if (es != Tavo::eOk)
        return es;
    double rotation = 0.0;
    KtGePoint3d position;
    double x = 1.0;
    double y = 1.0;
    double z = 1.0;
    if ((es = filer->readDouble(&rotation)) != Tavo::eOk
        || (es = filer->readPoint3d(&position)) != Tavo::eOk
        || (es = filer->readDouble(&x)) != Tavo::eOk || (es = filer->readDouble(&y)) != Tavo::eOk
        || (es = filer->readDouble(&z)) != Tavo::eOk)
        return es;
    m_rotation = rotation;
    m_position = position;
    m_scale.set(x, y, z);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBlkRefObjectContextDataImp::dwgOutContextData(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgOutContextData(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeDouble(m_rotation);
    (void)filer->writePoint3d(m_position);
    (void)filer->writeDouble(m_scale.sx);
    (void)filer->writeDouble(m_scale.sy);
    (void)filer->writeDouble(m_scale.sz);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbBlkRefObjectContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 10:
            m_position.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 41:
            m_scale.sx = rb.resval.rreal;
            break;
        case 42:
            m_scale.sy = rb.resval.rreal;
            break;
        case 43:
            m_scale.sz = rb.resval.rreal;
            break;
        case 50:
            m_rotation = rb.resval.rreal;
            break;
        default:
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlkRefObjectContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeDouble(50, m_rotation);
    (void)filer->writePoint3d(10, m_position);
    (void)filer->writeDouble(41, m_scale.sx);
    (void)filer->writeDouble(42, m_scale.sy);
    (void)filer->writeDouble(43, m_scale.sz);
    return filer->filerStatus();
}

KtDbBlkRefObjectContextData::KtDbBlkRefObjectContextData()
    : KtDbAnnotScaleObjectContextData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbBlkRefObjectContextDataImp(this));
}

KtDbBlkRefObjectContextData::~KtDbBlkRefObjectContextData() = default;

// The block-reference record's values: read or write access asserted on the implementation.
KtGePoint3d KtDbBlkRefObjectContextDataImp::positionInEcs() const
{
    assertReadEnabled();
    return m_position;
}

double KtDbBlkRefObjectContextDataImp::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

KtGeScale3d KtDbBlkRefObjectContextDataImp::scaleFactors() const
{
    assertReadEnabled();
    return m_scale;
}

void KtDbBlkRefObjectContextDataImp::setPositionInEcs(const KtGePoint3d &position)
{
    (void)assertWriteEnabled(true, true);
    m_position = position;
}

void KtDbBlkRefObjectContextDataImp::setRotation(double rotation)
{
    (void)assertWriteEnabled(true, true);
    m_rotation = rotation;
}

void KtDbBlkRefObjectContextDataImp::setScaleFactors(const KtGeScale3d &scale)
{
    (void)assertWriteEnabled(true, true);
    m_scale = scale;
}

KtGePoint3d KtDbBlkRefObjectContextData::positionInEcs() const
{
    return ctxImp<KtDbBlkRefObjectContextDataImp>(this)->positionInEcs();
}

double KtDbBlkRefObjectContextData::rotation() const
{
    return ctxImp<KtDbBlkRefObjectContextDataImp>(this)->rotation();
}

KtGeScale3d KtDbBlkRefObjectContextData::scaleFactors() const
{
    return ctxImp<KtDbBlkRefObjectContextDataImp>(this)->scaleFactors();
}

void KtDbBlkRefObjectContextData::setPositionInEcs(const KtGePoint3d &position)
{
    ctxImp<KtDbBlkRefObjectContextDataImp>(this)->setPositionInEcs(position);
}

void KtDbBlkRefObjectContextData::setRotation(double rotation)
{
    ctxImp<KtDbBlkRefObjectContextDataImp>(this)->setRotation(rotation);
}

void KtDbBlkRefObjectContextData::setScaleFactors(const KtGeScale3d &scale)
{
    ctxImp<KtDbBlkRefObjectContextDataImp>(this)->setScaleFactors(scale);
}

Tavo::ErrorStatus KtDbBlkRefObjectContextData::copyFrom(const KtRxObject *other)
{
    return ctxImp<KtDbBlkRefObjectContextDataImp>(this)->copyFrom(other);
}

Tavo::ErrorStatus KtDbBlkRefObjectContextData::dxfInFields(KtDbDxfFiler *filer)
{
    return ctxImp<KtDbBlkRefObjectContextDataImp>(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbBlkRefObjectContextData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return ctxImp<KtDbBlkRefObjectContextDataImp>(this)->dxfOutFields(filer);
}

// ---- multiline text ---------------------------------------------------------------------------

KtDbMTextObjectContextDataImp::KtDbMTextObjectContextDataImp(KtDbObject *facade)
    : KtDbAnnotScaleObjectContextDataImp(facade)
{}

KtDbMTextObjectContextDataImp::~KtDbMTextObjectContextDataImp() = default;

void KtDbMTextObjectContextDataImp::fitColumnHeights(double fill)
{
    if (m_columnType == 0 || m_autoHeight)
        return;
    const int count = m_columnCount > 0 ? m_columnCount : 0;
    while (m_columnHeights.length() > count)
        m_columnHeights.removeLast();
    while (m_columnHeights.length() < count)
        m_columnHeights.append(fill);
}

Tavo::ErrorStatus KtDbMTextObjectContextDataImp::dwgInContextData(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgInContextData(filer);
    if (es != Tavo::eOk)
        return es;
    int attachment = 0;
    if ((es = filer->readInt32(&attachment)) != Tavo::eOk
        || (es = filer->readVector3d(&m_direction)) != Tavo::eOk
        || (es = filer->readPoint3d(&m_location)) != Tavo::eOk
        || (es = filer->readDouble(&m_width)) != Tavo::eOk
        || (es = filer->readDouble(&m_height)) != Tavo::eOk
        || (es = filer->readDouble(&m_actualWidth)) != Tavo::eOk
        || (es = filer->readDouble(&m_actualHeight)) != Tavo::eOk
        || (es = filer->readInt32(&m_columnType)) != Tavo::eOk)
        return es;
    m_attachment = static_cast<unsigned char>(attachment);
    m_columnHeights.setLogicalLength(0);
    if (m_columnType == 0)
        return Tavo::eOk;
    if ((es = filer->readInt32(&m_columnCount)) != Tavo::eOk
        || (es = filer->readDouble(&m_columnWidth)) != Tavo::eOk
        || (es = filer->readDouble(&m_gutter)) != Tavo::eOk
        || (es = filer->readBoolean(&m_autoHeight)) != Tavo::eOk
        || (es = filer->readBoolean(&m_flowReversed)) != Tavo::eOk)
        return es;
    if (m_columnCount < 0 || m_columnCount > 0xFFFF)
        return Tavo::eInvalidInput;
    if (m_columnType == 2 && !m_autoHeight) {
        for (int i = 0; i < m_columnCount; ++i) {
            double height = 0.0;
            if ((es = filer->readDouble(&height)) != Tavo::eOk)
                return es;
            m_columnHeights.append(height);
        }
    } else {
        fitColumnHeights(m_height);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextObjectContextDataImp::dwgOutContextData(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgOutContextData(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(m_attachment);
    (void)filer->writeVector3d(m_direction);
    (void)filer->writePoint3d(m_location);
    (void)filer->writeDouble(m_width);
    (void)filer->writeDouble(m_height);
    (void)filer->writeDouble(m_actualWidth);
    (void)filer->writeDouble(m_actualHeight);
    (void)filer->writeInt32(m_columnType);
    if (m_columnType != 0) {
        (void)filer->writeInt32(m_columnCount);
        (void)filer->writeDouble(m_columnWidth);
        (void)filer->writeDouble(m_gutter);
        (void)filer->writeBoolean(m_autoHeight);
        (void)filer->writeBoolean(m_flowReversed);
        if (m_columnType == 2 && !m_autoHeight)
            for (int i = 0; i < m_columnCount; ++i)
                (void)filer->writeDouble(i < m_columnHeights.length() ? m_columnHeights[i] : 0.0);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbMTextObjectContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    m_columnHeights.setLogicalLength(0);
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 70:
            m_attachment = static_cast<unsigned char>(rb.resval.rint);
            break;
        case 10:
            m_direction.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 11:
            m_location.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 40:
            m_width = rb.resval.rreal;
            break;
        case 41:
            m_height = rb.resval.rreal;
            break;
        case 42:
            m_actualWidth = rb.resval.rreal;
            break;
        case 43:
            m_actualHeight = rb.resval.rreal;
            break;
        case 71:
            m_columnType = rb.resval.rint;
            break;
        case 72:
            m_columnCount = rb.resval.rint;
            break;
        case 44:
            m_columnWidth = rb.resval.rreal;
            break;
        case 45:
            m_gutter = rb.resval.rreal;
            break;
        case 73:
            m_autoHeight = rb.resval.rint == 1;
            break;
        case 74:
            m_flowReversed = rb.resval.rint == 1;
            break;
        case 46:
            if (m_columnHeights.length() < 0xFFFF)
                m_columnHeights.append(rb.resval.rreal);
            break;
        default:
            break;
        }
    }
    if (m_columnCount < 0)
        m_columnCount = 0;
    fitColumnHeights(m_height);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextObjectContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt16(70, m_attachment);
    (void)filer->writeVector3d(10, m_direction);
    (void)filer->writePoint3d(11, m_location);
    (void)filer->writeDouble(40, m_width);
    (void)filer->writeDouble(41, m_height);
    (void)filer->writeDouble(42, m_actualWidth);
    (void)filer->writeDouble(43, m_actualHeight);
    (void)filer->writeInt16(71, static_cast<short>(m_columnType));
    if (m_columnType != 0) {
        (void)filer->writeInt16(72, static_cast<short>(m_columnCount));
        (void)filer->writeDouble(44, m_columnWidth);
        (void)filer->writeDouble(45, m_gutter);
        (void)filer->writeInt16(73, m_autoHeight ? 1 : 0);
        (void)filer->writeInt16(74, m_flowReversed ? 1 : 0);
        if (!m_autoHeight)
            for (int i = 0; i < m_columnHeights.length(); ++i)
                (void)filer->writeDouble(46, m_columnHeights[i]);
    }
    return filer->filerStatus();
}

KtDbMTextObjectContextData::KtDbMTextObjectContextData()
    : KtDbAnnotScaleObjectContextData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbMTextObjectContextDataImp(this));
}

KtDbMTextObjectContextData::~KtDbMTextObjectContextData() = default;

Tavo::ErrorStatus KtDbMTextObjectContextData::copyFrom(const KtRxObject *other)
{
    return ctxImp<KtDbMTextObjectContextDataImp>(this)->KtDbImpObject::copyFrom(other);
}

Tavo::ErrorStatus KtDbMTextObjectContextData::dxfInFields(KtDbDxfFiler *filer)
{
    return ctxImp<KtDbMTextObjectContextDataImp>(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbMTextObjectContextData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return ctxImp<KtDbMTextObjectContextDataImp>(this)->dxfOutFields(filer);
}

// ---- dimensions -------------------------------------------------------------------------------

KtDbDimensionObjectContextDataImp::KtDbDimensionObjectContextDataImp(KtDbObject *facade)
    : KtDbAnnotScaleObjectContextDataImp(facade)
{}

KtDbDimensionObjectContextDataImp::~KtDbDimensionObjectContextDataImp() = default;

Tavo::ErrorStatus KtDbDimensionObjectContextDataImp::copyFrom(const KtRxObject *other)
{
    if (other && other->isA() == facade()->isA())
        return KtDbImpObject::copyFrom(other);
    (void)copyFromDimension(other);
    return Tavo::eOk;
}

void KtDbDimensionObjectContextDataImp::transformBy(const KtGeMatrix3d &transform)
{
    KtGePoint3d point(m_textLocation.x, m_textLocation.y, 0.0);
    point.transformBy(transform);
    m_textLocation.set(point.x, point.y);
}

Tavo::ErrorStatus KtDbDimensionObjectContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbDimensionObjectContextData"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 2: {
            KtDbDatabase *db = filer->database();
            KtDbBlockTable *table = nullptr;
            if (db && rb.resval.rstring && db->getBlockTable(table, KtDb::kForRead) == Tavo::eOk) {
                (void)table->getAt(rb.resval.rstring, m_blockId);
                (void)table->close();
            }
            break;
        }
        case 10:
            m_textLocation.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
            break;
        case 70:
            m_dimatfit = rb.resval.rint;
            break;
        case 71:
            m_dimtmove = rb.resval.rint;
            break;
        case 140:
            m_textRotation = rb.resval.rreal;
            break;
        case 280:
            m_overrides = static_cast<unsigned char>(rb.resval.rint);
            break;
        case 291:
            m_dimsoxd = rb.resval.rint != 0;
            break;
        case 292:
            m_dimtix = rb.resval.rint != 0;
            break;
        case 293:
            m_flag293 = rb.resval.rint != 0;
            break;
        case 294:
            m_defTextLocation = rb.resval.rint != 0;
            break;
        case 295:
            m_flag295 = rb.resval.rint != 0;
            break;
        case 296:
            m_arrowSecondFlipped = rb.resval.rint != 0;
            break;
        case 297:
            m_arrowFirstFlipped = rb.resval.rint != 0;
            break;
        case 298:
            m_dimtofl = rb.resval.rint != 0;
            break;
        default:
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionObjectContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbDimensionObjectContextData");
    if (!m_blockId.isNull() && !m_blockId.isErased()) {
        KtString name;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, m_blockId, KtDb::kForRead) == Tavo::eOk) {
            if (const auto *record = KtDbBlockTableRecord::cast(object)) {
                const wchar_t *text = nullptr;
                if (record->getName(text) == Tavo::eOk && text)
                    name = text;
            }
            (void)object->close();
        }
        (void)filer->writeString(2, name);
    }
    (void)filer->writeBool(293, m_flag293);
    (void)filer->writePoint2d(10, m_textLocation);
    (void)filer->writeBool(294, m_defTextLocation);
    (void)filer->writeDouble(140, m_textRotation);
    (void)filer->writeBool(298, m_dimtofl);
    (void)filer->writeBool(291, m_dimsoxd);
    (void)filer->writeInt16(70, m_dimatfit);
    (void)filer->writeBool(292, m_dimtix);
    (void)filer->writeInt16(71, m_dimtmove);
    (void)filer->writeUInt8(280, m_overrides);
    (void)filer->writeBool(295, m_flag295);
    (void)filer->writeBool(296, m_arrowSecondFlipped);
    (void)filer->writeBool(297, m_arrowFirstFlipped);
    return filer->filerStatus();
}

KtDbDimensionObjectContextData::KtDbDimensionObjectContextData()
    : KtDbAnnotScaleObjectContextData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbDimensionObjectContextDataImp(this));
}

KtDbDimensionObjectContextData::~KtDbDimensionObjectContextData() = default;

// The dimension record's values: the implementation asserts read or write access, the facade
// forwards.
#define CTX_DIM_GET(TYPE, NAME, FIELD)                                                             \
    TYPE KtDbDimensionObjectContextDataImp::NAME() const                                           \
    {                                                                                              \
        assertReadEnabled();                                                                       \
        return FIELD;                                                                              \
    }                                                                                              \
    TYPE KtDbDimensionObjectContextData::NAME() const                                              \
    {                                                                                              \
        return ctxImp<KtDbDimensionObjectContextDataImp>(this)->NAME();                            \
    }
#define CTX_DIM_SET(TYPE, NAME, FIELD)                                                             \
    void KtDbDimensionObjectContextDataImp::NAME(TYPE value)                                       \
    {                                                                                              \
        (void)assertWriteEnabled(true, true);                                                      \
        FIELD = value;                                                                             \
    }                                                                                              \
    void KtDbDimensionObjectContextData::NAME(TYPE value)                                          \
    {                                                                                              \
        ctxImp<KtDbDimensionObjectContextDataImp>(this)->NAME(value);                              \
    }

CTX_DIM_GET(KtDbObjectId, blockIndex, m_blockId)
CTX_DIM_SET(const KtDbObjectId &, setBlockIndex, m_blockId)
CTX_DIM_GET(short, dimatfit, m_dimatfit)
CTX_DIM_GET(bool, dimsoxd, m_dimsoxd)
CTX_DIM_GET(bool, dimtix, m_dimtix)
CTX_DIM_GET(short, dimtmove, m_dimtmove)
CTX_DIM_GET(bool, dimtofl, m_dimtofl)
CTX_DIM_SET(short, setDimatfit, m_dimatfit)
CTX_DIM_SET(bool, setDimsoxd, m_dimsoxd)
CTX_DIM_SET(bool, setDimtix, m_dimtix)
CTX_DIM_SET(short, setDimtmove, m_dimtmove)
CTX_DIM_GET(bool, defTextLocation, m_defTextLocation)
CTX_DIM_GET(KtGePoint2d, textLocation, m_textLocation)
CTX_DIM_GET(double, textRotation, m_textRotation)
CTX_DIM_GET(bool, getArrowFirstIsFlipped, m_arrowFirstFlipped)
CTX_DIM_GET(bool, getArrowSecondIsFlipped, m_arrowSecondFlipped)
CTX_DIM_SET(bool, setDefTextLocation, m_defTextLocation)
CTX_DIM_SET(const KtGePoint2d &, setTextLocation, m_textLocation)
CTX_DIM_SET(double, setTextRotation, m_textRotation)
CTX_DIM_SET(bool, setArrowFirstIsFlipped, m_arrowFirstFlipped)
CTX_DIM_SET(bool, setArrowSecondIsFlipped, m_arrowSecondFlipped)

#undef CTX_DIM_GET
#undef CTX_DIM_SET

bool KtDbDimensionObjectContextDataImp::hasOverride(unsigned char code) const
{
    assertReadEnabled();
    return code != 0 && (m_overrides & code) == code;
}

void KtDbDimensionObjectContextDataImp::setOverride(unsigned char code, bool set)
{
    (void)assertWriteEnabled(true, true);
    m_overrides = set ? static_cast<unsigned char>(m_overrides | code)
                      : static_cast<unsigned char>(m_overrides & ~code);
}

void KtDbDimensionObjectContextDataImp::setDimtofl(bool value)
{
    (void)assertWriteEnabled(true, true);
    m_dimtofl = value;
    m_overrides = value ? static_cast<unsigned char>(m_overrides | 0x01)
                        : static_cast<unsigned char>(m_overrides & ~0x01);
}

bool KtDbDimensionObjectContextData::hasOverride(unsigned char code) const
{
    return ctxImp<KtDbDimensionObjectContextDataImp>(this)->hasOverride(code);
}

void KtDbDimensionObjectContextData::setOverride(unsigned char code, bool set)
{
    ctxImp<KtDbDimensionObjectContextDataImp>(this)->setOverride(code, set);
}

void KtDbDimensionObjectContextData::setDimtofl(bool value)
{
    ctxImp<KtDbDimensionObjectContextDataImp>(this)->setDimtofl(value);
}

Tavo::ErrorStatus KtDbDimensionObjectContextData::copyFrom(const KtRxObject *other)
{
    return ctxImp<KtDbDimensionObjectContextDataImp>(this)->copyFrom(other);
}

Tavo::ErrorStatus KtDbDimensionObjectContextData::dxfInFields(KtDbDxfFiler *filer)
{
    return ctxImp<KtDbDimensionObjectContextDataImp>(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbDimensionObjectContextData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return ctxImp<KtDbDimensionObjectContextDataImp>(this)->dxfOutFields(filer);
}

void KtDbDimensionObjectContextData::setNDBRDimBlock(KtDbBlockTableRecord *block)
{
    assertWriteEnabled();
    ctxImp<KtDbDimensionObjectContextDataImp>(this)->m_pNdbrBlock = block;
}

KtDbBlockTableRecord *KtDbDimensionObjectContextData::getNDBRDimBlock() const
{
    assertReadEnabled();
    return ctxImp<KtDbDimensionObjectContextDataImp>(this)->m_pNdbrBlock;
}

void KtDbDimensionObjectContextData::transformBy(const KtGeMatrix3d &transform)
{
    ctxImp<KtDbDimensionObjectContextDataImp>(this)->transformBy(transform);
}

// ---- feature control frames -------------------------------------------------------------------

KtDbFcfObjectContextDataImp::KtDbFcfObjectContextDataImp(KtDbObject *facade)
    : KtDbAnnotScaleObjectContextDataImp(facade)
{}

KtDbFcfObjectContextDataImp::~KtDbFcfObjectContextDataImp() = default;

Tavo::ErrorStatus KtDbFcfObjectContextDataImp::copyFrom(const KtRxObject *other)
{
    if (other && other->isA() == facade()->isA())
        return KtDbImpObject::copyFrom(other);
    // Only the frame itself: a derived kind keeps its own placement.
    const KtRxClass *frameClass = KtDbFcf::desc();
    if (other && frameClass && other->isA() == frameClass) {
        const auto *frame = static_cast<const KtDbFcf *>(other);
        m_location = frame->location();
        m_horizontal = frame->direction();
    }
    return Tavo::eOk;
}

void KtDbFcfObjectContextDataImp::transformBy(const KtGeMatrix3d &transform)
{
    m_location.transformBy(transform);
    m_horizontal.transformBy(transform);
}

Tavo::ErrorStatus KtDbFcfObjectContextDataImp::dwgInContextData(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgInContextData(filer);
    if (es != Tavo::eOk)
        return es;
    if ((es = filer->readPoint3d(&m_location)) != Tavo::eOk)
        return es;
    return filer->readVector3d(&m_horizontal);
}

Tavo::ErrorStatus KtDbFcfObjectContextDataImp::dwgOutContextData(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dwgOutContextData(filer);
    if (es != Tavo::eOk)
        return es;
    if ((es = filer->writePoint3d(m_location)) != Tavo::eOk)
        return es;
    return filer->writeVector3d(m_horizontal);
}

Tavo::ErrorStatus KtDbFcfObjectContextDataImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 10)
            m_location.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        else if (rb.restype == 11)
            m_horizontal.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFcfObjectContextDataImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbAnnotScaleObjectContextDataImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writePoint3d(10, m_location);
    (void)filer->writeVector3d(11, m_horizontal);
    return filer->filerStatus();
}

KtDbFcfObjectContextData::KtDbFcfObjectContextData()
    : KtDbAnnotScaleObjectContextData(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbFcfObjectContextDataImp(this));
}

KtDbFcfObjectContextData::~KtDbFcfObjectContextData() = default;

KtGeVector3d KtDbFcfObjectContextDataImp::horizontal() const
{
    assertReadEnabled();
    return m_horizontal;
}

KtGePoint3d KtDbFcfObjectContextDataImp::location() const
{
    assertReadEnabled();
    return m_location;
}

void KtDbFcfObjectContextDataImp::setHorizontal(const KtGeVector3d &direction)
{
    (void)assertWriteEnabled(true, true);
    m_horizontal = direction;
}

void KtDbFcfObjectContextDataImp::setLocation(const KtGePoint3d &location)
{
    (void)assertWriteEnabled(true, true);
    m_location = location;
}

KtGeVector3d KtDbFcfObjectContextData::horizontal() const
{
    return ctxImp<KtDbFcfObjectContextDataImp>(this)->horizontal();
}

KtGePoint3d KtDbFcfObjectContextData::location() const
{
    return ctxImp<KtDbFcfObjectContextDataImp>(this)->location();
}

void KtDbFcfObjectContextData::setHorizontal(const KtGeVector3d &direction)
{
    ctxImp<KtDbFcfObjectContextDataImp>(this)->setHorizontal(direction);
}

void KtDbFcfObjectContextData::setLocation(const KtGePoint3d &location)
{
    ctxImp<KtDbFcfObjectContextDataImp>(this)->setLocation(location);
}

Tavo::ErrorStatus KtDbFcfObjectContextData::copyFrom(const KtRxObject *other)
{
    assertWriteEnabled();
    return ctxImp<KtDbFcfObjectContextDataImp>(this)->copyFrom(other);
}

Tavo::ErrorStatus KtDbFcfObjectContextData::dxfInFields(KtDbDxfFiler *filer)
{
    return ctxImp<KtDbFcfObjectContextDataImp>(this)->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbFcfObjectContextData::dxfOutFields(KtDbDxfFiler *filer) const
{
    return ctxImp<KtDbFcfObjectContextDataImp>(this)->dxfOutFields(filer);
}

void KtDbFcfObjectContextData::transformBy(const KtGeMatrix3d &transform)
{
    assertWriteEnabled();
    ctxImp<KtDbFcfObjectContextDataImp>(this)->transformBy(transform);
}
