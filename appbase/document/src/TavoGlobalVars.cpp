// The process-wide global variables.

#include "TavoGlobalVars.h"

#include "KtDbUCSInfo.h"
#include "TavoCommandGlobal.h"

TavoGlobalVars::~TavoGlobalVars()
{
    delete m_pUcsToApply;
    // The command machinery's shared state goes with the application's globals at shut-down.
    TavoCommandGlobal::releaseInstance();
}

void TavoGlobalVars::setUcsToApply(const KtDbUCSInfo *ucs)
{
    if (!ucs) {
        delete m_pUcsToApply;
        m_pUcsToApply = nullptr;
        return;
    }
    if (m_pUcsToApply)
        *m_pUcsToApply = *ucs;
    else
        m_pUcsToApply = new KtDbUCSInfo(*ucs);
}
