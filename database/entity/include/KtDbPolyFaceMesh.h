#pragma once

// A surface of three- and four-sided faces over a shared vertex list.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbEntity.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"

class KtDbFaceRecord;
class KtDbObjectIterator;
class KtDbPolyFaceMeshVertex;
class KtDbSequenceEnd;
class KtDbVertex;
class KtGiWorldDraw;

/// A polyface mesh (DXF POLYLINE with flag bit 64): it owns a chain of KtDbPolyFaceMeshVertex
/// entities followed by KtDbFaceRecord entities, closed by a sequence end. A face record names
/// up to four vertices by their 1-based place in the vertex list; a negative number hides the
/// edge that starts at that corner. Getters need read access, setters write access.
class PVDATABASE_EXPORT KtDbPolyFaceMesh : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbPolyFaceMesh)
public:
    /// Without vertices or faces.
    KtDbPolyFaceMesh();
    ~KtDbPolyFaceMesh() override;

    /// The vertices and face records appended or read; audit recomputes them.
    short numVertices() const;
    short numFaces() const;

    /// The mesh takes the vertex. eVertexAfterFace once a face record was appended,
    /// eInvalidInput for a null vertex or when 32767 vertices (the most a count holds) are there.
    Tavo::ErrorStatus appendVertex(KtDbPolyFaceMeshVertex *vertex);
    /// As above, handing out the new id; eNoDatabase when the mesh is not database-resident.
    Tavo::ErrorStatus appendVertex(KtDbObjectId &vertexId, KtDbPolyFaceMeshVertex *vertex);
    /// The mesh takes the record. eInvalidInput for a null record or when 32767 face records are
    /// there, eInvalidMeshVertexIndex for a number (up to the first 0) whose absolute value
    /// exceeds the vertex count.
    Tavo::ErrorStatus appendFaceRecord(KtDbFaceRecord *face);
    /// As above, handing out the new id; eNoDatabase when the mesh is not database-resident.
    Tavo::ErrorStatus appendFaceRecord(KtDbObjectId &faceId, KtDbFaceRecord *face);
    /// Opens a vertex or face record of the chain; eNotThatKindOfClass for another class.
    Tavo::ErrorStatus openVertex(KtDbVertex *&vertex, KtDbObjectId vertexId, KtDb::OpenMode mode,
                                 bool openErased = false);
    Tavo::ErrorStatus openSequenceEnd(KtDbSequenceEnd *&seqEnd, KtDb::OpenMode mode);
    /// Over the vertices and face records in chain order, erased ones included; owned by the
    /// caller.
    KtDbObjectIterator *vertexIterator() const;

    /// Of a mesh outside a database: the index-th vertex, null out of range or for a resident
    /// mesh (open those through vertexIterator). The vertex stays the mesh's.
    const KtDbPolyFaceMeshVertex *vertexAt(int index) const;
    /// Of a mesh outside a database: the index-th face record, as vertexAt.
    const KtDbFaceRecord *faceRecordAt(int index) const;

    // The entity protocol.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// One shell of every face; nothing below three vertices or without faces.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The vertex positions in chain order.
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    /// Moves the listed vertices; eInvalidInput for no index or a zero offset.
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

protected:
    explicit KtDbPolyFaceMesh(KtDbSystemInternals *internals);
};
