// The tool window of the command line.
#pragma once

#include "ToolBarToolWindow.h"

namespace PVUI {

class CommandLineWidget;

/// The workbench's command line in its own tool bar at the bottom; while attached, the
/// history window follows the main window's geometry and state.
class CommandLineToolWindow : public ToolBarToolWindow
{
    Q_OBJECT
public:
    explicit CommandLineToolWindow(Workbench *workbench);
    ~CommandLineToolWindow() override;

    void attachTo(QMainWindow *window, Workbench::UIMode mode) override;
    void detach() override;

    CommandLineWidget *commandLine() const;

protected:
    QToolBar *createToolBar() override;

private:
    void connectHistory(bool connected);
};

} // namespace PVUI
