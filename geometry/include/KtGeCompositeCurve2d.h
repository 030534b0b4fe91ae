// Facade of 2D composite curves.
#pragma once

#include "KtArray.h"
#include "KtGeCurve2d.h"
#include "PvGeometryExport.h"

/// A chain of 2D curves used as one curve parameterised by arc length from 0 at the start of the
/// first curve. Curves passed without an owner flag stay the caller's and must outlive the
/// composite; flagged curves are handed over. Copies of a composite own copies of the curves.
class PVGEOMETRY_EXPORT KtGeCompositeCurve2d : public KtGeCurve2d
{
public:
    /// The unit segment from the origin along X.
    KtGeCompositeCurve2d();
    /// Refers to the given curves, in order.
    explicit KtGeCompositeCurve2d(const KtArray<KtGeCurve2d *> &curveList);
    /// As above; each curve whose flag is non-zero is handed over: the composite keeps the
    /// curve and deletes the caller's facade object at once.
    KtGeCompositeCurve2d(const KtArray<KtGeCurve2d *> &curveList,
                         const KtArray<int> &isOwnerOfCurves);
    KtGeCompositeCurve2d(const KtGeCompositeCurve2d &source);

    /// Facades on the components, kept by the composite until its curve list changes; the
    /// caller must not delete them.
    void getCurveList(KtArray<KtGeCurve2d *> &curveList) const;
    KtGeCompositeCurve2d &setCurveList(const KtArray<KtGeCurve2d *> &curveList);
    KtGeCompositeCurve2d &setCurveList(const KtArray<KtGeCurve2d *> &curveList,
                                       const KtArray<int> &isOwnerOfCurves);
    /// The component parameter of a global one; crvNum receives the component index.
    double globalToLocalParam(double param, int &crvNum) const;
    double localToGlobalParam(double param, int crvNum) const;

    KtGeCompositeCurve2d &operator=(const KtGeCompositeCurve2d &source);
};
