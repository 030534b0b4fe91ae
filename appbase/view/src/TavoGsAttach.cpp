#include "TavoGsAttach.h"

// The GS views of database viewports are made through the graphics object's GS manager; the
// functions resolve nothing and change nothing until the graphics object offers it.

void AttachToGS(KtDbViewportTableRecord *, KtDbDatabase *, ITavoGraphics *) {}

void AttachToGS(KtDbViewport *, KtDbDatabase *, ITavoGraphics *) {}

void DetachGSView(KtDbViewportTableRecord *, ITavoGraphics *) {}

void DetachGSView(KtDbViewport *, ITavoGraphics *) {}
