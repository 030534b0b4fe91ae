// Start-up and shut-down of the runtime system and access to its registry.
#include "KtRxModuleGlobal.h"

#include "KtRxClassImp.h"
#include "KtRxDLinkerReactor.h"
#include "KtRxDictionaryImp.h"
#include "KtRxDynLoadModuleProxy.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxLinkedList.h"
#include "KtRxMap.h"
#include "KtRxPEClassMap.h"
#include "KtRxService.h"
#include "PvRxFatalText.h"

#include <vector>

KtRxModuleGlobal *KtRxModuleGlobal::sgRxGodule = nullptr;
KtDbHostApplicationServices *s_pServices = nullptr;

KtRxModuleGlobal::KtRxModuleGlobal() = default;

// The parts are destroyed by Unitialize in their own order; the record only holds them.
KtRxModuleGlobal::~KtRxModuleGlobal() = default;

KtRxModuleGlobal *KtRxModuleGlobal::GetInstance()
{
    return sgRxGodule;
}

KtRxDictionary *ktrxSysRegistry()
{
    KtRxModuleGlobal *global = KtRxModuleGlobal::GetInstance();
    return global ? global->m_pRegistry : nullptr;
}

Tavo::ErrorStatus ktdbSetHostApplicationServices(KtDbHostApplicationServices *services)
{
    s_pServices = services;
    return Tavo::eOk;
}

void InitializeKtRxSystem()
{
    KtRxModuleGlobal::Initialize();
}

void UninitializeKtRxSystem()
{
    KtRxModuleGlobal::Unitialize();
}

void KtRxModuleGlobal::rxInitialize()
{
    InitRxRootObject();
    KtRxClass::rxInit();
    KtRxClassImp::rxInit();
    KtRxString::rxInit();
    KtRxDictionary::rxInit();
    KtRxDictionaryImp::rxInit();
    KtRxIterator::rxInit();
    KtRxDictionaryIterator::rxInit();
    KtRxDictionaryImpIterator::rxInit();
    KtRxService::rxInit();
    KtRxKernel::rxInit();
    KtRxKernelServiceImp::rxInit();
    KtRxDynLoadModuleProxy::rxInit();
    KtRxDynamicLinker::rxInit();
    KtRxDynamicLinkerImp::rxInit();
    KtRxDLinkerReactor::rxInit();
    KtRxIterable::rxInit();
    KtRxGenericCollection::rxInit();
    KtRxLinkedList::rxInit();
    KtRxLinkedListIterator::rxInit();
    KtRxGenericMap::rxInit();
    KtRxGenericMapIterator::rxInit();
    KtRxMap::rxInit();
    KtRxMapIterator::rxInit();
    KtRxPEClassMap::rxInit();
    KtRxPEClassMapIterator::rxInit();
    ktrxBuildClassHierarchy();
}

void KtRxModuleGlobal::Initialize()
{
    if (sgRxGodule)
        moduleFatalError(PvRxFatalText::kSystemStartedTwice);
    KtRxModuleGlobal *global = new KtRxModuleGlobal;
    sgRxGodule = global;

    global->m_pRegistry = KtRxDictionaryImp::createDictionary(0, false, false, false, nullptr);
    global->m_pClassDictionary =
            KtRxDictionaryImp::createDictionary(256, false, true, true, nullptr);
    global->m_pRegistry->atPut(L"ClassDictionary", global->m_pClassDictionary);

    rxInitialize();

    global->m_pDynamicLinker = new KtRxDynamicLinkerImp;
    global->m_pRegistry->atPut(L"DynamicLinker", global->m_pDynamicLinker);

    global->m_pServiceDictionary =
            KtRxDictionaryImp::createDictionary(0, false, false, false, KtRxService::desc());
    global->m_pRegistry->atPut(L"ServiceDictionary", global->m_pServiceDictionary);

    global->m_pKernelServices = new KtRxKernelServiceImp;
    (void)global->m_pDynamicLinker->registerService(L"KernelServices", global->m_pKernelServices);
}

void KtRxModuleGlobal::Unitialize()
{
    KtRxModuleGlobal *global = sgRxGodule;
    if (!global)
        return;
    KtRxDictionaryImp *services = global->m_pServiceDictionary;
    KtRxObject *registeredKernel = services ? services->at(L"KernelServices") : nullptr;

    if (services) {
        // Every registered service goes with the dictionary, the kernel services among them.
        services->clear(true);
        delete services;
        global->m_pServiceDictionary = nullptr;
    }
    if (global->m_pKernelServices != registeredKernel)
        delete global->m_pKernelServices;
    global->m_pKernelServices = nullptr;

    delete global->m_pDynamicLinker;
    global->m_pDynamicLinker = nullptr;

    KtRxClassImp::destroyDoomedRxClasses(true);

    if (KtRxDictionaryImp *classes = global->m_pClassDictionary) {
        KtRxDictionaryIterator *it = classes->newIterator(KtRx::kDictSorted);
        for (; !it->done(); it->next()) {
            if (KtRxClass::cast(it->object()))
                deleteKtRxClass(static_cast<KtRxClass *>(it->object()));
        }
        delete it;
        KtRxClassImp::destroyDoomedRxClasses(false);
    }

    delete global->m_pClassDictionary;
    global->m_pClassDictionary = nullptr;
    delete global->m_pRegistry;
    global->m_pRegistry = nullptr;
    sgRxGodule = nullptr;
    delete global;
}
