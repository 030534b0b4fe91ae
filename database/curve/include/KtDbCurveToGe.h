#pragma once

// Curve entities as curves of the geometry library.

#include "PvDatabaseExport.h"

class KtDb2dPolyline;
class KtDb3dPolyline;
class KtDbArc;
class KtDbCircle;
class KtDbCurve;
class KtDbEllipse;
class KtDbLine;
class KtDbPolyline;
class KtDbRay;
class KtDbSpline;
class KtDbXline;
class KtGeCircArc3d;
class KtGeCompositeCurve3d;
class KtGeCurve3d;
class KtGeEllipArc3d;
class KtGeLine3d;
class KtGeLineSeg3d;
class KtGeNurbCurve3d;
class KtGeRay3d;

/// The geometry curve equal to a curve entity. Every function answers a new curve that belongs
/// to the caller, or null when the kind or its data cannot be converted. The entity is only
/// read and must be open for read.
class PVDATABASE_EXPORT KtDbCurveToGe
{
public:
    KtDbCurveToGe() = delete;

    /// The unbounded line through the base point along the unit direction.
    static KtGeLine3d *line3d(const KtDbXline *xline);
    static KtGeRay3d *ray3d(const KtDbRay *ray);
    /// Parameter 0 at the start point, 1 at the end point.
    static KtGeLineSeg3d *lineSeg3d(const KtDbLine *line);
    /// The arc's angles measured from the X axis of its object coordinates.
    static KtGeCircArc3d *circArc3d(const KtDbArc *arc);
    /// The full circle.
    static KtGeCircArc3d *circArc3d(const KtDbCircle *circle);
    static KtGeEllipArc3d *ellipArc3d(const KtDbEllipse *ellipse);
    /// A copy of the spline's own NURBS curve.
    static KtGeNurbCurve3d *nurbCurve3d(const KtDbSpline *spline);
    /// Line segments and arcs in world coordinates; null below two vertices.
    static KtGeCompositeCurve3d *compositeCurve3d(const KtDbPolyline *polyline);
    static KtGeCompositeCurve3d *compositeCurve3d(const KtDb2dPolyline *polyline);
    static KtGeCompositeCurve3d *compositeCurve3d(const KtDb3dPolyline *polyline);
    /// The curve of the spline frame of a quadratic or cubic spline-fit polyline of at least
    /// three control vertices; null otherwise.
    static KtGeNurbCurve3d *nurbCurve3d(const KtDb2dPolyline *polyline);
    static KtGeNurbCurve3d *nurbCurve3d(const KtDb3dPolyline *polyline);
    /// Dispatch by the exact runtime class (a derived class gives null). With splineFit a
    /// spline-fit polyline gives the curve of its spline frame instead of its vertices.
    static KtGeCurve3d *curve3d(const KtDbCurve *curve, bool splineFit);

private:
    /// The dispatch rows of the 2D and 3D polylines.
    static KtGeCurve3d *polylineCurve3d(const KtDbCurve *curve, bool splineFit);
};
