#pragma once

// Fuzz driver of the plot-stamp settings files: the bytes read as a file; what reads is
// written back, and that text reads again to the same record and writes the same text. A
// violated expectation aborts: a crash the fuzzer keeps and a replaying test reports.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CPssParse.h"
#include "PlotStampData.h"

/// Reads data as a plot-stamp settings file; 0 always.
inline int pvFuzzPssRead(const std::uint8_t *data, std::size_t size)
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
