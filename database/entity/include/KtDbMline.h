#pragma once

// A multiline: parallel lines drawn from one vertex list by a multiline style.

#include "KtDbEntity.h"

/// A multiline: parallel lines drawn from one vertex list by a multiline style.
class PVDATABASE_EXPORT KtDbMline : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbMline)
};
