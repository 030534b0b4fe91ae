// Grips, object snaps, extents and intersections of block references.

#include "KtDbBlockReference.h"
#include "KtDbBlockReferenceImp.h"
#include "KtDbExtents.h"

std::vector<KtDbObjectId> &KtDbBlockReferenceImp::nestedRecordPath(NestedWalk walk)
{
    thread_local std::vector<KtDbObjectId> paths[4];
    return paths[static_cast<int>(walk)];
}

Tavo::ErrorStatus KtDbBlockReference::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                                    KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlockReference::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                                    const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlockReference::moveGripPointsAt(const KtArray<int> &, const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlockReference::getOsnapPoints(KtDb::OsnapMode, std::intptr_t,
                                                     const KtGePoint3d &, const KtGePoint3d &,
                                                     const KtGeMatrix3d &, KtArray<KtGePoint3d> &,
                                                     KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlockReference::getOsnapPoints(KtDb::OsnapMode, std::intptr_t,
                                                     const KtGePoint3d &, const KtGePoint3d &,
                                                     const KtGeMatrix3d &,
                                                     KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbBlockReference::geomExtentsBestFit(KtDbExtents &extents,
                                                         const KtGeMatrix3d &) const
{
    return getGeomExtents(extents);
}

void getSubEntGripPoints(const KtDbBlockReference *, KtArray<KtGePoint3d> &, KtDbDatabase *) {}

Tavo::ErrorStatus KtDbBlockReferenceImp::getGeomExtents(KtDbExtents &extents) const
{
    return KtDbEntityImp::getGeomExtents(extents);
}

Tavo::ErrorStatus KtDbBlockReferenceImp::intersectWith(const KtDbEntity *, const KtDbEntity *,
                                                       KtDb::Intersect, int, int,
                                                       KtArray<KtGePoint3d> &, std::intptr_t,
                                                       std::intptr_t) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbBlockReferenceImp::intersectWith(const KtDbEntity *, const KtDbEntity *,
                                                       KtDb::Intersect, int, int, const KtGePlane &,
                                                       KtArray<KtGePoint3d> &, std::intptr_t,
                                                       std::intptr_t, bool) const
{
    return Tavo::eOk;
}
