/*
 * Builds the shell's menus, quick-access entries and ribbon pages from "*.ktui" description files.
 * The constructor loads the actions and hot keys first, because menu and tool entries are clones
 * of actions looked up by key. loadEnvironments() then reads one environment folder, the settings
 * before the controls; what the control files describe gathers in member lists, and assemble()
 * puts the menus into a menu bar. Menus and pages are held by guarded pointers, since the widgets
 * that show them may delete them first, and the getters leave out those that are gone.
 */
#include "PVUIToolEnvironment.h"

#include "PVUIDefaultRibbonData.h"
#include "PVUIKeyboard.h"
#include "PVUIToolBar.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSize>
#include <QToolButton>
#include <QWidgetAction>

#include "CUnityXml.h"
#include "Utility.h"
#include "WdCsAction.h"
#include "WdCsActionPool.h"
#include "WdRcRibbonToolPage.h"
#include "WdRsResource.h"
#include "WdRsSystem.h"

namespace PVUI {

namespace {

// This key is not looked up in the action pool: a menu item that carries it becomes a separator.
const QLatin1String kUiSeparatorKey("ID_$Separator");
// loadMenu() passes over items with this key.
const QLatin1String kUiDispModeKey("ID_$CdDispMode");
const QLatin1String kUiMenu("Menu");
const QLatin1String kUiItem("Item");
// Neighbouring elements with this tag form one exclusive group in loadMenu().
const QLatin1String kUiGroupItem("GroupItem");
const QLatin1String kUiControl("Control");

// Submenus nested deeper are left out: a file nesting menus without end must not exhaust the
// stack, and no menu the user can follow is that deep.
constexpr int kUiMaxMenuDepth = 16;

QString uiTextOf(const QDomElement &element, const QString &attribute)
{
    return element.attribute(attribute);
}

// An absent attribute reaches the conversion as an empty string; where absence must mean true, use
// uiBoolDefaultTrueOf().
bool uiBoolOf(const QDomElement &element, const QString &attribute)
{
    return CUnityXml::QStringtoBool(element.attribute(attribute));
}

// "enabled" and its kind: absent or empty is true.
bool uiBoolDefaultTrueOf(const QDomElement &element, const QString &attribute)
{
    const QString text = element.attribute(attribute);
    return text.isEmpty() || CUnityXml::QStringtoBool(text);
}

// The "text" attribute translated in the context of the element's "name".
QString uiDisplayTextOf(const QDomElement &element)
{
    // The name as context lets the same text be translated differently in two places. Both byte
    // arrays are named variables because the pointers passed to translate() point into them.
    const QByteArray context = element.attribute(QStringLiteral("name")).toLocal8Bit();
    const QByteArray source = element.attribute(QStringLiteral("text")).toUtf8();
    return QCoreApplication::translate(context.constData(), source.constData());
}

// Menus whose name starts so stay even when nothing was put into them.
bool uiKeptWhenEmpty(const QString &name)
{
    // "MENU_FILE" is kept when empty, "Menu_File" is not.
    return name.startsWith(QLatin1String("MENU"), Qt::CaseSensitive);
}

QString uiRecentFilesMenuName()
{
    // loadMenuForMenuBar() compares element names with this translated text, so a translation must
    // equal the name used in the description files.
    return QCoreApplication::translate("QObject", "OpenRecentFilesPull");
}

// A description file parsed whole; false when it cannot be opened.
bool uiReadDocument(const QString &path, QDomDocument &document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // A document that is not well-formed reads as an empty one: what the parser took in
    // before the error is not a description.
    if (!document.setContent(&file, true))
        document = QDomDocument();
    file.close();
    // Also true for a malformed file. Its empty document has a root without a tag name, so the
    // callers' check of the root tag refuses it.
    return true;
}

// Files only, hidden ones included, in name order ignoring case.
QFileInfoList uiDescriptionFiles(const QString &folder)
{
    // The order matters: control files are read in this order, and menus, tools and pages are
    // appended as they come.
    return QDir(folder).entryInfoList({QStringLiteral("*.ktui")}, QDir::Files | QDir::Hidden,
                                      QDir::Name | QDir::IgnoreCase);
}

void uiAddSeparator(QMenu *menu, bool visible)
{
    // The menu is the parent because addAction() does not take ownership of an action handed to
    // it.
    auto *separator = new QAction(menu);
    separator->setSeparator(true);
    separator->setVisible(visible);
    menu->addAction(separator);
}

} // namespace

ToolEnvironment::ToolEnvironment(const QString &resourcesFolder)
    : m_resourcesFolder(resourcesFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                            + QStringLiteral("/../Resources/")
                                                  : resourcesFolder)
{
    m_pActionPool = new WdCs::ActionPool;
    m_pResource = new WdRs::Resource;
    m_pRibbonData = new DefaultRibbonData;

    WdRs::System *system = m_pResource->system();
    // A folder that already ends in a slash gets a second one, which names the same place.
    system->addSearchPath(m_resourcesFolder + QLatin1Char('/'));

    // The list starts with the built-in resources, followed by each "icons" folder found through
    // the search path set above.
    QStringList iconFolders{QStringLiteral("://")};
    iconFolders += system->findPathList(QStringLiteral("icons"));
    WdCs::Action::setIconDirList(iconFolders);

    // The pool skips every action while no filter is installed.
    WdCs::ActionPool::setActionFilter(&Utility::filterItem);
    const QString actionFolder = m_resourcesFolder + QStringLiteral("/Settings/")
                                 + QStringLiteral("Default") + QStringLiteral("/Action");
    for (const QFileInfo &file : uiDescriptionFiles(actionFolder))
        m_pActionPool->load(file.absoluteFilePath()); // the pool reports its own failures

    // The keyboard is a child of this object, so the destructor does not delete it by hand. It
    // must exist before any menu is read, as loadMenuForMenuBar() asks it for shortcuts.
    m_pKeyboard = new Keyboard(
            m_resourcesFolder + QStringLiteral("/Settings/Default/Keyboard.ktui"), this);
    m_pKeyboard->setObjectName(QCoreApplication::translate("QObject", "Default"));

    // Created before any environment is loaded, because loadTools() makes its buttons and items
    // children of the bar.
    m_pQuickAccessBar = new ToolBar;
    m_pQuickAccessBar->setObjectName(QCoreApplication::translate("QObject", "simpleToolBar"));
}

ToolEnvironment::~ToolEnvironment()
{
    // A menu or page that a widget holding it destroyed already is gone from the guards.
    for (const QPointer<QMenu> &menu : qAsConst(m_menus))
        delete menu.data();
    for (const QPointer<WdRc::RibbonToolPage> &page : qAsConst(m_pages))
        delete page.data();
    // Each holder is the parent of the menus of one control file. Those deleted above have already
    // left it, so nothing is deleted twice.
    qDeleteAll(m_holders);
    // Takes along the widget actions and drop-down menus that loadTools() created as its children.
    // The pool goes after it, and so after the menus and pages with clones of its actions.
    delete m_pQuickAccessBar;
    delete m_pActionPool;
    delete m_pResource;
    delete m_pRibbonData;
}

QString ToolEnvironment::environmentFolder(int index) const
{
    // Index 2 gives "Settings/Default/Environment-2" under the resources folder.
    return m_resourcesFolder + QStringLiteral("/Settings/Default")
           + QStringLiteral("/Environment-%1").arg(index);
}

// With controlsOnly the settings are not read and no menu bar is built, though the lists still
// grow. Nothing clears the lists between calls, so a further full load builds a new bar from the
// earlier menus as well as the new ones.
bool ToolEnvironment::loadEnvironments(int index, bool controlsOnly)
{
    const bool loaded = load(environmentFolder(index), controlsOnly);
    if (!controlsOnly && loaded)
        assemble();
    return loaded;
}

bool ToolEnvironment::load(const QString &folder, bool controlsOnly)
{
    // A full load requires a readable settings file; without it no controls are read.
    if (!controlsOnly && !loadSettings(folder + QStringLiteral("/Settings.ktui")))
        return false;

    const QString controls = folder + QStringLiteral("/Controls");
    // An environment without a "Controls" folder is valid and simply adds nothing.
    if (!QFileInfo(controls).isDir())
        return true;
    for (const QFileInfo &file : uiDescriptionFiles(controls)) {
        const QString name = file.fileName();
        // The listing matches the pattern without regard to case; only ".ktui" itself counts.
        if (!name.endsWith(QLatin1String(".ktui"), Qt::CaseSensitive))
            continue;
        // The first refused file ends the load. What earlier files added stays in the lists, but
        // loadEnvironments() then builds no menu bar.
        if (!loadControls(controls + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

bool ToolEnvironment::save(const QString &)
{
    return false;
}

bool ToolEnvironment::loadSettings(const QString &path)
{
    QDomDocument document;
    if (!uiReadDocument(path, document))
        return false;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("Settings"))
        return false;

    // The target and the ribbon's row count have no holder in the viewer; they are read and
    // left. The ribbon's text and icon switches set the flags the page reader applies.
    (void)root.attribute(QStringLiteral("target")).toInt();
    for (QDomElement setting = root.firstChildElement(QStringLiteral("Setting")); !setting.isNull();
         setting = setting.nextSiblingElement(QStringLiteral("Setting"))) {
        if (setting.attribute(QStringLiteral("type")) != QLatin1String("WdUi::RibbonWidgetSetting"))
            continue;
        // An absent attribute leaves the flag as it was, so the default or the value of an earlier
        // setting stays in force.
        if (setting.hasAttribute(QStringLiteral("textOn")))
            m_textOn = uiBoolOf(setting, QStringLiteral("textOn"));
        if (setting.hasAttribute(QStringLiteral("largeIcon")))
            m_largeIcon = uiBoolOf(setting, QStringLiteral("largeIcon"));
        if (setting.hasAttribute(QStringLiteral("ribbonRowCount")))
            (void)setting.attribute(QStringLiteral("ribbonRowCount")).toInt();
    }
    return true;
}

bool ToolEnvironment::loadControls(const QString &path)
{
    QDomDocument document;
    if (!uiReadDocument(path, document))
        return false;
    // This menu is never filled itself; it serves as the parent of this file's menus. It joins
    // m_holders only after the root tag is accepted, so a refused file leaves nothing behind.
    auto *holder = new QMenu;
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("Controls")) {
        delete holder;
        return false;
    }
    m_holders.append(holder);

    for (QDomElement control = root.firstChildElement(kUiControl); !control.isNull();
         control = control.nextSiblingElement(kUiControl)) {
        if (control.attribute(QStringLiteral("type")) != QLatin1String("WdUi::RibbonWidget"))
            continue;

        // If the element is absent, this is a null element, whose children are null too, so the
        // loop does not run. Absent "Tools" and "Pages" are harmless for the same reason.
        const QDomElement menus = control.firstChildElement(QStringLiteral("Menus"));
        for (QDomElement element = menus.firstChildElement(kUiMenu); !element.isNull();
             element = element.nextSiblingElement(kUiMenu)) {
            const QString name = uiTextOf(element, QStringLiteral("name"));
            auto *menu = new QMenu(uiDisplayTextOf(element), holder);
            // The menu itself is a popup; its menuAction() decides whether the title appears in
            // the menu bar.
            menu->menuAction()->setVisible(uiBoolOf(element, QStringLiteral("visible")));
            menu->setObjectName(name);
            loadMenuForMenuBar(element, menu, 0);
            // Tested after reading, not by counting elements: items without a matching action add
            // nothing, so a menu full of them ends up empty and is dropped.
            if (menu->actions().isEmpty() && !uiKeptWhenEmpty(name)) {
                menu->deleteLater();
                continue;
            }
            m_menus.append(menu);
        }

        QDomElement tools = control.firstChildElement(QStringLiteral("Tools"));
        loadTools(tools);

        QDomElement pages = control.firstChildElement(QStringLiteral("Pages"));
        loadPages(pages);
    }
    return true;
}

// Turns each control into a quick-access entry: a button or toggle becomes a tool button wrapped
// in a widget action, while a widget goes in as the clone itself. Unknown actions and other types
// are skipped. The entries are collected in m_quickAccessActions and not added to the bar here.
void ToolEnvironment::loadTools(QDomElement &tools)
{
    for (QDomElement control = tools.firstChildElement(kUiControl); !control.isNull();
         control = control.nextSiblingElement(kUiControl)) {
        const QString key = uiTextOf(control, QStringLiteral("action"));
        const bool visible = uiBoolOf(control, QStringLiteral("visible"));
        WdCs::Action *action = findAction(key);
        if (!action)
            continue;

        const QString type = action->type();
        if (type == QLatin1String("button") || type == QLatin1String("toggle")) {
            const bool enabled = uiBoolDefaultTrueOf(control, QStringLiteral("enabled"));
            QAction *clone = action->clone(m_pQuickAccessBar, 0);
            if (!clone)
                continue;
            QMenu *dropDown = nullptr;
            QDomElement menuElement = control.firstChildElement(kUiMenu);
            if (!menuElement.isNull()) {
                dropDown = new QMenu(m_pQuickAccessBar);
                // loadMenu() is used because a drop-down may contain exclusive groups, and its
                // entries keep their icons, unlike those of the menu bar.
                loadMenu(menuElement, dropDown, 0);
            }

            auto *button = new QToolButton(m_pQuickAccessBar);
            button->setIconSize(QSize(20, 20));
            button->setFixedSize(32, 20);
            // This copies the clone's text, icon and checkable state to the button, so making a
            // toggle checkable has to come after it.
            button->setDefaultAction(clone);
            if (type == QLatin1String("toggle"))
                button->setCheckable(true);

            auto *item = new QWidgetAction(m_pQuickAccessBar);
            item->setObjectName(action->name());
            // The file's visibility is only recorded as a dynamic property; the item is not hidden
            // here.
            item->setProperty("CuiVisible", visible);
            item->setText(action->ribbonText());
            item->setEnabled(enabled);

            if (dropDown) {
                button->setMenu(dropDown);
                // The arrow opens the menu, while a click on the button itself still triggers its
                // default action.
                button->setPopupMode(QToolButton::MenuButtonPopup);
                // The item last chosen from the menu becomes the button's action.
                connect(dropDown, &QMenu::triggered, button, &QToolButton::setDefaultAction);
            }
            // The item takes ownership of the button here, so the button is deleted with it.
            item->setDefaultWidget(button);
            m_quickAccessActions.append(item);
        } else if (type == QLatin1String("widget")) {
            QAction *clone = action->clone(m_pQuickAccessBar, 0);
            if (!clone)
                continue;
            // No tool button is needed here, so the clone itself carries the name, visibility
            // property and text that the wrapping item has above.
            clone->setObjectName(action->name());
            clone->setProperty("CuiVisible", visible);
            clone->setText(action->ribbonText());
            m_quickAccessActions.append(clone);
        }
    }
}

void ToolEnvironment::loadPages(QDomElement &pages)
{
    for (QDomElement element = pages.firstChildElement(QStringLiteral("Page")); !element.isNull();
         element = element.nextSiblingElement(QStringLiteral("Page"))) {
        const bool visible = uiBoolOf(element, QStringLiteral("visible"));
        auto *page = new WdRc::RibbonToolPage;
        page->setObjectName(uiTextOf(element, QStringLiteral("name")));
        page->setTitle(uiDisplayTextOf(element));
        page->setProperty("CuiVisible", visible);
        page->setVisible(false); // the ribbon host shows it
        const int groups = loadRibbonPage(element, page);
        // A page is dropped only if loadRibbonPage() returned a count other than 0 and yet the
        // page holds no group. With 3 returned and none on the page it goes; with 0 returned it is
        // kept, though empty.
        if (groups == 0 || page->groupCount() != 0)
            m_pages.append(page);
        else
            page->deleteLater();
    }
}

// Fills a menu from the element's children in file order and calls itself for submenus. Unlike
// loadMenu() it sets shortcuts and enabled states, removes icons and has no exclusive groups.
void ToolEnvironment::loadMenuForMenuBar(QDomElement &element, QMenu *menu, int kind)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == kUiMenu) {
            // The depth is 0 while a top menu's own children are read, so submenus are kept down
            // to 16 levels below it; the 17th is passed over with all its content. Each increment
            // below is undone after the call, so the count is back at 0 for the next menu.
            if (m_menuDepth >= kUiMaxMenuDepth)
                continue;
            const QString name = uiTextOf(child, QStringLiteral("name"));
            const bool enabled = uiBoolDefaultTrueOf(child, QStringLiteral("enabled"));
            auto *submenu = new QMenu(uiDisplayTextOf(child), menu);
            QAction *menuAction = submenu->menuAction();
            menuAction->setVisible(uiBoolOf(child, QStringLiteral("visible")));
            menuAction->setEnabled(enabled);
            // Also kept as the action's data, so the state given in the file can still be read
            // after later setEnabled() calls.
            menuAction->setData(enabled);
            submenu->setObjectName(name);
            ++m_menuDepth;
            loadMenuForMenuBar(child, submenu, kind);
            --m_menuDepth;

            const bool recentFiles = name == uiRecentFilesMenuName();
            // The recent-files menu stays even without entries, because recentFileMenu() hands it
            // out.
            if (!submenu->actions().isEmpty() || uiKeptWhenEmpty(name) || recentFiles)
                menu->addMenu(submenu);
            else
                submenu->deleteLater();
            // If several submenus carry this name, the last one read is handed out.
            if (recentFiles)
                m_pRecentFileMenu = submenu;
        } else if (tag == kUiItem) {
            const QString key = uiTextOf(child, QStringLiteral("action"));
            const bool visible = uiBoolOf(child, QStringLiteral("visible"));
            const bool checkable = uiBoolOf(child, QStringLiteral("checkable"));
            const bool enabled = uiBoolDefaultTrueOf(child, QStringLiteral("enabled"));
            // Handled before the lookup, since the key stands for no action.
            if (key == kUiSeparatorKey) {
                uiAddSeparator(menu, visible);
                continue;
            }
            WdCs::Action *action = findAction(key);
            QAction *clone = action ? action->clone(menu, kind) : nullptr;
            if (!clone)
                continue;

            // Blocked so that the changes below do not send signals to listeners of the clone; the
            // earlier state is put back afterwards.
            const bool blocked = clone->blockSignals(true);
            clone->setVisible(visible);
            clone->setIcon(QIcon()); // the menu bar's menus show no icons
            clone->setCheckable(checkable);
            const QString hotkey = m_pKeyboard->hotkey(key);
            // Of the two menu readers only this one sets shortcuts. Two enabled actions with the
            // same shortcut in one window are ambiguous to Qt, and neither would be triggered.
            if (!hotkey.isEmpty())
                clone->setShortcut(QKeySequence(hotkey, QKeySequence::NativeText));
            clone->setEnabled(enabled);
            clone->setData(enabled);
            clone->blockSignals(blocked);
            menu->addAction(clone);
        }
    }
}

