// Stand-ins for classes that other parts of the shell complete: the hot-key table, the
// quick-access bar's press handling and the ribbon page reader.
#include "PVUIKeyboard.h"
#include "PVUIToolBar.h"
#include "PVUIToolEnvironment.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHash>
#include <QMouseEvent>
#include <QPair>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QVector>

namespace PVUI {

class KeyboardImpl
{
public:
    QHash<QString, QString> table;
    QVector<QPair<QString, QString>> functionKeys = QVector<QPair<QString, QString>>(14);
};

Keyboard::Keyboard(const QString &path, QObject *parent)
    : QObject(parent), m_pImpl(new KeyboardImpl)
{
    setObjectName(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QDomDocument document;
    if (!document.setContent(&file, true))
        return;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("Keyboard"))
        return;
    for (QDomElement item = root.firstChildElement(QStringLiteral("Item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("Item")))
        m_pImpl->table.insert(item.attribute(QStringLiteral("hotkey")),
                              item.attribute(QStringLiteral("action")));
}

Keyboard::~Keyboard()
{
    delete m_pImpl;
}

QString Keyboard::hotkey(const QString &action) const
{
    return m_pImpl->table.key(action);
}

QString Keyboard::action(const QString &hotkey) const
{
    return m_pImpl->table.value(hotkey);
}

QStringList Keyboard::hotkeys() const
{
    return m_pImpl->table.keys();
}

QStringList Keyboard::actions() const
{
    return m_pImpl->table.values();
}

bool Keyboard::insert(const QString &hotkey, const QString &action)
{
    if (hotkey.isEmpty() || action.isEmpty())
        return false;
    m_pImpl->table.insert(hotkey, action);
    return true;
}

bool Keyboard::remove(const QString &hotkey)
{
    return m_pImpl->table.remove(hotkey) == 1;
}

bool Keyboard::exists(const QString &hotkey) const
{
    return m_pImpl->table.contains(hotkey) || isReservedKey(hotkey);
}

bool Keyboard::isReservedKey(const QString &text)
{
    bool ok = false;
    const int number = text.mid(1).toInt(&ok);
    return ok && number >= 1 && number <= 12;
}

void Keyboard::clear()
{
    m_pImpl->table.clear();
}

QString Keyboard::functionKeyUpCmd(int key) const
{
    return key >= 1 && key <= 14 ? m_pImpl->functionKeys.at(key - 1).first : QString();
}

QString Keyboard::functionKeyUpCmd(VeFunctionKey key) const
{
    return functionKeyUpCmd(static_cast<int>(key));
}

QString Keyboard::functionKeyDownCmd(int key) const
{
    return key >= 1 && key <= 14 ? m_pImpl->functionKeys.at(key - 1).second : QString();
}

QString Keyboard::functionKeyDownCmd(VeFunctionKey key) const
{
    return functionKeyDownCmd(static_cast<int>(key));
}

void Keyboard::setFunctionKeyCmd(int key, const QString &up, const QString &down)
{
    if (key >= 1 && key <= 14)
        m_pImpl->functionKeys[key - 1] = qMakePair(up, down);
}

bool Keyboard::sync()
{
    return true;
}

bool ToolBar::event(QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QToolBar::event(event);
    // A press anywhere drags the bar: it is handed on as a press on the handle.
    auto *press = static_cast<QMouseEvent *>(event);
    QStyleOptionToolBar option;
    initStyleOption(&option);
    const QRect handle = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
    const QPoint centre((handle.left() + handle.right()) / 2, (handle.top() + handle.bottom()) / 2);
    QMouseEvent moved(QEvent::MouseButtonPress, centre, press->button(), press->buttons(),
                      press->modifiers());
    return QToolBar::event(&moved);
}

int ToolEnvironment::loadRibbonPage(QDomElement &, WdRc::RibbonToolPage *)
{
    return 0;
}

} // namespace PVUI
