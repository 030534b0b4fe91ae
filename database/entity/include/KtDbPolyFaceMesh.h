#pragma once

// A mesh of faces given by vertices and face records.

#include "KtDbEntity.h"

/// A mesh of faces given by vertices and face records.
class PVDATABASE_EXPORT KtDbPolyFaceMesh : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbPolyFaceMesh)
};
