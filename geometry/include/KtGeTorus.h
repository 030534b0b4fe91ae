// Torus, or a patch of one cut by ranges of its two angles.
#pragma once

#include "KtGeSurface.h"
#include "PvGeometryExport.h"

class KtGeLinearEnt3d;

/// Type id kTorus. The tube of radius |minorRadius| runs along a circle of radius majorRadius
/// about the axis of symmetry. The parameter is (tube angle u, angle v about the axis from the
/// reference axis). The minor radius is signed: negative when the normal points into the tube.
/// A major radius smaller than the tube radius makes an apple (positive) or a lemon (negative).
class PVGEOMETRY_EXPORT KtGeTorus : public KtGeSurface
{
public:
    /// Major radius 1, minor radius 0.5 about the origin, axis (0, 0, 1), reference (1, 0, 0),
    /// both angle ranges [-pi, pi].
    KtGeTorus();
    /// Reference axis perpendicular to the axis, both angle ranges [-pi, pi].
    KtGeTorus(double majorRadius, double minorRadius, const KtGePoint3d &center,
              const KtGeVector3d &axisOfSymmetry);
    KtGeTorus(double majorRadius, double minorRadius, const KtGePoint3d &center,
              const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis, double startAngleU,
              double endAngleU, double startAngleV, double endAngleV);
    KtGeTorus(const KtGeTorus &source);
    KtGeTorus &operator=(const KtGeTorus &source);

    /// Signed, as set.
    double majorRadius() const;
    /// Signed: negative when the normal points into the tube.
    double minorRadius() const;
    void getAnglesInU(double &start, double &end) const;
    /// The v range as the start angle and start plus a sweep within [0, 2pi].
    void getAnglesInV(double &start, double &end) const;
    KtGePoint3d center() const;
    KtGeVector3d axisOfSymmetry() const;
    KtGeVector3d refAxis() const;
    bool isOuterNormal() const;
    KtGeTorus &setMajorRadius(double radius);
    KtGeTorus &setMinorRadius(double radius);
    KtGeTorus &setAnglesInU(double start, double end);
    KtGeTorus &setAnglesInV(double start, double end);
    KtGeTorus &set(double majorRadius, double minorRadius, const KtGePoint3d &center,
                   const KtGeVector3d &axisOfSymmetry);
    KtGeTorus &set(double majorRadius, double minorRadius, const KtGePoint3d &center,
                   const KtGeVector3d &axisOfSymmetry, const KtGeVector3d &refAxis,
                   double startAngleU, double endAngleU, double startAngleV, double endAngleV);
    /// Up to four points where the line, ray or segment meets the torus patch, in the order the
    /// quartic's roots come; unused points are (0, 0, 0). False when there is none.
    bool intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1, KtGePoint3d &p2,
                       KtGePoint3d &p3, KtGePoint3d &p4,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool isLemon() const;
    bool isApple() const;
    bool isVortex() const;
    bool isDoughnut() const;
    /// True for a vanishing tube, and for every torus whose major radius is not clear of the
    /// tube radius (apples, vortices, lemons and every negative major radius).
    bool isDegenerate() const;
    bool isHollow() const;
};
