// The font manager slot of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

/// Nothing registers a font manager: its lookups always answer null.
class PVAPPBASE_EXPORT IOrelFontManager
{
public:
    virtual ~IOrelFontManager();
};
