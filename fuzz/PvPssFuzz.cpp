// Plot-stamp settings files over the fuzzer's bytes: what reads writes back, and that text reads
// again to the same file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CPssParse.h"
#include "PlotStampData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    PlotStampData record;
    if (!CPssParse::PssToPlotStampData(text, record))
        return 0;
    std::string written;
    CPssParse::PlotStampDataToPss(record, written);
    PlotStampData again;
    if (!CPssParse::PssToPlotStampData(written, again))
        std::abort();
    std::string rewritten;
    CPssParse::PlotStampDataToPss(again, rewritten);
    if (rewritten != written)
        std::abort();
    return 0;
}
