#pragma once

// A feature control frame.

#include "KtDbEntity.h"

/// A feature control frame.
class PVDATABASE_EXPORT KtDbFcf : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbFcf)
};
