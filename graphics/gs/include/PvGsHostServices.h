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
    // end (highlight)

    // (grips)
    /// Reads a system variable as a 16-bit integer into value: 5100 when it was read, -5001
    /// otherwise. Unset: nothing is read.
    std::function<int(const wchar_t *name, short &value)> getShortVar;
    /// The active view of the active graphics object, or null. Unset: null.
    std::function<class PvGsViewImpl *()> activeGsView;
    /// Asks the active graphics object to repaint (its invalidation bits, and two flags of its
    /// invalidate). Unset: nothing.
    std::function<void(int bits, bool, bool)> invalidateActiveGraphics;
    // end (grips)

    /// The table of the process.
    static PvGsHostServices &instance();
};
