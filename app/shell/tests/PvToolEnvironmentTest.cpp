// The environment: which description files it reads, in which order, what it keeps of the
// controls files, and what it hands out when a file is refused.
#include "PVUIGlobalMenuBar.h"
#include "PVUIKeyboard.h"
#include "PVUIToolBar.h"
#include "PVUIToolEnvironment.h"
#include "PvUiDescriptionFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include "CUnityXml.h"
#include "Utility.h"
#include "WdCsAction.h"
#include "WdCsActionPool.h"
#include "WdRcRibbonToolGroup.h"
#include "WdRcRibbonToolPage.h"

namespace {

QStringList uiMenuNamesOf(const QList<QMenu *> &menus)
{
    QStringList names;
    for (const QMenu *menu : menus)
        names << menu->objectName();
    return names;
}

// The name serves as both object name and label. The default item is ID_A, so a menu is filled
// unless the test passes its own items.
QByteArray uiMenuNamed(const QByteArray &name, const QByteArray &items = "<Item action=\"ID_A\"/>")
{
    return "<Menu name=\"" + name + "\" text=\"" + name + "\" visible=\"true\">" + items
           + "</Menu>";
}

// Counts direct child elements only: text, comments and deeper levels are left out, so a submenu
// counts as one, like the single entry it gives in its menu.
int uiChildElementCount(const QDomElement &parent)
{
    int count = 0;
    for (QDomElement child = parent.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        ++count;
    return count;
}

// Global because a Qt message handler is a plain function and cannot capture a local list. Tests
// clear it before they install the handler.
QStringList g_uiTraces;

void collectUiTrace(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_uiTraces << message;
}

} // namespace

TEST(PvToolEnvironmentTest, ControlsFilesAreReadInNameOrderIgnoringCase)
{
    PvUiDescription files;
    ASSERT_TRUE(files.ok);
    ASSERT_TRUE(files.writeSettings());
    // A case-sensitive order would put "Bz" before "b"; "c.KTUI" and "d.xml" are not read.
    for (const char *name : {"c.KTUI", "d.xml", "Bz.ktui", "b.ktui", "A.ktui"}) {
        // The menu takes the file's base name, "Bz.ktui" giving MENU_Bz, so the order of the menus
        // shows the order in which the files were read.
        const QByteArray menu = "MENU_" + QByteArray(name).left(QByteArray(name).indexOf('.'));
        ASSERT_TRUE(files.writeControls(QString::fromLatin1(name),
                                        "<Menus>" + uiMenuNamed(menu) + "</Menus>"));
    }
    auto environment = files.environment();
    ASSERT_TRUE(environment->loadEnvironments(0, false));

    const QStringList expected{"MENU_A", "MENU_b", "MENU_Bz"};
    EXPECT_EQ(uiMenuNamesOf(environment->globalMenu()), expected);
    // The environment leaves the menu bar to its caller, so the tests hold it in a unique_ptr or
    // delete it themselves.
    std::unique_ptr<QMenuBar> menuBar(environment->globalMenuBar());
    ASSERT_TRUE(menuBar);
    QStringList shown;
    for (const QAction *action : menuBar->actions())
        shown << action->menu()->objectName();
    EXPECT_EQ(shown, expected);
}

// A refused load gives no menu bar, and globalMenuBarOrEmpty() then has to supply an empty one and
// trace the failure. The cases differ in which file is refused, and so in how much had been read
// by then.
TEST(PvToolEnvironmentTest, RefusedFileLeavesNoMenuBar)
{
    struct Case
    {
        const char *name;
        const char *settings; // null: no settings file
        const char *secondControls;
        // Menus still listed after the refusal. Refused settings leave 0, since no menu of a.ktui
        // is taken up; a refused b.ktui leaves 1, the menu of a.ktui, which comes before it in
        // name order.
        int menusKept;
    };

    const Case cases[] = {
            {"lower-case settings root", "<settings/>", nullptr, 0},
            {"no settings file", nullptr, nullptr, 0},
            {"settings not well-formed", "<Settings>", nullptr, 0},
            {"controls root of another name", "<Settings/>", "<controls/>", 1},
            {"controls not well-formed", "<Settings/>", "<Controls>", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvUiDescription files;
        ASSERT_TRUE(files.ok);
        if (c.settings) {
            ASSERT_TRUE(files.writeSettings(c.settings));
        }
        ASSERT_TRUE(files.writeControls("a.ktui", "<Menus>" + uiMenuNamed("MENU_A") + "</Menus>"));
        if (c.secondControls) {
            // Written as a whole file and not through writeControls(), because the root element
            // itself is what these cases vary.
            ASSERT_TRUE(files.write("Environment-0/Controls/b.ktui", c.secondControls));
        }
        auto environment = files.environment();

        EXPECT_FALSE(environment->loadEnvironments(0, false));
        EXPECT_EQ(environment->globalMenuBar(), nullptr);
        EXPECT_EQ(environment->globalMenu().size(), c.menusKept);

        g_uiTraces.clear();
        // The handler takes the messages of the whole program, so it is installed for this one
        // call and the previous one is put back at once.
        const QtMessageHandler previous = qInstallMessageHandler(collectUiTrace);
        std::unique_ptr<QMenuBar> menuBar(PVUI::globalMenuBarOrEmpty(environment.get()));
        qInstallMessageHandler(previous);
        // Compares the whole list, so a second message would fail the test as well as a missing
        // one.
        EXPECT_EQ(g_uiTraces, QStringList{"menu creation failed!"});
        ASSERT_TRUE(menuBar);
        EXPECT_TRUE(menuBar->actions().isEmpty());
        EXPECT_EQ(menuBar->objectName(), QStringLiteral("global menu"));
    }
}

// Having no menus is not a failure: with the controls folder absent or empty the load succeeds,
// and the bar handed out is the environment's own, with no trace.
TEST(PvToolEnvironmentTest, AcceptedEnvironmentWithoutMenusGivesAnEmptyMenuBar)
{
    for (const bool withFolder : {false, true}) {
        SCOPED_TRACE(withFolder ? "empty controls folder" : "no controls folder");
        PvUiDescription files;
        ASSERT_TRUE(files.ok);
        // An attribute and a child element the environment has no use for must not get the
        // settings refused.
        ASSERT_TRUE(files.writeSettings("<Settings target=\"x\"><Other/></Settings>"));
        if (withFolder) {
            ASSERT_TRUE(QDir().mkpath(files.resources.root()
                                      + "/Settings/Default/Environment-0/Controls"));
        }
        auto environment = files.environment();
        ASSERT_TRUE(environment->loadEnvironments(0, false));

        g_uiTraces.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectUiTrace);
        std::unique_ptr<QMenuBar> menuBar(PVUI::globalMenuBarOrEmpty(environment.get()));
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_uiTraces.isEmpty());
        // The same pointer shows that no substitute bar was made. It also shows that
        // globalMenuBar() returns the existing bar and does not build a new one at each call.
        EXPECT_EQ(menuBar.get(), environment->globalMenuBar());
        EXPECT_TRUE(menuBar->actions().isEmpty());
    }
}

