/*
 * Supplies an empty pickfirst processor and fetches the active document context's processor, or
 * null without a context.
 */
#include "TavoPickfirstProc.h"

#include "TavoDocContext.h"

TavoPickfirstProc::~TavoPickfirstProc() = default;

void TavoPickfirstProc::doAction(int) {}

TavoSelectSet *TavoPickfirstProc::getPickfirst()
{
    return nullptr;
}

TavoPickfirstProc *tavoGetPickfirstProc()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->pickfirstProc() : nullptr;
}
