// The main window of the docked mode.
#pragma once

#include "MainWindow.h"

namespace PVUI {

/// Drawings as tabs of an MDI area, tool windows docked.
class DockedMainWindow : public MainWindow
{
    Q_OBJECT
public:
    explicit DockedMainWindow(Workbench *workbench);

    void restoreSettings(const SettingsHelper &settings, Workbench *workbench) override;
    void saveSettings(SettingsHelper &settings, Workbench *workbench) const override;
};

} // namespace PVUI
