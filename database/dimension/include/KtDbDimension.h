#pragma once

// The base of the dimension kinds.

#include "KtDbEntity.h"

/// The base of the dimension kinds.
class PVDATABASE_EXPORT KtDbDimension : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbDimension)
};
