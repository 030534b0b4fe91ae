// The services manager behind the interface registry of the internal interface layer.
#pragma once

#include "PvAppBaseExport.h"

class CDocSelectionSetManager;
class IOrelClipboardEventInterface;
class IOrelClipboardManagerSession;
class IOrelDCDrawSupportInternal;
class IOrelDocInternal;
class IOrelDocMgmtService;
class IOrelEditor;
class IOrelEntityManager;
class IOrelFontManager;
class IOrelGlobalVariablesInternal;
class IOrelGUIManager;
class IOrelIOManager;
class IOrelMainInternal;
class IOrelServicesManager;
class IOrelSysvarManager;
class IOrelTransformer;
class IOrelViewInternal;
class ITavoConfigDataManager;

/// Creates and owns the services of the layer and hands each out through its getter. Every
/// getter but getOrelClipboardManagerSession answers the stored pointer, null included.
class PVAPPBASE_EXPORT IOrelInternalServicesManager
{
public:
    virtual IOrelServicesManager *getOrelServicesManager() const = 0;
    virtual IOrelSysvarManager *getOrelSysvarManager() const = 0;
    virtual IOrelIOManager *getOrelIOManager() const = 0;
    virtual IOrelEntityManager *getOrelEntityManager() const = 0;
    /// Null once Deinitialize has run.
    virtual IOrelDCDrawSupportInternal *getOrelDCDrawSupportInternal() const = 0;
    virtual IOrelDocMgmtService *getOrelDocMgmtService() const = 0;
    /// Always null: nothing registers a font manager.
    virtual IOrelFontManager *getOrelFontManager() const = 0;
    virtual IOrelGUIManager *getOrelGUIManager() const = 0;
    virtual CDocSelectionSetManager *getOrelDocSelectionSetManager() const = 0;
    virtual IOrelDocInternal *getOrelDocInternal() const = 0;
    virtual IOrelMainInternal *getOrelMainInternal() const = 0;
    virtual IOrelViewInternal *getOrelViewInternal() const = 0;
    /// Stores manager when it is null or none is stored yet: a second registration leaves the
    /// first in place, null clears it. The manager is not owned.
    virtual void setOrelEntityManager(IOrelEntityManager *manager) = 0;
    /// A new session on every call, owned by the services manager until it is destroyed.
    virtual IOrelClipboardManagerSession *getOrelClipboardManagerSession() = 0;
    virtual IOrelClipboardEventInterface *getOrelClipboardEventInterface() const = 0;
    virtual ITavoConfigDataManager *getITavoConfigDataMamager() const = 0;
    virtual IOrelGlobalVariablesInternal *getOrelGlobalVariablesInternal() const = 0;
    virtual IOrelTransformer *getOrelTransformer() const = 0;
    virtual IOrelEditor *getOrelEditor() const = 0;
    virtual ~IOrelInternalServicesManager();
};
