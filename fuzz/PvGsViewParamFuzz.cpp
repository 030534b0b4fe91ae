// View-parameter records of arbitrary bytes read into a view.
#include "PvGsViewParamFuzzDriver.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The driver answers non-zero when the view is left with a camera it cannot draw with or
    // does not read back what it writes.
    if (pvFuzzViewParam(data, size) != 0)
        std::abort();
    return 0;
}
