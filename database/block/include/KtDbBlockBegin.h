#pragma once

// The start marker of a block definition.

#include "KtDbEntity.h"

/// The start marker of a block definition.
class PVDATABASE_EXPORT KtDbBlockBegin : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbBlockBegin)
};
