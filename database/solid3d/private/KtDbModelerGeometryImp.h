#pragma once

// Not public: the implementation shared by every entity whose shape is a modeler body (3D
// solids, regions, bodies and surfaces).

#include "KtArray.h"
#include "KtDbEntityImp.h"
#include "KtDbObjectId.h"
#include "KtDbSubentId.h"
#include "KtGePoint3d.h"
#include "KtRevisionGuid.h"
#include "PvDatabaseExport.h"

#include <cstdint>
#include <memory>

class KtCmColor;
class KtCmEntityColor;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbEntity;
class KtDbExtents;
class KtDbFullSubentPath;
class KtGeMatrix3d;
class KtGiViewportDraw;
class KtGiWorldDraw;
class TavoSpaAcisSubEntity;
class TavoSpaModeler;
class wrSilhouetteCache;
class wrWiresCache;

/// One per-sub-entity material assignment; the two integers are kept and written back as read.
struct PvDbMGMaterials
{
    std::int32_t first = 0;
    std::int32_t second = 0;
    KtDbObjectId material;
};

/// The implementation base of 3D solids, regions, bodies and surfaces. It owns the modeler
/// body (an opaque pointer only the modeler module reads; freed through the module whenever it
/// is replaced or the entity dies), the display caches built from it, the revision GUID, the
/// material assignments and the sub-entity tables. It files the entity in DWG and DXF, draws
/// it, answers snaps, grips and sub-entity queries and transforms it. Without the modeler
/// module, reading such an entity from a file answers eMakeMeProxy so that the loader keeps a
/// placeholder.
class PVDATABASE_EXPORT KtDbModelerGeometryImp : public KtDbEntityImp
{
public:
    /// Starts the modeler (the first start loads the module) and makes the sub-entity tables.
    explicit KtDbModelerGeometryImp(KtDbObject *facade);
    /// Empties the caches and frees the body through the modeler when one is loaded.
    ~KtDbModelerGeometryImp() override;

    KtDbModelerGeometryImp(const KtDbModelerGeometryImp &) = delete;
    KtDbModelerGeometryImp &operator=(const KtDbModelerGeometryImp &) = delete;

    /// True without body.
    bool isNull() const { return m_body == nullptr; }

    /// Incremented by every setGeoModified.
    std::uint32_t numChanges() const { return m_numChanges; }

    // The base's own operations, in their slot order.
    /// 1 here; surfaces answer 16 (they carry their own u and v counts).
    virtual int getIsoLnsType() const;
    /// Null here; surfaces answer their u and v isoline counts, in that order.
    virtual const std::int32_t *numOfIsolines() const;
    /// An older file without modeler entities leaves the entity out; the open drawing keeps it
    /// (eOk, nothing erased).
    virtual Tavo::ErrorStatus decomposeForR12Save(KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                  bool &exchangeXData);
    /// eOk and nothing kept here; regions, bodies and solids take their body.
    virtual Tavo::ErrorStatus setBody(const void *body);
    /// Null here; regions, bodies and solids answer their body.
    virtual void *body() const;
    /// The body (read access asserted).
    virtual void *entity() const;
    /// Takes body over (write access asserted): setGeoModified(true), the old body freed.
    virtual void setEntity(void *body);
    /// Graphics marked modified, the caches emptied when emptyCaches, the sub-entity tables
    /// dropped, numChanges incremented.
    virtual void setGeoModified(bool emptyCaches);
    /// The modeler entity of id in the current body; null without tables.
    virtual void *internalSubentPtr(const KtDbSubentId &id) const;
    /// The id of a modeler entity of the body; the null id without tables.
    virtual KtDbSubentId internalSubentId(void *modelerEntity) const;
    /// 0 and eOk without body; eGeneralModelingFailure without modeler; else the modeler's.
    virtual Tavo::ErrorStatus calcArea(double &area) const;

    /// isolineCount 0, renderDeviation -1, every silhouette deleted, the three wire caches
    /// emptied.
    void initAcisData();
    /// The body of this entity's data-storage record (database: the entity's, else the
    /// working one; eNoDatabase without). No record: eOk, body left alone.
    Tavo::ErrorStatus readDsAcisData();

    // Overrides of the entity implementation.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus setColor(const KtCmColor &color, bool subents) override;
    /// The modeler's extents of the body; a body the modeler gives none for (the stand-in
    /// module) answers the extents of the wires read with it; eGeneralModelingFailure without
    /// modeler.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    /// eNotApplicable.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;

