#include "TavoPickfirstProc.h"

#include "TavoDocContext.h"

TavoPickfirstProc::~TavoPickfirstProc() = default;

void TavoPickfirstProc::doAction(int) {}

TavoPickfirstProc *tavoGetPickfirstProc()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->pickfirstProc() : nullptr;
}
