#pragma once

// Fuzz driver of the database's DWG read path: the bytes, as a file, read into a fresh database
// and every object pulled in. Each input must end in a status, never in a crash or a hang.

#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbSystemInternals.h"
#include "PvDbFuzzRuntime.h"
#include "PvDwgTestSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace PvDbDwgInFuzz {

inline void startRuntime()
{
    static bool started = false;
    if (started)
        return;
    pvDbFuzzStartRuntime();
    (void)KtDbDatabase::rxInit();
    pvDwgTestStartRuntime();
    ktrxBuildClassHierarchy();
    started = true;
}

/// A scratch file of this process.
inline const std::string &scratchPath()
{
    static const std::string path = [] {
        const char *dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/pv-dwg-in-fuzz-"
               + std::to_string(::getpid()) + ".dwg";
    }();
    return path;
}

} // namespace PvDbDwgInFuzz

/// Reads data as a DWG file and pulls in its objects; 0 always.
inline int pvFuzzDwgIn(const std::uint8_t *data, std::size_t size)
{
    PvDbDwgInFuzz::startRuntime();
    const std::string &path = PvDbDwgInFuzz::scratchPath();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    if (size != 0)
        (void)std::fwrite(data, 1, size, file);
    std::fclose(file);
    const std::wstring wide(path.begin(), path.end());
    {
        KtDbDatabase db(false, true);
        if (db.readDwgFile(wide.c_str(), 32, false, nullptr) == Tavo::eOk)
            (void)KtDbSystemInternals::getImpDatabase(&db)->closeInput(true);
    }
    std::remove(path.c_str());
    return 0;
}
