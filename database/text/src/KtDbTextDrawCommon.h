#pragma once

// Not public: the font checks and field box measures that text and multiline text draw alike.

#include "KtFont.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"

#include <cmath>

/// 85 degrees: steeper slants are not sheared into field boxes.
constexpr double kKtDbTextShearLimit = 1.4835298641951802;
constexpr double kKtDbTextTwoPi = 6.283185307179586;

/// Whether style draws with a shape font: its loaded font's answer, else the style's own.
inline bool ktdbTextIsShapeFont(const KtGiTextStyle &style)
{
    KtFont *font = style.imp()->getFont();
    return font != nullptr ? font->isShxFont() : style.imp()->isShxFont();
}

/// The height of a field box in a font that is no shape font: below the baseline by the font's
/// below, up to its height, both at size against its above. False, leaving bottom and top as
/// they are, when the font's above is zero.
inline bool ktdbTextFieldBand(KtFont &font, double size, double &bottom, double &top)
{
    const double above = font.getAbove();
    if (!(std::fabs(above) > 1e-10))
        return false;
    const double below = std::fabs(font.getBelow() * size / above);
    top = font.getHeight() * size / above - below;
    bottom = -below;
    return true;
}
