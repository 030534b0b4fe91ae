#pragma once

// The curve operations of lightweight polylines that live outside the entity class.

#include "KtDbCurvePE.h"

class KtDbPolyline;
class KtGeCompositeCurve3d;
class KtGeVector3d;

/// Offsetting and extending a lightweight polyline, attached to the polyline's runtime class.
/// The offset polylines appended to an array are new, outside any database, and the caller's.
class PVDATABASE_EXPORT KtDbPolylineCurvePE : public KtDbCurvePE
{
    KTRX_DECLARE_CLASS(KtDbPolylineCurvePE)
public:
    ~KtDbPolylineCurvePE() override;

    /// eInvalidInput unless curve is exactly a lightweight polyline; otherwise the offset in
    /// the polyline's own plane (getOffsetCurvesGivenPlaneNormal with its normal).
    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                      KtArray<void *> &curves) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const override;
    /// Moves the first or last vertex onto point, along the line or around the circle of the
    /// end segment. eInvalidInput for another curve, fewer than two vertices, an end segment
    /// without length, or a point off that segment's extension (or on the arc itself); the
    /// polyline's setter status when it is not open for write.
    Tavo::ErrorStatus extend(KtDbCurve *curve, bool extendStart,
                             const KtGePoint3d &point) const override;
    /// One polyline at distance, to the left of the direction of travel seen against
    /// planeNormal (a negative distance goes right); sharp corners between offset pieces
    /// are joined where their lines or circles meet. eInvalidInput for another curve, a normal
    /// not parallel to the polyline's, or a polyline without segments; eGeneralModelingFailure
    /// when the distance leaves nothing of the polyline.
    virtual Tavo::ErrorStatus getOffsetCurvesGivenPlaneNormal(const KtDbCurve *curve,
                                                              const KtGeVector3d &planeNormal,
                                                              double distance,
                                                              KtArray<void *> &curves) const;
    /// As getOffsetCurvesGivenPlaneNormal, with the gaps that open at corners closed as gapType
    /// (a KtGe::OffsetCrvExtType value) asks instead of as OFFSETGAPTYPE does; for callers that
    /// map the setting their own way.
    Tavo::ErrorStatus getOffsetCurvesWithGapType(const KtDbCurve *curve,
                                                 const KtGeVector3d &planeNormal, double distance,
                                                 int gapType, KtArray<void *> &curves) const;
    /// Appends the line and arc pieces of curve (nested composites in their place) to target
    /// as vertices in source's plane, widths from source's vertices; closes target when the
    /// last piece ends on its first vertex. False without source or when target stays empty.
    static bool fillPLineWithCompositeCurve(const KtDbPolyline *source, KtDbPolyline *target,
                                            const KtGeCompositeCurve3d &curve);
};
