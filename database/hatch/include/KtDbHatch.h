#pragma once

// A pattern or solid fill inside boundary loops.

#include "KtDbEntity.h"

/// A pattern or solid fill inside boundary loops.
class PVDATABASE_EXPORT KtDbHatch : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbHatch)
};
