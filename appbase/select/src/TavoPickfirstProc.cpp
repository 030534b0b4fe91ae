#include "TavoPickfirstProc.h"

#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtEdInputPointManager.h"
#include "KtEditorImp.h"
#include "KtGsView.h"
#include "PvSysvarValue.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoDrawableGrips.h"
#include "TavoEntSelector.h"
#include "TavoGraphics.h"
#include "TavoPromptStatus.h"
#include "TavoUserInteraction.h"

#include <climits>
#include <vector>

namespace {

// The viewport list that stands for every viewport.
const std::vector<int> &pickfirstAllViewports()
{
    static const std::vector<int> none;
    return none;
}

// GRIPOBJLIMIT as a 16-bit value; 0 (no limit) when it cannot be read.
int pickfirstGripObjLimit()
{
    short limit = 0;
    return tavoGetShortSysvar(L"GRIPOBJLIMIT", limit) ? limit : 0;
}

bool pickfirstOverLimit(int limit, int count)
{
    return limit != 0 && limit < count;
}

} // namespace

const TavoPickfirstProc::ActionOperation TavoPickfirstProc::sActions[8] = {
        &TavoPickfirstProc::highlight,
        &TavoPickfirstProc::dehighlight,
        &TavoPickfirstProc::grip,
        &TavoPickfirstProc::wipeGrip,
        &TavoPickfirstProc::dehighlightWipeGrip,
        &TavoPickfirstProc::highlightAndDrawGip,
        &TavoPickfirstProc::transferCurrent,
        &TavoPickfirstProc::clear};

TavoPickfirstProc::TavoPickfirstProc(TavoDocContext *context) : m_pDocContext(context), m_set(false)
{}

TavoPickfirstProc::~TavoPickfirstProc() = default;

bool TavoPickfirstProc::doAction(int action)
{
    if (action < 0 || action > kClear)
        return false;
    return (this->*sActions[action])();
}

bool TavoPickfirstProc::highlight()
{
    short mode = 0;
    if (!tavoGetShortSysvar(L"HIGHLIGHT", mode))
        return false;
    if (m_set.length() == 0)
        return true;
    TavoGraphics *view = graphics();
    if (mode == 1) {
        if (view && view->highlightSelectionSetInAllVp(&m_set, true) == 0)
            m_bHighlighted = true;
    } else if (view) {
        // Without highlighting only the grips are drawn again.
        KtGsDCRect none;
        none.m_min.x = INT_MAX;
        none.m_min.y = INT_MAX;
        none.m_max.x = INT_MIN;
        none.m_max.y = INT_MIN;
        view->drawGripNodeInAllVps(none);
        view->repairScreenRect(nullptr);
    }
    return m_bHighlighted;
}

bool TavoPickfirstProc::dehighlight()
{
    if (m_set.length() != 0 && m_bHighlighted) {
        TavoGraphics *view = graphics();
        if (!view)
            return false;
        (void)view->highlightSelectionSetInAllVp(&m_set, false);
    }
    m_bHighlighted = false;
    return true;
}

bool TavoPickfirstProc::grip()
{
    if (!m_bGripsShown) {
        (void)AddDrawableGrips(&m_set, false);
        m_bGripsShown = true;
    }
    return true;
}

bool TavoPickfirstProc::wipeGrip()
{
    if (m_set.length() != 0 && m_bGripsShown) {
        (void)RemoveDrawableGrips(&m_set);
        m_bGripsShown = false;
    }
    return true;
}

bool TavoPickfirstProc::dehighlightWipeGrip()
{
    if (m_set.length() == 0)
        return true;
    wipeGrip();
    return dehighlight();
}

bool TavoPickfirstProc::highlightAndDrawGip()
{
    if (m_set.length() == 0)
        return true;
    grip();
    if (!m_bHighlighted)
        highlight();
    return true;
}

bool TavoPickfirstProc::transferCurrent()
{
    if (TavoSelectSet *active = m_pDocContext ? GetActiveSelectionSetNoConst(m_pDocContext)
                                              : GetActiveSelectionSetNoConst()) {
        active->clear();
        *active = m_set;
    }
    return clear();
}

