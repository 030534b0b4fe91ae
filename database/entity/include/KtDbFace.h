#pragma once

// A three- or four-sided face in space.

#include "KtDbEntity.h"

/// A three- or four-sided face in space.
class PVDATABASE_EXPORT KtDbFace : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbFace)
};
