// The record of the running runtime system, its start-up and shut-down, and registry access.
#pragma once

#include "KtRxObject.h"

#include <cstdarg>

class KtRxDictionary;
class KtRxDictionaryImp;
class KtRxKernelServiceImp;
class KtRxDynamicLinkerImp;
class KtDbHostApplicationServices;

/// The five owned parts of the running system; one record between start-up and shut-down.
class PVRX_EXPORT KtRxModuleGlobal
{
public:
    KtRxModuleGlobal();
    ~KtRxModuleGlobal();
    KtRxModuleGlobal(const KtRxModuleGlobal &) = delete;
    KtRxModuleGlobal &operator=(const KtRxModuleGlobal &) = delete;

    /// Null before start-up and after shut-down.
    static KtRxModuleGlobal *GetInstance();
    /// Starts the system; fatal when it runs already, or after a shut-down (the root class is
    /// kept for the process, so the system starts once per process).
    static void Initialize();
    /// Shuts the system down: services, linker, then every class.
    static void Unitialize();
    /// Registers the built-in classes of this library and links them.
    static void rxInitialize();

    /// printf-style; a null format throws "Error abort!".
    [[noreturn]] static void moduleFatalError(const wchar_t *format, ...);
    /// Formats with args when given, else throws format itself.
    [[noreturn]] static void moduleFatalError(const wchar_t *format, va_list *args);
    /// "Rx module fatal error, code is %d".
    [[noreturn]] static void moduleFatalError(int code);

    KtRxDictionaryImp *m_pRegistry = nullptr;
    KtRxDictionaryImp *m_pClassDictionary = nullptr;
    KtRxDictionaryImp *m_pServiceDictionary = nullptr;
    KtRxKernelServiceImp *m_pKernelServices = nullptr;
    KtRxDynamicLinkerImp *m_pDynamicLinker = nullptr;

private:
    static KtRxModuleGlobal *sgRxGodule;
};

/// The root registry; null when the system is not running.
PVRX_EXPORT KtRxDictionary *ktrxSysRegistry();
/// Starts the runtime system (before any other library initialises).
PVRX_EXPORT void InitializeKtRxSystem();
/// Shuts it down (after the database library has shut down).
PVRX_EXPORT void UninitializeKtRxSystem();

/// The host application services; not owned, null until set.
extern PVRX_EXPORT KtDbHostApplicationServices *s_pServices;
/// Stores services (null clears them); eOk.
PVRX_EXPORT Tavo::ErrorStatus ktdbSetHostApplicationServices(KtDbHostApplicationServices *services);
