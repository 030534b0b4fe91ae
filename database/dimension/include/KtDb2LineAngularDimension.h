#pragma once

// An angular dimension between two lines.

#include "KtDbDimension.h"

/// An angular dimension between two lines.
class PVDATABASE_EXPORT KtDb2LineAngularDimension : public KtDbDimension
{
    KTRX_DECLARE_CLASS(KtDb2LineAngularDimension)
};
