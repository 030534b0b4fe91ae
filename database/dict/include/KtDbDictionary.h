#pragma once

// A map from names to owned or referenced objects.

#include "KtDbObject.h"

/// A map from names to owned or referenced objects.
class PVDATABASE_EXPORT KtDbDictionary : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbDictionary)
};
