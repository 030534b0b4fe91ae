#pragma once

// A vertex owned by a polyline or mesh: the base of the vertex kinds.

#include "KtDbEntity.h"

/// A vertex owned by a polyline or mesh: the base of the vertex kinds. It is filed only as part
/// of a derived vertex.
class PVDATABASE_EXPORT KtDbVertex : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbVertex)
public:
    /// A vertex at the origin with no flag set.
    KtDbVertex();
    ~KtDbVertex() override;

protected:
    /// For derived vertices, which install their own implementation.
    explicit KtDbVertex(KtDbSystemInternals *internals);
};
