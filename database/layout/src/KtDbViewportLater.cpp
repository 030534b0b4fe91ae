// Temporary bodies of the viewport's drawing, geometry, editing and version conversion, so that
// the class links until those land in their own files.

#include "KtDbViewportImp.h"

std::uint32_t KtDbViewportImp::setAttributes(KtGiDrawableTraits *traits)
{
    return KtDbEntityImp::setAttributes(traits);
}

bool KtDbViewportImp::worldDraw(KtGiWorldDraw *)
{
    return true;
}

Tavo::ErrorStatus KtDbViewportImp::getGeomExtents(KtDbExtents &extents) const
{
    return KtDbEntityImp::getGeomExtents(extents);
}

Tavo::ErrorStatus KtDbViewportImp::getOsnapPoints(KtDb::OsnapMode, std::intptr_t,
                                                  const KtGePoint3d &, const KtGePoint3d &,
                                                  const KtGeMatrix3d &,
                                                  KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbViewportImp::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                                 KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbViewportImp::moveGripPointsAt(const KtArray<int> &indices,
                                                    const KtGeVector3d &offset)
{
    return KtDbEntityImp::moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbViewportImp::intersectWith(const KtDbEntity *thisEntity,
                                                 const KtDbEntity *other, KtDb::Intersect intType,
                                                 int thisExtend, int otherExtend,
                                                 KtArray<KtGePoint3d> &points,
                                                 std::intptr_t thisGsMarker,
                                                 std::intptr_t otherGsMarker) const
{
    return KtDbEntityImp::intersectWith(thisEntity, other, intType, thisExtend, otherExtend, points,
                                        thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus KtDbViewportImp::intersectWith(
        const KtDbEntity *thisEntity, const KtDbEntity *other, KtDb::Intersect intType,
        int thisExtend, int otherExtend, const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
        std::intptr_t thisGsMarker, std::intptr_t otherGsMarker, bool projected) const
{
    return KtDbEntityImp::intersectWith(thisEntity, other, intType, thisExtend, otherExtend,
                                        projPlane, points, thisGsMarker, otherGsMarker, projected);
}

Tavo::ErrorStatus KtDbViewportImp::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eNotImplementedYet;
}

void KtDbViewportImp::erased(const KtDbObject *, bool) {}

void KtDbViewportImp::modified(const KtDbObject *) {}

void KtDbViewportImp::subObjModified(const KtDbObject *, const KtDbObject *) {}

Tavo::ErrorStatus KtDbViewportImp::audit(KtDbAuditInfo *auditInfo)
{
    return KtDbEntityImp::audit(auditInfo);
}

void KtDbViewportImp::list() const
{
    KtDbEntityImp::list();
}

Tavo::ErrorStatus KtDbViewportImp::composeForLoad(KtDbObject *object, int fileType,
                                                  KtDb::KtDbDwgVersion version)
{
    return KtDbEntityImp::composeForLoad(object, fileType, version);
}

Tavo::ErrorStatus KtDbViewportImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                    KtDbObject *&replaceObj,
                                                    KtDbObjectId &replaceId, bool &exchangeXData)
{
    return KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
}
