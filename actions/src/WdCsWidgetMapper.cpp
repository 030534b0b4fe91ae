/*
 * Keeps a list of guarded widget pointers, so a widget deleted elsewhere drops out of widgets()
 * without being removed by hand.
 */
#include "WdCsWidgetMapper.h"

#include <QWidget>

namespace WdCs {

void WidgetMapper::map(QWidget *) {}

QList<QWidget *> WidgetMapper::widgets() const
{
    QList<QWidget *> alive;
    for (const QPointer<QWidget> &widget : m_widgets) {
        if (QWidget *w = widget.data())
            alive.append(w);
    }
    return alive;
}

void WidgetMapper::append(QWidget *widget)
{
    if (widget)
        m_widgets.append(widget);
}

} // namespace WdCs
