// The clone of a plain action that menus, ribbon and tool windows hold.
#pragma once

#include "PvCommandExport.h"

#include <QAction>

namespace WdCs {

/// A shortcut always counts as handled by the clone: an enabled clone triggers even when the
/// shortcut is ambiguous, a disabled one swallows it.
class PVCOMMAND_EXPORT CloneAction : public QAction
{
    Q_OBJECT

public:
    CloneAction(const QIcon &icon, const QString &text, QObject *parent);

protected:
    bool event(QEvent *event) override;
};

} // namespace WdCs
