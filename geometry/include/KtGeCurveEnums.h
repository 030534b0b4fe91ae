// Selectors that the curve operations take.
#pragma once

namespace KtGe {

/// How the gaps between the pieces of a trimmed offset are closed. The offset gap setting
/// numbers them otherwise: its 0, 1 and 2 ask for extend, fillet and chamfer.
enum OffsetCrvExtType : int { kFillet = 0, kChamfer = 1, kExtend = 2 };

/// How a curve passes through an intersection point; 32 bits. Only the values the library
/// stores or tests are named.
enum KtGeXConfig : int {
    kXConfigUndetermined = 1, ///< stored by hull subdivision and the simple intersections
    kXConfigTouchLeft = 16,   ///< tangential contact, the curves do not cross
    kXConfigTouchRight = 32   ///< tangential contact, the curves do not cross
};

} // namespace KtGe

/// Which end of a curve a complementary curve continues: 1 the start, 2 the end.
enum ESideToComplement : int { kComplementAtStart = 1, kComplementAtEnd = 2 };
