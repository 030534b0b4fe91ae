#pragma once

// The placeholder for an entity whose class is recorded but not loaded.

#include "KtDbProxyEntity.h"

/// The placeholder for an entity whose class is recorded but not loaded.
class PVDATABASE_EXPORT KtDbUndeadEntity : public KtDbProxyEntity
{
    KTRX_DECLARE_CLASS(KtDbUndeadEntity)
};
