#pragma once

// An OLE frame with its embedded data.

#include "KtDbOleFrame.h"

/// An OLE frame with its embedded data.
class PVDATABASE_EXPORT KtDbOle2Frame : public KtDbOleFrame
{
    KTRX_DECLARE_CLASS(KtDbOle2Frame)
};
