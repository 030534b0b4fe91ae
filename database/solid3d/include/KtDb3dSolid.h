#pragma once

// A closed solid held as modeler data.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbEntity.h"
#include "KtDbSubentId.h"

#include <cstdint>

class KtCmColor;
class KtDbCurve;
class KtDbExtents;
class KtDbLoftOptions;
class KtDbRegion;
class KtDbRevolveOptions;
class KtDbSurface;
class KtDbSweepOptions;
class KtGeMatrix3d;
class KtGePlane;
class KtGeVector3d;
class KtGiMapper;
class KtGiViewportDraw;
class KtGiWorldDraw;

/// A closed boundary-representation solid (DXF name "3DSOLID"). Its shape is a body of the solid
/// modeler; every operation is done by the modeler, so without the modeler module the building
/// operations answer eGeneralModelingFailure. A new solid is empty: no body, no history object.
/// The solid never makes a history object itself: it keeps, files and carries through older
/// formats the one a drawing brought.
class PVDATABASE_EXPORT KtDb3dSolid : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDb3dSolid)
public:
    /// An empty solid.
    KtDb3dSolid();
    ~KtDb3dSolid() override;

    /// {ED2A50B1-2194-4DEC-816F-97A2634D5155}; eOk.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus
    getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &pickPoint,
                             const KtGeMatrix3d &viewXform, int &numPaths,
                             KtDbFullSubentPath *&subentPaths, int numInserts = 0,
                             KtDbObjectId *entAndInsertStack = nullptr) const override;
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &gsMarkers) const override;
    /// A new entity for the edge or face of path (the caller owns it); null without the
    /// modeler or for a degenerate edge.
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const override;
    /// The common lines, then the bounding box in the current UCS.
    void list() const override;

    // Primitives. Each size is checked against the modeler's resolution first (eOutOfRange),
    // then the modeler builds the body (eGeneralModelingFailure when it cannot).
    /// All three lengths above the resolution.
    virtual Tavo::ErrorStatus createBox(double xLen, double yLen, double zLen);
    /// Height, x radius and y radius above the resolution, top x radius not negative.
    virtual Tavo::ErrorStatus createFrustum(double height, double xRadius, double yRadius,
                                            double topXRadius);
    virtual Tavo::ErrorStatus createSphere(double radius);
    /// A negative major radius needs a minor radius above its absolute value plus the
    /// resolution.
    virtual Tavo::ErrorStatus createTorus(double majorRadius, double minorRadius);
    /// From 3 to 64 sides; the top radius must be above the resolution (no pointed pyramid).
    virtual Tavo::ErrorStatus createPyramid(double height, int sides, double radius,
                                            double topRadius = 0.0);
    /// Negative lengths are accepted.
    virtual Tavo::ErrorStatus createWedge(double xLen, double yLen, double zLen);

    // Bodies made from other entities.
    virtual Tavo::ErrorStatus extrude(const KtDbRegion *region, double height,
                                      double taperAngle = 0.0);
    /// A closed path takes no taper.
    virtual Tavo::ErrorStatus extrudeAlongPath(const KtDbRegion *region, const KtDbCurve *path,
                                               double taperAngle = 0.0);
    /// The option, the two points, the matrix and the two values pass to the modeler's sweep
    /// unchanged; unused is not looked at.
    virtual Tavo::ErrorStatus sweep(short option, const KtDbEntity *profile, const KtDbCurve *path,
                                    int unused, const KtGePoint3d &pointA,
                                    const KtGePoint3d &pointB, const KtGeMatrix3d &matrix,
                                    double valueA, double valueB);
    /// loftData and flags pass to the modeler's loft unchanged.
    virtual Tavo::ErrorStatus loft(int option, const KtArray<KtDbEntity *> &crossSections,
                                   const KtArray<KtDbEntity *> &guides, const KtDbEntity *path,
                                   const void *loftData, int flags);
    /// eInvalidInput without the modeler; an angle beyond a full turn either way is one full
    /// turn in the positive sense.
    virtual Tavo::ErrorStatus revolve(const KtDbRegion *region, const KtGePoint3d &axisPoint,
                                      const KtGeVector3d &axisDir, double angle);
    /// Checks its input only and builds nothing: eNotImplementedYet once the input passes.
    virtual Tavo::ErrorStatus createRevolvedSolid(KtDbEntity *revolveEntity,
                                                  const KtGePoint3d &axisPoint,
                                                  const KtGeVector3d &axisDir, double revolveAngle,
                                                  double startAngle,
                                                  KtDbRevolveOptions &revolveOptions);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus
    createRevolvedSolid(KtDbEntity *revolveEntity, const KtDbSubentId &faceSubentId,
                        const KtGePoint3d &axisPoint, const KtGeVector3d &axisDir,
                        double revolveAngle, double startAngle, KtDbRevolveOptions &revolveOptions);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus createSweptSolid(KtDbEntity *sweepEntity, KtDbEntity *pathEntity,
                                               KtDbSweepOptions &sweepOptions);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus createSweptSolid(KtDbEntity *sweepEntity,
                                               const KtDbSubentId &faceSubentId,
                                               KtDbEntity *pathEntity,
                                               KtDbSweepOptions &sweepOptions);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus createExtrudedSolid(KtDbEntity *sweepEntity,
                                                  const KtGeVector3d &direction,
                                                  KtDbSweepOptions &sweepOptions);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus createExtrudedSolid(KtDbEntity *sweepEntity,
                                                  const KtDbSubentId &faceSubentId,
                                                  const KtGeVector3d &direction,
                                                  KtDbSweepOptions &sweepOptions);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus createExtrudedSolid(KtDbEntity *sweepEntity,
                                                  const KtDbSubentId &faceSubentId, double height,
                                                  KtDbSweepOptions &sweepOptions);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus createLoftedSolid(KtArray<KtDbEntity *> &crossSections,
                                                KtArray<KtDbEntity *> &guides,
                                                KtDbEntity *pathCurve,
                                                KtDbLoftOptions &loftOptions);

    // The body and what is measured on it.
    /// The surface area; 0 and eOk for an empty solid.
    virtual Tavo::ErrorStatus getArea(double &area) const;
    /// The modeler body, owned by the solid; null when empty.
    virtual void *body() const;
    /// The common volume of the two solids, as a new solid when createNewSolid (the caller
    /// owns it).
    virtual Tavo::ErrorStatus checkInterference(const KtDb3dSolid *otherSolid, bool createNewSolid,
                                                bool &solidsInterfere,
                                                KtDb3dSolid *&commonVolumeSolid) const;
    /// Volume, centroid, moments and products of inertia, principal moments and axes, radii of
    /// gyration and extents; an empty solid answers zeros, the axes X, Y, Z and eOk.
    virtual Tavo::ErrorStatus getMassProp(double &volume, KtGePoint3d &centroid,
                                          double momInertia[3], double prodInertia[3],
                                          double prinMoments[3], KtGeVector3d prinAxes[3],
                                          double radiiGyration[3], KtDbExtents &extents) const;
    /// True without a body.
    virtual bool isNull() const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getSection(const KtGePlane &plane, KtDbRegion *&sectionRegion) const;
    /// Never writes a file: eInvalidInput, or eGeneralModelingFailure without the modeler.
    virtual Tavo::ErrorStatus stlOut(const wchar_t *fileName, bool asciiFormat) const;
    /// The sub-entity id of a modeler entity of the body; the null id when unknown.
    virtual KtDbSubentId internalSubentId(void *modelerEntity) const;
    /// The modeler entity of a sub-entity id; null when unknown.
    virtual void *internalSubentPtr(const KtDbSubentId &id) const;
    /// Combines otherSolid into this solid. On success the result is this solid's body and
    /// otherSolid is left empty; on failure both solids keep their bodies.
    virtual Tavo::ErrorStatus booleanOper(KtDb::BoolOperType operation, KtDb3dSolid *otherSolid);
    /// Takes ownership of a solid body of the modeler. eInvalidInput for null or a body that is
    /// not a solid, eGeneralModelingFailure without the modeler; the solid is then unchanged.
    virtual Tavo::ErrorStatus setBody(const void *modelerBody);
    /// Keeps the part on one side of plane; the modeler decides about the other half.
    virtual Tavo::ErrorStatus getSlice(const KtGePlane &plane, bool getNegHalfToo,
                                       KtDb3dSolid *&negHalfSolid);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getSlice(KtDbSurface *surface, bool getNegHalfToo,
                                       KtDb3dSolid *&negHalfSolid);
    /// How often the body changed.
    virtual std::uint32_t numChanges() const;

    // Sub-entities and faces.
    /// A new entity for the edge (the caller owns it).
    virtual Tavo::ErrorStatus copyEdge(const KtDbSubentId &subentId, KtDbEntity *&newEntity);
    /// A new region or surface for the planar face (the caller owns it).
    virtual Tavo::ErrorStatus copyFace(const KtDbSubentId &subentId, KtDbEntity *&newEntity);
    virtual Tavo::ErrorStatus extrudeFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                           double height, double taper);
    virtual Tavo::ErrorStatus extrudeFacesAlongPath(const KtArray<KtDbSubentId *> &faceSubentIds,
                                                    const KtDbCurve *path);
    virtual Tavo::ErrorStatus imprintEntity(const KtDbEntity *entity);
    virtual Tavo::ErrorStatus cleanBody();
    virtual Tavo::ErrorStatus offsetBody(double offsetDistance);
    virtual Tavo::ErrorStatus offsetFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                          double offsetDistance);
    virtual Tavo::ErrorStatus removeFaces(const KtArray<KtDbSubentId *> &faceSubentIds);
    /// The separated lumps as new solids (the caller owns them).
    virtual Tavo::ErrorStatus separateBody(KtArray<KtDb3dSolid *> &newSolids);
    virtual Tavo::ErrorStatus shellBody(const KtArray<KtDbSubentId *> &faceSubentIds,
                                        double offsetDistance);
    virtual Tavo::ErrorStatus taperFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                         const KtGePoint3d &basePoint,
                                         const KtGeVector3d &draftVector, double draftAngle);
    virtual Tavo::ErrorStatus transformFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                             const KtGeMatrix3d &matrix);
    virtual Tavo::ErrorStatus setSubentColor(const KtDbSubentId &subentId, const KtCmColor &color);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getSubentColor(const KtDbSubentId &subentId, KtCmColor &color) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setSubentMaterial(const KtDbSubentId &subentId,
                                                KtDbObjectId materialId);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getSubentMaterial(const KtDbSubentId &subentId,
                                                KtDbObjectId &materialId) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setSubentMaterialMapper(const KtDbSubentId &subentId,
                                                      const KtGiMapper &mapper);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus getSubentMaterialMapper(const KtDbSubentId &subentId,
                                                      KtGiMapper &mapper) const;

    // History.
    /// False.
    virtual bool recordHistory() const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setRecordHistory(bool record);
    /// False.
    virtual bool showHistory() const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus setShowHistory(bool show);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus convertToBrepAtSubentPaths(const KtArray<KtDbFullSubentPath> &paths);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus chamferEdges(const KtArray<KtDbSubentId *> &edgeSubentIds,
                                           const KtDbSubentId &baseFaceSubentId, double baseDist,
                                           double otherDist);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus filletEdges(const KtArray<KtDbSubentId *> &edgeSubentIds,
                                          const KtArray<double> &radius,
                                          const KtArray<double> &startSetback,
                                          const KtArray<double> &endSetback);

protected:
    /// A facade without implementation: the derived constructor installs its own.
    explicit KtDb3dSolid(KtDbSystemInternals *);
};
