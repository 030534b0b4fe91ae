// Heap copies of wide text and module-name helpers shared by the linker's sources.
#include "PvRxText.h"

#include "PvCrtShims.h"
#include "PvHeap.h"

#include <cwchar>

wchar_t *pvRxCloneText(const wchar_t *text)
{
    if (!text)
        return nullptr;
    const std::size_t length = std::wcslen(text);
    auto *copy = static_cast<wchar_t *>(_pvMalloc((length + 1) * sizeof(wchar_t)));
    if (!copy)
        return nullptr;
    std::wmemcpy(copy, text, length + 1);
    return copy;
}

void pvRxFreeText(wchar_t *text)
{
    if (text)
        _pvFree(text);
}

std::wstring pvRxModuleKey(const wchar_t *path)
{
    if (!path)
        return std::wstring();
    // Keyed by the last component so that a bare "x.krx" has a key as well as "/a/b/x.krx".
    const wchar_t *slash = std::wcsrchr(path, L'/');
    return std::wstring(slash ? slash + 1 : path);
}

std::wstring pvRxLibraryFileOf(const std::wstring &key)
{
    std::wstring base = key;
    if (base.size() >= 4 && pvRxSameText(base.c_str() + base.size() - 4, L".krx"))
        return base;
    if (base.size() >= 4 && pvRxSameText(base.c_str() + base.size() - 4, L".dll"))
        base.resize(base.size() - 4);
    return L"lib" + base + L".so";
}

bool pvRxSameText(const wchar_t *a, const wchar_t *b)
{
    if (!a || !b)
        return a == b;
    for (; *a && *b; ++a, ++b) {
        if (pvTowLower(*a) != pvTowLower(*b))
            return false;
    }
    return *a == *b;
}
