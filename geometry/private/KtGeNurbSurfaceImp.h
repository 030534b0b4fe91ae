// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of NURBS surfaces over a SISL surface record.
#pragma once

#include "KtArray.h"
#include "KtGeSurfaceImp.h"
#include "KtGeTol.h"
#include "PvGeometryExport.h"

class KtGeKnotVector;
class KtGeNurbCurve3dImp;
struct SISLSurf;

/// Holds its definition in an owned SISL surface (null: no definition) and answers most queries
/// from it. The property words of the two directions are computed by sampling in set.
///
/// The raw setters edit the SISL record in place and may leave its degrees, counts and arrays out
/// of step with one another; the lengths of the arrays actually held are tracked beside the
/// record, and nothing reads SISL's arrays or evaluates until they fit again.
class PVGEOMETRY_EXPORT KtGeNurbSurfaceImp : public KtGeSurfaceImp
{
public:
    KtGeNurbSurfaceImp();
    KtGeNurbSurfaceImp(int degreeInU, int degreeInV, int propsInU, int propsInV,
                       int numControlPointsInU, int numControlPointsInV,
                       const KtArray<KtGePoint3d> &controlPoints, const KtArray<double> &weights,
                       const KtGeKnotVector &uKnots, const KtGeKnotVector &vKnots,
                       const KtGeTol &tol = KtGeContext::gTol);
    KtGeNurbSurfaceImp(int degreeInU, int degreeInV, int propsInU, int propsInV,
                       int numControlPointsInU, int numControlPointsInV,
                       const KtGePoint3d controlPoints[], const double weights[],
                       const KtGeKnotVector &uKnots, const KtGeKnotVector &vKnots,
                       const KtGeTol &tol = KtGeContext::gTol);
    KtGeNurbSurfaceImp(const KtGeNurbSurfaceImp &source);
    KtGeNurbSurfaceImp &operator=(const KtGeNurbSurfaceImp &source);

