/*
 * Carries a master's text, icon and shortcut changes over to the one clone that is this mapper's
 * Qt parent. Each slot fetches that clone and gives up when there is none or when a flag says that
 * it has its own text or icon; Action::clone() sets those flags. The two text slots then use the
 * clone's kind to decide which of them applies.
 */
#include "WdCsActionMapper.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QPixmap>
#include <QVariant>

#include "WdCsAction.h"

namespace WdCs {

namespace {

// A property that was never set gives an invalid variant, which reads as false.
bool hasFlag(const QObject *object, const char *name)
{
    return object->property(name).toBool();
}

} // namespace

void ActionMapper::map(QAction *) {}

QList<QAction *> ActionMapper::actions() const
{
    QList<QAction *> alive;
    for (const QPointer<QAction> &action : m_actions) {
        if (QAction *a = action.data())
            alive.append(a);
    }
    return alive;
}

QAction *ActionMapper::clone() const
{
    return qobject_cast<QAction *>(parent());
}

void ActionMapper::onRibbonTextChanged(const QString &text)
{
    QAction *action = clone();
    if (!action || hasFlag(action, "WdCsCustomizedText"))
        return;
    const QVariant kind = action->property("WdCsActionType");
    if (kind.isValid() && kind.toInt() != 0)
        action->setText(text);
}

void ActionMapper::onMenuTextChanged(const QString &text)
{
    QAction *action = clone();
    if (!action || hasFlag(action, "WdCsCustomizedText"))
        return;
    const QVariant kind = action->property("WdCsActionType");
    if (kind.isValid() && kind.toInt() == 0)
        action->setText(text);
}

void ActionMapper::onIconChanged(const QString &icon)
{
    QAction *action = clone();
    if (!action || hasFlag(action, "WdCsCustomizedIcon"))
        return;
    QString path;
    // Action::setIcon() sends a resolved path. With directory "icons" and path "icons/open.png"
    // the loop tries icons/icons/open.png; if that does not exist, the path itself is loaded
    // below.
    for (const QString &dir : Action::iconDirList()) {
        path = QDir(dir).filePath(icon);
        if (QFileInfo::exists(path))
            break;
    }
    QPixmap pixmap(path);
    if (pixmap.isNull() && QFileInfo::exists(icon))
        pixmap = QPixmap(QFileInfo(icon).absoluteFilePath());
    action->setIcon(QIcon(pixmap));
}

// A clone that carries its own icon keeps its own shortcut as well.
void ActionMapper::onShortcutChanged(const QKeySequence &shortcut)
{
    QAction *action = clone();
    if (!action || hasFlag(action, "WdCsCustomizedIcon"))
        return;
    action->setShortcut(shortcut);
}

} // namespace WdCs
