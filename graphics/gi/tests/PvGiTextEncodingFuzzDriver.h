// Drives the text decoders of the world-draw sink over arbitrary text: the fuzz harness and the
// test that replays its seeds share it.
#pragma once

#include "PvGiTextEncoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace PvGiTextEncodingFuzz {

/// The first byte picks the code page, the second the decoders' switches (bit 0 raw, bit 1 a big
/// font, the rest the SHX font's kind flags); every further byte is one character, and 0xFF takes the
/// next two bytes as one 16-bit character. Each decoder is walked over the whole
/// text as the sink walks it: a decoder must leave the position on a character of the text at or
/// after where it started. Answers 0, or aborts when a decoder leaves the text.
inline int run(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const int kCodePages[] = {0, 932, 936, 949, 950, 1251, 1252, 1361, 65001};
    const int codePage = kCodePages[data[0] % (sizeof(kCodePages) / sizeof(kCodePages[0]))];
    const bool raw = (data[1] & 1) != 0;
    const bool hasBigFont = (data[1] & 2) != 0;
    const unsigned int fontFlags = data[1] >> 2;
    std::wstring text;
    for (std::size_t i = 2; i < size; ++i) {
        unsigned int character = data[i];
        if (character == 0xFF && i + 2 < size) {
            character = static_cast<unsigned int>(data[i + 1]) << 8 | data[i + 2];
            i += 2;
        }
        if (character != 0)
            text.push_back(static_cast<wchar_t>(character));
    }
    const wchar_t *begin = text.c_str();
    const wchar_t *end = begin + text.size();
    auto walk = [&](auto decode) {
        for (const wchar_t *p = begin; p < end && *p; ++p) {
            const wchar_t *before = p;
            decode(&p);
            if (p < before || p >= end)
                std::abort();
        }
    };
    walk([&](const wchar_t **p) {
        (void)PvGiTextEncoding::transfromSpecialCode(p, fontFlags, nullptr, hasBigFont, raw);
    });
    walk([&](const wchar_t **p) {
        (void)PvGiTextEncoding::getCodeFromUnicode(p, codePage, raw, nullptr);
    });
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        const unsigned short code = static_cast<unsigned short>(data[i] << 8 | data[i + 1]);
        (void)PvGiTextEncoding::getMBCCodeFromSpecialCode(code, static_cast<wchar_t>(data[i + 2]),
                                                          codePage);
    }
    return 0;
}

} // namespace PvGiTextEncodingFuzz
