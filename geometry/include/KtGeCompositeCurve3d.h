// Facade of 3D composite curves.
#pragma once

#include "KtArray.h"
#include "KtGeCurve3d.h"
#include "PvGeometryExport.h"

/// A chain of curves used as one curve parameterised by arc length from 0 at the start of the
/// first curve. Curves passed without an owner flag stay the caller's and must outlive the
/// composite; flagged curves are handed over. Copies of a composite own copies of the curves.
class PVGEOMETRY_EXPORT KtGeCompositeCurve3d : public KtGeCurve3d
{
public:
    /// The unit segment from the origin along X.
    KtGeCompositeCurve3d();
    /// Refers to the given curves, in order.
    explicit KtGeCompositeCurve3d(const KtArray<KtGeCurve3d *> &curveList);
    /// As above; each curve whose flag is non-zero is handed over: the composite keeps the
    /// curve and deletes the caller's facade object at once.
    KtGeCompositeCurve3d(const KtArray<KtGeCurve3d *> &curveList,
                         const KtArray<int> &isOwnerOfCurves);
    KtGeCompositeCurve3d(const KtGeCompositeCurve3d &source);

    /// Facades on the components, kept by the composite until its curve list changes; the
    /// caller must not delete them.
    void getCurveList(KtArray<KtGeCurve3d *> &curveList) const;
    KtGeCompositeCurve3d &setCurveList(const KtArray<KtGeCurve3d *> &curveList);
    KtGeCompositeCurve3d &setCurveList(const KtArray<KtGeCurve3d *> &curveList,
                                       const KtArray<int> &isOwnerOfCurves);
    /// The component parameter of a global one; crvNum receives the component index.
    double globalToLocalParam(double param, int &crvNum) const;
    double localToGlobalParam(double param, int crvNum) const;

    KtGeCompositeCurve3d &operator=(const KtGeCompositeCurve3d &source);
};
