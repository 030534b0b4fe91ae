// The window, raw-read and colour requests of the input requester.

#include "TavoAcquireInput.h"
#include "TavoPromptStatus.h"

int TavoAcquireInput::getWindow(const double *, double *, bool)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::getWindow2(double *, double *)
{
    return Tavo::RTFAILED;
}

int TavoAcquireInput::grRead(bool, int)
{
    return Tavo::RTFAILED;
}
