// Not public: shared by the geometry library, its tests and the libraries built on it.
// Shared implementation of lines, rays and line segments.
#pragma once

#include "KtGeCurve3dImp.h"
#include "KtGeInterval.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeLine3dImp;
class KtGePlanarEntImp;
class KtGePlaneImp;

/// A base point P, a direction vector V (kept as given, never normalised: its length is the
/// parameter scale) and a parameter interval. The point at parameter t is P + t·V. The interval
/// alone tells the kinds apart: unbounded for a line, [0, +inf) for a ray, [0, 1] for a segment.
class PVGEOMETRY_EXPORT KtGeLinearEnt3dImp : public KtGeCurve3dImp
{
public:
    /// Origin, (1, 0, 0), unbounded, type kLine3d.
    KtGeLinearEnt3dImp();
    KtGeLinearEnt3dImp(const KtGePoint3d &point, const KtGeVector3d &vector, bool boundedBelow,
                       bool boundedAbove);
    KtGeLinearEnt3dImp(const KtGeLinearEnt3dImp &source);
    KtGeLinearEnt3dImp &operator=(const KtGeLinearEnt3dImp &source);

    /// The interval keeps its tolerance; it is made unbounded, then bounded at 0 below and at 1
    /// above as the flags ask.
    KtGeLinearEnt3dImp &set(const KtGePoint3d &point, const KtGeVector3d &vector, bool boundedBelow,
                            bool boundedAbove);
    KtGeLinearEnt3dImp &set(const KtGePoint3d &p0, const KtGePoint3d &p1, bool boundedBelow,
                            bool boundedAbove);