    // The entity protocol the facades of modeler entities forward to.
    virtual Tavo::ErrorStatus getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark,
                                                       const KtGePoint3d &pickPoint,
                                                       const KtGeMatrix3d &viewXform, int &numPaths,
                                                       KtDbFullSubentPath *&subentPaths,
                                                       int numInserts,
                                                       KtDbObjectId *entAndInsertStack) const;
    virtual Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                                       KtArray<std::intptr_t> &gsMarkers) const;
    virtual KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const;
    virtual Tavo::ErrorStatus
    getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                   const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                   const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const;
    virtual Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                            KtArray<int> &osnapModes, KtArray<int> &geomIds) const;
    virtual Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    /// Undoes a transform recorded by transformBy (code 1 of the modeler classes).
    Tavo::ErrorStatus applyPartialUndo(KtDbDwgFiler *undoFiler, KtRxClass *classObj) override;

    // The members, for the derived implementations and the cache code.
    wrWiresCache &faceEdgeWires() const { return *m_faceEdgeWires; }

    wrWiresCache &isolineWires() const { return *m_isolineWires; }

    wrWiresCache &wireEdgeWires() const { return *m_wireEdgeWires; }

    wrSilhouetteCache &silhouettes() const { return *m_silhouettes; }

    TavoSpaAcisSubEntity *subentTables() const { return m_subentTables.get(); }

    bool hasCenter() const { return m_hasCenter; }

    const KtGePoint3d &center() const { return m_center; }

    std::uint32_t isolineCount() const { return m_isolineCount; }

    const KtRevisionGuid &revisionGuid() const { return m_revisionGuid; }

    void setRevisionGuid(const KtRevisionGuid &guid) { m_revisionGuid = guid; }

    bool revisionFlag() const { return m_revisionFlag; }

    void setRevisionFlag(bool on) { m_revisionFlag = on; }

    std::int32_t revisionInt() const { return m_revisionInt; }

    const KtArray<PvDbMGMaterials> &materials() const { return m_materials; }

    KtArray<PvDbMGMaterials> &materials() { return m_materials; }

    /// The loaded modeler module object, null when there is none.
    static TavoSpaModeler *modeler();
    /// The module-wide empty wire list drawn when a viewport has no silhouette.
    static const wrWiresCache &edgeAcisEmpty();

protected:
    /// Stores body without freeing the old one or touching the caches (the derived setBody
    /// operations, which free or hand over the old one themselves).
    void storeBody(void *body) { m_body = body; }

    /// Frees the body through the modeler (when loaded) and forgets it.
    void freeBody();

    /// The body as held, without an access check.
    void *heldBody() const { return m_body; }

private:
    /// cacheFailed tells that the filed caches could not be read (the body was).
    Tavo::ErrorStatus dwgInReadPath(KtDbDwgFiler *filer, bool &cacheFailed);
    Tavo::ErrorStatus dwgInClonePath(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutWritePath(KtDbDwgFiler *filer) const;
    /// The body into the database's data-storage record of the entity's handle.
    Tavo::ErrorStatus writeDsRecord(KtDb::KtDbDwgVersion version) const;
    /// The GUID from the "ACAD_OBJECT_CHANGE_GUID" extended data of a file older than 2013,
    /// which is then removed.
    void loadGuidFromXData(KtDb::KtDbDwgVersion version);
    /// The GUID into that extended data for a file of version 19 to 29.
    void saveGuidToXData(KtDb::KtDbDwgVersion version);
    void drawBodyEnt(KtGiWorldDraw *worldDraw, const KtCmEntityColor &color, int total,
                     int isolineType);
    void genEdgeAcisDataToDraw(KtGiWorldDraw *worldDraw, const KtCmEntityColor &color, int total,
                               int isolineType);
    /// The centre of the body's extents into center (hasCenter set) when not known yet.
    void computeCenter();
    /// The extents of the wires read with the body.
    bool wireExtents(KtDbExtents &extents) const;

    void *m_body = nullptr;
    std::uint32_t m_numChanges = 0;
    bool m_hasCenter = false;
    KtGePoint3d m_center;
    std::unique_ptr<wrSilhouetteCache> m_silhouettes;
    std::unique_ptr<wrWiresCache> m_faceEdgeWires;
    std::unique_ptr<wrWiresCache> m_isolineWires;
    std::unique_ptr<wrWiresCache> m_wireEdgeWires;
    double m_renderDeviation = -1.0;
    double m_renderSmoothing = 0.0;
    std::uint32_t m_isolineCount = 0;
    std::unique_ptr<TavoSpaAcisSubEntity> m_subentTables;
    std::int32_t m_revisionInt = 0;
    bool m_revisionFlag = false;
    KtRevisionGuid m_revisionGuid;
    KtArray<PvDbMGMaterials> m_materials;
};
