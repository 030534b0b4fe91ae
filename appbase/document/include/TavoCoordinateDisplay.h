// The coordinate display of the status bar as the application's services refresh it.
#pragma once

#include "PvAppBaseExport.h"

/// What the shell runs to show the cursor's coordinates again.
typedef void (*TavoCoordinateDisplayRefresh)();

/// Refreshes the coordinate display of the status bar through the shell's refresh; nothing
/// while the shell has installed none.
PVAPPBASE_EXPORT void ktedUpdateCoordinateDisplay();
/// Installs refresh (null: none) as the shell's refresh of the coordinate display and answers
/// the one it replaces. Not thread-safe: the user-interface thread installs it.
PVAPPBASE_EXPORT TavoCoordinateDisplayRefresh
tavoSetCoordinateDisplayRefresh(TavoCoordinateDisplayRefresh refresh);
