// Context data of annotative objects and the object-context protocol extension.

#include "KtDbObjectContextData.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbAnnotScaleObjectContextData()
{
    return new KtDbAnnotScaleObjectContextData;
}

KtRxObject *makeKtDbTextObjectContextData()
{
    return new KtDbTextObjectContextData;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbObjectContextData, KtRxObject, L"AcDbObjectContextData", L"VuRuVuvuvu", 0, 0,
                  0, nullptr, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtDbAnnotScaleObjectContextData, KtDbObjectContextData,
                  L"AcDbAnnotScaleObjectContextData", L"AcDbObjectContextData", 0, 0, 0,
                  makeKtDbAnnotScaleObjectContextData, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtDbTextObjectContextData, KtDbAnnotScaleObjectContextData,
                  L"AcDbTextObjectContextData", L"AcDbAnnotScaleObjectContextData", 0, 0, 0,
                  makeKtDbTextObjectContextData, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtDbObjectContextPE, KtRxObject, L"AcDbObjectContextPE", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)

KTRX_DEFINE_CLASS(KtDbObjectContextInterface, KtDbObjectContextPE, L"AcDbObjectContextInterface",
                  L"AcDbObjectContextPE", 0, 0, 0, nullptr, nullptr, nullptr)

Tavo::ErrorStatus KtDbObjectContextData::copyFrom(const KtRxObject *other)
{
    const KtDbObjectContextData *data = KtDbObjectContextData::cast(other);
    if (!data)
        return Tavo::eWrongObjectType;
    m_context = data->m_context;
    m_isDefault = data->m_isDefault;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAnnotScaleObjectContextData::getScale(double &scale) const
{
    if (!m_hasScale)
        return Tavo::eNotInitializedYet;
    scale = m_scale;
    return Tavo::eOk;
}

void KtDbAnnotScaleObjectContextData::setScale(double scale)
{
    m_scale = scale;
    m_hasScale = true;
}

Tavo::ErrorStatus KtDbAnnotScaleObjectContextData::copyFrom(const KtRxObject *other)
{
    const Tavo::ErrorStatus status = KtDbObjectContextData::copyFrom(other);
    if (status != Tavo::eOk)
        return status;
    if (const auto *data = KtDbAnnotScaleObjectContextData::cast(other)) {
        m_scale = data->m_scale;
        m_hasScale = data->m_hasScale;
    }
    return Tavo::eOk;
}
