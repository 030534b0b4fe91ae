// A 2D line through two points, kept in implicit form for quick interactive tests.
#pragma once

#include "KtGePoint2d.h"
#include "PvGeometryExport.h"

/// A plain value: the line dy*x - dx*y + (dx*y1 - dy*x1) = 0 through (x1, y1) and (x2, y2).
class PVGEOMETRY_EXPORT KtGeLine2dDesc
{
public:
    /// p1 and p2 each point to x, y.
    KtGeLine2dDesc(const double *p1, const double *p2);
    KtGeLine2dDesc(const KtGePoint2d &p1, const KtGePoint2d &p2);
    KtGeLine2dDesc(double x1, double y1, double x2, double y2);

    double deltaYI() const { return mDeltaY; }

    double deltaXI() const { return -mDeltaX; }

    double factorI() const { return mDeltaX * mY1 - mDeltaY * mX1; }

    /// Where the two infinite lines meet; false for (nearly) parallel lines.
    bool intersect(const KtGeLine2dDesc &other, KtGePoint2d &point) const;
    /// Nearest point on the segment between the two points.
    void nearPtOnLine(const KtGePoint2d &point, KtGePoint2d &result, double tolerance) const;
    /// Nearest point on the infinite line. A tolerance above the squared length gives the first
    /// point (the line is then taken as degenerate).
    void nearPt(const KtGePoint2d &point, KtGePoint2d &result, double tolerance) const;

private:
    double mDeltaY;
    double mDeltaX;
    double mX1;
    double mY1;
    double mX2;
    double mY2;
};
