// The quick-access bar, which can be dragged from any point.
#include "PVUIToolBar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolBar>

namespace PVUI {

bool ToolBar::event(QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QToolBar::event(event);
    // A press anywhere drags the bar: it is handed on as a press on the handle.
    auto *press = static_cast<QMouseEvent *>(event);
    QStyleOptionToolBar option;
    initStyleOption(&option);
    const QRect handle = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
    const QPoint centre((handle.left() + handle.right()) / 2, (handle.top() + handle.bottom()) / 2);
    QMouseEvent moved(QEvent::MouseButtonPress, centre, press->button(), press->buttons(),
                      press->modifiers());
    return QToolBar::event(&moved);
}

} // namespace PVUI
