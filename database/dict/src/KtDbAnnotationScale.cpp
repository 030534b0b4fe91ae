// The annotation scale and its data object.

#include "KtDbAnnotationScale.h"

#include "KtRxClass.h"

#include <cstdint>

/// The values of one annotation scale.
class KtDbImpAnnotationScale
{
public:
    double drawingUnits = 1.0;
    double paperUnits = 1.0;
    KtString name;
    KtDbObjectId scaleId;
    bool isUnitScale = false;
    bool isTemporary = true;
};

KTRX_DEFINE_CLASS(KtDbAnnotationScale, KtDbObjectContext, L"AcDbAnnotationScale",
                  L"AcDbObjectContext", 0, 0, 0, nullptr, nullptr, nullptr)

KtDbAnnotationScale::KtDbAnnotationScale() : m_pImp(new KtDbImpAnnotationScale) {}

KtDbAnnotationScale::~KtDbAnnotationScale()
{
    delete m_pImp;
}

Tavo::ErrorStatus KtDbAnnotationScale::copyFrom(const KtRxObject *other)
{
    const auto *scale = dynamic_cast<const KtDbAnnotationScale *>(other);
    if (!scale)
        return Tavo::eWrongObjectType;
    if (scale != this)
        *m_pImp = *scale->m_pImp;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAnnotationScale::getName(KtString &name) const
{
    if (!m_pImp->name.isEmpty())
        name = m_pImp->name;
    return Tavo::eOk;
}

void KtDbAnnotationScale::setName(const KtString &name)
{
    m_pImp->name = name;
}

long long KtDbAnnotationScale::uniqueIdentifier() const
{
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(
            static_cast<const void *>(static_cast<KtDbStub *>(m_pImp->scaleId))));
}

KtString KtDbAnnotationScale::collectionName() const
{
    return KtString(L"ACDB_ANNOTATIONSCALES");
}

KtDbObjectId KtDbAnnotationScale::scaleId() const
{
    return m_pImp->scaleId;
}

void KtDbAnnotationScale::setScaleId(const KtDbObjectId &id)
{
    m_pImp->scaleId = id;
}
