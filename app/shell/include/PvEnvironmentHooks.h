// What the workbench asks of the user-interface environment, connected where the environment is
// built.
#pragma once

#include <QList>

#include <functional>

class QMenu;
class QMenuBar;

namespace PVUI {

class EnvironmentInterface;

/// The environment's operations that the workbench and its services object call: making,
/// destroying and loading the environment and taking its menus. The start-up connects them to
/// the environment of the description files; each one left unset answers null or nothing, so a
/// workbench without them has an empty menu bar.
struct EnvironmentHooks
{
    std::function<EnvironmentInterface *()> create;
    std::function<void(EnvironmentInterface *)> destroy;
    /// Loads the description of environment folder number 0.
    std::function<void(EnvironmentInterface *)> load;
    /// The global menu bar (owned by the caller from then on), or null.
    std::function<QMenuBar *(EnvironmentInterface *)> globalMenuBar;
    /// The top-level menus of the global menu bar, in order.
    std::function<QList<QMenu *>(EnvironmentInterface *)> globalMenu;
    /// The submenu listing the recent files, or null.
    std::function<QMenu *(EnvironmentInterface *)> recentFileMenu;
};

/// The process's one set of hooks.
EnvironmentHooks &environmentHooks();

} // namespace PVUI
