#pragma once

// The curve operations of splines that live outside the entity class.

#include "KtDbCurvePE.h"

class KtGeVector3d;

/// Offsetting of a spline, attached to the spline's runtime class. The offsets follow the
/// host's OFFSETGAPTYPE (see offsetGapExtensionType).
class PVDATABASE_EXPORT KtDbSplineCurvePE : public KtDbCurvePE
{
    KTRX_DECLARE_CLASS(KtDbSplineCurvePE)
public:
    ~KtDbSplineCurvePE() override;

    /// The offset in the spline's plane; a spline on a straight line is offset in the plane
    /// through its start spanned by its start tangent and a perpendicular of it. eInvalidInput
    /// for a null curve, one that is not a kind of spline or an offset that gives nothing;
    /// eNonPlanarEntity for a spline that is not planar.
    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                      KtArray<void *> &curves) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus extend(KtDbCurve *curve, bool extendStart,
                             const KtGePoint3d &point) const override;
    /// As getOffsetCurves in the plane of the given normal. eInvalidInput also for a zero
    /// normal, one parallel to a planar spline's plane, or one not perpendicular to a straight
    /// spline's start tangent.
    virtual Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                              const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const;

protected:
    /// The offset routine shared by both offsets, once the normal is settled.
    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, const KtGeVector3d &planeNormal,
                                      double distance, KtArray<void *> &curves) const;
};
