// Defaults of the host services interface and of the internal services' bases.
#include "KtDbHostApplicationServices.h"

#include "TavoInternalServices.h"

KtDbHostApplicationServices::~KtDbHostApplicationServices() = default;

Tavo::ErrorStatus KtDbHostApplicationServices::displayString(const wchar_t *, int)
{
    return Tavo::eOk;
}

const wchar_t *KtDbHostApplicationServices::getRegistryProductRootKey()
{
    return L"";
}

unsigned int KtDbHostApplicationServices::getRegistryProductLCID()
{
    return 0;
}

TavoInternalServices *KtDbHostApplicationServices::tavoInternalServices()
{
    return nullptr;
}

bool KtDbHostApplicationServices::isURL(const wchar_t *) const
{
    return false;
}

Tavo::ErrorStatus KtDbHostApplicationServices::getRemoteFile(const wchar_t *, wchar_t *, bool) const
{
    return Tavo::eNotApplicable;
}

ITavoCrashRecorder::~ITavoCrashRecorder() = default;

TavoInternalServices::~TavoInternalServices() = default;
