// Right circular cylinder, or a patch of one cut by a height range and an angular range.
#pragma once

#include "KtGeInterval.h"
#include "KtGeSurface.h"
#include "PvGeometryExport.h"

class KtGeLinearEnt3d;

/// Type id kCylinder. point(u, v) = origin + radius (u axis + cos v ref + sin v (axis x ref)):
/// u is the height along the axis in units of the radius, v the angle about the axis from the
/// reference axis. The sign of the stored radius carries the normal sense.
class PVGEOMETRY_EXPORT KtGeCylinder : public KtGeSurface
{
public:
    /// Radius 2 about the Y axis through the origin, reference X, angles [-pi, pi], no height
    /// bounds.
    KtGeCylinder();
    /// Non-negative radius, reference axis the axis's perpVector, full turn, no height bounds.
    KtGeCylinder(double radius, const KtGePoint3d &origin, const KtGeVector3d &axisOfSymmetry);
    /// The reference axis keeps its direction; the axis of symmetry is tilted to be
    /// perpendicular to it.
    KtGeCylinder(double radius, const KtGePoint3d &origin, const KtGeVector3d &axisOfSymmetry,
                 const KtGeVector3d &refAxis, const KtGeInterval &height, double startAngle,
                 double endAngle);
    KtGeCylinder(const KtGeCylinder &source);
    KtGeCylinder &operator=(const KtGeCylinder &source);

    /// The absolute radius.
    double radius() const;
    KtGePoint3d origin() const;
    void getAngles(double &startAngle, double &endAngle) const;
    void getHeight(KtGeInterval &height) const;
    /// The height that parameter u stands for: u times the radius.
    double heightAt(double u) const;
    KtGeVector3d axisOfSymmetry() const;
    KtGeVector3d refAxis() const;
    bool isOuterNormal() const;
    /// True when the angular range spans a full turn.
    bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const;

    /// Keeps the normal sense; only the magnitude of radius is used.
    KtGeCylinder &setRadius(double radius);
    /// Stored in increasing order.
    KtGeCylinder &setAngles(double startAngle, double endAngle);
    /// A reversed bounded interval is stored with its bounds exchanged.
    KtGeCylinder &setHeight(const KtGeInterval &height);
    KtGeCylinder &set(double radius, const KtGePoint3d &origin, const KtGeVector3d &axisOfSymmetry);
    KtGeCylinder &set(double radius, const KtGePoint3d &origin, const KtGeVector3d &axisOfSymmetry,
                      const KtGeVector3d &refAxis, const KtGeInterval &height, double startAngle,
                      double endAngle);

    /// Up to two points where the line, ray or segment meets the patch; the first along the
    /// line's direction in p1. A line on the surface reports the points at the height bounds, or
    /// nothing when the height is unbounded.
    bool intersectWith(const KtGeLinearEnt3d &line, int &numInt, KtGePoint3d &p1, KtGePoint3d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
};
