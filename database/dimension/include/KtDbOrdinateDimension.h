#pragma once

// An ordinate dimension: the X or Y distance from an origin.

#include "KtDbDimension.h"

/// An ordinate dimension: the X or Y distance from an origin.
class PVDATABASE_EXPORT KtDbOrdinateDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDbOrdinateDimension)
};
