#include "PvNotifier.h"

#include "PvKernel32.h"

namespace {

// The fiber functions, looked up by their plain names in the fiber module.
using NotifierConvertThreadToFiber = void *(*)(void *);
using NotifierFiberRoutine = void (*)(void *);
using NotifierCreateFiber = void *(*)(unsigned long, NotifierFiberRoutine, void *);
using NotifierGetCurrentFiber = void *(*)();
using NotifierSwitchToFiber = void (*)(void *);
using NotifierDeleteFiber = void (*)(void *);

// The fiber module as it was loaded when the library started; the loader is not asked to load
// it here.
const HMODULE g_notifierFiberModule = GetModuleHandle(L"PvFiber.dll");

NotifierConvertThreadToFiber g_convertThreadToFiber = nullptr;
NotifierCreateFiber g_createFiber = nullptr;
NotifierGetCurrentFiber g_getCurrentFiber = nullptr;
NotifierSwitchToFiber g_switchToFiber = nullptr;
NotifierDeleteFiber g_deleteFiber = nullptr;

// Looks name up once it was not found before; an address found is kept.
template <class Function> Function notifierFiberFunction(Function &cached, const char *name)
{
    if (!cached && g_notifierFiberModule)
        cached = reinterpret_cast<Function>(GetProcAddress(g_notifierFiberModule, name));
    return cached;
}

void notifyRoutine(void *parameter)
{
    auto *notifier = static_cast<PvNotifier *>(parameter);
    notifier->notify();
    if (NotifierSwitchToFiber switchTo = notifierFiberFunction(g_switchToFiber, "SwitchToFiber"))
        switchTo(notifier->returnFiber());
}

} // namespace

void PvNotifier::send(PvNotifier *notifier)
{
    if (notifier)
        notifier->notify();
}

// The fiber layer exports its entry points only under prefixed names, so none of these names
// is found: switchIn then returns without delivering, and switchOut delivers without switching.
void PvNotifier::switchIn()
{
    NotifierConvertThreadToFiber convert =
            notifierFiberFunction(g_convertThreadToFiber, "ConvertThreadToFiber");
    NotifierCreateFiber create = notifierFiberFunction(g_createFiber, "CreateFiber");
    (void)notifierFiberFunction(g_getCurrentFiber, "GetCurrentFiber");
    NotifierSwitchToFiber switchTo = notifierFiberFunction(g_switchToFiber, "SwitchToFiber");
    NotifierDeleteFiber destroy = notifierFiberFunction(g_deleteFiber, "DeleteFiber");
    if (!convert || !create)
        return;
    void *fiber = create(0, &notifyRoutine, this);
    if (!fiber)
        return;
    if (switchTo)
        switchTo(fiber);
    if (destroy)
        destroy(fiber);
}

void PvNotifier::switchOut()
{
    notify();
    if (NotifierSwitchToFiber switchTo = notifierFiberFunction(g_switchToFiber, "SwitchToFiber"))
        switchTo(m_pReturnFiber);
}