TEST(PvToolEnvironmentTest, OnlyMenusNamedMENUStayEmpty)
{
    PvUiDescription files;
    ASSERT_TRUE(files.ok);
    ASSERT_TRUE(files.writeSettings());
    // Five menus, of which two are kept. MENUX is empty but its name starts with "MENU"; "menuX"
    // fails that test because case counts; MENY is left empty since its only item names no action;
    // MENU_HIDDEN has an item but no visible attribute; MENU_SECOND stands in a second Menus
    // element, which is not read.
    ASSERT_TRUE(files.writeControls(
            "a.ktui", "<Menus>" + uiMenuNamed("MENUX", "") + uiMenuNamed("menuX", "")
                              + uiMenuNamed("MENY", "<Item action=\"ID_NONE\"/>")
                              + "<Menu name=\"MENU_HIDDEN\"><Item action=\"ID_A\"/></Menu>"
                              + "</Menus><Menus>" + uiMenuNamed("MENU_SECOND") + "</Menus>"));
    auto environment = files.environment();
    ASSERT_TRUE(environment->loadEnvironments(0, false));
    std::unique_ptr<QMenuBar> menuBar(environment->globalMenuBar());

    const QList<QMenu *> menus = environment->globalMenu();
    ASSERT_EQ(uiMenuNamesOf(menus), (QStringList{"MENUX", "MENU_HIDDEN"}));
    EXPECT_TRUE(menus[0]->actions().isEmpty());
    EXPECT_TRUE(menus[0]->menuAction()->isVisible());
    // Listed, but its menu action is hidden, so the menu bar does not show it.
    EXPECT_FALSE(menus[1]->menuAction()->isVisible());

    // QPointer turns null when its menu is destroyed, which is how the deletion is seen below
    // without touching freed memory.
    QList<QPointer<QMenu>> dropped;
    // The dropped menus are no longer listed but are still children of the same parent as the kept
    // ones, waiting for their deferred deletion.
    for (QMenu *menu :
         menus.first()->parent()->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        if (menu->objectName() == "menuX" || menu->objectName() == "MENY")
            dropped << menu;
    ASSERT_EQ(dropped.size(), 2);
    // Deferred deletions are normally handled by an event loop, and none runs in this test, so
    // they are delivered by hand. The null receiver means those of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QMenu> &menu : dropped)
        EXPECT_TRUE(menu.isNull());
}

TEST(PvToolEnvironmentTest, ItemsBindByNameOrByMacro)
{
    PvUiDescription files;
    ASSERT_TRUE(files.ok);
    ASSERT_TRUE(files.writeSettings());
    // A key not starting "ID_" is a macro; one that names nothing is left out.
    ASSERT_TRUE(files.writeControls(
            "a.ktui",
            "<Menus>"
                    + uiMenuNamed("MENU_A", "<Item action=\"^C^Cb\" visible=\"true\"/>"
                                            "<Item action=\"id_c\" visible=\"true\"/>"
                                            "<Item action=\"ID_C\" visible=\"true\"/>"
                                            "<Item action=\"^C^Cnone\" visible=\"true\"/>")
                    + "</Menus>"));
    auto environment = files.environment();
    ASSERT_TRUE(environment->loadEnvironments(0, false));
    std::unique_ptr<QMenuBar> menuBar(environment->globalMenuBar());

    ASSERT_EQ(environment->globalMenu().size(), 1);
    const QList<QAction *> items = environment->globalMenu().first()->actions();
    // Two of the four entries remain: "^C^Cb" is found as the macro of ID_B and "ID_C" by name.
    // The lower-case "id_c" does not start with "ID_", so it is looked up as a macro and matches
    // nothing, as does "^C^Cnone".
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("ID_B"));
    EXPECT_EQ(items[0]->text(), QStringLiteral("B menu"));
    EXPECT_EQ(items[1]->objectName(), QStringLiteral("ID_C"));

    // A clone triggers its pooled action, which issues the macro.
    QStringList issued;
    // Listens on the pool and not on the menu item, so the command is seen only if the clone
    // passes its trigger on to the pooled action.
    QObject::connect(environment->globalActionPool(), &WdCs::ActionPool::commandIssued,
                     [&](const QString &command) { issued << command; });
    items[0]->trigger();
    // The list must hold exactly one entry: a clone that issued the macro itself besides its
    // pooled action would show up here as two.
    EXPECT_EQ(issued, QStringList{"^C^Cb"});
}

