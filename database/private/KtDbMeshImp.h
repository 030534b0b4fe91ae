#pragma once

// Not public: the data and the work of the polyface and the polygon mesh and of their vertices.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDb3dPolylineVertexImp.h"
#include "KtDbComplexEntBaseImp.h"
#include "KtDbCurve.h"
#include "KtDbCurveImp.h"
#include "KtDbEntity.h"
#include "KtDbEntityImp.h"
#include "KtDbFunctions.h"
#include "KtDbObjectId.h"
#include "KtDbObjectIterator.h"
#include "KtGePoint3d.h"

#include <cstdint>
#include <vector>

class KtDbFaceRecord;
class KtDbObjectIterator;
class KtDbPolyFaceMeshVertex;
class KtDbPolygonMeshVertex;
class KtDbSequenceEnd;
class KtDbVertex;
class KtDbDxfFiler;
class KtGeMatrix3d;
class KtGePlane;
class KtGiGeometry;
class KtGiWorldDraw;

/// Removes, from the last appended point backwards, each point equal to an earlier one of those
/// appended since first.
void ktdbMeshDedupePoints(KtArray<KtGePoint3d> &points, int first);

/// Appends where the line from-to meets other, projected onto projPlane when one is given.
Tavo::ErrorStatus ktdbMeshLineWith(const KtGePoint3d &from, const KtGePoint3d &to,
                                   const KtDbEntity *other, KtDb::Intersect intType,
                                   const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
                                   std::intptr_t otherGsMarker);

/// How many of the picked grips move: only the first when two picked in a row lie on one point.
int ktdbMeshGripMoveCount(const KtArray<int> &indices, const KtArray<KtGePoint3d> &grips);

/// The DXF version value a filer writes or reads, the current one when it names none.
int ktdbMeshDxfVersion(const KtDbDxfFiler *filer);

/// The DXF subclass data of a 3D vertex: position and flags under the subclass marker given, with
/// the unused width, bulge and face fields a bag filer expects.
Tavo::ErrorStatus ktdbDxfOut3dVertexFields(const KtDb3dPolylineVertexImp &vertex,
                                           KtDbDxfFiler *filer, const wchar_t *subclass);
/// Reads what ktdbDxfOut3dVertexFields writes; nothing when the subclass marker is missing.
Tavo::ErrorStatus ktdbDxfIn3dVertexFields(KtDb3dPolylineVertexImp &vertex, KtDbDxfFiler *filer,
                                          const wchar_t *subclass);

/// A mesh vertex moves only under a uniformly scaled, orthogonal matrix.
Tavo::ErrorStatus ktdbMeshVertexTransformBy(KtDb3dPolylineVertexImp &vertex,
                                            const KtGeMatrix3d &xform);
/// The R12 position of a mesh vertex: a 2D point for the versions before 3D points.
void ktdbDxfOutMeshVertexPositionR12(const KtDb3dPolylineVertexImp &vertex, KtDbDxfFiler *filer);

/// The sub-entity under a chain iterator: opened by id (and closed again on destruction) for a
/// resident owner, taken from the chain otherwise. get() is null when it cannot be opened.
class KtDbMeshSubEntAccess
{
public:
    KtDbMeshSubEntAccess(KtDbObjectIterator &it, bool resident, KtDb::OpenMode mode)
    {
        if (!resident) {
            m_entity = KtDbEntity::cast(it.entity());
            return;
        }
        KtDbObject *object = nullptr;
        m_status = ktdbOpenKtDbObject(object, it.objectId(), mode, false);
        if (m_status != Tavo::eOk)
            return;
        m_entity = KtDbEntity::cast(object);
        if (!m_entity) {
            (void)object->close();
            m_status = Tavo::eNotThatKindOfClass;
        }
        m_opened = m_entity != nullptr;
    }

    ~KtDbMeshSubEntAccess()
    {
        if (m_opened && m_entity)
            (void)m_entity->close();
    }

    KtDbMeshSubEntAccess(const KtDbMeshSubEntAccess &) = delete;
    KtDbMeshSubEntAccess &operator=(const KtDbMeshSubEntAccess &) = delete;

    KtDbEntity *get() const { return m_entity; }

    Tavo::ErrorStatus status() const { return m_status; }

