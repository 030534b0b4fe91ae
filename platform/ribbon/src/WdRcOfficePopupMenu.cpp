#include "WdRcOfficePopupMenu.h"

#include <QVBoxLayout>
#include <QWidgetAction>

namespace WdRc {

OfficePopupMenu::OfficePopupMenu(QWidget *parent) : QMenu(parent) {}

OfficePopupMenu::~OfficePopupMenu() = default;

OfficePopupMenu *OfficePopupMenu::createPopupMenu(QWidget *parent)
{
    return new OfficePopupMenu(parent);
}

QAction *OfficePopupMenu::addWidget(QWidget *widget)
{
    if (!widget)
        return nullptr;
    // The menu keeps a plain pointer to the widget of each entry and would use it after a
    // widget's deletion; the entry's widget is therefore a holder that the action deletes with
    // itself, and a deleted widget only leaves its holder empty.
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(widget);
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(holder);
    addAction(action);
    return action;
}

} // namespace WdRc
