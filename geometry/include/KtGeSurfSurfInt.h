// The intersection of two surfaces.
#pragma once

#include "KtGeEntity3d.h"
#include "KtGeIntersectEnums.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "PvGeometryExport.h"

class KtGeCurve2d;
class KtGeCurve3d;
class KtGeSurface;

/// Type id kSurfSurfInt. Holds its two surfaces (shared, not copied: they must outlive the
/// object) and a tolerance. No intersection is computed here: there are never any results, and
/// the queries that fill out-parameters leave them, the error included, as they were.
class PVGEOMETRY_EXPORT KtGeSurfSurfInt : public KtGeEntity3d
{
public:
    /// No operands, the global tolerance.
    KtGeSurfSurfInt();
    KtGeSurfSurfInt(const KtGeSurface &surface1, const KtGeSurface &surface2,
                    const KtGeTol &tol = KtGeContext::gTol);
    KtGeSurfSurfInt(const KtGeSurfSurfInt &source);
    KtGeSurfSurfInt &operator=(const KtGeSurfSurfInt &source);

    /// The facade the operand is bound to; null when there is none.
    const KtGeSurface *surface1() const;
    const KtGeSurface *surface2() const;
    KtGeTol tolerance() const;

    /// 0.
    int numResults(KtGe::KtGeIntersectError &error) const;
    /// Null. A curve, were there one, comes in the facade it is bound to, else in a new facade
    /// that owns it and that the caller deletes.
    KtGeCurve3d *intCurve(int index, bool isExternal, KtGe::KtGeIntersectError &error) const;
    /// Null; a curve, were there one, comes as for intCurve.
    KtGeCurve2d *intParamCurve(int index, bool isExternal, bool isFirst,
                               KtGe::KtGeIntersectError &error) const;
    /// The origin.
    KtGePoint3d intPoint(int index, KtGe::KtGeIntersectError &error) const;
    void getIntPointParams(int index, KtGePoint2d &params1, KtGePoint2d &params2,
                           KtGe::KtGeIntersectError &error) const;
    void getIntConfigs(int index, KtGe::ssiConfig &surf1Left, KtGe::ssiConfig &surf1Right,
                       KtGe::ssiConfig &surf2Left, KtGe::ssiConfig &surf2Right,
                       KtGe::ssiType &intType, int &dim, KtGe::KtGeIntersectError &error) const;
    /// 0.
    int getDimension(int index, KtGe::KtGeIntersectError &error) const;
    /// 0 (transverse).
    KtGe::ssiType getType(int index, KtGe::KtGeIntersectError &error) const;

    KtGeSurfSurfInt &set(const KtGeSurface &surface1, const KtGeSurface &surface2,
                         const KtGeTol &tol = KtGeContext::gTol);
};
