// Copies of a few bytes without a call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

/// Copies count bytes, at most 16, from from to to, which do not overlap: two overlapping moves
/// of the largest word that fits, both read before either is written, so that exactly count
/// bytes are written.
inline void pvCopyShort(void *to, const void *from, std::size_t count)
{
    auto *d = static_cast<unsigned char *>(to);
    const auto *s = static_cast<const unsigned char *>(from);
    if (count >= 8) {
        std::uint64_t head;
        std::uint64_t tail;
        std::memcpy(&head, s, 8);
        std::memcpy(&tail, s + count - 8, 8);
        std::memcpy(d, &head, 8);
        std::memcpy(d + count - 8, &tail, 8);
    } else if (count >= 4) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, s, 4);
        std::memcpy(&tail, s + count - 4, 4);
        std::memcpy(d, &head, 4);
        std::memcpy(d + count - 4, &tail, 4);
    } else if (count >= 2) {
        std::uint16_t head;
        std::uint16_t tail;
        std::memcpy(&head, s, 2);
        std::memcpy(&tail, s + count - 2, 2);
        std::memcpy(d, &head, 2);
        std::memcpy(d + count - 2, &tail, 2);
    } else if (count == 1) {
        *d = *s;
    }
}
