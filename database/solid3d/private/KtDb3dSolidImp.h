#pragma once

// The implementation of the 3D solid entity.

#include "KtDb3dSolid.h"
#include "KtDbModelerGeometryImp.h"
#include "KtDbObjectId.h"

#include <cstdint>

struct resbuf;

/// The solid's body is the modeler body of the base; the solid adds the id of the history
/// object it owns (null unless a drawing brought one).
class PVDATABASE_EXPORT KtDb3dSolidImp : public KtDbModelerGeometryImp
{
public:
    /// The name of the extension-dictionary xrecord that carries the history id through 2004
    /// and older files.
    static constexpr const wchar_t *kRoundTripXrecordName = L"ACAD_XREC_ROUNDTRIP";

    explicit KtDb3dSolidImp(KtDbObject *facade);
    ~KtDb3dSolidImp() override;

    KtDbObjectId historyId() const { return m_historyId; }

    void setHistoryId(KtDbObjectId id);

    // The entity protocol.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    void list() const override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;

    // Filing.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    // The solid's operations, in the order of the public class.
    virtual Tavo::ErrorStatus createBox(double xLen, double yLen, double zLen);
    virtual Tavo::ErrorStatus createFrustum(double height, double xRadius, double yRadius,
                                            double topXRadius);
    virtual Tavo::ErrorStatus createSphere(double radius);
    virtual Tavo::ErrorStatus createTorus(double majorRadius, double minorRadius);
    virtual Tavo::ErrorStatus createPyramid(double height, int sides, double radius,
                                            double topRadius);
    virtual Tavo::ErrorStatus createWedge(double xLen, double yLen, double zLen);
    virtual Tavo::ErrorStatus extrude(const KtDbRegion *region, double height, double taperAngle);
    virtual Tavo::ErrorStatus extrudeAlongPath(const KtDbRegion *region, const KtDbCurve *path,
                                               double taperAngle);
    virtual Tavo::ErrorStatus sweep(short option, const KtDbEntity *profile, const KtDbCurve *path,
                                    int unused, const KtGePoint3d &pointA,
                                    const KtGePoint3d &pointB, const KtGeMatrix3d &matrix,
                                    double valueA, double valueB);
    virtual Tavo::ErrorStatus loft(int option, const KtArray<KtDbEntity *> &crossSections,
                                   const KtArray<KtDbEntity *> &guides, const KtDbEntity *path,
                                   const void *loftData, int flags);
    virtual Tavo::ErrorStatus revolve(const KtDbRegion *region, const KtGePoint3d &axisPoint,
                                      const KtGeVector3d &axisDir, double angle);
    virtual Tavo::ErrorStatus createRevolvedSolid(KtDbEntity *revolveEntity,
                                                  const KtGePoint3d &axisPoint,
                                                  const KtGeVector3d &axisDir, double revolveAngle,
                                                  double startAngle,
                                                  KtDbRevolveOptions &revolveOptions);
    virtual Tavo::ErrorStatus
    createRevolvedSolid(KtDbEntity *revolveEntity, const KtDbSubentId &faceSubentId,
                        const KtGePoint3d &axisPoint, const KtGeVector3d &axisDir,
                        double revolveAngle, double startAngle, KtDbRevolveOptions &revolveOptions);
    virtual Tavo::ErrorStatus createSweptSolid(KtDbEntity *sweepEntity, KtDbEntity *pathEntity,
                                               KtDbSweepOptions &sweepOptions);
    virtual Tavo::ErrorStatus createSweptSolid(KtDbEntity *sweepEntity,
                                               const KtDbSubentId &faceSubentId,
                                               KtDbEntity *pathEntity,
                                               KtDbSweepOptions &sweepOptions);
    virtual Tavo::ErrorStatus createExtrudedSolid(KtDbEntity *sweepEntity,
                                                  const KtGeVector3d &direction,
                                                  KtDbSweepOptions &sweepOptions);
    virtual Tavo::ErrorStatus createExtrudedSolid(KtDbEntity *sweepEntity,
                                                  const KtDbSubentId &faceSubentId,
                                                  const KtGeVector3d &direction,
                                                  KtDbSweepOptions &sweepOptions);
    virtual Tavo::ErrorStatus createExtrudedSolid(KtDbEntity *sweepEntity,
                                                  const KtDbSubentId &faceSubentId, double height,
                                                  KtDbSweepOptions &sweepOptions);
    virtual Tavo::ErrorStatus createLoftedSolid(KtArray<KtDbEntity *> &crossSections,
                                                KtArray<KtDbEntity *> &guides,
                                                KtDbEntity *pathCurve,
                                                KtDbLoftOptions &loftOptions);
    virtual Tavo::ErrorStatus getArea(double &area) const;
    void *body() const override;
    virtual Tavo::ErrorStatus checkInterference(const KtDb3dSolid *otherSolid, bool createNewSolid,
                                                bool &solidsInterfere,
                                                KtDb3dSolid *&commonVolumeSolid) const;
    virtual Tavo::ErrorStatus getMassProp(double &volume, KtGePoint3d &centroid,
                                          double momInertia[3], double prodInertia[3],
                                          double prinMoments[3], KtGeVector3d prinAxes[3],
                                          double radiiGyration[3], KtDbExtents &extents) const;
    virtual Tavo::ErrorStatus getSection(const KtGePlane &plane, KtDbRegion *&sectionRegion) const;
    virtual Tavo::ErrorStatus stlOut(const wchar_t *fileName, bool asciiFormat) const;
    virtual Tavo::ErrorStatus booleanOper(KtDb::BoolOperType operation, KtDb3dSolid *otherSolid);
    Tavo::ErrorStatus setBody(const void *modelerBody) override;
    virtual Tavo::ErrorStatus getSlice(const KtGePlane &plane, bool getNegHalfToo,
                                       KtDb3dSolid *&negHalfSolid);
    virtual Tavo::ErrorStatus getSlice(KtDbSurface *surface, bool getNegHalfToo,
                                       KtDb3dSolid *&negHalfSolid);
    virtual Tavo::ErrorStatus copyEdge(const KtDbSubentId &subentId, KtDbEntity *&newEntity);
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
    virtual Tavo::ErrorStatus separateBody(KtArray<KtDb3dSolid *> &newSolids);
    virtual Tavo::ErrorStatus shellBody(const KtArray<KtDbSubentId *> &faceSubentIds,
                                        double offsetDistance);
    virtual Tavo::ErrorStatus taperFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                         const KtGePoint3d &basePoint,
                                         const KtGeVector3d &draftVector, double draftAngle);
    virtual Tavo::ErrorStatus transformFaces(const KtArray<KtDbSubentId *> &faceSubentIds,
                                             const KtGeMatrix3d &matrix);
    virtual Tavo::ErrorStatus setSubentColor(const KtDbSubentId &subentId, const KtCmColor &color);
    virtual Tavo::ErrorStatus getSubentColor(const KtDbSubentId &subentId, KtCmColor &color) const;
    virtual Tavo::ErrorStatus setSubentMaterial(const KtDbSubentId &subentId,
                                                KtDbObjectId materialId);
    virtual Tavo::ErrorStatus getSubentMaterial(const KtDbSubentId &subentId,
                                                KtDbObjectId &materialId) const;
    virtual Tavo::ErrorStatus setSubentMaterialMapper(const KtDbSubentId &subentId,
                                                      const KtGiMapper &mapper);
    virtual Tavo::ErrorStatus getSubentMaterialMapper(const KtDbSubentId &subentId,
                                                      KtGiMapper &mapper) const;
    virtual bool recordHistory() const;
    virtual Tavo::ErrorStatus setRecordHistory(bool record);
    virtual bool showHistory() const;
    virtual Tavo::ErrorStatus setShowHistory(bool show);
    virtual Tavo::ErrorStatus convertToBrepAtSubentPaths(const KtArray<KtDbFullSubentPath> &paths);
    virtual Tavo::ErrorStatus chamferEdges(const KtArray<KtDbSubentId *> &edgeSubentIds,
                                           const KtDbSubentId &baseFaceSubentId, double baseDist,
                                           double otherDist);
    virtual Tavo::ErrorStatus filletEdges(const KtArray<KtDbSubentId *> &edgeSubentIds,
                                          const KtArray<double> &radius,
                                          const KtArray<double> &startSetback,
                                          const KtArray<double> &endSetback);

    /// The six groups that carry the history id through 2004 and older files, for the
    /// extension-dictionary xrecord; the caller frees the chain.
    resbuf *historyRoundTripChain() const;
    /// Whether chain is the history round trip of a solid of handle ownHandle; on true
    /// historyId is its 360 id (null unless the last 90 matches the handle).
    static bool readHistoryRoundTripChain(const resbuf *chain, std::uint64_t ownHandle,
                                          KtDbObjectId &historyId);

private:
    /// Builds the new body into the solid: a validity pass, then setBody of the facade.
    Tavo::ErrorStatus finishBody(void *newBody);

    /// The history id as the file being written holds it: null while a save to an older
    /// format leaves out a history object of a newer one.
    KtDbObjectId filedHistoryId(int filerType) const;
    /// Hands a history object of the 2010 format or later to a 2007 or older file: the file
    /// leaves it out, the drawing keeps it. True when it was left out.
    bool leaveOutNewerHistory(KtDbObject *history, int target);
    /// The history object converts itself for the older file.
    void decomposeHistory(KtDbObject *history, KtDb::KtDbDwgVersion version);
    /// Writes the round-trip xrecord for a 2004 or older file.
    void writeHistoryRoundTrip();

    KtDbObjectId m_historyId;
    /// Set from a save that leaves the history object out of its older file to the composing
    /// after the write.
    bool m_historyLeftOut = false;
    /// Set from a save that put the round-trip xrecord into the drawing to the composing after
    /// the write, which takes it out again.
    bool m_addedRoundTrip = false;
};
