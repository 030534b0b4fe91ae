#pragma once

// Not public: where a seek leads in the paged memory streams.

#include "PvException.h"
#include "PvStreamBuf.h"

#include <algorithm>
#include <cstdint>

/// The position a seek by offset of type leads to from here in a stream of length bytes. A
/// move forward past the length, backward before the start or from the end before the start
/// throws PvException ("Out of stream buffer!"); eSeekBegin (and an unknown type) leads to offset
/// itself, which the stream checks against its length as it moves there.
inline std::uint64_t pvPagedSeekTarget(std::uint64_t here, std::uint64_t length,
                                       std::uint64_t offset, PvIO::SeekType type)
{
    bool outside = false;
    std::uint64_t target = offset;
    switch (type) {
    case PvIO::eSeekForward:
        outside = offset > length - std::min(here, length);
        target = here + offset;
        break;
    case PvIO::eSeekBackward:
        outside = offset > here;
        target = here - offset;
        break;
    case PvIO::eSeekEnd:
        outside = offset > length;
        target = length - offset;
        break;
    default:
        break;
    }
    if (outside)
        throw PvException(L"Out of stream buffer!", 0);
    return target;
}
