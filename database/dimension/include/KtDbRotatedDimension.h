#pragma once

// A linear dimension measured along a given angle.

#include "KtDbDimension.h"

/// A linear dimension measured along a given angle.
class PVDATABASE_EXPORT KtDbRotatedDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbRotatedDimension)
};
