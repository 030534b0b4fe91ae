#pragma once

// Conversions between database entities and geometry-library curves.

#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbCurve;
class KtDbEntity;
class KtGeCurve3d;

/// Entities as geometry curves and back; all members are static and keep no state.
class PVDATABASE_EXPORT KtDbUtil
{
public:
    KtDbUtil() = delete;

    /// A new geometry curve of the entity (the caller's), or null for a kind without one. With
    /// exactClass only the listed classes themselves match, otherwise the first listed ancestor
    /// does. With extend a line or ray gives its unbounded line, an arc or ellipse its full
    /// form. Solids, traces, faces and text give closed loops, leaders the line through their
    /// grip points.
    static KtGeCurve3d *asKtGeCurve(const KtDbEntity *entity, bool extend, bool exactClass);
    /// A new, non-resident curve entity standing for the curve (the caller's), or null for a kind
    /// without one. The curve stays the caller's.
    static KtDbEntity *asDbCurve(const KtGeCurve3d *curve);
    /// Copies a 2D polyline (source) into a lightweight polyline (target). eInvalidInput when
    /// the classes are not exactly those; eNotApplicable when a vertex carries extended data and
    /// ignoreVertexXData is false. The target is untouched on failure.
    static Tavo::ErrorStatus lwPlineFrom2DPline(KtDbCurve *&target, KtDbCurve *&source,
                                                bool ignoreVertexXData);
    /// KtDbCurveToGe::curve3d of a curve entity; null for a null entity or one that is not a
    /// curve.
    static KtGeCurve3d *KtDbCurveToGe(const KtDbEntity *entity, bool splineAsNurbs);

private:
    /// The rows of the 2D and 3D polylines.
    static KtGeCurve3d *polylineAsKtGeCurve(const KtDbEntity *entity, bool exactClass);
    /// A 3D polyline through the fit points of a KtGePolyline3d; null for any other curve.
    static KtDbEntity *polylineAsDbCurve(const KtGeCurve3d *curve);
};
