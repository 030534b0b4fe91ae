// The selection functions of the function interface that the selection code answers itself.
#include "KtEdFlatFunctions.h"
#include "TavoDocContext.h"
#include "TavoGlobalVars.h"
#include "TavoObtainSelectionSet.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoSelectSetList.h"

int ktedIsDragging()
{
    if (const auto &hook = ktedFlatFunctionHooks().isDragging)
        return hook();
    TavoDocContext *active = GetTavoAppCtxActiveDocContext();
    if (active && active->dragger()->isDragging())
        return 1;
    const TavoGlobalVars *globals = tavoGetGlobalVars();
    return globals && globals->isDragging() ? 1 : 0;
}

int ktedSSGetImpl(const wchar_t *mode, const void *firstPoint, const void *secondPoint,
                  const resbuf *filter, long long name[2], int initialExclusion)
{
    if (const auto &hook = ktedFlatFunctionHooks().ssGet)
        return hook(mode, firstPoint, secondPoint, filter, name, initialExclusion);
    if (!name)
        return Tavo::RTREFUSED;
    TavoObtainSelectionSet selection(TavoSSGetArgument::raw(firstPoint),
                                     TavoSSGetArgument::raw(secondPoint), mode, filter);
    (void)selection.addInitRejectFlag(initialExclusion);
    const int status = selection.doObtainSelectionSet();
    if (status != Tavo::RTNORMAL)
        return status;
    TavoSSListSmartPtr *handle = TavoSelectSetListManager::getInstance();
    TavoSelectSetList *list = handle ? handle->getDataPtr() : nullptr;
    const TavoSelectSet *named = list ? list->addSelectSet(&selection.result(), name) : nullptr;
    TavoSelectSetListManager::unlock();
    return named ? Tavo::RTNORMAL : Tavo::RTFAILED;
}
