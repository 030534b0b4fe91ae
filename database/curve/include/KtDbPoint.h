#pragma once

// A single point, drawn in the point display mode.

#include "KtDbEntity.h"

/// A single point, drawn in the point display mode.
class PVDATABASE_EXPORT KtDbPoint : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbPoint)
};
