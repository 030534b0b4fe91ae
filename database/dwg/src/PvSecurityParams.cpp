// Copying and freeing the security records of drawings.
#include "PvSecurityParams.h"

#include <cstring>
#include <cwchar>
#include <new>

int PvSecurityParamsUtil::copyWChar(wchar_t *&target, const wchar_t *source)
{
    // A text copied onto itself stays as it is rather than being read after it is freed.
    if (source != nullptr && source == target)
        return 0;
    releaseParamter(target);
    if (source != nullptr) {
        const std::size_t length = std::wcslen(source) + 1;
        target = new wchar_t[length];
        std::wmemcpy(target, source, length);
    }
    return 0;
}

void PvSecurityParamsUtil::releaseParamter(wchar_t *&target)
{
    if (target != nullptr) {
        // Texts may be passwords: they are wiped before their memory goes back.
        volatile wchar_t *text = target;
        for (std::size_t i = 0, n = std::wcslen(target); i < n; ++i)
            text[i] = L'\0';
    }
    delete[] target;
    target = nullptr;
}

int PvSecurityParamsUtil::newWCharBuffer(wchar_t *&target, std::uint32_t n)
{
    releaseParamter(target);
    target = new wchar_t[std::size_t(n) + 1];
    return 0;
}

bool PvSecurityParamsUtil::copySecurityParams(const SecurityParams *source, SecurityParams *&target)
{
    if (source == nullptr)
        return false;
    disposeSecurityParams(target);
    target = new SecurityParams;
    // A zeroed record: only what the flags say is meaningful is copied.
    target->algorithmId = 0;
    target->keyLength = 0;
    target->size = source->size;
    target->flags = source->flags;
    if ((source->flags & kDataFlag) != 0) {
        target->providerType = source->providerType;
        target->algorithmId = source->algorithmId;
        target->keyLength = source->keyLength;
        (void)copyWChar(target->password, source->password);
        (void)copyWChar(target->providerName, source->providerName);
    }
    if ((source->flags & kTextsFlag) != 0) {
        for (int i = 0; i < 5; ++i)
            (void)copyWChar(target->texts[i], source->texts[i]);
    }
    return true;
}

void PvSecurityParamsUtil::disposeSecurityParams(const SecurityParams *params)
{
    if (params == nullptr)
        return;
    auto *record = const_cast<SecurityParams *>(params);
    if ((record->flags & kDataFlag) != 0) {
        releaseParamter(record->password);
        releaseParamter(record->providerName);
    }
    if ((record->flags & kTextsFlag) != 0) {
        for (wchar_t *&text : record->texts)
            releaseParamter(text);
    }
    // Wiped through a volatile pointer so the clearing is not dropped as a dead store.
    volatile unsigned char *bytes = reinterpret_cast<volatile unsigned char *>(record);
    for (std::size_t i = 0; i < sizeof(SecurityParams); ++i)
        bytes[i] = 0;
    delete record;
}
