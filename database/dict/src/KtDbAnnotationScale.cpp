// The annotation scale, the viewport annotation scale and their data objects.

#include "KtDbAnnotationScale.h"

#include "KtDbImpAnnotationScale.h"
#include "KtDbObject.h"
#include "KtDbScale.h"
#include "KtDbScaleImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kAnnoScaleZeroUnits = 1e-10;

// The SCALE object of id open for read, or null with the open status in es.
KtDbScale *annoScaleOpen(const KtDbObjectId &id, Tavo::ErrorStatus &es)
{
    KtDbObject *object = nullptr;
    es = ktdbOpenKtDbObject(object, id, KtDb::kForRead);
    if (es != Tavo::eOk)
        return nullptr;
    KtDbScale *scale = KtDbScale::cast(object);
    if (!scale) {
        (void)object->close();
        es = Tavo::eNotThatKindOfClass;
    }
    return scale;
}

} // namespace

KTRX_DEFINE_CLASS(KtDbAnnotationScale, KtDbObjectContext, L"AcDbAnnotationScale",
                  L"AcDbObjectContext", 0, 0, 0, nullptr, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtDbAnnotationScaleView, KtDbAnnotationScale, L"AcDbAnnotationScaleView",
                  L"AcDbAnnotationScale", 0, 0, 0, nullptr, nullptr, nullptr)

// ---- the data object ----

KtDbImpAnnotationScale::~KtDbImpAnnotationScale() = default;

KtDbImpAnnotationScale *KtDbImpAnnotationScale::of(const KtDbAnnotationScale *scale)
{
    return KtDbSystemInternals::getImpAnnotationScale(scale);
}

Tavo::ErrorStatus KtDbImpAnnotationScale::getName(KtString &name) const
{
    if (!m_name.isEmpty()) {
        name = m_name;
        return Tavo::eOk;
    }
    if (!m_scaleId.isValid())
        return Tavo::eOk;
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbScale *scale = annoScaleOpen(m_scaleId, es);
    if (!scale)
        return es;
    name = scale->scaleName();
    (void)scale->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::setName(const KtString &name)
{
    m_name = name;
    return Tavo::eOk;
}

long long KtDbImpAnnotationScale::uniqueIdentifier() const
{
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(
            static_cast<const void *>(static_cast<KtDbStub *>(m_scaleId))));
}

KtString KtDbImpAnnotationScale::collectionName() const
{
    return KtString(L"ACDB_ANNOTATIONSCALES");
}

