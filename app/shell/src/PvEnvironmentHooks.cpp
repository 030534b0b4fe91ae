// The process's environment hooks.
#include "PvEnvironmentHooks.h"

namespace PVUI {

EnvironmentHooks &environmentHooks()
{
    static EnvironmentHooks hooks;
    return hooks;
}

} // namespace PVUI
