// The internal interface layer's service of drawing into a bitmap for previews.
#pragma once

#include "PvAppBaseExport.h"

/// Drawing into a bitmap for previews.
class PVAPPBASE_EXPORT IOrelDCDrawSupportInternal
{
public:
    virtual ~IOrelDCDrawSupportInternal();
};
