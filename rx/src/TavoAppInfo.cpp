// Application records: name, module, description, load reasons and loader.
#include "TavoAppInfo.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxDictionary.h"
#include "KtRxDynamicLinkerImp.h"
#include "KtRxModuleGlobal.h"
#include "PvRxText.h"

#include <cwchar>

// Named "AcadAppInfo" but never registered, so desc() finds no class.
KTRX_DEFINE_CLASS(TavoAppInfo, KtRxObject, L"AcadAppInfo", L"VuRuVuvuvu", 0, 0, 0, nullptr, nullptr,
                  nullptr)

class TavoAppInfoImp
{
public:
    explicit TavoAppInfoImp(TavoAppInfo *owner) : m_pOwner(owner) {}

    ~TavoAppInfoImp()
    {
        pvRxFreeText(m_pAppName);
        pvRxFreeText(m_pModuleName);
        pvRxFreeText(m_pDescription);
    }

    /// Does nothing: no commands are kept in a registry here.
    void findCmdNameFromReg(bool, const wchar_t *) {}

    TavoAppInfo *m_pOwner;
    TavoAppInfo::AppLoader m_loader = nullptr;
    TavoApp::LoadReasons m_loadReason = TavoApp::kOnLoadRequest;
    int m_status = 0;
    wchar_t *m_pAppName = nullptr;
    wchar_t *m_pModuleName = nullptr;
    wchar_t *m_pDescription = nullptr;
    bool m_bManaged = false;
};

TavoAppInfo::TavoAppInfo() : m_pImp(new TavoAppInfoImp(this)) {}

TavoAppInfo::~TavoAppInfo()
{
    delete m_pImp;
}

const wchar_t *TavoAppInfo::appName() const
{
    return m_pImp->m_pAppName;
}

const wchar_t *TavoAppInfo::moduleName() const
{
    return m_pImp->m_pModuleName;
}

const wchar_t *TavoAppInfo::appDesc() const
{
    return m_pImp->m_pDescription;
}

void TavoAppInfo::setAppName(const wchar_t *name)
{
    pvRxFreeText(m_pImp->m_pAppName);
    m_pImp->m_pAppName = nullptr;
    if (!name)
        return;
    if (*name == L'"')
        ++name;
    wchar_t *copy = pvRxCloneText(name);
    if (copy) {
        const std::size_t length = std::wcslen(copy);
        if (length > 0 && copy[length - 1] == L'"')
            copy[length - 1] = L'\0';
    }
    m_pImp->m_pAppName = copy;
}

void TavoAppInfo::setModuleName(const wchar_t *name)
{
    pvRxFreeText(m_pImp->m_pModuleName);
    m_pImp->m_pModuleName = nullptr;
    if (!name)
        return;
    if (s_pServices && s_pServices->isURL(name)) {
        wchar_t local[1024] = {};
        const Tavo::ErrorStatus es = s_pServices->getRemoteFile(name, local, false);
        if (es != Tavo::eInetOk && es != Tavo::eInetInCache)
            return;
        local[1023] = L'\0';
        m_pImp->m_pModuleName = pvRxCloneText(local);
        return;
    }
    m_pImp->m_pModuleName = pvRxCloneText(name);
}

void TavoAppInfo::setAppDesc(const wchar_t *text)
{
    pvRxFreeText(m_pImp->m_pDescription);
    m_pImp->m_pDescription = pvRxCloneText(text);
}

bool TavoAppInfo::appImplements(const wchar_t *) const
{
    return false;
}

bool TavoAppInfo::managed() const
{
    return m_pImp->m_bManaged;
}

void TavoAppInfo::setManaged(bool managed)
{
    m_pImp->m_bManaged = managed;
}

TavoApp::LoadReasons TavoAppInfo::loadReason() const
{
    return m_pImp->m_loadReason;
}

void TavoAppInfo::setLoadReason(TavoApp::LoadReasons reasons)
{
    m_pImp->m_loadReason = reasons;
}

int TavoAppInfo::status() const
{
    return m_pImp->m_status;
}

void TavoAppInfo::setAppLoader(AppLoader loader)
{
    m_pImp->m_loader = loader;
}

TavoAppInfo::CmdStatus TavoAppInfo::runAppLoader()
{
    if (m_pImp->m_loader)
        return m_pImp->m_loader(this);
    if (!moduleName())
        return kNoModule;
    KtRxDictionary *registry = ktrxSysRegistry();
    KtRxDynamicLinkerImp *linker =
            registry ? KtRxDynamicLinkerImp::cast(registry->at(L"DynamicLinker")) : nullptr;
    if (linker && linker->loadApp(this, TavoApp::kOnCommandInvocation, false, true))
        return kRetry;
    if (!s_pServices)
        return kNoModule;
    wchar_t found[1024] = {};
    if (s_pServices->findFile(found, 1024, moduleName(), nullptr,
                              KtDbHostApplicationServices::kPlugInModule)
        != Tavo::eOk)
        return kMissingModule;
    return kNoModule;
}

// Nothing is kept in a registry on this platform: writing and deleting have nothing to do,
// and reading never finds a record.
TavoAppInfo::RegStatus TavoAppInfo::writeToRegistry(bool, bool)
{
    return eRegOk;
}

TavoAppInfo::RegStatus TavoAppInfo::readFromRegistry()
{
    return eKeyNotFound;
}

TavoAppInfo::RegStatus TavoAppInfo::delFromRegistry(bool)
{
    return eRegOk;
}

TavoAppInfo::RegStatus TavoAppInfo::writeGroupNameToRegistry(const wchar_t *)
{
    return eRegOk;
}

TavoAppInfo::RegStatus TavoAppInfo::writeCommandNameToRegistry(const wchar_t *, const wchar_t *)
{
    return eRegOk;
}
