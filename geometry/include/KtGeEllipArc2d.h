// The 2D ellipse and elliptical arc.
#pragma once

#include "KtGeCurve2d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "PvGeometryExport.h"

class KtGeCircArc2d;
class KtGeLinearEnt2d;

/// Type id kEllipArc2d. Parameters are eccentric angles in radians from the major axis towards
/// the minor axis.
class PVGEOMETRY_EXPORT KtGeEllipArc2d : public KtGeCurve2d
{
public:
    /// The unit circle about the origin.
    KtGeEllipArc2d();
    KtGeEllipArc2d(const KtGeEllipArc2d &source);
    /// The same curve, axes and angles as arc (a clockwise arc stays clockwise).
    explicit KtGeEllipArc2d(const KtGeCircArc2d &arc);
    KtGeEllipArc2d(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                   const KtGeVector2d &minorAxis, double majorRadius, double minorRadius);
    KtGeEllipArc2d(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                   const KtGeVector2d &minorAxis, double majorRadius, double minorRadius,
                   double startAngle, double endAngle);
    KtGeEllipArc2d &operator=(const KtGeEllipArc2d &source);

    bool intersectWith(const KtGeLinearEnt2d &line, int &intn, KtGePoint2d &p1, KtGePoint2d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool isCircular(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isInside(const KtGePoint2d &point, const KtGeTol &tol = KtGeContext::gTol) const;

    KtGePoint2d center() const;
    double minorRadius() const;
    double majorRadius() const;
    KtGeVector2d minorAxis() const;
    KtGeVector2d majorAxis() const;
    double startAng() const;
    double endAng() const;
    KtGePoint2d startPoint() const;
    KtGePoint2d endPoint() const;
    bool isClockWise() const;

    KtGeEllipArc2d &setCenter(const KtGePoint2d &center);
    KtGeEllipArc2d &setMinorRadius(double radius);
    KtGeEllipArc2d &setMajorRadius(double radius);
    KtGeEllipArc2d &setAxes(const KtGeVector2d &majorAxis, const KtGeVector2d &minorAxis);
    KtGeEllipArc2d &setAngles(double startAngle, double endAngle);
    /// The arc's circle, counter-clockwise from its reference vector (a clockwise arc's
    /// angles are then measured the other way).
    KtGeEllipArc2d &set(const KtGeCircArc2d &arc);
    KtGeEllipArc2d &set(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                        const KtGeVector2d &minorAxis, double majorRadius, double minorRadius);
    KtGeEllipArc2d &set(const KtGePoint2d &center, const KtGeVector2d &majorAxis,
                        const KtGeVector2d &minorAxis, double majorRadius, double minorRadius,
                        double startAngle, double endAngle);
};
