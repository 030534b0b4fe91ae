#pragma once

// A vertex owned by a polyline or mesh: the base of the vertex kinds.

#include "KtDbEntity.h"

/// A vertex owned by a polyline or mesh: the base of the vertex kinds.
class PVDATABASE_EXPORT KtDbVertex : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbVertex)
};
