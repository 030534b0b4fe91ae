// The 3D ellipse and elliptical arc.
#pragma once

#include "KtGeCurve3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCircArc3d;
class KtGeLinearEnt3d;
class KtGePlanarEnt;
class KtGePlane;

/// Type id kEllipArc3d. Parameters are eccentric angles in radians from the major axis towards
/// the minor axis.
class PVGEOMETRY_EXPORT KtGeEllipArc3d : public KtGeCurve3d
{
public:
    /// The unit circle about the origin in the XY plane.
    KtGeEllipArc3d();
    KtGeEllipArc3d(const KtGeEllipArc3d &source);
    explicit KtGeEllipArc3d(const KtGeCircArc3d &arc);
    KtGeEllipArc3d(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                   const KtGeVector3d &minorAxis, double majorRadius, double minorRadius);
    KtGeEllipArc3d(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                   const KtGeVector3d &minorAxis, double majorRadius, double minorRadius,
                   double startAngle, double endAngle);
    KtGeEllipArc3d &operator=(const KtGeEllipArc3d &source);

    KtGePoint3d closestPointToPlane(const KtGePlanarEnt &plane, KtGePoint3d &pointOnPlane,
                                    const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1, KtGePoint3d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectWith(const KtGePlanarEnt &plane, int &intn, KtGePoint3d &p1, KtGePoint3d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool projIntersectWith(const KtGeLinearEnt3d &line, const KtGeVector3d &projDir, int &numInt,
                           KtGePoint3d &pntOnEllipse1, KtGePoint3d &pntOnEllipse2,
                           KtGePoint3d &pntOnLine1, KtGePoint3d &pntOnLine2,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    void getPlane(KtGePlane &plane) const;
    bool isCircular(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isInside(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;

    KtGePoint3d center() const;
    double minorRadius() const;
    double majorRadius() const;
    KtGeVector3d minorAxis() const;
    KtGeVector3d majorAxis() const;
    KtGeVector3d normal() const;
    double startAng() const;
    double endAng() const;
    KtGePoint3d startPoint() const;
    KtGePoint3d endPoint() const;

    KtGeEllipArc3d &setCenter(const KtGePoint3d &center);
    KtGeEllipArc3d &setMinorRadius(double radius);
    KtGeEllipArc3d &setMajorRadius(double radius);
    KtGeEllipArc3d &setAxes(const KtGeVector3d &majorAxis, const KtGeVector3d &minorAxis);
    KtGeEllipArc3d &setAngles(double startAngle, double endAngle);
    KtGeEllipArc3d &set(const KtGeCircArc3d &arc);
    KtGeEllipArc3d &set(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                        const KtGeVector3d &minorAxis, double majorRadius, double minorRadius);
    KtGeEllipArc3d &set(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                        const KtGeVector3d &minorAxis, double majorRadius, double minorRadius,
                        double startAngle, double endAngle);
};
