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
};
