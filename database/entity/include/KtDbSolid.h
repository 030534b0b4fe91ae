#pragma once

// A filled triangle or quadrilateral in its plane.

#include "KtDbEntity.h"

/// A filled triangle or quadrilateral in its plane.
class PVDATABASE_EXPORT KtDbSolid : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbSolid)
};
