// The framing of a drawing in a view, until it is built: no framing.

#include "TavoViewFunctions.h"

bool zoomExtentsFactors(const ITavoGsView *, KtGePoint2d &, double &, double &)
{
    return false;
}

bool adjustViewDrawingSize(double &, double &)
{
    return false;
}