    // Overrides of surface-base slots.
    ~KtGeNurbSurfaceImp() override;
    KtGeImpEntity3d *copy() const override;
    /// Same type, degrees, counts, property words and kind; then control points under tol and
    /// weights within its point tolerance. Knots are not compared.
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    using KtGeSurfaceImp::isOn;
    KtGePoint2d paramOf(const KtGePoint3d &point,
                        const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d closestPointTo(const KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const override;
    void getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurfaceImp &result,
                           const KtGeTol &tol = KtGeContext::gTol) const override;
    /// The knot range of each direction; unbounded without an evaluable definition.
    void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const override;
    /// Bit 2 of the property word; the tolerance takes no part.
    bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param) const override;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives) const override;
    /// For two derivatives the order is Su, Suu, Sv, Svv, Suv; for one Su, Sv; above that SISL's
    /// (Su, Sv, Suu, Suv, Svv, ...). The normal is unit length and always computed.
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const override;
    /// Always true. A point tolerance below 1e-5 asks for SISL's precise search, a larger one for
    /// the fast search polished by a Newton iteration.
    bool project(const KtGePoint3d &point, KtGePoint3d &projected,
                 const KtGeTol &tol = KtGeContext::gTol) const override;

    // Operations added after the surface base, in their fixed slot order.
    virtual bool isRationalInU() const;
    virtual bool isPeriodicInU(double &period) const;
    virtual bool isRationalInV() const;
    virtual bool isPeriodicInV(double &period) const;
    virtual int singularityInU() const;
    virtual int singularityInV() const;
    virtual int degreeInU() const;
    virtual int numControlPointsInU() const;
    virtual int degreeInV() const;
    virtual int numControlPointsInV() const;
    virtual void getControlPoints(KtArray<KtGePoint3d> &controlPoints) const;
    virtual void getWeights(KtArray<double> &weights) const;
    virtual int numKnotsInU() const;
    virtual void getUKnots(KtGeKnotVector &uKnots) const;
    virtual int numKnotsInV() const;
    virtual void getVKnots(KtGeKnotVector &vKnots) const;
    virtual void getDefinition(int &degreeInU, int &degreeInV, int &propsInU, int &propsInV,
                               int &numControlPointsInU, int &numControlPointsInV,
                               KtArray<KtGePoint3d> &controlPoints, KtArray<double> &weights,
                               KtGeKnotVector &uKnots, KtGeKnotVector &vKnots) const;
    /// An empty weight array makes a non-rational surface. Input that does not fit (see the
    /// pointer form) leaves the surface without a definition.
    virtual KtGeNurbSurfaceImp &set(int degreeInU, int degreeInV, int propsInU, int propsInV,
                                    int numControlPointsInU, int numControlPointsInV,
                                    const KtArray<KtGePoint3d> &controlPoints,
                                    const KtArray<double> &weights, const KtGeKnotVector &uKnots,
                                    const KtGeKnotVector &vKnots,
                                    const KtGeTol &tol = KtGeContext::gTol);
    /// Null weights make a non-rational surface. Degrees of at least 0, counts of at least
    /// degree + 1, non-null points, enough knots and a non-empty knot range in each direction are
    /// required; otherwise, or when SISL refuses, the surface is left without a definition and
    /// keeps its property words and tolerance.
    virtual KtGeNurbSurfaceImp &set(int degreeInU, int degreeInV, int propsInU, int propsInV,
                                    int numControlPointsInU, int numControlPointsInV,
                                    const KtGePoint3d controlPoints[], const double weights[],
                                    const KtGeKnotVector &uKnots, const KtGeKnotVector &vKnots,
                                    const KtGeTol &tol = KtGeContext::gTol);
    /// The precise closest-point search: SISL's local search, then its global one when the local
    /// answer is farther than the tolerance.
    virtual KtGePoint2d paramOfPrec(const KtGePoint3d &point,
                                    const KtGeTol &tol = KtGeContext::gTol) const;

    // Non-virtual members.
    void calculateNURBSProperties();
    /// param wrapped into the envelope in each closed direction.
    KtGePoint2d getClosedParam(const KtGePoint2d &param) const;
    /// The search tolerance for x: -x for a negative x (callers pass their own through), else the
    /// cached projection tolerance, which a surface set with the default tolerance derives once
    /// from its size.
    double getParamOfTol(double x) const;
    /// order 1: out[0] = point, Su, Sv; order 2 adds out[1] = Suu, Suv, Svv. Other orders, no
    /// evaluable definition or a SISL failure answer false.
    bool getDerivativesAt(const KtGePoint2d &param, unsigned int order,
                          KtGeVector3d out[][3]) const;
    int loc(int i, int j) const;
    void computeUIsoLine(double u, KtGeNurbCurve3dImp &curve) const;
    void computeVIsoLine(double v, KtGeNurbCurve3dImp &curve) const;

    void setsingularityInU(int props);
    void setsingularityInV(int props);
    void setdegreeInU(int degree);
    void setdegreeInV(int degree);
    void setnumControlPointsInU(int count);
    void setnumControlPointsInV(int count);
    void setControlPoints(const KtArray<KtGePoint3d> &controlPoints);
    void setWeights(const KtArray<double> &weights);
    void setUknots(const KtGeKnotVector &uKnots);
    void setVknots(const KtGeKnotVector &vKnots);

    /// True when there is a definition whose arrays fit its degrees and counts.
    bool canEvaluate() const;

    /// The SISL record (may be null); for tests and SISL callers inside the library.
    const SISLSurf *sislSurface() const { return m_pSislSurf; }

private:
    void computeIsoLine(double value, int direction, KtGeNurbCurve3dImp &curve) const;
    /// Replaces the record by a fresh one built from its own arrays once they fit again, so that
    /// SISL's cached boxes and its unweighted copy of a rational surface follow the edit.
    void refreshAfterEdit();
    void clearSurface();
    void copySurfaceFrom(const KtGeNurbSurfaceImp &source);

    int m_propsInU;
    int m_propsInV;
    mutable KtGeTol m_projTol; // the tolerance of set; later the cached projection tolerance
    SISLSurf *m_pSislSurf;     // owned; null: no definition
    // Lengths of the arrays the record holds, in doubles per direction and in points.
    int m_knotCountU;
    int m_knotCountV;
    int m_pointCount;    // points in the unweighted coefficients
    int m_ratPointCount; // points in the weighted coefficients; 0 for a non-rational surface
};
