/*
 * Connects the selection-set functions of a service table to the methods of TavoSelectSet by small
 * functions that pass their arguments on.
 */
#include "TavoSelectSetHostServices.h"

#include "PvGsHostServices.h"
#include "TavoSelectSet.h"

void tavoFillSelectSetHostServices(PvGsHostServices &services)
{
    services.selectSetSelect = [](TavoSelectSet &set, KtDbObjectId id, KtDbObjectId subId,
                                  long long marker, TavoSelectedEntInfo *info,
                                  const PvVector<KtDbObjectId> *path) {
        set.select(id, subId, marker, info, path);
    };
    services.selectSetIsUnique = [](const TavoSelectSet &set) { return set.isUnique(); };
    services.selectSetCount = [](const TavoSelectSet &set) { return int(set.length()); };
    // Null means either an index outside the set or an entry without info; a record returned stays
    // owned by its entry.
    services.selectSetInfoAt = [](TavoSelectSet &set, int index) -> TavoSelectedEntInfo * {
        selected_entity *entry = set.getAt(index);
        return entry ? entry->info : nullptr;
    };
}
