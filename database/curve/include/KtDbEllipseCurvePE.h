#pragma once

// The curve operations of ellipses that live outside the entity class.

#include "KtDbCurvePE.h"

class KtGeVector3d;

/// Offsetting and extending of an ellipse, attached to the ellipse's runtime class.
class PVDATABASE_EXPORT KtDbEllipseCurvePE : public KtDbCurvePE
{
    KTRX_DECLARE_CLASS(KtDbEllipseCurvePE)
public:
    ~KtDbEllipseCurvePE() override;

    /// The offset in the ellipse's own plane. eInvalidInput for a curve that is not exactly an
    /// ellipse or an offset that gives nothing.
    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                      KtArray<void *> &curves) const override;
    /// value is an angle, as for the arc. eInvalidInput for an angle inside the ellipse or a
    /// curve that is not an ellipse; otherwise the setter's status.
    Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const override;
    /// The start (or end) parameter becomes the parameter of the point, taken into [0, 2π].
    /// eInvalidInput for a curve that is not an ellipse; otherwise the setter's status.
    Tavo::ErrorStatus extend(KtDbCurve *curve, bool extendStart,
                             const KtGePoint3d &point) const override;
    /// eInvalidInput when no copy can be made or the offset gives nothing.
    virtual Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                              const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const;
};
