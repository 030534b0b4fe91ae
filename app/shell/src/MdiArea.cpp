// The MDI area of the main windows.
#include "MdiArea.h"

#include <QPaintEvent>
#include <QPainter>

namespace PVUI {

MdiArea::MdiArea(QWidget *parent) : QMdiArea(parent) {}

void MdiArea::slotCloseAll()
{
    closeAllSubWindows();
    emit closeAllWindows();
}

void MdiArea::slotRestoreAll()
{
    cascadeSubWindows();
}

void MdiArea::slotSetCurrentWindow(QMdiSubWindow *window)
{
    setActiveSubWindow(window);
}

TranslucentMdiArea::TranslucentMdiArea(QWidget *parent) : MdiArea(parent) {}

void TranslucentMdiArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.save();
    // The fill replaces what is there, so the area stays see-through under the sub-windows.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &rect : event->region())
        painter.fillRect(rect, QColor(255, 255, 255, 0));
    painter.restore();
}

} // namespace PVUI
