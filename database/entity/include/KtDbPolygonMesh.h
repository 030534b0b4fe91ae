#pragma once

// A mesh of M by N vertices.

#include "KtDbEntity.h"

/// A mesh of M by N vertices.
class PVDATABASE_EXPORT KtDbPolygonMesh : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbPolygonMesh)
};
