// The user-interface description of the application, read from the ".ktui" files of the
// resources folder: actions, hot keys, menus, quick-access items and ribbon pages.
#pragma once

#include "PVUIEnvironmentInterface.h"

#include <QList>
#include <QMenuBar>
#include <QPointer>

class QAction;
class QDomElement;

namespace WdCs {
class Action;
} // namespace WdCs

namespace WdRs {
class Resource;
} // namespace WdRs

namespace PVUI {

class Keyboard;

/// Reads the action files and the keyboard file when made, and an environment folder's
/// settings and controls files on loadEnvironments(). Failures are silent: they show only as
/// missing menus, items or pages (and a null menu bar when a file is refused).
class ToolEnvironment : public EnvironmentInterface
{
    Q_OBJECT

public:
    /// resourcesFolder stands for the program's "../Resources/"; empty takes that folder.
    explicit ToolEnvironment(const QString &resourcesFolder = QString());
    ~ToolEnvironment() override;

    bool load(const QString &folder, bool controlsOnly) override;
    /// Writes nothing.
    bool save(const QString &folder) override;
    bool loadEnvironments(int index, bool controlsOnly) override;
    /// True when the file opened and its root is "Controls", whatever its elements gave.
    bool loadControls(const QString &path) override;
    /// True when the file opened and its root is "Settings".
    bool loadSettings(const QString &path) override;
    QList<WdRc::RibbonToolPage *> ribbonToolPages() override;
    QMenuBar *globalMenuBar() override;
    WdCs::ActionPool *globalActionPool() override;
    QList<QMenu *> globalMenu() override;
    DefaultRibbonData *globalDefaultRibbonData() override;
    ToolBar *quickAcessBar() override;
    QMenu *recentFileMenu() override;

    /// Builds the menu bar from the global menus; the menu bar is the taker's.
    bool assemble();
    bool construct();

    /// Fills a top-level menu or a submenu of the menu bar: shortcuts from the keyboard, no
    /// icons, the described enabled state kept as each item's data.
    void loadMenuForMenuBar(QDomElement &element, QMenu *menu, int kind);
    /// Fills any other menu: icons and states of the actions, groups of exclusive items.
    void loadMenu(QDomElement &element, QMenu *menu, int kind);
    /// Fills a ribbon page from its element; the number of "Group" elements gone through.
    int loadRibbonPage(QDomElement &element, WdRc::RibbonToolPage *page);

    /// "<resources>/Settings/Default/Environment-<index>".
    QString environmentFolder(int index) const;

    Keyboard *keyboard() const { return m_pKeyboard; }

    /// The ribbon's button texts and large icons; off unless the settings file turns them on.
    bool textOn() const { return m_textOn; }

    bool largeIcon() const { return m_largeIcon; }

    /// The items of the quick-access tools, children of the quick-access bar.
    QList<QAction *> quickAccessActions() const { return m_quickAccessActions; }

private:
    /// The pooled action the key names ("ID_..." a name, otherwise a script), or null.
    WdCs::Action *findAction(const QString &key) const;
    void loadTools(QDomElement &tools);
    void loadPages(QDomElement &pages);

    bool m_textOn = false;
    bool m_largeIcon = false;
    QList<QPointer<WdRc::RibbonToolPage>> m_pages;
    QList<QPointer<QMenu>> m_menus;
    WdCs::ActionPool *m_pActionPool = nullptr;
    WdRs::Resource *m_pResource = nullptr;
    QPointer<QMenuBar> m_pMenuBar; // the taker's once handed out
    DefaultRibbonData *m_pRibbonData = nullptr;
    Keyboard *m_pKeyboard = nullptr;
    ToolBar *m_pQuickAccessBar = nullptr;
    QList<QAction *> m_quickAccessActions;
    QPointer<QMenu> m_pRecentFileMenu;
    /// The parentless menus that own each accepted controls file's top-level menus.
    QList<QMenu *> m_holders;
    QString m_resourcesFolder;
    int m_menuDepth = 0; // submenus being filled

    Q_DISABLE_COPY(ToolEnvironment)
};

} // namespace PVUI
