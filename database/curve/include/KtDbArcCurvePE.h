#pragma once

// The curve operations of arcs that live outside the entity class.

#include "KtDbCurvePE.h"

class KtDbSpline;
class KtGeVector3d;

/// Offsetting, extending, splitting and conversion to a spline of an arc, attached to the arc's
/// runtime class. New curves are non-resident arcs with the defaults of the source's database.
class PVDATABASE_EXPORT KtDbArcCurvePE : public KtDbCurvePE
{
    KTRX_DECLARE_CLASS(KtDbArcCurvePE)
public:
    ~KtDbArcCurvePE() override;

    /// The offset in the arc's own plane. eInvalidInput for a curve that is not exactly an arc
    /// or an offset that leaves no arc.
    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                      KtArray<void *> &curves) const override;
    /// value is an angle: one below the start angle becomes the start, one above the end angle
    /// the end. eInvalidInput for an angle inside the arc or a curve that is not an arc;
    /// otherwise the setter's status.
    Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const override;
    /// Turns the start (or end) angle counter-clockwise about the normal to the direction of the
    /// point; its distance from the centre is not used. eInvalidInput for a curve that is not an
    /// arc; otherwise the setter's status.
    Tavo::ErrorStatus extend(KtDbCurve *curve, bool extendStart,
                             const KtGePoint3d &point) const override;
    /// The pieces between the parameters strictly inside the arc (1e-9 from its ends), in
    /// ascending order. eInvalidInput for a curve that is not exactly an arc or no parameter
    /// inside it.
    virtual Tavo::ErrorStatus getSplitCurves(const KtDbCurve *curve, const KtArray<double> &params,
                                             KtArray<void *> &curves) const;
    /// eInvalidInput for a curve that is not an arc or an offset that leaves no arc.
    virtual Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                              const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const;
    /// The exact spline of the arc; it belongs to the caller. eInvalidInput for a null curve
    /// or one that is not a kind of arc.
    virtual Tavo::ErrorStatus getSpline(const KtDbCurve *curve, KtDbSpline *&spline) const;
};
