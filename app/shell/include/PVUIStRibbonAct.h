// One ordinary ribbon button as the ribbon-page reader described it.
#pragma once

class QAction;
class QMenu;

namespace PVUI {

/// The drop-down menu (null when the button has none) and the action copy of one button; both
/// belong to the ribbon group that shows them.
struct StRibbonAct
{
    QMenu *menu = nullptr;
    QAction *action = nullptr;
};

} // namespace PVUI
