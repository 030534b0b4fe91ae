#pragma once

// A single line of text.

#include "KtDbEntity.h"

/// A single line of text.
class PVDATABASE_EXPORT KtDbText : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbText)
};
