// The command machinery's shared state.

#include "TavoCommandGlobal.h"

namespace {

TavoCommandGlobal *g_pCommandGlobal = nullptr;

} // namespace

TavoObjectService::~TavoObjectService() = default;

TavoCommandGlobal::TavoCommandGlobal() = default;

TavoCommandGlobal::~TavoCommandGlobal() = default;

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
    m_objectService.setContext(m_pDummyCtx);
    return m_pDummyCtx;
}
