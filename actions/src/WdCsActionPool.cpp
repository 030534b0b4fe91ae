/*
 * Keeps master actions in a map and routes their commands: a triggered action arrives in
 * onTriggered() and leaves as commandIssued() with its script. load() walks the XML with a pull
 * reader and hands the root's content to readActions(), which lets readAction() fill each accepted
 * action and then inserts it. save() writes the element names that readAction() expects, so both
 * must change together. A filter shared by all pools decides what is loaded and has to be
 * installed before the first load.
 */
#include "WdCsActionPool.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "WdCsAction.h"

namespace WdCs {

class ActionPoolImpl
{
public:
    explicit ActionPoolImpl(ActionPool *owner) : owner(owner) {}

    void readActions(QXmlStreamReader &xml);
    void readAction(QXmlStreamReader &xml, Action *action);

    ActionPool *owner;
    // Sorting by name gives save(), actions(), scriptList() and the search by script their order.
    // The pointers are plain, so an action must be removed before it is deleted while the pool
    // lives on.
    QMap<QString, Action *> actions; // not owned: the actions are children of the pool
};

bool (*ActionPool::filter)(const QString &) = nullptr;

namespace {

const QLatin1String kToggle("toggle");
const QLatin1String kWidget("widget");

// The action's name is the translation context: for ID_Open the text "Open" is looked up in
// context ID_Open, and it comes back as it is when no translation is found.
QString translated(const QString &context, const QString &text)
{
    const QByteArray contextBytes = context.toLocal8Bit();
    const QByteArray textBytes = text.toUtf8();
    return QCoreApplication::translate(contextBytes.constData(), textBytes.constData());
}

// Raising an error makes atEnd() true and readNextStartElement() false, so the reading loops stop
// by themselves.
void raiseUnexpected(QXmlStreamReader &xml)
{
    xml.raiseError(QStringLiteral("Unexpected element: ") + xml.name().toString());
}

} // namespace

void ActionPoolImpl::readActions(QXmlStreamReader &xml)
{
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Action")) {
            raiseUnexpected(xml);
            return;
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString name = attributes.value(QLatin1String("name")).toString();
        const QString type = attributes.value(QLatin1String("type")).toString();
        // The filter sees the name without its prefix, "Open" for ID_Open, and true means
        // rejected. With no filter installed every action is rejected.
        if (!ActionPool::filter || ActionPool::filter(name.mid(3))) {
            // Steps past the whole element; otherwise the loop would go down into its children and
            // report them as unexpected.
            xml.skipCurrentElement();
            continue;
        }
        auto *action = new Action(owner);
        // Name and type come first because readAction() uses the one as translation context and
        // the other to choose which fields apply.
        action->setName(name);
        action->setType(type);
        readAction(xml, action);
        if (xml.hasError()) {
            // Half an action is no action.
            delete action;
            return;
        }
        // Inserted only once it is complete. An action already filed under the name is replaced,
        // so the later definition wins.
        owner->insertAction(action);
    }
}

void ActionPoolImpl::readAction(QXmlStreamReader &xml, Action *action)
{
    const QString name = action->name();
    // Values are collected here and applied only after the end tag, so the order of the child
    // elements does not matter and a missing one gives an empty text. Of repeated elements the
    // last counts.
    QString form, ribbon, menu, icon, hint, help, desc, script, widget, mapper, checked, options;
    // readElementText() refuses an element with children, which ends the reading.
    while (xml.readNextStartElement()) {
        // Refers into the reader's own buffer, so it is tested only before a branch reads on.
        const QStringRef tag = xml.name();
        if (tag == QLatin1String("Form")) {
            form = xml.readElementText();
        } else if (tag == QLatin1String("Text")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("Ribbon"))
                    ribbon = translated(name, xml.readElementText());
                else if (xml.name() == QLatin1String("Menu"))
                    menu = translated(name, xml.readElementText());
                else
                    xml.skipCurrentElement();
            }
        } else if (tag == QLatin1String("Icon")) {
            icon = xml.readElementText();
        } else if (tag == QLatin1String("Hint")) {
            hint = translated(name, xml.readElementText());
        } else if (tag == QLatin1String("Help")) {
            help = xml.readElementText();
        } else if (tag == QLatin1String("Desc")) {
            desc = translated(name, xml.readElementText());
        } else if (tag == QLatin1String("Script")) {
            script = xml.readElementText();
        } else if (tag == QLatin1String("Widget")) {
            widget = xml.readElementText();
        } else if (tag == QLatin1String("Mapper")) {
            mapper = xml.readElementText();
        } else if (tag == QLatin1String("Checked")) {
            checked = xml.readElementText();
        } else if (tag == QLatin1String("Options")) {
            options = xml.readElementText();
        } else {
            xml.skipCurrentElement();
        }
        if (xml.hasError())
            return;
    }
    // Catches an error that ended the loop itself, which would otherwise look like the normal end
    // tag.
    if (xml.hasError())
        return;

    action->setRibbonText(ribbon);
    action->setMenuText(menu);
    action->setIcon(icon);
    action->setHelp(help);
    action->setDesc(desc);
    action->setHint(hint);
    action->setForm(form);
    action->setScript(script);
    const QString type = action->type();
    if (type == kWidget) {
        action->setWidget(widget);
        action->setMapper(mapper);
    } else if (type == kToggle) {
        action->setCheckable(true);
        // Only the exact text "true" checks the action; "True", "1" or a missing element leaves it
        // unchecked.
        action->setChecked(checked == QLatin1String("true"));
        action->setOptions(options);
    } else if (type == QLatin1String("check_box")) {
        action->setCheckable(true);
    }
}

