// Margins and the angle key shared by the hull boxes and the hull intersection.
#pragma once

#include <cmath>

/// Margin that keeps a flat piece's box from collapsing to zero width.
inline constexpr double kBoxMargin = 1e-9;
/// Below this a direction component or an angle difference counts as zero.
inline constexpr double kAngleEps = 1e-10;

inline double similarAngle(double dx, double dy)
{
    const double dx2 = dx * dx;
    const double value = dx2 / (dx2 + dy * dy);
    return dx < 0.0 ? -value : value;
}
