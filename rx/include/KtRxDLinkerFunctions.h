// Free functions through which a plug-in reaches the dynamic linker. Each finds
// "DynamicLinker" in the system registry; without it they answer false, null or 0.
#pragma once

#include "KtArray.h"
#include "KtRxService.h"
#include "TavoAppInfo.h"

PVRX_EXPORT bool ktrxLoadModule(const wchar_t *fileName, bool printMessages, bool asCommand);
/// Loads a registered application (load reason 8); registered applications are not stored on
/// this platform, so this fails.
PVRX_EXPORT bool ktrxLoadApp(const wchar_t *appName, bool printMessages);
PVRX_EXPORT bool ktrxUnloadModule(const wchar_t *fileName, bool asCommand);
PVRX_EXPORT bool ktrxUnloadApp(const wchar_t *appName, bool asCommand);
/// A new array of new 1024-character buffers holding each loaded module's file name with
/// extension and without folder, in dictionary order. The caller frees the buffers with
/// _pvFree and deletes the array.
PVRX_EXPORT KtArray<wchar_t *> *ktrxLoadedApps();
PVRX_EXPORT bool ktrxAppIsLoaded(const wchar_t *fileName);
PVRX_EXPORT const wchar_t *ktrxProductKey();
/// An empty, non-null string.
PVRX_EXPORT const wchar_t *ktrxVuzoduDEDRegistryKey();
PVRX_EXPORT unsigned int ktrxProductLCID();
/// 1 for a null or empty name, 9 when the record cannot be written, else 0.
PVRX_EXPORT int ktrxRegisterApp(TavoApp::LoadReasons reasons, const wchar_t *appName, bool flag);
/// 1 for a null or empty name; 0 or 3 as the registry answers; 9 otherwise.
PVRX_EXPORT int ktrxUnregisterApp(const wchar_t *appName, bool flag);
PVRX_EXPORT void *ktrxGetServiceSymbolAddr(const wchar_t *serviceName, const char *symbol);
/// A new service registered under the name for the current module. When nothing is registered
/// (no name, no linker) the caller owns the returned service.
PVRX_EXPORT KtRxService *ktrxRegisterService(const wchar_t *serviceName);
PVRX_EXPORT bool ktrxServiceIsRegistered(const wchar_t *serviceName);
PVRX_EXPORT bool ktrxLockApplication(void *appId);
PVRX_EXPORT bool ktrxUnlockApplication(void *appId);
PVRX_EXPORT bool ktrxApplicationIsLocked(const wchar_t *fileName);
PVRX_EXPORT bool ktrxIsAppMDIAware(const wchar_t *fileName);
PVRX_EXPORT bool ktrxRegisterAppMDIAware(void *appId);
PVRX_EXPORT bool ktrxRegisterAppNotMDIAware(void *appId);
