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

Tavo::ErrorStatus KtDbPolylineImp::getOffsetCurves(double, KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbPolylineImp::getOffsetCurvesGivenPlaneNormal(const KtGeVector3d &, double,
                                                                   KtArray<void *> &) const
{
    return Tavo::eNotImplementedYet;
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

void KtDbPolylineImp::saveAs(KtGiWorldDraw *, int) {}

Tavo::ErrorStatus KtDbPolylineImp::applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj)
{
    return KtDbCurveImp::applyPartialUndo(undoFiler, classObj);
}
