#pragma once

// A general modeler body.

#include "KtDbEntity.h"

/// A general modeler body.
class PVDATABASE_EXPORT KtDbBody : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbBody)
};
