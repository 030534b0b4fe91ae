#pragma once

// Application data kept as a chain of groups.

#include "KtDbObject.h"

/// Application data kept as a chain of groups.
class PVDATABASE_EXPORT KtDbXrecord : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbXrecord)
};
