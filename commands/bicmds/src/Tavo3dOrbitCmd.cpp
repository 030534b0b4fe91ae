#include "Tavo3dOrbitCmd.h"

#include "ITavoBuildInCommandContext.h"
#include "KtEdFlatFunctions.h"
#include "KtGsView.h"
#include "Tavo3dOrbitCmdTarget.h"
#include "TavoAcquireInput.h"
#include "TavoBuildInCmdsResUtil.h"
#include "TavoDocData.h"
#include "TavoFlatUtil.h"
#include "TavoGraphics.h"
#include "TavoOSnapManager.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoSelectSet.h"

#include "CTavoDwgDoc.h"

namespace {

constexpr unsigned kOrbitOnlyInModelSpace = 1402;
constexpr unsigned kOrbitExitHint = 1401;
constexpr int kRegenerate = 4;
constexpr int kLowestOrbitMode = KtGsView::kHiddenLine;
/// No object-snap manager was there to switch off.
constexpr int kOsnapNotSaved = -1;

short shortVar(const wchar_t *name)
{
    resbuf value = {};
    return ktedGetVar(name, &value) == Tavo::RTNORMAL ? value.resval.rint : 0;
}

void regenerateActiveView(ITavoBuildInCommandContext *context)
{
    if (TavoGraphics *graphics = context->graphics()) {
        graphics->invalidate(kRegenerate, false, false);
        graphics->repairScreenRect(nullptr);
    }
}

/// The orbit target of the current drawing view while it is the active one; null otherwise.
Tavo3dOrbitCmdTarget *activeOrbitTarget(ITavoBuildInCommandContext *context)
{
    CTavoDwgView *view = context->currentDwgView();
    return view ? dynamic_cast<Tavo3dOrbitCmdTarget *>(view->getActiveCmdTarget()) : nullptr;
}

/// Everything the orbit changes besides the view's orientation, put back on every way out,
/// also when a request throws: a lock the view had before stays, and so do its render mode,
/// running object snap, LASTPOINT and the command target that was active.
class OrbitRestore
{
public:
    OrbitRestore(Tavo3dOrbitCommand &command, ITavoBuildInCommandContext *context, KtGsView *view)
        : m_command(command),
          m_context(context),
          m_view(view),
          m_wasLocked(view->isLocked()),
          m_mode(view->mode())
    {
        m_command._saveVar();
    }

    ~OrbitRestore()
    {
        if (m_targetActivated)
            (void)m_context->setActiveCmdTarget(m_formerTarget);
        if (m_target) {
            m_target->removeGraphicsData();
            m_target->unInitialize();
        }
        if (m_view->isLocked() != m_wasLocked)
            (void)m_view->setLocked(m_wasLocked);
        m_command._restoreVar();
        m_view->setMode(static_cast<KtGsView::RenderMode>(m_mode));
        regenerateActiveView(m_context);
    }

    OrbitRestore(const OrbitRestore &) = delete;
    OrbitRestore &operator=(const OrbitRestore &) = delete;

    int mode() const { return m_mode; }

    void targetActivated(int former)
    {
        m_targetActivated = true;
        m_formerTarget = former;
    }

    void targetShown(Tavo3dOrbitCmdTarget *target) { m_target = target; }

private:
    Tavo3dOrbitCommand &m_command;
    ITavoBuildInCommandContext *m_context;
    KtGsView *m_view;
    bool m_wasLocked;
    int m_mode;
    bool m_targetActivated = false;
    int m_formerTarget = 0;
    Tavo3dOrbitCmdTarget *m_target = nullptr;
};

} // namespace

int Tavo3dOrbitCommand::execute(ITavoBuildInCommandContext *context)
{
    if (!context)
        return -1;
    PvBiCmdsResourceScope texts(context);
    m_pContext = context;

    if (shortVar(L"tilemode") == 0 && shortVar(L"cvport") == 1) {
        (void)ktutPrintf(L"%ls", ktmdKtResourceString(kOrbitOnlyInModelSpace).kwszPtr());
        return -1;
    }
    // Without a view there is nothing to turn.
    KtGsView *view = context->activeGsView();
    if (!view)
        return -1;

    {
        OrbitRestore restore(*this, context, view);
        if (!view->isLocked())
            (void)view->setLocked(true);
        KtGePoint3d centre(0.0, 0.0, 0.0);
        (void)view->CalculateRotateCenter(centre);
        if (restore.mode() < kLowestOrbitMode) {
            view->setMode(static_cast<KtGsView::RenderMode>(kLowestOrbitMode));
            regenerateActiveView(context);
        }
        (void)ktutPrintf(L"%ls", ktmdKtResourceString(kOrbitExitHint).kwszPtr());

        TavoAcquireInput input;
        input.prompt(L"");
        restore.targetActivated(context->setActiveCmdTarget(Tavo3dOrbitCmdTarget::kType));
        if (Tavo3dOrbitCmdTarget *target = activeOrbitTarget(context)) {
            target->initialize();
            target->setRotCenter(centre);
            target->addGraphicsData();
            restore.targetShown(target);
            if (TavoGraphics *graphics = context->graphics())
                graphics->repairScreenRect(nullptr);
        }
        // Only Enter on an empty line, space or Esc ends the orbit; typed text asks again. A
        // request that fails ends it too, so that a broken input cannot hold the command.
        wchar_t typed[255] = {};
        while (input.getString(typed, 255) == Tavo::RTNORMAL)
            typed[0] = L'\0';
    }

    if (TavoSelectSet *pickfirst = context->getPickFirstSelectionSet())
        pickfirst->clear();
    return 0;
}

void Tavo3dOrbitCommand::_saveVar()
{
    if (!m_pContext)
        return;
    if (const TavoDocData *data = m_pContext->getDocData())
        m_lastPoint = data->_currentLastX().lastPoint;
    m_osnapWasOn = kOsnapNotSaved;
    if (TavoOSnapManager *osnap = m_pContext->getOsnapManager())
        m_osnapWasOn = osnap->setOsnapOn(false) ? 1 : 0;
}

void Tavo3dOrbitCommand::_restoreVar()
{
    if (!m_pContext)
        return;
    if (TavoDocData *data = m_pContext->getDocData())
        data->_currentLastX().lastPoint = m_lastPoint;
    TavoOSnapManager *osnap = m_pContext->getOsnapManager();
    if (osnap && m_osnapWasOn != kOsnapNotSaved)
        (void)osnap->setOsnapOn(m_osnapWasOn != 0);
}
