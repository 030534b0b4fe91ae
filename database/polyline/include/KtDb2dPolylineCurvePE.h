#pragma once

// The curve operations of 2D polylines that live outside the entity class.

#include "KtDbCurvePE.h"

class KtDbEntity;
class KtDbObjectIterator;
class KtGeVector2d;

/// Offsetting and extending a 2D polyline, attached to the 2D polyline's runtime class. Simple
/// and curve-fit polylines go through a temporary lightweight polyline; spline-fit ones offset
/// as geometry curves.
class PVDATABASE_EXPORT KtDb2dPolylineCurvePE : public KtDbCurvePE
{
    KTRX_DECLARE_CLASS(KtDb2dPolylineCurvePE)
public:
    ~KtDb2dPolylineCurvePE() override;

    /// Simple and curve-fit polylines give lightweight polylines (the status is the
    /// lightweight polyline's offset); spline-fit ones give 2D polylines of the offset's lines
    /// and arcs, eInvalidInput when they give none. eInvalidInput for a curve that is not a 2D
    /// polyline.
    Tavo::ErrorStatus getOffsetCurves(const KtDbCurve *curve, double distance,
                                      KtArray<void *> &curves) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus extend(KtDbCurve *curve, double value) const override;
    /// Extends the start (or end) to the point: the first (or last) vertex takes the new end
    /// point and its segment the new bulge. The polyline must be database-resident; its vertices
    /// open for write. eInvalidInput when the polyline cannot be extended, has no vertex or is
    /// not resident; the status of a vertex open that fails.
    Tavo::ErrorStatus extend(KtDbCurve *curve, bool extendStart,
                             const KtGePoint3d &point) const override;

    /// The angle from a to b (0 .. π) when a × b > 0, its negative otherwise.
    static double angleToCCW(const KtGeVector2d &a, const KtGeVector2d &b);
    /// The vector's length after normalising it; 0, the vector unchanged, when the length is
    /// not above the tolerance.
    static double normalizeGetLength(KtGeVector2d &vector, double tolerance);
    /// The iterator's current entity: opened for read by its id (erased ones not) with byId,
    /// which the caller closes; otherwise the entity object of a chain outside a database.
    static KtDbEntity *getVertex(KtDbObjectIterator *iterator, bool byId);
};
