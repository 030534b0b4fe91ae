#pragma once

// One fuzz input through the colour readers: the flat chunk of serializeIn, the DWG reads of
// both generations and the DXF read, over filers whose values come from the input. The first
// byte picks the reader (its value modulo 4).

#include "KtCmColor.h"
#include "PvDbColorFakeFilers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace PvDbColorFuzz {

// Turns bytes into filer items: a kind byte, then four value bytes, or for a text a length
// byte (at most 63 characters) and that many characters.
inline std::vector<PvDbColorItem> items(const uint8_t *data, size_t size)
{
    static const char kinds[] = {'s', 'i', 'b', 't'};
    std::vector<PvDbColorItem> out;
    size_t pos = 0;
    while (pos < size && out.size() < 64) {
        PvDbColorItem item{kinds[data[pos++] % 4], 0, 0, {}};
        if (item.kind == 't') {
            size_t length = pos < size ? data[pos++] % 64 : 0;
            for (; length > 0 && pos < size; --length)
                item.text.push_back(wchar_t(data[pos++]));
        } else {
            uint32_t value = 0;
            for (int i = 0; i < 4 && pos < size; ++i)
                value |= uint32_t(data[pos++]) << (8 * i);
            item.number = int32_t(value);
        }
        out.push_back(item);
    }
    return out;
}

inline void drive(const uint8_t *data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t mode = data[0] % 4;
    ++data;
    --size;
    KtCmColor colour;
    if (mode == 0) {
        int used = static_cast<int>(size);
        if (colour.serializeIn(data, &used) != Tavo::eOk)
            return;
        if (used < 16 || size_t(used) > size)
            abort(); // consumed bytes it was not given
        // What was read writes back to a chunk that reads as the same colour.
        int again = 0;
        (void)colour.serializeOut(nullptr, &again, KtDb::kDwgCurrent);
        std::vector<char> bytes(static_cast<size_t>(again));
        if (colour.serializeOut(bytes.data(), &again, KtDb::kDwgCurrent) != Tavo::eOk)
            abort();
        KtCmColor back;
        if (back.serializeIn(bytes.data(), &again) != Tavo::eOk || !(back == colour))
            abort();
        return;
    }
    if (mode == 3) {
        // 16-bit items become group 62, 32-bit ones 420, texts 430 and bytes a foreign group.
        PvDbColorDxfFiler filer;
        filer.script = items(data, size);
        for (PvDbColorItem &item : filer.script)
            item.code = item.kind == 's' ? 62 : item.kind == 'i' ? 420 : item.kind == 't' ? 430 : 8;
        (void)colour.dxfIn(&filer);
        if (filer.next > 3)
            abort(); // took more than its three groups
        PvDbColorDxfFiler out;
        (void)colour.dxfOut(&out);
        return;
    }
    PvDbColorDwgFiler filer(mode == 1 ? 31 : 21);
    filer.script = items(data, size);
    (void)colour.dwgIn(&filer);
    PvDbColorDwgFiler out(31);
    (void)colour.dwgOut(&out);
    (void)colour.colorIndex();
}

} // namespace PvDbColorFuzz
