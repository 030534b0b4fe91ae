#pragma once

// A linear dimension measured along its two definition points.

#include "KtDbDimension.h"

/// A linear dimension measured along its two definition points.
class PVDATABASE_EXPORT KtDbAlignedDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbAlignedDimension)
};
