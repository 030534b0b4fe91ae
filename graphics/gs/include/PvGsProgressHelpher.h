// The progress display of a regeneration.
#pragma once

#include "PvGraphicsExport.h"

#include <functional>

/// Reports the percent of a regeneration to the window that shows it. The application sets the
/// reporter; without one nothing is shown.
class PVGRAPHICS_EXPORT PvGsProgressHelpher
{
public:
    using Reporter = std::function<void(void *mainWindow, int percent)>;

    static void ProgressPercent(void *mainWindow, int percent);
    /// Replaces the reporter; an empty one shows nothing.
    static void setReporter(Reporter reporter);

    // (device)
    /// Starts the working progress meter of the host for a regeneration; 0.
    static int ProgressStart(void *window);
    /// Stops the working progress meter, takes it off the host and deletes it; 0.
    static int ProgressStop(void *window);
    // end (device)
};
