// A 2D circle as centre and radius, for quick interactive tests.
#pragma once

#include "KtArray.h"
#include "KtGePoint2d.h"
#include "PvGeometryExport.h"

/// A plain value; the default is centre (0, 0) and radius 0.
class PVGEOMETRY_EXPORT KtGeCircle2dDesc
{
public:
    KtGeCircle2dDesc() : mCenter(0.0, 0.0), mRadius(0.0) {}

    KtGeCircle2dDesc(const KtGePoint2d &center, double radius) : mCenter(center), mRadius(radius) {}

    /// Centres equal under the global tolerance and radii within 1e-10.
    bool operator==(const KtGeCircle2dDesc &other) const;

    bool operator!=(const KtGeCircle2dDesc &other) const { return !(*this == other); }

    const KtGePoint2d &center() const { return mCenter; }

    double radius() const { return mRadius; }

    /// Intersection points of the two circles (the array is cleared first); answers their number
    /// (0, 1 for a tangency, 2). The last argument is not used.
    int intersect(const KtGeCircle2dDesc &other, KtArray<KtGePoint2d> &points,
                  double unused = 0.0) const;

    /// Becomes the circle through the three points; false (descriptor unchanged) when there is
    /// none, for instance for collinear points.
    bool canConstruct(const KtGePoint2d &p1, const KtGePoint2d &p2, const KtGePoint2d &p3);

    KtGePoint2d mCenter;
    double mRadius;
};
