// The selection functions of the function interface that the selection code answers itself.
#include "KtEdFlatFunctions.h"
#include "TavoDocContext.h"
#include "TavoGlobalVars.h"
#include "TavoObtainSelectionSet.h"
#include "TavoPromptStatus.h"
#include "TavoResBuf.h"
#include "TavoSelectSetList.h"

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

int convertDxfResbufToResType(const resbuf *filter, resbuf **converted)
{
    if (const auto &hook = ktedFlatFunctionHooks().convertFilter)
        return hook(filter, converted);
    if (!converted)
        return Tavo::RTFAILED;
    *converted = nullptr;
    // The filter code reads the groups as the caller wrote them: the converted form is a copy.
    if (!filter || ktutRbDup(filter, converted) != RS_NORMAL) {
        *converted = nullptr;
        return Tavo::RTFAILED;
    }
    return Tavo::RTNORMAL;
}

resbuf *ktdbEntGet(const long long *entityName)
{
    if (const auto &hook = ktedFlatFunctionHooks().entGet)
        return hook(entityName);
    return nullptr;
}
