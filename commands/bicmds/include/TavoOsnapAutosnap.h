// The AUTOSNAP value that the drafting-settings dialog last read.
#pragma once

#include "PvBiCmdsApi.h"

#include <cstdint>

/// AUTOSNAP as the last drafting-settings dialog read it, its 16 bits widened with their sign; 0
/// at load. The dialog's object-snap page takes its tracking setting from here.
PVBICMDS_API std::int32_t g_iAutosnap;
