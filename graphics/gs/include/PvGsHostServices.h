// What the graphics system asks of the application that hosts it.
#pragma once

#include "PvGraphicsExport.h"

#include <functional>

class PvPlotConfigData;
struct resbuf;

/// The application's answers the graphics system needs while it draws: system variables, the
/// undo controller, the active graphics object, the plot manager. The application fills the table
/// when it starts; a member left empty gives the neutral answer its caller documents.
struct PVGRAPHICS_EXPORT PvGsHostServices
{
    // (screen)
    /// Reads a system variable into value (ktedGetVar): 5100 when it was read, with its type and
    /// value written. Unset: nothing can be read.
    std::function<int(const wchar_t *name, resbuf *value)> ktedGetVar;
    /// The application's lineweight display scale (tavoGetLWDISPSCALE). Unset: 1.
    std::function<double()> tavoGetLWDISPSCALE;
    /// Whether a real-time pan or zoom is running (tavoCurPanOrZoom). Unset: false.
    std::function<bool()> tavoCurPanOrZoom;
    /// The plot configuration record of the plot manager's current job. Unset: null.
    std::function<PvPlotConfigData *()> currentPlotConfig;
    // end (screen)

    // (device)
    // end (device)

    // (regen)
    // end (regen)

    // (camera)
    // end (camera)

    // (clip)
    // end (clip)

    // (select)
    // end (select)

    // (highlight)
    /// The header of the current drawing (tavoGetCurrentHeaderVar), or null for none; unset
    /// answers null.
    std::function<class KtDbHeaderVar *()> currentHeaderVar;
    /// The padding of a maximized viewport from the view's graphics object
    /// (maximizedViewportPadding): false when the view has none; unset answers false.
    std::function<bool(const class PvGsViewImpl *view, int &padding)> maximizedViewportPadding;
    // end (highlight)

    // (grips)
    // end (grips)

    /// The table of the process.
    static PvGsHostServices &instance();
};
