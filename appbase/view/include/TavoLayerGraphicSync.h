// Layer changes of a drawing handed to the graphics that show it.
#pragma once

#include "PvAppBaseExport.h"

class TavoGraphics;

/// Hands the layer changes collected since the last call by the database of graphics to its
/// views: the GS manager's layer information is rebuilt, model-space entities whose look the
/// changes touch are reported modified to the database's GS model, and the active graphics are
/// marked stale. Nothing without graphics, database, layer difference manager or a change due.
PVAPPBASE_EXPORT void tavoSyncLayerChangesToGraphicSystem(TavoGraphics *graphics);
