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

/// A modal critical box with an empty title, the text and the buttons Yes and No (Yes the
/// default), whatever `type` asks for; `helpId` is not used. IDYES or IDNO for those buttons,
/// the matching ID* code for any other standard button and IDABORT for anything else.
PVQTBASE_EXPORT int AfxMessageBox(LPCWSTR text, UINT type = 0, UINT helpId = 0);
/// The same box with the text of `stringId` from the current string-table module.
PVQTBASE_EXPORT int AfxMessageBox(UINT stringId, UINT type = 0,
                                  UINT helpId = static_cast<UINT>(-1));
