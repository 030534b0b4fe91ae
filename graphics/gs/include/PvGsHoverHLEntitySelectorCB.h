// The spatial index's callback while a view picks under the cursor.
#pragma once

#include "PvGraphicsExport.h"
#include "TavoSpaceIndexNode.h"

class PvDoSelectorLink;
class PvGsViewImpl;

/// Tests each candidate of the index walk exactly against its display object, with the walk's
/// interrupter on the selector for the time of the test. Lives on the stack of one hover
/// selection; neither the view nor the selector is owned.
class PVGRAPHICS_EXPORT PvGsHoverHLEntitySelectorCB : public TavoSpace::IEntitySelector
{
public:
    PvGsHoverHLEntitySelectorCB(PvGsViewImpl *view, PvDoSelectorLink *selector);

    /// The view's main-entity test of path [space, candidate]; data is not read. The
    /// selector's own interrupter is back in place afterwards, also when the test stopped.
    bool isSelected(void *data, const PvVector<KtDbObjectId> &path, bool &stop,
                    ITavoProcInterrupter *interrupter) override;

private:
    PvGsViewImpl *m_pView;
    PvDoSelectorLink *m_pSelector;
};
