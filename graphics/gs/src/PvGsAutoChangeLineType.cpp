// The linetype-scale guard of a view's drawing.

#include "PvGsAutoChangeLineType.h"

#include "KtDbDatabase.h"
#include "PvGiContextImpl.h"
#include "PvGsViewImpl.h"

#include <cmath>

namespace {

/// Multiplies factor into the world draw's linetype scale; false, nothing changed, for a factor
/// that is not a positive number.
bool aclApply(PvGiWorldDrawImpl &worldDraw, double factor)
{
    return factor > 0.0 && std::isfinite(factor) && worldDraw.increaseLinetypeScale(factor);
}

} // namespace

PvGsAutoChangeLineType::PvGsAutoChangeLineType(PvGiWorldDrawImpl *worldDraw, KtDbDatabase *database)
    : m_pWorldDraw(worldDraw)
{
    if (!worldDraw || !database)
        return;
    m_linetypeScale = database->ltscale();
    m_scaleApplied = aclApply(*worldDraw, m_linetypeScale);

    // The sheet's own view (window 1) and tiled views draw at LTSCALE alone.
    const PvGsViewImpl *view = worldDraw->getCurrentGsView();
    if (!view || !database->psltscale() || view->tavoWindowId() <= 1)
        return;
    m_paperLinetypeScale = view->getPSLTScale();
    m_paperScaleApplied = aclApply(*worldDraw, m_paperLinetypeScale);
}

PvGsAutoChangeLineType::~PvGsAutoChangeLineType()
{
    if (m_paperScaleApplied)
        (void)m_pWorldDraw->decreaseLinetypeScale(m_paperLinetypeScale);
    if (m_scaleApplied)
        (void)m_pWorldDraw->decreaseLinetypeScale(m_linetypeScale);
}

double PvGsAutoChangeLineType::factor() const
{
    return (m_scaleApplied ? m_linetypeScale : 1.0)
           * (m_paperScaleApplied ? m_paperLinetypeScale : 1.0);
}
