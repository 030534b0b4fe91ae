// Single-line text: grips, snaps, transforms, extents, audit and listing. First bodies that
// let everything link; the editing of the text replaces them.

#include "KtDbExtents.h"
#include "KtDbImpText.h"
#include "KtDbText.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"

Tavo::ErrorStatus KtDbImpText::getGripPoints(KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpText::moveGripPointsAt(const KtArray<int> &indices,
                                                const KtGeVector3d &offset)
{
    return KtDbEntityImp::moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbImpText::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    return KtDbEntityImp::getStretchPoints(stretchPoints);
}

Tavo::ErrorStatus KtDbImpText::moveStretchPointsAt(const KtArray<int> &indices,
                                                   const KtGeVector3d &offset)
{
    return KtDbEntityImp::moveStretchPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbImpText::getOsnapPoints(KtDb::OsnapMode, std::intptr_t, const KtGePoint3d &,
                                              const KtGePoint3d &, const KtGeMatrix3d &,
                                              KtArray<KtGePoint3d> &, KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbImpText::transformBy(const KtGeMatrix3d &xform)
{
    return transformBy(xform, false, false);
}

Tavo::ErrorStatus KtDbImpText::transformBy(const KtGeMatrix3d &, bool, bool)
{
    return Tavo::eNotImplementedYet;
}

void KtDbImpText::transformAnnotations(KtDbText *, const KtGeMatrix3d &, bool, bool) {}

void KtDbImpText::copyFromContextData(KtDbObject *, KtDbObjectContextData *,
                                      KtDbObjectContextData *)
{}

Tavo::ErrorStatus KtDbImpText::getGeomExtents(KtDbExtents &extents) const
{
    return KtDbEntityImp::getGeomExtents(extents);
}

Tavo::ErrorStatus KtDbImpText::intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                             KtDb::Intersect intType, int thisExtend,
                                             int otherExtend, const KtGePlane &projPlane,
                                             KtArray<KtGePoint3d> &points,
                                             std::intptr_t thisGsMarker,
                                             std::intptr_t otherGsMarker, bool projected) const
{
    return KtDbEntityImp::intersectWith(thisEntity, other, intType, thisExtend, otherExtend,
                                        projPlane, points, thisGsMarker, otherGsMarker, projected);
}

Tavo::ErrorStatus KtDbImpText::audit(KtDbAuditInfo *auditInfo)
{
    return KtDbEntityImp::audit(auditInfo);
}

void KtDbImpText::list() const
{
    KtDbEntityImp::list();
}