ActionPool::ActionPool() : m_pImpl(new ActionPoolImpl(this)) {}

ActionPool::~ActionPool()
{
    delete m_pImpl;
}

bool ActionPool::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // readActions() consumes everything up to the closing Actions tag, so a start element seen
        // here is the root. Its attributes are not read.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("Actions"))
            m_pImpl->readActions(xml);
        else
            raiseUnexpected(xml);
    }
    if (xml.hasError()) {
        qDebug() << "An error has occurred while loading " << QFileInfo(path).fileName()
                 << " at line " << xml.lineNumber() << ", column " << xml.columnNumber() << ": "
                 << xml.errorString();
        return false;
    }
    return true;
}

bool ActionPool::save(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Actions"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("PV3D"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1700"));
    for (Action *action : qAsConst(m_pImpl->actions)) {
        xml.writeStartElement(QStringLiteral("Action"));
        xml.writeAttribute(QStringLiteral("name"), action->name());
        xml.writeAttribute(QStringLiteral("type"), action->type());
        xml.writeTextElement(QStringLiteral("Form"), action->form());
        xml.writeStartElement(QStringLiteral("Text"));
        xml.writeTextElement(QStringLiteral("Ribbon"), action->ribbonText());
        xml.writeTextElement(QStringLiteral("Menu"), action->menuText());
        xml.writeEndElement();
        xml.writeTextElement(QStringLiteral("Icon"), action->iconName());
        xml.writeTextElement(QStringLiteral("Hint"), action->hint());
        xml.writeTextElement(QStringLiteral("Help"), action->help());
        xml.writeTextElement(QStringLiteral("Desc"), action->desc());
        xml.writeTextElement(QStringLiteral("Script"), action->script());
        if (action->type() == kWidget) {
            xml.writeTextElement(QStringLiteral("Widget"), action->widget());
            xml.writeTextElement(QStringLiteral("Mapper"), action->mapper());
        } else if (action->type() == kToggle) {
            xml.writeTextElement(QStringLiteral("Checked"), action->isChecked()
                                                                    ? QStringLiteral("true")
                                                                    : QStringLiteral("false"));
            xml.writeTextElement(QStringLiteral("Options"), action->options());
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    // Closing flushes what is still buffered, so a write error that appears only then counts in
    // the result.
    file.close();
    return !xml.hasError() && file.error() == QFileDevice::NoError;
}

ActionPool *ActionPool::fromFolder(const QString &folder)
{
    auto *pool = new ActionPool;
    // The order decides between files that define the same action: with a.ktui and B.ktui, the one
    // from B.ktui stays in the map. A folder that does not exist gives an empty pool.
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.ktui")}, QDir::Files,
                                                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files)
        pool->load(file.absoluteFilePath());
    return pool;
}

void ActionPool::setActionFilter(bool (*newFilter)(const QString &))
{
    filter = newFilter;
}

void ActionPool::insertAction(Action *action)
{
    if (!action)
        return;
    // Unique, so that inserting an action twice does not issue its command twice.
    connect(action, &Action::triggered, this, &ActionPool::onTriggered, Qt::UniqueConnection);
    m_pImpl->actions.insert(action->name(), action);
}

Action *ActionPool::insertAction(const QString &name)
{
    auto *action = new Action(this);
    action->setName(name);
    insertAction(action);
    return action;
}

Action *ActionPool::removeAction(const QString &name)
{
    const auto it = m_pImpl->actions.find(name);
    if (it == m_pImpl->actions.end())
        return nullptr;
    Action *action = it.value();
    // Without this the removed action would go on issuing commands. Its parent does not change, so
    // a child of the pool is still deleted with the pool unless the caller gives it another
    // parent.
    disconnect(action, nullptr, this, nullptr);
    m_pImpl->actions.erase(it);
    return action;
}

void ActionPool::removeAction(Action *action)
{
    if (action)
        removeAction(action->name());
}

Action *ActionPool::action(const QString &key) const
{
    // Names use the map directly, while other keys cost a walk over the actions. A script that
    // itself starts with ID_ is therefore not found by its text.
    if (key.startsWith(QLatin1String("ID_")))
        return m_pImpl->actions.value(key, nullptr);
    for (Action *action : qAsConst(m_pImpl->actions)) {
        if (action->script() == key)
            return action;
    }
    return nullptr;
}

QList<Action *> ActionPool::actions() const
{
    return m_pImpl->actions.values();
}

QStringList ActionPool::scriptList() const
{
    QStringList scripts;
    for (Action *action : qAsConst(m_pImpl->actions))
        scripts << action->script();
    return scripts;
}

void ActionPool::onTriggered(Action *action)
{
    if (!action)
        return;
    QString macro = action->script();
    // The suffix is joined without a separator: a toggle with script "Grid" gives "GridOn" when
    // checked. The state read is that of the master passed in, not of the clone that was clicked.
    // A check_box action sends its script unchanged.
    if (action->type() == kToggle)
        macro += action->isChecked() ? QLatin1String("On") : QLatin1String("Off");
    emit commandIssued(macro);
}

} // namespace WdCs
