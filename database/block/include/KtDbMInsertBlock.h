#pragma once

// A block reference repeated in rows and columns.

#include "KtDbBlockReference.h"

/// A block reference repeated in rows and columns.
class PVDATABASE_EXPORT KtDbMInsertBlock : public KtDbBlockReference
{
    KTRX_DECLARE_CLASS(KtDbMInsertBlock)
};
