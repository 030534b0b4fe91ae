// Facade base of every parametric surface.
#pragma once

#include "KtArray.h"
#include "KtGeEntity3d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvGeometryExport.h"

class KtGeInterval;
class KtGePointOnSurface;

/// Maps a parameter pair (u, v) to a point. No state of its own; every operation forwards to the
/// implementation, so a default-constructed surface must be assigned before use.
class PVGEOMETRY_EXPORT KtGeSurface : public KtGeEntity3d
{
public:
    KtGeSurface();
    KtGeSurface(const KtGeSurface &source);
    KtGeSurface &operator=(const KtGeSurface &source);

    bool isOn(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    KtGePoint2d paramOf(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isOn(const KtGePoint3d &point, KtGePoint2d &param,
              const KtGeTol &tol = KtGeContext::gTol) const;
    KtGePoint3d closestPointTo(const KtGePoint3d &point,
                               const KtGeTol &tol = KtGeContext::gTol) const;
    /// Fills result through its implementation and returns it.
    KtGePointOnSurface &getClosestPointTo(const KtGePoint3d &point, KtGePointOnSurface &result,
                                          const KtGeTol &tol = KtGeContext::gTol) const;
    double distanceTo(const KtGePoint3d &point, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isNormalReversed() const;
    KtGeSurface &reverseNormal();
    void getEnvelope(KtGeInterval &intrvlU, KtGeInterval &intrvlV) const;
    bool isClosedInU(const KtGeTol &tol = KtGeContext::gTol) const;
    bool isClosedInV(const KtGeTol &tol = KtGeContext::gTol) const;
    KtGePoint3d evalPoint(const KtGePoint2d &param) const;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives) const;
    KtGePoint3d evalPoint(const KtGePoint2d &param, int numDeriv,
                          KtArray<KtGeVector3d> &derivatives, KtGeVector3d &normal) const;
};
