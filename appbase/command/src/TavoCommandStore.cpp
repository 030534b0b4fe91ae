// The command store: factories of built-in commands by global and local name.

#include "TavoCommandStore.h"

#include "KtEdCommand.h"
#include "KtEdCommandStack.h"
#include "PvSysvarAccess.h"
#include "PvSysvarLink.h"
#include "TavoCmdLifecycleService.h"
#include "TavoInputStringIndexer.h"

#include <cstdint>
#include <memory>

#include "QPvMessageCenter.h"
#include "TgString.h"
#include "TgStringFunctions.h"

namespace {

TavoCommandStoreImpl *g_pTavoCmdStore = nullptr;

// Both maps start with 193 buckets and grow once they hold more names than buckets.
constexpr std::size_t kStoreMapBuckets = 193;
// Room for the commands of every module loaded at start-up, so registration does not move
// the table.
constexpr std::size_t kStoreTableReserve = 400;

bool storeNameEmpty(const wchar_t *name)
{
    return !name || name[0] == L'\0';
}

// A new service for a built-in command; the caller owns it.
TavoCmdLifecycleService *newBuildInService(ITavoCommandFactory *factory)
{
    return new TavoBuildInCmdLifecycleService(factory);
}

// The plug-in command of a name the store's own table does not decide. A global lookup skips
// LISP-defined and undefined commands unless the include bits take them; a local one asks the
// stack to skip only undefined ones.
TavoCmdLifecycleService *findStackCommand(const std::wstring &key, unsigned char include,
                                          bool global)
{
    KtEdCommandStack *stack = ktedRegisteredCommandStack();
    if (!stack)
        return nullptr;
    const bool withUndefined = (include & 1) != 0;
    const bool withLisp = (include & 2) != 0;
    KtEdCommand *command = nullptr;
    if (global) {
        const int skip = (withLisp ? 0 : int(kCmdFlagLispDefined))
                         + (withUndefined ? 0 : int(kCmdFlagUndefined));
        command = stack->lookupCmd2(key.c_str(), true, true, skip, false);
    } else {
        command = stack->lookupCmd(key.c_str(), false, true, !withUndefined);
    }
    if (!command)
        return nullptr;

    const unsigned int flags = static_cast<unsigned int>(command->commandFlags());
    bool runs = false;
    if (flags & kCmdFlagLispDefined)
        runs = global ? withLisp : include != 0;
    else
        runs = withUndefined || !(flags & kCmdFlagUndefined);
    return runs ? new TavoKrxCmdLifecycleService(command) : nullptr;
}

TavoCmd::CmdStoreResult stackCommandStatus(const std::wstring &key, bool global)
{
    KtEdCommandStack *stack = ktedRegisteredCommandStack();
    KtEdCommand *command = stack ? stack->lookupCmd(key.c_str(), global, true, false) : nullptr;
    if (!command)
        return TavoCmd::kCmdUnknown;
    return (static_cast<unsigned int>(command->commandFlags()) & kCmdFlagUndefined)
                   ? TavoCmd::kCmdUndefinedStatus
                   : TavoCmd::kCmdDefined;
}

bool markStackCommandUndefined(const std::wstring &key, bool global, bool undefined)
{
    KtEdCommandStack *stack = ktedRegisteredCommandStack();
    KtEdCommand *command = stack ? stack->lookupCmd(key.c_str(), global, true, false) : nullptr;
    if (!command)
        return false;
    (void)command->commandUndef(undefined);
    return true;
}

// Takes an unregistered name out of completion unless another holder (a plug-in command, an
// alias or a variable) still bears it.
void releaseCompletionName(const std::wstring &key)
{
    (void)tavoGetInputStringIndexer()->releaseEntry(key.c_str());
}

// The completion index's query for the names the store bears; registered while a store exists.
int g_storeNameHolderId = 0;

} // namespace

IOrelGUIManagerClient::~IOrelGUIManagerClient() = default;

ITavoBuildInCommand::~ITavoBuildInCommand() = default;

int ITavoBuildInCommand::doAction(ITavoBuildInCommandContext *, EntityParameters &, int)
{
    return 5100;
}

