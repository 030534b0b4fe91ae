// The object selection that saving asks for, through the installed executor.
#include "TavoEntSelectorEx.h"

namespace {

TavoEntSelectorEx::Executor &installedExecutor()
{
    static TavoEntSelectorEx::Executor executor = nullptr;
    return executor;
}

} // namespace

TavoEntSelectorEx::Executor TavoEntSelectorEx::setExecutor(Executor executor)
{
    const Executor former = installedExecutor();
    installedExecutor() = executor;
    return former;
}

bool TavoEntSelectorEx::executeSelection(const TavoEntSelectorRequest &request)
{
    const Executor executor = installedExecutor();
    return executor && executor(request);
}
