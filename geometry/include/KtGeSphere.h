// Sphere, or a latitude/longitude patch of one.
#pragma once

#include "KtGeSurface.h"
#include "PvGeometryExport.h"

class KtGeLinearEnt3d;

/// Type id kSphere. The parameter is (latitude u, longitude v): u runs from -pi/2 at the south
/// pole to pi/2 at the north pole, v turns about the north axis from the reference axis. The
/// radius is signed: a negative radius is a sphere whose normal points inward. Axes are only
/// normalised, never made perpendicular, and angle ranges are stored as passed.
class PVGEOMETRY_EXPORT KtGeSphere : public KtGeSurface
{
public:
    /// The unit sphere about the origin, north (0, 1, 0), reference (1, 0, 0), u in [-pi/2, pi/2],
    /// v in [-pi, pi].
    KtGeSphere();
    /// The default sphere with this radius and centre.
    KtGeSphere(double radius, const KtGePoint3d &center);
    KtGeSphere(double radius, const KtGePoint3d &center, const KtGeVector3d &northAxis,
               const KtGeVector3d &refAxis, double startAngleU, double endAngleU,
               double startAngleV, double endAngleV);
    KtGeSphere(const KtGeSphere &source);
    KtGeSphere &operator=(const KtGeSphere &source);

    /// Signed: negative when the normal points inward.
    double radius() const;
    KtGePoint3d center() const;
    void getAnglesInU(double &start, double &end) const;
    void getAnglesInV(double &start, double &end) const;
    KtGeVector3d northAxis() const;
    KtGeVector3d refAxis() const;
    KtGePoint3d northPole() const;
    KtGePoint3d southPole() const;
    /// True for a strictly positive radius().
    bool isOuterNormal() const;
    /// Closed in longitude: the v range spans a full turn.
    bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const;
    /// The sign of the value becomes the normal sense.
    KtGeSphere &setRadius(double radius);
    KtGeSphere &setAnglesInU(double start, double end);
    KtGeSphere &setAnglesInV(double start, double end);
    KtGeSphere &set(double radius, const KtGePoint3d &center);
    KtGeSphere &set(double radius, const KtGePoint3d &center, const KtGeVector3d &northAxis,
                    const KtGeVector3d &refAxis, double startAngleU, double endAngleU,
                    double startAngleV, double endAngleV);
    /// The points where the line, ray or segment crosses the whole sphere (the angle ranges
    /// are not consulted): p1 is the crossing farther along the line's direction. Points that
    /// a bounded entity does not reach are dropped; false when none is left.
    bool intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1, KtGePoint3d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
};
