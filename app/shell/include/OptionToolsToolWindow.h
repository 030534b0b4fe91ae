// The tool window of the option tools under the command line.
#pragma once

#include <QPointer>

#include "ToolBarToolWindow.h"

namespace PVUI {

class LayoutSwitchCombo;
class LayoutSwitchCtrl;
class ServicesInterface;
class StatusBarButton;

/// A bar 20 pixels high at the bottom: the layout combo box and the grid, object snap and
/// lineweight buttons. Registers the status-bar commands the buttons send while it lives.
class OptionToolsToolWindow : public ToolBarToolWindow
{
    Q_OBJECT
public:
    explicit OptionToolsToolWindow(Workbench *workbench);
    ~OptionToolsToolWindow() override;

    LayoutSwitchCombo *layoutCombo() const { return m_combo; }

    LayoutSwitchCtrl *layoutSwitchCtrl() const;

    /// The grid, object snap and lineweight buttons, in that order.
    QList<StatusBarButton *> statusBarButtons() const { return m_buttons; }

private:
    LayoutSwitchCombo *m_combo = nullptr;
    QPointer<LayoutSwitchCtrl> m_switchCtrl;
    QPointer<ServicesInterface> m_services;
    QList<StatusBarButton *> m_buttons;
};

} // namespace PVUI
