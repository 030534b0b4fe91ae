// INI files edited through the profile functions over the fuzzer's bytes: the file, then edits.
#include "PvProfileFuzzDriver.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One scratch folder per fuzzing process; the file in it is rewritten by every input.
const std::string &scratchFile()
{
    static const std::string path = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvprofilefuzz-XXXXXX";
        if (!::mkdtemp(&folder[0]))
            std::abort();
        return folder + "/fuzz.ini";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return PvProfileFuzz::run(data, size, scratchFile());
}
