#include "TavoPickfirstProc.h"

#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoGraphics.h"

const TavoPickfirstProc::ActionOperation TavoPickfirstProc::sActions[8] = {
        &TavoPickfirstProc::highlight,
        &TavoPickfirstProc::dehighlight,
        &TavoPickfirstProc::grip,
        &TavoPickfirstProc::wipeGrip,
        &TavoPickfirstProc::dehighlightWipeGrip,
        &TavoPickfirstProc::highlightAndDrawGip,
        &TavoPickfirstProc::transferCurrent,
        &TavoPickfirstProc::clear};

TavoPickfirstProc::TavoPickfirstProc(TavoDocContext *context) : m_pDocContext(context) {}

TavoPickfirstProc::~TavoPickfirstProc() = default;

bool TavoPickfirstProc::doAction(int action)
{
    if (action < 0 || action > kClear)
        return false;
    return (this->*sActions[action])();
}

bool TavoPickfirstProc::highlight()
{
    return m_bHighlighted;
}

bool TavoPickfirstProc::dehighlight()
{
    return true;
}

bool TavoPickfirstProc::grip()
{
    return true;
}

bool TavoPickfirstProc::wipeGrip()
{
    return true;
}

bool TavoPickfirstProc::dehighlightWipeGrip()
{
    return true;
}

bool TavoPickfirstProc::highlightAndDrawGip()
{
    return true;
}

bool TavoPickfirstProc::transferCurrent()
{
    return clear();
}

bool TavoPickfirstProc::clear()
{
    m_set.clear();
    return true;
}

bool TavoPickfirstProc::pickfirstSelect(const KtGePoint3d &, TavoAcquireInput *)
{
    return false;
}

bool TavoPickfirstProc::appendToPickfirst(const TavoSelectSet *set)
{
    return set && set != &m_set;
}

bool TavoPickfirstProc::appendToPickfirst(const KtDbObjectId &)
{
    return true;
}

bool TavoPickfirstProc::removeFromPickfirst(const TavoSelectSet *)
{
    return true;
}

bool TavoPickfirstProc::removeFromPickfirst(const KtDbObjectId &mainId, const KtDbObjectId &subId,
                                            bool)
{
    return _removeFromPF(mainId, subId, graphics());
}

bool TavoPickfirstProc::_removeFromPF(const KtDbObjectId &, const KtDbObjectId &, TavoGraphics *)
{
    return false;
}

bool TavoPickfirstProc::getPickfirst(TavoSelectSet &out) const
{
    out = m_set;
    return true;
}

TavoSelectSet *TavoPickfirstProc::pickfirstSet()
{
    return &m_set;
}

TavoGraphics *TavoPickfirstProc::graphics() const
{
    TavoDocDataContext *data = m_pDocContext ? m_pDocContext->tavoDocDataContext() : nullptr;
    return data ? data->graphics() : nullptr;
}

bool getIsOverGripObjLimit(int)
{
    return false;
}

TavoPickfirstProc *tavoGetPickfirstProc()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->pickfirstProc() : nullptr;
}
