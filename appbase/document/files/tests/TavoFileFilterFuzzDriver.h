// Drives the dialog context's filter-text builders and its preselection with arbitrary text:
// the bytes hold, separated by newlines, the extension list, the filter list and the default
// file name (UTF-8; a missing part is empty).
#pragma once

#include "TavoFileDialogContext.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace pvfuzz {

inline std::vector<std::wstring> fileFilterParts(const uint8_t *data, std::size_t size)
{
    std::vector<std::wstring> parts(3);
    std::size_t part = 0;
    std::string bytes;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || (data[i] == '\n' && part < 2)) {
            parts[part] = QString::fromUtf8(bytes.data(), int(bytes.size())).toStdWString();
            bytes.clear();
            if (++part > 2)
                break;
            continue;
        }
        bytes.push_back(char(data[i]));
    }
    return parts;
}

// Whether the filter buffer holds a terminator and the cut extension list keeps one entry.
inline bool fileFilterSound(const TavoFileDialogContext &context, const std::wstring &extensions)
{
    if (wcsnlen(context.m_filterBuf, TavoFileDialogContext::kFilterBufferSize)
        >= std::size_t(TavoFileDialogContext::kFilterBufferSize))
        return false;
    const std::size_t cut = wcsnlen(extensions.c_str(), extensions.size());
    const std::wstring first(extensions.c_str(), cut);
    return first.find(L';') == std::wstring::npos || first.find(L';') == 0;
}

/// 0 when every builder kept its buffer terminated and the preselection stayed a filter number
/// (1 or more); 1 otherwise.
inline int fileFilterFuzzOne(const uint8_t *data, std::size_t size)
{
    const std::vector<std::wstring> parts = fileFilterParts(data, size);
    // Each builder works on its own copy of the list, as the dialog context does.
    for (int road = 0; road < 2; ++road) {
        TavoFileDialogContext context;
        std::wstring extensions = parts[0];
        extensions.push_back(L'\0');
        if (road == 0)
            context.getFilterNamesFromExts(&extensions[0]);
        else
            context.setupFileFilterLst(&extensions[0], parts[1].c_str());
        if (!fileFilterSound(context, extensions))
            return 1;
        context.m_defFileName = parts[2].c_str();
        if (context.getFileDlgFltIdx(nullptr) < 1)
            return 1;
        const int given = int(size % 7) - 1;
        if (context.getFileDlgFltIdx(&given)
            != (given == -1 ? context.getFileDlgFltIdx(nullptr) : given + 1))
            return 1;
    }
    return 0;
}

} // namespace pvfuzz
