#pragma once

// Fuzz driver of the 2007-generation page coders: the decompressor and the Reed-Solomon page
// decoder over arbitrary bytes, and a compress round trip of the same bytes.

#include "PvDwgR21Compressor.h"
#include "PvDwgR21PagedMemStreamBuf.h"
#include "PvRSCoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

/// The first two bytes give the expanded size the decoder is offered (0..65535); the rest is the
/// coded data. Answers 0, or 1 when a decoder wrote outside its output, claimed more than it
/// wrote, or the round trip of the data through the coder changed it.
inline int pvFuzzDbR21Codec(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint32_t outSize = data[0] | (data[1] << 8);
    const std::uint8_t *coded = data + 2;
    const std::uint32_t length =
            static_cast<std::uint32_t>(std::min<std::size_t>(size - 2, 1u << 20));

    // Guard bytes on both sides of the output tell an overrun even without a sanitizer.
    constexpr std::uint32_t kGuard = 64;
    constexpr std::uint8_t kFill = 0xA5;
    std::vector<std::uint8_t> out(outSize + 2 * kGuard, kFill);
    // One coder and one pair of codes serve every input, as a file controller keeps them.
    static PvDwgR21Compressor coder;
    coder.decompress(coded, length, out.data() + kGuard, outSize);
    for (std::uint32_t i = 0; i < kGuard; ++i) {
        if (out[i] != kFill || out[kGuard + outSize + i] != kFill)
            return 1;
    }
    if (coder.lastLength() > outSize)
        return 1;

    PvBinaryData plain(coded, coded + length), packed, back;
    coder.compress(plain, packed);
    coder.decompress(packed, back, length);
    if (back != plain || coder.lastStatus() != Tavo::eOk)
        return 1;

    // The data as interleaved codewords of both codes, decoded into at most outSize bytes.
    static const unsigned char kDataPoly[8] = {1, 0, 1, 1, 1, 0, 0, 0};
    static const unsigned char kSystemPoly[8] = {1, 0, 0, 1, 0, 1, 1, 0};
    static const std::vector<PvRSCoder> codes = [] {
        std::vector<PvRSCoder> c(2);
        c[0].generate(kDataPoly, 8, 2);
        c[1].generate(kSystemPoly, 8, 8);
        return c;
    }();
    const std::uint32_t count = length / 255;
    for (const PvRSCoder &code : codes) {
        const std::uint32_t want = std::min(outSize, count * code.k());
        std::vector<std::uint8_t> pages(want + kGuard, kFill);
        (void)PvDwgR21PagedMemStreamBuf::decode(pages.data(), coded, want, count, code);
        for (std::uint32_t i = 0; i < kGuard; ++i) {
            if (pages[want + i] != kFill)
                return 1;
        }
    }
    return 0;
}
