// Implementation of circles, circular arcs, ellipses and elliptical arcs, 2D and 3D (private to
// the library).
#pragma once

#include "KtArray.h"
#include "KtGeCurve3dImp.h"
#include "KtGeErrorCondition.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurveIntData;
class KtGeInterval;
class KtGeLine3dImp;
class KtGeLinearEnt3dImp;
class KtGePlanarEntImp;
class KtGePlaneImp;

/// The one implementation behind KtGeCircArc2d/3d and KtGeEllipArc2d/3d. The point at parameter t
/// (the eccentric angle) is centre + a·cos t·majorAxis + b·sin t·minorAxis; the arc runs from the
/// start angle through the included angle in [0, 2π], turning the major axis towards the minor.
/// Circles are ellipses with equal radii; 2D arcs are the same object with z = 0.
class PVGEOMETRY_EXPORT KtGeEllipArc3dImp : public KtGeCurve3dImp
{
public:
    /// The unit circle about the origin in the XY plane.
    KtGeEllipArc3dImp();
    KtGeEllipArc3dImp(const KtGeEllipArc3dImp &source);
    /// Full ellipse; the axes are made unit.
    KtGeEllipArc3dImp(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                      const KtGeVector3d &minorAxis, double majorRadius, double minorRadius);
    /// An end within 1e-6 of the start gives an empty arc (included angle 0).
    KtGeEllipArc3dImp(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                      const KtGeVector3d &minorAxis, double majorRadius, double minorRadius,
                      double startAngle, double endAngle);
    /// The arc through three points; an invalid triple leaves all fields zero.
    KtGeEllipArc3dImp(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3);
    /// Full circle about normal; the reference axis is the normal's perpendicular vector.
    KtGeEllipArc3dImp(const KtGePoint3d &center, const KtGeVector3d &normal, double radius);
    KtGeEllipArc3dImp(const KtGePoint3d &center, const KtGeVector3d &normal,
                      const KtGeVector3d &refVec, double radius, double startAngle,
                      double endAngle);
    KtGeEllipArc3dImp &operator=(const KtGeEllipArc3dImp &source);

