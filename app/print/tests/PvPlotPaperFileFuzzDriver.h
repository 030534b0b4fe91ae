#pragma once

// Fuzz driver of the plot data manager's reading of a device's largest paper: the bytes, less
// their first, as the paper file of a device in the driver configuration folder (first byte
// even) or as the device's driver configuration file, whose "PaperIni" names the paper file
// (first byte odd). The largest paper must come out as whole, non-negative millimetres and no
// file outside the folder may be read; never a crash or a hang.

#include "PvCrtShims.h"
#include "PvPlotConfigContext.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"
#include "PvPlotDataManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace PvPlotPaperFileFuzz {

/// A violated expectation: a crash the fuzzer keeps and a replaying test reports.
inline void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

/// The driver configuration folder beside the program, made when missing; empty when it
/// cannot be.
inline const std::string &driverFolder()
{
    static const std::string folder = [] {
        wchar_t buffer[1024] = {};
        getPlotDriverCfgPath(buffer, 1024);
        const std::string path = pvWideToUtf8(buffer);
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return ec || path.empty() ? std::string() : path;
    }();
    return folder;
}

inline bool writeBytes(const std::string &path, const char *data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    return !out.fail();
}

} // namespace PvPlotPaperFileFuzz

/// Reads data as a device's paper file or driver configuration file; 0 always.
inline int pvFuzzPlotPaperFile(const std::uint8_t *data, std::size_t size)
{
    using namespace PvPlotPaperFileFuzz;
    const std::string &folder = driverFolder();
    if (folder.empty() || size == 0)
        return 0;
    // The files of this process, named by its id: tests and fuzzing processes share the folder.
    const std::string stem = "pvfuzz-" + std::to_string(::getpid()) + "-largest";
    const std::string papers = stem + "-papers.ini", driver = stem + "-drv.ini";
    const bool asPaperFile = data[0] % 2 == 0;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const std::string driverText = "[Standard]\nPaperIni=" + papers + "\n";
    const bool written = asPaperFile ? writeBytes(folder + papers, bytes, size - 1)
                                               && writeBytes(folder + driver, driverText.data(),
                                                             driverText.size())
                                     : writeBytes(folder + driver, bytes, size - 1);
    if (written) {
        PvPlotConfigContext context;
        PvPlotConfigData &record = *context.getPlotConfigData();
        record.plotConfig = L"Fuzz.pc5";
        record.printerType = 2;
        record.driverCfgFile = std::wstring(driver.begin(), driver.end()).c_str();
        PvPlotDataManager manager;
        manager.m_pPlotConfigContext = &context;
        manager.pvPrint_GetCurPaperInfo(&record, L"ISO_A4", false);
        check(record.maxPaperWidth >= 0 && record.maxPaperHeight >= 0);
    }
    std::remove((folder + papers).c_str());
    std::remove((folder + driver).c_str());
    return 0;
}
