#pragma once

// The curve operations of splines that live outside the entity class.

#include "KtDbCurvePE.h"

class KtGeVector3d;

/// Offsetting of a spline, attached to the spline's runtime class. Until the working extension
/// is attached, the spline's lookups answer eNotApplicable; this class itself answers
/// eNotImplementedYet.
class PVDATABASE_EXPORT KtDbSplineCurvePE : public KtDbCurvePE
{
    KTRX_DECLARE_CLASS(KtDbSplineCurvePE)
public:
    ~KtDbSplineCurvePE() override;

    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                      KtArray<void *> &curves) const override;
    Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const override;
    Tavo::ErrorStatus extend(KtDbCurve *curve, bool extendStart,
                             const KtGePoint3d &point) const override;
    virtual Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                              const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const;
};
