// The exported getters of the internal interface layer's services.

#include "OrelInterfaceGetters.h"

#include "ITavoConfigDataManager.h"
#include "TavoDocContext.h"
#include "TavoGlobalVars.h"
#include "TavoGraphics.h"

#include "COrelInternalInterfaces.h"
#include "IOrelInternalServicesManager.h"

namespace {

// The registry's answer for id read as T; null for no registry. The registry hands each service
// out as a void pointer made from that same interface pointer.
template <typename T> T *orelLookup(IOrelInterfaces *registry, OrelInterfaceIID::OrelIID id)
{
    return registry ? static_cast<T *>(registry->getInterface(id)) : nullptr;
}

} // namespace

IOrelInterfaces *getOrelInterfaces()
{
    TavoGlobalVars *globals = tavoGetGlobalVars();
    return globals ? globals->internalInterfaces() : nullptr;
}

IOrelIOManager *getIOManagerInterface()
{
    return getIOManagerInterface(getOrelInterfaces());
}

IOrelIOManager *getIOManagerInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelIOManager>(registry, OrelInterfaceIID::kIOManager);
}

IOrelIOManager *getIOManagerInterface(ITavoBuildInCommandContext *)
{
    return getIOManagerInterface(getOrelInterfaces());
}

IOrelSysvarManager *getSysvarManager()
{
    return getSysvarManagerInterface(getOrelInterfaces());
}

IOrelSysvarManager *getSysvarManagerInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelSysvarManager>(registry, OrelInterfaceIID::kSysvarManager);
}

IOrelSysvarManager *getSysvarManagerInterface(ITavoBuildInCommandContext *)
{
    return getSysvarManagerInterface(getOrelInterfaces());
}

IOrelEntityManager *getEntityManagerInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelEntityManager>(registry, OrelInterfaceIID::kEntityManager);
}

IOrelEntityManager *getEntityManagerInterface(ITavoBuildInCommandContext *)
{
    return getEntityManagerInterface(getOrelInterfaces());
}

IOrelGUIManager *getGUIManagerInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelGUIManager>(registry, OrelInterfaceIID::kGUIManager);
}

IOrelGUIManager *getGUIManagerInterface(ITavoBuildInCommandContext *)
{
    return getGUIManagerInterface(getOrelInterfaces());
}

IOrelServicesManager *getServicesManagerInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelServicesManager>(registry, OrelInterfaceIID::kServicesManager);
}

IOrelServicesManager *getServicesManagerInterface(ITavoBuildInCommandContext *)
{
    return getServicesManagerInterface(getOrelInterfaces());
}

IOrelDocInternal *getDocInternalInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelDocInternal>(registry, OrelInterfaceIID::kDocInternal);
}

IOrelViewInternal *getViewInternalInterface()
{
    return getViewInternalInterface(getOrelInterfaces());
}

IOrelViewInternal *getViewInternalInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelViewInternal>(registry, OrelInterfaceIID::kViewInternal);
}

IOrelViewInternal *getViewInternalInterface(ITavoBuildInCommandContext *)
{
    return getViewInternalInterface(getOrelInterfaces());
}

IOrelMainInternal *getMainInternalInterface(IOrelInterfaces *registry)
{
    if (!registry)
        return nullptr;
    IOrelMainInternal *main =
            orelLookup<IOrelMainInternal>(registry, OrelInterfaceIID::kMainInternal);
    if (main)
        return main;
    IOrelInterfaces *processWide = getOrelInterfaces();
    if (registry == processWide)
        return nullptr;
    return orelLookup<IOrelMainInternal>(processWide, OrelInterfaceIID::kMainInternal);
}

IOrelMainInternal *getMainInternalInterface(ITavoBuildInCommandContext *)
{
    return getMainInternalInterface(getOrelInterfaces());
}

IOrelDCDrawSupportInternal *getOrelDCDrawSupportInternalInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelDCDrawSupportInternal>(registry,
                                                  OrelInterfaceIID::kDCDrawSupportInternal);
}

IOrelDCDrawSupportInternal *getOrelDCDrawSupportInternalInterface(ITavoBuildInCommandContext *)
{
    return getOrelDCDrawSupportInternalInterface(getOrelInterfaces());
}

IOrelGlobalVariablesInternal *getOrelGlobalVariablesInternal(IOrelInterfaces *registry)
{
    return orelLookup<IOrelGlobalVariablesInternal>(registry,
                                                    OrelInterfaceIID::kGlobalVariablesInternal);
}

IOrelGlobalVariablesInternal *getOrelGlobalVariablesInternal(ITavoBuildInCommandContext *)
{
    return getOrelGlobalVariablesInternal(getOrelInterfaces());
}

IOrelDocMgmtService *getOrelDocMgmtServiceInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelDocMgmtService>(registry, OrelInterfaceIID::kDocMgmtService);
}

IOrelDocMgmtService *getOrelDocMgmtServiceInterface(ITavoBuildInCommandContext *)
{
    return getOrelDocMgmtServiceInterface(getOrelInterfaces());
}

IOrelClipboardManagerSession *getOrelClipboardManagerSessionInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelClipboardManagerSession>(registry,
                                                    OrelInterfaceIID::kClipboardManagerSession);
}

IOrelClipboardEventInterface *getOrelClipboardEventInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelClipboardEventInterface>(registry,
                                                    OrelInterfaceIID::kClipboardEventInterface);
}

IOrelFontManager *getOrelFontManagerInterface(IOrelInterfaces *registry)
{
    return orelLookup<IOrelFontManager>(registry, OrelInterfaceIID::kFontManager);
}

IOrelFontManager *getOrelFontManagerInterface(ITavoBuildInCommandContext *)
{
    return getOrelFontManagerInterface(getOrelInterfaces());
}

ITavoConfigDataManager *getConfigDataManager()
{
    return orelLookup<ITavoConfigDataManager>(getOrelInterfaces(),
                                              OrelInterfaceIID::kConfigDataManager);
}

IOrelTransformer *getOrelTransfomer()
{
    return orelLookup<IOrelTransformer>(getOrelInterfaces(), OrelInterfaceIID::kTransformer);
}

IOrelEditor *getOrelEditor()
{
    return orelLookup<IOrelEditor>(getOrelInterfaces(), OrelInterfaceIID::kEditor);
}

void setOrelEntityManagerInterface(IOrelInterfaces *registry, IOrelEntityManager *manager)
{
    if (!registry)
        return;
    if (IOrelInternalServicesManager *services = registry->internalServiceManager())
        services->setOrelEntityManager(manager);
}

void setOrelEntityManagerInterface(IOrelEntityManager *manager)
{
    setOrelEntityManagerInterface(getOrelInterfaces(), manager);
}

int getRegCurrentProfileRoot(wchar_t *buffer, int length)
{
    ITavoConfigDataManager *manager = getConfigDataManager();
    return manager ? int(manager->getRegCurrentProfileRoot(buffer, length)) : 0;
}

TavoViewport *GetActiveVp()
{
    TavoGraphics *graphics = GetActiveGraphics();
    return graphics ? graphics->activeTavoViewport() : nullptr;
}
