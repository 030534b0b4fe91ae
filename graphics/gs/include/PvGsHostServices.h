// What the graphics system asks of the application that hosts it.
#pragma once

#include "KtGsDevice.h"
#include "PvGraphicsExport.h"

#include <functional>

class KtDbDwgFiler;
struct KtGsDCRect;

/// The application's answers the graphics system needs while it draws: system variables, the
/// undo controller, the active graphics object, the plot manager. The application fills the table
/// when it starts; a member left empty gives the neutral answer its caller documents.
struct PVGRAPHICS_EXPORT PvGsHostServices
{
    // (screen)
    // end (screen)

    // (device)
    /// The active graphics object's cursor bookkeeping after a device cleared its whole surface
    /// (whole true, no rectangle) or the rectangle. Empty: nothing.
    std::function<void(KtGsDevice *device, const KtGsDCRect *rect, bool whole)> syncCursorState;
    /// The background of model space (true) or of paper space (false) as a device colour.
    /// Empty: the device keeps its background.
    std::function<KtGsColor(bool modelSpace)> getBKGColor;
    /// A new undo record of the op code in the current document's undo controller; null when
    /// there is none or undo is disabled. Empty: null.
    std::function<KtDbDwgFiler *(unsigned short opCode)> createTavoUndoFiler;
    /// Commits and releases a record made by createTavoUndoFiler.
    std::function<void(KtDbDwgFiler *filer)> commitAndReleaseTavoUndoFiler;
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
    // end (grips)

    /// The table of the process.
    static PvGsHostServices &instance();
};
