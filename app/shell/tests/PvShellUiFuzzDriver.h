#pragma once

// Runs the shell's readers of the user-interface description files over arbitrary bytes. The
// shipped description files from beside the program are copied into a resources folder of the
// run's own, and the first byte picks the file the rest of the bytes replace:
//   0  the environment's settings file (Environment-0/Settings.ktui);
//   1  a controls file of menus, quick-access tools and ribbon pages
//      (Environment-0/Controls/Menus.ktui);
//   2  the keyboard file of hot keys (Keyboard.ktui);
//   3  an action file (Action/Viewer.ktui).
// The environment is then made and loaded, and what it built is walked: the global menus and
// the menu bar's, nested no deeper than the loader allows, with every hot key of the table
// answered back by the action it names; the ribbon pages, their groups and buttons, held against
// the controls file's Page, Group and Control elements and the actions the pool finds for them,
// with the ribbon data and the drop-down and option menus; and the ribbon host built over the
// pages. The keyboard file is read once more by a table of its own. Shared by the fuzz harness and the test that replays its seeds; a QApplication must
// exist. Aborts when a reader's answer breaks what it promises.

#include "PVUIDefaultRibbonData.h"
#include "PVUIKeyboard.h"
#include "PVUIToolBar.h"
#include "PVUIToolEnvironment.h"
#include "PvShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "RibbonWidget.h"
#include "ScrollablePage.h"
#include "WdCsAction.h"
#include "WdCsActionPool.h"
#include "WdRcRibbonToolGroup.h"
#include "WdRcRibbonToolPage.h"

inline void pvShellUiFuzzCheck(bool condition)
{
    if (!condition)
        std::abort();
}

/// Submenus the loader fills below a top-level menu at most.
constexpr int kPvShellUiFuzzMaxSubmenuDepth = 16;

/// The shipped description files, relative to "Resources/Settings/Default".
inline QStringList pvShellUiFuzzFiles()
{
    return {QStringLiteral("Environment-0/Settings.ktui"),
            QStringLiteral("Environment-0/Controls/Menus.ktui"), QStringLiteral("Keyboard.ktui"),
            QStringLiteral("Action/Viewer.ktui")};
}

/// Walks a menu and its submenus; depth is the number of submenus above this one.
inline void pvShellUiFuzzWalkMenu(const QMenu *menu, int depth)
{
    pvShellUiFuzzCheck(depth <= kPvShellUiFuzzMaxSubmenuDepth);
    for (const QAction *action : menu->actions()) {
        pvShellUiFuzzCheck(action != nullptr);
        (void)action->text();
        (void)action->shortcut().toString();
        if (const QMenu *submenu = action->menu())
            pvShellUiFuzzWalkMenu(submenu, depth + 1);
    }
}

/// Every hot key of the table names the action it is bound to, and every bound action has a
/// hot key naming it back.
inline void pvShellUiFuzzCheckKeyboard(const PVUI::Keyboard &keyboard)
{
    const QStringList hotkeys = keyboard.hotkeys();
    const QStringList actions = keyboard.actions();
    pvShellUiFuzzCheck(hotkeys.size() == actions.size());
    for (int i = 0; i < hotkeys.size(); ++i) {
        pvShellUiFuzzCheck(keyboard.action(hotkeys.at(i)) == actions.at(i));
        const QString hotkey = keyboard.hotkey(actions.at(i));
        pvShellUiFuzzCheck(hotkeys.contains(hotkey));
        pvShellUiFuzzCheck(keyboard.action(hotkey) == actions.at(i));
    }
}

/// A display text as the readers form it: the "text" attribute in the context of the "name".
inline QString pvShellUiFuzzDisplayText(const QDomElement &element)
{
    const QByteArray context = element.attribute(QStringLiteral("name")).toLocal8Bit();
    const QByteArray source = element.attribute(QStringLiteral("text")).toUtf8();
    return QCoreApplication::translate(context.constData(), source.constData());
}

inline bool pvShellUiFuzzVisible(const QDomElement &element)
{
    return element.attribute(QStringLiteral("visible")) == QLatin1String("true");
}

/// A drop-down or option menu: a child of its group, walked like the other menus.
inline void pvShellUiFuzzWalkGroupMenu(const QMenu *menu, const WdRc::RibbonToolGroup *group)
{
    pvShellUiFuzzCheck(menu->parent() == group);
    pvShellUiFuzzWalkMenu(menu, 0);
}

