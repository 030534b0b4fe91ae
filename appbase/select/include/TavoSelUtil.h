// The names the selection code shares: exclusion options and selection types.
#pragma once

#include "PvAppBaseExport.h"

namespace TavoSelUtil {

// (C) exclusion options
/// The exclusion rules a selection request applies to what it gathered, one bit each; the
/// rules run in the order of their bits and the first that excludes an entity counts it.
enum eExcludeFlag : int {
    kExcludeNone = 0,
    kExcludeLayerLocked = 0x1,     ///< entities on locked layers
    kExcludeApplyFilter = 0x2,     ///< entities that fail the request's filter list (all, without)
    kExcludeExtRef = 0x4,          ///< external references and references depending on them
    kExcludeMinsertBlk = 0x8,      ///< multiple inserts
    kExcludeExplodable = 0x10,     ///< entities that cannot be exploded
    kExcludeNoXclip = 0x20,        ///< everything but block references
    kExcludeEdgeTrim = 0x40,       ///< entities that cannot be an edge or trim boundary
    kExcludeNoViewport = 0x80,     ///< (keeps every entity)
    kExcludePspacevport = 0x100,   ///< the overall paper-space viewport of a layout
    kExcludeNoSpace = 0x200,       ///< entities outside the current space
    kExcludeNoInLongTrans = 0x400, ///< entities taken out into a long transaction
    /// What a selection request applies unless told otherwise.
    kExcludeDefault =
            kExcludeLayerLocked | kExcludePspacevport | kExcludeNoSpace | kExcludeNoInLongTrans,
    kExcludeAll = 0x7FF,
};

// (C) end

// (D) selection types
// (D) end

} // namespace TavoSelUtil
