#include "WdCsCloneAction.h"

#include <QEvent>

namespace WdCs {

CloneAction::CloneAction(const QIcon &icon, const QString &text, QObject *parent)
    : QAction(icon, text, parent)
{}

bool CloneAction::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled())
            activate(Trigger);
        return true;
    }
    // Past QAction on purpose: its shortcut handling would drop ambiguous shortcuts.
    return QObject::event(event);
}

} // namespace WdCs
