#pragma once

// A full circle in its plane.

#include "KtDbCurve.h"

/// A full circle in its plane.
class PVDATABASE_EXPORT KtDbCircle : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbCircle)
};
