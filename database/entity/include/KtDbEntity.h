#pragma once

// An object that is drawn in a block: the base of every entity.

#include "KtDbObject.h"

/// An object that is drawn in a block: the base of every entity.
class PVDATABASE_EXPORT KtDbEntity : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbEntity)
};
