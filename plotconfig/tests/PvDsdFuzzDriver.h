#pragma once

// Fuzz driver of the publish-job reader: the bytes, as a job file, read into a fresh job, which
// is then copied and each of its texts and sheets walked. Each input must end in a job, never
// in a crash or a hang.

#include "KtPlDSDData.h"
#include "KtPlDSDEntry.h"

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <fstream>
#include <string>

namespace PvDsdFuzz {

/// A violated expectation: a crash the fuzzer keeps and a replaying test reports.
inline void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

/// The length of every text the job holds, so that the sanitizers see each one read.
inline std::size_t textLengths(const KtPlDSDData &job)
{
    std::size_t total = 0;
    for (const wchar_t *text :
         {job.projectPath(), job.destinationName(), job.password(), job.sheetSetName(),
          job.selectionSetName(), job.categoryName(), job.logFilePath()})
        total += std::wcslen(text);
    KtPlDSDEntries entries;
    job.getDSDEntries(entries);
    for (const KtPlDSDEntry &entry : entries) {
        for (const wchar_t *text :
             {entry.title(), entry.dwgName(), entry.layout(), entry.NPS(), entry.NPSSourceDWG()})
            total += std::wcslen(text);
    }
    return total;
}

} // namespace PvDsdFuzz

/// Reads data as the job file `path` (created, replaced and left behind); 0 always.
inline int pvFuzzDsdRead(const std::uint8_t *data, std::size_t size, const std::string &path)
{
    using namespace PvDsdFuzz;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    const std::wstring file(path.begin(), path.end());
    KtPlDSDData job;
    check(job.readDSD(file.c_str()));
    const KtPlDSDData copy(job);
    check(copy.numberOfDSDEntries() == job.numberOfDSDEntries());
    check(textLengths(copy) == textLengths(job));
    return 0;
}
