// Drives the clipboard information record over a fuzzer's bytes: they fill an 8-bit and a wide
// block (repeated to the blocks' sizes), which the record reads and writes back. The same bytes,
// one character each, are also a list of format names for a clipboard session and a file name
// whose extension is changed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "COrelClipboardManagerSession.h"
#include "UdClipboardInfo.h"

template <class Block> void udClipFuzzFill(Block &block, const uint8_t *data, size_t size)
{
    auto *bytes = reinterpret_cast<unsigned char *>(&block);
    for (size_t i = 0; i < sizeof block; ++i)
        bytes[i] = size ? data[i % size] : 0;
}

/// Non-zero when the session selects a format twice or one it does not have, or when a changed
/// extension leaves the text's buffer without its terminator.
inline int udClipFuzzNames(const uint8_t *data, size_t size)
{
    std::wstring text(data, data + size);
    COrelClipboardManagerSession session;
    std::wstring::size_type from = 0;
    for (;;) {
        const std::wstring::size_type comma = text.find(L',', from);
        const std::wstring piece =
                text.substr(from, comma == std::wstring::npos ? comma : comma - from);
        session.addFormat(piece.c_str());
        if (comma == std::wstring::npos)
            break;
        from = comma + 1;
    }
    std::vector<int> selected = session.selectedFormats();
    for (int code : selected) {
        if (code < 0 || code >= session.formatCount())
            return 1;
    }
    std::sort(selected.begin(), selected.end());
    if (std::adjacent_find(selected.begin(), selected.end()) != selected.end())
        return 1;

    // The buffer holds the name and its terminator, and no more: a longer result must not fit.
    std::vector<wchar_t> buffer(text.begin(), std::find(text.begin(), text.end(), L'\0'));
    buffer.push_back(L'\0');
    const int bufferSize = int(buffer.size());
    (void)changeExtension(buffer.data(), bufferSize, L"pv$");
    if (std::find(buffer.begin(), buffer.end(), L'\0') == buffer.end())
        return 1;
    return 0;
}

/// Non-zero when a written block breaks its fields' terminators or a second round trip
/// changes what the first wrote.
inline int udClipFuzzBlocks(const uint8_t *data, size_t size)
{
    UdClipboardInfoDataStruct narrow;
    udClipFuzzFill(narrow, data, size);
    UdClipboardInfoDataUnicodeStruct wide;
    udClipFuzzFill(wide, data, size);

    UdClipboardInfo info;
    info.initialize(&narrow);
    const UdClipboardInfoDataStruct first = *info.getData();
    if (first.tempFileName[259] || first.secondName[259] || first.signature[3])
        return 1;
    UdClipboardInfo again;
    again.initialize(&first);
    if (std::memcmp(again.getData(), &first, sizeof first) != 0)
        return 1;

    info.initializeUnicode(&wide);
    const UdClipboardInfoDataUnicodeStruct *written = info.getDataUnicode();
    if (written->tempFileName[259] || written->secondName[259] || written->signature[3]
        || written->padding)
        return 1;
    return udClipFuzzNames(data, size);
}
