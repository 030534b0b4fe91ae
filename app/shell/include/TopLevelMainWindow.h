// The main window of the top-level mode.
#pragma once

#include "MainWindow.h"

namespace PVUI {

/// A thin bar with the menus; drawings and tool windows are windows of their own.
class TopLevelMainWindow : public MainWindow
{
    Q_OBJECT
public:
    explicit TopLevelMainWindow(Workbench *workbench);
};

} // namespace PVUI