const wchar_t *ITavoCommandFactory::helpTopicOverride() const
{
    return nullptr;
}

std::size_t CStringHashOp::operator()(const std::wstring &name) const
{
    // FNV-1a over the characters; names are short and already upper-cased.
    std::size_t hash = 14695981039346656037ull;
    for (wchar_t ch : name) {
        hash ^= static_cast<std::size_t>(static_cast<std::uint32_t>(ch));
        hash *= 1099511628211ull;
    }
    return hash;
}

TavoNameToIndexMap::TavoNameToIndexMap() : m_map(kStoreMapBuckets)
{
    m_map.max_load_factor(1.0f);
}

int TavoNameToIndexMap::find(const std::wstring &name) const
{
    const auto it = m_map.find(name);
    return it == m_map.end() ? -1 : it->second;
}

void TavoNameToIndexMap::set(const std::wstring &name, int index)
{
    m_map[name] = index;
}

int TavoNameToIndexMap::removeCommand(const wchar_t *name)
{
    const auto it = m_map.find(name ? std::wstring(name) : std::wstring());
    if (it == m_map.end())
        return -1;
    const int index = it->second;
    m_map.erase(it);
    return index;
}

TavoCommandStoreImpl::TavoCommandStoreImpl()
{
    m_commands.reserve(kStoreTableReserve);
}

TavoCommandStoreImpl::~TavoCommandStoreImpl() = default;

TavoCommandStoreImpl *TavoCommandStoreImpl::InitialInstance()
{
    if (!g_pTavoCmdStore) {
        g_pTavoCmdStore = new TavoCommandStoreImpl;
        g_storeNameHolderId = tavoGetInputStringIndexer()->addNameHolder([](const wchar_t *name) {
            return g_pTavoCmdStore && g_pTavoCmdStore->holdsGlobalName(name);
        });
    }
    return g_pTavoCmdStore;
}

TavoCommandStoreImpl *TavoCommandStoreImpl::GetInstance()
{
    return g_pTavoCmdStore;
}

void TavoCommandStoreImpl::DestroyInstance()
{
    if (g_storeNameHolderId != 0) {
        tavoGetInputStringIndexer()->removeNameHolder(g_storeNameHolderId);
        g_storeNameHolderId = 0;
    }
    delete g_pTavoCmdStore;
    g_pTavoCmdStore = nullptr;
}

std::wstring TavoCommandStoreImpl::_MakeKeyUpperCase(const wchar_t *name)
{
    if (storeNameEmpty(name))
        return std::wstring();
    // Each character by its simple Unicode mapping, so that a name the dispatch upper-cased
    // under the user's locale meets the key its command was registered under.
    std::wstring key(name);
    Tg_strupr(&key[0]);
    return key;
}

TavoCommandStoreImpl *TavoCommandStoreImpl::openForRegist()
{
    m_registOpen = true;
    return this;
}

TavoCommandStoreImpl *TavoCommandStoreImpl::closeRegist()
{
    m_registOpen = false;
    return this;
}

ITavoCommandFactory *TavoCommandStoreImpl::factoryAt(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_commands.size())
        return nullptr;
    return m_commands[static_cast<std::size_t>(index)];
}

bool TavoCommandStoreImpl::confirmCmdOverriedByUser(ITavoCommandFactory *registered,
                                                    ITavoCommandFactory *newFactory)
{
    auto textOf = [](const wchar_t *text) { return text ? text : L""; };
    TgString question;
    question.format(L"A new command \"%ls\" is trying to regist, and this command is already "
                    L"exists.\nDo you want to replace it?\nThe description of exists "
                    L"command:\n%ls\nThe description of new command:\n%ls\n",
                    textOf(newFactory ? newFactory->globalName() : nullptr),
                    textOf(registered ? registered->description() : nullptr),
                    textOf(newFactory ? newFactory->description() : nullptr));
    return AfxMessageBox(question.c_str(), 4, 0) == IDYES;
}

