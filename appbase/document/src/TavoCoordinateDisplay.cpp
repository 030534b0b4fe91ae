// The coordinate display of the status bar as the application's services refresh it.
#include "TavoCoordinateDisplay.h"

namespace {

TavoCoordinateDisplayRefresh g_coordinateDisplayRefresh = nullptr;

} // namespace

void ktedUpdateCoordinateDisplay()
{
    if (g_coordinateDisplayRefresh)
        g_coordinateDisplayRefresh();
}

TavoCoordinateDisplayRefresh tavoSetCoordinateDisplayRefresh(TavoCoordinateDisplayRefresh refresh)
{
    const TavoCoordinateDisplayRefresh former = g_coordinateDisplayRefresh;
    g_coordinateDisplayRefresh = refresh;
    return former;
}
