// The shell's hot keys: key sequence texts bound to action names, and function-key commands.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace PVUI {

class KeyboardImpl;

/// Function keys F1 to F14.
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

/// Reads its table from a keyboard file ("Keyboard" root, "Item" children with "hotkey" and
/// "action"); a missing or malformed file leaves it empty. The object name is the file's path.
class Keyboard : public QObject
{
    Q_OBJECT

public:
    Keyboard(const QString &path, QObject *parent);
    ~Keyboard() override;

    /// One hot key bound to the action name; empty when none is.
    QString hotkey(const QString &action) const;
    /// The action name bound to the hot key; empty when none is.
    QString action(const QString &hotkey) const;
    QStringList hotkeys() const;
    QStringList actions() const;
    /// False when either text is empty; a binding of the same hot key is replaced.
    bool insert(const QString &hotkey, const QString &action);
    bool remove(const QString &hotkey);
    /// Bound, or a reserved function key.
    bool exists(const QString &hotkey) const;
    /// True when the text less its first character reads as 1 to 12.
    static bool isReservedKey(const QString &text);
    void clear();
    QString functionKeyUpCmd(int key) const;
    QString functionKeyUpCmd(VeFunctionKey key) const;
    QString functionKeyDownCmd(int key) const;
    QString functionKeyDownCmd(VeFunctionKey key) const;
    void setFunctionKeyCmd(int key, const QString &up, const QString &down);
    bool sync();

private:
    KeyboardImpl *m_pImpl;

    Q_DISABLE_COPY(Keyboard)
};

} // namespace PVUI
