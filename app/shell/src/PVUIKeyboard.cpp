// The hot-key table and its keyboard file.
#include "PVUIKeyboard.h"

#include "PVUIKeyboardImpl.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>

namespace PVUI {

// The vector starts with 14 pairs of empty strings, so functionKey() can index it after its range
// check alone.
KeyboardImpl::KeyboardImpl(Keyboard &owner) : m_functionKeys(kFunctionKeyCount), m_owner(owner) {}

bool KeyboardImpl::load(const QString &path)
{
    // Clearing first means that a failure below leaves no hot keys of an earlier file behind.
    m_hotkeys.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QDomDocument document;
    // Qt keeps the elements read before a parse error: a document that does not parse is
    // refused as a whole rather than read in part.
    const bool parsed = document.setContent(&file, true);
    file.close();
    if (!parsed)
        return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("Keyboard"))
        return false;
    for (QDomElement item = root.firstChildElement(QStringLiteral("Item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("Item"))) {
        // A later item with the same hot key replaces the earlier one.
        m_hotkeys.insert(item.attribute(QStringLiteral("hotkey")),
                         item.attribute(QStringLiteral("action")));
    }
    // A well-formed "Keyboard" file without items also succeeds and gives an empty table.
    return true;
}

bool KeyboardImpl::save(const QString &) const
{
    return true;
}

const QPair<QString, QString> *KeyboardImpl::functionKey(int key) const
{
    // Keys count from 1 and entries from 0: key 14 is entry 13, while 0 and 15 give null.
    if (key < 1 || key > kFunctionKeyCount)
        return nullptr;
    return &m_functionKeys[key - 1];
}

QPair<QString, QString> *KeyboardImpl::functionKey(int key)
{
    if (key < 1 || key > kFunctionKeyCount)
        return nullptr;
    return &m_functionKeys[key - 1];
}

Keyboard::Keyboard(const QString &path, QObject *parent)
    : QObject(parent), m_pImpl(new KeyboardImpl(*this))
{
    setObjectName(path);
    (void)m_pImpl->load(path);
    // load() fills only the hot keys, so these three commands hold even when the file is missing.
    // The first text is sent on release, the second on press.
    setFunctionKeyCmd(VeF2, QStringLiteral("^dynViewOff"), QStringLiteral("^dynViewOn"));
    setFunctionKeyCmd(VeF3, QStringLiteral("^dynLineOff"), QStringLiteral("^dynLineOn"));
    setFunctionKeyCmd(VeF4, QStringLiteral("^dynNormOff"), QStringLiteral("^dynNormOn"));
}

Keyboard::~Keyboard()
{
    delete m_pImpl;
}

// The table maps hot keys to actions, so this lookup walks it. If several hot keys share an
// action, which one comes back is not defined, since QHash keeps no order. An empty string means
// there is none.
QString Keyboard::hotkey(const QString &actionName) const
{
    for (auto it = m_pImpl->m_hotkeys.constBegin(); it != m_pImpl->m_hotkeys.constEnd(); ++it) {
        if (it.value() == actionName)
            return it.key();
    }
    return QString();
}

QString Keyboard::action(const QString &hotkey) const
{
    return m_pImpl->m_hotkeys.value(hotkey);
}

QStringList Keyboard::hotkeys() const
{
    return m_pImpl->m_hotkeys.keys();
}

// Qt returns keys and values in the same order while the table is unchanged, so hotkeys() and
// actions() pair up by index.
QStringList Keyboard::actions() const
{
    return m_pImpl->m_hotkeys.values();
}

bool Keyboard::insert(const QString &hotkey, const QString &actionName)
{
    if (hotkey.isEmpty() || actionName.isEmpty())
        return false;
    // A hot key already in the table gets the new action, and the result is still true.
    m_pImpl->m_hotkeys.insert(hotkey, actionName);
    return true;
}

bool Keyboard::remove(const QString &hotkey)
{
    // A key occurs at most once, so the count is 1 or 0; false means it was not in the table.
    return m_pImpl->m_hotkeys.remove(hotkey) == 1;
}

bool Keyboard::exists(const QString &hotkey) const
{
    // Reserved keys count as taken without a table entry, so action() may answer an empty string
    // for a key that exists.
    return m_pImpl->m_hotkeys.contains(hotkey) || isReservedKey(hotkey);
}

bool Keyboard::isReservedKey(const QString &text)
{
    // Digits only: a sign or blanks would let texts such as "F+5" or "F 5" pass as keys.
    const QStringRef digits = text.midRef(1);
    if (digits.isEmpty())
        return false;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    // "F12" gives 12 and passes, "F0" and "F13" do not; a run of digits too long for an int clears
    // ok.
    const int number = digits.toInt(&ok, 10);
    return ok && number >= 1 && number <= 12;
}

void Keyboard::clear()
{
    m_pImpl->m_hotkeys.clear();
}

QString Keyboard::functionKeyUpCmd(int key) const
{
    const QPair<QString, QString> *commands = m_pImpl->functionKey(key);
    // A key out of range reads like one without a command: an empty string.
    return commands ? commands->first : QString();
}

QString Keyboard::functionKeyUpCmd(VeFunctionKey key) const
{
    return functionKeyUpCmd(static_cast<int>(key));
}

QString Keyboard::functionKeyDownCmd(int key) const
{
    const QPair<QString, QString> *commands = m_pImpl->functionKey(key);
    return commands ? commands->second : QString();
}

QString Keyboard::functionKeyDownCmd(VeFunctionKey key) const
{
    return functionKeyDownCmd(static_cast<int>(key));
}

void Keyboard::setFunctionKeyCmd(int key, const QString &upCmd, const QString &downCmd)
{
    // A key out of range is ignored without notice.
    if (QPair<QString, QString> *commands = m_pImpl->functionKey(key))
        *commands = qMakePair(upCmd, downCmd);
}

bool Keyboard::sync()
{
    return m_pImpl->save(objectName());
}

} // namespace PVUI
