#pragma once

// A vertex of a polyface mesh.

#include "KtDbVertex.h"

/// A vertex of a polyface mesh.
class PVDATABASE_EXPORT KtDbPolyFaceMeshVertex : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDbPolyFaceMeshVertex)
};
