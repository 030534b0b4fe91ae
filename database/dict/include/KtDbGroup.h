#pragma once

// A named set of entities.

#include "KtDbObject.h"

/// A named set of entities.
class PVDATABASE_EXPORT KtDbGroup : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbGroup)
};
