#pragma once

// The definition of an attribute in a block.

#include "KtDbText.h"

/// The definition of an attribute in a block.
class PVDATABASE_EXPORT KtDbAttributeDefinition : public KtDbText
{
    KTRX_DECLARE_CLASS(KtDbAttributeDefinition)
};
