// The 3D solid facade: every operation goes to the implementation object.

#include "KtDb3dSolid.h"

#include "KtDb3dSolidImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"

namespace {
KtRxObject *makeKtDb3dSolid()
{
    return new KtDb3dSolid;
}

const KtDb3dSolidImp *solidImpOf(const KtDb3dSolid *solid)
{
    return static_cast<const KtDb3dSolidImp *>(KtDbSystemInternals::getImpObject(solid));
}

KtDb3dSolidImp *solidImpOf(KtDb3dSolid *solid)
{
    return static_cast<KtDb3dSolidImp *>(KtDbSystemInternals::getImpObject(solid));
}
} // namespace

KTRX_DEFINE_CLASS(KtDb3dSolid, KtDbEntity, L"AcDb3dSolid", L"AcDbEntity", 19, 0, 0, makeKtDb3dSolid,
                  L"3DSOLID", L"VuzoduDED Classes")

KtDb3dSolid::KtDb3dSolid() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDb3dSolidImp(this));
}

KtDb3dSolid::KtDb3dSolid(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDb3dSolid::~KtDb3dSolid() = default;

Tavo::ErrorStatus KtDb3dSolid::getClassID(GUID *classId) const
{
    return solidImpOf(this)->getClassID(classId);
}

bool KtDb3dSolid::worldDraw(KtGiWorldDraw *worldDraw)
{
    return solidImpOf(this)->worldDraw(worldDraw);
}

void KtDb3dSolid::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    solidImpOf(this)->viewportDraw(viewportDraw);
}

Tavo::ErrorStatus
KtDb3dSolid::getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                      const KtGePoint3d &pickPoint, const KtGeMatrix3d &viewXform,
                                      int &numPaths, KtDbFullSubentPath *&subentPaths,
                                      int numInserts, KtDbObjectId *entAndInsertStack) const
{
    return solidImpOf(this)->getSubentPathsAtGsMarker(type, gsMark, pickPoint, viewXform, numPaths,
                                                      subentPaths, numInserts, entAndInsertStack);
}

Tavo::ErrorStatus KtDb3dSolid::getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                        KtArray<std::intptr_t> &gsMarkers) const
{
    return solidImpOf(this)->getGsMarkersAtSubentPath(path, gsMarkers);
}

KtDbEntity *KtDb3dSolid::subentPtr(const KtDbFullSubentPath &path) const
{
    return solidImpOf(this)->subentPtr(path);
}

void KtDb3dSolid::list() const
{
    solidImpOf(this)->list();
}

bool KtDb3dSolid::isNull() const
{
    return solidImpOf(this)->isNull();
}

std::uint32_t KtDb3dSolid::numChanges() const
{
    return solidImpOf(this)->numChanges();
}

KtDbSubentId KtDb3dSolid::internalSubentId(void *modelerEntity) const
{
    return solidImpOf(this)->internalSubentId(modelerEntity);
}

void *KtDb3dSolid::internalSubentPtr(const KtDbSubentId &id) const
{
    return solidImpOf(this)->internalSubentPtr(id);
}

Tavo::ErrorStatus KtDb3dSolid::createBox(double xLen, double yLen, double zLen)
{
    return solidImpOf(this)->createBox(xLen, yLen, zLen);
}

Tavo::ErrorStatus KtDb3dSolid::createFrustum(double height, double xRadius, double yRadius,
                                             double topXRadius)
{
    return solidImpOf(this)->createFrustum(height, xRadius, yRadius, topXRadius);
}

Tavo::ErrorStatus KtDb3dSolid::createSphere(double radius)
{
    return solidImpOf(this)->createSphere(radius);
}

Tavo::ErrorStatus KtDb3dSolid::createTorus(double majorRadius, double minorRadius)
{
    return solidImpOf(this)->createTorus(majorRadius, minorRadius);
}

Tavo::ErrorStatus KtDb3dSolid::createPyramid(double height, int sides, double radius,
                                             double topRadius)
{
    return solidImpOf(this)->createPyramid(height, sides, radius, topRadius);
}

Tavo::ErrorStatus KtDb3dSolid::createWedge(double xLen, double yLen, double zLen)
{
    return solidImpOf(this)->createWedge(xLen, yLen, zLen);
}

