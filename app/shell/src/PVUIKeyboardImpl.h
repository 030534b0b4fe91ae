// Inside of the hot-key table: the map, the function-key commands and the keyboard file reader.
#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

namespace PVUI {

class Keyboard;

class KeyboardImpl
{
public:
    /// Number of function keys with commands: F1 to F14.
    static constexpr int kFunctionKeyCount = 14;

    explicit KeyboardImpl(Keyboard &owner);

    /// Replaces the table with the items of the keyboard file. False, leaving it empty, when the
    /// file cannot be opened or its root element is not "Keyboard".
    bool load(const QString &path);
    /// Stores nothing: true.
    bool save(const QString &path) const;

    /// The {release, press} commands of the function key, or null outside 1 to 14.
    const QPair<QString, QString> *functionKey(int key) const;
    QPair<QString, QString> *functionKey(int key);

    /// Hot key to action name.
    QHash<QString, QString> m_hotkeys;
    /// Entry i - 1 holds function key i: {command on release, command on press}.
    QVector<QPair<QString, QString>> m_functionKeys;
    Keyboard &m_owner;
};

} // namespace PVUI
