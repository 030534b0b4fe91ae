// The region facade: its runtime class and its operations, forwarded to the implementation.

#include "KtDbRegion.h"

#include "KtDbRegionImp.h"
#include "KtDbSystemInternals.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGeVector2d.h"
#include "KtRxClass.h"
#include "PvModelerDraw.h"

namespace {
// Gives the region entity its runtime class and passes its work on to a KtDbRegionImp. The factory
// and the default constructor both yield a facade with a fresh implementation attached, and later
// calls look that object up again and hand its answer back unchanged. Creating regions from curves
// is the exception: it needs no existing region and goes to a modeler helper. Argument checks,
// access assertions and the handling of the modeler body therefore belong to the implementation,
// not here.
KtRxObject *makeKtDbRegion()
{
    return new KtDbRegion;
}
} // namespace

// Looks the implementation up anew on each use. The const_cast lets const methods use it too,
// which means the compiler no longer stops a const method from calling a modifying one. The
// static_cast is unchecked, so the attached object must really be a KtDbRegionImp.
#define PV_REGION_IMP                                                                              \
    static_cast<KtDbRegionImp *>(KtDbSystemInternals::getImpObject(const_cast<KtDbRegion *>(this)))

// The factory is handed over here so that a region can be created through its runtime class,
// without naming the C++ type. The class and DXF names are what files and lookups refer to, so
// they must stay stable.
KTRX_DEFINE_CLASS(KtDbRegion, KtDbEntity, L"AcDbRegion", L"AcDbEntity", 19, 0, 0, makeKtDbRegion,
                  L"REGION", L"VuzoduDED Classes")

KtDbRegion::KtDbRegion() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was built with a null internals pointer, so the implementation is attached here. It
    // receives this facade as its owner.
    KtDbSystemInternals::setImpObject(this, new KtDbRegionImp(this));
}

// Ignores its argument and attaches no implementation. Code that constructs a region this way has
// to attach one before calling a forwarding method.
KtDbRegion::KtDbRegion(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbRegion::~KtDbRegion() = default;

Tavo::ErrorStatus KtDbRegion::createFromCurves(const KtArray<KtDbEntity *> &curves,
                                               KtArray<KtDbEntity *> &regions)
{
    // The helper takes the output array first and the curves second, the reverse of this method's
    // own order.
    return pvSpaMakeRegionsByEnts(regions, curves, 0);
}

Tavo::ErrorStatus KtDbRegion::getClassID(GUID *classId) const
{
    return PV_REGION_IMP->getClassID(classId);
}

bool KtDbRegion::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_REGION_IMP->worldDraw(worldDraw);
}

void KtDbRegion::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    PV_REGION_IMP->viewportDraw(viewportDraw);
}

Tavo::ErrorStatus KtDbRegion::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                                       const KtGePoint3d &pickPoint,
                                                       const KtGeMatrix3d &viewXform, int &numPaths,
                                                       KtDbFullSubentPath *&subentPaths,
                                                       int numInserts,
                                                       KtDbObjectId *entAndInsertStack) const
{
    return PV_REGION_IMP->getSubentPathsAtGsMarker(type, gsMark, pickPoint, viewXform, numPaths,
                                                   subentPaths, numInserts, entAndInsertStack);
}

Tavo::ErrorStatus KtDbRegion::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                       KtArray<std::intptr_t> &gsMarkers) const
{
    return PV_REGION_IMP->getGsMarkersAtSubentPath(path, gsMarkers);
}

KtDbEntity *KtDbRegion::subentPtr(const KtDbFullSubentPath &path) const
{
    return PV_REGION_IMP->subentPtr(path);
}

Tavo::ErrorStatus KtDbRegion::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker,
                                            std::intptr_t otherGsMarker) const
{
    // The implementation is given the facade as well as the other entity, so both sides of the
    // intersection arrive as entities.
    return PV_REGION_IMP->intersectWith(this, other, intType, 0, 0, points, thisGsMarker,
                                        otherGsMarker);
}

