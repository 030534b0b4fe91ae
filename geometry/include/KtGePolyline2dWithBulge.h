// A 2D chain of straight and circular-arc segments given by vertices and bulges.
#pragma once

#include "KtArray.h"
#include "KtGeInterval.h"
#include "KtGePoint2d.h"
#include "KtGeSplineEnt2d.h"
#include "PvGeometryExport.h"

class KtGeMatrix2d;
class KtGeMatrix3d;

/// Vertices, one bulge per segment (tan of a quarter of the included angle, positive
/// counter-clockwise) and a closed flag, all public: the database code fills them directly.
/// The parameter is the arc length from vertex 0. The polyline implementation underneath only
/// serves the generic facade operations; this class computes on its own arrays.
class PVGEOMETRY_EXPORT KtGePolyline2dWithBulge : public KtGeSplineEnt2d
{
public:
    KtGePolyline2dWithBulge();
    explicit KtGePolyline2dWithBulge(const KtArray<KtGePoint2d> &points);
    KtGePolyline2dWithBulge(const KtGePolyline2dWithBulge &source);
    KtGePolyline2dWithBulge &operator=(const KtGePolyline2dWithBulge &source);

    /// Any bulge of magnitude above 1e-10.
    bool hasBulges() const;
    /// [0, total length].
    void getInterval(KtGeInterval &range) const;
    /// The point at arc length t; throws L"eInvalidInput" (const wchar_t*) outside the chain.
    KtGePoint2d evalPoint(double t) const;
    /// The arc length of a point on the chain; throws L"eInvalidInput" for a point off it.
    double paramOf(const KtGePoint2d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    /// Appends samples of [from, to] (the whole chain when from equals to); the point shared by
    /// two consecutive segments comes out twice.
    void getSamplePoints(double from, double to, double approxEps, KtArray<KtGePoint2d> &pointArray,
                         KtArray<double> &paramArray) const;
    bool hasStartPoint(KtGePoint2d &point) const;
    bool hasEndPoint(KtGePoint2d &point) const;
    void updateLengths();
    /// Transforms the vertices; a mirroring matrix also negates the bulges.
    KtGePolyline2dWithBulge &transformBy(const KtGeMatrix2d &xform);
    /// The XY part of the matrix, applied as the 2D form.
    KtGePolyline2dWithBulge &transformBy(const KtGeMatrix3d &xform);

    KtArray<double> mBulges;
    KtArray<KtGePoint2d> mVertices;
    bool mClosed;
};
