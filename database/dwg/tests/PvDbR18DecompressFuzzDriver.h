#pragma once

// Fuzz driver of the 2004 container's coder: expands arbitrary bytes into a bounded output, and
// codes the input and expands it again.

#include "PvDwgR18Compressor.h"
#include "PvException.h"
#include "TavoErrorStatus.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

/// The first two bytes of the input choose the output size (at most 65,535); the rest is the
/// coded stream. Answers 0, or 1 when the expander reports more bytes than its output holds,
/// fails other than with eDwgNeedsRecovery, or a coded input does not come back equal.
inline int pvFuzzDbR18Decompress(const std::uint8_t *data, std::size_t size)
{
    // One coder serves every call: it keeps nothing from one call to the next.
    static PvDwgR18Compressor coder;
    if (size >= 2) {
        const std::uint32_t outSize = std::uint32_t(data[0]) | (std::uint32_t(data[1]) << 8);
        const std::size_t codedSize = std::min<std::size_t>(size - 2, 1u << 20);
        std::vector<std::uint8_t> coded(data + 2, data + 2 + codedSize);
        std::vector<std::uint8_t> out(outSize, 0xCD);
        try {
            coder.decompress(coded.data(), static_cast<std::uint32_t>(coded.size()), out.data(),
                             outSize);
        } catch (const PvErrorStatus &e) {
            if (e.errorType() != Tavo::eDwgNeedsRecovery)
                return 1;
        }
        if (coder.expandedLength() > outSize)
            return 1;
        // Bytes the stream did not write are zero, never left as they were.
        for (std::size_t i = coder.expandedLength(); i < out.size(); ++i) {
            if (out[i] != 0)
                return 1;
        }
    }

    const std::size_t plainSize = std::min<std::size_t>(size, 1u << 20);
    if (plainSize >= 1 && plainSize <= 3)
        return 0;
    PvBinaryData plain(data, data + plainSize), coded, back;
    coder.compress(plain, coded);
    try {
        coder.decompress(coded, back, static_cast<std::uint32_t>(plain.size()));
    } catch (const PvErrorStatus &) {
        return 1;
    }
    return back == plain && coder.expandedLength() == plain.size() ? 0 : 1;
}