bool TavoPickfirstProc::clear()
{
    if (m_set.length() == 0)
        return true;
    TavoGraphics *view = graphics();
    if (m_bHighlighted && view) {
        (void)view->highlightSelectionSetInAllVp(&m_set, false);
        m_bHighlighted = false;
    }
    if (m_bGripsShown)
        (void)RemoveDrawableGrips(&m_set);
    m_bGripsShown = false;
    if (view)
        view->repairScreenRectC(nullptr);
    m_set.clear();
    // An empty set is drawn neither highlighted nor with grips.
    m_bHighlighted = false;
    ktedEditorPickfirstModified();
    return true;
}

bool TavoPickfirstProc::pickfirstSelect(const KtGePoint3d &point, TavoAcquireInput *)
{
    TavoSelectSet picked;
    const double at[3] = {point.x, point.y, point.z};
    if (!tavoPickSelect(at, &picked) && !tavoWindowSelect(at, &picked))
        return false;
    short pickAdd = 0;
    (void)tavoGetShortSysvar(L"PICKADD", pickAdd);
    TavoUserInteraction *interaction = m_pDocContext ? m_pDocContext->userInteraction() : nullptr;
    const bool shift = interaction && interaction->isShiftHolding();
    if (pickAdd != 0) {
        if (shift)
            removeFromPickfirst(&picked);
        else
            appendToPickfirst(&picked);
    } else if (!shift) {
        // A new pick replaces the set.
        if (m_set.length() != 0 && m_bHighlighted) {
            if (TavoGraphics *view = graphics()) {
                (void)view->highlightSelectionSetInAllVp(&m_set, false);
                m_bHighlighted = false;
            }
        } else if (m_set.length() == 0) {
            m_bHighlighted = false;
        }
        if (m_set.length() != 0 && m_bGripsShown)
            (void)RemoveDrawableGrips(&m_set);
        m_bGripsShown = false;
        m_set.clear();
        appendToPickfirst(&picked);
    } else {
        // Toggle: a selection wholly in the set leaves it, any other joins it.
        const int found = ktutFindSelectSet(picked, m_set);
        if (found > 0 && found >= picked.length())
            removeFromPickfirst(&picked);
        else
            appendToPickfirst(&picked);
    }
    return true;
}

bool TavoPickfirstProc::appendToPickfirst(const TavoSelectSet *set)
{
    if (!set || set == &m_set)
        return false;
    if (set->length() == 0)
        return true;
    const int before = m_set.length();
    m_set.merge(&m_set, set);
    const bool over = getIsOverGripObjLimit(m_set.length());
    if (over) {
        if (m_bGripsShown) {
            if (m_set.length() != 0)
                (void)RemoveDrawableGrips(&m_set);
            m_bGripsShown = false;
        }
    } else if (m_bGripsShown) {
        // Only the new entities get grips.
        (void)AddDrawableGrips(set, false);
    } else {
        (void)AddDrawableGrips(&m_set, false);
        m_bGripsShown = true;
    }
    if (m_bHighlighted) {
        if (TavoGraphics *view = graphics())
            (void)view->highlightSelectionSetInAllVp(set, true);
    } else {
        highlight();
    }
    if (m_set.length() > before)
        ktedEditorPickfirstModified();
    return true;
}

bool TavoPickfirstProc::appendToPickfirst(const KtDbObjectId &id)
{
    if (id.isNull() || m_set.find(id, KtDbObjectId(), -1) >= 0)
        return true;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, nullptr) != Tavo::eOk || !object)
        return false;
    KtDbEntity *entity = KtDbEntity::cast(object);
    if (!entity) {
        (void)object->close();
        return false;
    }
    if (m_bGripsShown && AddDrawableGrips(static_cast<KtGiDrawable *>(entity)) != Tavo::eOk) {
        (void)entity->close();
        return false;
    }
    if (m_bHighlighted) {
        if (TavoGraphics *view = graphics())
            view->highlightEntity(id, pickfirstAllViewports(), true);
    }
    (void)entity->close();
    const int before = m_set.length();
    m_set.append(id, KtDbObjectId());
    const bool over = getIsOverGripObjLimit(m_set.length());
    if (over && m_bGripsShown) {
        (void)RemoveDrawableGrips(&m_set);
        m_bGripsShown = false;
    } else if (!over && !m_bGripsShown) {
        (void)AddDrawableGrips(&m_set, false);
        m_bGripsShown = true;
    }
    if (!m_bHighlighted)
        highlight();
    if (m_set.length() > before)
        ktedEditorPickfirstModified();
    return true;
}

