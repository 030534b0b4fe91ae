#pragma once

// The binary data of a macro project kept with the drawing.

#include "KtDbObject.h"

/// The binary data of a macro project kept with the drawing.
class PVDATABASE_EXPORT KtDbVbaProject : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbVbaProject)
};
