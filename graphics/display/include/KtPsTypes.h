#pragma once

// The settings of a plot style that reach the graphics layer.

namespace KtPs {

/// 0 solid, 31 the object's own linetype, other values a plot linetype.
enum LineType : int { kSolid = 0, kUseObjectLinetype = 31 };

enum LineEndStyle : int {
    kEndStyleButt = 0,
    kEndStyleSquare = 1,
    kEndStyleRound = 2,
    kEndStyleDiamond = 3,
    kEndStyleUseObject = 4
};

enum LineJoinStyle : int {
    kJoinStyleMiter = 0,
    kJoinStyleBevel = 1,
    kJoinStyleRound = 2,
    kJoinStyleDiamond = 3,
    kJoinStyleUseObject = 5
};

/// 64 solid up to 72 the hatched fills; 73 the object's own fill.
enum FillStyle : int { kFsSolid = 64, kFsUseObject = 73 };

} // namespace KtPs
