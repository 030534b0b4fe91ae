#pragma once

// A vertex of a polygon mesh.

#include "KtDbVertex.h"

/// A vertex of a polygon mesh.
class PVDATABASE_EXPORT KtDbPolygonMeshVertex : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDbPolygonMeshVertex)
};
