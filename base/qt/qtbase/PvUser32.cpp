// User-interface stubs, the state of the modifier keys and the screen size.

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

short GetKeyState(int virtualKey)
{
    // Only the modifier keys can be asked of the window system; the platform does not tell the
    // left Shift from the right one.
    constexpr int kAltKey = 18;
    constexpr int kLeftShiftKey = 160;
    Qt::KeyboardModifier modifier;
    if (virtualKey == kAltKey)
        modifier = Qt::AltModifier;
    else if (virtualKey == kLeftShiftKey)
        modifier = Qt::ShiftModifier;
    else
        return 0;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    if (!(QGuiApplication::queryKeyboardModifiers() & modifier))
        return 0;
    return static_cast<short>(0x8000);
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
