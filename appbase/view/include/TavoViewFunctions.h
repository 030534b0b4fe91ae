// The framing of a drawing in a view.
#pragma once

#include "KtGePoint2d.h"
#include "PvAppBaseExport.h"

class ITavoGsView;

/// The display-coordinate framing of the drawing in view: its centre, height and width.
PVAPPBASE_EXPORT bool zoomExtentsFactors(const ITavoGsView *view, KtGePoint2d &centre,
                                         double &height, double &width);
/// Widens a framing for the active view by a margin and to the view's proportions.
PVAPPBASE_EXPORT bool adjustViewDrawingSize(double &width, double &height);
