#pragma once

// The placeholder for an object whose class is recorded but not loaded.

#include "KtDbProxyObject.h"

/// The placeholder for an object whose class is recorded but not loaded.
class PVDATABASE_EXPORT KtDbUndeadObject : public KtDbProxyObject
{
    KTRX_DECLARE_CLASS(KtDbUndeadObject)
};