Tavo::ErrorStatus KtDbImpAnnotationScale::copyFrom(const KtRxObject *other)
{
    if (const auto *scale = KtDbAnnotationScale::cast(other)) {
        const KtDbImpAnnotationScale *source = of(scale);
        if (!source || source == this)
            return Tavo::eOk;
        // The source's own values stand where its SCALE object cannot be read.
        m_drawingUnits = source->m_drawingUnits;
        m_paperUnits = source->m_paperUnits;
        (void)source->getIsTemporaryScale(m_isTemporary);
        (void)source->getDrawingUnits(m_drawingUnits);
        (void)source->getPaperUnits(m_paperUnits);
        m_isUnitScale = source->m_isUnitScale;
        KtString name;
        (void)source->getName(name);
        m_name = name;
        m_scaleId = source->m_scaleId;
        return Tavo::eOk;
    }
    if (const auto *scale = KtDbScale::cast(other)) {
        m_isTemporary = scale->isTemporaryScale();
        m_drawingUnits = scale->drawingUnits();
        m_paperUnits = scale->paperUnits();
        m_isUnitScale = scale->isUnitScale();
        m_name = scale->scaleName();
        // The data of a SCALE object names no SCALE object.
        const KtDbImpAnnotationScale *source = ktdbScaleAnnotationData(scale);
        m_scaleId = source ? source->m_scaleId : KtDbObjectId();
        return Tavo::eOk;
    }
    return Tavo::eInvalidInput;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::getPaperUnits(double &units) const
{
    if (!m_scaleId.isValid()) {
        units = m_paperUnits;
        return Tavo::eOk;
    }
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbScale *scale = annoScaleOpen(m_scaleId, es);
    if (!scale)
        return es;
    units = scale->paperUnits();
    (void)scale->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::setPaperUnits(double units)
{
    m_paperUnits = units;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::getDrawingUnits(double &units) const
{
    if (!m_scaleId.isValid()) {
        units = m_drawingUnits;
        return Tavo::eOk;
    }
    Tavo::ErrorStatus es = Tavo::eOk;
    KtDbScale *scale = annoScaleOpen(m_scaleId, es);
    if (!scale)
        return es;
    units = scale->drawingUnits();
    (void)scale->close();
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::setDrawingUnits(double units)
{
    m_drawingUnits = units;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::getScale(double &scale) const
{
    if (m_scaleId.isValid()) {
        Tavo::ErrorStatus es = Tavo::eOk;
        KtDbScale *object = annoScaleOpen(m_scaleId, es);
        if (!object)
            return es;
        scale = object->scale();
        (void)object->close();
        return Tavo::eOk;
    }
    if (std::fabs(m_drawingUnits) <= kAnnoScaleZeroUnits)
        return Tavo::eOutOfMemory;
    scale = m_paperUnits / m_drawingUnits;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::getIsTemporaryScale(bool &temporary) const
{
    temporary = m_isTemporary;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbImpAnnotationScale::setIsTemporaryScale(bool temporary)
{
    m_isTemporary = temporary;
    return Tavo::eOk;
}

bool KtDbImpAnnotationScale::matchScaleId(long long value) const
{
    return value == uniqueIdentifier();
}

KtDbAnnotationScaleViewImp::KtDbAnnotationScaleViewImp(KtDbAnnotationScaleView *owner)
    : KtDbImpAnnotationScale(owner)
{}

KtDbAnnotationScaleViewImp::~KtDbAnnotationScaleViewImp() = default;

// ---- the facades ----

KtDbImpAnnotationScale *KtDbSystemInternals::createAnnotationScaleImp(const KtRxClass *cls,
                                                                      KtDbAnnotationScale *scale)
{
    const KtRxClass *view = KtDbAnnotationScaleView::desc();
    if (cls && cls == view)
        return new KtDbAnnotationScaleViewImp(static_cast<KtDbAnnotationScaleView *>(scale));
    if (cls == KtDbAnnotationScale::desc())
        return new KtDbImpAnnotationScale(scale);
    return nullptr;
}

KtDbImpAnnotationScale *KtDbSystemInternals::getImpAnnotationScale(const KtDbAnnotationScale *scale)
{
    return scale ? scale->m_pImp : nullptr;
}

KtDbAnnotationScale::KtDbAnnotationScale() : KtDbAnnotationScale(desc()) {}

KtDbAnnotationScale::KtDbAnnotationScale(const KtRxClass *cls)
    : m_pImp(KtDbSystemInternals::createAnnotationScaleImp(cls, this))
{
    // Before the classes are registered every scale gets the plain data.
    if (!m_pImp)
        m_pImp = new KtDbImpAnnotationScale(this);
}

KtDbAnnotationScale::~KtDbAnnotationScale()
{
    delete m_pImp;
}

Tavo::ErrorStatus KtDbAnnotationScale::copyFrom(const KtRxObject *other)
{
    return m_pImp->copyFrom(other);
}

Tavo::ErrorStatus KtDbAnnotationScale::getName(KtString &name) const
{
    return m_pImp->getName(name);
}

void KtDbAnnotationScale::setName(const KtString &name)
{
    (void)m_pImp->setName(name);
}

long long KtDbAnnotationScale::uniqueIdentifier() const
{
    return m_pImp->uniqueIdentifier();
}

KtString KtDbAnnotationScale::collectionName() const
{
    return m_pImp->collectionName();
}

Tavo::ErrorStatus KtDbAnnotationScale::getPaperUnits(double &units) const
{
    return m_pImp->getPaperUnits(units);
}

Tavo::ErrorStatus KtDbAnnotationScale::setPaperUnits(double units)
{
    return m_pImp->setPaperUnits(units);
}

Tavo::ErrorStatus KtDbAnnotationScale::getDrawingUnits(double &units) const
{
    return m_pImp->getDrawingUnits(units);
}

Tavo::ErrorStatus KtDbAnnotationScale::setDrawingUnits(double units)
{
    return m_pImp->setDrawingUnits(units);
}

Tavo::ErrorStatus KtDbAnnotationScale::getScale(double &scale) const
{
    return m_pImp->getScale(scale);
}

Tavo::ErrorStatus KtDbAnnotationScale::getIsTemporaryScale(bool &temporary) const
{
    return m_pImp->getIsTemporaryScale(temporary);
}

bool KtDbAnnotationScale::matchScaleId(long long value) const
{
    return m_pImp->matchScaleId(value);
}

KtDbObjectId KtDbAnnotationScale::scaleId() const
{
    return m_pImp->m_scaleId;
}

void KtDbAnnotationScale::setScaleId(const KtDbObjectId &id)
{
    m_pImp->m_scaleId = id;
}

KtDbAnnotationScaleView::KtDbAnnotationScaleView() : KtDbAnnotationScale(desc()) {}

KtDbAnnotationScaleView::~KtDbAnnotationScaleView() = default;

KtString KtDbAnnotationScaleView::collectionName() const
{
    return KtString(L"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION");
}