void ToolEnvironment::loadMenu(QDomElement &element, QMenu *menu, int kind)
{
    // At 0 the next group item starts a new group. Two group items, a plain item and one more
    // group item therefore give two groups, with two members and one.
    int groupItems = 0; // the length of the current run of group items
    QActionGroup *group = nullptr;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == kUiMenu) {
            groupItems = 0; // a submenu ends the run of group items, also one left out
            if (m_menuDepth >= kUiMaxMenuDepth)
                continue;
            const QString name = uiTextOf(child, QStringLiteral("name"));
            auto *submenu = new QMenu(uiDisplayTextOf(child), menu);
            submenu->menuAction()->setVisible(uiBoolOf(child, QStringLiteral("visible")));
            submenu->setObjectName(name);
            ++m_menuDepth;
            loadMenu(child, submenu, kind);
            --m_menuDepth;
            if (!submenu->actions().isEmpty() || uiKeptWhenEmpty(name))
                menu->addMenu(submenu);
            else
                submenu->deleteLater();
        } else if (tag == kUiItem) {
            const QString key = uiTextOf(child, QStringLiteral("action"));
            const bool visible = uiBoolOf(child, QStringLiteral("visible"));
            if (key == kUiSeparatorKey) {
                uiAddSeparator(menu, visible);
            } else if (key != kUiDispModeKey) {
                WdCs::Action *action = findAction(key);
                if (QAction *clone = action ? action->clone(menu, kind) : nullptr) {
                    const bool blocked = clone->blockSignals(true);
                    clone->setVisible(visible);
                    clone->blockSignals(blocked);
                    menu->addAction(clone);
                }
            }
            // Reached for separators and for items without an action too, so each of them ends the
            // run.
            groupItems = 0;
        } else if (tag == kUiGroupItem) {
            if (groupItems == 0) {
                group = new QActionGroup(menu);
                group->setExclusive(true);
            }
            const QString key = uiTextOf(child, QStringLiteral("action"));
            WdCs::Action *action = findAction(key);
            QAction *clone = action ? action->clone(menu, kind) : nullptr;
            if (!clone)
                continue;
            clone->setVisible(uiBoolOf(child, QStringLiteral("visible")));
            clone->setCheckable(true);
            // The order counts: the clone must be checkable and in the group before it is checked.
            // The group then unchecks the previous choice, so of two items marked as checked the
            // later one wins.
            group->addAction(clone);
            clone->setChecked(uiBoolOf(child, QStringLiteral("checked")));
            menu->addAction(clone);
            ++groupItems;
        }
    }
}

