// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation base of spline-like curves: polylines, cubic splines, NURBS.
#pragma once

#include "KtArray.h"
#include "KtGeCurve3dImp.h"
#include "KtGeImpInterval.h"
#include "KtGeKnotVector.h"
#include "KtGePoint3d.h"
#include "KtGeTol.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

#include <cstdint>

/// Holds the spline vocabulary and a set of spline data with defaults. Subclasses either keep
/// their own definition (polylines, NURBS) or rely on this data (cubic splines). Indexed access
/// with an index outside the stored knots or control points reads a neutral value and writes
/// nothing. Operations that need 2·degree + 2 knots and a control point fall back to the knot
/// range, the stored end points or the origin when the data is shorter.
class PVGEOMETRY_EXPORT KtGeSplineEnt3dImp : public KtGeCurve3dImp
{
public:
    /// Type kSplineEnt3d, empty data, degree 3.
    KtGeSplineEnt3dImp();
    KtGeSplineEnt3dImp(const KtGeSplineEnt3dImp &source);
    /// Copies the spline data; the curve base's state is not assigned.
    KtGeSplineEnt3dImp &operator=(const KtGeSplineEnt3dImp &source);

    // Overrides of inherited slots, in slot order.
    ~KtGeSplineEnt3dImp() override;
    bool isKindOf(KtGe::EntityId id) const override;
    using KtGeCurve3dImp::isKindOf;
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    void getInterval(KtGeInterval &range) const override;
    void getInterval(KtGeInterval &range, KtGePoint3d &startPoint,
                     KtGePoint3d &endPoint) const override;
    KtGeCurve3dImp &reverseParam() override;
    KtGeCurve3dImp &setInterval() override;
    /// False for an unbounded interval, and for an open spline when the interval leaves the
    /// knot range by 1e-6 or more.
    bool setInterval(const KtGeInterval &range) override;
    bool isPeriodic(double &period) const override;
    bool isDegenerate(KtGe::EntityId &degenerateType,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    /// A point-on-curve object or a segment (caller owns it) when the control points collapse.
    bool isDegenerate(KtGeImpEntity3d *&degenerateEntity,
                      const KtGeTol &tol = KtGeContext::gTol) const override;

    // The spline vocabulary, appended in this order.
    virtual bool isRational() const;
    virtual int degree() const;
    virtual int order() const;
    virtual int numKnots() const;
    virtual const KtGeKnotVector &knots() const;
    virtual int numControlPoints() const;
    virtual int continuityAtKnot(int index, const KtGeTol &tol = KtGeContext::gTol) const;
    virtual double startParam() const;
    virtual double endParam() const;
    virtual KtGePoint3d startPoint() const;
    virtual KtGePoint3d endPoint() const;
    virtual bool hasFitData() const;
    /// 0 for an index outside the knots.
    virtual double knotAt(int index) const;
    /// Ignored for an index outside the knots.
    virtual KtGeSplineEnt3dImp &setKnotAt(int index, double value);
    /// The origin for an index outside the control points.
    virtual KtGePoint3d controlPointAt(int index) const;
    /// Ignored for an index outside the control points.
    virtual KtGeSplineEnt3dImp &setControlPointAt(int index, const KtGePoint3d &point);
    /// Brings a subclass's own definition up to date before the spline data is read.
    virtual void updateNurbsData() const;

    KtGePoint3d startPointInGeneral() const;
    KtGePoint3d endPointInGeneral() const;
    bool isClosedInGeneral(const KtGeTol &tol) const;
    /// Evaluation with the parameter clamped into the knot range.
    KtGePoint3d evalPoint_NC(double param) const;
    /// de Boor on one span.
    KtGePoint3d evalSinglePoint(double param, int span) const;

protected:
    /// True when the knots and control points support the degree's own evaluation.
    bool hasFullSplineData() const;

    KtArray<double> m_weights;
    KtArray<KtGePoint3d> m_fitPointList;
    KtGeVector3d m_startDeriv;
    KtGeVector3d m_endDeriv;
    KtGeTol m_fitTol;
    KtGeKnotVector m_knotVector;
    KtArray<KtGePoint3d> m_controlPoints;
    int m_degree;
    static constexpr std::uint8_t kPeriodicFlag = 4;
    std::uint8_t m_splineFlags; // kPeriodicFlag: periodic
    KtGeImpInterval m_paramInterval;
};
