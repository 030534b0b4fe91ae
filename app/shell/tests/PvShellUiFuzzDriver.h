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
// answered back by the action it names. The keyboard file is read once more by a table of its
// own. Shared by the fuzz harness and the test that replays its seeds; a QApplication must
// exist. Aborts when a reader's answer breaks what it promises.

#include "PVUIKeyboard.h"
#include "PVUIToolBar.h"
#include "PVUIToolEnvironment.h"
#include "PvShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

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
        (void)environment.ribbonToolPages();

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
