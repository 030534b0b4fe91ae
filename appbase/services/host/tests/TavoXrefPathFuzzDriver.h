// One fuzz input read as the path texts a drawing's external references and font names carry
// (each byte is one character; a line feed separates the path from an extension), and as the
// "name" table of a font.
#pragma once

#include "KtDbDatabase.h"
#include "TavoXrefPathUtil.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>

#include "CKtUiPathname.h"
#include "CTTFInfoGetter.h"

/// 0 when every operation kept its bounds; 1 when one answered too long a text or wrote where it
/// said it would not.
inline int tavoFuzzXrefPath(const std::uint8_t *data, std::size_t size)
{
    std::wstring path, ext;
    bool inExt = false;
    for (std::size_t i = 0; i < size && i < 4096; ++i) {
        const wchar_t ch = data[i];
        if (ch == L'\n' && !inExt) {
            inExt = true;
            continue;
        }
        if (ch == L'\0')
            continue;
        (inExt ? ext : path) += ch;
    }
    (void)hasRelativePath(path.c_str());
    (void)pvHasParentPath(path.c_str());
    for (auto operation : {pvGetFileName, pvGetBlockTableRecordName, pvGetPathString}) {
        std::unique_ptr<wchar_t[]> name(operation(path.c_str()));
        if (!name || wcsnlen(name.get(), kTavoXrefNameCapacity) >= kTavoXrefNameCapacity)
            return 1;
    }
    KtString folder, name, extension;
    (void)separatePathName(path.c_str(), folder, name, extension);

    constexpr std::size_t kRoom = 64;
    wchar_t buffer[kRoom];
    const std::wstring start = path.substr(0, kRoom - 1);
    std::wmemcpy(buffer, start.c_str(), start.size() + 1);
    if (pv_setext(buffer, kRoom, ext.c_str())) {
        if (wcsnlen(buffer, kRoom) >= kRoom)
            return 1;
    } else if (start != buffer) {
        return 1;
    }

    // The search of a stored path: a found file is a regular file and the only answer it gives.
    static KtDbDatabase *const searching = new KtDbDatabase(false, true);
    KtString found;
    if (tavoXrefFindFile(searching, path.c_str(), ext.c_str(), found) == found.isEmpty())
        return 1;

    for (const std::wstring &family : ttfEnglishFamilyNames(data, size))
        if (family.size() > size / 2)
            return 1;
    return 0;
}
