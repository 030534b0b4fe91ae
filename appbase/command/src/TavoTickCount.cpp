// The application's replaceable millisecond clock.

#include "TavoTickCount.h"

#include "PvKernel32.h"

namespace {

TavoTickCountProc g_tavoTickCountProc = nullptr;

} // namespace

DWORD tavoTickCount()
{
    return g_tavoTickCountProc ? g_tavoTickCountProc() : GetTickCount();
}

TavoTickCountProc tavoSetTickCountProc(TavoTickCountProc clock)
{
    TavoTickCountProc former = g_tavoTickCountProc;
    g_tavoTickCountProc = clock;
    return former;
}
