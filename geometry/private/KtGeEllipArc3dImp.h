// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of circles, circular arcs, ellipses and elliptical arcs, 2D and 3D.
#pragma once

#include "KtArray.h"
#include "KtGeCurve3dImp.h"
#include "KtGeErrorCondition.h"
#include "KtGeExtents3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector2d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

struct ELLIPSEDATA;
class KtGeCurveIntData;
class KtGeInterval;
class KtGeLine3dImp;
class KtGeLinearEnt3dImp;
class KtGePlanarEntImp;
class KtGePlaneImp;
class KtGePointOnCurve3dImp;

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
    /// 3D arcs by the generic driver; 2D arcs solve circles and lines themselves and hand any
    /// other curve the question with the roles exchanged.
    bool intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                       KtGeCurveIntData &data,
                       const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeCurve3dImp &reverseParam() override;
    KtGeCurve3dImp &setInterval() override;
    bool setInterval(const KtGeInterval &range) override;
    using KtGeCurve3dImp::closestPointTo;
    /// Circular arcs exactly, in the arc's own plane; ellipses by sampling and refinement.
    KtGePoint3d closestPointTo(const KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeCurve3dImp::boundBlock;
    /// The block around the arc restricted to range: the ellipse's box when closed, else the
    /// box on the chord reaching to the point furthest from it.
    KtGeBoundBlock3dImp *boundBlock(const KtGeInterval &range) const override;
    using KtGeCurve3dImp::orthoBoundBlock;
    /// The axis-aligned block from the points where the tangent runs along a coordinate plane.
    KtGeBoundBlock3dImp *orthoBoundBlock() const override;
    /// Extends extents by the arc's points where the tangent runs along a coordinate plane.
    void getGeomExtents(KtGeExtents3d &extents) const;
    /// The arc seen along projDir on projPlane: a new KtGeLineSeg3d when the direction lies in
    /// the arc's plane, else a new KtGeEllipArc3d; null when the direction runs along the
    /// plane. The caller owns the result.
    KtGeEntity3d *project(const KtGePlaneImp &projPlane, const KtGeVector3d &projDir,
                          const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeEntity3d *orthoProject(const KtGePlaneImp &projPlane,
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
    /// radius); ellipses by integrating the speed between the two parameters to within tol.
    double length(double fromParam, double toParam, double tol = 1.e-10) const override;
    /// The parameter at the given length from datumParam, clamped to the arc's ends: exact for
    /// circular arcs, by the integrated length for ellipses.
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
                         double tol = 1.e-10) const override;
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
    using KtGeCurve3dImp::UnitPlt;
    /// Halves a planar hull box of this arc at the middle parameter of its span.
    bool UnitPlt(KtHULLBOX &hull, KtHULLBOX &half1, KtHULLBOX &half2,
                 HULLTYPE hullType) const override;
    using KtGeCurve3dImp::SetupHullGroup;
    /// Appends one planar hull box (two for a closed arc) in XY.
    void SetupHullGroup(std::vector<KtHULLBOX> &hulls, HULLTYPE hullType,
                        double tol) const override;
    using KtGeCurve3dImp::appendSamplePoints;
    /// Equal angle steps chosen from the chord height allowed on the major radius.
    void appendSamplePoints(double fromParam, double toParam, double approxEps,
                            KtArray<KtGePoint3d> &pointArray,
                            KtArray<double> *paramArray) const override;
    /// numSample points at equal parameter steps from the start to the end angle, the inner
    /// ones by a rotation recurrence that is started afresh from the angle every few dozen
    /// points; the first and the last are the start and end points.
    void appendSamplePoints(int numSample, KtArray<KtGePoint3d> &pointArray,
                            KtArray<double> *paramArray) const override;

    // Appended in this order.
    using KtGeCurve3dImp::intersectWith;
    /// The arc's point nearest the plane (a crossing point when the plane cuts the arc) and its
    /// partner on the plane. A plane parallel to the arc answers the start point.
    virtual KtGePoint3d closestPointToPlane(const KtGePlanarEntImp &plane, KtGePoint3d &pntOnPlane,
                                            const KtGeTol &tol = KtGeContext::gTol) const;
    /// The points where the arc meets the linear entity (within both).
    virtual bool intersectWith(const KtGeLinearEnt3dImp &line, int &numInt, KtGePoint3d &p1,
                               KtGePoint3d &p2, const KtGeTol &tol = KtGeContext::gTol) const;
    /// The points where the arc crosses the planar entity (within both).
    virtual bool intersectWith(const KtGePlanarEntImp &plane, int &numInt, KtGePoint3d &p1,
                               KtGePoint3d &p2, const KtGeTol &tol = KtGeContext::gTol) const;
    /// The points where arc and line seem to meet when seen along projDir, in pairs: the arc's
    /// point and the line's point behind or before it. None when the arc is seen edge-on.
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
    KtGeEllipArc3dImp &set(const KtGePoint3d &startPoint, const KtGePoint3d &endPoint, double value,
                           bool valueIsHeight);
    /// Circular fillet of radius |radius| tangent to two coplanar curves near param1 and param2.
    /// On success the parameters become those of the tangent points; on failure the arc is
    /// unchanged, and the parameters too unless a centre was found.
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

    /// Appends the parameters, in [0, 2π), where the tangent is parallel to direction and which
    /// lie on the arc.
    void inverseTangent(const KtGeVector3d &direction, KtArray<double> &params) const;
    void inverseTangentPlane(const KtGePlanarEntImp &plane, KtArray<double> &params) const;

    /// Circle/circle intersection: arcs in one plane parallel to XY are met in that plane,
    /// any other pair in space. Arc/line intersection in 2D (z ignored, results at z = 0).
    /// flag is always set true. Neither this arc nor the other entity is changed.
    bool intersectWithArc(const KtGeEllipArc3dImp &arc, int &numInt, KtGePoint3d &p1,
                          KtGePoint3d &p2, bool &flag,
                          const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectWithLine(const KtGeLinearEnt3dImp &line, int &numInt, KtGePoint3d &p1,
                           KtGePoint3d &p2, bool &flag,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    /// The 4-point control polygon in XY over [t0, t1] (ends and the meets of the end and
    /// middle tangents): 0, or 14 when two tangents are parallel.
    int MakeEllipHullOrg(KtArray<KtGePoint2d> &points, double t0, double t1) const;
    /// The hull of the requested kind over that polygon: 0, or 14 when it cannot be made.
    int MakeHullForEllip(KtHULLBOX &hull, HULLTYPE hullType, double t0, double t1) const;
    /// 2D ellipse/ellipse intersection recorded into data; true when any point was found.
    bool intersectWithEllipArc(const KtGeEllipArc3dImp &arc, KtGeCurveIntData &data,
                               const KtGeTol &tol = KtGeContext::gTol) const;

    // Helpers of the fillet construction.
    static bool getIntersectPointFirstDeriv(KtGePoint3d &result, const KtGePoint3d &p1,
                                            const KtGePointOnCurve3dImp &onCurve1,
                                            const KtGePoint3d &p2,
                                            const KtGePointOnCurve3dImp &onCurve2);
    static bool getIntersectPointAndParam(KtGePoint3d &center, double &param1, double &param2,
                                          const KtGeCurve3dImp &offset1,
                                          const KtGeCurve3dImp &offset2, const KtGePoint3d &p1,
                                          const KtGeVector3d &shift1, const KtGePoint3d &p2,
                                          const KtGeVector3d &shift2);
    static bool findNearestPointIn2Curve(const KtGeCurve3dImp &offset1,
                                         const KtGeCurve3dImp &offset2, double &param1,
                                         double &param2, KtGePoint3d &center, double givenParam1,
                                         double givenParam2);
    static void getOffsetVector(KtGeVector3d &result, const KtGeVector3d &normal,
                                const KtGePointOnCurve3dImp &onCurve, const KtGeVector3d &chord,
                                double radius);
    bool setCommonParam(KtGePointOnCurve3dImp &onCurve1, double param1,
                        KtGePointOnCurve3dImp &onCurve2, double param2, const KtGePoint3d &center,
                        const KtGePoint3d &corner, const KtGeVector3d &normal, double radius);

private:
    /// The ellipse's arc length between two parameters, integrated to within tol.
    double ellipseLength(double fromParam, double toParam, double tol) const;
    /// The point of an elliptical arc nearest to point.
    KtGePoint3d closestOnEllipse(const KtGePoint3d &point) const;
    /// The parameters whose points bound the arc on each coordinate axis; centreOnly when both
    /// axes are degenerate. Axes count as degenerate at zero length, and with radiusCounts also
    /// at a radius within 1e-10.
    void extremeParams(bool radiusCounts, KtArray<double> &params, bool &centreOnly) const;
    /// This arc as a record of the 2D intersector (x and y only).
    ELLIPSEDATA ellipseData() const;

    KtGePoint3d m_center;
    KtGeVector3d m_majorAxis;
    KtGeVector3d m_minorAxis;
    double m_majorRadius;
    double m_minorRadius;
    double m_startAngle;
    double m_includedAngle;
};

/// Real roots of a x² + b x + c: 2 (q/a and c/q), 1 (a double root in both), 0 (complex: real
/// and imaginary part), -1 (linear, one root), -2 (no solution), -3 (every value solves).
PVGEOMETRY_EXPORT int Quadratic(double roots[2], double a, double b, double c);

/// The angle step whose chord stays within relChordHeight (chord height over radius).
PVGEOMETRY_EXPORT double maxArcStepAngle(double relChordHeight);
/// Number of segments that sample a sweep of the given radius within approxEps; 0 for radius 0.
PVGEOMETRY_EXPORT unsigned int getArcSegs(double sweep, double approxEps, double radius);
