// The dynamic linker: loads, initialises, messages and unloads plug-in modules.
#include "KtRxDynamicLinkerImp.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxClass.h"
#include "KtRxClassImp.h"
#include "KtRxDictionaryImp.h"
#include "KtRxEntryPoint.h"
#include "KtRxModuleGlobal.h"
#include "KtRxString.h"
#include "PvHeap.h"
#include "PvKernel32.h"
#include "PvProgramPaths.h"
#include "PvRxFatalText.h"
#include "PvRxRegistry.h"
#include "PvRxText.h"
#include "TavoInternalServices.h"
#include "TavoTextFileReader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "MorvaConfig.h"

KTRX_DEFINE_CLASS(KtRxDynamicLinker, KtRxObject, L"AcRxDynamicLinker", L"VuRuVuvuvu", 0, 0, 0,
                  nullptr, nullptr, nullptr)
KTRX_DEFINE_CLASS(KtRxDynamicLinkerImp, KtRxDynamicLinker, L"KtRxDynamicLinkerImp",
                  L"AcRxDynamicLinker", 0, 0, 0, nullptr, nullptr, nullptr)

namespace {

// The external-function record between messages: zero-filled, so spCurHqsData is never null.
RxHQSAppTableEntryType sg_HqsAppData = {};
RxHQSAppTableEntryType *spCurHqsData = &sg_HqsAppData;
bool bNeedManageMDIMode = false;

KtRxDynLoadModuleProxy *&selfRecord()
{
    static KtRxDynLoadModuleProxy *record = KtRxDynLoadModuleProxy::createRxModuleProxy(
            KtRxDynLoadModuleProxy::getHRXModuleByName(L"PvRx.dll"));
    return record;
}

// The runtime library's own record exists from library load on.
const bool s_selfMade = selfRecord() != nullptr;

// Used when the string module "PvRxRes.dll" does not supply a text.
const wchar_t *defaultText(KtRxDynamicLinkerImp::MessageId id)
{
    switch (id) {
    case KtRxDynamicLinkerImp::kMsgUnableToLoad:
        return L"Unable to load %s.\n";
    case KtRxDynamicLinkerImp::kMsgAlreadyLoaded:
        return L"%s is already loaded.\n";
    case KtRxDynamicLinkerImp::kMsgWrongVersion:
        return L"%s is not a plug-in module of this version.\n";
    case KtRxDynamicLinkerImp::kMsgNoEntryPoint:
        return L"%s has no entry point.\n";
    case KtRxDynamicLinkerImp::kMsgCannotUnload:
        return L"%s is locked or busy and cannot be unloaded.\n";
    case KtRxDynamicLinkerImp::kMsgInvalidModule:
        return L"%s is not a valid module.\n";
    case KtRxDynamicLinkerImp::kMsgLoaded:
        return L"%s loaded.\n";
    case KtRxDynamicLinkerImp::kMsgNotFound:
        return L"%s or a module it needs was not found.\n";
    default:
        return L"";
    }
}

// The message texts come from a string module, so they are never used as a printf format:
// the first "%s" (or "%ls") is replaced by the argument and nothing else is interpreted.
std::wstring fillText(const wchar_t *text, const wchar_t *argument)
{
    std::wstring result(text);
    const wchar_t *arg = argument ? argument : L"";
    std::size_t at = result.find(L"%ls");
    std::size_t length = 3;
    const std::size_t plain = result.find(L"%s");
    if (plain != std::wstring::npos && (at == std::wstring::npos || plain < at)) {
        at = plain;
        length = 2;
    }
    if (at != std::wstring::npos)
        result.replace(at, length, arg);
    if (result.size() > 1023)
        result.resize(1023);
    return result;
}

void showMessage(KtRxDynamicLinkerImp::MessageId id, const wchar_t *argument)
{
    if (!s_pServices)
        return;
    wchar_t text[1024] = {};
    (void)PvRxGetResString(id, text, 1024);
    const std::wstring message = fillText(text[0] ? text : defaultText(id), argument);
    (void)s_pServices->displayString(message.c_str(), int(message.size()));
}

void printMessage(bool print, KtRxDynamicLinkerImp::MessageId id, const wchar_t *argument)
{
    if (print)
        showMessage(id, argument);
}

TavoInternalServices *internalServices()
{
    return s_pServices ? s_pServices->tavoInternalServices() : nullptr;
}

void recordEvent(const wchar_t *format, const wchar_t *fileName)
{
    TavoInternalServices *services = internalServices();
    ITavoCrashRecorder *recorder = services ? services->crashReporter() : nullptr;
    if (!recorder)
        return;
    const std::wstring line = fillText(format, fileName);
    recorder->recordEvent(line.c_str(), Tavo::eOk, nullptr, 0);
}

KtRxDictionary *serviceDictionary()
{
    KtRxDictionary *registry = ktrxSysRegistry();
    return registry ? KtRxDictionary::cast(registry->at(L"ServiceDictionary")) : nullptr;
}

KtRxDynLoadModuleProxy *appIdRecord(void *appId)
{
    // The id is the record the module received with message 1; its runtime class must be
    // exactly the record's.
    auto *object = static_cast<KtRxObject *>(appId);
    if (object->isA() != KtRxDynLoadModuleProxy::desc())
        KtRxModuleGlobal::moduleFatalError(int(Tavo::eNotThatKindOfClass));
    return static_cast<KtRxDynLoadModuleProxy *>(object);
}

std::wstring copyOf(const wchar_t *text)
{
    return text ? std::wstring(text) : std::wstring();
}

// Folder of a path, without its final '/'; "" when the path has none.
std::wstring folderOf(const std::wstring &path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The resolved folder (symbolic links and "." taken out); "" when it does not exist.
std::wstring canonicalFolder(const std::wstring &folder)
{
    if (folder.empty())
        return std::wstring();
    char *resolved = realpath(pvWideToUtf8(folder).c_str(), nullptr);
    if (!resolved)
        return std::wstring();
    std::wstring result = pvUtf8ToWide(resolved);
    std::free(resolved);
    return result;
}

bool hasParentComponent(const wchar_t *path)
{
    const std::wstring text(path);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(L"/\\", start);
        if (end == std::wstring::npos)
            end = text.size();
        if (text.compare(start, end - start, L"..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::wstring> splitPathList(const wchar_t *pathList)
{
    std::vector<std::wstring> folders;
    if (!pathList)
        return folders;
    const std::wstring text(pathList);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L';', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring folder = text.substr(start, end - start);
        for (wchar_t &ch : folder) {
            if (ch == L'\\')
                ch = L'/';
        }
        if (!folder.empty())
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

// The user's support path as the configuration store keeps it; "" when none is stored.
std::wstring configuredSupportPath()
{
    MorvaConfig *config = tavoConfig();
    TavoVariant value;
    std::wstring result;
    if (config
        && config->getValue(MorvaConfig::PathCurrentProfile, L"Config\\MORVASEARCHPATH", value) == 0
        && value.type == TavoVariant::kWideString && value.data) {
        // The block starts with its total size in bytes; the text follows.
        const auto *block = static_cast<const unsigned char *>(value.data);
        std::uint32_t total = 0;
        std::memcpy(&total, block, sizeof(total));
        if (total > sizeof(total)) {
            const auto *text = reinterpret_cast<const wchar_t *>(block + sizeof(total));
            const std::size_t count = (total - sizeof(total)) / sizeof(wchar_t);
            result.assign(text, std::find(text, text + count, L'\0'));
        }
    }
    if (value.data)
        _pvFree(value.data);
    return result;
}

} // namespace

KtRxDynLoadModuleProxy *KtRxDynamicLinkerImp::mySelf()
{
    return selfRecord();
}

KtRxDynamicLinkerImp::KtRxDynamicLinkerImp()
    : m_pModules(KtRxDictionaryImp::createDictionary(20, false, false, true,
                                                     KtRxDynLoadModuleProxy::desc())),
      m_hCurrentModule(mySelf() ? mySelf()->moduleHandle() : nullptr)
{}

KtRxDynamicLinkerImp::~KtRxDynamicLinkerImp()
{
    cleanUp();
    delete selfRecord();
    selfRecord() = nullptr;
    delete m_pModules;
    m_pModules = nullptr;
}

// ---- lookups ------------------------------------------------------------------------------------

KtRxDynLoadModuleProxy *KtRxDynamicLinkerImp::findRxModuleProxyByModuleName(const wchar_t *fileName,
                                                                            bool failIfMissing)
{
    KtRxObject *entry = nullptr;
    if (fileName && *fileName && m_pModules) {
        const std::wstring key = pvRxModuleKey(fileName);
        entry = key.empty() ? nullptr : m_pModules->at(key.c_str());
    }
    if (!entry) {
        if (failIfMissing)
            KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kModuleNotFound,
                                               fileName ? fileName : L"");
        return nullptr;
    }
    KtRxDynLoadModuleProxy *record = KtRxDynLoadModuleProxy::cast(entry);
    if (!record)
        KtRxModuleGlobal::moduleFatalError(int(Tavo::eNotThatKindOfClass));
    return record;
}

KtRxDynLoadModuleProxy *KtRxDynamicLinkerImp::findRxModuleProxyByAppName(const wchar_t *appName)
{
    if (!appName || !*appName || !m_pModules)
        return nullptr;
    KtRxDictionaryIterator *it = m_pModules->newIterator(KtRx::kDictCollated);
    KtRxDynLoadModuleProxy *found = nullptr;
    for (; it && !it->done() && !found; it->next()) {
        auto *record = KtRxDynLoadModuleProxy::cast(it->object());
        if (record && record->appName() && pvRxSameText(record->appName(), appName))
            found = record;
    }
    delete it;
    return found;
}

KtRxDynLoadModuleProxy *KtRxDynamicLinkerImp::findRxModuleProxyByHRXMod(void *module)
{
    if (!module || !m_pModules)
        return nullptr;
    KtRxDictionaryIterator *it = m_pModules->newIterator(KtRx::kDictCollated);
    KtRxDynLoadModuleProxy *found = nullptr;
    for (; it && !it->done() && !found; it->next()) {
        auto *record = KtRxDynLoadModuleProxy::cast(it->object());
        if (record && record->moduleHandle() == module)
            found = record;
    }
    delete it;
    return found;
}

int KtRxDynamicLinkerImp::loadedModuleCount() const
{
    return m_pModules ? int(m_pModules->numEntries()) : 0;
}

Tavo::ErrorStatus KtRxDynamicLinkerImp::newIterator(KtRxDictionaryIterator *&iterator)
{
    iterator = nullptr;
    if (!m_pModules)
        return Tavo::eInvalidInput;
    iterator = m_pModules->newIterator(KtRx::kDictCollated);
    return Tavo::eOk;
}

void KtRxDynamicLinkerImp::getLoadedModules(KtArray<const KtRxDynLoadModuleProxy *> &records)
{
    if (!m_pModules)
        return;
    KtRxDictionaryIterator *it = m_pModules->newIterator(KtRx::kDictCollated);
    for (; it && !it->done(); it->next()) {
        if (auto *record = KtRxDynLoadModuleProxy::cast(it->object()))
            records.append(record);
    }
    delete it;
}

RxHQSAppTableEntryType *KtRxDynamicLinkerImp::setCurHqsData(RxHQSAppTableEntryType *data)
{
    RxHQSAppTableEntryType *previous = spCurHqsData;
    spCurHqsData = data ? data : &sg_HqsAppData;
    return previous;
}

RxHQSAppTableEntryType *KtRxDynamicLinkerImp::getCurHqsData()
{
    return spCurHqsData;
}

bool KtRxDynamicLinkerImp::handleRemoteURL(KtRxString &out, const wchar_t *name)
{
    return resolveName(out, name);
}

bool KtRxDynamicLinkerImp::resolveName(KtRxString &out, const wchar_t *name)
{
    if (!s_pServices || !name)
        return false;
    if (s_pServices->isURL(name)) {
        wchar_t local[1024] = {};
        const Tavo::ErrorStatus es = s_pServices->getRemoteFile(name, local, false);
        if (es != Tavo::eInetOk && es != Tavo::eInetInCache)
            return false;
        local[1023] = L'\0';
        out = local;
        return true;
    }
    out = name;
    return true;
}

// ---- reactors -----------------------------------------------------------------------------------

void KtRxDynamicLinkerImp::addReactor(KtRxDLinkerReactor *reactor)
{
    m_reactors.append(reactor);
}

void KtRxDynamicLinkerImp::removeReactor(KtRxDLinkerReactor *reactor)
{
    for (int i = 0; i < m_reactors.logicalLength(); ++i) {
        if (m_reactors[i] == reactor) {
            m_reactors.removeAt(i);
            return;
        }
    }
}

void KtRxDynamicLinkerImp::addDbAppAware(KtRxDLinkerReactor *reactor)
{
    if (reactor)
        m_reactors.insertAt(0, reactor);
}

void KtRxDynamicLinkerImp::removeDbAppAware(KtRxDLinkerReactor *reactor)
{
    removeReactor(reactor);
}

// A reactor may remove itself while it is told, so the list is read afresh at every step.
#define PV_TELL_REACTORS(CALL)                                                                     \
    for (int i = 0; i < m_reactors.logicalLength(); ++i) {                                         \
        if (KtRxDLinkerReactor *reactor = m_reactors[i])                                           \
            reactor->CALL(fileName);                                                               \
    }

void KtRxDynamicLinkerImp::sendBeginKrxLoading(const wchar_t *fileName)
{
    PV_TELL_REACTORS(rxAppWillBeLoaded)
}

void KtRxDynamicLinkerImp::sendEndKrxLoading(const wchar_t *fileName)
{
    PV_TELL_REACTORS(rxAppLoaded)
}

void KtRxDynamicLinkerImp::sendAbortKrxLoading(const wchar_t *fileName)
{
    PV_TELL_REACTORS(rxAppLoadAborted)
}

void KtRxDynamicLinkerImp::sendBeginKrxUnloading(const wchar_t *fileName)
{
    PV_TELL_REACTORS(rxAppWillBeUnloaded)
}

void KtRxDynamicLinkerImp::sendEndKrxUnloading(const wchar_t *fileName)
{
    PV_TELL_REACTORS(rxAppUnloaded)
}

void KtRxDynamicLinkerImp::sendAbortKrxUnloading(const wchar_t *fileName)
{
    PV_TELL_REACTORS(rxAppUnloadAborted)
}

#undef PV_TELL_REACTORS

// ---- messages -----------------------------------------------------------------------------------

bool KtRxDynamicLinkerImp::sendMessageToApp(KtRxDynLoadModuleProxy *record,
                                            KtRx::AppMsgCode message, void *argument)
{
    if (!record)
        return false;
    void *savedModule = m_hCurrentModule;
    RxHQSAppTableEntryType *savedHqs = spCurHqsData;
    RxHQSAppTableEntryType *hqs = record->hqsAppData();
    spCurHqsData = hqs ? hqs : &sg_HqsAppData;
    m_hCurrentModule = record->moduleHandle();
    auto entry = reinterpret_cast<KtRxEntryPointFunc>(record->getSymbolAddr("ktrxEntryPoint"));
    if (!entry) {
        m_hCurrentModule = savedModule;
        spCurHqsData = savedHqs;
        KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kNoEntryPoint,
                                           record->fileName() ? record->fileName() : L"");
    }
    int answer = KtRx::kRetError;
    try {
        answer = entry(int(message), argument);
    } catch (...) {
        // A plug-in's exception must not unwind through the linker: it counts as a refusal.
        answer = KtRx::kRetError;
    }
    m_hCurrentModule = savedModule;
    spCurHqsData = savedHqs;
    return answer == KtRx::kRetOK;
}

bool KtRxDynamicLinkerImp::sendMessageToApp(const wchar_t *serviceName, KtRx::AppMsgCode message,
                                            void *argument)
{
    if (!serviceName || !*serviceName)
        return false;
    KtRxDictionary *services = serviceDictionary();
    KtRxService *service = services ? KtRxService::cast(services->at(serviceName)) : nullptr;
    KtRxDynLoadModuleProxy *record =
            service ? KtRxDynLoadModuleProxy::cast(service->getSysInfo()) : nullptr;
    if (!record)
        return false;
    return sendMessageToApp(record, message, argument);
}

void KtRxDynamicLinkerImp::sendMessageToAllApp(KtRx::AppMsgCode message, void *argument)
{
    TavoInternalServices *services = internalServices();
    if (!services || !m_pModules)
        return;
    // Modules may load or unload others while they handle the message, so each record of the
    // snapshot is checked to be still in the dictionary before it is messaged.
    std::vector<std::pair<unsigned int, KtRxDynLoadModuleProxy *>> records;
    KtRxDictionaryIterator *it = m_pModules->newIterator(KtRx::kDictCollated);
    for (; it && !it->done(); it->next()) {
        if (auto *record = KtRxDynLoadModuleProxy::cast(it->object()))
            records.emplace_back(it->id(), record);
    }
    delete it;
    for (const auto &entry : records) {
        KtRxDynLoadModuleProxy *record = entry.second;
        if (m_pModules->at(entry.first) != record)
            continue;
        const bool setHere = !record->isInMessage();
        if (setHere)
            record->setInMessage(true);
        KtRxDynLoadModuleProxy *previous = services->setCurrentLoadingModule(record);
        (void)sendMessageToApp(record, message, argument);
        (void)services->setCurrentLoadingModule(previous);
        if (setHere && m_pModules->at(entry.first) == record)
            record->setInMessage(false);
    }
}

// ---- loading ------------------------------------------------------------------------------------

bool KtRxDynamicLinkerImp::loadModule(const wchar_t *fileName, bool printMessages, bool asCommand)
{
    if (!fileName || !*fileName || !s_pServices || !m_pModules)
        return false;
    KtRxString path;
    if (!resolveName(path, fileName))
        return false;
    KtRxDynLoadModuleProxy *record = verifyModule(path.kwszPtr(), printMessages, asCommand);
    if (!record)
        return false;
    if (record->moduleRefCount() > 1)
        return true;
    m_pModules->atPut(pvRxModuleKey(record->fileName()).c_str(), record);
    if (!internalServices()) {
        // Without the application nothing can be initialised: the module is not kept, so it
        // is not taken for loaded later.
        m_pModules->remove(pvRxModuleKey(record->fileName()).c_str());
        delete record;
        return false;
    }
    return startKrxLoadProtocol(record, printMessages);
}

KtRxDynLoadModuleProxy *KtRxDynamicLinkerImp::verifyModule(const wchar_t *path, bool printMessages,
                                                           bool asCommand)
{
    const std::wstring key = pvRxModuleKey(path);
    if (key.empty()) {
        printMessage(printMessages, kMsgUnableToLoad, path);
        return nullptr;
    }
    // A record under the key means the module is loaded, whatever the module layer says.
    if (KtRxDynLoadModuleProxy *existing = findRxModuleProxyByModuleName(key.c_str(), false)) {
        if (asCommand) {
            printMessage(printMessages, kMsgAlreadyLoaded, path);
            return nullptr;
        }
        existing->addModuleRef();
        return existing;
    }
    if (void *loaded = KtRxDynLoadModuleProxy::getHRXModuleByName(key.c_str())) {
        KtRxString loadedPath;
        if (!KtRxDynLoadModuleProxy::getModuleFileNameByHRXModule(loaded, loadedPath)) {
            printMessage(printMessages, kMsgUnableToLoad, path);
            return nullptr;
        }
        // The module layer answers for "X.dll" with the library "libX.so".
        if (!pvRxSameText(pvRxModuleKey(loadedPath.kwszPtr()).c_str(),
                          pvRxLibraryFileOf(key).c_str()))
            return nullptr;
    }
    KtRxDynLoadModuleProxy *record = KtRxDynLoadModuleProxy::createRxModuleProxy(nullptr);
    record->setFileName(path);
    const unsigned int error = record->loadModule();
    if (error != KtRxDynLoadModuleProxy::kLoadOk) {
        if (error == KtRxDynLoadModuleProxy::kLoadBadImage)
            printMessage(printMessages, kMsgInvalidModule, path);
        else if (error == KtRxDynLoadModuleProxy::kLoadModuleNotFound)
            printMessage(printMessages, kMsgNotFound, path);
        printMessage(printMessages, kMsgUnableToLoad, path);
        delete record;
        return nullptr;
    }
    auto version =
            reinterpret_cast<KtRxGetApiVersionFunc>(record->getSymbolAddr("ktrxGetApiVersion"));
    // kMsgLoaded while nothing refuses the module.
    MessageId refusal = kMsgLoaded;
    if (!version) {
        refusal = kMsgWrongVersion;
    } else if (!record->getSymbolAddr("ktrxEntryPoint")) {
        refusal = kMsgNoEntryPoint;
    } else {
        int answer = -1;
        try {
            answer = version();
        } catch (...) {
            answer = -1;
        }
        if (answer != KTRX_API_VERSION)
            refusal = kMsgWrongVersion;
    }
    if (refusal != kMsgLoaded) {
        printMessage(printMessages, refusal, path);
        printMessage(printMessages, kMsgUnableToLoad, path);
        delete record;
        return nullptr;
    }
    printMessage(printMessages, kMsgLoaded, path);
    record->addModuleRef();
    return record;
}

bool KtRxDynamicLinkerImp::startKrxLoadProtocol(KtRxDynLoadModuleProxy *record, bool)
{
    TavoInternalServices *services = internalServices();
    if (!services)
        return false;
    const std::wstring fileName = copyOf(record->fileName());
    sendBeginKrxLoading(fileName.c_str());
    KtRxDynLoadModuleProxy *previous = services->setCurrentLoadingModule(record);
    record->setInitialising(true);
    const bool accepted = record->sendMessageToApp(KtRx::kInitAppMsg, record);
    (void)services->setCurrentLoadingModule(previous);
    if (accepted && (record->isMDIAware() || services->handleNoMDIAwareAppLoad())) {
        ktrxBuildClassHierarchy();
        sendEndKrxLoading(fileName.c_str());
        record->setInitialising(false);
        recordEvent(L"krx %s load success", fileName.c_str());
        return true;
    }
    record->setInitialising(false);
    (void)startKrxUnloadProtocol(record, true);
    sendAbortKrxLoading(fileName.c_str());
    recordEvent(L"krx %s load failure", fileName.c_str());
    return false;
}

bool KtRxDynamicLinkerImp::loadApp(const wchar_t *appName, TavoApp::LoadReasons reasons,
                                   bool printMessages, bool asCommand)
{
    if (!appName || !*appName)
        return false;
    const wchar_t *bar = std::wcschr(appName, L'|');
    const std::wstring name = bar ? std::wstring(appName, bar) : std::wstring(appName);
    TavoAppInfo app;
    app.setAppName(name.c_str());
    if (app.readFromRegistry() != TavoAppInfo::eRegOk)
        return false;
    return loadApp(&app, reasons, printMessages, asCommand);
}

bool KtRxDynamicLinkerImp::loadApp(TavoAppInfo *app, TavoApp::LoadReasons reasons,
                                   bool printMessages, bool asCommand)
{
    if (!app || (app->loadReason() & reasons) == 0 || (app->loadReason() & TavoApp::kLoadDisabled)
        || app->managed())
        return false;
    if (!loadModule(app->moduleName(), printMessages, asCommand))
        return false;
    findRxModuleProxyByModuleName(app->moduleName(), true)->setAppName(app->appName());
    return true;
}

bool KtRxDynamicLinkerImp::isModuleLoaded(const wchar_t *fileName)
{
    if (!fileName || !*fileName || !s_pServices)
        return false;
    KtRxString path;
    if (!resolveName(path, fileName))
        return false;
    return findRxModuleProxyByModuleName(path.kwszPtr(), false) != nullptr;
}

// ---- unloading ----------------------------------------------------------------------------------

bool KtRxDynamicLinkerImp::unloadModule(const wchar_t *fileName, bool asCommand)
{
    if (!fileName || !*fileName)
        return false;
    KtRxDynLoadModuleProxy *record = findRxModuleProxyByModuleName(fileName, false);
    if (!record)
        return false;
    if (record->isLocked() || record->isInMessage()) {
        showMessage(kMsgCannotUnload, record->fileName());
        return false;
    }
    if (record->releaseModuleRef() > 0)
        return !asCommand;
    return startKrxUnloadProtocol(record, true);
}

bool KtRxDynamicLinkerImp::unloadApp(const wchar_t *appName, bool asCommand)
{
    KtRxDynLoadModuleProxy *record = findRxModuleProxyByAppName(appName);
    if (!record)
        return false;
    const std::wstring fileName = copyOf(record->fileName());
    return unloadModule(fileName.c_str(), asCommand);
}

bool KtRxDynamicLinkerImp::startKrxUnloadProtocol(KtRxDynLoadModuleProxy *record, bool force)
{
    const std::wstring fileName = copyOf(record->fileName());
    recordEvent(L"krx %s unload", fileName.c_str());
    beginUnloadKrxModule();
    sendBeginKrxUnloading(fileName.c_str());
    const bool accepted = record->sendMessageToApp(KtRx::kUnloadAppMsg, record);
    bool result = false;
    if (accepted || force) {
        unloadRegistedServices(record);
        sendEndKrxUnloading(fileName.c_str());
        if (!bNeedManageMDIMode && !record->isMDIAware())
            bNeedManageMDIMode = true;
        // Out of the dictionary at once, so that nothing finds a module that is going away;
        // its library is freed by the outermost unload.
        const std::wstring key = pvRxModuleKey(record->fileName());
        if (m_pModules && m_pModules->at(key.c_str()) == record)
            m_pModules->remove(key.c_str());
        m_unloadQueue.append(record);
        if (doPhysicalUnload())
            physicallyUnloadModulesInQueueOrder();
        result = true;
    } else {
        record->addModuleRef();
        sendAbortKrxUnloading(fileName.c_str());
    }
    if (bNeedManageMDIMode && !hasNoMDIAwareModule()) {
        if (TavoInternalServices *services = internalServices())
            services->allNoMDIAwareAppUnloaded();
        bNeedManageMDIMode = false;
    }
    endUnloadKrxModule();
    return result;
}

void KtRxDynamicLinkerImp::physicallyUnloadModulesInQueueOrder()
{
    while (m_unloadQueue.logicalLength() > 0) {
        KtRxDynLoadModuleProxy *record = m_unloadQueue[0];
        m_unloadQueue.removeAt(0);
        record->unloadModule();
        const std::wstring key = pvRxModuleKey(record->fileName());
        if (m_pModules && m_pModules->at(key.c_str()) == record)
            m_pModules->remove(key.c_str());
        delete record;
    }
}

void KtRxDynamicLinkerImp::unloadRegistedServices(KtRxDynLoadModuleProxy *record)
{
    KtRxDictionary *services = serviceDictionary();
    if (!services || !record)
        return;
    // Every service of the module goes: one left behind would point at a deleted record. The
    // service dictionary owns what is registered in it.
    std::vector<unsigned int> ids;
    KtRxDictionaryIterator *it = services->newIterator(KtRx::kDictCollated);
    for (; it && !it->done(); it->next()) {
        KtRxService *service = KtRxService::cast(it->object());
        if (service && service->getSysInfo() == record)
            ids.push_back(it->id());
    }
    delete it;
    for (unsigned int id : ids)
        delete services->remove(id);
}

void KtRxDynamicLinkerImp::beginUnloadKrxModule()
{
    ++m_unloadDepth;
}

void KtRxDynamicLinkerImp::endUnloadKrxModule()
{
    if (m_unloadDepth > 0)
        --m_unloadDepth;
    if (m_unloadDepth == 0)
        KtRxClassImp::destroyDoomedRxClasses(true);
}

bool KtRxDynamicLinkerImp::doPhysicalUnload() const
{
    return m_unloadDepth == 1;
}

void KtRxDynamicLinkerImp::notifyKrxUnloadingToEdSys(KtRxDynLoadModuleProxy *) {}

bool KtRxDynamicLinkerImp::hasNoMDIAwareModule()
{
    if (!m_pModules)
        return false;
    bool found = false;
    KtRxDictionaryIterator *it = m_pModules->newIterator(KtRx::kDictCollated);
    for (; it && !it->done() && !found; it->next()) {
        auto *record = KtRxDynLoadModuleProxy::cast(it->object());
        found = record && !record->isMDIAware();
    }
    delete it;
    return found;
}

void KtRxDynamicLinkerImp::cleanUp()
{
    if (!m_pModules)
        return;
    std::vector<KtRxDynLoadModuleProxy *> records;
    KtRxDictionaryIterator *it = m_pModules->newIterator(KtRx::kDictCollated);
    for (; it && !it->done(); it->next()) {
        auto *record = KtRxDynLoadModuleProxy::cast(it->object());
        if (record && record != mySelf())
            records.push_back(record);
    }
    delete it;
    std::vector<std::wstring> keys;
    for (unsigned int id = 1; id <= 0xFFFF && keys.size() < m_pModules->numEntries(); ++id) {
        if (const wchar_t *key = m_pModules->keyAt(id))
            keys.emplace_back(key);
    }
    for (const std::wstring &key : keys)
        m_pModules->remove(key.c_str());
    for (KtRxDynLoadModuleProxy *record : records)
        delete record;
    for (int i = 0; i < m_unloadQueue.logicalLength(); ++i)
        delete m_unloadQueue[i];
    m_unloadQueue.setLogicalLength(0);
}

// ---- services and symbols -----------------------------------------------------------------------

KtRxObject *KtRxDynamicLinkerImp::registerService(const wchar_t *name, KtRxService *service)
{
    if (!name || !*name || !service || !m_hCurrentModule)
        return nullptr;
    KtRxDictionary *services = serviceDictionary();
    if (!services)
        return nullptr;
    if (services->has(name))
        KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kServiceRegisteredTwice, name);
    KtRxDynLoadModuleProxy *owner = (mySelf() && m_hCurrentModule == mySelf()->moduleHandle())
                                            ? mySelf()
                                            : findRxModuleProxyByHRXMod(m_hCurrentModule);
    service->setSysInfo(owner);
    services->atPut(name, service);
    return nullptr;
}

static KtRxDynLoadModuleProxy *serviceModule(const wchar_t *serviceName)
{
    KtRxDictionary *services = serviceDictionary();
    KtRxService *service = services ? KtRxService::cast(services->at(serviceName)) : nullptr;
    KtRxObject *info = service ? service->getSysInfo() : nullptr;
    if (!info)
        return nullptr;
    KtRxDynLoadModuleProxy *record = KtRxDynLoadModuleProxy::cast(info);
    if (!record)
        KtRxModuleGlobal::moduleFatalError(int(Tavo::eNotThatKindOfClass));
    return record;
}

void *KtRxDynamicLinkerImp::getSymbolAddress(const wchar_t *serviceName, const char *symbol)
{
    if (!serviceName || !*serviceName)
        return nullptr;
    KtRxDynLoadModuleProxy *record = serviceModule(serviceName);
    return record ? record->getSymbolAddr(symbol) : nullptr;
}

void *KtRxDynamicLinkerImp::getSymbolAddress(const wchar_t *serviceName, const wchar_t *symbol)
{
    if (!serviceName || reinterpret_cast<std::uintptr_t>(symbol) > 0xFFFF)
        return nullptr;
    KtRxDynLoadModuleProxy *record = *serviceName ? serviceModule(serviceName) : nullptr;
    // An ordinal: the module layer answers null for it.
    return record ? record->getSymbolAddr(reinterpret_cast<const char *>(symbol)) : nullptr;
}

// ---- flags --------------------------------------------------------------------------------------

bool KtRxDynamicLinkerImp::isApplicationLocked(const wchar_t *fileName)
{
    if (!fileName || !*fileName)
        return false;
    KtRxString path;
    if (!resolveName(path, fileName))
        return false;
    KtRxDynLoadModuleProxy *record = findRxModuleProxyByModuleName(path.kwszPtr(), false);
    return record && record->isLocked();
}

bool KtRxDynamicLinkerImp::lockApplication(void *appId)
{
    if (!appId)
        return false;
    appIdRecord(appId)->setLocked(true);
    return true;
}

bool KtRxDynamicLinkerImp::unlockApplication(void *appId)
{
    if (!appId)
        return false;
    appIdRecord(appId)->setLocked(false);
    return true;
}

bool KtRxDynamicLinkerImp::isAppMDIAware(const wchar_t *fileName)
{
    KtRxDynLoadModuleProxy *record = findRxModuleProxyByModuleName(fileName, false);
    return !record || record->isMDIAware();
}

bool KtRxDynamicLinkerImp::registerAppMDIAware(void *appId)
{
    if (!appId)
        return false;
    appIdRecord(appId)->setMDIAware(true);
    return true;
}

bool KtRxDynamicLinkerImp::registerAppNotMDIAware(void *appId)
{
    if (!appId)
        return false;
    appIdRecord(appId)->setMDIAware(false);
    return true;
}

bool KtRxDynamicLinkerImp::isAppBusy(const wchar_t *fileName)
{
    KtRxDynLoadModuleProxy *record = findRxModuleProxyByModuleName(fileName, false);
    return !record || record->isBusy();
}

void KtRxDynamicLinkerImp::setAppBusy(const wchar_t *fileName, bool busy)
{
    if (KtRxDynLoadModuleProxy *record = findRxModuleProxyByModuleName(fileName, false))
        record->setBusy(busy);
}

const wchar_t *KtRxDynamicLinkerImp::ProductKey()
{
    return s_pServices ? s_pServices->getRegistryProductRootKey() : nullptr;
}

unsigned int KtRxDynamicLinkerImp::ProductLcid()
{
    return s_pServices ? s_pServices->getRegistryProductLCID() : 0;
}

// ---- module lists -------------------------------------------------------------------------------

bool KtRxDynamicLinkerImp::isAllowedModulePath(const wchar_t *path)
{
    if (!path || !*path || hasParentComponent(path))
        return false;
    const std::wstring folder = canonicalFolder(folderOf(path));
    if (folder.empty())
        return false;
    std::vector<std::wstring> allowed;
    wchar_t program[1024] = {};
    if (GetProgramPath(program, 1024) > 0)
        allowed.push_back(canonicalFolder(program));
    const std::vector<std::wstring> support =
            m_bSupportFoldersSet ? m_supportFolders
                                 : splitPathList(configuredSupportPath().c_str());
    for (const std::wstring &candidate : support)
        allowed.push_back(canonicalFolder(candidate));
    for (const std::wstring &candidate : allowed) {
        if (!candidate.empty() && candidate == folder)
            return true;
    }
    return false;
}

void KtRxDynamicLinkerImp::setSupportFolders(const wchar_t *pathList)
{
    m_bSupportFoldersSet = pathList != nullptr;
    m_supportFolders = splitPathList(pathList);
}

bool KtRxDynamicLinkerImp::initListedModules(const wchar_t *listFileName)
{
    (void)loadStarupApps();
    if (!s_pServices)
        KtRxModuleGlobal::moduleFatalError(PvRxFatalText::kNoHostServices);
    if (!listFileName || !*listFileName)
        return false;
    wchar_t listPath[1024] = {};
    if (s_pServices->findFile(listPath, 1024, listFileName, nullptr,
                              KtDbHostApplicationServices::kPlugInModule)
        != Tavo::eOk)
        return false;
    listPath[1023] = L'\0';
    TavoTextFileReader reader;
    if (!reader.open(listPath))
        return false;
    bool result = true;
    wchar_t line[1024];
    while (!reader.isEOF()) {
        const bool isName = reader.skipSpecial(line, 1024, 1u, L";", 1u, L"", 2u, L"//", 0u);
        // An over-long line leaves the stream failed without reaching the end: stop there
        // instead of reading the same failure for ever.
        if (reader.fail() && !reader.isEOF()) {
            result = false;
            break;
        }
        if (!isName)
            continue;
        wchar_t modulePath[1024] = {};
        if (hasParentComponent(line)
            || s_pServices->findFile(modulePath, 1024, line, nullptr,
                                     KtDbHostApplicationServices::kPlugInModule)
                       != Tavo::eOk) {
            result = false;
            continue;
        }
        modulePath[1023] = L'\0';
        // A list must not pull code in from anywhere: only the program's folder and the
        // configured support folders are trusted.
        if (!isAllowedModulePath(modulePath)) {
            showMessage(kMsgUnableToLoad, line);
            result = false;
            continue;
        }
        try {
            (void)loadModule(modulePath, true, true);
        } catch (...) {
            result = false;
        }
    }
    return result;
}

bool KtRxDynamicLinkerImp::loadStarupApps()
{
    const wchar_t *productKey = ProductKey();
    const std::wstring keyPath = std::wstring(productKey ? productKey : L"") + L"\\Applications";
    std::vector<std::wstring> names;
    HKEY roots[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};
    for (HKEY root : roots) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(root, keyPath.c_str(), 0, 0x20019 /* KEY_READ */, &key) != 0)
            continue;
        DWORD subKeys = 0;
        DWORD longest = 0;
        if (RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr)
                    == 0
            && subKeys > 0 && longest < 4096) {
            std::vector<wchar_t> name(longest + 1);
            for (DWORD i = 0; i < subKeys; ++i) {
                std::fill(name.begin(), name.end(), L'\0');
                if (RegEnumKey(key, i, name.data(), longest + 1) != 0)
                    continue;
                name[longest] = L'\0';
                bool known = false;
                for (const std::wstring &n : names)
                    known = known || pvRxSameText(n.c_str(), name.data());
                if (!known)
                    names.emplace_back(name.data());
            }
        }
        (void)RegCloseKey(key);
    }
    for (const std::wstring &name : names)
        (void)loadApp(name.c_str(), TavoApp::kOnStartup, false, false);
    return true;
}

// ---- message texts ------------------------------------------------------------------------------

bool PvRxGetResString(unsigned int id, wchar_t *buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    HINSTANCE module = GetModuleHandle(L"PvRxRes.dll");
    if (!module)
        module = loadResourceDll(L"PvRxRes.dll");
    wchar_t work[1024] = {};
    if (module)
        (void)LoadString(module, id, work, 1024);
    const std::size_t length = std::wcslen(work);
    if (length >= std::size_t(size)) {
        std::wmemcpy(buffer, work, std::size_t(size) - 1);
        buffer[size - 1] = L'\0';
        return false;
    }
    std::wmemcpy(buffer, work, length + 1);
    return true;
}