bool ToolEnvironment::assemble()
{
    // addMenu() does not take ownership, so the menus stay with their holders. The bar has no
    // parent here and the destructor does not delete it; the window that receives it has to own
    // it.
    auto *menuBar = new QMenuBar;
    for (const QPointer<QMenu> &menu : qAsConst(m_menus)) {
        if (menu)
            menuBar->addMenu(menu.data());
    }
    m_pMenuBar = menuBar;
    return true;
}

bool ToolEnvironment::construct()
{
    return true;
}

WdCs::Action *ToolEnvironment::findAction(const QString &key) const
{
    // Null is an expected answer: the readers above then leave the entry out.
    return m_pActionPool->action(key);
}

QList<WdRc::RibbonToolPage *> ToolEnvironment::ribbonToolPages()
{
    QList<WdRc::RibbonToolPage *> pages;
    for (const QPointer<WdRc::RibbonToolPage> &page : qAsConst(m_pages)) {
        // Pages that another widget has already deleted are left out, so the list may be shorter
        // than m_pages.
        if (page)
            pages.append(page.data());
    }
    return pages;
}

QMenuBar *ToolEnvironment::globalMenuBar()
{
    // Null before a full load has succeeded and after the bar's owner has deleted it;
    // globalMenuBarOrEmpty() covers both cases.
    return m_pMenuBar.data();
}

WdCs::ActionPool *ToolEnvironment::globalActionPool()
{
    return m_pActionPool;
}

QList<QMenu *> ToolEnvironment::globalMenu()
{
    // Holds only the top menus; submenus are reached through them.
    QList<QMenu *> menus;
    for (const QPointer<QMenu> &menu : qAsConst(m_menus)) {
        if (menu)
            menus.append(menu.data());
    }
    return menus;
}

DefaultRibbonData *ToolEnvironment::globalDefaultRibbonData()
{
    // The list is refreshed on each call, so pages deleted since the last one drop out. The
    // returned object stays the environment's own.
    m_pRibbonData->pages = ribbonToolPages();
    return m_pRibbonData;
}

ToolBar *ToolEnvironment::quickAcessBar()
{
    return m_pQuickAccessBar;
}

QMenu *ToolEnvironment::recentFileMenu()
{
    // Null until a control file has supplied that menu, and again once the menu is deleted.
    return m_pRecentFileMenu.data();
}

} // namespace PVUI
