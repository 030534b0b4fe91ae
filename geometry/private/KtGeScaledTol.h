// Not public: shared by the geometry library, its tests and the libraries built on it.
#pragma once

#include "KtGeContext.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

/// Tolerances for comparing world positions far from the origin.
///
/// A coordinate of magnitude m is only known to about m * DBL_EPSILON (2.2e-9 at 1e7), and a
/// computed position carries a few such roundings, so a fixed point tolerance of 1e-10 rejects
/// correct answers in survey drawings (1e5 to 1e7). These helpers widen the point tolerance to
/// a small multiple of the rounding at the magnitude involved; the caller's tolerance stays the
/// floor, so drawings near the origin compare exactly as before.
namespace KtGeScaledTol {

/// Roundings of one coordinate that a computed position may carry.
constexpr double kRoundings = 64.0;

/// The larger absolute coordinate of a point: the magnitude its rounding scales with.
inline double magnitude(const KtGePoint3d &p)
{
    return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

inline double magnitude(const KtGePoint2d &p)
{
    return std::max(std::fabs(p.x), std::fabs(p.y));
}

/// The point tolerance for positions of the given magnitude: tol's, or the rounding of such
/// coordinates when that is larger. A non-finite magnitude gives tol's own value.
inline double equalPoint(double magnitude, const KtGeTol &tol = KtGeContext::gTol)
{
    const double rounding = kRoundings * DBL_EPSILON * magnitude;
    return std::isfinite(rounding) ? std::max(tol.pointTol(), rounding) : tol.pointTol();
}

/// tol with its point tolerance scaled to the magnitude; the vector tolerance is kept.
inline KtGeTol scaled(double magnitude, const KtGeTol &tol = KtGeContext::gTol)
{
    KtGeTol result = tol;
    result.setPointTol(equalPoint(magnitude, tol));
    return result;
}

/// tol scaled to the larger magnitude of two points: for comparing positions near both.
inline KtGeTol scaledNear(const KtGePoint3d &p, const KtGePoint3d &q,
                          const KtGeTol &tol = KtGeContext::gTol)
{
    return scaled(std::max(magnitude(p), magnitude(q)), tol);
}

} // namespace KtGeScaledTol
