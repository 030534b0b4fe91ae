#pragma once

// The curve operations of arcs that live outside the entity class.

#include "KtDbCurvePE.h"

class KtDbSpline;
class KtGeVector3d;

/// Offsetting, extending, splitting and conversion to a spline of an arc, attached to the arc's
/// runtime class. Until the working extension is attached, the arc's lookups answer
/// eNotApplicable; this class itself answers eNotImplementedYet.
class PVDATABASE_EXPORT KtDbArcCurvePE : public KtDbCurvePE
{
    KTRX_DECLARE_CLASS(KtDbArcCurvePE)
public:
    ~KtDbArcCurvePE() override;

    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                      KtArray<void *> &curves) const override;
    Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const override;
    Tavo::ErrorStatus extend(KtDbCurve *curve, bool extendStart,
                             const KtGePoint3d &point) const override;
    virtual Tavo::ErrorStatus getSplitCurves(const KtDbCurve *curve, const KtArray<double> &params,
                                             KtArray<void *> &curves) const;
    virtual Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                              const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const;
    /// The new spline belongs to the caller.
    virtual Tavo::ErrorStatus getSpline(const KtDbCurve *curve, KtDbSpline *&spline) const;
};
