#pragma once

// The curve operations of 3D polylines that live outside the entity class.

#include "KtDbCurvePE.h"

class KtGeVector3d;

/// Offsetting and extending a 3D polyline, attached to the 3D polyline's runtime class. Offsets
/// are taken in the polyline's own plane and come back as 3D polylines through the fit points of
/// the offset pieces.
class PVDATABASE_EXPORT KtDb3dPolylineCurvePE : public KtDbCurvePE
{
    KTRX_DECLARE_CLASS(KtDb3dPolylineCurvePE)
public:
    ~KtDb3dPolylineCurvePE() override;

    /// In the polyline's plane (its normal reversed for a negative distance when the normal's
    /// perpendicular vector points to +x). eInvalidInput for a curve that is not a planar 3D
    /// polyline, or when the offset gives nothing.
    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                      KtArray<void *> &curves) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const override;
    /// Moves the first (or last) vertex of the chain to the point when the point lies beyond it
    /// on the extension of its segment; eInvalidInput otherwise, nothing moved, or when a vertex
    /// does not open.
    Tavo::ErrorStatus extend(KtDbCurve *curve, bool extendStart,
                             const KtGePoint3d &point) const override;

    /// The offset of the curve's geometry by distance in the plane of normal, one new 3D
    /// polyline per offset piece; gaps at corners follow OFFSETGAPTYPE (0 extended, 1 filleted,
    /// any other value chamfered). A path of straight segments in that plane, which the geometry
    /// does not offset itself, is offset segment by segment. eInvalidInput when the curve has no
    /// geometry or the offset gives nothing.
    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, const KtGeVector3d &normal,
                                      double distance, KtArray<void *> &curves) const;
};
