// Common operations of 2D lines, rays and line segments.
#pragma once

#include "KtGeCurve2d.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "PvGeometryExport.h"

class KtGeLine2d;

/// Facade base of KtGeLine2d, KtGeLineSeg2d and KtGeRay2d; no data of its own. Runs on the 3D
/// implementation with z = 0.
class PVGEOMETRY_EXPORT KtGeLinearEnt2d : public KtGeCurve2d
{
public:
    KtGeLinearEnt2d();
    KtGeLinearEnt2d(const KtGeLinearEnt2d &source);
    KtGeLinearEnt2d &operator=(const KtGeLinearEnt2d &source);

    /// result is written only on success.
    bool intersectWith(const KtGeLinearEnt2d &other, KtGePoint2d &result,
                       const KtGeTol &tol = KtGeContext::gTol) const;
    /// Answers whether the entities share a stretch; overlapLine is set to null.
    bool overlap(const KtGeLinearEnt2d &other, KtGeLinearEnt2d *&overlapLine,
                 const KtGeTol &tol = KtGeContext::gTol) const;

    bool isParallelTo(const KtGeLinearEnt2d &other, const KtGeTol &tol = KtGeContext::gTol) const;
    bool isPerpendicularTo(const KtGeLinearEnt2d &other,
                           const KtGeTol &tol = KtGeContext::gTol) const;
    bool isColinearTo(const KtGeLinearEnt2d &other, const KtGeTol &tol = KtGeContext::gTol) const;

    /// The line through point perpendicular to this entity.
    void getPerpLine(const KtGePoint2d &point, KtGeLine2d &line) const;

    KtGePoint2d pointOnLine() const;
    KtGeVector2d direction() const;
    void getLine(KtGeLine2d &line) const;

protected:
    /// Binds and owns imp.
    explicit KtGeLinearEnt2d(KtGeImpEntity3d *imp);
};
