#include "PvNotifier.h"

void PvNotifier::send(PvNotifier *notifier)
{
    if (notifier)
        notifier->notify();
}

// The fiber layer exports its entry points only under prefixed names, and the module holding
// them is asked for by a file name that does not exist here, so the plain names
// ("ConvertThreadToFiber", "CreateFiber", ...) are never found. Without them switchIn cannot
// create a fiber and returns, and switchOut cannot switch after delivering; both keep that
// behaviour without probing anything.
void PvNotifier::switchIn() {}

void PvNotifier::switchOut()
{
    notify();
}
