#pragma once

// The end marker of the sub-entities that a polyline or block reference owns.

#include "KtDbEntity.h"

/// The end marker of the sub-entities that a polyline or block reference owns.
class PVDATABASE_EXPORT KtDbSequenceEnd : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbSequenceEnd)
};
