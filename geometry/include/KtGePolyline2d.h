// Facade of 2D polylines.
#pragma once

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "KtGeSplineEnt2d.h"
#include "PvGeometryExport.h"

class KtGeCurve2d;
class KtGeKnotVector;

/// Straight segments through an ordered list of vertices (z = 0 inside), parameterised by arc
/// length.
class PVGEOMETRY_EXPORT KtGePolyline2d : public KtGeSplineEnt2d
{
public:
    KtGePolyline2d();
    KtGePolyline2d(const KtGePolyline2d &source);
    explicit KtGePolyline2d(const KtArray<KtGePoint2d> &points);
    /// The knots play no part; the points become the vertices.
    KtGePolyline2d(const KtGeKnotVector &knots, const KtArray<KtGePoint2d> &points);
    /// Samples a bounded curve with approxEps; an unbounded one gives an empty polyline.
    KtGePolyline2d(const KtGeCurve2d &curve, double approxEps);

    int numFitPoints() const;
    /// The origin for a bad index.
    KtGePoint2d fitPointAt(int index) const;
    /// Lengths and interval are not rebuilt; a bad index is ignored.
    KtGePolyline2d &setFitPointAt(int index, const KtGePoint2d &point);

    KtGePolyline2d &operator=(const KtGePolyline2d &source);
};
