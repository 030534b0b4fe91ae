// The names the selection code shares: exclusion options and selection types.
#pragma once

#include "PvAppBaseExport.h"

namespace TavoSelUtil {

// Exclusion options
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

// Selection types
/// What one answer of the selection prompt asks the selection modes to select.
enum eSS_SelType : int {
    kSelInvalid = -1,       ///< the keyword callback gave nothing usable
    kSelCancel = 1,         ///< cancelled input
    kSelNothing = 3,        ///< nothing to select in this pass (start of a pass, Enter)
    kSelPickfirst = 4,      ///< the pickfirst set
    kSelInputSSet = 5,      ///< the selection set the requester delivered
    kSelInputEnt = 6,       ///< the entity the requester delivered
    kSelKeyword = 7,        ///< a keyword was entered; nothing to select
    kSelPrevious = 8,       ///< the document's active selection set
    kSelShiftPick = 9,      ///< a single pick with Shift held
    kSelPick = 10,          ///< a single pick
    kSelStop = 11,          ///< the keyword callback asked to end, or "I" found no pickfirst set
    kSelCallbackAdded = 12, ///< the keyword callback added entities
    kSelWindow = 13,
    kSelLast = 14,
    kSelCrossing = 15,
    kSelBox = 16, ///< also the automatic window
    kSelAll = 17,
    kSelFence = 18,
    kSelWPolygon = 19,
    kSelCPolygon = 20,
    kSelGroup = 21,
    kSelX = 22
};

/// What a query does with the entities it selected.
enum eSelectOption : int {
    kSelectAdd = 0,
    kSelectReplace = 1,
    kSelectToggle = 2,
    kSelectRemove = 3
};

/// Whether a query selected anything.
enum eSelectionResult : int { kSelectedNothing = 0, kSelectedSomething = 1 };

} // namespace TavoSelUtil
