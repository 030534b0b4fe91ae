// Publish-job files over the fuzzer's bytes, read into a job.
#include "PvDsdFuzzDriver.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One scratch folder per fuzzing process; the job file in it is rewritten by every input.
const std::string &scratchFile()
{
    static const std::string path = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvdsdfuzz-XXXXXX";
        if (!::mkdtemp(&folder[0]))
            std::abort();
        return folder + "/fuzz.dsd";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return pvFuzzDsdRead(data, size, scratchFile());
}
