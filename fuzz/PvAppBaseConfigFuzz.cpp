// The configuration readers over the fuzzer's bytes.
#include "PvConfigFuzzDriver.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One settings folder per fuzzing process; its file is rewritten by every input.
const std::string &settingsFolder()
{
    static const std::string folder = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvconfigfuzz-XXXXXX";
        if (!::mkdtemp(&path[0]))
            std::abort();
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvConfigFuzz(data, size, settingsFolder());
}
