// Operations of the lightweight polyline that have no body yet: each answers
// eNotImplementedYet or a neutral value, and the filers file only the entity's own fields.

#include "KtDb2dPolyline.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

// Conversion with the 2D polyline.

Tavo::ErrorStatus KtDbPolylineImp::convertFrom(KtDbEntity *&, bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::convertTo(KtDb2dPolyline *&, bool) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::convert(KtDbPolyline *, KtDb2dPolyline *, bool)
{
    return Tavo::eNotImplementedYet;
}

// Offsets, split, extend and area.

Tavo::ErrorStatus KtDbPolylineImp::getOffsetCurves(double, KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &, double,
                                                                   KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::getSplitCurves(const KtArray<double> &, KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::getSplitCurves(const KtArray<KtGePoint3d> &,
                                                  KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::extend(double)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::extend(bool, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::getArea(double &) const
{
    return Tavo::eNotImplementedYet;
}

bool ReverseLwPoly(KtDbPolyline *)
{
    return false;
}

bool getSubLwPolyline(const KtDbPolyline *, double, double, KtDbPolyline *&)
{
    return false;
}

// Snaps, intersections and subentities.

Tavo::ErrorStatus KtDbPolylineImp::getOsnapPoints(KtDb::OsnapMode, std::intptr_t,
                                                  const KtGePoint3d &, const KtGePoint3d &,
                                                  const KtGeMatrix3d &,
                                                  KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::intersectWith(const KtDbEntity *, const KtDbEntity *,
                                                 KtDb::Intersect, int, int, KtArray<KtGePoint3d> &,
                                                 std::intptr_t, std::intptr_t) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::intersectWith(const KtDbEntity *, const KtDbEntity *,
                                                 KtDb::Intersect, int, int, const KtGePlane &,
                                                 KtArray<KtGePoint3d> &, std::intptr_t,
                                                 std::intptr_t, bool) const
{
    return Tavo::eNotImplementedYet;
}

KtDbEntity *KtDbPolylineImp::subentPtr(const KtDbFullSubentPath &) const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbPolylineImp::getSubentPathsAtGsMarker(std::uint32_t, std::intptr_t,
                                                            const KtGePoint3d &,
                                                            const KtGeMatrix3d &, int &numPaths,
                                                            KtDbFullSubentPath *&subentPaths, int,
                                                            KtDbObjectId *) const
{
    numPaths = 0;
    subentPaths = nullptr;
    return Tavo::eNotImplementedYet;
}

// Explode, drawing, audit and listing.

Tavo::ErrorStatus KtDbPolylineImp::explode(KtArray<KtRxObject *> &) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbPolylineImp::worldDraw(KtGiWorldDraw *)
{
    return true;
}

void KtDbPolylineImp::viewportDraw(KtGiViewportDraw *) {}

void KtDbPolylineImp::saveAs(KtGiWorldDraw *, int) {}

Tavo::ErrorStatus KtDbPolylineImp::audit(KtDbAuditInfo *auditInfo)
{
    return KtDbCurveImp::audit(auditInfo);
}

void KtDbPolylineImp::list() const
{
    KtDbCurveImp::list();
}

Tavo::ErrorStatus KtDbPolylineImp::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    return KtDbCurveImp::applyPartialUndo(undoFiler, classObj);
}
