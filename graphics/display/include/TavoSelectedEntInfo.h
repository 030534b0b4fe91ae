// How one entity of a selection set was selected, as the view hands it with every hit.
#pragma once

#include "KtGePoint3d.h"
#include "PvHeap.h"
#include "PvVector.h"

#include <cstdint>
#include <new>

/// How an entry of a selection set was selected. The kind: 0 a point pick, 1 a polygon
/// (WPolygon, CPolygon), 2 a rectangle (Window, Crossing, Box), 3 a kind the graphics system
/// passes through unchanged, 4 a fence, 5 a group (the entry shares a group with a selected
/// entity, or was selected through a group). The mode: 0 window (entirely inside), 1 crossing,
/// 2 point pick, 3 box (window or crossing by the drag direction). A reserved 16-bit value, -1
/// when the system makes the record, copied with it and read by nobody. The points of the
/// selecting step in world coordinates, shared between copies of the record: the pick point,
/// the two corners of a rectangle, the vertices of a polygon or fence. Records live on the base
/// heap: create makes one, the selection set that receives it takes it over and frees it with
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
