// Typed text through the extended commands' readers; the first byte picks the reader.
#include "PvBiCmdsExTypedFuzzDriver.h"
#include "PvTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

// The string module's texts stay mapped between runs.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const std::string module = pvProgramFolder() + "/../Resources/en-US/libPvBiCmdsExRes.so";
    if (!dlopen(module.c_str(), RTLD_NOW | RTLD_NODELETE))
        std::fprintf(stderr, "cannot keep %s loaded: %s\n", module.c_str(), dlerror());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int broken = pvBiCmdsExTypedFuzz(data, size);
    if (broken != kPvBiCmdsExTypedOk) {
        std::fprintf(stderr, "typed-text rule %d broken\n", broken);
        std::abort();
    }
    return 0;
}
