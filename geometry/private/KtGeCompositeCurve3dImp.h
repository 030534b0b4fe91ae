// Not public: shared by the geometry library, its tests and the libraries built on it.
// Implementation of 2D and 3D composite curves.
#pragma once

#include "KtArray.h"
#include "KtGeCurve3dImp.h"
#include "KtGeInterval.h"

class KtGeCurve2d;
class KtGeCurve3d;
#include "PvGeometryExport.h"

/// A chain of component curves parameterised by arc length from 0 at the start of the first
/// component. Components are either referenced (the caller's curves, kept alive by the caller)
/// or owned (copies, handed-over curves, the default segment); the ownership mark of each
/// component decides what the composite frees. Copies of a composite own deep copies of the
/// components, so transforming a copy never moves the original.
class PVGEOMETRY_EXPORT KtGeCompositeCurve3dImp : public KtGeCurve3dImp
{
public:
    /// One owned unit segment from the origin along X.
    KtGeCompositeCurve3dImp();
    /// References the given curves (not owned).
    explicit KtGeCompositeCurve3dImp(const KtArray<KtGeCurve3dImp *> &curveList);
    /// Owns copies of the count curves.
    KtGeCompositeCurve3dImp(const KtGeCurve3dImp *const *curves, int count);
    KtGeCompositeCurve3dImp(const KtGeCompositeCurve3dImp &source);
    KtGeCompositeCurve3dImp &operator=(const KtGeCompositeCurve3dImp &source);

    // Overrides of inherited slots, in slot order.
    ~KtGeCompositeCurve3dImp() override;
    KtGeImpEntity3d *copy() const override;
    bool isEqualTo(const KtGeImpEntity3d &other,
                   const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeImpEntity3d &transformBy(const KtGeMatrix3d &xform) override;
    void getInterval(KtGeInterval &range) const override;
    using KtGeCurve3dImp::getInterval;
    bool intersectWith(const KtGeCurve3dImp &curve, const KtGeVector3d &projDir,
                       KtGeCurveIntData &data,
                       const KtGeTol &tol = KtGeContext::gTol) const override;
    KtGeCurve3dImp &reverseParam() override;
    KtGeCurve3dImp &setInterval() override;
    bool setInterval(const KtGeInterval &range) override;
    double paramOf(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isPeriodic(double &period) const override;
    using KtGeCurve3dImp::length;
    double length(double fromParam, double toParam, double tol = 1.e-10) const override;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
                         double tol = 1.e-10) const override;
    bool isDegenerate(KtGe::EntityId &degenerateType,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    bool isDegenerate(KtGeImpEntity3d *&degenerateEntity,
                      const KtGeTol &tol = KtGeContext::gTol) const override;
    bool hasStartPoint(KtGePoint3d &startPoint) const override;
    bool hasEndPoint(KtGePoint3d &endPoint) const override;
    KtGePoint3d evalPoint(double param) const override;
    KtGePoint3d evalPoint(double param, int numDeriv,
                          KtArray<KtGeVector3d> &derivArray) const override;
    using KtGeCurve3dImp::appendSamplePoints;
    void appendSamplePoints(double fromParam, double toParam, double approxEps,
                            KtArray<KtGePoint3d> &pointArray,
                            KtArray<double> *paramArray) const override;
    void getComplementaryCurves(KtArray<KtGeCurve3d *> &curves,
                                ESideToComplement side) const override;

    // Appended in this order.
    /// The component pointers (still the composite's).
    virtual void getCurveList(KtArray<KtGeCurve3dImp *> &curveList) const;
    /// References the given curves; components owned so far are freed.
    virtual KtGeCompositeCurve3dImp &setCurveList(const KtArray<KtGeCurve3dImp *> &curveList);
    /// Owns copies of the count curves; components owned so far are freed.
    virtual KtGeCompositeCurve3dImp &setCurveList(const KtGeCurve3dImp *const *curves, int count);
    /// The component parameter of a global one; index receives the component.
    virtual double globalToLocalParam(double param, int &index) const;
    virtual double localToGlobalParam(double param, int index) const;

    // Not virtual.
    void updateLengths();
    void fixParamArray(double *params, int count, int index) const;
    /// Replaces the components by owned copies of curveList's.
    void copyCurveListFrom(const KtArray<KtGeCurve3dImp *> &curveList);
    double validateParam(double param, bool useBaseInterval) const;
    void getBaseInterval(KtGeInterval &range) const;
    /// Marks component index as owned by the composite (curves handed over by a caller).
    void takeOwnership(int index);
    bool ownsComponent(int index) const;
    int numComponents() const;
    /// A non-owning facade on component index, kept and deleted by the composite (it goes
    /// when the component list is replaced); null for a bad index or a null component.
    KtGeCurve3d *componentFacade3d(int index) const;
    /// As componentFacade3d, for composites used through a 2D facade.
    KtGeCurve2d *componentFacade2d(int index) const;

private:
    void releaseComponents();
    void releaseFacades();
    double totalLength() const;

    KtArray<KtGeCurve3dImp *> m_curves;
    KtArray<double> m_lengths;
    KtArray<KtGeInterval> m_intervals;
    KtGeInterval m_interval;
    // One mark per component: non-zero when the composite frees it.
    KtArray<int> m_owned;
    // Facades handed out by componentFacade3d, one slot per component.
    mutable KtArray<KtGeCurve3d *> m_facades3d;
    mutable KtArray<KtGeCurve2d *> m_facades2d;
};
