// The clipboard information record read from and written to its blocks, over the fuzzer's bytes.
#include <cstdlib>

#include "UdClipboardInfoFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The driver answers non-zero when a block breaks its layout or does not survive a reread.
    if (udClipFuzzBlocks(data, size) != 0)
        std::abort();
    return 0;
}
