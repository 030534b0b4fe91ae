// Geometry queries of a multileader: subentities, snaps, intersections, explode, extents.

#include "KtDbMLeaderImp.h"

Tavo::ErrorStatus KtDbMLeaderImp::getOsnapPoints(KtDb::OsnapMode, std::intptr_t,
                                                 const KtGePoint3d &, const KtGePoint3d &,
                                                 const KtGeMatrix3d &, KtArray<KtGePoint3d> &,
                                                 KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::intersectWith(const KtDbEntity *, KtDb::Intersect,
                                                const KtGePlane *, KtArray<KtGePoint3d> &,
                                                std::intptr_t, std::intptr_t) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::explode(KtArray<KtRxObject *> &entitySet) const
{
    return KtDbEntityImp::explode(entitySet);
}

void KtDbMLeaderImp::list() const
{
    KtDbEntityImp::list();
}

Tavo::ErrorStatus KtDbMLeaderImp::getGeomExtents(KtDbExtents &extents) const
{
    return KtDbEntityImp::getGeomExtents(extents);
}

Tavo::ErrorStatus KtDbMLeaderImp::getSubentPathsAtGsMarker(std::uint32_t, std::intptr_t,
                                                           const KtGePoint3d &,
                                                           const KtGeMatrix3d &, int &,
                                                           KtDbFullSubentPath *&, int,
                                                           KtDbObjectId *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::getGsMarkersAtSubentPath(const KtDbFullSubentPath &,
                                                           KtArray<std::intptr_t> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::deleteSubentPaths(const KtArray<KtDbFullSubentPath> &)
{
    return Tavo::eNotImplementedYet;
}

KtDbEntity *KtDbMLeaderImp::subentPtr(const KtDbFullSubentPath &) const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbMLeaderImp::getGripPointsAtSubentPath(const KtDbFullSubentPath &,
                                                            KtDbGripDataPtrArray &, double, int,
                                                            const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::moveGripPointsAtSubentPaths(const KtArray<KtDbFullSubentPath> &,
                                                              const KtDbVoidPtrArray &,
                                                              const KtGeVector3d &, int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbMLeaderImp::subErase(bool erasing)
{
    return KtDbEntityImp::subErase(erasing);
}

Tavo::ErrorStatus KtDbMLeaderImp::subClose()
{
    return KtDbEntityImp::subClose();
}

void KtDbMLeaderImp::objectClosed(KtDbObjectId objId)
{
    KtDbEntityImp::objectClosed(objId);
}

KtDbMText *KtDbMLeaderImp::mtext() const
{
    return nullptr;
}

int KtDbMLeaderImp::numLeaders() const
{
    return 0;
}

bool KtDbMLeaderImp::enableLanding() const
{
    return m_enableLanding;
}

double KtDbMLeaderImp::arrowSize() const
{
    return m_arrowSize;
}

Tavo::ErrorStatus KtDbMLeaderImp::removeLeaderLine(int, bool)
{
    return Tavo::eNotImplementedYet;
}
