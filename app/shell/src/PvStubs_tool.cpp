// Stand-in bodies of the tool windows: none is made, and attaching only remembers the window.
#include <QMainWindow>

#include "ToolWindow.h"

namespace PVUI {

ToolWindow::ToolWindow(Workbench *workbench, QWidget *widget, QObject *parent)
    : QObject(parent), m_workbench(workbench), m_widget(widget)
{}

ToolWindow::~ToolWindow() = default;

ToolWindow *ToolWindow::createInternalToolWindow(int kind, Workbench *workbench)
{
    (void)kind;
    (void)workbench;
    return nullptr;
}

void ToolWindow::attachTo(QMainWindow *window, Workbench::UIMode mode)
{
    (void)mode;
    m_mainWindow = window;
}

void ToolWindow::detach()
{
    m_mainWindow = nullptr;
}

} // namespace PVUI
