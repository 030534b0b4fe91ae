// The view as the renderer interface hands it around.
#pragma once

#include "PvGraphicsExport.h"
#include "PvVector.h"

class ITavoProcInterrupter;
class KtGeMatrix3d;
class KtGiDrawable;
class KtGsView;

/// Opaque to the renderers: they take it as the graphics system's PvGsViewImpl.
class PVGRAPHICS_EXPORT ITavoGsView
{
public:
    /// How a database change reached the view's queue.
    enum ChangeMethod : int { kAdded = 1, kModified = 2, kErased = 3 };

    virtual ~ITavoGsView() = default;

    /// Draws drawables straight over this view through transform (null: none), asking
    /// interrupter (may be null) whether to go on, without adding them to the model. The
    /// drawing status; nothing is drawn here: 0.
    virtual int fastDrawEntities(const PvVector<KtGiDrawable *> &drawables,
                                 const KtGeMatrix3d *transform, ITavoProcInterrupter *interrupter)
    {
        (void)drawables;
        (void)transform;
        (void)interrupter;
        return 0;
    }

    // What the application's graphics ask of any view they are handed.
    /// This view as the graphics system's view the application drives, or null for a view of
    /// another kind.
    virtual const KtGsView *asViewImpl() const { return nullptr; }

    // The single-drawable and every-view forms of the fast drawing.
    /// Draws drawable straight over this view as fastDrawEntities does; nothing here.
    virtual void fastDrawEntity(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                ITavoProcInterrupter *interrupter)
    {
        (void)drawable;
        (void)transform;
        (void)interrupter;
    }

    /// Draws drawable over every view of this view's device that shows the same space;
    /// nothing here.
    virtual void fastDrawEntityInAllView(KtGiDrawable *drawable, const KtGeMatrix3d *transform,
                                         ITavoProcInterrupter *interrupter)
    {
        (void)drawable;
        (void)transform;
        (void)interrupter;
    }

    /// The list form of fastDrawEntityInAllView; nothing here.
    virtual void fastDrawEntitiesInAllView(const PvVector<KtGiDrawable *> &drawables,
                                           const KtGeMatrix3d *transform,
                                           ITavoProcInterrupter *interrupter)
    {
        (void)drawables;
        (void)transform;
        (void)interrupter;
    }
};

/// The view the application drives behind view: null for null and for a view of another kind.
inline KtGsView *ktgsViewOf(const ITavoGsView *view)
{
    return view ? const_cast<KtGsView *>(view->asViewImpl()) : nullptr;
}
