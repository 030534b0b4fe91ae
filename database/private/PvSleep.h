#pragma once

// Delays of the current thread.

#include "PvDatabaseExport.h"

#include <cstdint>
#include <vector>

/// The waits PvSleep makes for milliseconds: 999 ms while 1000 or more remain, then the rest.
PVDATABASE_EXPORT std::vector<std::uint32_t> pvSleepSteps(std::uint32_t milliseconds);
/// Sleeps milliseconds in the steps of pvSleepSteps, so that no single wait reaches one second.
PVDATABASE_EXPORT void PvSleep(std::uint32_t milliseconds);
