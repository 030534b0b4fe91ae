// The snap, grid and UCS settings of a view, its state flags and its UCS icon.

#include "ITavoGrRenderer.h"
#include "ITavoGraphics.h"
#include "ITavoViewport.h"
#include "KtGeContext.h"
#include "PvDoDisplayObject.h"
#include "PvDoDrawInfo.h"
#include "PvGsViewImpl.h"

namespace {

// What the view records of its system variables, in the header's value kinds.
constexpr short kBoolKind = 1;
constexpr short kDoubleKind = 3;
constexpr short kPoint2dKind = 23;

} // namespace

// Redraws through the graphics object, now; nothing without one.
void PvGsViewImpl::flushScreen()
{
    if (m_pGraphics)
        m_pGraphics->invalidate(ITavoGraphics::kDirtyDevice, false, true);
}

void PvGsViewImpl::setSnapAngle(double angle)
{
    // Exact: any other angle turns the grid, however little.
    if (angle == m_snapAngle)
        return;
    // The undo record gets the member's address, so it must be made while the member still holds
    // the old angle. The kind has to match what the pointer leads to: a double here, a KtGePoint2d
    // for the base, a bool for the grid.
    recordSysVarUndoInfo(const_cast<wchar_t *>(L"SNAPANG"), kDoubleKind, &m_snapAngle);
    m_snapAngle = angle;
    // The cached grid goes before the screen is flushed, so that the redraw cannot show the grid
    // at the old angle.
    invalidateGridGraphCache();
    flushScreen();
}

void PvGsViewImpl::setSnapBase(const KtGePoint2d &base)
{
    // A base within the tolerance counts as unchanged: the old value stays, with no undo record
    // and no redraw.
    if (base.isEqualTo(m_snapBase, KtGeContext::gTol))
        return;
    recordSysVarUndoInfo(const_cast<wchar_t *>(L"SNAPBASE"), kPoint2dKind, &m_snapBase);
    m_snapBase = base;
    invalidateGridGraphCache();
    flushScreen();
}

void PvGsViewImpl::setGridOn(bool on)
{
    if (on == m_gridOn)
        return;
    recordSysVarUndoInfo(const_cast<wchar_t *>(L"GRIDMODE"), kBoolKind, &m_gridOn);
    // The member must change before synchroDbView runs, since that call writes m_gridOn to the
    // database viewport.
    m_gridOn = on;
    (void)synchroDbView();
    invalidateGridGraphCache();
    flushScreen();
}

void PvGsViewImpl::setSnapMode(int mode)
{
    if (mode == m_snapMode)
        return;
    // No undo record and no redraw here. The write-back reduces the mode to on or off: 0 is off,
    // any other value is on.
    m_snapMode = mode;
    (void)synchroDbView();
}

void PvGsViewImpl::setSnapUnit(const KtGePoint2d &unit)
{
    if (unit.isEqualTo(m_snapUnit, KtGeContext::gTol))
        return;
    // The unit is neither written back nor redrawn here; the next synchroDbView carries it to the
    // database object.
    m_snapUnit = unit;
    invalidateGridGraphCache();
}

void PvGsViewImpl::setGridUnit(const KtGePoint2d &unit)
{
    if (unit.isEqualTo(m_gridUnit, KtGeContext::gTol))
        return;
    m_gridUnit = unit;
    invalidateGridGraphCache();
}

void PvGsViewImpl::setUcsPerVp(bool perViewport)
{
    if (perViewport == m_ucsPerVp)
        return;
    m_ucsPerVp = perViewport;
    if (ITavoViewport *viewport = getTavoViewport())
        viewport->userCSModified();
}

void PvGsViewImpl::setFrontClipAtEye(bool atEye)
{
    m_frontClipAtEye = atEye;
}

bool PvGsViewImpl::isUcsSavedWithViewport() const
{
    return m_ucsSavedWithViewport;
}

void PvGsViewImpl::setUcsSavedWithViewport(bool saved)
{
    m_ucsSavedWithViewport = saved;
}

bool PvGsViewImpl::isNeedNotifyMsg() const
{
    return m_needNotifyMsg;
}

void PvGsViewImpl::setNotifyMsg(bool wanted)
{
    m_needNotifyMsg = wanted;
}

bool PvGsViewImpl::setAllEntUpdate(bool on)
{
    // The former state goes back to the caller, who can restore it with a second call.
    const bool former = m_allEntUpdate;
    m_allEntUpdate = on;
    return former;
}

bool PvGsViewImpl::setLocked(bool locked)
{
    const bool former = isLocked();
    if (locked)
        m_viewFlags |= kLockedFlag;
    else
        m_viewFlags &= ~kLockedFlag;
    return former;
}

bool PvGsViewImpl::isActive() const
{
    return m_pGraphics && m_pGraphics->isActiveGsView(this);
}

// The UCS icon.

void PvGsViewImpl::updateUcsIcon(int kind, bool force)
{
    if (!m_pGraphics)
        return;
    // The pending mark, set when the database viewport changes, is used up by this one update.
    // Without a graphics object the method has already returned, so the mark waits for a later
    // call.
    const bool pending = m_ucsIconUpdatePending;
    m_ucsIconUpdatePending = false;
    // 1 active, 0 ask the graphics object, anything else inactive.
    const bool active =
            kind == 1
            || (kind == 0 && m_pGraphics->activeTavoGsView() == static_cast<ITavoGsView *>(this));
    m_pGraphics->updateUcsIcon(this, active, pending || force);
}

void PvGsViewImpl::drawUcsIcon(PvDoDrawInfo &drawInfo)
{
    if (!m_pGraphics)
        return;
    KtGiDrawable *icon = m_pGraphics->ucsIconDrawable(this);
    // No icon and an icon without a screen graph both end as a negative index, and nothing is
    // drawn.
    const int index = icon ? screenGraphIndex(icon) : -1;
    if (index < 0)
        return;
    if (PvDoDisplayObject *object = m_screenGraphs[static_cast<size_t>(index)].displayObject)
        (void)object->draw(drawInfo, nullptr);
}

void PvGsViewImpl::drawUcsIcon(unsigned int drawMode)
{
    if (!m_pDrawInfo)
        return;
    ITavoGrRenderer *renderer = m_pDrawInfo->renderer;
    // The renderer's mode is swapped for the length of the call and put back afterwards. Without a
    // renderer the icon is still drawn, and the 0 is never used.
    const unsigned int former = renderer ? renderer->setDrawMode(drawMode) : 0;
    drawUcsIcon(*m_pDrawInfo);
    if (renderer)
        (void)renderer->setDrawMode(former);
}

// The fast-draw clip.

CGrPolygonRegion *PvGsViewImpl::getClipRgn()
{
    // The region is a member, so the pointer is good for as long as the view lives and must not be
    // deleted.
    return &m_fastDrawClipRegion;
}