TavoCmd::CmdStoreResult TavoCommandStoreImpl::registCommand(ITavoCommandFactory *factory,
                                                            TavoCmd::CmdRegConflictManner manner)
{
    if (!factory || !m_registOpen || !factory->globalName())
        return TavoCmd::kCmdRefused;

    const std::wstring globalKey = _MakeKeyUpperCase(factory->globalName());
    const std::wstring localKey = _MakeKeyUpperCase(factory->localName());

    // The index learns the name before the conflict is decided, so a refused replacement
    // still leaves it offered (the registered command bears it).
    if (!globalKey.empty())
        tavoGetInputStringIndexer()->addEntry(globalKey.c_str());

    bool replaced = false;
    int index = -1;
    const int taken = globalKey.empty() ? -1 : m_globalNames.find(globalKey);
    if (taken >= 0) {
        if (manner == TavoCmd::kKeepRegistered)
            return TavoCmd::kCmdNameTaken;
        ITavoCommandFactory *registered = factoryAt(taken);
        if (registered == factory)
            return TavoCmd::kCmdNameTaken;
        if (manner == TavoCmd::kAskUser && !confirmCmdOverriedByUser(registered, factory))
            return TavoCmd::kCmdReplaceDeclined;
        if (registered) {
            m_commands[static_cast<std::size_t>(taken)] = factory;
            index = taken;
            replaced = true;
        }
    }
    if (!replaced) {
        index = static_cast<int>(m_commands.size());
        m_commands.push_back(factory);
        ++m_count;
    }

    m_globalNames.set(globalKey, index);
    if (!localKey.empty())
        m_localNames.set(localKey, index);
    return replaced ? TavoCmd::kCmdReplaced : TavoCmd::kCmdRegistered;
}

ITavoCommandFactory *TavoCommandStoreImpl::unregistCommand(const wchar_t *globalName)
{
    if (storeNameEmpty(globalName) || !m_registOpen)
        return nullptr;
    const std::wstring key = _MakeKeyUpperCase(globalName);
    const int index = m_globalNames.removeCommand(key.c_str());
    ITavoCommandFactory *factory = factoryAt(index);
    if (!factory)
        return nullptr;

    --m_count;
    m_commands[static_cast<std::size_t>(index)] = nullptr;
    const std::wstring localKey = _MakeKeyUpperCase(factory->localName());
    if (!localKey.empty())
        (void)m_localNames.removeCommand(localKey.c_str());
    releaseCompletionName(key);
    return factory;
}

bool TavoCommandStoreImpl::holdsGlobalName(const wchar_t *name) const
{
    if (storeNameEmpty(name))
        return false;
    return factoryAt(m_globalNames.find(_MakeKeyUpperCase(name))) != nullptr;
}

TavoCmd::CmdStoreResult TavoCommandStoreImpl::registSysVarCommand(ITavoCommandFactory *factory)
{
    if (m_pSysVarFactory)
        return TavoCmd::kCmdNameTaken;
    m_pSysVarFactory = factory;
    return TavoCmd::kCmdRegistered;
}

ITavoCommandFactory *TavoCommandStoreImpl::unregistSysVarCommand()
{
    ITavoCommandFactory *factory = m_pSysVarFactory;
    m_pSysVarFactory = nullptr;
    return factory;
}

TavoCmd::CmdStoreResult TavoCommandStoreImpl::getCommandStatus(const wchar_t *name, bool global)
{
    if (storeNameEmpty(name))
        return TavoCmd::kCmdUnknown;
    const std::wstring key = _MakeKeyUpperCase(name);
    const TavoNameToIndexMap &names = global ? m_globalNames : m_localNames;
    // A local name can outlive its command: a replaced factory's local name still leads to the
    // entry that its unregistered successor emptied. Such a name is no command of the store.
    if (ITavoCommandFactory *factory = factoryAt(names.find(key))) {
        return (factory->flags() & kCmdFlagUndefined) ? TavoCmd::kCmdUndefinedStatus
                                                      : TavoCmd::kCmdDefined;
    }
    return stackCommandStatus(key, global);
}

