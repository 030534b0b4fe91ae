#pragma once

// Fuzz driver of the save path: the bytes, as a DWG file when they start with "AC" and a DXF file
// otherwise, loaded into a fresh database, saved in every format the database writes and each
// file written loaded again. Each input must end in statuses, never in a crash or a hang.

#include "PvDbFuzzRuntime.h"
#include "PvDbRoundTrip.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

/// Loads data, saves it in each format and reloads what was written; 0 always.
inline int pvFuzzSave(const std::uint8_t *data, std::size_t size)
{
    static bool started = false;
    if (!started) {
        pvDbFuzzStartRuntime();
        (void)KtDbDatabase::rxInit();
        pvDwgTestStartRuntime();
        ktrxBuildClassHierarchy();
        started = true;
    }
    const char *dir = std::getenv("TMPDIR");
    const std::string base =
            std::string(dir && *dir ? dir : "/tmp") + "/pv-save-fuzz-" + std::to_string(::getpid());
    const bool dwg = size >= 2 && data[0] == 'A' && data[1] == 'C';
    const std::string input = base + (dwg ? ".dwg" : ".dxf");
    std::FILE *file = std::fopen(input.c_str(), "wb");
    if (file == nullptr)
        return 0;
    if (size != 0)
        (void)std::fwrite(data, 1, size, file);
    std::fclose(file);

    // The database's own services: the class of an object the load adds gets its record.
    KtDbImpDatabaseServices services;
    KtDbObjectDatabaseServices *former = KtDbImpObject::setDatabaseServices(&services);
    {
        KtDbDatabase db(false, true);
        if (pvRoundTripLoad(db, input) == Tavo::eOk) {
            for (const PvRoundTripFormat &format : pvRoundTripFormats()) {
                const std::string output = base + "-" + format.name + format.extension();
                if (pvRoundTripSave(db, format, output) == Tavo::eOk && format.reloads) {
                    KtDbDatabase reloaded(false, true);
                    (void)pvRoundTripLoad(reloaded, output);
                }
                std::remove(output.c_str());
            }
        }
    }
    KtDbImpObject::setDatabaseServices(former);
    std::remove(input.c_str());
    return 0;
}
