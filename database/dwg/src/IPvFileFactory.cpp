// The file factory service.
#include "IPvFileFactory.h"

#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvDiskFile.h"
#include "PvUnixFile.h"

// Keeps one file factory in the service dictionary of the system registry and lends it out from
// there. initialize puts it in, pvFileFactory looks it up afresh on each call, and uninitialize
// takes it out and deletes it, so callers borrow the pointer and never free it. A file made by
// create is handed over already open and goes back through destory.
KTRX_DEFINE_CLASS(IPvFileFactory, KtRxService, L"IPvFileFactory", L"AcRxService", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(PvUnixFileFactory, IPvFileFactory, L"PvUnixFileFactory", L"IPvFileFactory", 0, 0,
                  0, nullptr, nullptr, nullptr)

namespace {

const wchar_t kServiceName[] = L"FileFactoryService";

KtRxDictionary *serviceDictionary()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    return registry ? KtRxDictionary::cast(registry->at(L"ServiceDictionary")) : nullptr;
}

} // namespace

IPvFileFactory::IPvFileFactory() = default;

IPvFileFactory::~IPvFileFactory() = default;

PvUnixFileFactory::PvUnixFileFactory() = default;

PvUnixFileFactory::~PvUnixFileFactory() = default;

int PvUnixFileFactory::create(IPvFile *&file, const wchar_t *name, int createMode,
                              std::uint32_t accessMode, std::uint32_t shareMode, int usageHint)
{
    file = nullptr;
    IPvFile *made = nullptr;
    if (usageHint == 1)
        made = new PvUnixFile<KtDbMemoryBlockBuffer>(name);
    else
        made = new PvDiskFile(name);
    // The name is parsed first, so a bad name ends with its own status before create touches the
    // disk.
    int status = made->parseFileName();
    if (status == 0)
        status = made->create(createMode, accessMode, shareMode);
    if (status != 0) {
        delete made;
        return status;
    }
    // Status 0 alone is not enough: a file that is not open is deleted and answered with 6.
    if (!made->isOpened()) {
        delete made;
        return 6;
    }
    file = made;
    return 0;
}

void PvUnixFileFactory::destory(IPvFile *&file)
{
    delete file;
    file = nullptr;
}

IPvFileFactory *pvFileFactory()
{
    KtRxDictionary *services = serviceDictionary();
    return services ? IPvFileFactory::cast(services->at(kServiceName)) : nullptr;
}

void PvUnixFileFactory::initialize()
{
    KtRxDictionary *services = serviceDictionary();
    // A second call keeps the factory already registered.
    if (!services || services->at(kServiceName))
        return;
    // Base class first, then the derived one, then the hierarchy, which the cast in pvFileFactory
    // relies on.
    IPvFileFactory::rxInit();
    PvUnixFileFactory::rxInit();
    ktrxBuildClassHierarchy();
    services->atPut(kServiceName, new PvUnixFileFactory);
}

void PvUnixFileFactory::uninitialize()
{
    KtRxDictionary *services = serviceDictionary();
    if (!services)
        return;
    delete services->remove(kServiceName);
}
