// Fuzzes the text readers of the database utilities: KtStringBuf over arbitrary bytes in every
// encoding its mark can name, and wildcard matching of a name against a pattern.
#include "PvDbTextFuzzDriver.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    PvDbTextFuzz::run(data, size);
    return 0;
}
