// The built-in commands on a scripted document over typed answers; the first byte picks the
// command, each line is the answer to the next prompt.
#include "PvBiCmdsTypedFuzzDriver.h"
#include "PvTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

// Each run loads and frees the input and fiber modules and the string modules; the fuzzer keeps
// counters inside them, so they are loaded once here for good and stay mapped between runs.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const std::string bin = pvProgramFolder();
    for (const std::string &module : {bin + "/libPvCoreUIO.so", bin + "/libPvFiber.so",
                                      bin + "/../Resources/en-US/libMORVARes.so",
                                      bin + "/../Resources/en-US/libPvBiCmdsRes.so"}) {
        if (!dlopen(module.c_str(), RTLD_NOW | RTLD_NODELETE))
            std::fprintf(stderr, "cannot keep %s loaded: %s\n", module.c_str(), dlerror());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int answer = pvBiCmdsTypedFuzz(data, size);
    if (answer != kPvBiCmdsTypedOk) {
        std::fprintf(stderr, "built-in command run answered %d\n", answer);
        std::abort();
    }
    return 0;
}
