// Facade of 3D polylines that carry a first-derivative vector per point.
#pragma once

#include "KtArray.h"
#include "KtGePoint3d.h"
#include "KtGePolyline3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3d;
class KtGeKnotVector;

/// Type id kAugPolyline3d. A polyline through points that also keeps, per point, the first
/// derivative of the curve it approximates and the tolerance of that approximation. Curve
/// behaviour is the polyline's; transformations move the points and leave the vectors as they
/// are. Indices are not checked: stay within the point or vector count.
class PVGEOMETRY_EXPORT KtGeAugPolyline3d : public KtGePolyline3d
{
public:
    /// No points, no vectors, tolerance the global point tolerance.
    KtGeAugPolyline3d();
    KtGeAugPolyline3d(const KtGeAugPolyline3d &source);
    /// The knots play no part; the points become the vertices.
    KtGeAugPolyline3d(const KtGeKnotVector &knots, const KtArray<KtGePoint3d> &points,
                      const KtArray<KtGeVector3d> &vectors);
    KtGeAugPolyline3d(const KtArray<KtGePoint3d> &points, const KtArray<KtGeVector3d> &vectors);
    /// The curve's samples from fromParam to toParam; no vectors, tolerance approxEps.
    KtGeAugPolyline3d(const KtGeCurve3d &curve, double fromParam, double toParam, double approxEps);
    KtGeAugPolyline3d &operator=(const KtGeAugPolyline3d &source);

    KtGePoint3d getPoint(int index) const;
    KtGeAugPolyline3d &setPoint(int index, const KtGePoint3d &point);
    void getPoints(KtArray<KtGePoint3d> &points) const;
    KtGeVector3d getVector(int index) const;
    KtGeAugPolyline3d &setVector(int index, const KtGeVector3d &vector);
    void getD1Vectors(KtArray<KtGeVector3d> &vectors) const;
    /// Second derivatives are not kept: the zero vector.
    KtGeVector3d getD2Vector(int index) const;
    /// Does nothing.
    KtGeAugPolyline3d &setD2Vector(int index, const KtGeVector3d &vector);
    /// Leaves vectors as it is.
    void getD2Vectors(KtArray<KtGeVector3d> &vectors) const;
    double approxTol() const;
    KtGeAugPolyline3d &setApproxTol(double tol);
};
