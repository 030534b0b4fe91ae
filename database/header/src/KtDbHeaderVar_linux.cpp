// Random bytes for GUIDs from the kernel's generator.
#include "KtDbHeaderVar.h"

#include <cerrno>
#include <sys/random.h>

bool KtDbHeaderVar::randomBytes_sys(unsigned char *bytes, int count)
{
    int done = 0;
    while (done < count) {
        const ssize_t n = getrandom(bytes + done, static_cast<size_t>(count - done), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<int>(n);
    }
    return true;
}
