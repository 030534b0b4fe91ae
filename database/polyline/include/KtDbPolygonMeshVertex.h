#pragma once

// A vertex of a polygon mesh.

#include "KtDb.h"
#include "KtDbVertex.h"
#include "KtGePoint3d.h"

/// A vertex of a polygon mesh: a world position, and the flags that tell a given vertex from a
/// control vertex or a vertex of a fitted grid. Getters need read access, setters write access.
class PVDATABASE_EXPORT KtDbPolygonMeshVertex : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDbPolygonMeshVertex)
public:
    /// At the origin, flag byte 64.
    KtDbPolygonMeshVertex();
    explicit KtDbPolygonMeshVertex(const KtGePoint3d &position);
    ~KtDbPolygonMeshVertex() override;

    /// Decided by the flag bits 16 and 8, tested in that order.
    KtDb::PolyMeshVertexType vertexType() const;
    /// The world position.
    KtGePoint3d position() const;
    /// eOk.
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
    /// eCannotScaleNonUniformly for a non-uniform matrix.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

protected:
    explicit KtDbPolygonMeshVertex(KtDbSystemInternals *internals);
};
