// The menu bar the main windows show, taken from the user-interface description.
#pragma once

class QMenuBar;

namespace PVUI {

class EnvironmentInterface;

/// The environment's menu bar, named "global menu"; when the description gave none (or there
/// is no environment) traces "menu creation failed!" and makes an empty one. The caller owns
/// the result.
QMenuBar *globalMenuBarOrEmpty(EnvironmentInterface *environment);

} // namespace PVUI
