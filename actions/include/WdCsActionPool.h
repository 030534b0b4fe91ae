// The application's master actions by name, read from and written to action files.
#pragma once

#include "PvCommandExport.h"

#include <QList>
#include <QObject>
#include <QStringList>

namespace WdCs {

class Action;
class ActionPoolImpl;

/// Holds one master action per name and turns every triggered action into commandIssued()
/// with its command macro. Actions read from files or made by insertAction(name) are children
/// of the pool.
class PVCOMMAND_EXPORT ActionPool : public QObject
{
    Q_OBJECT

public:
    ActionPool();
    ~ActionPool() override;

    /// Reads one action file into the pool. False when the file cannot be opened, or when it
    /// is not well-formed or holds an unexpected element; the error goes to the debug output,
    /// and the actions read before it stay.
    bool load(const QString &path);

    /// Writes every action to the file. False when it cannot be opened or written.
    bool save(const QString &path);

    /// A new pool, owned by the caller, with every "*.ktui" file of the folder loaded in name
    /// order ignoring case. Files that fail are passed over.
    static ActionPool *fromFolder(const QString &folder);

    /// The load filter of every pool. An action is loaded only when a filter is installed and
    /// answers false for the action's name without its first three characters.
    static void setActionFilter(bool (*filter)(const QString &));

    /// Adds the action under its name; an earlier action of that name leaves the map.
    void insertAction(Action *action);
    /// A new action of that name, a child of the pool, added to it.
    Action *insertAction(const QString &name);

    /// Takes the action out of the pool without deleting it; null when no action has the name.
    Action *removeAction(const QString &name);
    void removeAction(Action *action);

    /// A key that begins with "ID_" is a name; any other key is matched against the scripts, and
    /// the first action in name order whose script equals it is found. Null when none matches.
    Action *action(const QString &key) const;

    /// In ascending name order.
    QList<Action *> actions() const;
    QStringList scriptList() const;

signals:
    void commandIssued(const QString &command);

public slots:
    /// Issues the action's script; a toggle action's gets "On" or "Off" by its checked state.
    void onTriggered(WdCs::Action *action);

private:
    ActionPoolImpl *m_pImpl;

    static bool (*filter)(const QString &);

    friend class ActionPoolImpl;

    Q_DISABLE_COPY(ActionPool)
};

} // namespace WdCs
