#pragma once

// An object that stands for an object of a class not available.

#include "KtDbObject.h"

/// An object that stands for an object of a class not available.
class PVDATABASE_EXPORT KtDbProxyObject : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbProxyObject)
};
