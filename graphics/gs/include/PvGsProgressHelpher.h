// The progress display of a regeneration.
#pragma once

#include "PvGraphicsExport.h"

#include <functional>

/// Starts and stops the host's progress display of a regeneration, and reports its percent to
/// the window that shows it. The application sets the reporter; without one nothing is shown.
/// The window arguments of the meter are not used: the host's working meter shows the progress.
class PVGRAPHICS_EXPORT PvGsProgressHelpher
{
public:
    using Reporter = std::function<void(void *mainWindow, int percent)>;

    /// Starts the host's working progress meter with the text "Regenerating..." of the
    /// database's strings; nothing without a working meter. 0.
    static int ProgressStart(void *window);
    /// Stops the working progress meter, takes it off the host and deletes it; nothing without
    /// one. 0.
    static int ProgressStop(void *window);

    /// Hands the percent to the reporter, when there is one; 0.
    static int ProgressPercent(void *mainWindow, int percent);
    /// Replaces the reporter; an empty one shows nothing.
    static void setReporter(Reporter reporter);
};