Tavo::ErrorStatus KtDb3dSolid::extrude(const KtDbRegion *region, double height, double taperAngle)
{
    return solidImpOf(this)->extrude(region, height, taperAngle);
}

Tavo::ErrorStatus KtDb3dSolid::extrudeAlongPath(const KtDbRegion *region, const KtDbCurve *path,
                                                double taperAngle)
{
    return solidImpOf(this)->extrudeAlongPath(region, path, taperAngle);
}

Tavo::ErrorStatus KtDb3dSolid::sweep(short option, const KtDbEntity *profile, const KtDbCurve *path,
                                     int unused, const KtGePoint3d &pointA,
                                     const KtGePoint3d &pointB, const KtGeMatrix3d &matrix,
                                     double valueA, double valueB)
{
    return solidImpOf(this)->sweep(option, profile, path, unused, pointA, pointB, matrix, valueA,
                                   valueB);
}

Tavo::ErrorStatus KtDb3dSolid::loft(int option, const KtArray<KtDbEntity *> &crossSections,
                                    const KtArray<KtDbEntity *> &guides, const KtDbEntity *path,
                                    const void *loftData, int flags)
{
    return solidImpOf(this)->loft(option, crossSections, guides, path, loftData, flags);
}

Tavo::ErrorStatus KtDb3dSolid::revolve(const KtDbRegion *region, const KtGePoint3d &axisPoint,
                                       const KtGeVector3d &axisDir, double angle)
{
    return solidImpOf(this)->revolve(region, axisPoint, axisDir, angle);
}

Tavo::ErrorStatus KtDb3dSolid::createRevolvedSolid(KtDbEntity *revolveEntity,
                                                   const KtGePoint3d &axisPoint,
                                                   const KtGeVector3d &axisDir, double revolveAngle,
                                                   double startAngle,
                                                   KtDbRevolveOptions &revolveOptions)
{
    return solidImpOf(this)->createRevolvedSolid(revolveEntity, axisPoint, axisDir, revolveAngle,
                                                 startAngle, revolveOptions);
}

Tavo::ErrorStatus KtDb3dSolid::createRevolvedSolid(KtDbEntity *revolveEntity,
                                                   const KtDbSubentId &faceSubentId,
                                                   const KtGePoint3d &axisPoint,
                                                   const KtGeVector3d &axisDir, double revolveAngle,
                                                   double startAngle,
                                                   KtDbRevolveOptions &revolveOptions)
{
    return solidImpOf(this)->createRevolvedSolid(revolveEntity, faceSubentId, axisPoint, axisDir,
                                                 revolveAngle, startAngle, revolveOptions);
}

Tavo::ErrorStatus KtDb3dSolid::createSweptSolid(KtDbEntity *sweepEntity, KtDbEntity *pathEntity,
                                                KtDbSweepOptions &sweepOptions)
{
    return solidImpOf(this)->createSweptSolid(sweepEntity, pathEntity, sweepOptions);
}

Tavo::ErrorStatus KtDb3dSolid::createSweptSolid(KtDbEntity *sweepEntity,
                                                const KtDbSubentId &faceSubentId,
                                                KtDbEntity *pathEntity,
                                                KtDbSweepOptions &sweepOptions)
{
    return solidImpOf(this)->createSweptSolid(sweepEntity, faceSubentId, pathEntity, sweepOptions);
}

Tavo::ErrorStatus KtDb3dSolid::createExtrudedSolid(KtDbEntity *sweepEntity,
                                                   const KtGeVector3d &direction,
                                                   KtDbSweepOptions &sweepOptions)
{
    return solidImpOf(this)->createExtrudedSolid(sweepEntity, direction, sweepOptions);
}

Tavo::ErrorStatus KtDb3dSolid::createExtrudedSolid(KtDbEntity *sweepEntity,
                                                   const KtDbSubentId &faceSubentId,
                                                   const KtGeVector3d &direction,
                                                   KtDbSweepOptions &sweepOptions)
{
    return solidImpOf(this)->createExtrudedSolid(sweepEntity, faceSubentId, direction,
                                                 sweepOptions);
}

Tavo::ErrorStatus KtDb3dSolid::createExtrudedSolid(KtDbEntity *sweepEntity,
                                                   const KtDbSubentId &faceSubentId, double height,
                                                   KtDbSweepOptions &sweepOptions)
{
    return solidImpOf(this)->createExtrudedSolid(sweepEntity, faceSubentId, height, sweepOptions);
}

