// Giving a tiled or floating viewport its GS view when the GS model sees it added, and taking
// it away when it is erased.
#pragma once

#include "PvAppBaseExport.h"

class ITavoGraphics;
class KtDbDatabase;
class KtDbViewport;
class KtDbViewportTableRecord;

/// Makes, sets up and stores the GS view of record (a tiled viewport) when it has none.
/// database null: the working database; graphics null: the active document's graphics. Nothing
/// happens when either cannot be found.
PVAPPBASE_EXPORT void AttachToGS(KtDbViewportTableRecord *record, KtDbDatabase *database,
                                 ITavoGraphics *graphics);
/// The same for a floating viewport (or the sheet, number 1) that has no view; nothing for a
/// number below 1.
PVAPPBASE_EXPORT void AttachToGS(KtDbViewport *viewport, KtDbDatabase *database,
                                 ITavoGraphics *graphics);
/// Takes the GS view of record off the model and the display device and destroys it.
PVAPPBASE_EXPORT void DetachGSView(KtDbViewportTableRecord *record, ITavoGraphics *graphics);
PVAPPBASE_EXPORT void DetachGSView(KtDbViewport *viewport, ITavoGraphics *graphics);
