// The linetype-scale guard of a view's drawing.

#include "PvGsAutoChangeLineType.h"

#include "KtDbDatabase.h"
#include "PvGiContextImpl.h"
#include "PvGsViewImpl.h"

#include <cmath>

PvGsAutoChangeLineType::PvGsAutoChangeLineType(PvGiWorldDrawImpl *worldDraw, KtDbDatabase *database)
{
    if (!worldDraw || !database)
        return;
    double factor = database->ltscale();
    const PvGsViewImpl *view = worldDraw->getCurrentGsView();
    if (view && database->psltscale()) {
        const int number = view->tavoWindowId() != 0 ? view->tavoWindowId() : view->viewNumb();
        if (number > 1)
            factor *= view->getPSLTScale();
    }
    if (!(factor > 0.0) || !std::isfinite(factor) || !worldDraw->increaseLinetypeScale(factor))
        return;
    m_pWorldDraw = worldDraw;
    m_factor = factor;
}

PvGsAutoChangeLineType::~PvGsAutoChangeLineType()
{
    if (m_pWorldDraw)
        (void)m_pWorldDraw->decreaseLinetypeScale(m_factor);
}
