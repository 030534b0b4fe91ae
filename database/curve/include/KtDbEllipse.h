#pragma once

// An elliptical arc or full ellipse.

#include "KtDbCurve.h"

/// An elliptical arc or full ellipse.
class PVDATABASE_EXPORT KtDbEllipse : public KtDbCurve
{
    KTRX_DECLARE_CLASS(KtDbEllipse)
};
