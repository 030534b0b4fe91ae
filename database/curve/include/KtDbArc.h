#pragma once

// A circular arc in its plane.

#include "KtDbCurve.h"

/// A circular arc in its plane.
class PVDATABASE_EXPORT KtDbArc : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbArc)
};