TEST(PvToolEnvironmentTest, QuickAccessToolsByActionType)
{
    PvUiDescription files;
    ASSERT_TRUE(files.ok);
    ASSERT_TRUE(files.writeSettings());
    // Six controls give three items: ID_CHECK and ID_NONE yield none, and the second Tools element
    // is not read, so its ID_C is absent.
    ASSERT_TRUE(files.writeControls(
            "a.ktui", "<Tools>"
                      "<Control action=\"ID_A\" visible=\"true\" enabled=\"false\"/>"
                      "<Control action=\"ID_TOGGLE\"><Menu><Item action=\"ID_B\" visible=\"true\"/>"
                      "<Item action=\"ID_C\" visible=\"true\"/></Menu></Control>"
                      "<Control action=\"ID_B\" enabled=\"False\"/>"
                      "<Control action=\"ID_CHECK\"/>"
                      "<Control action=\"ID_NONE\"/>"
                      "</Tools><Tools><Control action=\"ID_C\"/></Tools>"));
    auto environment = files.environment();
    ASSERT_TRUE(environment->loadEnvironments(0, false));
    std::unique_ptr<QMenuBar> menuBar(environment->globalMenuBar());

    const QList<QAction *> items = environment->quickAccessActions();
    ASSERT_EQ(items.size(), 3);

    struct Expected
    {
        const char *name;
        bool visible, enabled, checkable, menu;
    };

    // Shows the defaults too: without a visible attribute an item counts as not visible, without
    // an enabled attribute as enabled. ID_B is disabled by "False", a text that does not read as
    // true.
    const Expected expected[] = {
            {"ID_A", true, false, false, false},
            {"ID_TOGGLE", false, true, true, true},
            {"ID_B", false, false, false, false},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        auto *item = qobject_cast<QWidgetAction *>(items[i]);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->objectName(), QString::fromLatin1(expected[i].name));
        // The description's visible flag is kept as a property of the item, so it is read from
        // there and not from isVisible().
        EXPECT_EQ(item->property("CuiVisible").toBool(), expected[i].visible);
        EXPECT_EQ(item->isEnabled(), expected[i].enabled);
        EXPECT_EQ(item->parent(), environment->quickAcessBar());
        auto *button = qobject_cast<QToolButton *>(item->defaultWidget());
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isCheckable(), expected[i].checkable);
        EXPECT_EQ(button->size(), QSize(32, 20));
        EXPECT_EQ(button->menu() != nullptr, expected[i].menu);
    }
    // The item last chosen from the drop-down becomes the button's action.
    auto *button =
            qobject_cast<QToolButton *>(qobject_cast<QWidgetAction *>(items[1])->defaultWidget());
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    // The second entry, ID_C, is chosen so that a button which merely took the first entry as its
    // action would fail.
    QAction *chosen = button->menu()->actions().at(1);
    chosen->trigger();
    EXPECT_EQ(button->defaultAction(), chosen);
}

