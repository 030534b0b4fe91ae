/*
 * Draws a short list of drawables at once, either in one given view or in all views of a graphics.
 * The constructors gather the pointers, the target and an optional transform, and draw() picks the
 * path. The drawables are not deleted here and must live until the last draw().
 */
#include "KtGiShortTermDrawable.h"

#include "ITavoGsView.h"
#include "KtGeMatrix3d.h"
#include "TavoGraphics.h"

#include <vector>

// The transform is copied, so the caller's matrix may go away; the destructor frees the copy.
KtGiShortTermDrawable::KtGiShortTermDrawable(const PvVector<KtGiDrawable *> &list,
                                             TavoGraphics *graphics,
                                             ITavoProcInterrupter *interrupter,
                                             const KtGeMatrix3d *transform, ITavoGsView *view)
    : m_drawables(list),
      m_view(view),
      m_graphics(graphics),
      m_transform(transform ? new KtGeMatrix3d(*transform) : nullptr),
      m_interrupter(interrupter)
{}

KtGiShortTermDrawable::KtGiShortTermDrawable(KtGiDrawable *const *array, int count,
                                             TavoGraphics *graphics,
                                             ITavoProcInterrupter *interrupter,
                                             const KtGeMatrix3d *transform, ITavoGsView *view)
    : m_view(view),
      m_graphics(graphics),
      m_transform(transform ? new KtGeMatrix3d(*transform) : nullptr),
      m_interrupter(interrupter)
{
    // A null array leaves the list empty, whatever count says.
    if (!array)
        return;
    for (int i = 0; i < count; ++i)
        m_drawables.push_back(array[i]);
}

KtGiShortTermDrawable::~KtGiShortTermDrawable()
{
    delete m_transform;
}

int KtGiShortTermDrawable::draw(ITavoProcInterrupter *interrupter) const
{
    // The interrupter given at construction takes precedence over the one passed in.
    ITavoProcInterrupter *used = m_interrupter ? m_interrupter : interrupter;
    if (m_view)
        return m_view->fastDrawEntities(m_drawables, m_transform, used);
    // Only the path through m_view returns a result of its own; the other two return 0.
    if (!m_graphics)
        return 0;
    const std::vector<KtGiDrawable *> list(m_drawables.begin(), m_drawables.end());
    m_graphics->directGenerateInAllView(list, m_transform, used);
    return 0;
}
