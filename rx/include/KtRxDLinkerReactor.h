// The base of objects the dynamic linker tells about module loading and unloading.
#pragma once

#include "KtRxObject.h"

/// Every notice carries the path under which the module was loaded; the base does nothing.
class PVRX_EXPORT KtRxDLinkerReactor : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtRxDLinkerReactor)

    virtual void rxAppWillBeLoaded(const wchar_t *moduleName);
    virtual void rxAppLoaded(const wchar_t *moduleName);
    virtual void rxAppLoadAborted(const wchar_t *moduleName);
    virtual void rxAppWillBeUnloaded(const wchar_t *moduleName);
    virtual void rxAppUnloaded(const wchar_t *moduleName);
    virtual void rxAppUnloadAborted(const wchar_t *moduleName);
};
