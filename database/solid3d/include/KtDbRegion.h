#pragma once

// A bounded planar area held as modeler data.

#include "KtDbEntity.h"

/// A bounded planar area held as modeler data.
class PVDATABASE_EXPORT KtDbRegion : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbRegion)
};
