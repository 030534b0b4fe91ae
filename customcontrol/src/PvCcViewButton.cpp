/*
 * Offers the standard views in a drop-down menu and shows the chosen one as the button text. A
 * choice arrives in options(), which updates the text, the width and the check marks and then
 * emits geometryChanged().
 */
#include "PvCcViewButton.h"

#include "PvCcStandardViews.h"

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QMenu>

namespace PvCc {

ViewButton::ViewButton(QWidget *parent)
    : QPushButton(QStringLiteral("Top"), parent), actionGroup(nullptr)
{
    setFixedHeight(20);
    fitWidth();
    setFlat(true);

    // The menu is a window of its own, without a parent widget: the destructor releases it.
    viewMenu = new QMenu;
    actionGroup = new QActionGroup(this);
    bool first = true;
    for (const GalleryEntry &view : kStandardViews) {
        const QString caption = QString::fromLatin1(view.caption);
        // The menu owns the actions; the group merely refers to them, so deleting the group leaves
        // them alive until the menu goes.
        auto *action = new QAction(viewMenu);
        action->setText(caption);
        action->setObjectName(caption);
        action->setCheckable(true);
        action->setChecked(first);
        first = false;
        viewMenu->addAction(action);
        actionGroup->addAction(action);
    }
    setMenu(viewMenu);
    connect(actionGroup, &QActionGroup::triggered, this, &ViewButton::options);

    viewMenu->setObjectName(tr("topMenu"));
    setObjectName(tr("viewBtn"));
}

ViewButton::~ViewButton()
{
    delete actionGroup;
    delete viewMenu;
}

void ViewButton::options(QAction *action)
{
    if (!action)
        return;
    const QString name = action->objectName();
    setText(name);
    fitWidth();
    // setChecked() does not emit triggered, so setting the marks here does not call options()
    // again.
    for (QAction *entry : actionGroup->actions())
        entry->setChecked(entry->objectName() == name);
    // Sent last, so a listener that lays out its surroundings already reads the new width.
    emit geometryChanged();
}

void ViewButton::fitWidth()
{
    // The width follows the caption: a text 30 pixels wide gives a button of 34.
    setFixedWidth(fontMetrics().horizontalAdvance(text()) + 4);
}

} // namespace PvCc
