// Facade of 2D offset curves.
#pragma once

#include "KtGeCurve2d.h"
#include "KtGeMatrix2d.h"
#include "PvGeometryExport.h"

/// The curve at a signed distance from a base curve; a positive distance lies to the left of
/// the direction of travel. The offset keeps its own copy of the base curve.
class PVGEOMETRY_EXPORT KtGeOffsetCurve2d : public KtGeCurve2d
{
public:
    KtGeOffsetCurve2d(const KtGeCurve2d &baseCurve, double offsetDistance);
    KtGeOffsetCurve2d(const KtGeOffsetCurve2d &source);

    /// The offset's copy of the base curve, valid while the offset keeps it; null without one.
    const KtGeCurve2d *curve() const;
    double offsetDistance() const;
    bool paramDirection() const;
    KtGeMatrix2d transformation() const;
    /// Keeps a copy of baseCurve; the interval stays.
    KtGeOffsetCurve2d &setCurve(const KtGeCurve2d &baseCurve);
    KtGeOffsetCurve2d &setOffsetDistance(double offsetDistance);

    KtGeOffsetCurve2d &operator=(const KtGeOffsetCurve2d &source);
};
