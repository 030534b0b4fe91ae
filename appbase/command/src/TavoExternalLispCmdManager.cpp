// The LISP-function manager: definitions on the plug-in command stack, the bridge to the LISP
// engine, and the calls of functions with their arguments and results.
#include "TavoExternalLispCmdManager.h"

#include "KtApDocImpManager.h"
#include "KtEdCommand.h"
#include "KtEdCommandStack.h"
#include "KtRxDynLoadModuleProxy.h"
#include "PvFiberLibrary.h"
#include "TavoDocContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoInputParsing.h"
#include "TavoLispEngine.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cxxabi.h>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

// The command flags of a LISP function.
constexpr int kLispFunctionFlags = kEdCmdFlagLispDefined;
// Commands skipped by the function lookup: those marked undefined.
constexpr int kLispLookupSkipMask = 512;

// Calls function; false, with nothing returned, when it threw. No exception leaves the call
// except the unwinding of a deleted fiber.
bool extLispCallGuarded(int (*function)(), int &returned)
{
    try {
        returned = function();
        return true;
    } catch (...) {
        if (pvIsFiberUnwinding())
            throw;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Call results

ExtLispInvokeResult::~ExtLispInvokeResult()
{
    reset();
}

void ExtLispInvokeResult::reset()
{
    m_mask = 3;
    if (m_pResult)
        (void)ktutRelRb(m_pResult);
    m_pResult = nullptr;
    m_type = RB_VOID;
}

void ExtLispInvokeResult::setResult(const resbuf *list, int type)
{
    if ((m_mask & 1) != 0) {
        if (m_pResult != list || type == RB_NIL) {
            if (m_pResult && m_pResult != list)
                (void)ktutRelRb(m_pResult);
            m_pResult = nullptr;
            if (list && type != RB_NIL && ktutRbDup(list, &m_pResult) != RTNORM)
                m_pResult = nullptr;
        }
    }
    if ((m_mask & 2) != 0)
        m_type = type;
}

resbuf *ExtLispInvokeResult::detachResult()
{
    resbuf *list = m_pResult;
    m_pResult = nullptr;
    return list;
}

void ExtLispInvokeResult::clearForCall()
{
    if ((m_mask & 1) != 0) {
        if (m_pResult)
            (void)ktutRelRb(m_pResult);
        m_pResult = nullptr;
    }
    if ((m_mask & 2) != 0)
        m_type = RB_VOID;
}

int ktutReleaseExternalLispResbuf(resbuf *&list)
{
    const int released = ktutRelRb(list);
    if (released == RTNORM)
        list = nullptr;
    return released;
}

int ktedInvokeCallback(int (*function)())
{
    if (!function)
        return RTERROR;
    int returned = 0;
    // A function that throws has failed: that is no success, whatever it threw.
    if (!extLispCallGuarded(function, returned))
        return RTERROR;
    return returned == 0 || returned == 1 ? RTNORM : returned;
}

// ---------------------------------------------------------------------------------------------
// The manager's interface

TavoExternalLispCmdBaseManager::~TavoExternalLispCmdBaseManager() = default;

KtEdCommandStack *TavoExternalLispCmdBaseManager::commandStack()
{
    return ktedRegisteredCommandStack();
}

int TavoExternalLispCmdBaseManager::defineFunction(int code, const wchar_t *name,
                                                   const wchar_t *localName)
{
    if (!switchToTargetNamespace())
        return RTERROR;
    KtEdCommandStack *stack = commandStack();
    if (stack && name && stack->popGroupToTop(groupName()) == Tavo::eOk) {
        if (KtEdCommand *existing = stack->lookupCmd(name, false, false)) {
            const std::wstring global(existing->globalName() ? existing->globalName() : L"");
            (void)stack->removeCmd(groupName(), global.c_str());
        }
    }
    return defineFunc(code, name, localName, true) == Tavo::eOk ? RTNORM : RTERROR;
}

int TavoExternalLispCmdBaseManager::undefineFunction(const wchar_t *name, int)
{
    if (!checkValidForUndefine(name))
        return RTERROR;
    KtEdCommandStack *stack = commandStack();
    if (!stack)
        return RTERROR;
    (void)stack->removeCmd(groupName(), name);
    return RTNORM;
}

bool TavoExternalLispCmdBaseManager::switchToTargetNamespace()
{
    return true;
}

const wchar_t *TavoExternalLispCmdBaseManager::groupName() const
{
    return L"*APP(0x00000000)";
}

int TavoExternalLispCmdBaseManager::registerFunctionHandle(int (*function)(), int code)
{
    if (!switchToTargetNamespace())
        return RTERROR;
    KtEdCommandStack *stack = commandStack();
    if (!stack || stack->popGroupToTop(groupName()) != Tavo::eOk)
        return RTERROR;
    std::unique_ptr<KtEdCommandIterator> commands(stack->iterator());
    if (!commands)
        return RTERROR;
    KtRxDynLoadModuleProxy *module = currentRTExternalLispCmdModule();
    for (; !commands->done(); (void)commands->next()) {
        const KtEdCommand *command = commands->command();
        if (command && command->commandApp() == module && command->functionCode() == code)
            const_cast<KtEdCommand *>(command)->functionAddr(
                    reinterpret_cast<KtRxFunctionPtr>(function));
    }
    return RTNORM;
}

void TavoExternalLispCmdBaseManager::setBridgeToLisp(const TavoRegToLispNamespace *) {}

KtEdCommand *TavoExternalLispCmdBaseManager::findFuncCmd(const wchar_t *group, const wchar_t *name)
{
    KtEdCommandStack *stack = commandStack();
    if (!stack || !group || !name || stack->popGroupToTop(group) != Tavo::eOk)
        return nullptr;
    KtEdCommand *command = stack->lookupCmd2(name, false, false, kLispLookupSkipMask, false);
    if (!command)
        command = stack->lookupCmd2(name, true, false, kLispLookupSkipMask, false);
    return command;
}

void TavoExternalLispCmdBaseManager::setTargetCmd(KtEdCommand *) {}

bool TavoExternalLispCmdBaseManager::checkValidForUndefine(const wchar_t *name)
{
    return findFuncCmd(groupName(), name) != nullptr;
}

Tavo::ErrorStatus TavoExternalLispCmdBaseManager::defineFunc(int code, const wchar_t *name,
                                                             const wchar_t *localName, bool replace)
{
    KtEdCommandStack *stack = commandStack();
    if (!stack) {
        setTargetCmd(nullptr);
        return Tavo::eNotApplicable;
    }
    KtEdCommand *command = nullptr;
    Tavo::ErrorStatus status = Tavo::eOk;
    // Each replacement removes one command of the group, so a few rounds always settle it.
    for (int round = 0; round < 4; ++round) {
        command = nullptr;
        status = stack->addCommand(groupName(), name, localName, kLispFunctionFlags, nullptr,
                                   nullptr, code, nullptr, &command);
        if (status != Tavo::eDuplicateKey || !replace || !command)
            break;
        const std::wstring global(command->globalName() ? command->globalName() : L"");
        (void)stack->removeCmd(groupName(), global.c_str());
    }
    setTargetCmd(command);
    return status;
}

// ---------------------------------------------------------------------------------------------
// Calls

KtRxDynLoadModuleProxy *TavoExternalLispCmdBaseManager::currentRTExternalLispCmdModule()
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    return context ? context->rtExternalLispCmdModule() : nullptr;
}

int TavoExternalLispCmdBaseManager::getFuncCode()
{
    KtRxDynLoadModuleProxy *module = currentRTExternalLispCmdModule();
    const RxHQSAppTableEntryType *app = module ? module->hqsAppData() : nullptr;
    return app ? app->functionCode : -1;
}

resbuf *TavoExternalLispCmdBaseManager::getArgs()
{
    KtRxDynLoadModuleProxy *module = currentRTExternalLispCmdModule();
    const RxHQSAppTableEntryType *app = module ? module->hqsAppData() : nullptr;
    return app ? app->arguments : nullptr;
}

int TavoExternalLispCmdBaseManager::syncRetValue(const resbuf *list, short type)
{
    KtRxDynLoadModuleProxy *module = currentRTExternalLispCmdModule();
    RxHQSAppTableEntryType *app = module ? module->hqsAppData() : nullptr;
    if (!app || app->callDepth <= 0)
        return RTERROR;
    // A chain the release refuses is not this module's to free; it is only let go.
    if (app->result)
        (void)ktutRelRb(app->result);
    app->result = nullptr;
    app->resultType = type == -1 ? (list ? list->restype : RB_NONE) : type;
    resbuf *copy = nullptr;
    const int copied = ktutRbDup(list, &copy);
    app->result = copied == RTNORM ? copy : nullptr;
    return copied;
}

int TavoExternalLispCmdBaseManager::invoke(KtEdCommand *command, const resbuf *args,
                                           ExtLispInvokeResult &result,
                                           TavoFiberDataExchangeContext *exchange)
{
    result.clearForCall();
    if (!command)
        return RTERROR;
    if (!exchange)
        exchange = GetActiveFiberDataExchangeInputContext();
    KtRxDynLoadModuleProxy *module = command->commandApp();
    int code = RTERROR;
    {
        ExternalLispCmdExecCtxSwitcher call(command, args, nullptr, RB_VOID);
        if (exchange)
            exchange->setFlag(TavoFiberDataExchangeContext::kExtLispRunning);
        if (KtRxFunctionPtr function = command->functionAddr()) {
            int returned = 0;
            if (extLispCallGuarded(reinterpret_cast<int (*)()>(function), returned))
                code = TavoLispEngine::evalResult(true, returned);
        } else if (module) {
            code = module->sendMessageToApp(KtRx::kInvkSubrMsg, module->moduleHandle()) ? RTNORM
                                                                                        : RTERROR;
        }
        if (exchange)
            exchange->clearFlag(TavoFiberDataExchangeContext::kExtLispRunning);
        if (RxHQSAppTableEntryType *app = module ? module->hqsAppData() : nullptr)
            result.setResult(app->result, app->resultType);
    }
    return code;
}

int TavoExternalLispCmdBaseManager::invoke(const resbuf *list, ExtLispInvokeResult &result,
                                           TavoFiberDataExchangeContext *exchange)
{
    const wchar_t *name = list && list->restype == RB_STRING ? list->resval.rstring : nullptr;
    if (!name) {
        result.clearForCall();
        return RTERROR;
    }
    // The manager's functions first, then the engine's own ("PvLispCmd_GetSym").
    KtEdCommand *command = findFuncCmd(groupName(), name);
    if (!command)
        command = findFuncCmd(TavoLispEngine::kGroupName, name);
    return invoke(command, list->rbnext, result, exchange);
}

int TavoExternalLispCmdBaseManager::invoke(const wchar_t *text,
                                           TavoFiberDataExchangeContext *exchange)
{
    if (!text)
        return RTERROR;
    std::uint8_t states = 0;
    (void)tavoGetCmdStrPrefixStates(text, states);
    if (std::wcslen(text) < 2 || (states & kCmdPrefixLisp) == 0)
        return RTERROR;
    if (!exchange)
        exchange = GetActiveFiberDataExchangeInputContext();
    KtEdCommand *evaluator = findFuncCmd(TavoLispEngine::kGroupName, TavoLispEngine::kEvalExpr);
    resbuf *argument = ktutNewRb(RB_STRING);
    if (argument)
        ktutBuildRbString(argument, TavoLispEngine::evalArgument(text));
    ExtLispInvokeResult result;
    const int code = argument && argument->resval.rstring
                             ? invoke(evaluator, argument, result, exchange)
                             : int(RTERROR);
    if (argument)
        (void)ktutRelRb(argument);
    if (exchange) {
        exchange->relKtEdCmdRes();
        exchange->setResultList(result.detachResult());
    }
    return code;
}

TavoExternalLispCmdManager::~TavoExternalLispCmdManager()
{
    delete m_bridge;
}

void TavoExternalLispCmdManager::setBridgeToLisp(const TavoRegToLispNamespace *bridge)
{
    if (!bridge) {
        delete m_bridge;
        m_bridge = nullptr;
        return;
    }
    if (!m_bridge)
        m_bridge = new TavoRegToLispNamespace;
    *m_bridge = *bridge;
}

void TavoExternalLispCmdManager::setTargetCmd(KtEdCommand *command)
{
    m_targetCmd = command;
}

namespace {

bool extLispHasDocument()
{
    KtApDocManager *documents = ktDocManagerPtr();
    return documents && documents->documentCount() > 0;
}

} // namespace

KtEdCommand *TavoExternalLispCmdManager::findFuncCmd(const wchar_t *group, const wchar_t *name)
{
    if (!extLispHasDocument())
        return nullptr;
    return TavoExternalLispCmdBaseManager::findFuncCmd(group, name);
}

bool TavoExternalLispCmdManager::checkValidForUndefine(const wchar_t *name)
{
    KtEdCommand *command = findFuncCmd(groupName(), name);
    if (!command)
        return false;
    (void)syncToLispNamespace(command, false);
    return extLispHasDocument();
}

Tavo::ErrorStatus TavoExternalLispCmdManager::defineFunc(int code, const wchar_t *name,
                                                         const wchar_t *localName, bool replace)
{
    return finishDefinition(
            TavoExternalLispCmdBaseManager::defineFunc(code, name, localName, replace));
}

Tavo::ErrorStatus TavoExternalLispCmdManager::finishDefinition(Tavo::ErrorStatus added)
{
    if (added != Tavo::eOk)
        return added;
    if (!m_targetCmd)
        return Tavo::eOk;
    if (!m_bridge || !m_bridge->syncToNamespace)
        return Tavo::eInvalidContext;
    m_bridge->syncToNamespace(m_targetCmd, true);
    return Tavo::eOk;
}

bool TavoExternalLispCmdManager::syncToLispNamespace(KtEdCommand *command, bool define)
{
    if (m_bridge && m_bridge->syncToNamespace)
        m_bridge->syncToNamespace(command, define);
    return true;
}

namespace {

TavoExternalLispCmdBaseManager *g_installedExtLispCmdManager = nullptr;

} // namespace

TavoExternalLispCmdBaseManager *ktedExtenalLispCmdManager()
{
    static TavoExternalLispCmdManager manager;
    return g_installedExtLispCmdManager ? g_installedExtLispCmdManager : &manager;
}

TavoExternalLispCmdBaseManager *
tavoSetExternalLispCmdManager(TavoExternalLispCmdBaseManager *manager)
{
    TavoExternalLispCmdBaseManager *former = g_installedExtLispCmdManager;
    g_installedExtLispCmdManager = manager;
    return former;
}

void tavoSetBridgeToLispNamespace(const TavoRegToLispNamespace *bridge)
{
    ktedExtenalLispCmdManager()->setBridgeToLisp(bridge);
}

ExternalLispCmdExecCtxSwitcher::ExternalLispCmdExecCtxSwitcher(KtEdCommand *command,
                                                               const resbuf *args, resbuf *result,
                                                               int type)
    : m_pCommand(command)
{
    m_pModule = command ? command->commandApp() : nullptr;
    if (!m_pModule)
        return;
    RxHQSAppTableEntryType *app = m_pModule->hqsAppData();
    m_pSavedArgs = app->arguments;
    m_savedResultType = app->resultType;
    m_pSavedResult = app->result;
    m_savedFunctionCode = app->functionCode;
    resbuf *copy = nullptr;
    if (args && ktutRbDup(args, &copy) != RTNORM)
        copy = nullptr;
    app->arguments = copy;
    app->result = result;
    app->resultType = type;
    m_pDocContext = GetTavoAppCtxActiveDocContext();
    if (m_pDocContext) {
        // Asked first: on a nested fiber the setter answers no previous module.
        m_pSavedModule = m_pDocContext->rtExternalLispCmdModule();
        (void)m_pDocContext->setRTExternalLispCmdModule(m_pModule);
    }
    ++app->callDepth;
    app->functionCode = command->functionCode();
}

ExternalLispCmdExecCtxSwitcher::~ExternalLispCmdExecCtxSwitcher()
{
    if (!m_pModule)
        return;
    RxHQSAppTableEntryType *app = m_pModule->hqsAppData();
    // The host guards the arguments of the call in progress against release, so the copy is
    // released only once the enclosing call is current again.
    resbuf *copy = app->arguments;
    app->arguments = m_pSavedArgs;
    if (app->result && ktutRelRb(app->result) == RTNORM)
        app->result = nullptr;
    app->result = m_pSavedResult;
    app->resultType = m_savedResultType;
    app->functionCode = m_savedFunctionCode;
    --app->callDepth;
    if (m_pDocContext)
        (void)m_pDocContext->setRTExternalLispCmdModule(m_pSavedModule);
    if (copy)
        (void)ktutRelRb(copy);
}
