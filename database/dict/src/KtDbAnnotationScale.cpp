// The annotation scale and its data object.

#include "KtDbAnnotationScale.h"

#include "KtDbImpAnnotationScale.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

#include <cstdint>

KtDbImpAnnotationScale *KtDbImpAnnotationScale::of(const KtDbAnnotationScale *scale)
{
    return KtDbSystemInternals::getImpAnnotationScale(scale);
}

KTRX_DEFINE_CLASS(KtDbAnnotationScale, KtDbObjectContext, L"AcDbAnnotationScale",
                  L"AcDbObjectContext", 0, 0, 0, nullptr, nullptr, nullptr)

KtDbAnnotationScale::KtDbAnnotationScale()
    : m_pImp(KtDbSystemInternals::createAnnotationScaleImp(desc(), this))
{}

KtDbImpAnnotationScale *KtDbSystemInternals::createAnnotationScaleImp(const KtRxClass *cls,
                                                                      KtDbAnnotationScale *)
{
    // The viewport annotation scale makes its own data object once it is built.
    return cls == KtDbAnnotationScale::desc() ? new KtDbImpAnnotationScale : nullptr;
}

KtDbImpAnnotationScale *KtDbSystemInternals::getImpAnnotationScale(const KtDbAnnotationScale *scale)
{
    return scale ? scale->m_pImp : nullptr;
}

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
    if (!m_pImp->m_name.isEmpty())
        name = m_pImp->m_name;
    return Tavo::eOk;
}

void KtDbAnnotationScale::setName(const KtString &name)
{
    m_pImp->m_name = name;
}

long long KtDbAnnotationScale::uniqueIdentifier() const
{
    return static_cast<long long>(reinterpret_cast<std::intptr_t>(
            static_cast<const void *>(static_cast<KtDbStub *>(m_pImp->m_scaleId))));
}

KtString KtDbAnnotationScale::collectionName() const
{
    return KtString(L"ACDB_ANNOTATIONSCALES");
}

KtDbObjectId KtDbAnnotationScale::scaleId() const
{
    return m_pImp->m_scaleId;
}

void KtDbAnnotationScale::setScaleId(const KtDbObjectId &id)
{
    m_pImp->m_scaleId = id;
}
