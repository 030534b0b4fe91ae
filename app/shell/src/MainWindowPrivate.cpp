// The main window as the framework reaches it.
#include "MainWindowPrivate.h"

#include "PvSysvarAccess.h"
#include "TavoCmdLineDataSrc.h"

#include <QMdiArea>

#include "MainWindow.h"
#include "ServicesInterface.h"
#include "Workbench.h"

namespace PVUI {

MainWindowPrivate::MainWindowPrivate(MainWindow *window) : m_window(window)
{
    // Loaded here and unloaded in the destructor, so the constant command line lasts as long as
    // this object.
    TavoCmdLine::LoadConstCmdLine();
}

MainWindowPrivate::~MainWindowPrivate()
{
    TavoCmdLine::UnloadConstCmdLine();
}

quintptr MainWindowPrivate::GetSafeHwnd() const
{
    // winId() makes Qt create the native window if there is none yet; 0 means there is no main
    // window.
    return m_window ? quintptr(m_window->winId()) : 0;
}

CTavoCmdLinePalette *MainWindowPrivate::GetCmdLinePalette() const
{
    Workbench *workbench = m_window ? m_window->workbench() : nullptr;
    return workbench && workbench->core() ? workbench->core()->commandLinePalette() : nullptr;
}

void MainWindowPrivate::setCoordText(const wchar_t *text)
{
    if (m_window)
        m_window->setCoordText(text);
}

QMdiSubWindow *MainWindowPrivate::MDIGetActive(bool *maximized) const
{
    (void)maximized;
    // Null has three causes: no window, no MDI area, as in the top-level mode, or no active
    // sub-window.
    return m_window && m_window->mdiArea() ? m_window->mdiArea()->activeSubWindow() : nullptr;
}

void MainWindowPrivate::setMDITileType(int type)
{
    if (m_window)
        m_window->setMDITileType(type);
}

void MainWindowPrivate::OnClose()
{
    RestoreRegVarsValue();
}

} // namespace PVUI