bool TavoPickfirstProc::removeFromPickfirst(const TavoSelectSet *set)
{
    if (!set)
        return true;
    if (set == &m_set) {
        // The set empties itself: walk a copy, as removing moves the later entries down.
        const TavoSelectSet all(m_set);
        return removeFromPickfirst(&all);
    }
    TavoGraphics *view = graphics();
    bool removed = false;
    KtDbObjectId mainId;
    KtDbObjectId subId;
    for (int i = 0; i < set->length(); ++i) {
        if (!set->getAt(i, mainId) || mainId.isNull())
            continue;
        if (set->getAt(i, mainId, subId) && _removeFromPF(mainId, subId, view))
            removed = true;
    }
    if (removed) {
        ktedEditorPickfirstModified();
        if (view)
            view->repairScreenRectC(nullptr);
    }
    return true;
}

bool TavoPickfirstProc::removeFromPickfirst(const KtDbObjectId &mainId, const KtDbObjectId &subId,
                                            bool redraw)
{
    if (mainId.isNull())
        return false;
    TavoGraphics *view = graphics();
    if (!_removeFromPF(mainId, subId, view))
        return false;
    if (redraw && view)
        view->repairScreenRectC(nullptr);
    return true;
}

bool TavoPickfirstProc::_removeFromPF(const KtDbObjectId &mainId, const KtDbObjectId &subId,
                                      TavoGraphics *view)
{
    const bool wasOver = getIsOverGripObjLimit(m_set.length());
    const bool removed = subId.isNull() ? m_set.remove(mainId) : m_set.remove(mainId, subId);
    if (!removed)
        return false;
    const int limit = pickfirstGripObjLimit();
    const bool changed =
            limit != 0 ? wasOver != pickfirstOverLimit(limit, m_set.length()) : wasOver;
    if (changed) {
        if (!m_bGripsShown) {
            (void)AddDrawableGrips(&m_set, false);
            m_bGripsShown = true;
        }
    } else if (m_bGripsShown) {
        (void)RemoveDrawableGrips(mainId);
        m_bGripsShown = m_set.length() != 0;
    }
    if (m_bHighlighted) {
        if (view)
            view->dehighlightEntity(subId.isNull() ? mainId : subId);
        m_bHighlighted = m_set.length() != 0;
    }
    return true;
}

bool TavoPickfirstProc::getPickfirst(TavoSelectSet &out) const
{
    out = m_set;
    return true;
}

int TavoPickfirstProc::ssgetPickfirst(TavoSelectSet &out, Tavo::PromptStatus emptyStatus)
{
    KtEdImpInputPointManager *points =
            ktedInputPointManagerOf(m_pDocContext ? m_pDocContext->document() : nullptr);
    if (points)
        points->notifyBeginSSGetForFilters();
    out = m_set;
    const Tavo::PromptStatus status = out.length() != 0 ? Tavo::RTNORMAL : emptyStatus;
    if (status != Tavo::RTNORMAL)
        out.clear();
    KtArray<KtDbObjectId> ids(0, 8);
    KtDbObjectId id;
    for (int i = 0; out.getAt(i, id); ++i)
        ids.append(id);
    if (points) {
        points->notifyEndSSGetForFilters(status, ids);
        points->notifyEndSSGet(status, ids);
    }
    return status;
}

TavoSelectSet *TavoPickfirstProc::getPickfirst()
{
    return &m_set;
}

TavoGraphics *TavoPickfirstProc::graphics() const
{
    TavoDocDataContext *data = m_pDocContext ? m_pDocContext->tavoDocDataContext() : nullptr;
    return data ? data->graphics() : nullptr;
}

bool getIsOverGripObjLimit(int count)
{
    return pickfirstOverLimit(pickfirstGripObjLimit(), count);
}

TavoPickfirstProc *tavoGetPickfirstProc()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->pickfirstProc() : nullptr;
}
