// The application's description of one entity selection, as the graphics system reads it.
#pragma once

#include "KtGePoint3d.h"
#include "PvVector.h"

/// The selection set that receives a selection's result; the graphics system only passes a
/// pointer to it on.
class TavoSelectSet;

/// The selecting geometry of one step of the selection prompt: its points in the active view's
/// projection-plane coordinates, the box around them, its type (0 point, 1 polygon, 2 window,
/// 3 circle, 4 fence, 5 group) and its mode (0 inside, 1 crossing, 2 point pick, 3 box). The
/// window input sets type 2 mode 0, the crossing input type 2 mode 1, the box input type 2
/// mode 3, the fence input type 4 mode 1 and the window and crossing polygons type 1 with mode 0
/// or 1. The graphics selection turns mode 3 into 0 when the second corner lies right of the
/// first, else into 1.
struct TavoEntSelectParameter
{
    /// Bits of flags (the query options of the request).
    static constexpr int kSubEntitySelect = 1; ///< query flag 0x1000
    static constexpr int kNestedSelect = 2;    ///< query flag 0x8000; wins over kSubEntitySelect

    /// Values of selectionType.
    enum Kind : int {
        kKindPoint = 0,
        kKindPolygon = 1,
        kKindRectangle = 2,
        kKindFence = 4,
        kKindGroup = 5
    };

    /// Values of selectionMode.
    enum Mode : int { kModeWindow = 0, kModeCrossing = 1, kModePick = 2, kModeBox = 3 };

    PvVector<KtGePoint3d> points;
    /// The box around the points, minimum and maximum, in the same coordinates.
    KtGePoint3d firstCorner;
    KtGePoint3d secondCorner;
    int selectionType = 2;
    int selectionMode = 1;
    int flags = 0;
    /// The active view's number when the geometry was taken; -1 before.
    int viewNumber = -1;

    /// An empty box: (1e20, 1e20, 1e20) to (-1e20, -1e20, -1e20).
    void resetBox()
    {
        firstCorner.set(1e20, 1e20, 1e20);
        secondCorner.set(-1e20, -1e20, -1e20);
    }

    /// Whether the minimum lies at or below the maximum on every axis.
    bool isBoxValid() const
    {
        return firstCorner.x <= secondCorner.x && firstCorner.y <= secondCorner.y
               && firstCorner.z <= secondCorner.z;
    }

    /// Extends a valid box by point; an invalid box becomes that point.
    void extendBox(const KtGePoint3d &point)
    {
        if (!isBoxValid()) {
            firstCorner = point;
            secondCorner = point;
            return;
        }
        firstCorner.set(point.x < firstCorner.x ? point.x : firstCorner.x,
                        point.y < firstCorner.y ? point.y : firstCorner.y,
                        point.z < firstCorner.z ? point.z : firstCorner.z);
        secondCorner.set(point.x > secondCorner.x ? point.x : secondCorner.x,
                         point.y > secondCorner.y ? point.y : secondCorner.y,
                         point.z > secondCorner.z ? point.z : secondCorner.z);
    }

    /// Appends point and extends the box by it.
    void addPoint(const KtGePoint3d &point)
    {
        points.push_back(point);
        extendBox(point);
    }

    /// No points and an empty box.
    void clearPoints()
    {
        points.setLogicalLength(0);
        resetBox();
    }
};
