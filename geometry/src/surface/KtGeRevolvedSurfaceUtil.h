// Helpers shared by the surfaces of revolution (private to the library).
#pragma once

#include "KtGeConvert.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"

#include <algorithm>
#include <cmath>

class KtGeMatrix3d;

namespace KtGeRevolution {

/// Whether a and b differ by no more than the point tolerance. Exact differences on purpose: a
/// signed radius must agree in sign.
inline bool withinPointTol(double a, double b, const KtGeTol &tol)
{
    const double d = a - b;
    return -tol.pointTol() <= d && d <= tol.pointTol();
}

/// The angle that moves a point of a circle of the given (non-negative) radius by the point
/// tolerance; 0 on a circle shrunk to a point.
inline double angleTolOn(double radius, const KtGeTol &tol)
{
    return radius > 0.0 ? tol.pointTol() / radius : 0.0;
}

/// A rigid motion, reflection or uniform scaling with no projective part: the only matrices that
/// map a cylinder or cone onto one of the same kind. scale gets the matrix's scale factor.
bool keepsShape(const KtGeMatrix3d &xform, double &scale);

/// Moves a point and two unit axes by xform, keeping the axes unit length.
void transformFrame(const KtGeMatrix3d &xform, KtGePoint3d &origin, KtGeVector3d &axis,
                    KtGeVector3d &refAxis);

/// The angular range after a reflection: axis x reference turns around, so mirrored angles keep
/// every point's image.
inline void mirrorAngles(double &start, double &end)
{
    const double oldStart = start;
    start = -end;
    end = -oldStart;
}

/// Unit axis of symmetry perpendicular to the unit reference axis: the reference axis wins and
/// the axis gives way (any perpendicular when the two are parallel).
KtGeVector3d axisPerpendicularTo(const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis);

/// Real roots of a t² + 2 b t + c = 0 (a not zero) in ascending order, a single one when the
/// reduced discriminant b² - a c lies within tol of zero. Returns how many (0, 1 or 2).
int quadraticRoots(double a, double b, double c, double tol, double roots[2]);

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

/// angleInRange for a range whose ends may be stored in either order.
inline bool angleInEitherOrder(double &angle, double start, double end, double tol)
{
    return angleInRange(angle, std::min(start, end), std::max(start, end), tol);
}

/// Each circle about the axis is nearest to a point at angle phi about the axis at phi or
/// opposite it: writes those of the two that [low, high] holds, moved into it. Returns how many.
inline int facingAngles(double phi, double low, double high, double angles[2])
{
    int count = 0;
    for (double v : {phi, phi + kPi}) {
        if (angleInRange(v, low, high, 0.0))
            angles[count++] = v;
    }
    return count;
}

/// Keeps the nearest to a point of the parameters offered; among equally near ones the first.
template <class Surface> class NearestParam
{
public:
    NearestParam(const Surface &surface, const KtGePoint3d &point, const KtGePoint2d &fallback)
        : m_surface(surface), m_point(point), m_best(fallback)
    {}

    void offer(const KtGePoint2d &param)
    {
        const double dist = m_point.distanceTo(m_surface.evalPoint(param));
        if (m_bestDist < 0.0 || dist < m_bestDist) {
            m_bestDist = dist;
            m_best = param;
        }
    }

    const KtGePoint2d &best() const { return m_best; }

private:
    const Surface &m_surface;
    const KtGePoint3d &m_point;
    KtGePoint2d m_best;
    double m_bestDist = -1.0;
};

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
    int count = facingAngles(phi, startAngle, endAngle, candidates);
    candidates[count++] = startAngle;
    candidates[count++] = endAngle;

    NearestParam<Surface> nearest(surface, p, KtGePoint2d(0.0, startAngle));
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
        nearest.offer(KtGePoint2d(u, v));
    }
    return nearest.best();
}

/// Nearest point to p on a surface whose curves of constant v are circles in u (sphere, torus).
/// Every circle about the axis is nearest to the point at its angle phi about the axis or
/// opposite it, and every circle in u at the angle angleOnCircle(v) towards the point; a patch
/// boundary takes over where the ranges cut those off. The ends of each range are tried in the
/// order stored. Among equally near candidates the earlier wins.
template <class Surface, class AngleOnCircle>
KtGePoint2d closestOnCircles(const Surface &surface, const KtGePoint3d &p, double phi,
                             double startU, double endU, double startV, double endV,
                             AngleOnCircle angleOnCircle)
{
    const double uLow = std::min(startU, endU);
    const double uHigh = std::max(startU, endU);
    double vCandidates[4];
    int vCount = facingAngles(phi, std::min(startV, endV), std::max(startV, endV), vCandidates);
    vCandidates[vCount++] = startV;
    vCandidates[vCount++] = endV;

    NearestParam<Surface> nearest(surface, p, KtGePoint2d(startU, startV));
    for (int i = 0; i < vCount; ++i) {
        const double v = vCandidates[i];
        double theta = angleOnCircle(v);
        if (angleInRange(theta, uLow, uHigh, 0.0))
            nearest.offer(KtGePoint2d(theta, v));
        nearest.offer(KtGePoint2d(startU, v));
        nearest.offer(KtGePoint2d(endU, v));
    }
    return nearest.best();
}

} // namespace KtGeRevolution
