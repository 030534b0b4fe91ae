#include "PVUIWidget.h"

namespace PVUI {

Qt::WindowFlags Widget::windowFlags_sys()
{
    // X11 window managers never give the focus to a window that bypasses them, so the tool
    // window stays managed and only drops its frame.
    return Qt::Tool | Qt::FramelessWindowHint;
}

} // namespace PVUI
