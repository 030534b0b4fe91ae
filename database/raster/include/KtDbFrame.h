#pragma once

// The base of the frames that show data of another application.

#include "KtDbEntity.h"

/// The base of the frames that show data of another application.
class PVDATABASE_EXPORT KtDbFrame : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbFrame)
};
