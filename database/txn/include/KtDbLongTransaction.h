#pragma once

// The state of an in-place edit of a referenced block.

#include "KtDbObject.h"

/// The state of an in-place edit of a referenced block.
class PVDATABASE_EXPORT KtDbLongTransaction : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbLongTransaction)
};
