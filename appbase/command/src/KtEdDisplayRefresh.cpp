// Refreshes of the display that the system variables ask for after a change.
#include "KtEdDisplayRefresh.h"

#include "KtDbDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayoutManager.h"
#include "TavoDocContext.h"
#include "TavoGraphics.h"

#include <memory>

namespace {

// Whether some layer of table is locked; layers that cannot be opened count as unlocked.
bool displayRefreshHasLockedLayer(const KtDbLayerTable *table)
{
    KtDbLayerTableIterator *raw = nullptr;
    if (table->newIterator(raw) != Tavo::eOk || !raw)
        return false;
    std::unique_ptr<KtDbLayerTableIterator> it(raw);
    for (; !it->done(); it->step()) {
        KtDbLayerTableRecord *layer = nullptr;
        if (it->getRecord(layer, KtDb::kForRead) != Tavo::eOk || !layer)
            continue;
        const bool locked = layer->isLocked();
        (void)layer->close();
        if (locked)
            return true;
    }
    return false;
}

} // namespace

bool ktedRegenLockLayer(KtDbDatabase *database)
{
    if (!database)
        database = ktdbWorkingDatabase();
    if (!database)
        return false;
    KtDbLayerTable *table = nullptr;
    if (database->getLayerTable(table, KtDb::kForRead) != Tavo::eOk || !table)
        return false;
    const bool anyLocked = displayRefreshHasLockedLayer(table);
    (void)table->close();
    // The objects of locked layers are drawn faded; regenerating every viewport redraws them
    // with the new fading.
    if (anyLocked) {
        if (TavoGraphics *graphics = GetActiveGraphics())
            graphics->invalidate(4, true, true);
    }
    return true;
}

void ktedEvaluateAndDisplayMacroMacro() {}
