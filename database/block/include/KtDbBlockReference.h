#pragma once

// A placed block with its transform and attributes.

#include "KtDbEntity.h"

/// A placed block with its transform and attributes.
class PVDATABASE_EXPORT KtDbBlockReference : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbBlockReference)
};
