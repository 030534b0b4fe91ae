#pragma once

// A vertex of a polyface mesh.

#include "KtDbVertex.h"
#include "KtGePoint3d.h"

/// A vertex of a polyface mesh: a world position that the mesh's face records number from 1.
/// Getters need read access, setters write access.
class PVDATABASE_EXPORT KtDbPolyFaceMeshVertex : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDbPolyFaceMeshVertex)
public:
    /// At the origin, flag byte 192.
    KtDbPolyFaceMeshVertex();
    explicit KtDbPolyFaceMeshVertex(const KtGePoint3d &position);
    ~KtDbPolyFaceMeshVertex() override;

    /// The world position.
    KtGePoint3d position() const;
    /// eOk.
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
    /// eCannotScaleNonUniformly for a non-uniform matrix.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

protected:
    explicit KtDbPolyFaceMeshVertex(KtDbSystemInternals *internals);
};
