// The application's description of one entity selection, as the graphics system reads it.
#pragma once

#include "KtGePoint3d.h"
#include "PvVector.h"

/// The selection set that receives a selection's result; the graphics system only passes a
/// pointer to it on.
class TavoSelectSet;

/// The points of the selection area in the view's selection coordinates, its type (0 point,
/// 1 polygon, 2 window, 3 circle, 4 fence) and its mode (0 inside, 1 crossing, 2 outside, 3 box).
/// The window input sets type 2 mode 0, the crossing input type 2 mode 1, the box input type 2
/// mode 3, the fence input type 4 mode 1 and the window and crossing polygons type 1 with mode 0
/// or 1.
struct TavoEntSelectParameter
{
    /// Bits of flags.
    static constexpr int kSubEntitySelect = 1;
    static constexpr int kNestedSelect = 2; ///< wins over kSubEntitySelect

    PvVector<KtGePoint3d> points;
    /// The rectangle around the area, minimum and maximum, in the same coordinates.
    KtGePoint3d firstCorner;
    KtGePoint3d secondCorner;
    int selectionType = 2;
    int selectionMode = 1;
    int flags = 0;
};
