#pragma once

// An object without data that holds a dictionary entry.

#include "KtDbObject.h"

/// An object without data that holds a dictionary entry.
class PVDATABASE_EXPORT KtDbPlaceHolder : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbPlaceHolder)
};
