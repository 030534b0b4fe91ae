// How one entity of a selection set was selected, as the view hands it with every hit.
#pragma once

#include "KtGePoint3d.h"
#include "PvHeap.h"
#include "PvVector.h"

#include <cstdint>
#include <new>

/// The selection type (0 a pick, 2 a window, as the selector's types), the selection mode
/// (0 inside, 1 crossing, 2 outside), a 16-bit value (-1 unless set) and the selection points in
/// world coordinates (for a pick the first is the pick point). Records live on the base heap:
/// create makes one, the selection set that receives it takes it over and frees it with
/// destroy.
struct TavoSelectedEntInfo
{
    std::int32_t selType = 0;
    std::int32_t selMode = 0;
    std::int16_t value = -1;
    PvVector<KtGePoint3d> points;

    /// A new record with the initial values; null when the heap is exhausted.
    static TavoSelectedEntInfo *create()
    {
        void *block = _pvMalloc(sizeof(TavoSelectedEntInfo));
        return block ? new (block) TavoSelectedEntInfo : nullptr;
    }

    /// Frees a record made by create; null is ignored.
    static void destroy(TavoSelectedEntInfo *info)
    {
        if (!info)
            return;
        info->~TavoSelectedEntInfo();
        _pvFree(info);
    }
};