TEST(PvToolEnvironmentTest, SettingsSwitchTheRibbonFlags)
{
    PvUiDescription files;
    ASSERT_TRUE(files.ok);
    // Only the setting of the ribbon's type counts: its textOn is taken, while the largeIcon of
    // the other type must stay without effect.
    ASSERT_TRUE(files.writeSettings(
            "<Settings><Setting type=\"WdUi::RibbonWidgetSetting\" textOn=\"true\"/>"
            "<Setting type=\"Other\" largeIcon=\"true\"/></Settings>"));
    auto environment = files.environment();
    EXPECT_FALSE(environment->textOn());
    // The flags must still be off after this load; otherwise the later check of textOn() would not
    // prove that reading the settings turned it on.
    ASSERT_TRUE(environment->loadEnvironments(0, true)); // controls only: no settings read
    EXPECT_FALSE(environment->textOn());
    EXPECT_EQ(environment->globalMenuBar(), nullptr);
    ASSERT_TRUE(environment->loadEnvironments(0, false));
    // The bar is not needed here, but the caller owns it and has to free it.
    delete environment->globalMenuBar();
    EXPECT_TRUE(environment->textOn());
    EXPECT_FALSE(environment->largeIcon());

    const QString path = files.resources.root() + "/saved.ktui";
    // Saving is refused, and no file may be left behind at the path.
    EXPECT_FALSE(environment->save(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PvToolEnvironmentTest, SplitAndBooleanTexts)
{
    struct Case
    {
        const char *text;
        int limit;
        QStringList pieces;
    };

    // The limit is the number of cuts, 0 meaning no limit: "a,b,c" with 1 is cut once into "a" and
    // "b,c", with 2 into three pieces. Empty pieces are kept, also at the end, and an empty text
    // gives one empty piece.
    const Case cases[] = {
            {"a,b,c", 0, {"a", "b", "c"}},
            {"a,b,c", 2, {"a", "b", "c"}},
            {"a,b,c", 1, {"a", "b,c"}},
            {"abc", 0, {"abc"}},
            {"", 0, {""}},
            {"a,,", 0, {"a", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " limit " << c.limit);
        EXPECT_EQ(Utility::split(c.text, ',', c.limit), c.pieces);
    }
    // Only the exact lower-case "true" counts as true; even "1" and "True" are false.
    for (const char *text : {"TRUE", "True", "1", ""})
        EXPECT_FALSE(CUnityXml::QStringtoBool(text)) << text;
    EXPECT_TRUE(CUnityXml::QStringtoBool("true"));
}

// The files the program ships, read from the build's resources folder as the program reads them.
TEST(PvToolEnvironmentTest, ShippedFilesLoadWithNoItemSkipped)
{
    PvShellResources resources;
    ASSERT_TRUE(resources.ok);
    // Found relative to the test program's own folder, so the result does not depend on the
    // working directory.
    const QString shipped = QCoreApplication::applicationDirPath() + "/../Resources/Settings";
    int copied = 0;
    QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The path relative to the settings folder is kept, because the environment finds its
        // files by their place in the tree.
        ASSERT_TRUE(resources.write("Settings/" + QDir(shipped).relativeFilePath(path),
                                    file.readAll()));
        ++copied;
    }
    // An iterator over a folder that does not exist simply yields nothing, so the count makes sure
    // there was something to copy.
    ASSERT_GE(copied, 4);

    PVUI::ToolEnvironment environment(resources.root());
    ASSERT_TRUE(environment.loadEnvironments(0, false));
    std::unique_ptr<QMenuBar> menuBar(environment.globalMenuBar());
    ASSERT_TRUE(menuBar);

    // Every element of every shipped menu gave an entry: nothing was skipped or dropped.
    QDir controls(resources.root() + "/Settings/Default/Environment-0/Controls");
    QList<QMenu *> menus = environment.globalMenu();
    // Runs on across the files, since the environment lists the menus of all controls files in one
    // sequence.
    int index = 0;
    // QDir sorts by name ignoring case unless told otherwise, the order in which the environment
    // reads the files, so menu and element stay paired.
    for (const QString &name : controls.entryList({"*.ktui"}, QDir::Files)) {
        QFile file(controls.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        ASSERT_TRUE(document.setContent(&file, true));
        // Follows only the first Control and the first Menus element of each file.
        for (QDomElement menu = document.documentElement()
                                        .firstChildElement("Control")
                                        .firstChildElement("Menus")
                                        .firstChildElement("Menu");
             !menu.isNull(); menu = menu.nextSiblingElement("Menu"), ++index) {
            // Has to be fatal: the next line indexes the list, and more elements than menus would
            // read past its end.
            ASSERT_LT(index, menus.size());
            EXPECT_EQ(menus[index]->objectName(), menu.attribute("name"));
            EXPECT_TRUE(menus[index]->menuAction()->isVisible());
            // An entry left out because its action is unknown makes the menu shorter than its
            // element. Separators count on both sides.
            EXPECT_EQ(menus[index]->actions().size(), uiChildElementCount(menu))
                    << menu.attribute("name").toStdString();
            for (const QAction *item : menus[index]->actions())
                EXPECT_TRUE(item->isVisible() && item->isEnabled()) << item->text().toStdString();
        }
    }
    // Catches the opposite case, a menu in the list that no element of the files accounts for.
    EXPECT_EQ(index, menus.size());
    EXPECT_EQ(uiMenuNamesOf(menus), (QStringList{"MENU_FILE", "MENU_VIEW", "MENU_TOOLS"}));

    ASSERT_TRUE(environment.recentFileMenu());
    EXPECT_EQ(environment.recentFileMenu()->parent(), menus[0]);
    // With no drawing open the workbench leaves only the first three entries of the first menu
    // enabled: they must be the ones that need no drawing. Exit keeps its place at the end.
    const QList<QAction *> file = menus[0]->actions();
    // Guards the fixed positions read below, and leaves room for Exit behind the first three
    // entries.
    ASSERT_GE(file.size(), 4);
    EXPECT_EQ(file[0]->objectName(), QStringLiteral("ID_FILE_OPEN"));
    EXPECT_EQ(file[1]->menu(), environment.recentFileMenu());
    EXPECT_TRUE(file[2]->isSeparator());
    EXPECT_EQ(file.last()->objectName(), QStringLiteral("ID_FILE_EXIT"));

    // Every hot key names a pooled action and reaches its menu item as the shortcut.
    PVUI::Keyboard *keyboard = environment.keyboard();
    // With no hot keys the loop below would check nothing and still pass.
    ASSERT_FALSE(keyboard->hotkeys().isEmpty());
    for (const QString &hotkey : keyboard->hotkeys()) {
        SCOPED_TRACE(hotkey.toStdString());
        const QString name = keyboard->action(hotkey);
        ASSERT_TRUE(environment.globalActionPool()->action(name));
        QAction *item = nullptr;
        // Stops at the first menu that holds the action. findChild() searches all levels, so an
        // item inside a submenu is found too.
        for (QMenu *menu : qAsConst(menus))
            if ((item = menu->findChild<QAction *>(name)))
                break;
        ASSERT_TRUE(item);
        EXPECT_EQ(item->shortcut(), QKeySequence(hotkey, QKeySequence::NativeText));
        // A hot key text that cannot be parsed gives an empty sequence, and two empty sequences
        // compare equal above, so emptiness is checked separately.
        EXPECT_FALSE(item->shortcut().isEmpty());
    }
    // One fixed value besides the comparisons with the files themselves: Ctrl+O on the first
    // entry, which is ID_FILE_OPEN as checked above.
    EXPECT_EQ(menus[0]->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    // Every shipped ribbon page, group and control gave its page, group and button, each
    // button bound to its action and showing an icon of the resources.
    QList<WdRc::RibbonToolPage *> pages = environment.ribbonToolPages();
    int pageIndex = 0;
    for (const QString &name : controls.entryList({"*.ktui"}, QDir::Files)) {
        QFile file(controls.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        ASSERT_TRUE(document.setContent(&file, true));
        for (QDomElement pageElement = document.documentElement()
                                               .firstChildElement("Control")
                                               .firstChildElement("Pages")
                                               .firstChildElement("Page");
             !pageElement.isNull();
             pageElement = pageElement.nextSiblingElement("Page"), ++pageIndex) {
            SCOPED_TRACE(pageElement.attribute("name").toStdString());
            ASSERT_LT(pageIndex, pages.size());
            WdRc::RibbonToolPage *page = pages[pageIndex];
            EXPECT_EQ(page->objectName(), pageElement.attribute("name"));
            // A property that was never set gives an invalid QVariant, which differs from true, so
            // this also fails when the flag is absent.
            EXPECT_EQ(page->property("CuiVisible"), QVariant(true));
            int groupIndex = 0;
            for (QDomElement groupElement = pageElement.firstChildElement("Group");
                 !groupElement.isNull();
                 groupElement = groupElement.nextSiblingElement("Group"), ++groupIndex) {
                ASSERT_LT(groupIndex, page->groupCount());
                WdRc::RibbonToolGroup *group = page->group(groupIndex);
                EXPECT_EQ(group->objectName(), groupElement.attribute("name"));
                // Asks for the group's own state: isVisible() would also need the windows around
                // it to be shown, and this test shows none.
                EXPECT_FALSE(group->isHidden());
                const QList<QToolButton *> buttons = group->buttons();
                // Only the controls of the group's first Panel element are compared.
                QDomElement control =
                        groupElement.firstChildElement("Panel").firstChildElement("Control");
                // Buttons and control elements advance together, so a skipped control shows up as
                // a name that does not match at the next button.
                for (QToolButton *button : buttons) {
                    ASSERT_FALSE(control.isNull()) << group->objectName().toStdString();
                    const QString key = control.attribute("action");
                    ASSERT_TRUE(button->defaultAction()) << key.toStdString();
                    EXPECT_EQ(button->defaultAction()->objectName(), key);
                    EXPECT_FALSE(button->isHidden()) << key.toStdString();
                    EXPECT_FALSE(button->icon().isNull()) << key.toStdString();
                    EXPECT_FALSE(button->defaultAction()->text().isEmpty()) << key.toStdString();
                    control = control.nextSiblingElement("Control");
                }
                // Elements left over after the last button are controls that gave none; the
                // message names the first of them.
                EXPECT_TRUE(control.isNull())
                        << "unbound " << control.attribute("action").toStdString();
                // A group without any control would pass the paired walk, so an empty one is
                // refused here.
                EXPECT_FALSE(buttons.isEmpty());
                EXPECT_FALSE(group->icon().isNull());
            }
            // The walk goes by the elements, so groups beyond those in the file are only seen by
            // comparing the counts.
            EXPECT_EQ(groupIndex, page->groupCount());
        }
    }
    EXPECT_EQ(pageIndex, pages.size());
    // Without a lower limit the page checks would pass even if the files described no pages at
    // all.
    EXPECT_GE(pages.size(), 2);
}
