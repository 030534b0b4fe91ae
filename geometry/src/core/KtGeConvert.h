// The 2D/3D converters of the facades (2D entities run on 3D implementations with z = 0) and the
// angle constants of the library.
#pragma once

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"

#include <cmath>

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
/// Tolerance of the parameter intervals the curves build for their ranges.
inline constexpr double kRangeTol = 1.e-12;

/// Polar angle of (x, y) in [0, 2π).
inline double polarAngle(double x, double y)
{
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
}

/// The 3D counterpart in the z = 0 plane.
inline KtGePoint3d lift(const KtGePoint2d &p)
{
    return KtGePoint3d(p.x, p.y, 0.0);
}

inline KtGeVector3d lift(const KtGeVector2d &v)
{
    return KtGeVector3d(v.x, v.y, 0.0);
}

/// The 2D projection: z is dropped.
inline KtGePoint2d drop(const KtGePoint3d &p)
{
    return KtGePoint2d(p.x, p.y);
}

inline KtGeVector2d drop(const KtGeVector3d &v)
{
    return KtGeVector2d(v.x, v.y);
}

/// Element-wise lift of an array of 2D points or vectors.
template <class T2d> auto lift(const KtArray<T2d> &values)
{
    KtArray<decltype(lift(values[0]))> result(values.logicalLength());
    for (const T2d &value : values)
        result.append(lift(value));
    return result;
}
