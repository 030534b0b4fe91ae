#pragma once

// An entity that stands for an entity of a class not available.

#include "KtDbEntity.h"

/// An entity that stands for an entity of a class not available.
class PVDATABASE_EXPORT KtDbProxyEntity : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbProxyEntity)
};
