// A named action of the application: its command macro, texts, icon and the clones that
// menus, ribbon and tool windows show.
#pragma once

#include "PvCommandExport.h"

#include <QAction>
#include <QStringList>

namespace WdCs {

class ActionImpl;
class WidgetMapper;

/// The master action of one name. Clones made by clone() follow its checked, enabled and
/// visible state, its texts, icon and shortcut; triggering a clone makes the master emit
/// triggered(Action*). The name is the Qt object name.
class PVCOMMAND_EXPORT Action : public QAction
{
    Q_OBJECT

public:
    explicit Action(QObject *parent);
    ~Action() override;

    QString name() const;
    /// "toggle", "check_box", "widget", or any other text for a plain command action.
    QString type() const;
    QString menuText() const;
    QString ribbonText() const;
    /// The name last given to setIcon() or setIconName(), not the file it resolved to.
    QString iconName() const;
    QString help() const;
    QString hint() const;
    QString desc() const;
    QString form() const;
    /// The command macro issued when the action is triggered.
    QString script() const;
    QString widget() const;
    QString mapper() const;
    QString options() const;
    /// Always null: nothing sets an action mapper on a master.
    QObject *actionMapper() const;
    /// The mapper of a widget action, made by its first clone; null before.
    WidgetMapper *widgetMapper() const;

    void setName(const QString &name);
    void setType(const QString &type);
    void setHelp(const QString &help);
    void setHint(const QString &hint);
    void setDesc(const QString &desc);
    void setForm(const QString &form);
    void setScript(const QString &script);
    void setWidget(const QString &widget);
    void setMapper(const QString &mapper);
    void setOptions(const QString &options);
    void setIconName(const QString &name);

    /// Emits ribbonTextChanged() when the text differs from the stored one.
    void setRibbonText(const QString &text);
    /// Emits menuTextChanged() when the text differs from the stored one.
    void setMenuText(const QString &text);

    /// Resolves the name to an icon file: the name itself, with ".png" appended when it has no
    /// extension, then that file in each icon directory in turn. Leaves the action unchanged
    /// when the name is empty or no file exists.
    void setIcon(const QString &name);

    /// Emits shortcutChanged() unless the sequence is the current one and not empty.
    void setShortcut(const QKeySequence &shortcut);

    /// The Qt setters, each followed by its change signal with the value given.
    void setChecked(bool checked);
    void setEnabled(bool enabled);
    void setVisible(bool visible);

    /// Emits triggered(this); unlike QAction::trigger() the checked state stays.
    void trigger();

    /// A new clone for a menu (kind 0) or the ribbon (any other kind), or for a widget action a
    /// QWidgetAction around a widget from the builder. A given icon or text stays the clone's
    /// own. Null for a widget action when the builder makes no mapper or no widget.
    QAction *clone(QObject *parent, const QIcon &icon, const QString &text, int kind);
    QAction *clone(QObject *parent, int kind);

    /// The directories searched for icons, shared by all actions.
    static void setIconDirList(const QStringList &dirs);
    static QStringList iconDirList();

signals:
    void enabledChanged(bool enabled);
    void checkedChanged(bool checked);
    void visibleChanged(bool visible);
    void iconChanged(const QString &name);
    void ribbonTextChanged(const QString &text);
    void menuTextChanged(const QString &text);
    void shortcutChanged(const QKeySequence &shortcut);
    void triggered(WdCs::Action *action);

public slots:
    /// Takes over the checked and enabled state of the sending action.
    void onChanged();
    /// Reached from a clone's triggered(): emits triggered(this).
    void onTriggered();

private:
    QAction *cloneWidget(QObject *parent);

    ActionImpl *m_pImpl;

    Q_DISABLE_COPY(Action)
};

} // namespace WdCs