    /// Write access for an opened sub-entity; one from the chain is written directly.
    Tavo::ErrorStatus upgrade() { return m_opened ? m_entity->upgradeOpen() : Tavo::eOk; }

private:
    KtDbEntity *m_entity = nullptr;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    bool m_opened = false;
};

/// Collects the vertices and faces of one shell primitive with the colour, layer and
/// visibility of each edge and face, and hands them to the geometry in one call.
class PVDATABASE_EXPORT KtGeShell
{
public:
    KtGeShell() = default;

    void reserve(int vertexCount, int faceCount);

    void addVertex(const KtGePoint3d &point) { m_vertices.push_back(point); }

    int vertexCount() const { return static_cast<int>(m_vertices.size()); }

    bool hasFaces() const { return !m_faceList.empty(); }

    /// Opens a face: its count slot follows in the face list.
    void beginFace();
    /// Appends the 1-based signed index i as a 0-based one; the edge that starts there is
    /// visible when i > 0. The edge takes the colour and layer given.
    void addFaceVertex(int i, short color, KtDbObjectId layer);
    /// Closes the open face with its colour, layer and visibility.
    void endFace(short color, KtDbObjectId layer, bool visible);
    bool draw(KtGiGeometry &geometry) const;

private:
    int m_openFace = -1;
    std::vector<KtGePoint3d> m_vertices;
    std::vector<int> m_faceList;
    std::vector<short> m_edgeColors;
    std::vector<KtDbObjectId> m_edgeLayers;
    std::vector<std::uint8_t> m_edgeVisibility;
    std::vector<short> m_faceColors;
    std::vector<KtDbObjectId> m_faceLayers;
    std::vector<std::uint8_t> m_faceVisibility;
};

/// A vertex of a polyface mesh: flag byte 192 unless a file says otherwise.
class PVDATABASE_EXPORT KtDbPolyFaceMeshVertexImp : public KtDb3dPolylineVertexImp
{
public:
    explicit KtDbPolyFaceMeshVertexImp(KtDbObject *facade);
    KtDbPolyFaceMeshVertexImp(KtDbObject *facade, const KtGePoint3d &position);
    ~KtDbPolyFaceMeshVertexImp() override;

    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    void list() const override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
};

/// A vertex of a polygon mesh: flag byte 64 unless a file says otherwise; bit 16 marks a control
/// vertex, bit 8 a vertex of the fitted grid.
class PVDATABASE_EXPORT KtDbPolygonMeshVertexImp : public KtDb3dPolylineVertexImp
{
public:
    explicit KtDbPolygonMeshVertexImp(KtDbObject *facade);
    KtDbPolygonMeshVertexImp(KtDbObject *facade, const KtGePoint3d &position);
    ~KtDbPolygonMeshVertexImp() override;

    /// eCannotScaleNonUniformly for a matrix that is not uniformly scaled and orthogonal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    void list() const override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
};

/// The vertices, then the face records, of a polyface mesh, with their two counts. Accessors
/// make no open check unless noted: the facade makes it.
class PVDATABASE_EXPORT KtDbPolyFaceMeshImp
    : public KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity>
{
public:
    using Base = KtDbComplexEntBaseImp<KtDbEntityImp, KtDbEntity>;

    /// The POLYLINE flag bit of a polyface mesh, added by every writer.
    static constexpr std::uint16_t kPolyFaceMeshFlag = 64;

    explicit KtDbPolyFaceMeshImp(KtDbObject *facade);
    ~KtDbPolyFaceMeshImp() override;

    short numVertices() const { return m_numVertices; }

    short numFaces() const { return m_numFaces; }

    Tavo::ErrorStatus appendVertex(KtDbPolyFaceMeshVertex *vertex);
    Tavo::ErrorStatus appendVertex(KtDbObjectId &vertexId, KtDbPolyFaceMeshVertex *vertex);
    Tavo::ErrorStatus appendFaceRecord(KtDbFaceRecord *face);
    Tavo::ErrorStatus appendFaceRecord(KtDbObjectId &faceId, KtDbFaceRecord *face);
    /// A sub-entity read from a file: appended whatever its place or numbers, so that nothing
    /// of the file is lost; the counts follow up to 32767, where they stop. audit finds what
    /// does not belong.
    void appendLoaded(KtDbEntity *entity);
    Tavo::ErrorStatus openVertex(KtDbVertex *&vertex, KtDbObjectId vertexId, KtDb::OpenMode mode,
                                 bool openErased) const;
    Tavo::ErrorStatus openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode) const;
    void setSequenceEnd(KtDbObjectId seqEndId);
    KtDbObjectIterator *vertexIterator(bool skipErased) const;
    /// 1 + the position of id in the chain, 0 when it is not listed.
    long getGsMarkerBySubEnt(KtDbObjectId id) const;

    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    void list() const override;
    /// The chain, then vertices after faces, face numbers past the vertices, the counts and
    /// a mesh without faces.
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    /// Adds the sequence end that a resident mesh with sub-entities lacks.
    Tavo::ErrorStatus subClose() override;

