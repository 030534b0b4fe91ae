#include "TavoPickfirstProc.h"

#include "TavoDocContext.h"

TavoPickfirstProc::~TavoPickfirstProc() = default;

void TavoPickfirstProc::doAction(int) {}

TavoSelectSet *TavoPickfirstProc::getPickfirst()
{
    return nullptr;
}

void TavoPickfirstProc::pickfirstSelect(const KtGePoint3d &, TavoAcquireInput *) {}

TavoPickfirstProc *tavoGetPickfirstProc()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->pickfirstProc() : nullptr;
}
