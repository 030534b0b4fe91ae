#pragma once

// An entity with a parametric path: the base of lines, arcs and the other curves.

#include "KtDbEntity.h"

/// An entity with a parametric path: the base of lines, arcs and the other curves.
class PVDATABASE_EXPORT KtDbCurve : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbCurve)
};
