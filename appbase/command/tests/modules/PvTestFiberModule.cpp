// A fiber module with the four entry points a binding cannot do without (three when built with
// PV_TEST_FIBER_NO_SWITCH). Its fibers are markers only: nothing ever runs on them.

#include <cstddef>

namespace {

char g_threadFiber;
char g_createdFiber;

} // namespace

extern "C" {

__attribute__((visibility("default"))) void *PvConvertThreadToFiber(void *)
{
    return &g_threadFiber;
}

__attribute__((visibility("default"))) void *PvCreateFiber(std::size_t, void (*)(void *), void *)
{
    return &g_createdFiber;
}

__attribute__((visibility("default"))) void PvDeleteFiber(void *) {}

#ifndef PV_TEST_FIBER_NO_SWITCH
__attribute__((visibility("default"))) void PvSwitchToFiber(void *) {}
#endif

} // extern "C"
