#pragma once

// A diameter dimension.

#include "KtDbDimension.h"

/// A diameter dimension.
class PVDATABASE_EXPORT KtDbDiametricDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbDiametricDimension)
};
