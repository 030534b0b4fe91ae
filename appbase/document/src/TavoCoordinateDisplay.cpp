// The coordinate display of the status bar as the application's services refresh it.
#include "TavoCoordinateDisplay.h"

#include "KtEdFlatFunctions.h"
#include "TavoActiveDocument.h"
#include "TavoDocContext.h"
#include "TavoFlatUtil.h"
#include "TavoUserInteraction.h"

namespace {

TavoCoordinateDisplayRefresh g_coordinateDisplayRefresh = nullptr;

} // namespace

void ktedUpdateCoordinateDisplay()
{
    if (g_coordinateDisplayRefresh) {
        g_coordinateDisplayRefresh();
        return;
    }
    if (!GetTavoAppCtxActiveDocContext())
        return;
    const TavoUserInteraction *interaction = ktedGetActiveUserInteraction();
    const TavoUserInteraction::InputCache *cache =
            interaction ? interaction->getInputCache() : nullptr;
    if (!cache)
        return;
    // ktutSPrintf writes at most the 256 places the buffer has.
    wchar_t text[256] = {};
    (void)ktutSPrintf(text, L"%.12q0, %.12q0, %.12q0", cache->point.x, cache->point.y,
                      cache->point.z);
    ktedDisplayCoordinate(text);
}

TavoCoordinateDisplayRefresh tavoSetCoordinateDisplayRefresh(TavoCoordinateDisplayRefresh refresh)
{
    const TavoCoordinateDisplayRefresh former = g_coordinateDisplayRefresh;
    g_coordinateDisplayRefresh = refresh;
    return former;
}
