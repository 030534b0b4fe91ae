// The names the selection code shares: exclusion options and selection types.
#pragma once

#include "PvAppBaseExport.h"

namespace TavoSelUtil {

// (C) exclusion options
// (C) end

// (D) selection types
// (D) end

} // namespace TavoSelUtil
