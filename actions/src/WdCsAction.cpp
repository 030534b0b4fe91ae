/*
 * Implements the master action as a QAction whose extra data sits in an ActionImpl. Setters that
 * announce a change store the value first and then emit a signal. clone() connects those signals
 * to each plain clone, directly for the checked, enabled and visible state and through an
 * ActionMapper child for texts, icon and shortcut. The way back runs from a clone's triggered() to
 * onTriggered(), which emits the master's own signal. Widget actions take a separate path with one
 * mapper per action.
 */
#include "WdCsAction.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QVariant>
#include <QWidget>
#include <QWidgetAction>

#include "WdCsActionImpl.h"
#include "WdCsActionMapper.h"
#include "WdCsBuilder.h"
#include "WdCsCloneAction.h"
#include "WdCsWidgetMapper.h"

namespace WdCs {

QStringList ActionImpl::_iconDir;

namespace {

bool isRegularFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace

Action::Action(QObject *parent) : QAction(parent), m_pImpl(new ActionImpl(this)) {}

Action::~Action()
{
    delete m_pImpl;
}

QString Action::name() const
{
    return objectName();
}

QString Action::type() const
{
    return m_pImpl->type;
}

QString Action::menuText() const
{
    return m_pImpl->menuText;
}

QString Action::ribbonText() const
{
    return m_pImpl->ribbonText;
}

QString Action::iconName() const
{
    return m_pImpl->iconName;
}

QString Action::help() const
{
    return m_pImpl->help;
}

QString Action::hint() const
{
    return m_pImpl->hint;
}

QString Action::desc() const
{
    return m_pImpl->desc;
}

QString Action::form() const
{
    return m_pImpl->form;
}

QString Action::script() const
{
    return m_pImpl->script;
}

QString Action::widget() const
{
    return m_pImpl->widget;
}

QString Action::mapper() const
{
    return m_pImpl->mapper;
}

QString Action::options() const
{
    return m_pImpl->options;
}

QObject *Action::actionMapper() const
{
    return m_pImpl->actionMapper;
}

WidgetMapper *Action::widgetMapper() const
{
    return m_pImpl->widgetMapper;
}

// The pool files an action under the name it has when inserted and looks it up by its current name
// on removal, so set the name before insertion and leave it alone afterwards.
void Action::setName(const QString &name)
{
    setObjectName(name);
}

void Action::setType(const QString &type)
{
    m_pImpl->type = type;
}

void Action::setHelp(const QString &help)
{
    m_pImpl->help = help;
}

void Action::setHint(const QString &hint)
{
    m_pImpl->hint = hint;
}

void Action::setDesc(const QString &desc)
{
    m_pImpl->desc = desc;
}

void Action::setForm(const QString &form)
{
    m_pImpl->form = form;
}

void Action::setScript(const QString &script)
{
    m_pImpl->script = script;
}

void Action::setWidget(const QString &widget)
{
    m_pImpl->widget = widget;
}

void Action::setMapper(const QString &mapper)
{
    m_pImpl->mapper = mapper;
}

void Action::setOptions(const QString &options)
{
    m_pImpl->options = options;
}

void Action::setIconName(const QString &name)
{
    m_pImpl->iconName = name;
}

void Action::setRibbonText(const QString &text)
{
    if (text == m_pImpl->ribbonText)
        return;
    m_pImpl->ribbonText = text;
    emit ribbonTextChanged(text);
}

void Action::setMenuText(const QString &text)
{
    if (text == m_pImpl->menuText)
        return;
    m_pImpl->menuText = text;
    emit menuTextChanged(text);
}

void Action::setIcon(const QString &name)
{
    if (name.isEmpty())
        return;
    QString path = name;
    if (!isRegularFile(path)) {
        // A name with an extension of its own keeps it.
        if (!path.contains(QLatin1Char('.')))
            path += QLatin1String(".png");
        if (!isRegularFile(path)) {
            // path is overwritten on each turn, so the bare file name is kept for joining. With
            // directories a and b, "open" is tried as open, open.png, a/open.png and b/open.png,
            // and the first hit wins.
            const QString file = path;
            for (const QString &dir : ActionImpl::_iconDir) {
                path = QDir(dir).filePath(file);
                if (isRegularFile(path))
                    break;
            }
        }
    }
    if (!isRegularFile(path))
        return;
    const QIcon icon(path);
    if (icon.cacheKey() == QAction::icon().cacheKey())
        return;
    m_pImpl->iconName = name;
    QAction::setIcon(icon);
    // Listeners get the resolved path, while iconName() returns the name as it was given.
    emit iconChanged(path);
}

void Action::setShortcut(const QKeySequence &shortcut)
{
    if (shortcut == QAction::shortcut() && !shortcut.isEmpty())
        return;
    QAction::setShortcut(shortcut);
    emit shortcutChanged(shortcut);
}

// The Qt setter is not virtual: a call through a QAction pointer emits no checkedChanged(), and
// the clones miss the change. The enabled and visible setters work the same way.
void Action::setChecked(bool checked)
{
    QAction::setChecked(checked);
    emit checkedChanged(checked);
}

void Action::setEnabled(bool enabled)
{
    QAction::setEnabled(enabled);
    emit enabledChanged(enabled);
}

void Action::setVisible(bool visible)
{
    QAction::setVisible(visible);
    emit visibleChanged(visible);
}

void Action::trigger()
{
    emit triggered(this);
}

QAction *Action::clone(QObject *parent, int kind)
{
    return clone(parent, QIcon(), QString(), kind);
}

QAction *Action::clone(QObject *parent, const QIcon &icon, const QString &text, int kind)
{
    if (m_pImpl->type == QLatin1String("widget"))
        return cloneWidget(parent);

    // ActionMapper later reads the properties set below to tell which changes concern this clone,
    // so their names must match there.
    const bool ownIcon = !icon.isNull();
    const bool ownText = !text.isEmpty();
    auto *clone = new CloneAction(ownIcon ? icon : QAction::icon(),
                                  ownText ? text : QAction::text(), parent ? parent : this);
    if (ownIcon)
        clone->setProperty("WdCsCustomizedIcon", true);
    if (ownText)
        clone->setProperty("WdCsCustomizedText", true);
    clone->setProperty("WdCsActionType", kind);

    if (ownText)
        clone->setText(text);
    else
        clone->setText(kind != 0 ? m_pImpl->ribbonText : m_pImpl->menuText);
    clone->setToolTip(m_pImpl->help);
    clone->setObjectName(objectName());
    // A copy of the script at this moment; a later setScript() does not reach it. onTriggered()
    // reads it back when the clone is marked Dynamic.
    clone->setProperty("command", m_pImpl->script);

    // Visibility and shortcut are left to the change signals.
    clone->setCheckable(isCheckable());
    // Must follow setCheckable(), since QAction ignores a check on an action that is not
    // checkable.
    clone->setChecked(isChecked());
    clone->setEnabled(isEnabled());

    // A clone may have a parent other than the master, so it has to be told when the master goes.
    // The master's data is already freed by then, but deleteLater() touches only the clone.
    connect(this, &QObject::destroyed, clone, &QObject::deleteLater);
    connect(this, &Action::checkedChanged, clone, &QAction::setChecked);
    connect(this, &Action::enabledChanged, clone, &QAction::setEnabled);
    connect(this, &Action::visibleChanged, clone, &QAction::setVisible);
    connect(clone, &QAction::triggered, this, &Action::onTriggered);

    auto *mapper = new ActionMapper(clone);
    connect(this, &Action::ribbonTextChanged, mapper, &ActionMapper::onRibbonTextChanged);
    connect(this, &Action::menuTextChanged, mapper, &ActionMapper::onMenuTextChanged);
    connect(this, &Action::iconChanged, mapper, &ActionMapper::onIconChanged);
    connect(this, &Action::shortcutChanged, mapper, &ActionMapper::onShortcutChanged);
    return clone;
}

QAction *Action::cloneWidget(QObject *parent)
{
    // One mapper serves all widget clones of this action. A failed attempt leaves the pointer
    // null, so the next clone asks the factories again.
    if (!m_pImpl->widgetMapper) {
        QObject *made = Builder::createMapper(m_pImpl->mapper, this);
        m_pImpl->widgetMapper = qobject_cast<WidgetMapper *>(made);
        // An object of another class is no mapper; it is of no use to anybody.
        if (!m_pImpl->widgetMapper)
            delete made;
    }
    if (!m_pImpl->widgetMapper)
        return nullptr;

    QWidget *parentWidget =
            parent && parent->isWidgetType() ? static_cast<QWidget *>(parent) : nullptr;
    QWidget *widget = Builder::createWidget(m_pImpl->widget, parentWidget);
    if (!widget)
        return nullptr;
    // Set before map(), so that a mapper can tell from the widget which action it serves.
    widget->setProperty("action", objectName());
    widget->setToolTip(m_pImpl->menuText);
    m_pImpl->widgetMapper->map(widget);
    m_pImpl->widgetMapper->append(widget);

    // The QWidgetAction takes ownership of the widget. It is not connected to the master here, so
    // its name and text are those of this moment.
    auto *action = new QWidgetAction(parent);
    action->setObjectName(objectName());
    action->setText(m_pImpl->menuText);
    action->setDefaultWidget(widget);
    return action;
}

void Action::setIconDirList(const QStringList &dirs)
{
    ActionImpl::_iconDir = dirs;
}

QStringList Action::iconDirList()
{
    return ActionImpl::_iconDir;
}

void Action::onChanged()
{
    auto *source = qobject_cast<QAction *>(sender());
    if (!source)
        return;
    // setChecked() notifies the clones, whose own signals may lead back here; the flag makes such
    // a nested call change nothing. It is cleared before the enabled state is compared, so one
    // call can carry over both.
    if (source->isChecked() != isChecked() && !m_pImpl->updating) {
        m_pImpl->updating = true;
        setChecked(source->isChecked());
        m_pImpl->updating = false;
    }
    if (source->isEnabled() != isEnabled() && !m_pImpl->updating) {
        m_pImpl->updating = true;
        setEnabled(source->isEnabled());
        m_pImpl->updating = false;
    }
}

void Action::onTriggered()
{
    // A direct call has no sender and uses the stored script. A sender whose Dynamic property is
    // true replaces that script for good, and does so before the signal, because the pool reads
    // script() when it arrives.
    if (QObject *source = sender()) {
        const QVariant dynamic = source->property("Dynamic");
        if (dynamic.isValid() && dynamic.toBool())
            m_pImpl->script = source->property("command").toString();
    }
    emit triggered(this);
}

} // namespace WdCs
