// The region facade: its runtime class and its operations.

#include "KtDbRegion.h"

#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDbRegion()
{
    return new KtDbRegion;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbRegion, KtDbEntity, L"AcDbRegion", L"AcDbEntity", 19, 0, 0, makeKtDbRegion,
                  L"REGION", L"VuzoduDED Classes")

KtDbRegion::KtDbRegion() = default;

KtDbRegion::KtDbRegion(KtDbSystemInternals *) {}

KtDbRegion::~KtDbRegion() = default;

Tavo::ErrorStatus KtDbRegion::createFromCurves(const KtArray<KtDbEntity *> &,
                                               KtArray<KtDbEntity *> &)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDbRegion::getClassID(GUID *classId) const
{
    return KtDbEntity::getClassID(classId);
}

bool KtDbRegion::worldDraw(KtGiWorldDraw *worldDraw)
{
    return KtDbEntity::worldDraw(worldDraw);
}

void KtDbRegion::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    KtDbEntity::viewportDraw(viewportDraw);
}

Tavo::ErrorStatus KtDbRegion::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                                       const KtGePoint3d &pickPoint,
                                                       const KtGeMatrix3d &viewXform, int &numPaths,
                                                       KtDbFullSubentPath *&subentPaths,
                                                       int numInserts,
                                                       KtDbObjectId *entAndInsertStack) const
{
    return KtDbEntity::getSubentPathsAtGsMarker(type, gsMark, pickPoint, viewXform, numPaths,
                                                subentPaths, numInserts, entAndInsertStack);
}

Tavo::ErrorStatus KtDbRegion::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                       KtArray<std::intptr_t> &gsMarkers) const
{
    return KtDbEntity::getGsMarkersAtSubentPath(path, gsMarkers);
}

KtDbEntity *KtDbRegion::subentPtr(const KtDbFullSubentPath &) const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbRegion::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker,
                                            std::intptr_t otherGsMarker) const
{
    return KtDbEntity::intersectWith(other, intType, points, thisGsMarker, otherGsMarker);
}

Tavo::ErrorStatus KtDbRegion::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            const KtGePlane &projPlane,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker,
                                            std::intptr_t otherGsMarker) const
{
    return KtDbEntity::intersectWith(other, intType, projPlane, points, thisGsMarker,
                                     otherGsMarker);
}

Tavo::ErrorStatus KtDbRegion::getOsnapPoints(KtDb::OsnapMode, std::intptr_t, const KtGePoint3d &,
                                             const KtGePoint3d &, const KtGeMatrix3d &,
                                             KtArray<KtGePoint3d> &) const
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRegion::getGripPoints(KtArray<KtGePoint3d> &, KtArray<int> &,
                                            KtArray<int> &) const
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDbRegion::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eGeneralModelingFailure;
}

Tavo::ErrorStatus KtDbRegion::getPerimeter(double &perimeter) const
{
    perimeter = 0.0;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbRegion::getArea(double &area) const
{
    area = 0.0;
    return Tavo::eOk;
}

void *KtDbRegion::body() const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbRegion::getAreaProp(const KtGePoint3d &, const KtGeVector3d &,
                                          const KtGeVector3d &, double &, double &, KtGePoint2d &,
                                          double[2], double &, double[2], KtGeVector2d[2],
                                          double[2], KtGePoint2d &, KtGePoint2d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRegion::getPlane(KtGePlane &) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbRegion::isNull() const
{
    return true;
}

Tavo::ErrorStatus KtDbRegion::getNormal(KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

KtDbSubentId KtDbRegion::internalSubentId(void *) const
{
    return KtDbSubentId();
}

void *KtDbRegion::internalSubentPtr(const KtDbSubentId &) const
{
    return nullptr;
}

Tavo::ErrorStatus KtDbRegion::booleanOper(KtDb::BoolOperType, KtDbRegion *)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbRegion::setBody(const void *)
{
    return Tavo::eInvalidInput;
}

std::uint32_t KtDbRegion::numChanges() const
{
    return 0;
}

void *KtDbRegion::cloneBody() const
{
    return nullptr;
}
