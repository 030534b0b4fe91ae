#pragma once

// A vertex of a polygon mesh.

#include "KtDbVertex.h"
#include "KtGePoint3d.h"

/// A vertex of a polygon mesh.
class PVDATABASE_EXPORT KtDbPolygonMeshVertex : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDbPolygonMeshVertex)
public:
    /// The world position.
    KtGePoint3d position() const;
    /// eOk.
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
};