private:
    /// Reads the mesh's own groups up to the end of its data; r12 for an R12 entity, whose other
    /// groups are common entity groups.
    void readMeshGroups(KtDbDxfFiler *filer, bool r12);
    Tavo::ErrorStatus intersect(const KtDbEntity *other, KtDb::Intersect intType,
                                const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
                                std::intptr_t thisGsMarker, std::intptr_t otherGsMarker) const;
    Tavo::ErrorStatus checkFaceIndices(const KtDbFaceRecord *face) const;

    std::int16_t m_numVertices = 0;
    std::int16_t m_numFaces = 0;
};

/// The M x N grid of a polygon mesh, row by row, with its surface densities. Accessors make no
/// open check: the facade makes it.
class PVDATABASE_EXPORT KtDbPolygonMeshImp : public KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>
{
public:
    using Base = KtDbComplexEntBaseImp<KtDbCurveImp, KtDbCurve>;

    /// The bits of the POLYLINE flag word of a polygon mesh.
    enum MeshFlags : std::uint16_t {
        kMClosed = 0x0001,
        kSurfaceFit = 0x0004,
        kPolygonMeshFlag = 0x0010,
        kNClosed = 0x0020
    };

    explicit KtDbPolygonMeshImp(KtDbObject *facade);
    ~KtDbPolygonMeshImp() override;

    short mSize() const { return m_mSize; }

    void setMSize(short size) { m_mSize = size; }

    short nSize() const { return m_nSize; }

    void setNSize(short size) { m_nSize = size; }

    short mSurfaceDensity() const { return m_mDensity; }

    short nSurfaceDensity() const { return m_nDensity; }

    Tavo::ErrorStatus appendVertex(KtDbPolygonMeshVertex *vertex);
    Tavo::ErrorStatus appendVertex(KtDbObjectId &vertexId, KtDbPolygonMeshVertex *vertex);
    Tavo::ErrorStatus openVertex(KtDbObject *&vertex, KtDbObjectId vertexId, KtDb::OpenMode mode,
                                 bool openErased) const;
    Tavo::ErrorStatus openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode) const;
    void setSequenceEnd(KtDbObjectId seqEndId);
    KtDbObjectIterator *vertexIterator(bool skipErased) const;
    long getGsMarkerBySubEnt(KtDbObjectId id) const;

    /// The point grid that drawing uses; see the facade.
    Tavo::ErrorStatus prepareVertices(short type, int &rows, int &columns,
                                      KtArray<KtGePoint3d> &points, int &fillers) const;
    Tavo::ErrorStatus prepareVertices(int &rows, int &columns, KtArray<KtGePoint3d> &points,
                                      int &fillers) const;

    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints) const;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;
    void list() const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, const KtGePoint3d &pickPoint,
                                     const KtGePoint3d &lastPoint, const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    Tavo::ErrorStatus getArea(double &area) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    Tavo::ErrorStatus subClose() override;

private:
    /// Reads the mesh's own groups up to the end of its data; r12 for an R12 entity, whose other
    /// groups are common entity groups.
    void readMeshGroups(KtDbDxfFiler *filer, bool r12);
    Tavo::ErrorStatus intersect(const KtDbEntity *other, KtDb::Intersect intType,
                                const KtGePlane *projPlane, KtArray<KtGePoint3d> &points,
                                std::intptr_t otherGsMarker) const;

    std::int16_t m_mSize = 0;
    std::int16_t m_nSize = 0;
    std::int16_t m_mDensity = 0;
    std::int16_t m_nDensity = 0;
};
