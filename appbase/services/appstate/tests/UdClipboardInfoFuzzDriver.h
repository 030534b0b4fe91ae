// Drives the clipboard information record over a fuzzer's bytes: they fill an 8-bit and a wide
// block (repeated to the blocks' sizes), which the record reads and writes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "UdClipboardInfo.h"

template <class Block> void udClipFuzzFill(Block &block, const uint8_t *data, size_t size)
{
    auto *bytes = reinterpret_cast<unsigned char *>(&block);
    for (size_t i = 0; i < sizeof block; ++i)
        bytes[i] = size ? data[i % size] : 0;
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
    return 0;
}