Tavo::ErrorStatus KtDb3dSolid::createLoftedSolid(KtArray<KtDbEntity *> &crossSections,
                                                 KtArray<KtDbEntity *> &guides,
                                                 KtDbEntity *pathCurve,
                                                 KtDbLoftOptions &loftOptions)
{
    return solidImpOf(this)->createLoftedSolid(crossSections, guides, pathCurve, loftOptions);
}

Tavo::ErrorStatus KtDb3dSolid::getArea(double &area) const
{
    return solidImpOf(this)->getArea(area);
}

void *KtDb3dSolid::body() const
{
    return solidImpOf(this)->body();
}

Tavo::ErrorStatus KtDb3dSolid::checkInterference(const KtDb3dSolid *otherSolid, bool createNewSolid,
                                                 bool &solidsInterfere,
                                                 KtDb3dSolid *&commonVolumeSolid) const
{
    return solidImpOf(this)->checkInterference(otherSolid, createNewSolid, solidsInterfere,
                                               commonVolumeSolid);
}

Tavo::ErrorStatus KtDb3dSolid::getMassProp(double &volume, KtGePoint3d &centroid,
                                           double momInertia[3], double prodInertia[3],
                                           double prinMoments[3], KtGeVector3d prinAxes[3],
                                           double radiiGyration[3], KtDbExtents &extents) const
{
    return solidImpOf(this)->getMassProp(volume, centroid, momInertia, prodInertia, prinMoments,
                                         prinAxes, radiiGyration, extents);
}

Tavo::ErrorStatus KtDb3dSolid::getSection(const KtGePlane &plane, KtDbRegion *&sectionRegion) const
{
    return solidImpOf(this)->getSection(plane, sectionRegion);
}

Tavo::ErrorStatus KtDb3dSolid::stlOut(const wchar_t *fileName, bool asciiFormat) const
{
    return solidImpOf(this)->stlOut(fileName, asciiFormat);
}

Tavo::ErrorStatus KtDb3dSolid::booleanOper(KtDb::BoolOperType operation, KtDb3dSolid *otherSolid)
{
    return solidImpOf(this)->booleanOper(operation, otherSolid);
}

Tavo::ErrorStatus KtDb3dSolid::setBody(const void *modelerBody)
{
    return solidImpOf(this)->setBody(modelerBody);
}

Tavo::ErrorStatus KtDb3dSolid::getSlice(const KtGePlane &plane, bool getNegHalfToo,
                                        KtDb3dSolid *&negHalfSolid)
{
    return solidImpOf(this)->getSlice(plane, getNegHalfToo, negHalfSolid);
}

Tavo::ErrorStatus KtDb3dSolid::getSlice(KtDbSurface *surface, bool getNegHalfToo,
                                        KtDb3dSolid *&negHalfSolid)
{
    return solidImpOf(this)->getSlice(surface, getNegHalfToo, negHalfSolid);
}

Tavo::ErrorStatus KtDb3dSolid::copyEdge(const KtDbSubentId &subentId, KtDbEntity *&newEntity)
{
    return solidImpOf(this)->copyEdge(subentId, newEntity);
}

Tavo::ErrorStatus KtDb3dSolid::copyFace(const KtDbSubentId &subentId, KtDbEntity *&newEntity)
{
    return solidImpOf(this)->copyFace(subentId, newEntity);
}

Tavo::ErrorStatus KtDb3dSolid::extrudeFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                            double height, double taper)
{
    return solidImpOf(this)->extrudeFaces(faceSubentIds, height, taper);
}

Tavo::ErrorStatus KtDb3dSolid::extrudeFacesAlongPath(const KtArray<KtDbSubentId *> &faceSubentIds,
                                                     const KtDbCurve *path)
{
    return solidImpOf(this)->extrudeFacesAlongPath(faceSubentIds, path);
}

Tavo::ErrorStatus KtDb3dSolid::imprintEntity(const KtDbEntity *entity)
{
    return solidImpOf(this)->imprintEntity(entity);
}

Tavo::ErrorStatus KtDb3dSolid::cleanBody()
{
    return solidImpOf(this)->cleanBody();
}

Tavo::ErrorStatus KtDb3dSolid::offsetBody(double offsetDistance)
{
    return solidImpOf(this)->offsetBody(offsetDistance);
}

