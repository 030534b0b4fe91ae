// The command machinery's shared state.

#include "TavoCommandGlobal.h"

#include "TavoCmdDemandLoader.h"
#include "TavoImpBuildInCommandContext.h"

// The context is held by value: its class is deleted only by its own type, and it has no virtual
// destructor.
struct TavoDummyCmdCtx
{
    TavoImpBuildInCommandContext context{nullptr};
};

namespace {

TavoCommandGlobal *g_pCommandGlobal = nullptr;

} // namespace

TavoCommandGlobal::TavoCommandGlobal() : m_pDemandLoader(new TavoCmdDemandLoader) {}

TavoCommandGlobal::~TavoCommandGlobal()
{
    m_objectService.setContext(nullptr);
    delete m_pDummyCtx;
    delete m_pDemandLoader;
}

TavoCommandGlobal *TavoCommandGlobal::getInstance()
{
    if (!g_pCommandGlobal)
        g_pCommandGlobal = new TavoCommandGlobal;
    return g_pCommandGlobal;
}

void TavoCommandGlobal::releaseInstance()
{
    delete g_pCommandGlobal;
    g_pCommandGlobal = nullptr;
}

ITavoBuildInCommandContext *TavoCommandGlobal::getDummyCmdCtx()
{
    if (m_pCurCmdCtx)
        return m_pCurCmdCtx;
    if (!m_pDummyCtx)
        m_pDummyCtx = new TavoDummyCmdCtx;
    (void)m_pDummyCtx->context.updateDocContext();
    m_objectService.setContext(&m_pDummyCtx->context);
    return &m_pDummyCtx->context;
}