/// One group against its Group element: its name, title and visibility, its icon, a button for
/// each control whose action makes one, in order, each recorded in the ribbon data when it is
/// an ordinary button, and its option menu. Answers whether the group stays on its page.
inline bool pvShellUiFuzzGroupKept(const QDomElement &element, WdCs::ActionPool *pool)
{
    const QDomElement panel = element.firstChildElement(QStringLiteral("Panel"));
    int controls = 0;
    for (QDomElement control = panel.firstChildElement(QStringLiteral("Control"));
         !control.isNull(); control = control.nextSiblingElement(QStringLiteral("Control"))) {
        ++controls;
        if (pool->action(control.attribute(QStringLiteral("action"))))
            return true;
    }
    return controls == 0;
}

inline void pvShellUiFuzzCheckGroup(const QDomElement &element, WdRc::RibbonToolGroup *group,
                                    const PVUI::ToolEnvironment &environment,
                                    WdCs::ActionPool *pool, const PVUI::DefaultRibbonData &data)
{
    pvShellUiFuzzCheck(group != nullptr);
    const bool visible = pvShellUiFuzzVisible(element);
    pvShellUiFuzzCheck(group->objectName() == element.attribute(QStringLiteral("name")));
    pvShellUiFuzzCheck(group->title() == pvShellUiFuzzDisplayText(element));
    pvShellUiFuzzCheck(group->isHidden() == !visible);
    pvShellUiFuzzCheck(group->property("CuiVisible") == QVariant(visible));
    pvShellUiFuzzCheck(group->isAllButtonsTextOn() == environment.textOn());
    pvShellUiFuzzCheck(group->isAllButtonsLargeIcon() == environment.largeIcon());

    // The controls that make a button, in order; a widget action of a button class makes one
    // only when the action gives a copy, which its mapper and widget decide.
    struct Expected
    {
        QString name;
        bool ordinary;
        bool visible;
        bool menu;
    };

    QList<Expected> expected;
    bool resolved = false;
    const QDomElement panel = element.firstChildElement(QStringLiteral("Panel"));
    for (QDomElement control = panel.firstChildElement(QStringLiteral("Control"));
         !control.isNull(); control = control.nextSiblingElement(QStringLiteral("Control"))) {
        WdCs::Action *action = pool->action(control.attribute(QStringLiteral("action")));
        if (!action)
            continue;
        if (!resolved)
            pvShellUiFuzzCheck(group->icon().cacheKey() == action->icon().cacheKey());
        resolved = true;
        const QString type = action->type();
        if (type == QLatin1String("gallery"))
            continue;
        if (type == QLatin1String("widget")) {
            if (action->widget() == QLatin1String("WdUi::DispModeWidget")
                || action->widget() == QLatin1String("WdUi::WinPickModeWidget"))
                expected.append(
                        {action->objectName(), false, pvShellUiFuzzVisible(control), false});
            continue;
        }
        expected.append({action->objectName(), true, pvShellUiFuzzVisible(control),
                         !control.firstChildElement(QStringLiteral("Menu")).isNull()});
    }
    if (!resolved)
        pvShellUiFuzzCheck(group->icon().isNull());

    const QList<QToolButton *> buttons = group->buttons();
    const QList<PVUI::StRibbonAct> records = data.actions.value(group);
    int next = 0;
    int record = 0;
    for (const QToolButton *button : buttons) {
        pvShellUiFuzzCheck(button != nullptr);
        QAction *action = button->defaultAction();
        pvShellUiFuzzCheck(action != nullptr && action->parent() == group);
        while (next < expected.size() && !expected.at(next).ordinary
               && expected.at(next).name != action->objectName())
            ++next;
        pvShellUiFuzzCheck(next < expected.size());
        const Expected &e = expected.at(next++);
        pvShellUiFuzzCheck(e.name == action->objectName());
        pvShellUiFuzzCheck(action->isVisible() == e.visible);
        pvShellUiFuzzCheck(!action->signalsBlocked());
        (void)action->text();
        (void)button->icon();
        if (!e.ordinary) {
            pvShellUiFuzzCheck(button->menu() == nullptr);
            pvShellUiFuzzCheck(button->toolButtonStyle() == Qt::ToolButtonIconOnly);
            continue;
        }
        pvShellUiFuzzCheck((button->menu() != nullptr) == e.menu);
        if (const QMenu *menu = button->menu()) {
            pvShellUiFuzzCheck(button->popupMode() == QToolButton::MenuButtonPopup);
            pvShellUiFuzzWalkGroupMenu(menu, group);
        }
        pvShellUiFuzzCheck(record < records.size());
        pvShellUiFuzzCheck(records.at(record).action == action);
        pvShellUiFuzzCheck(records.at(record).menu == button->menu());
        ++record;
    }
    while (next < expected.size() && !expected.at(next).ordinary)
        ++next;
    pvShellUiFuzzCheck(next == expected.size());
    pvShellUiFuzzCheck(record == records.size());
    pvShellUiFuzzCheck(data.actions.contains(group) == !records.isEmpty());

    // The option menu: given when the group's menu kept an item, and then shown.
    const QMenu *options = group->optionButtonMenu();
    pvShellUiFuzzCheck(group->isOptionButtonVisible() == (options != nullptr));
    if (options) {
        pvShellUiFuzzCheck(!element.firstChildElement(QStringLiteral("Menu")).isNull());
        pvShellUiFuzzCheck(!options->actions().isEmpty());
        pvShellUiFuzzWalkGroupMenu(options, group);
    }
}