    // Overrides of the root and curve slots (slot order is fixed by the bases).
    ~KtGeLinearEnt3dImp() override;
    /// Answers the linear level (kLinearEnt2d/kLinearEnt3d), then the curve level.
    bool isKindOf(KtGe::EntityId id, bool checkDimension) const override;
    using KtGeCurve3dImp::isKindOf;
    KtGeImpEntity3d *copy() const override;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    /// Tests the whole carrier line, whatever the interval.
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeCurve3dImp::getInterval;
    void getInterval(KtGeInterval &range) const override;
    bool intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                       KtGeCurveIntData &data,
                       const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeCurve3dImp &reverseParam() override;
    KtGeCurve3dImp &setInterval() override;
    bool setInterval(const KtGeInterval &range) override;
    using KtGeCurve3dImp::distanceTo;
    double distanceTo(const KtGeCurve3dImp &curve,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeCurve3dImp::closestPointTo;
    KtGePoint3d closestPointTo(const KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeCurve3dImp::getClosestPointTo;
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3dImp &pntOnCrv,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeCurve3dImp::orthoBoundBlock;
    /// A new block spanning P and P + V; the caller owns it.
    KtGeBoundBlock3dImp *orthoBoundBlock() const override;
    /// A new KtGeLine3d facade (caller owns it), or null for a direction parallel to the plane.
    KtGeEntity3d *project(const KtGePlaneImp &projPlane, const KtGeVector3d &projDir,
                          const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isOn(const KtGePoint3d &point, double &param,
              const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isOn(double param, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// The parameter of the foot of the perpendicular, so that evalPoint(paramOf(q)) is it.
    double paramOf(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    /// Appends a new KtGeLinearEnt3dImp shifted by distance along planeNormal × V.
    void getTrimmedOffset(double distance, const KtGeVector3d &planeNormal,
                          KtArray<void *> &offsetCurveList,
                          KtGe::OffsetCrvExtType extensionType = KtGe::kFillet,
                          const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosed(const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isPlanar(KtGePlaneImp &plane, const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isLinear(KtGeLinearEnt3dImp &line, const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isPeriodic(double &period) const override;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
                         double tol = 1.e-10) const override;
    bool isDegenerate(KtGe::EntityId &degenerateType,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    /// A new point on this curve at parameter 0 when V is zero length; the caller owns it.
    bool isDegenerate(KtGeImpEntity3d *&degenerateEntity,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    bool hasStartPoint(KtGePoint3d &startPoint) const override;
    bool hasEndPoint(KtGePoint3d &endPoint) const override;
    KtGePoint3d evalPoint(double param) const override;
    KtGePoint3d evalPoint(double param, int numDeriv,
                          KtArray<KtGeVector3d> &derivArray) const override;
    using KtGeCurve3dImp::appendSamplePoints;
    /// The two points at fromParam and toParam; approxEps is not used.
    void appendSamplePoints(double fromParam, double toParam, double approxEps,
                            KtArray<KtGePoint3d> &pointArray,
                            KtArray<double> *paramArray) const override;
    using KtGeCurve3dImp::SetupHullGroup;
    /// One planar hull box over the entity's base point and its base point plus V, seen in XY.
    void SetupHullGroup(std::vector<KtHULLBOX> &hulls, HULLTYPE hullType,
                        double tol) const override;

    // Operations appended by the linear entities, in slot order.
    virtual bool isLinear(KtGeLine3dImp &line, const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool intersectWith(const KtGeLinearEnt3dImp &other, KtGePoint3d &result,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool intersectWith(const KtGePlanarEntImp &plane, KtGePoint3d &result,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    /// Intersects the two entities as seen along projDir and gives the two points, one on
    /// each entity, that the viewer sees as one.
    virtual bool projIntersectWith(const KtGeLinearEnt3dImp &other, const KtGeVector3d &projDir,
                                   KtGePoint3d &pntOnThis, KtGePoint3d &pntOnOther,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    /// Only the answer is computed; overlapLine is never written.
    virtual bool overlap(const KtGeLinearEnt3dImp &other, KtGeLinearEnt3dImp *&overlapLine,
                         const KtGeTol &tol = KtGeContext::gTol) const;
    /// True when the carrier line lies in the plane.
    virtual bool isOn(const KtGePlaneImp &plane, const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isParallelTo(const KtGeLinearEnt3dImp &other,
                              const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isParallelTo(const KtGePlanarEntImp &plane,
                              const KtGeTol &tol = KtGeContext::gTol) const;
    virtual bool isPerpendicularTo(const KtGeLinearEnt3dImp &other,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    /// True when V runs along the plane's normal.
    virtual bool isPerpendicularTo(const KtGePlanarEntImp &plane,
                                   const KtGeTol &tol = KtGeContext::gTol) const;
    /// True when both carrier lines are one line.
    virtual bool isColinearTo(const KtGeLinearEnt3dImp &other,
                              const KtGeTol &tol = KtGeContext::gTol) const;
    virtual void getPerpPlane(const KtGePoint3d &point, KtGePlaneImp &plane) const;
    virtual KtGePoint3d pointOnLine() const;
    /// V normalised; V itself when it is too short to normalise.
    virtual KtGeVector3d direction() const;
    virtual void getLine(KtGeLine3dImp &line) const;

    /// P resp. P + V when the interval is bounded on that side, otherwise the origin.
    KtGePoint3d startPoint() const;
    KtGePoint3d endPoint() const;
    /// V as stored.
    KtGeVector3d velocity() const;

    // Helpers of the elliptical-arc intersection code.
    bool intersectWithLine(const KtGeLinearEnt3dImp &other, KtGePoint3d &result,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    bool intersectNonParallel(const KtGeLinearEnt3dImp &other, KtGePoint3d &result,
                              const KtGeTol &tol = KtGeContext::gTol) const;
    bool isWithinBounds(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;

    /// Stored interval, for the derived kinds and the entity root's type change.
    const KtGeInterval &storedInterval() const { return m_interval; }

    /// The interval of the entity's kind after a change of type: unbounded for lines, [0, 1]
    /// for segments, bounded below at 0 for rays (their upper side kept).
    void resetIntervalForType();
    /// A line, segment or ray that changes kind takes the parameter interval of its new kind.
    void onTypeChanged() override;

protected:
    /// The interval the kind answers (a line is unbounded whatever it stores).
    KtGeInterval effectiveInterval() const;
    /// The carrier-line test of the linear base, whatever the derived kind overrides.
    bool isOnCarrier(const KtGePoint3d &point, const KtGeTol &tol) const;

    KtGePoint3d m_basePoint;
    KtGeVector3d m_vector;
    KtGeInterval m_interval;
};
