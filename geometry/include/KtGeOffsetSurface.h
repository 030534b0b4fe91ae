// A surface moved along its normal by a fixed distance.
#pragma once

#include "KtGeSurface.h"
#include "PvGeometryExport.h"

/// Type id kOffsetSurface. The base surface is either borrowed (it must outlive this object) or a
/// private copy. Without a base surface every query answers a neutral value (the origin, false,
/// nothing written).
class PVGEOMETRY_EXPORT KtGeOffsetSurface : public KtGeSurface
{
public:
    /// No base surface, distance 0.
    KtGeOffsetSurface();
    /// With makeCopy the base is a private copy of baseSurface, otherwise baseSurface itself.
    KtGeOffsetSurface(KtGeSurface *baseSurface, double offsetDist, bool makeCopy = true);
    KtGeOffsetSurface(const KtGeOffsetSurface &source);
    KtGeOffsetSurface &operator=(const KtGeOffsetSurface &source);

    /// False whatever the base surface is.
    bool isPlane() const;
    bool isBoundedPlane() const;
    bool isSphere() const;
    bool isCylinder() const;
    bool isCone() const;
    bool isTorus() const;

    /// A new facade on a copy of the base surface, owned by the caller; null without a base.
    void getSurface(KtGeSurface *&surface) const;
    /// The facade the caller built this surface on when the base is borrowed; null when the
    /// base is a private copy or missing.
    void getConstructionSurface(KtGeSurface *&base) const;
    double offsetDist() const;

    /// A base surface owned before is deleted unless it is kept.
    KtGeOffsetSurface &set(KtGeSurface *baseSurface, double offsetDist, bool makeCopy = true);
};
