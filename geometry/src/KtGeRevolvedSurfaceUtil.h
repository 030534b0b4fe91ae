// Helpers shared by the surfaces of revolution (private to the library).
#pragma once

#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

#include <cmath>

namespace KtGeRevolution {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

/// Angle of w about axis, measured from ref, in [-pi, pi]: negative when the component of w
/// along axis x ref is below negativeBelow. Taken with atan2 because acos of the cosine loses half
/// the digits near 0 and pi, which put points evaluated at those angles outside the point
/// tolerance when the parameter is evaluated again.
inline double angleAbout(const KtGeVector3d &w, const KtGeVector3d &ref, const KtGeVector3d &axis,
                         double negativeBelow)
{
    const double y = w.dotProduct(axis.crossProduct(ref));
    const double a = std::fabs(std::atan2(y, w.dotProduct(ref)));
    return (y < negativeBelow && a < kPi) ? -a : a;
}

/// Answers whether angle, taken modulo whole turns, lies within [start - tol, end + tol]; an
/// angle outside that span is moved by whole turns to the first value not below start - tol.
/// Comparing the raw angle would reject a point of a range that does not sit inside (-pi, pi],
/// e.g. [0, 2 pi] or [pi/2, 3 pi/2].
inline bool angleInRange(double &angle, double start, double end, double tol)
{
    const double low = start - tol;
    if (low <= angle && angle <= end + tol)
        return true;
    double a = angle;
    if (a < low)
        a += std::ceil((low - a) / kTwoPi) * kTwoPi;
    else if (a >= low + kTwoPi)
        a -= std::floor((a - low) / kTwoPi) * kTwoPi;
    // Rounding in the shifts may leave a hair outside [low, low + 2 pi).
    if (a < low)
        a += kTwoPi;
    if (!(a <= end + tol) && !(end - start >= kTwoPi - tol))
        return false;
    angle = a;
    return true;
}

/// Nearest point to p on a surface whose curves of constant v are straight lines in u (cylinder,
/// cone). For a point at angle phi about the axis the nearest point of each such line, taken over
/// every angle of a range, lies at phi, at phi + pi or at an end of the range, so only those
/// lines are examined. The u range may be open on either side. Among equally near lines the
/// earlier candidate wins. Returns the parameter found.
template <class Surface>
KtGePoint2d closestOnRulings(const Surface &surface, const KtGePoint3d &p, double phi,
                             double startAngle, double endAngle, bool boundedBelow, double uLow,
                             bool boundedAbove, double uHigh)
{
    double candidates[4];
    int count = 0;
    for (double v : {phi, phi + kPi}) {
        if (angleInRange(v, startAngle, endAngle, 0.0))
            candidates[count++] = v;
    }
    candidates[count++] = startAngle;
    candidates[count++] = endAngle;

    KtGePoint2d best(0.0, startAngle);
    double bestDist = -1.0;
    for (int i = 0; i < count; ++i) {
        const double v = candidates[i];
        const KtGePoint3d p0 = surface.evalPoint(KtGePoint2d(0.0, v));
        const KtGeVector3d d = surface.evalPoint(KtGePoint2d(1.0, v)) - p0;
        const double dd = d.lengthSqrd();
        double u = dd > 0.0 ? (p - p0).dotProduct(d) / dd : 0.0;
        if (boundedBelow && u < uLow)
            u = uLow;
        if (boundedAbove && u > uHigh)
            u = uHigh;
        const double dist = p.distanceTo(surface.evalPoint(KtGePoint2d(u, v)));
        if (bestDist < 0.0 || dist < bestDist) {
            bestDist = dist;
            best.set(u, v);
        }
    }
    return best;
}

} // namespace KtGeRevolution
