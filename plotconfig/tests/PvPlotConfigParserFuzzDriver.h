#pragma once

// Fuzz driver of the plot configuration parser: the bytes as the paper file of a ".pc5" device
// in the driver configuration folder and as the device's paper-modification file, read into a
// record whose current paper then becomes each paper read; the first line of the bytes is also
// looked up as a system printer's name, which a name the print server does not list leaves the
// record as it was. Each input must end in a record, never in a crash or a hang.

#include "PvCrtShims.h"
#include "PvPlotConfigData.h"
#include "PvPlotConfigParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace PvPlotConfigParserFuzz {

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

} // namespace PvPlotConfigParserFuzz

/// Reads data as the paper file and the paper-modification file of a device; 0 always.
inline int pvFuzzPlotConfigParser(const std::uint8_t *data, std::size_t size)
{
    using namespace PvPlotConfigParserFuzz;
    const std::string &folder = driverFolder();
    if (folder.empty())
        return 0;
    // The files of this process, named by its id: tests and fuzzing processes share the folder.
    const std::string stem = "pvfuzz-" + std::to_string(::getpid());
    const std::string papers = stem + "-papers.ini", driver = stem + "-drv.ini";
    const std::string driverText = "[Standard]\nPaperIni=" + papers + "\n";
    if (!writeBytes(folder + papers, reinterpret_cast<const char *>(data), size)
        || !writeBytes(folder + driver, driverText.data(), driverText.size())) {
        std::remove((folder + papers).c_str());
        return 0;
    }
    {
        PvPlotConfigData record;
        record.plotConfig = L"Fuzz.pc5";
        record.printerType = 2;
        record.driverCfgFile = std::wstring(driver.begin(), driver.end()).c_str();
        const std::string pmp = folder + papers;
        record.pmpFile = std::wstring(pmp.begin(), pmp.end()).c_str();
        PvPlotConfigParser parser(&record);
        check(parser.readPapersInfo(nullptr));
        for (int i = 0; i < record.papers.length(); ++i)
            record.setPaperInfoToPc5Data(record.papers[i]);
        PvPlotConfigData copy;
        copy.copyFrom(record);
        check(copy.papers.length() == record.papers.length());
    }
    std::remove((folder + papers).c_str());
    std::remove((folder + driver).c_str());

    // The printer name as typed in a page setup: the first line, as UTF-8.
    const char *text = reinterpret_cast<const char *>(data);
    const std::size_t line = std::find(text, text + size, '\n') - text;
    const std::wstring name =
            pvUtf8ToWide(std::string(text, std::min<std::size_t>(line, 1024)).c_str());
    PvPlotConfigData printer;
    printer.plotDevice = L"kept";
    printer.printerType = 3;
    PvPlotConfigParser printers(&printer);
    if (!printers.getDataFromSystemPrinter(name.c_str(), nullptr, nullptr))
        check(std::wstring(printer.plotDevice.c_str()) == L"kept" && printer.printerType == 3);
    else
        check(std::wstring(printer.plotDevice.c_str()) == name && printer.printerType == 1);
    return 0;
}
