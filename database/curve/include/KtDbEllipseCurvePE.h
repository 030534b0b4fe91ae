#pragma once

// The curve operations of ellipses that live outside the entity class.

#include "KtDbCurvePE.h"

class KtGeVector3d;

/// Offsetting and extending of an ellipse, attached to the ellipse's runtime class. Until the
/// working extension is attached, the ellipse's offset and extend answer eNotApplicable; this
/// class itself answers eNotImplementedYet.
class PVDATABASE_EXPORT KtDbEllipseCurvePE : public KtDbCurvePE
{
    KTRX_DECLARE_CLASS(KtDbEllipseCurvePE)
public:
    ~KtDbEllipseCurvePE() override;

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
