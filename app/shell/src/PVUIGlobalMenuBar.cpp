/*
 * Hands out the environment's menu bar, or a new empty one without a parent, so that the result is
 * never null.
 */
#include "PVUIGlobalMenuBar.h"

#include "PVUIEnvironmentInterface.h"

#include <QDebug>
#include <QMenuBar>

namespace PVUI {

QMenuBar *globalMenuBarOrEmpty(EnvironmentInterface *environment)
{
    QMenuBar *menuBar = environment ? environment->globalMenuBar() : nullptr;
    if (!menuBar) {
        qDebug("menu creation failed!");
        menuBar = new QMenuBar;
    }
    menuBar->setObjectName(QStringLiteral("global menu"));
    return menuBar;
}

} // namespace PVUI
