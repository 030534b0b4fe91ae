// Keeps one clone of an action in step with its master's texts, icon and shortcut.
#pragma once

#include "PvCommandExport.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QKeySequence;

namespace WdCs {

/// Made as the child of a clone; the clone is its Qt parent. A clone that was given its own text
/// or icon keeps it: the slots then leave the clone alone.
class PVCOMMAND_EXPORT ActionMapper : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Hook for an action; does nothing here.
    virtual void map(QAction *action);

    /// The listed actions that still exist, in list order.
    QList<QAction *> actions() const;

public slots:
    void onRibbonTextChanged(const QString &text);
    void onMenuTextChanged(const QString &text);
    void onIconChanged(const QString &icon);
    void onShortcutChanged(const QKeySequence &shortcut);

private:
    QAction *clone() const;

    QList<QPointer<QAction>> m_actions;
};

} // namespace WdCs
