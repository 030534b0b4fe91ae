#pragma once

// The value of an attribute on a block reference.

#include "KtDbText.h"

/// The value of an attribute on a block reference.
class PVDATABASE_EXPORT KtDbAttribute : public KtDbText
{
    KTRX_DECLARE_CLASS(KtDbAttribute)
};