/// The pages against the Page elements of the controls file: a page is listed, in document
/// order, when it has no Group element or keeps a group; a group stays when its panel names no
/// control or a control whose action the pool finds. Then the ribbon data and the ribbon host
/// built over the pages, whose combo item n shows page n.
inline void pvShellUiFuzzWalkRibbon(PVUI::ToolEnvironment &environment, const QString &controls,
                                    bool loaded)
{
    const QList<WdRc::RibbonToolPage *> pages = environment.ribbonToolPages();
    if (!loaded) {
        pvShellUiFuzzCheck(pages.isEmpty());
        return;
    }
    QDomDocument document;
    QFile file(controls);
    pvShellUiFuzzCheck(file.open(QIODevice::ReadOnly | QIODevice::Text)
                       && document.setContent(&file, true));
    WdCs::ActionPool *pool = environment.globalActionPool();
    pvShellUiFuzzCheck(pool != nullptr);
    const PVUI::DefaultRibbonData *data = environment.globalDefaultRibbonData();
    pvShellUiFuzzCheck(data != nullptr && data->pages == pages);

    int index = 0;
    int withGroups = 0;
    for (QDomElement control =
                 document.documentElement().firstChildElement(QStringLiteral("Control"));
         !control.isNull(); control = control.nextSiblingElement(QStringLiteral("Control"))) {
        if (control.attribute(QStringLiteral("type")) != QLatin1String("WdUi::RibbonWidget"))
            continue;
        const QDomElement list = control.firstChildElement(QStringLiteral("Pages"));
        for (QDomElement element = list.firstChildElement(QStringLiteral("Page"));
             !element.isNull(); element = element.nextSiblingElement(QStringLiteral("Page"))) {
            QList<QDomElement> kept;
            int groups = 0;
            for (QDomElement group = element.firstChildElement(QStringLiteral("Group"));
                 !group.isNull(); group = group.nextSiblingElement(QStringLiteral("Group"))) {
                ++groups;
                if (pvShellUiFuzzGroupKept(group, pool))
                    kept.append(group);
            }
            if (groups != 0 && kept.isEmpty())
                continue; // dropped
            pvShellUiFuzzCheck(index < pages.size());
            WdRc::RibbonToolPage *page = pages.at(index++);
            pvShellUiFuzzCheck(page != nullptr && page->parent() == nullptr);
            pvShellUiFuzzCheck(page->objectName() == element.attribute(QStringLiteral("name")));
            pvShellUiFuzzCheck(page->title() == pvShellUiFuzzDisplayText(element));
            pvShellUiFuzzCheck(page->property("CuiVisible")
                               == QVariant(pvShellUiFuzzVisible(element)));
            pvShellUiFuzzCheck(page->isHidden());
            pvShellUiFuzzCheck(page->groupCount() == kept.size());
            pvShellUiFuzzCheck(page->group(kept.size()) == nullptr);
            QList<WdRc::RibbonToolGroup *> shown;
            for (int g = 0; g < kept.size(); ++g) {
                WdRc::RibbonToolGroup *group = page->group(g);
                pvShellUiFuzzCheckGroup(kept.at(g), group, environment, pool, *data);
                shown.append(group);
            }
            pvShellUiFuzzCheck(data->groups.value(page) == shown);
            if (!shown.isEmpty())
                ++withGroups;
        }
    }
    pvShellUiFuzzCheck(index == pages.size());
    pvShellUiFuzzCheck(data->groups.size() == withGroups);

    // The ribbon host: one title and one scroll area per page, in order; the scroll areas take
    // the pages with them when the host goes.
    PVUI::RibbonWidget ribbon(&environment);
    auto *combo = ribbon.findChild<QComboBox *>();
    auto *stack = ribbon.findChild<QStackedWidget *>();
    pvShellUiFuzzCheck(combo != nullptr && stack != nullptr);
    pvShellUiFuzzCheck(combo->count() == pages.size() && stack->count() == pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        pvShellUiFuzzCheck(combo->itemText(i) == pages.at(i)->title());
        const auto *scroll = qobject_cast<const PVUI::ScrollablePage *>(stack->widget(i));
        pvShellUiFuzzCheck(scroll != nullptr && scroll->widget() == pages.at(i));
    }
    for (int i = pages.size() - 1; i >= 0; --i) {
        combo->setCurrentIndex(i);
        pvShellUiFuzzCheck(stack->currentIndex() == i);
    }
    (void)ribbon.sizeHint();
}

