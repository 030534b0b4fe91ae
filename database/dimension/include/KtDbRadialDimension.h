#pragma once

// A radius dimension.

#include "KtDbDimension.h"

/// A radius dimension.
class PVDATABASE_EXPORT KtDbRadialDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbRadialDimension)
};
