// The interface registry: one services-manager getter per number.

#include "COrelInternalInterfaces.h"

#include "IOrelInternalServicesManager.h"

COrelInternalInterfaces::COrelInternalInterfaces(IOrelInternalServicesManager *manager)
    : m_pManager(manager)
{}

void *COrelInternalInterfaces::getInterface(OrelInterfaceIID::OrelIID id)
{
    IOrelInternalServicesManager *manager = m_pManager;
    if (!manager)
        return nullptr;
    using namespace OrelInterfaceIID;
    switch (id) {
    case kIOManager:
        return manager->getOrelIOManager();
    case kSysvarManager:
        return manager->getOrelSysvarManager();
    case kEntityManager:
        return manager->getOrelEntityManager();
    case kGUIManager:
        return manager->getOrelGUIManager();
    case kServicesManager:
        return manager->getOrelServicesManager();
    case kDocInternal:
        return manager->getOrelDocInternal();
    case kViewInternal:
        return manager->getOrelViewInternal();
    case kMainInternal:
        return manager->getOrelMainInternal();
    case kDCDrawSupportInternal:
        return manager->getOrelDCDrawSupportInternal();
    case kGlobalVariablesInternal:
        return manager->getOrelGlobalVariablesInternal();
    case kDocMgmtService:
        return manager->getOrelDocMgmtService();
    case kClipboardManagerSession:
        return manager->getOrelClipboardManagerSession();
    case kClipboardEventInterface:
        return manager->getOrelClipboardEventInterface();
    case kFontManager:
        return manager->getOrelFontManager();
    case kConfigDataManager:
        return manager->getITavoConfigDataMamager();
    case kTransformer:
        return manager->getOrelTransformer();
    case kEditor:
        return manager->getOrelEditor();
    }
    return nullptr;
}

IOrelInternalServicesManager *COrelInternalInterfaces::internalServiceManager()
{
    return m_pManager;
}

void COrelInternalInterfaces::deactivate()
{
    m_pManager = nullptr;
}
