// A command registered by a plug-in module.
#pragma once

#include "KtRxObject.h"
#include "PvAppBaseExport.h"

class KtEdUIContext;
class KtRxDynLoadModuleProxy;

/// Function that runs a registered command.
typedef void (*KtRxFunctionPtr)();

/// An abstract registered command: its names, flag word, function and the module that
/// registered it.
class PVAPPBASE_EXPORT KtEdCommand : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtEdCommand)
public:
    ~KtEdCommand() override;

    /// Sets (true) or clears the undefined flag (0x200); the new flag word.
    virtual int commandUndef(bool undefined) = 0;
    virtual int commandFlags() const = 0;
    virtual KtRxFunctionPtr functionAddr() const = 0;
    virtual void functionAddr(KtRxFunctionPtr function) = 0;
    /// The loaded module that registered the command; not owned, may be null.
    virtual KtRxDynLoadModuleProxy *commandApp() const = 0;
    virtual KtEdUIContext *UIContext() const = 0;
    virtual int functionCode() const = 0;
    virtual void functionCode(int code) = 0;
    virtual const wchar_t *globalName() const = 0;
    virtual const wchar_t *localName() const = 0;
    virtual void *resourceHandle() const = 0;
};