Tavo::ErrorStatus KtDbRegion::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                            const KtGePlane &projPlane,
                                            KtArray<KtGePoint3d> &points,
                                            std::intptr_t thisGsMarker,
                                            std::intptr_t otherGsMarker) const
{
    // Differs from the overload above in passing the projection plane and a final true; keep the
    // two argument lists apart when changing either.
    return PV_REGION_IMP->intersectWith(this, other, intType, 0, 0, projPlane, points, thisGsMarker,
                                        otherGsMarker, true);
}

Tavo::ErrorStatus
KtDbRegion::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                           const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                           const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    return PV_REGION_IMP->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                         viewXform, snapPoints);
}

Tavo::ErrorStatus KtDbRegion::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                            KtArray<int> &osnapModes, KtArray<int> &geomIds) const
{
    return PV_REGION_IMP->getGripPoints(gripPoints, osnapModes, geomIds);
}

Tavo::ErrorStatus KtDbRegion::transformBy(const KtGeMatrix3d &xform)
{
    return PV_REGION_IMP->transformBy(xform);
}

Tavo::ErrorStatus KtDbRegion::getPerimeter(double &perimeter) const
{
    return PV_REGION_IMP->getPerimeter(perimeter);
}

Tavo::ErrorStatus KtDbRegion::getArea(double &area) const
{
    return PV_REGION_IMP->getArea(area);
}

void *KtDbRegion::body() const
{
    // Hands out the held pointer, not a copy. The region keeps it, so the caller must not delete
    // it, and a later setBody or booleanOper can replace it. Use cloneBody for a body that has to
    // outlive such changes.
    return PV_REGION_IMP->body();
}

Tavo::ErrorStatus KtDbRegion::getAreaProp(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                          const KtGeVector3d &yAxis, double &perimeter,
                                          double &area, KtGePoint2d &centroid, double momInertia[2],
                                          double &prodInertia, double prinMoments[2],
                                          KtGeVector2d prinAxes[2], double radiiGyration[2],
                                          KtGePoint2d &extentsLow, KtGePoint2d &extentsHigh) const
{
    // The origin must lie on the region's plane, and both axes must be unit vectors, perpendicular
    // to each other and lying in that plane. The array arguments need room for two elements each.
    return PV_REGION_IMP->getAreaProp(origin, xAxis, yAxis, perimeter, area, centroid, momInertia,
                                      prodInertia, prinMoments, prinAxes, radiiGyration, extentsLow,
                                      extentsHigh);
}

Tavo::ErrorStatus KtDbRegion::getPlane(KtGePlane &plane) const
{
    return PV_REGION_IMP->getPlane(plane);
}

bool KtDbRegion::isNull() const
{
    return PV_REGION_IMP->isNull();
}

Tavo::ErrorStatus KtDbRegion::getNormal(KtGeVector3d &normal) const
{
    return PV_REGION_IMP->getNormal(normal);
}

KtDbSubentId KtDbRegion::internalSubentId(void *modelerEntity) const
{
    // Goes from a modeler entity to a subentity id; internalSubentPtr goes the opposite way.
    return PV_REGION_IMP->internalSubentId(modelerEntity);
}

void *KtDbRegion::internalSubentPtr(const KtDbSubentId &id) const
{
    return PV_REGION_IMP->internalSubentPtr(id);
}

Tavo::ErrorStatus KtDbRegion::booleanOper(KtDb::BoolOperType operation, KtDbRegion *otherRegion)
{
    // The other region is passed as a facade and its implementation is looked up on the far side,
    // where a null pointer gives eInvalidInput. On success the result is stored in this region and
    // the other one gives up its body.
    return PV_REGION_IMP->booleanOper(operation, otherRegion);
}

Tavo::ErrorStatus KtDbRegion::setBody(const void *modelerBody)
{
    // The region keeps this very pointer on success, so the caller must no longer delete the body.
    // After eInvalidInput the body still belongs to the caller.
    return PV_REGION_IMP->setBody(modelerBody);
}

std::uint32_t KtDbRegion::numChanges() const
{
    return PV_REGION_IMP->numChanges();
}

void *KtDbRegion::cloneBody() const
{
    return PV_REGION_IMP->cloneBody();
}

#undef PV_REGION_IMP
