// The view as the renderer interface hands it around.
#pragma once

#include "PvGraphicsExport.h"

/// Opaque to the renderers: they take it as the graphics system's PvGsViewImpl.
class PVGRAPHICS_EXPORT ITavoGsView
{
public:
    virtual ~ITavoGsView();
};
