// The shell's hot keys: key-sequence texts bound to the names of pooled actions, read from the
// keyboard description file, and the commands of the function keys.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace PVUI {

class KeyboardImpl;

/// Function-key numbers: 1 for F1 up to 14 for F14.
enum VeFunctionKey {
    VeF1 = 1,
    VeF2,
    VeF3,
    VeF4,
    VeF5,
    VeF6,
    VeF7,
    VeF8,
    VeF9,
    VeF10,
    VeF11,
    VeF12,
    VeF13,
    VeF14
};

/// The table of hot keys: each hot key names one action; one action may have several hot keys.
/// The table is read once, by the constructor; a file that is missing, unreadable, malformed or
/// whose root element is not "Keyboard" leaves it empty, silently.
class Keyboard : public QObject
{
    Q_OBJECT

public:
    /// Reads the keyboard file at path; the object's name is the path. F2, F3 and F4 get their
    /// dynamic-input commands.
    explicit Keyboard(const QString &path, QObject *parent = nullptr);
    ~Keyboard() override;

    /// One hot key bound to the action name (when several are, whichever the table yields
    /// first); empty when none is.
    QString hotkey(const QString &actionName) const;
    /// The action name bound to the hot key; empty when none is.
    QString action(const QString &hotkey) const;
    QStringList hotkeys() const;
    QStringList actions() const;

    /// Binds the hot key to the action name, replacing its earlier binding. False, changing
    /// nothing, when either text is empty.
    bool insert(const QString &hotkey, const QString &actionName);
    /// True when exactly one binding was removed.
    bool remove(const QString &hotkey);
    /// True when the hot key is bound, or is a reserved function key.
    bool exists(const QString &hotkey) const;
    /// True when the text less its first character is a decimal number from 1 to 12, as in
    /// "F1" to "F12".
    static bool isReservedKey(const QString &text);
    /// Empties the hot-key table; the function-key commands stay.
    void clear();

    /// The command of the function key's release and press; empty for numbers outside 1 to 14.
    QString functionKeyUpCmd(int key) const;
    QString functionKeyUpCmd(VeFunctionKey key) const;
    QString functionKeyDownCmd(int key) const;
    QString functionKeyDownCmd(VeFunctionKey key) const;
    /// Sets both commands of the function key; numbers outside 1 to 14 are ignored.
    void setFunctionKeyCmd(int key, const QString &upCmd, const QString &downCmd);

    /// Writes the table back to the file the object is named after. Nothing is stored yet, so
    /// edits do not outlive the process; true.
    bool sync();

private:
    KeyboardImpl *m_pImpl;

    Q_DISABLE_COPY(Keyboard)
};

} // namespace PVUI
