// Right circular cone, or a patch of one cut by a height range and an angular range.
#pragma once

#include "KtGeInterval.h"
#include "KtGeSurface.h"
#include "PvGeometryExport.h"

class KtGeLinearEnt3d;

/// Type id kCone. Described by a base circle (centre, radius, axis, reference axis) and the
/// cosine and sine of the half angle, used as passed: at height h along the axis the surface
/// lies at base radius + h sine / cosine from the axis. point(u, v) = centre + radius ((1 + u
/// sine) w(v) + u cosine axis), w(v) being the reference axis turned by v about the axis. The
/// sign of the cosine carries the normal sense.
class PVGEOMETRY_EXPORT KtGeCone : public KtGeSurface
{
public:
    /// Half angle -pi/4, base radius 2 about the Y axis through the origin, running from the
    /// base to the apex at (0, 2, 0).
    KtGeCone();
    /// Reference axis the axis's perpVector, full turn, running from the base to the apex.
    KtGeCone(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin, double baseRadius,
             const KtGeVector3d &axisOfSymmetry);
    /// The height is clamped at the apex; see setHeight.
    KtGeCone(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin, double baseRadius,
             const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
             const KtGeInterval &height, double startAngle, double endAngle);
    KtGeCone(const KtGeCone &source);
    KtGeCone &operator=(const KtGeCone &source);

    double baseRadius() const;
    KtGePoint3d baseCenter() const;
    void getAngles(double &startAngle, double &endAngle) const;
    /// asin of the sine, in [-pi/2, pi/2].
    double halfAngle() const;
    void getHalfAngle(double &cosineAngle, double &sineAngle) const;
    void getHeight(KtGeInterval &height) const;
    /// u times base radius times cosine.
    double heightAt(double u) const;
    KtGeVector3d axisOfSymmetry() const;
    KtGeVector3d refAxis() const;
    KtGePoint3d apex() const;
    /// True when the angular range spans a full turn; tol is not used.
    bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isOuterNormal() const;

    /// Stores the magnitude.
    KtGeCone &setBaseRadius(double radius);
    /// Stored in increasing order.
    KtGeCone &setAngles(double startAngle, double endAngle);
    /// An unbounded interval selects the stretch between base and apex; one bounded on one side
    /// only is ignored; otherwise it is clamped so that the cone does not pass its apex.
    KtGeCone &setHeight(const KtGeInterval &height);
    KtGeCone &set(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                  double baseRadius, const KtGeVector3d &axisOfSymmetry);
    KtGeCone &set(double cosineAngle, double sineAngle, const KtGePoint3d &baseOrigin,
                  double baseRadius, const KtGeVector3d &axisOfSymmetry,
                  const KtGeVector3d &refAxis, const KtGeInterval &height, double startAngle,
                  double endAngle);

    /// Up to two points where the line, ray or segment meets the patch, the first along the
    /// line's direction in p1. A line along a ruling reports nothing.
    bool intersectWith(const KtGeLinearEnt3d &line, int &numInt, KtGePoint3d &p1, KtGePoint3d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
};
