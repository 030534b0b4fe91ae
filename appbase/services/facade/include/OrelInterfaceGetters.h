// The exported functions through which modules reach the services of the internal interface
// layer: the process-wide registry and one getter per service.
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
class IOrelInterfaces;
class IOrelIOManager;
class IOrelMainInternal;
class IOrelServicesManager;
class IOrelSysvarManager;
class IOrelTransformer;
class IOrelViewInternal;
class ITavoBuildInCommandContext;
class ITavoConfigDataManager;
class TavoViewport;

// Every getter answers null when the registry it would ask does not exist or has no service
// under its number. The forms without arguments and those that take a command context ask the
// process-wide registry (the context is not consulted); those that take a registry ask that one.
// The services belong to the application: callers never free them.

/// The registry held by the context manager's global variables; null before the application
/// contexts are set up and after they are torn down.
PVAPPBASE_EXPORT IOrelInterfaces *getOrelInterfaces();

PVAPPBASE_EXPORT IOrelIOManager *getIOManagerInterface();
PVAPPBASE_EXPORT IOrelIOManager *getIOManagerInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelIOManager *getIOManagerInterface(ITavoBuildInCommandContext *context);

PVAPPBASE_EXPORT IOrelSysvarManager *getSysvarManager();
PVAPPBASE_EXPORT IOrelSysvarManager *getSysvarManagerInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelSysvarManager *getSysvarManagerInterface(ITavoBuildInCommandContext *context);

PVAPPBASE_EXPORT IOrelEntityManager *getEntityManagerInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelEntityManager *getEntityManagerInterface(ITavoBuildInCommandContext *context);

PVAPPBASE_EXPORT IOrelGUIManager *getGUIManagerInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelGUIManager *getGUIManagerInterface(ITavoBuildInCommandContext *context);

PVAPPBASE_EXPORT IOrelServicesManager *getServicesManagerInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelServicesManager *
getServicesManagerInterface(ITavoBuildInCommandContext *context);

PVAPPBASE_EXPORT IOrelDocInternal *getDocInternalInterface(IOrelInterfaces *registry);

PVAPPBASE_EXPORT IOrelViewInternal *getViewInternalInterface();
PVAPPBASE_EXPORT IOrelViewInternal *getViewInternalInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelViewInternal *getViewInternalInterface(ITavoBuildInCommandContext *context);

/// Null for no registry. When registry answers null and is not the process-wide registry, the
/// process-wide registry's main service.
PVAPPBASE_EXPORT IOrelMainInternal *getMainInternalInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelMainInternal *getMainInternalInterface(ITavoBuildInCommandContext *context);

PVAPPBASE_EXPORT IOrelDCDrawSupportInternal *
getOrelDCDrawSupportInternalInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelDCDrawSupportInternal *
getOrelDCDrawSupportInternalInterface(ITavoBuildInCommandContext *context);

PVAPPBASE_EXPORT IOrelGlobalVariablesInternal *
getOrelGlobalVariablesInternal(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelGlobalVariablesInternal *
getOrelGlobalVariablesInternal(ITavoBuildInCommandContext *context);

PVAPPBASE_EXPORT IOrelDocMgmtService *getOrelDocMgmtServiceInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelDocMgmtService *
getOrelDocMgmtServiceInterface(ITavoBuildInCommandContext *context);

/// A new clipboard session on every call.
PVAPPBASE_EXPORT IOrelClipboardManagerSession *
getOrelClipboardManagerSessionInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelClipboardEventInterface *
getOrelClipboardEventInterface(IOrelInterfaces *registry);

/// Always null: nothing registers a font manager.
PVAPPBASE_EXPORT IOrelFontManager *getOrelFontManagerInterface(IOrelInterfaces *registry);
PVAPPBASE_EXPORT IOrelFontManager *getOrelFontManagerInterface(ITavoBuildInCommandContext *context);

PVAPPBASE_EXPORT ITavoConfigDataManager *getConfigDataManager();
PVAPPBASE_EXPORT IOrelTransformer *getOrelTransfomer();
PVAPPBASE_EXPORT IOrelEditor *getOrelEditor();

/// Registers manager with the services manager behind registry (see setOrelEntityManager);
/// nothing without a registry or when it holds no services manager.
PVAPPBASE_EXPORT void setOrelEntityManagerInterface(IOrelInterfaces *registry,
                                                    IOrelEntityManager *manager);
/// The same on the process-wide registry.
PVAPPBASE_EXPORT void setOrelEntityManagerInterface(IOrelEntityManager *manager);

/// Writes the configuration-store root of the current profile into buffer (length characters)
/// through the configuration-data manager and answers its result; 0 without that manager.
PVAPPBASE_EXPORT int getRegCurrentProfileRoot(wchar_t *buffer, int length);

/// The active viewport of the active document's graphics, or null without an active document.
PVAPPBASE_EXPORT TavoViewport *GetActiveVp();
