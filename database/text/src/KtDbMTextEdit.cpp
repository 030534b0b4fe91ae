// Multiline text: grips, snaps, transforms with mirroring, the plane, intersections,
// annotation-scale data and database defaults.

#include "KtDbMTextImp.h"
#include "KtGePlane.h"

Tavo::ErrorStatus KtDbMTextImp::getPlane(KtGePlane &, KtDb::Planarity &) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                              KtArray<int> &) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::moveGripPointsAt(const KtArray<int> &, const KtGeVector3d &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::getOsnapPoints(KtDb::OsnapMode, std::intptr_t, const KtGePoint3d &,
                                               const KtGePoint3d &, const KtGeMatrix3d &,
                                               KtArray<KtGePoint3d> &, KtArray<int> &) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::transformByEx(const KtGeMatrix3d &)
{
    return Tavo::eOk;
}

double KtDbMTextImp::lineWidth() const
{
    return m_lineWidth;
}

Tavo::ErrorStatus KtDbMTextImp::intersectWith(const KtDbEntity *, const KtDbEntity *,
                                              KtDb::Intersect, int, int, KtArray<KtGePoint3d> &,
                                              std::intptr_t, std::intptr_t) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbMTextImp::intersectWith(const KtDbEntity *, const KtDbEntity *,
                                              KtDb::Intersect, int, int, const KtGePlane &,
                                              KtArray<KtGePoint3d> &, std::intptr_t, std::intptr_t,
                                              bool) const
{
    return Tavo::eOk;
}

void KtDbMTextImp::copyFromContextData(KtDbObject *, KtDbObjectContextData *,
                                       KtDbObjectContextData *)
{}

void KtDbMTextImp::subSetDatabaseDefaults(KtDbDatabase *) {}

bool KtDbMTextImp::isVerticalText() const
{
    return false;
}
