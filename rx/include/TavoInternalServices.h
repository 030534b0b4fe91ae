// The application's internal services as the runtime system sees them; the application
// implements them.
#pragma once

#include "PvRxExport.h"
#include "TavoErrorStatus.h"

class KtRxDynLoadModuleProxy;

/// Records events of the application for crash reports.
class PVRX_EXPORT ITavoCrashRecorder
{
public:
    virtual ~ITavoCrashRecorder();
    /// Records one event line; file may be null.
    virtual void recordEvent(const wchar_t *text, Tavo::ErrorStatus status, const char *file,
                             int line) = 0;
};

/// Only the operations the runtime system uses, in the interface's order; the application's
/// layer completes the interface.
class PVRX_EXPORT TavoInternalServices
{
public:
    virtual ~TavoInternalServices();
    /// Asked when a module that is not MDI aware accepted its initialisation; false refuses it.
    virtual bool handleNoMDIAwareAppLoad() = 0;
    /// Told when the last module that is not MDI aware has been unloaded.
    virtual void allNoMDIAwareAppUnloaded() = 0;
    /// The record stored last with setCurrentLoadingModule; null before the first store.
    virtual KtRxDynLoadModuleProxy *getCurrentLoadingModule() = 0;
    /// Stores record (null allowed) and returns the one stored before.
    virtual KtRxDynLoadModuleProxy *setCurrentLoadingModule(KtRxDynLoadModuleProxy *record) = 0;
    virtual ITavoCrashRecorder *crashReporter() = 0;
};
