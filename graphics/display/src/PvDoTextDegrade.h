#pragma once

// The degrade test shared by the text records whose box is kept in world coordinates: which
// form the box takes on screen when the text is only a few pixels high.

#include "ITavoGrRenderer.h"
#include "KtGePoint3d.h"
#include "PvGrMatrix3d.h"

/// What a text box measured on screen calls for.
enum class PvDoTextDegradeForm {
    kFull,     ///< 5 pixels high or more: the text itself
    kBox,      ///< exactly one pixel high along a screen axis: the box
    kBaseline, ///< no height but a width: the baseline
    kPoint,    ///< no height and no width
    kSmall     ///< under 5 pixels high: the box, outlined while highlighting
};

/// Measures the box (lower left, lower right, upper right, upper left) through the world-to-
/// device matrix: its height from corner 3 to corner 0 and its width from corner 1 to corner 0,
/// each truncated toward zero to whole pixels.
PvDoTextDegradeForm pvDoTextDegradeForm(const PvGrMatrix3d &worldToDevice,
                                        const KtGePoint3d *corners);

/// The filled box that stands for a text. It is filled in the text's own colour, the pen's:
/// the brush is whatever an earlier fill left, so a column of small text would otherwise show
/// as one bar of that colour.
template <class Point> void pvDoFillTextBox(ITavoGrRenderer &renderer, const Point *corners)
{
    (void)renderer.setBrush(renderer.getPenColor(), 0);
    renderer.polygonOut(corners, 4, false);
}

/// The box of a text under 5 pixels high: its open outline in highlight mode (so that the
/// highlight pattern stays readable), else the filled box.
template <class Point> void pvDoDrawSmallTextBox(ITavoGrRenderer &renderer, const Point *corners)
{
    if (renderer.getDrawMode() & 1)
        renderer.polylineOut(corners, 4, false);
    else
        pvDoFillTextBox(renderer, corners);
}
