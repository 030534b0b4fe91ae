// Point reference evaluation: from a path and a snap type back to a point.

#include "KtDbPointRef.h"

KtDbOsnapPointRef::KtDbOsnapPointRef(OsnapType type, const KtDbFullSubentPath *idPath,
                                     const KtDbFullSubentPath *intIdPath, const KtGePoint3d *,
                                     KtDbPointRef *lastPointRef)
    : m_osnapType(type), m_lastPointRef(lastPointRef)
{
    if (intIdPath)
        m_intIdPath = *intIdPath;
    if (idPath)
        m_idPath = *idPath;
}

KtDbEntity *KtDbPointRef::subentPtr(const KtDbFullSubentPath &, bool &isCopy, bool &isReversedArc)
{
    isCopy = false;
    isReversedArc = false;
    return nullptr;
}

bool KtDbPointRef::calcTransform(const KtDbObjectIdArray &, KtGeMatrix3d &xform)
{
    xform.setToIdentity();
    return false;
}

KtGeMatrix3d KtDbPointRef::mswcsToPswcs(const KtDbViewport *)
{
    return KtGeMatrix3d::kIdentity;
}

KtGeMatrix3d KtDbPointRef::wcsToDcsMatrix(const KtDbViewport *)
{
    return KtGeMatrix3d::kIdentity;
}

Tavo::ErrorStatus KtDbOsnapPointRef::evalPoint(KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

KtGePoint3d KtDbOsnapPointRef::nearPoint() const
{
    return KtGePoint3d::kOrigin;
}

Tavo::ErrorStatus KtDbOsnapPointRef::evalPointGuts(OsnapType, const KtGePoint3d &,
                                                   const KtGePoint3d &, KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

double KtDbOsnapPointRef::findNearPointParam(const KtGePoint3d &) const
{
    return 0.0;
}

bool KtDbOsnapPointRef::getEllipseParams(double &, double &) const
{
    return false;
}

Tavo::ErrorStatus KtDbOsnapPointRef::getIntPoints(const KtDbEntity *, const KtDbEntity *,
                                                  KtDb::Intersect, KtArray<KtGePoint3d> &,
                                                  std::intptr_t, std::intptr_t) const
{
    return Tavo::eNotImplementedYet;
}
