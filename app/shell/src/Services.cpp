// The workbench's services object.
#include "Services.h"

#include "PVUIToolEnvironment.h"

#include "Settings.h"

namespace PVUI {

namespace {

QString &resourcesFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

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
    delete m_environment;
    m_environment = environment;
}

Services::Services(QObject *parent) : ServicesInterface(parent)
{
    setSettingsManager(new Settings);
    setEnvironment(new ToolEnvironment(resourcesFolderOverride()));
}

void Services::setResourcesFolder(const QString &folder)
{
    resourcesFolderOverride() = folder;
}

Services::~Services()
{
    setSettingsManager(nullptr);
    setEnvironment(nullptr);
}

} // namespace PVUI
