#pragma once

// A mesh of faces given by vertices and face records.

#include "KtDbEntity.h"

class KtDbFaceRecord;
class KtDbPolyFaceMeshVertex;

/// A mesh of faces given by vertices and face records.
class PVDATABASE_EXPORT KtDbPolyFaceMesh : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbPolyFaceMesh)
public:
    // ---- What explode builds: the owned vertices and face records ---------------------------
    /// Without vertices or faces.
    KtDbPolyFaceMesh();
    /// Deletes the vertices and face records it holds.
    ~KtDbPolyFaceMesh() override;

    /// The mesh takes the vertex; eNullEntityPointer for a null one.
    Tavo::ErrorStatus appendVertex(KtDbPolyFaceMeshVertex *vertex);
    /// The mesh takes the face record; eNullEntityPointer for a null one.
    Tavo::ErrorStatus appendFaceRecord(KtDbFaceRecord *face);
    int numVertices() const;
    int numFaces() const;
    /// Null for an index out of range; the vertex stays the mesh's.
    const KtDbPolyFaceMeshVertex *vertexAt(int index) const;
    /// Null for an index out of range; the record stays the mesh's.
    const KtDbFaceRecord *faceRecordAt(int index) const;
};