/// Whether the file, read as the loaders read it, parses as a document whose root has that
/// name.
inline bool pvShellUiFuzzRootIs(const QString &path, const QString &tag)
{
    QFile file(path);
    QDomDocument document;
    return file.open(QIODevice::ReadOnly | QIODevice::Text) && document.setContent(&file, true)
           && document.documentElement().tagName() == tag;
}

inline void pvShellUiFuzzRun(int reader, const QByteArray &bytes)
{
    PvShellResources resources;
    pvShellUiFuzzCheck(resources.ok);
    const QString shipped = QCoreApplication::applicationDirPath()
                            + QStringLiteral("/../Resources/Settings/Default/");
    const QStringList files = pvShellUiFuzzFiles();
    for (int i = 0; i < files.size(); ++i) {
        QByteArray text = bytes;
        if (i != reader) {
            QFile file(shipped + files.at(i));
            pvShellUiFuzzCheck(file.open(QIODevice::ReadOnly));
            text = file.readAll();
        }
        pvShellUiFuzzCheck(
                resources.write(QStringLiteral("Settings/Default/") + files.at(i), text));
    }

    const auto path = [&](int i) {
        return resources.root() + QStringLiteral("/Settings/Default/") + files.at(i);
    };

    {
        PVUI::ToolEnvironment environment(resources.root());
        const bool loaded = environment.loadEnvironments(0, false);
        // The settings and controls files refuse the environment just when their roots are not
        // "Settings" and "Controls"; the other files cannot.
        pvShellUiFuzzCheck(loaded
                           == (pvShellUiFuzzRootIs(path(0), QStringLiteral("Settings"))
                               && pvShellUiFuzzRootIs(path(1), QStringLiteral("Controls"))));
        std::unique_ptr<QMenuBar> menuBar(environment.globalMenuBar());
        pvShellUiFuzzCheck(loaded == (menuBar != nullptr));

        const QList<QMenu *> menus = environment.globalMenu();
        for (const QMenu *menu : menus) {
            pvShellUiFuzzCheck(menu != nullptr);
            pvShellUiFuzzWalkMenu(menu, 0);
        }
        if (menuBar) {
            // The menu bar shows the global menus, in their order.
            const QList<QAction *> items = menuBar->actions();
            pvShellUiFuzzCheck(items.size() == menus.size());
            for (int i = 0; i < items.size(); ++i)
                pvShellUiFuzzCheck(items.at(i)->menu() == menus.at(i));
        }
        if (QMenu *recent = environment.recentFileMenu())
            pvShellUiFuzzWalkMenu(recent, 0);
        for (const QAction *item : environment.quickAccessActions())
            pvShellUiFuzzCheck(item != nullptr);
        pvShellUiFuzzWalkRibbon(environment, path(1), loaded);

        PVUI::Keyboard *keyboard = environment.keyboard();
        pvShellUiFuzzCheck(keyboard != nullptr);
        pvShellUiFuzzCheckKeyboard(*keyboard);
        menuBar.reset();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The keyboard file read by a table of its own: empty unless the file is a keyboard.
    PVUI::Keyboard keyboard(path(2));
    pvShellUiFuzzCheckKeyboard(keyboard);
    if (reader == 2 && !pvShellUiFuzzRootIs(path(2), QStringLiteral("Keyboard")))
        pvShellUiFuzzCheck(keyboard.hotkeys().isEmpty());
    // Editing the table keeps its answers.
    (void)keyboard.insert(QStringLiteral("Ctrl+F9"), QStringLiteral("ID_FUZZ"));
    pvShellUiFuzzCheck(keyboard.action(QStringLiteral("Ctrl+F9")) == QLatin1String("ID_FUZZ"));
    pvShellUiFuzzCheckKeyboard(keyboard);
}

inline int pvShellUiFuzz(const std::uint8_t *data, std::size_t size)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()) || size == 0
        || size > (1u << 20))
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), int(size - 1));
    pvShellUiFuzzRun(data[0] % 4, rest);
    return 0;
}
