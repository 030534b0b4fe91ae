// The view as the renderer interface hands it around.
#pragma once

#include "PvGraphicsExport.h"

/// Opaque to the renderers: they take it as the graphics system's PvGsViewImpl.
class PVGRAPHICS_EXPORT ITavoGsView
{
public:
    /// How a database change reached the view's queue.
    enum ChangeMethod : int { kAdded = 1, kModified = 2, kErased = 3 };

    virtual ~ITavoGsView();
};
