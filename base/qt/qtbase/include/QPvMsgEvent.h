// A Windows-style message (number and two parameters) carried as a Qt event.
#pragma once

#include "PvQtBaseExport.h"
#include "PvWin32Types.h"

#include <QEvent>

#include <cstdint>

#ifndef PV_WIN32_MESSAGE_TYPES_DEFINED
#define PV_WIN32_MESSAGE_TYPES_DEFINED
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LRESULT;
typedef void *HCURSOR;
#endif

/// The event a window receives for a sent or posted message. Every instance carries the one
/// event type registered with Qt for the process.
class PVQTBASE_EXPORT QPvMsgEvent : public QEvent
{
public:
    QPvMsgEvent(UINT message, WPARAM wParam, LPARAM lParam);
    virtual ~QPvMsgEvent();

    /// The registered type; registers it on the first call (from any path, constructor included).
    static QEvent::Type eventType();

    UINT message() const { return m_message; }

    WPARAM wParam() const { return m_wParam; }

    LPARAM lParam() const { return m_lParam; }

private:
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};
