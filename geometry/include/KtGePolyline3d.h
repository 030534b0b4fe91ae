// Facade of 3D polylines.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "KtGeSplineEnt3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3d;
class KtGeKnotVector;

/// Straight segments through an ordered list of vertices, parameterised by arc length.
class PVGEOMETRY_EXPORT KtGePolyline3d : public KtGeSplineEnt3d
{
public:
    KtGePolyline3d();
    KtGePolyline3d(const KtGePolyline3d &source);
    explicit KtGePolyline3d(const KtArray<KtGePoint3d> &points);
    /// The knots play no part; the points become the vertices.
    KtGePolyline3d(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &points);
    /// Samples a bounded curve with approxEps; an unbounded one gives an empty polyline.
    KtGePolyline3d(const KtGeCurve3d &curve, double approxEps);

    int numFitPoints() const;
    /// The origin for a bad index.
    KtGePoint3d fitPointAt(int index) const;
    /// Lengths and interval are not rebuilt; a bad index is ignored.
    KtGePolyline3d &setFitPointAt(int index, const KtGePoint3d &point);

    KtGePolyline3d &operator=(const KtGePolyline3d &source);
};
