// The workbench's services: its settings and its user-interface environment.
#pragma once

#include <QObject>

class CTavoCmdLinePalette;

namespace PVUI {

class EnvironmentInterface;
class LayoutSwitchCtrlInterface;
class SettingsInterface;

/// Carries the settings object and the environment (both owned) and the command-line palette
/// and layout switch control (not owned).
class ServicesInterface : public QObject
{
    Q_OBJECT
public:
    explicit ServicesInterface(QObject *parent = nullptr);
    ~ServicesInterface() override;

    SettingsInterface *settingsManager() const { return m_settingsManager; }

    /// Destroys the old settings object and keeps settings.
    void setSettingsManager(SettingsInterface *settings);

    EnvironmentInterface *environment() const { return m_environment; }

    /// Destroys the old environment and keeps environment.
    void setEnvironment(EnvironmentInterface *environment);

    CTavoCmdLinePalette *commandLinePalette() const { return m_commandLinePalette; }

    void setCommandLinePalette(CTavoCmdLinePalette *palette) { m_commandLinePalette = palette; }

    LayoutSwitchCtrlInterface *layoutSwitchCtrl() const { return m_layoutSwitchCtrl; }

    void setLayoutSwitchCtrl(LayoutSwitchCtrlInterface *control) { m_layoutSwitchCtrl = control; }

private:
    SettingsInterface *m_settingsManager = nullptr;
    EnvironmentInterface *m_environment = nullptr;
    CTavoCmdLinePalette *m_commandLinePalette = nullptr;
    LayoutSwitchCtrlInterface *m_layoutSwitchCtrl = nullptr;
};

} // namespace PVUI
