// A drawable painted straight onto a view, outside the display cache: rubber bands, snap
// markers, blips.
#pragma once

#include "PvAppBaseExport.h"

class ITavoGsView;
class ITavoScreenRenderer;
class ITavoViewport;

/// The interface of drawables the graphics paints on top of its views. Plug-ins are built
/// against this slot order: do not insert, remove or reorder operations. Every operation here
/// draws nothing; the drawables override them.
class PVAPPBASE_EXPORT ITavoShortTermDrawable
{
public:
    virtual ~ITavoShortTermDrawable();
    /// The view the drawable belongs to; null: every view.
    virtual const ITavoGsView *viewport() const;
    /// Draws into view (with its viewport) through renderer: 0 nothing to draw, 1 nothing
    /// drawn though there is something, 2 drawn. 0 here.
    virtual int draw(const ITavoGsView *view, const ITavoViewport *viewport,
                     ITavoScreenRenderer *renderer);
    /// The drawing step of draw for subclasses; 0 here.
    virtual int subDraw(const ITavoGsView *view, const ITavoViewport *viewport,
                        ITavoScreenRenderer *renderer);
    /// Prepares what draw paints; nothing here.
    virtual void generate();
};
