// Layout names of a small drawing, with their copy, default and next new names.
#include "TavoLayoutNameFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The driver answers non-zero when a name made is too long or is a layout's name already.
    if (tavoLayoutNameFuzz(data, size) != 0)
        std::abort();
    return 0;
}
