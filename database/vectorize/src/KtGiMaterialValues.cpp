#include "KtGiMapper.h"
#include "KtGiMaterialColor.h"
#include "KtGiMaterialTexture.h"

KTRX_DEFINE_CLASS(KtGiMaterialColor, KtRxObject, L"AcGiMaterialColor", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiMapper, KtRxObject, L"AcGiMapper", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)
KTRX_DEFINE_CLASS(KtGiMaterialMap, KtRxObject, L"AcGiMaterialMap", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiMaterialTexture, KtRxObject, L"AcGiMaterialTexture", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiImageTexture, KtGiMaterialTexture, L"AcGiImageTexture", L"VuRuVuvuvu", 0, 0,
                  0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiImageFileTexture, KtGiImageTexture, L"AcGiImageFileTexture", L"VuRuVuvuvu", 0,
                  0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiProceduralTexture, KtGiMaterialTexture, L"AcGiProceduralTexture",
                  L"AcGiMaterialTexture", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiWoodTexture, KtGiProceduralTexture, L"AcGiWoodTexture",
                  L"AcGiProceduralTexture", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiMarbleTexture, KtGiProceduralTexture, L"AcGiMarbleTexture",
                  L"AcGiProceduralTexture", 0, 0, 0, nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiGenericTexture, KtGiProceduralTexture, L"AcGiGenericTexture",
                  L"AcGiProceduralTexture", 0, 0, 0, nullptr, nullptr, nullptr)

KtGiMaterialColor::~KtGiMaterialColor() = default;

KtGiMaterialMap::~KtGiMaterialMap() = default;

KtGiMaterialTexture::~KtGiMaterialTexture() = default;

KtGiImageTexture::~KtGiImageTexture() = default;

KtGiImageFileTexture::~KtGiImageFileTexture() = default;

KtGiProceduralTexture::~KtGiProceduralTexture() = default;

KtGiWoodTexture::~KtGiWoodTexture() = default;

KtGiMarbleTexture::~KtGiMarbleTexture() = default;

KtGiGenericTexture::~KtGiGenericTexture() = default;

KtGiMapper::~KtGiMapper() = default;

KtGiMapper::KtGiMapper(const KtGiMapper &other)
    : KtRxObject(),
      m_projection(other.m_projection),
      m_uTiling(other.m_uTiling),
      m_vTiling(other.m_vTiling),
      m_autoTransform(other.m_autoTransform),
      m_transform(other.m_transform)
{}

KtGiMapper &KtGiMapper::operator=(const KtGiMapper &other)
{
    // The legacy tiling belongs to the older interface and is neither copied nor compared.
    m_projection = other.m_projection;
    m_uTiling = other.m_uTiling;
    m_vTiling = other.m_vTiling;
    m_autoTransform = other.m_autoTransform;
    m_transform = other.m_transform;
    return *this;
}

bool KtGiMapper::operator==(const KtGiMapper &other) const
{
    if (m_projection != other.m_projection || m_uTiling != other.m_uTiling
        || m_vTiling != other.m_vTiling || m_autoTransform != other.m_autoTransform)
        return false;
    // Exact entries: a mapper record is written again whenever any entry changed at all.
    for (unsigned int row = 0; row < 4; ++row) {
        for (unsigned int col = 0; col < 4; ++col) {
            if (m_transform(row, col) != other.m_transform(row, col))
                return false;
        }
    }
    return true;
}
