// The rubber band and the short-term drawable's defaults.

#include "DragRubberBand.h"

ITavoShortTermDrawable::~ITavoShortTermDrawable() = default;

const ITavoGsView *ITavoShortTermDrawable::viewport() const
{
    return nullptr;
}

int ITavoShortTermDrawable::draw(const ITavoGsView *, const ITavoViewport *, ITavoScreenRenderer *)
{
    return 0;
}

int ITavoShortTermDrawable::subDraw(const ITavoGsView *, const ITavoViewport *,
                                    ITavoScreenRenderer *)
{
    return 0;
}

void ITavoShortTermDrawable::generate() {}

const std::uint32_t DragRubberBand::s_MSColor = 0x009A9C96;
const std::uint32_t DragRubberBand::s_PSColor = 0;

DragRubberBand::DragRubberBand() = default;

DragRubberBand::~DragRubberBand() = default;

const ITavoGsView *DragRubberBand::viewport() const
{
    return nullptr;
}

int DragRubberBand::draw(const ITavoGsView *view, const ITavoViewport *viewport,
                         ITavoScreenRenderer *renderer)
{
    if (m_basePoint.isEqualTo(m_dragPoint))
        return 0;
    if (m_drawWithWidth)
        return drawWithWidth(view, viewport, renderer);
    // There is no screen renderer to draw with yet.
    return 1;
}

int DragRubberBand::drawWithWidth(const ITavoGsView *, const ITavoViewport *, ITavoScreenRenderer *)
{
    return m_basePoint.isEqualTo(m_dragPoint) ? 0 : 1;
}
