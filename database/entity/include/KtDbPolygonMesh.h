#pragma once

// A surface given by a grid of M by N vertices.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbCurve.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"

class KtDbObjectIterator;
class KtDbPolygonMeshVertex;
class KtDbSequenceEnd;
class KtGiWorldDraw;

/// A polygon mesh (DXF POLYLINE with flag bit 16): M rows of N vertices, row by row, owned in a
/// chain closed by a sequence end, open or closed in each direction. With flag bit 4 the chain
/// also holds the vertices of a fitted grid of M density x N density, which is drawn unless
/// SPLFRAME asks for the control grid; the mesh fits no surface itself. Getters need read
/// access, setters write access.
class PVDATABASE_EXPORT KtDbPolygonMesh : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbPolygonMesh)
public:
    /// Flags 16, sizes and densities 0, no vertices.
    KtDbPolygonMesh();
    /// M x N, closed as asked, one simple vertex per point in row order.
    KtDbPolygonMesh(KtDb::PolyMeshType type, short mSize, short nSize,
                    const KtArray<KtGePoint3d> &vertices, bool mClosed = true, bool nClosed = true);
    ~KtDbPolygonMesh() override;

    KtDb::PolyMeshType polyMeshType() const;
    /// Stores the type; eOk.
    Tavo::ErrorStatus setPolyMeshType(KtDb::PolyMeshType type);
    /// eNotImplementedYet.
    Tavo::ErrorStatus convertToPolyMeshType(KtDb::PolyMeshType type);

    short mSize() const;
    /// eOk.
    Tavo::ErrorStatus setMSize(short size);
    short nSize() const;
    /// eOk.
    Tavo::ErrorStatus setNSize(short size);
    bool isMClosed() const;
    bool isNClosed() const;
    Tavo::ErrorStatus makeMClosed();
    Tavo::ErrorStatus makeMOpen();
    Tavo::ErrorStatus makeNClosed();
    Tavo::ErrorStatus makeNOpen();
    short mSurfaceDensity() const;
    short nSurfaceDensity() const;
    /// eNotImplementedYet: the densities come only from files.
    Tavo::ErrorStatus setMSurfaceDensity(short density);
    Tavo::ErrorStatus setNSurfaceDensity(short density);
    /// eNotImplementedYet.
    Tavo::ErrorStatus straighten();
    Tavo::ErrorStatus surfaceFit();
    Tavo::ErrorStatus surfaceFit(KtDb::PolyMeshType type, short mDensity, short nDensity);

    /// The mesh takes the vertex; eNullEntityPointer for a null one, eInvalidInput when the
    /// chain of a resident mesh refuses it.
    Tavo::ErrorStatus appendVertex(KtDbPolygonMeshVertex *vertex);
    /// As above, handing out the new id; eNoDatabase when the mesh is not database-resident.
    Tavo::ErrorStatus appendVertex(KtDbObjectId &vertexId, KtDbPolygonMeshVertex *vertex);
    Tavo::ErrorStatus openVertex(KtDbObject *&vertex, KtDbObjectId vertexId, KtDb::OpenMode mode,
                                 bool openErased = false);
    Tavo::ErrorStatus openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode);
    /// Over the vertices in chain order, erased ones included; owned by the caller.
    KtDbObjectIterator *vertexIterator() const;

    /// The vertices in the chain (of a resident mesh: counted through its ids).
    int numVertices() const;
    /// Of a mesh outside a database: the index-th vertex, null out of range or for a resident
    /// mesh. The vertex stays the mesh's.
    const KtDbPolygonMeshVertex *vertexAt(int index) const;

    // The entity protocol.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// One mesh primitive of the drawn grid; nothing for fewer than two rows or columns.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The vertex positions in chain order, without the fit vertices of a fitted mesh.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    Tavo::ErrorStatus moveGripPointsAt(const KtArray<int> &indices,
                                       const KtGeVector3d &offset) override;
    /// The snaps of the lines between neighbouring vertices.
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints,
                                     KtArray<int> &geomIds) const override;
    /// The vertices; eCannotScaleNonUniformly for a non-uniform matrix.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// eOk, the argument untouched.
    Tavo::ErrorStatus getArea(double &area) const override;

protected:
    explicit KtDbPolygonMesh(KtDbSystemInternals *internals);
};
