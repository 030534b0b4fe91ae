#pragma once

// A mesh of M by N vertices.

#include "KtDbEntity.h"

class KtDbPolygonMeshVertex;

/// A mesh of M by N vertices.
class PVDATABASE_EXPORT KtDbPolygonMesh : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbPolygonMesh)
public:
    // ---- What explode builds: the sizes and the owned vertices ------------------------------
    /// Sizes 0, without vertices.
    KtDbPolygonMesh();
    /// Deletes the vertices it holds.
    ~KtDbPolygonMesh() override;

    short mSize() const;
    /// eOk.
    Tavo::ErrorStatus setMSize(short size);
    short nSize() const;
    /// eOk.
    Tavo::ErrorStatus setNSize(short size);
    /// The mesh takes the vertex; eNullEntityPointer for a null one.
    Tavo::ErrorStatus appendVertex(KtDbPolygonMeshVertex *vertex);
    int numVertices() const;
    /// Null for an index out of range; the vertex stays the mesh's.
    const KtDbPolygonMeshVertex *vertexAt(int index) const;
};
