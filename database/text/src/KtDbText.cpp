// The single-line text facade and its runtime class.

#include "KtDbText.h"

#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbText()
{
    return new KtDbText;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbText, KtDbEntity, L"AcDbText", L"AcDbEntity", 19, 0, 0, makeKtDbText, L"TEXT",
                  L"VuzoduDED Classes")

KtDbText::KtDbText() = default;

KtDbText::KtDbText(const KtGePoint3d &, const wchar_t *, KtDbObjectId, double, double) {}

KtDbText::KtDbText(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbText::~KtDbText() = default;

Tavo::ErrorStatus KtDbText::adjustAlignment(const KtDbDatabase *)
{
    return Tavo::eOk;
}

std::uint32_t KtDbText::setAttributes(KtGiDrawableTraits *traits)
{
    return KtDbEntity::setAttributes(traits);
}

Tavo::ErrorStatus KtDbText::getClassID(GUID *classId) const
{
    return KtDbEntity::getClassID(classId);
}

Tavo::ErrorStatus KtDbText::setField(const wchar_t *propName, KtDbField *field,
                                     KtDbObjectId &fieldId)
{
    return KtDbEntity::setField(propName, field, fieldId);
}

Tavo::ErrorStatus KtDbText::removeField(KtDbObjectId fieldId)
{
    return KtDbEntity::removeField(fieldId);
}

Tavo::ErrorStatus KtDbText::removeField(const wchar_t *propName, KtDbObjectId &returnId)
{
    return KtDbEntity::removeField(propName, returnId);
}

Tavo::ErrorStatus KtDbText::removeField(const wchar_t *propName)
{
    return KtDbEntity::removeField(propName);
}

bool KtDbText::isPlanar() const
{
    return true;
}

Tavo::ErrorStatus KtDbText::getPlane(KtGePlane &plane, KtDb::Planarity &planarity) const
{
    return KtDbEntity::getPlane(plane, planarity);
}

Tavo::ErrorStatus KtDbText::getGeomExtents(KtDbExtents &extents) const
{
    return KtDbEntity::getGeomExtents(extents);
}

Tavo::ErrorStatus KtDbText::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                          KtArray<int> &osnapModes, KtArray<int> &geomIds) const
{
    return KtDbEntity::getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbText::moveGripPointsAt(const KtArray<int> &indices,
                                             const KtGeVector3d &offset)
{
    return KtDbEntity::moveGripPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbText::getStretchPoints(KtArray<KtGePoint3d> &stretchPoints) const
{
    return KtDbEntity::getStretchPoints(stretchPoints);
}

Tavo::ErrorStatus KtDbText::moveStretchPointsAt(const KtArray<int> &indices,
                                                const KtGeVector3d &offset)
{
    return KtDbEntity::moveStretchPointsAt(indices, offset);
}

Tavo::ErrorStatus KtDbText::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                           const KtGePoint3d &pickPoint,
                                           const KtGePoint3d &lastPoint,
                                           const KtGeMatrix3d &viewXform,
                                           KtArray<KtGePoint3d> &snapPoints) const
{
    return KtDbEntity::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                      snapPoints);
}

Tavo::ErrorStatus KtDbText::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                           const KtGePoint3d &pickPoint,
                                           const KtGePoint3d &lastPoint,
                                           const KtGeMatrix3d &viewXform,
                                           KtArray<KtGePoint3d> &snapPoints,
                                           KtArray<int> &geomIds) const
{
    return KtDbEntity::getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint, viewXform,
                                      snapPoints, geomIds);
}

Tavo::ErrorStatus KtDbText::transformBy(const KtGeMatrix3d &xform)
{
    return KtDbEntity::transformBy(xform);
}

Tavo::ErrorStatus KtDbText::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                          KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                          std::intptr_t otherGsMarker) const
{
    return KtDbEntity::intersectWith(other, intType, points, thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus KtDbText::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                          const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                          std::intptr_t thisGsMarker,
                                          std::intptr_t otherGsMarker) const
{
    return KtDbEntity::intersectWith(other, intType, projPlane, points, thisGsMarker,
                                     otherGsMarker);
}

void KtDbText::list() const
{
    KtDbEntity::list();
}

bool KtDbText::worldDraw(KtGiWorldDraw *worldDraw)
{
    return KtDbEntity::worldDraw(worldDraw);
}

void KtDbText::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    KtDbEntity::viewportDraw(viewportDraw);
}