bool TavoCommandStoreImpl::markUndefined(const wchar_t *name, bool global, bool undefined)
{
    if (storeNameEmpty(name))
        return false;
    std::wstring key = _MakeKeyUpperCase(name);
    const std::size_t start = key.find_first_not_of(L"_.");
    key.erase(0, start == std::wstring::npos ? key.size() : start);

    const TavoNameToIndexMap &names = global ? m_globalNames : m_localNames;
    if (ITavoCommandFactory *factory = factoryAt(names.find(key))) {
        factory->addFlags(kCmdFlagUndefined, undefined);
        return true;
    }
    if (markStackCommandUndefined(key, global, undefined))
        return true;
    if (PvSysvarLink *variable = tavoFindSysvar(key.c_str())) {
        if (undefined)
            variable->flags |= kSysvarUndefined;
        else
            variable->flags &= static_cast<std::uint16_t>(~kSysvarUndefined);
        return true;
    }
    return false;
}

bool TavoCommandStoreImpl::undefineCommandByGlobalName(const wchar_t *name)
{
    return markUndefined(name, true, true);
}

bool TavoCommandStoreImpl::undefineCommandByLocalName(const wchar_t *name)
{
    return markUndefined(name, false, true);
}

bool TavoCommandStoreImpl::redefineCommandByGlobalName(const wchar_t *name)
{
    return markUndefined(name, true, false);
}

bool TavoCommandStoreImpl::redefineCommandByLocalName(const wchar_t *name)
{
    return markUndefined(name, false, false);
}

TavoCmdLifecycleService *TavoCommandStoreImpl::findCommand(const wchar_t *name,
                                                           unsigned char include, bool global)
{
    if (storeNameEmpty(name))
        return nullptr;
    const std::wstring key = _MakeKeyUpperCase(name);
    const TavoNameToIndexMap &names = global ? m_globalNames : m_localNames;
    if (ITavoCommandFactory *factory = factoryAt(names.find(key))) {
        // An undefined built-in command hides a plug-in command of the same name.
        if ((factory->flags() & kCmdFlagUndefined) && !(include & 1))
            return nullptr;
        return newBuildInService(factory);
    }
    return findStackCommand(key, include, global);
}

TavoCmdLifecycleService *TavoCommandStoreImpl::findCommandByGlobalName(const wchar_t *name,
                                                                       unsigned char include)
{
    return findCommand(name, include, true);
}

TavoCmdLifecycleService *TavoCommandStoreImpl::findCommandByLocalName(const wchar_t *name,
                                                                      unsigned char include)
{
    return findCommand(name, include, false);
}

TavoCmdLifecycleService *TavoCommandStoreImpl::findCommandByIndex(int index, bool includeUndefined)
{
    ITavoCommandFactory *factory = factoryAt(index);
    if (!factory)
        return nullptr;
    if ((factory->flags() & kCmdFlagUndefined) && !includeUndefined)
        return nullptr;
    return newBuildInService(factory);
}

int TavoCommandStoreImpl::findCommandIndexByGlobalName(const wchar_t *name) const
{
    if (storeNameEmpty(name) || m_globalNames.empty())
        return -1;
    return m_globalNames.find(name);
}

int TavoCommandStoreImpl::findCommandIndexByLocalName(const wchar_t *name) const
{
    if (storeNameEmpty(name) || m_localNames.empty())
        return -1;
    return m_localNames.find(name);
}

bool tavoStoreHoldsFactory(ITavoCommandStore *store, ITavoCommandFactory *factory, bool taken)
{
    if (factory == nullptr)
        return false;
    TavoCommandStoreImpl *known = TavoCommandStoreImpl::GetInstance();
    if (known == nullptr || store != static_cast<ITavoCommandStore *>(known))
        return taken; // a store that cannot be asked
    // Undefined commands count: a module's factory stays its own while the user undefines it.
    const int index = known->findCommandIndexByGlobalName(
            TavoCommandStoreImpl::_MakeKeyUpperCase(factory->globalName()).c_str());
    std::unique_ptr<TavoCmdLifecycleService> service(known->findCommandByIndex(index, true));
    auto *builtIn = dynamic_cast<TavoBuildInCmdLifecycleService *>(service.get());
    return builtIn != nullptr && builtIn->factory() == factory;
}
