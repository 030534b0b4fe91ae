#pragma once

// An infinite construction line.

#include "KtDbCurve.h"

/// An infinite construction line.
class PVDATABASE_EXPORT KtDbXline : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbXline)
};
