// The 3D circle and circular arc.
#pragma once

#include "KtGeCurve3d.h"
#include "KtGeErrorCondition.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeLine3d;
class KtGeLinearEnt3d;
class KtGePlanarEnt;
class KtGePlane;

/// Type id kCircArc3d. Parameters are angles in radians from the reference vector, turning
/// counter-clockwise about the normal.
class PVGEOMETRY_EXPORT KtGeCircArc3d : public KtGeCurve3d
{
public:
    /// The unit circle about the origin in the XY plane.
    KtGeCircArc3d();
    KtGeCircArc3d(const KtGeCircArc3d &source);
    /// Full circle; the reference vector is the normal's perpendicular vector.
    KtGeCircArc3d(const KtGePoint3d &center, const KtGeVector3d &normal, double radius);
    KtGeCircArc3d(const KtGePoint3d &center, const KtGeVector3d &normal, const KtGeVector3d &refVec,
                  double radius, double startAngle, double endAngle);
    KtGeCircArc3d(const KtGePoint3d &startPoint, const KtGePoint3d &point,
                  const KtGePoint3d &endPoint);
    KtGeCircArc3d &operator=(const KtGeCircArc3d &source);

    KtGePoint3d closestPointToPlane(const KtGePlanarEnt &plane, KtGePoint3d &pointOnPlane,
                                    const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectWith(const KtGeLinearEnt3d &line, int &intn, KtGePoint3d &p1, KtGePoint3d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectWith(const KtGeCircArc3d &arc, int &intn, KtGePoint3d &p1, KtGePoint3d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectWith(const KtGePlanarEnt &plane, int &intn, KtGePoint3d &p1, KtGePoint3d &p2,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    bool projIntersectWith(const KtGeLinearEnt3d &line, const KtGeVector3d &projDir, int &numInt,
                           KtGePoint3d &pntOnArc1, KtGePoint3d &pntOnArc2, KtGePoint3d &pntOnLine1,
                           KtGePoint3d &pntOnLine2, const KtGeTol &tol = KtGeContext::gTol) const;
    bool tangent(const KtGePoint3d &point, KtGeLine3d &line,
                 const KtGeTol &tol = KtGeContext::gTol) const;
    bool tangent(const KtGePoint3d &point, KtGeLine3d &line, const KtGeTol &tol,
                 KtGe::ErrorCondition &error) const;
    void getPlane(KtGePlane &plane) const;
    bool isInside(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;

    KtGePoint3d center() const;
    KtGeVector3d normal() const;
    KtGeVector3d refVec() const;
    double radius() const;
    double startAng() const;
    double endAng() const;
    KtGePoint3d startPoint() const;
    KtGePoint3d endPoint() const;

    KtGeCircArc3d &setCenter(const KtGePoint3d &center);
    /// Stored as the unit major (reference) and minor axes, as given.
    KtGeCircArc3d &setAxes(const KtGeVector3d &majorAxis, const KtGeVector3d &minorAxis);
    /// Both radii.
    KtGeCircArc3d &setRadius(double radius);
    KtGeCircArc3d &setAngles(double startAngle, double endAngle);
    KtGeCircArc3d &set(const KtGePoint3d &center, const KtGeVector3d &normal, double radius);
    KtGeCircArc3d &set(const KtGePoint3d &center, const KtGeVector3d &normal,
                       const KtGeVector3d &refVec, double radius, double startAngle,
                       double endAngle);
    KtGeCircArc3d &set(const KtGePoint3d &startPoint, const KtGePoint3d &point,
                       const KtGePoint3d &endPoint);
    /// Unchanged on error.
    KtGeCircArc3d &set(const KtGePoint3d &startPoint, const KtGePoint3d &point,
                       const KtGePoint3d &endPoint, KtGe::ErrorCondition &error);
    /// Circular fillet of |radius| tangent to two coplanar curves near param1 and param2; the
    /// parameters become those of the tangent points. On failure the arc is unchanged.
    KtGeCircArc3d &set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2, double radius,
                       double &param1, double &param2, bool &success);
    /// Does nothing.
    KtGeCircArc3d &set(const KtGeCurve3d &curve1, const KtGeCurve3d &curve2,
                       const KtGeCurve3d &curve3, double &param1, double &param2, double &param3,
                       bool &success);
};
