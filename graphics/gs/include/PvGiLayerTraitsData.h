// The per-view state of one layer.
#pragma once

#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"

#include <cstdint>
#include <string>

/// What a view knows of a layer: its flags, lineweight, colour, linetype, plot style and name.
struct PvGiLayerTraitsData
{
    enum Flags : unsigned int { kFrozen = 0x4, kOff = 0x8, kPlottable = 0x10, kLocked = 0x20 };

    unsigned int flags = kPlottable;
    int lineweight = -3; ///< KtDb::LineWeight, the default lineweight at creation
    /// KtDb::PlotStyleNameType of the layer's plot style (3: by id).
    int plotStyleNameType = 3;
    KtCmEntityColor color = KtCmEntityColor(0xC5000000u); ///< foreground at creation
    KtDbObjectId linetypeId;
    KtDbObjectId plotStyleNameId;
    std::uint8_t alpha = 255;      ///< of the layer's transparency; 255 opaque
    std::uint64_t reserved = 0;    ///< always 0
    std::uint8_t reservedFlag = 0; ///< always 0
    std::wstring name;             ///< in the layer's own case
};
