// libFuzzer harness for the raster image loader: the bytes become an image file, which the
// loader's GDAL image loads and paints (the driver is shared with the test that replays the
// seeds in fuzz/corpus/fast-image).
#include "PvFastImageFuzzDriver.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string path = [] {
        const char *base = std::getenv("TMPDIR");
        return std::string(base && *base ? base : "/tmp") + "/pvfastimage-fuzz-"
               + std::to_string(long(getpid())) + ".img";
    }();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (written)
        (void)PvFastImageFuzz::runOne(path);
    std::remove(path.c_str());
    return 0;
}
