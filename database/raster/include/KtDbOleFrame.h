#pragma once

// An OLE frame of the older form.

#include "KtDbFrame.h"

/// An OLE frame of the older form.
class PVDATABASE_EXPORT KtDbOleFrame : public KtDbFrame
{
    KTRX_DECLARE_CLASS(KtDbOleFrame)
};
