// User-interface functions of the Win32-style layer that have no effect here, and the screen
// size queries.
#pragma once

#include "PvQtBaseExport.h"

#include "QPvMsgEvent.h"

#ifndef SM_CXSCREEN
#define SM_CXSCREEN 16
#define SM_CYSCREEN 17
#endif

/// Cursor and focus are Qt's business: these do nothing.
struct PVQTBASE_EXPORT PvUser32
{
    /// Null.
    static HCURSOR GetCursor();
    /// Null.
    static HCURSOR SetCursor(HCURSOR cursor);
    /// Null.
    static HWND SetFocus(HWND window);
    /// Null.
    static HWND GetFocus();
    /// True.
    static BOOL EnableWindow(HWND window, BOOL enable);
};

/// Shows nothing; 0.
PVQTBASE_EXPORT int MessageBox(HWND window, LPCWSTR text, LPCWSTR caption, UINT type);
/// 0x8000 (the sign bit: down) while Alt (virtual key 18) or Shift (160, the left Shift; the
/// window system does not tell the two apart) is held, as the window system reports it; 0 for
/// every other key, and without a GUI application object.
PVQTBASE_EXPORT short GetKeyState(int virtualKey);
/// Width and height of the primary screen in device-independent pixels; 0 without a screen or
/// without a GUI application object.
PVQTBASE_EXPORT int getDisplayWidth();
PVQTBASE_EXPORT int getDiaplayHeight();
/// SM_CXSCREEN (16) and SM_CYSCREEN (17) give the screen size; every other index 0.
PVQTBASE_EXPORT int GetSystemMetrics(int index);
