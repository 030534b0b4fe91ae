#pragma once

// A paper-space viewport onto model space.

#include "KtDbEntity.h"

/// A paper-space viewport onto model space.
class PVDATABASE_EXPORT KtDbViewport : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbViewport)
};
