// Sending and posting Windows-style messages to Qt widgets, and the message boxes the engine asks
// its questions through.
//
// A window handle here is the native window id of a Qt widget (QWidget::winId).
#pragma once

#include "PvQtBaseExport.h"

#include "QPvMsgEvent.h"

/// Win32 dialog results that AfxMessageBox answers with.
#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#endif

/// Delivers messages as QPvMsgEvent to the widget whose native window id is the handle.
struct PVQTBASE_EXPORT QPvMessageCenter
{
    /// Delivers the event at once (only while an application object exists). Always 0: the
    /// receiver's answer is not passed back, and a handle no widget has is silently dropped.
    static LRESULT sendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    /// Queues the event for the next pass of the event loop; Qt owns and deletes it. Always
    /// true, also when no widget has the handle (nothing is queued then).
    static BOOL postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

/// QPvMessageCenter::sendMessage.
PVQTBASE_EXPORT LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
/// QPvMessageCenter::postMessage.
PVQTBASE_EXPORT BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

/// Style bits of AfxMessageBox: the buttons in the low four bits, the icon in the next four and
/// the default button in the next four.
#ifndef MB_OK
#define MB_OK 0x0u
#define MB_OKCANCEL 0x1u
#define MB_ABORTRETRYIGNORE 0x2u
#define MB_YESNOCANCEL 0x3u
#define MB_YESNO 0x4u
#define MB_RETRYCANCEL 0x5u
#define MB_ICONHAND 0x10u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x20u
#define MB_ICONEXCLAMATION 0x30u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x40u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x0u
#define MB_DEFBUTTON2 0x100u
#define MB_DEFBUTTON3 0x200u
#define MB_TYPEMASK 0xFu
#define MB_ICONMASK 0xF0u
#define MB_DEFMASK 0xF00u
#endif

/// Answers a message box in place of the user: receives the text and the style and returns the
/// ID* code of the button pressed.
typedef int (*PvMessageBoxAnswerHook)(LPCWSTR text, UINT style);

/// Installs hook (null removes it): while one is installed AfxMessageBox shows nothing and
/// answers what the hook returns. Returns the hook installed before. For tests and unattended
/// runs.
PVQTBASE_EXPORT PvMessageBoxAnswerHook PvSetMessageBoxAnswerHook(PvMessageBoxAnswerHook hook);

/// A modal box with an empty title and the text, with the buttons, icon and default button that
/// `style` asks for (MB_* bits; an unknown button set shows OK, no icon bits show no icon);
/// `helpId` is not used. The ID* code of the button pressed, IDABORT when the box is closed
/// otherwise or when the process has no widget application to show it.
PVQTBASE_EXPORT int AfxMessageBox(LPCWSTR text, UINT type = 0, UINT helpId = 0);
/// The same box with the text of `stringId` from the current string-table module.
PVQTBASE_EXPORT int AfxMessageBox(UINT stringId, UINT type = 0,
                                  UINT helpId = static_cast<UINT>(-1));
