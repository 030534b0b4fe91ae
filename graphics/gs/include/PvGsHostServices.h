// What the graphics system asks of the application that hosts it.
#pragma once

#include "PvGraphicsExport.h"

#include <functional>

// (select)
#include "KtDbObjectId.h"
#include "PvVector.h"

class TavoSelectSet;
struct TavoSelectedEntInfo;

// end (select)

/// The application's answers the graphics system needs while it draws: system variables, the
/// undo controller, the active graphics object, the plot manager. The application fills the table
/// when it starts; a member left empty gives the neutral answer its caller documents.
struct PVGRAPHICS_EXPORT PvGsHostServices
{
    // (screen)
    // end (screen)

    // (device)
    // end (device)

    // (regen)
    // end (regen)

    // (camera)
    // end (camera)

    // (clip)
    // end (clip)

    // (select)
    // The application's selection set, as the view's selection registers its hits.
    /// Adds (entity, sub-entity or the null id, graphics marker, info, a copy of path or none)
    /// to set; the set takes info over in every case. Unset: nothing is registered and the view
    /// frees info.
    std::function<void(TavoSelectSet &set, KtDbObjectId id, KtDbObjectId subId, long long marker,
                       TavoSelectedEntInfo *info, const PvVector<KtDbObjectId> *path)>
            selectSetSelect;
    /// Whether the set keeps one entry per entity, sub-entity and marker. Unset: true.
    std::function<bool(const TavoSelectSet &set)> selectSetIsUnique;
    /// The set's entry count. Unset: 0.
    std::function<int(const TavoSelectSet &set)> selectSetCount;
    /// The info record of entry index, or null. Unset: null.
    std::function<TavoSelectedEntInfo *(TavoSelectSet &set, int index)> selectSetInfoAt;
    // end (select)

    // (highlight)
    // end (highlight)

    // (grips)
    // end (grips)

    /// The table of the process.
    static PvGsHostServices &instance();
};
