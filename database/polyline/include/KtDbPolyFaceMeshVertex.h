#pragma once

// A vertex of a polyface mesh.

#include "KtDbVertex.h"
#include "KtGePoint3d.h"

/// A vertex of a polyface mesh.
class PVDATABASE_EXPORT KtDbPolyFaceMeshVertex : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDbPolyFaceMeshVertex)
public:
    /// The world position.
    KtGePoint3d position() const;
    /// eOk.
    Tavo::ErrorStatus setPosition(const KtGePoint3d &position);
};
