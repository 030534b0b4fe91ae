#pragma once

// An entity with a parametric path: the base of lines, arcs and the other curves.

#include "KtArray.h"
#include "KtDbEntity.h"

class KtDbSpline;
class KtGePlane;
class KtGePoint3d;
class KtGeVector3d;

/// An entity with a parametric path: the base of lines, arcs and the other curves. Every
/// operation forwards to the implementation; a curve kind that does not support one answers
/// eNotImplementedYet and leaves the outputs as they were passed. The curves handed out in
/// the arrays are new entities outside any database, owned by the caller.
class PVDATABASE_EXPORT KtDbCurve : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbCurve)
public:
    /// A curve with the default implementation: every operation but isClosed is refused.
    KtDbCurve();
    ~KtDbCurve() override;

    /// Whether the start and end points coincide (global tolerance).
    virtual bool isClosed() const;
    virtual bool isPeriodic() const;
    virtual Tavo::ErrorStatus getStartParam(double &param) const;
    virtual Tavo::ErrorStatus getEndParam(double &param) const;
    virtual Tavo::ErrorStatus getStartPoint(KtGePoint3d &point) const;
    virtual Tavo::ErrorStatus getEndPoint(KtGePoint3d &point) const;
    virtual Tavo::ErrorStatus getPointAtParam(double param, KtGePoint3d &point) const;
    virtual Tavo::ErrorStatus getParamAtPoint(const KtGePoint3d &point, double &param) const;
    virtual Tavo::ErrorStatus getDistAtParam(double param, double &dist) const;
    virtual Tavo::ErrorStatus getParamAtDist(double dist, double &param) const;
    /// getParamAtPoint into dist, then getDistAtParam of that parameter.
    virtual Tavo::ErrorStatus getDistAtPoint(const KtGePoint3d &point, double &dist) const;
    /// getParamAtDist, then getPointAtParam of that parameter.
    virtual Tavo::ErrorStatus getPointAtDist(double dist, KtGePoint3d &point) const;
    virtual Tavo::ErrorStatus getFirstDeriv(double param, KtGeVector3d &deriv) const;
    /// getParamAtPoint, then the derivative at that parameter.
    virtual Tavo::ErrorStatus getFirstDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const;
    virtual Tavo::ErrorStatus getSecondDeriv(double param, KtGeVector3d &deriv) const;
    /// getParamAtPoint, then the derivative at that parameter.
    virtual Tavo::ErrorStatus getSecondDeriv(const KtGePoint3d &point, KtGeVector3d &deriv) const;
    virtual Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given, KtGePoint3d &closest,
                                                bool extend = false) const;
    /// The closest point when the curve is seen along direction.
    virtual Tavo::ErrorStatus getClosestPointTo(const KtGePoint3d &given,
                                                const KtGeVector3d &direction, KtGePoint3d &closest,
                                                bool extend = false) const;
    virtual Tavo::ErrorStatus getOrthoProjectedCurve(const KtGePlane &plane,
                                                     KtDbCurve *&projected) const;
    virtual Tavo::ErrorStatus getProjectedCurve(const KtGePlane &plane,
                                                const KtGeVector3d &direction,
                                                KtDbCurve *&projected) const;
    virtual Tavo::ErrorStatus getOffsetCurves(double distance, KtArray<void *> &curves) const;
    virtual Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const;
    /// Answered here, not by the implementation: eNotImplementedYet, spline untouched.
    virtual Tavo::ErrorStatus getSpline(KtDbSpline *&spline) const;
    virtual Tavo::ErrorStatus getSplitCurves(const KtArray<double> &params,
                                             KtArray<void *> &curves) const;
    virtual Tavo::ErrorStatus getSplitCurves(const KtArray<KtGePoint3d> &points,
                                             KtArray<void *> &curves) const;
    virtual Tavo::ErrorStatus extend(double newParam);
    virtual Tavo::ErrorStatus extend(bool extendStart, const KtGePoint3d &toPoint);
    virtual Tavo::ErrorStatus getArea(double &area) const;

protected:
    /// A facade without implementation: the derived constructor installs its own.
    explicit KtDbCurve(KtDbSystemInternals *internals);
};
