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
    /// The header of the drawing that is current in the application, or null without one.
    std::function<class KtDbHeaderVar *()> currentHeaderVar;
    /// Deletes the UCS icon that the graphics object keeps for view.
    std::function<void(class ITavoGraphics *graphics, class PvGsViewImpl *view)> deleteUcsIcon;
    // end (camera)

    // (clip)
    // end (clip)

    // (select)
    // end (select)

    // (highlight)
    // end (highlight)

    // (grips)
    // end (grips)

    /// The table of the process.
    static PvGsHostServices &instance();
};
