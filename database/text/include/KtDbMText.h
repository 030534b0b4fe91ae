#pragma once

// Multiline text with format codes.

#include "KtDbEntity.h"

/// Multiline text with format codes.
class PVDATABASE_EXPORT KtDbMText : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbMText)
};