Tavo::ErrorStatus KtDb3dSolid::offsetFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                           double offsetDistance)
{
    return solidImpOf(this)->offsetFaces(faceSubentIds, offsetDistance);
}

Tavo::ErrorStatus KtDb3dSolid::removeFaces(const KtArray<KtDbSubentId *> &faceSubentIds)
{
    return solidImpOf(this)->removeFaces(faceSubentIds);
}

Tavo::ErrorStatus KtDb3dSolid::separateBody(KtArray<KtDb3dSolid *> &newSolids)
{
    return solidImpOf(this)->separateBody(newSolids);
}

Tavo::ErrorStatus KtDb3dSolid::shellBody(const KtArray<KtDbSubentId *> &faceSubentIds,
                                         double offsetDistance)
{
    return solidImpOf(this)->shellBody(faceSubentIds, offsetDistance);
}

Tavo::ErrorStatus KtDb3dSolid::taperFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                          const KtGePoint3d &basePoint,
                                          const KtGeVector3d &draftVector, double draftAngle)
{
    return solidImpOf(this)->taperFaces(faceSubentIds, basePoint, draftVector, draftAngle);
}

Tavo::ErrorStatus KtDb3dSolid::transformFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                              const KtGeMatrix3d &matrix)
{
    return solidImpOf(this)->transformFaces(faceSubentIds, matrix);
}

Tavo::ErrorStatus KtDb3dSolid::setSubentColor(const KtDbSubentId &subentId, const KtCmColor &color)
{
    return solidImpOf(this)->setSubentColor(subentId, color);
}

Tavo::ErrorStatus KtDb3dSolid::getSubentColor(const KtDbSubentId &subentId, KtCmColor &color) const
{
    return solidImpOf(this)->getSubentColor(subentId, color);
}

Tavo::ErrorStatus KtDb3dSolid::setSubentMaterial(const KtDbSubentId &subentId,
                                                 KtDbObjectId materialId)
{
    return solidImpOf(this)->setSubentMaterial(subentId, materialId);
}

Tavo::ErrorStatus KtDb3dSolid::getSubentMaterial(const KtDbSubentId &subentId,
                                                 KtDbObjectId &materialId) const
{
    return solidImpOf(this)->getSubentMaterial(subentId, materialId);
}

Tavo::ErrorStatus KtDb3dSolid::setSubentMaterialMapper(const KtDbSubentId &subentId,
                                                       const KtGiMapper &mapper)
{
    return solidImpOf(this)->setSubentMaterialMapper(subentId, mapper);
}

Tavo::ErrorStatus KtDb3dSolid::getSubentMaterialMapper(const KtDbSubentId &subentId,
                                                       KtGiMapper &mapper) const
{
    return solidImpOf(this)->getSubentMaterialMapper(subentId, mapper);
}

bool KtDb3dSolid::recordHistory() const
{
    return solidImpOf(this)->recordHistory();
}

Tavo::ErrorStatus KtDb3dSolid::setRecordHistory(bool record)
{
    return solidImpOf(this)->setRecordHistory(record);
}

bool KtDb3dSolid::showHistory() const
{
    return solidImpOf(this)->showHistory();
}

Tavo::ErrorStatus KtDb3dSolid::setShowHistory(bool show)
{
    return solidImpOf(this)->setShowHistory(show);
}

Tavo::ErrorStatus KtDb3dSolid::convertToBrepAtSubentPaths(const KtArray<KtDbFullSubentPath> &paths)
{
    return solidImpOf(this)->convertToBrepAtSubentPaths(paths);
}

Tavo::ErrorStatus KtDb3dSolid::chamferEdges(const KtArray<KtDbSubentId *> &edgeSubentIds,
                                            const KtDbSubentId &baseFaceSubentId, double baseDist,
                                            double otherDist)
{
    return solidImpOf(this)->chamferEdges(edgeSubentIds, baseFaceSubentId, baseDist, otherDist);
}

Tavo::ErrorStatus KtDb3dSolid::filletEdges(const KtArray<KtDbSubentId *> &edgeSubentIds,
                                           const KtArray<double> &radius,
                                           const KtArray<double> &startSetback,
                                           const KtArray<double> &endSetback)
{
    return solidImpOf(this)->filletEdges(edgeSubentIds, radius, startSetback, endSetback);
}
