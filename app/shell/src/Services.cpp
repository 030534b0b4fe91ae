// The workbench's services object.
#include "Services.h"

#include "PvEnvironmentHooks.h"

#include "Settings.h"

namespace PVUI {

ServicesInterface::ServicesInterface(QObject *parent) : QObject(parent) {}

ServicesInterface::~ServicesInterface()
{
    setSettingsManager(nullptr);
    setEnvironment(nullptr);
}

void ServicesInterface::setSettingsManager(SettingsInterface *settings)
{
    if (settings == m_settingsManager)
        return;
    delete m_settingsManager;
    m_settingsManager = settings;
}

void ServicesInterface::setEnvironment(EnvironmentInterface *environment)
{
    if (environment == m_environment)
        return;
    if (m_environment && environmentHooks().destroy)
        environmentHooks().destroy(m_environment);
    m_environment = environment;
}

Services::Services(QObject *parent) : ServicesInterface(parent)
{
    setSettingsManager(new Settings);
    const auto &hooks = environmentHooks();
    if (hooks.create)
        setEnvironment(hooks.create());
}

Services::~Services()
{
    setSettingsManager(nullptr);
    setEnvironment(nullptr);
}

} // namespace PVUI
