// Drawing-wide settings the database keeps as members: the preview, the security parameters
// and the summary information an R2000 file carries in the named-object dictionary.
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "PvSecurityParams.h"

#include <cstring>

namespace {

// The preview header block that goes with a bitmap set by the caller.
constexpr std::size_t kSettingsPreviewHeaderSize = 80;

} // namespace

const void *KtDbImpDatabase::thumbnailBitmap() const
{
    const std::vector<std::uint8_t> &bitmap = m_thumbnail.data[PvThumbnailImage::kBitmap];
    return bitmap.empty() ? nullptr : bitmap.data();
}

Tavo::ErrorStatus KtDbImpDatabase::setThumbnailBitmap(const void *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpDatabase::setThumbnailBitmap(const void *bitmap, std::size_t length)
{
    std::vector<std::uint8_t> &bytes = m_thumbnail.data[PvThumbnailImage::kBitmap];
    if (bitmap == nullptr) {
        bytes.clear();
        bytes.shrink_to_fit();
        return Tavo::eOk;
    }
    const auto *first = static_cast<const std::uint8_t *>(bitmap);
    bytes.assign(first, first + length);
    m_thumbnail.data[PvThumbnailImage::kHeader].assign(kSettingsPreviewHeaderSize, 0);
    return Tavo::eOk;
}

bool KtDbImpDatabase::setSecurityParams(const SecurityParams *params, bool)
{
    if (params == nullptr)
        return true;
    SecurityParams *copy = nullptr;
    if (!PvSecurityParamsUtil::copySecurityParams(params, copy))
        return false;
    PvSecurityParamsUtil::disposeSecurityParams(m_pSecurityParams);
    m_pSecurityParams = copy;
    return true;
}

SecurityParams *KtDbImpDatabase::cloneSecurityParams() const
{
    if (m_pSecurityParams == nullptr)
        return nullptr;
    SecurityParams *copy = nullptr;
    (void)PvSecurityParamsUtil::copySecurityParams(m_pSecurityParams, copy);
    return copy;
}

void KtDbImpDatabase::disposeSecurityParams(const SecurityParams *params)
{
    PvSecurityParamsUtil::disposeSecurityParams(params);
}

void KtDbImpDatabase::createSummaryInfoForR15() {}

Tavo::ErrorStatus KtDbImpDatabase::writeDsPrototypeInfo(KtDbDxfFiler *)
{
    return Tavo::eOk;
}
