// User-interface stubs and the screen size.

#include "PvUser32.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QScreen *primaryScreen()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}

} // namespace

HCURSOR PvUser32::GetCursor()
{
    return nullptr;
}

HCURSOR PvUser32::SetCursor(HCURSOR)
{
    return nullptr;
}

HWND PvUser32::SetFocus(HWND)
{
    return nullptr;
}

HWND PvUser32::GetFocus()
{
    return nullptr;
}

BOOL PvUser32::EnableWindow(HWND, BOOL)
{
    return true;
}

int MessageBox(HWND, LPCWSTR, LPCWSTR, UINT)
{
    return 0;
}

short GetKeyState(int)
{
    return 0;
}

int getDisplayWidth()
{
    const QScreen *screen = primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int getDiaplayHeight()
{
    const QScreen *screen = primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

int GetSystemMetrics(int index)
{
    if (index == SM_CXSCREEN)
        return getDisplayWidth();
    if (index == SM_CYSCREEN)
        return getDiaplayHeight();
    return 0;
}
