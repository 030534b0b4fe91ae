#include "TavoCmdDemandLoader.h"

#include "KtArray.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoAppInfo.h"
#include "TavoCmdLifecycleService.h"
#include "TavoCommandStore.h"
#include "TavoDynModuleManager.h"
#include "TavoRegisterKrxStack.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoUserInteraction.h"

#include <cwchar>

namespace {

// The map's bucket count at construction.
constexpr std::size_t kDemandLoadBuckets = 193;
// DEMANDLOAD: load the defining module when its command is invoked.
constexpr short kDemandLoadOnCommand = 2;

// The store's key: each character by its simple Unicode mapping whatever the user's locale, so
// that a recorded name meets the name the dispatch and the store upper-case.
std::wstring demandLoadUpper(const wchar_t *name)
{
    return TavoCommandStoreImpl::_MakeKeyUpperCase(name);
}

// Whether DEMANDLOAD forbids loading a module on command invocation. An unreadable variable
// forbids nothing.
bool demandLoadRefused()
{
    const PvSysvarLink *row = tavoFindSysvarData(L"DEMANDLOAD");
    if (!row)
        return false;
    resbuf value{};
    value.restype = RTSHORT;
    if (tavoGetSysvar(row, &value, true) != RTNORM)
        return false;
    return (value.resval.rint & kDemandLoadOnCommand) == 0;
}

// The text after the path's last dot, when that dot lies in its last component.
std::wstring demandLoadExtension(const wchar_t *path)
{
    const wchar_t *dot = nullptr;
    for (const wchar_t *c = path; *c; ++c) {
        if (*c == L'.')
            dot = c;
        else if (*c == L'/' || *c == L'\\')
            dot = nullptr;
    }
    return dot ? demandLoadUpper(dot + 1) : std::wstring();
}

} // namespace

std::size_t _TavoCmdNameHashOpr::operator()(const std::wstring &name) const
{
    return CStringHashOp()(name);
}

TavoCmdDemandLoader::TavoCmdDemandLoader() : m_cmdModules(kDemandLoadBuckets)
{
    m_cmdModules.max_load_factor(1.0f);
}

TavoCmdDemandLoader::~TavoCmdDemandLoader() = default;

bool TavoCmdDemandLoader::preRegisterDemandLoadInfo(const wchar_t *cmdName,
                                                    const wchar_t *modulePath)
{
    if (!cmdName || !*cmdName || !modulePath || !*modulePath)
        return false;
    m_cmdModules[demandLoadUpper(cmdName)] = modulePath;
    return true;
}

const wchar_t *TavoCmdDemandLoader::demandLoadModule(const wchar_t *cmdName) const
{
    if (!cmdName || !*cmdName)
        return nullptr;
    const auto found = m_cmdModules.find(demandLoadUpper(cmdName));
    return found == m_cmdModules.end() ? nullptr : found->second.c_str();
}

TavoCmdLifecycleService *TavoCmdDemandLoader::lookupGlobal(const wchar_t *cmdName,
                                                           unsigned char include)
{
    if (!cmdName || !*cmdName)
        return nullptr;
    const std::wstring name = demandLoadUpper(cmdName);
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance();
    if (!store)
        return nullptr;
    if (TavoCmdLifecycleService *service = store->findCommandByGlobalName(name.c_str(), include))
        return service;
    if (demandLoadRefused())
        return nullptr;
    const auto found = m_cmdModules.find(name);
    if (found != m_cmdModules.end()) {
        // The path is copied: loading the module may register further demand-load entries.
        const std::wstring module = found->second;
        if (!loadCommandModule(module.c_str()))
            return nullptr;
    } else if (loadRegisterKrxIfCmdNeeded(name.c_str(), false) != TavoAppInfo::kRetry) {
        return nullptr;
    }
    // The module may have taken the store down with it.
    store = TavoCommandStoreImpl::GetInstance();
    return store ? store->findCommandByGlobalName(name.c_str(), include) : nullptr;
}

TavoCmdLifecycleService *TavoCmdDemandLoader::lookupLocal(const wchar_t *cmdName,
                                                          unsigned char include)
{
    if (!cmdName || !*cmdName)
        return nullptr;
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance();
    if (!store)
        return nullptr;
    return store->findCommandByLocalName(demandLoadUpper(cmdName).c_str(), include);
}

bool TavoCmdDemandLoader::executeCommand(const wchar_t *cmdName,
                                         ITavoBuildInCommandContext *context, int *result)
{
    if (!cmdName || !*cmdName)
        return false;
    TavoCmdLifecycleService *service = lookupGlobal(demandLoadUpper(cmdName).c_str(), 0);
    if (!service)
        return false;
    if (service->beginCommand()) {
        const int code = service->executeCommand(context);
        service->endCommand();
        if (result)
            *result = code;
    }
    delete service;
    return true;
}

bool TavoCmdDemandLoader::loadCommandModule(const wchar_t *modulePath)
{
    if (!modulePath || !*modulePath)
        return false;
    TavoWin32DynModuleManager *manager = GetTavoDynModuleManager();
    if (!manager)
        return false;
    const std::wstring extension = demandLoadExtension(modulePath);
    if (extension == L"DLL")
        return manager->loadBuildInCmdModule(modulePath);
    if (extension == L"KRX")
        return manager->loadKrxModule(modulePath);
    return false;
}

bool TavoCmdDemandLoader::loadCommandModuleSearchRegistry(const wchar_t *cmdName, bool flag)
{
    return loadRegisterKrxIfCmdNeeded(cmdName, flag) == TavoAppInfo::kRetry;
}

int TavoCmdDemandLoader::loadRegisterKrxIfCmdNeeded(const wchar_t *cmdName, bool flag)
{
    KtArray<TavoAppInfo *> infos;
    if (!getRegisterKrxAppInfoList(cmdName, infos, flag) || infos.isEmpty())
        return TavoAppInfo::kNoModule;
    TavoAppInfo *info = infos[0];
    if (!info)
        return TavoAppInfo::kNoModule;
    const int code = info->runAppLoader();
    if (code == TavoAppInfo::kMissingModule) {
        if (TavoUserInteraction *ui = ktedGetActiveUserInteraction()) {
            const wchar_t *module = info->moduleName();
            // The base formatter takes "%s" as wide text.
            ui->printF(L"Not find module \"%s\".    Press F1 for help.", module ? module : L"");
        }
    }
    return code;
}
