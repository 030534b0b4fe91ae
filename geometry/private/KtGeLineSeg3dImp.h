// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of the line segment.
#pragma once

#include "KtGeLinearEnt3dImp.h"
#include "PvGeometryExport.h"

/// Parameter 0 at P and 1 at P + V; another interval relabels the segment (its ends are
/// evaluated at the interval's bounds) without moving P and V.
class PVGEOMETRY_EXPORT KtGeLineSeg3dImp : public KtGeLinearEnt3dImp
{
public:
    /// Origin, (1, 0, 0), [0, 1].
    KtGeLineSeg3dImp();
    KtGeLineSeg3dImp(const KtGePoint3d &p0, const KtGePoint3d &p1);
    KtGeLineSeg3dImp(const KtGePoint3d &point, const KtGeVector3d &vector);
    KtGeLineSeg3dImp(const KtGeLineSeg3dImp &source);
    KtGeLineSeg3dImp &operator=(const KtGeLineSeg3dImp &source);

    ~KtGeLineSeg3dImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Also requires equal intervals.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    using KtGeLinearEnt3dImp::isOn;
    /// On the carrier and between (or at) the end points.
    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    void getInterval(KtGeInterval &range) const override;
    void getInterval(KtGeInterval &range, KtGePoint3d &startPoint,
                     KtGePoint3d &endPoint) const override;
    /// Swaps the end points for any interval; the interval stays.
    KtGeCurve3dImp &reverseParam() override;
    KtGeCurve3dImp &setInterval() override;
    /// Stores the interval without touching P and V.
    bool setInterval(const KtGeInterval &range) override;
    using KtGeLinearEnt3dImp::distanceTo;
    /// Distance to the stretch from P to P + V.
    double distanceTo(const KtGePoint3d &point,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeLinearEnt3dImp::getClosestPointTo;
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnCurve3dImp &pntOnCrv,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    /// A new KtGeLineSeg3d facade (caller owns it), or null.
    KtGeEntity3d *project(const KtGePlaneImp &projPlane, const KtGeVector3d &projDir,
                          const KtGeTol &tol = KtGeContext::gTol) const override;
    /// (toParam − fromParam)·|V|, signed.
    double length(double fromParam, double toParam, double tol = 1.e-10) const override;
    double length(double tol = 1.e-10) const override;
    bool hasStartPoint(KtGePoint3d &startPoint) const override;
    bool hasEndPoint(KtGePoint3d &endPoint) const override;
    using KtGeLinearEnt3dImp::overlap;
    bool overlap(const KtGeLinearEnt3dImp &other, KtGeLinearEnt3dImp *&overlapLine,
                 const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeVector3d direction() const override;

    // Appended operations, in slot order.
    /// The plane through the midpoint with the segment's direction as normal.
    virtual void getBisector(KtGePlaneImp &plane) const;
    /// P + t·(endPoint() − P).
    virtual KtGePoint3d baryComb(double blendCoeff) const;
    /// The points at the interval's lower bound, its middle and its upper bound.
    virtual KtGePoint3d startPoint() const;
    virtual KtGePoint3d midPoint() const;
    virtual KtGePoint3d endPoint() const;
    virtual KtGeLineSeg3dImp &set(const KtGePoint3d &point, const KtGeVector3d &vector);
    virtual KtGeLineSeg3dImp &set(const KtGePoint3d &p0, const KtGePoint3d &p1);
    /// Tangent-segment setters: not supported, they leave the segment and outputs unchanged.
    virtual KtGeLineSeg3dImp &set(const KtGeCurve3dImp &curve1, const KtGeCurve3dImp &curve2,
                                  double &param1, double &param2, bool &success);
    virtual KtGeLineSeg3dImp &set(const KtGeCurve3dImp &curve, const KtGePoint3d &point,
                                  double &param, bool &success);
};
