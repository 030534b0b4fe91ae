// What the graphics system asks of the application that hosts it.
#pragma once

#include "PvGraphicsExport.h"

#include <functional>

/// The application's answers the graphics system needs while it draws: system variables, the
/// undo controller, the active graphics object, the plot manager. The application fills the table
/// when it starts; a member left empty gives the neutral answer its caller documents.
struct PVGRAPHICS_EXPORT PvGsHostServices
{
    // (screen)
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
