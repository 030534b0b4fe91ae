#pragma once

// One element of a linetype pattern, shared by the linetype records and the graphics layer's
// linetype engine.

#include "KtDbObjectId.h"
#include "KtGeVector2d.h"
#include "KtString.h"

#include <cstdint>

/// A dash (positive length), gap (negative) or dot (0), optionally carrying an embedded
/// shape or text placed by offset, scale and rotation. A new element is blank.
struct KtGiLinetypeDash
{
    /// Flag values.
    enum : std::uint16_t {
        kUcsOriented = 1, ///< the rotation is absolute, not relative to the line
        kText = 2,        ///< the element carries a text
        kShape = 4,       ///< the element carries a shape
        kUpright = 8      ///< the shape or text is kept upright
    };

    double length = 0.0;
    double scale = 0.0;
    double rotation = 0.0;
    std::uint16_t flags = 0;
    /// The shape's number in the style's shape file; on file, a text element's offset in the
    /// text area.
    std::uint16_t shapeNumber = 0;
    KtGeVector2d offset;
    KtString text;
    KtDbObjectId style;
};
