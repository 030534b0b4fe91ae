#pragma once

// The end marker of a block definition.

#include "KtDbEntity.h"

/// The end marker of a block definition.
class PVDATABASE_EXPORT KtDbBlockEnd : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbBlockEnd)
};
