// A list of transient drawables that the graphics draws over the screen after every repair.
#pragma once

#include "PvAppBaseExport.h"
#include "PvVector.h"

class ITavoGsView;
class ITavoProcInterrupter;
class KtGeMatrix3d;
class KtGiDrawable;
class TavoGraphics;

/// Transient drawables (a jig's preview, a temporary highlight) drawn into one GS view or into
/// every view of a graphics object. The drawables and the interrupter are not owned; the
/// transform is a copy of the caller's.
class PVAPPBASE_EXPORT KtGiShortTermDrawable
{
public:
    /// Copies list and, when given, transform. view null: every view of graphics.
    KtGiShortTermDrawable(const PvVector<KtGiDrawable *> &list, TavoGraphics *graphics,
                          ITavoProcInterrupter *interrupter, const KtGeMatrix3d *transform,
                          ITavoGsView *view);
    /// The count entries of array (none for a null array or a count below 1).
    KtGiShortTermDrawable(KtGiDrawable *const *array, int count, TavoGraphics *graphics,
                          ITavoProcInterrupter *interrupter, const KtGeMatrix3d *transform,
                          ITavoGsView *view);
    ~KtGiShortTermDrawable();
    KtGiShortTermDrawable(const KtGiShortTermDrawable &) = delete;
    KtGiShortTermDrawable &operator=(const KtGiShortTermDrawable &) = delete;

    /// Draws the list with the drawable's own interrupter, or interrupter when it has none:
    /// through the view's fast drawing when a view is set, else in every view of the graphics
    /// object. The result of that call; 0 when there is nothing to draw with.
    int draw(ITavoProcInterrupter *interrupter) const;

    const PvVector<KtGiDrawable *> &drawables() const { return m_drawables; }

    ITavoGsView *view() const { return m_view; }

    TavoGraphics *graphics() const { return m_graphics; }

    /// The copy of the transform, or null.
    const KtGeMatrix3d *transform() const { return m_transform; }

    ITavoProcInterrupter *interrupter() const { return m_interrupter; }

private:
    PvVector<KtGiDrawable *> m_drawables;
    ITavoGsView *m_view = nullptr;
    TavoGraphics *m_graphics = nullptr;
    KtGeMatrix3d *m_transform = nullptr; // owned
    ITavoProcInterrupter *m_interrupter = nullptr;
};
