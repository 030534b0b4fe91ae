// The intersection of a 3D curve with a surface.
#pragma once

#include "KtGeEntity3d.h"
#include "KtGeIntersectEnums.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvGeometryExport.h"

class KtGeCurve3d;
class KtGePointOnCurve3d;
class KtGePointOnSurface;
class KtGeSurface;

/// Type id kCurveSurfInt. Holds its operands (shared, not copied: they must outlive the object)
/// and a tolerance. No intersection is computed here: there are never any results, and the
/// queries that fill out-parameters leave them, the error included, as they were.
class PVGEOMETRY_EXPORT KtGeCurveSurfInt : public KtGeEntity3d
{
public:
    /// No operands, the global tolerance.
    KtGeCurveSurfInt();
    KtGeCurveSurfInt(const KtGeCurve3d &curve, const KtGeSurface &surface,
                     const KtGeTol &tol = KtGeContext::gTol);
    KtGeCurveSurfInt(const KtGeCurveSurfInt &source);
    KtGeCurveSurfInt &operator=(const KtGeCurveSurfInt &source);

    /// The facade the operand is bound to; null when there is none.
    const KtGeCurve3d *curve() const;
    const KtGeSurface *surface() const;
    KtGeTol tolerance() const;

    /// 0.
    int numIntPoints(KtGe::KtGeIntersectError &error) const;
    /// The origin.
    KtGePoint3d intPoint(int index, KtGe::KtGeIntersectError &error) const;
    void getIntParams(int index, double &curveParam, KtGePoint2d &surfaceParams,
                      KtGe::KtGeIntersectError &error) const;
    void getPointOnCurve(int index, KtGePointOnCurve3d &pointOnCurve,
                         KtGe::KtGeIntersectError &error) const;
    void getPointOnSurface(int index, KtGePointOnSurface &pointOnSurface,
                           KtGe::KtGeIntersectError &error) const;
    void getIntConfigs(int index, KtGe::csiConfig &lower, KtGe::csiConfig &higher,
                       bool &smoothCross, KtGe::KtGeIntersectError &error) const;

    KtGeCurveSurfInt &set(const KtGeCurve3d &curve, const KtGeSurface &surface,
                          const KtGeTol &tol = KtGeContext::gTol);
};
