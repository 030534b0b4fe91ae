#include "PvGsHoverHLEntitySelectorCB.h"

#include "PvDoSelectorLink.h"
#include "PvGsViewImpl.h"

PvGsHoverHLEntitySelectorCB::PvGsHoverHLEntitySelectorCB(PvGsViewImpl *view,
                                                         PvDoSelectorLink *selector)
    : m_pView(view), m_pSelector(selector)
{}

bool PvGsHoverHLEntitySelectorCB::isSelected(void *, const PvVector<KtDbObjectId> &path, bool &stop,
                                             ITavoProcInterrupter *interrupter)
{
    if (!m_pView || !m_pSelector)
        return false;
    const ITavoProcInterrupter *own = m_pSelector->getInterrupter();
    m_pSelector->setInterrupter(interrupter);
    const bool result = m_pView->isSelected(*m_pSelector, path, stop);
    m_pSelector->setInterrupter(own);
    return result;
}
