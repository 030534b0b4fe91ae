// Zoom previous: the views' saved parameters and their undo records.
#pragma once

#include "PvAppBaseExport.h"

class ITavoGsView;

/// Saves view's current parameters on its zoom-previous list (null view: the active graphics'
/// active view) and records them for undo (record 0x8011: view number, then the parameters).
PVAPPBASE_EXPORT void SaveCurrentViewportParamForPrevious(ITavoGsView *view);