    // Overrides of inherited slots, in slot order.
    ~KtGeEllipArc3dImp() override;
    KtGeImpEntity3d *copy() const override;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Keeps the longer transformed semi-axis as the major one.
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    void getInterval(KtGeInterval &range) const override;
    void getInterval(KtGeInterval &range, KtGePoint3d &startPoint,
                     KtGePoint3d &endPoint) const override;
    KtGeCurve3dImp &reverseParam() override;
    KtGeCurve3dImp &setInterval() override;
    bool setInterval(const KtGeInterval &range) override;
    using KtGeCurve3dImp::closestPointTo;
    /// Circular arcs exactly, in the arc's own plane; ellipses by the generic search.
    KtGePoint3d closestPointTo(const KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeCurve3dImp::isOn;
    /// Points beyond the end get their angle less one turn, so below the start angle.
    double paramOf(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Appends the offset arc of a circular arc (owned by the caller); nothing for ellipses.
    void getTrimmedOffset(double distance, const KtGeVector3d &planeNormal,
                          KtArray<void *> &offsetCurveList,
                          KtGe::OffsetCrvExtType extensionType = KtGe::kFillet,
                          const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const override;
    /// The plane through the centre spanned by the axes; always true.
    bool isPlanar(KtGePlaneImp &plane, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// False.
    bool isLinear(KtGeLinearEnt3dImp &line, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Period 2π; answers whether the arc is closed.
    bool isPeriodic(double &period) const override;
    using KtGeCurve3dImp::length;
    /// Circular arcs exactly (the counter-clockwise angle from fromParam to toParam times the
    /// radius); ellipses by the chord length of their samples.
    double length(double fromParam, double toParam, double tol = 1.e-10) const override;
    /// The area between the arc and its chord; false for a span beyond a full turn.
    bool area(double startParam, double endParam, double &value,
              const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isDegenerate(KtGe::EntityId &degenerateType,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    /// A point on curve, a bounded linear entity or nothing; new entities belong to the caller.
    bool isDegenerate(KtGeImpEntity3d *&degenerateEntity,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    bool hasStartPoint(KtGePoint3d &startPoint) const override;
    bool hasEndPoint(KtGePoint3d &endPoint) const override;
    KtGePoint3d evalPoint(double param) const override;
    KtGePoint3d evalPoint(double param, int numDeriv,
                          KtArray<KtGeVector3d> &derivArray) const override;
    using KtGeCurve3dImp::appendSamplePoints;
    /// Equal angle steps chosen from the chord height allowed on the major radius.
    void appendSamplePoints(double fromParam, double toParam, double approxEps,
                            KtArray<KtGePoint3d> &pointArray,
                            KtArray<double> *paramArray) const override;

    // Appended in this order.
    using KtGeCurve3dImp::intersectWith;
    /// Not computed yet: answers the start point and leaves pntOnPlane unchanged.
    virtual KtGePoint3d closestPointToPlane(const KtGePlanarEntImp &plane, KtGePoint3d &pntOnPlane,
                                            const KtGeTol &tol = KtGeContext::gTol) const;
    /// Not computed yet: answers false with no points.
    virtual bool intersectWith(const KtGeLinearEnt3dImp &line, int &numInt, KtGePoint3d &p1,
                               KtGePoint3d &p2, const KtGeTol &tol = KtGeContext::gTol) const;
    /// Not computed yet: answers false with no points.
    virtual bool intersectWith(const KtGePlanarEntImp &plane, int &numInt, KtGePoint3d &p1,
                               KtGePoint3d &p2, const KtGeTol &tol = KtGeContext::gTol) const;
    /// Not computed yet: answers false with no points.
    virtual bool projIntersectWith(const KtGeLinearEnt3dImp &line, const KtGeVector3d &projDir,
                                   int &numInt, KtGePoint3d &pntOnEllipse1,
                                   KtGePoint3d &pntOnEllipse2, KtGePoint3d &pntOnLine1,
                                   KtGePoint3d &pntOnLine2,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    virtual void getPlane(KtGePlaneImp &plane) const;
    virtual bool isCircular(const KtGeTol &tol = KtGeContext::gTol) const;
    /// Inside the closed ellipse (on its plane) or at its centre.
    virtual bool isInside(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    virtual KtGePoint3d center() const;
    virtual double minorRadius() const;
    virtual double majorRadius() const;
    virtual KtGeVector3d minorAxis() const;
    virtual KtGeVector3d majorAxis() const;
    /// majorAxis × minorAxis made unit; the major axis's perpendicular when that vanishes.
    virtual KtGeVector3d normal() const;
    virtual double startAng() const;
    virtual double endAng() const;
    virtual KtGePoint3d startPoint() const;
    virtual KtGePoint3d endPoint() const;
    virtual KtGeEllipArc3dImp &setCenter(const KtGePoint3d &center);
    virtual KtGeEllipArc3dImp &setMinorRadius(double radius);
    virtual KtGeEllipArc3dImp &setMajorRadius(double radius);
    /// Stores the unit copies; nothing else changes.
    virtual KtGeEllipArc3dImp &setAxes(const KtGeVector3d &majorAxis,
                                       const KtGeVector3d &minorAxis);
    /// The included angle becomes end − start brought into [0, 2π].
    virtual KtGeEllipArc3dImp &setAngles(double startAngle, double endAngle);
    virtual KtGeEllipArc3dImp &set(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                                   const KtGeVector3d &minorAxis, double majorRadius,
                                   double minorRadius);
    virtual KtGeEllipArc3dImp &set(const KtGePoint3d &center, const KtGeVector3d &majorAxis,
                                   const KtGeVector3d &minorAxis, double majorRadius,
                                   double minorRadius, double startAngle, double endAngle);
    /// False.
    virtual bool isLinear(KtGeLine3dImp &line, const KtGeTol &tol = KtGeContext::gTol) const;

    // Not virtual.
    /// Centre and both radii only; axes and angles stay.
    KtGeEllipArc3dImp &set(const KtGePoint3d &center, const KtGeVector3d &normal, double radius);
    KtGeEllipArc3dImp &set(const KtGePoint3d &center, const KtGeVector3d &normal,
                           const KtGeVector3d &refVec, double radius, double startAngle,
                           double endAngle);
    /// The arc from p1 through p2 to p3; error 5, 6, 7 for equal points, 8 for collinear ones,
    /// and the arc unchanged on any error.
    KtGeEllipArc3dImp &set(const KtGePoint3d &p1, const KtGePoint3d &p2, const KtGePoint3d &p3,
                           KtGe::ErrorCondition &error);
    /// 2D arc from startPoint to endPoint by a bulge (or, with valueIsHeight, by the arc's height
    /// over its chord); throws L"eInvalidInput" for equal points or a zero bulge, unchanged.
    KtGeEllipArc3dImp &set(const KtGePoint3d &startPoint, const KtGePoint3d &endPoint,
                           double value, bool valueIsHeight);
    /// Fillet of the given radius between two curves. Not computed yet: success becomes false
    /// and the arc and parameters stay unchanged.
    KtGeEllipArc3dImp &set(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                           double radius, double &param1, double &param2, bool &success);
    /// Does nothing.
    KtGeEllipArc3dImp &set(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                           const KtGeCurve3dImp &curve3, double &param1, double &param2,
                           double &param3, bool &success);

    /// Turns conjugate semi-diameters into principal axes, keeping the curve and its end points.
    void orthogonolizeAxes(const KtGeTol &tol = KtGeContext::gTol);
    void orthogonolizeAxes(const KtGeTol &tol, KtGe::ErrorCondition &error);
    /// Start into [0, 2π) (or just below 0), end point unchanged.
    void normalizeAngles();

    bool isClockWise() const;
    bool isWithinBounds(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    KtGeVector3d tangentAt(double param) const;
    /// The tangent line at a point of a circle, in the circle's plane.
    bool tangent(const KtGePoint3d &point, KtGeLinearEnt3dImp &line,
                 const KtGeTol &tol = KtGeContext::gTol) const;
    /// As above; error 10 on success, 11 for a point inside and 9 for one outside.
    bool tangent(const KtGePoint3d &point, KtGeLinearEnt3dImp &line, const KtGeTol &tol,
                 KtGe::ErrorCondition &error) const;
    /// Angles of the start and end points from the world X axis, in [0, 2π) (the end of a closed
    /// arc is the start + 2π).
    double startAngFromXAxis() const;
    double endAngFromXAxis() const;
    KtGeVector2d refVec() const;

    /// 2D circle/circle and arc/line intersection. Not computed yet: no points, flag true.
    bool intersectWithArc(const KtGeEllipArc3dImp &arc, int &numInt, KtGePoint3d &p1,
                          KtGePoint3d &p2, bool &flag,
                          const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectWithLine(const KtGeLinearEnt3dImp &line, int &numInt, KtGePoint3d &p1,
                           KtGePoint3d &p2, bool &flag,
                           const KtGeTol &tol = KtGeContext::gTol) const;

private:
    KtGePoint3d m_center;
    KtGeVector3d m_majorAxis;
    KtGeVector3d m_minorAxis;
    double m_majorRadius;
    double m_minorRadius;
    double m_startAngle;
    double m_includedAngle;
};

/// The angle step whose chord stays within relChordHeight (chord height over radius).
PVGEOMETRY_EXPORT double maxArcStepAngle(double relChordHeight);
/// Number of segments that sample a sweep of the given radius within approxEps; 0 for radius 0.
PVGEOMETRY_EXPORT unsigned int getArcSegs(double sweep, double approxEps, double radius);
