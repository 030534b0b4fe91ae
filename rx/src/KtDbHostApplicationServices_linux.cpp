// The running program's path on Linux: the target of /proc/self/exe.
#include "KtDbHostApplicationServicesSys.h"
#include "PvCrtShims.h"

#include <limits.h>
#include <string>
#include <unistd.h>

bool pvRxProgramPath_sys(wchar_t *buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    char path[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", path, PATH_MAX);
    // readlink fills the buffer without a terminator; a full buffer may be a cut-off path.
    if (n <= 0 || n >= PATH_MAX)
        return false;
    path[n] = '\0';
    const std::wstring wide = pvUtf8ToWide(path);
    if (wide.empty() || wide.size() >= std::size_t(size))
        return false;
    wide.copy(buffer, wide.size());
    buffer[wide.size()] = L'\0';
    return true;
}
