#pragma once

// A leader line with an arrowhead and an annotation.

#include "KtDbCurve.h"

/// A leader line with an arrowhead and an annotation.
class PVDATABASE_EXPORT KtDbLeader : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbLeader)
};
