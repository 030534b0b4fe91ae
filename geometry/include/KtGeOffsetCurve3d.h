// Facade of 3D offset curves.
#pragma once

#include "KtGeCurve3d.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

/// The curve at a signed distance from a base curve, measured along normal × tangent. The
/// offset keeps its own copy of the base curve.
class PVGEOMETRY_EXPORT KtGeOffsetCurve3d : public KtGeCurve3d
{
public:
    KtGeOffsetCurve3d(const KtGeCurve3d &baseCurve, const KtGeVector3d &planeNormal,
                      double offsetDistance);
    KtGeOffsetCurve3d(const KtGeOffsetCurve3d &source);

    /// The offset's copy of the base curve, valid while the offset keeps it; null without one.
    const KtGeCurve3d *curve() const;
    KtGeVector3d normal() const;
    double offsetDistance() const;
    bool paramDirection() const;
    KtGeMatrix3d transformation() const;
    /// Keeps a copy of baseCurve; the interval stays.
    KtGeOffsetCurve3d &setCurve(const KtGeCurve3d &baseCurve);
    /// Stored as given, not made unit.
    KtGeOffsetCurve3d &setNormal(const KtGeVector3d &planeNormal);
    KtGeOffsetCurve3d &setOffsetDistance(double offsetDistance);

    KtGeOffsetCurve3d &operator=(const KtGeOffsetCurve3d &source);
};
