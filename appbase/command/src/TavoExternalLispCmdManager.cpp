// The LISP-function manager's bridge to the LISP engine.
#include "TavoExternalLispCmdManager.h"

#include "KtEdCommand.h"
#include "KtRxDynLoadModuleProxy.h"
#include "TavoDocContext.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

TavoExternalLispCmdBaseManager::~TavoExternalLispCmdBaseManager() = default;

// The plug-in command stack is not in this build, so there is nothing to define functions in:
// each operation on it answers its failure.
int TavoExternalLispCmdBaseManager::defineFunction(int code, const wchar_t *name,
                                                   const wchar_t *localName)
{
    if (!switchToTargetNamespace())
        return RTERROR;
    return defineFunc(code, name, localName, true) == Tavo::eOk ? RTNORM : RTERROR;
}

int TavoExternalLispCmdBaseManager::undefineFunction(const wchar_t *name, int)
{
    return checkValidForUndefine(name) ? RTNORM : RTERROR;
}

bool TavoExternalLispCmdBaseManager::switchToTargetNamespace()
{
    return true;
}

const wchar_t *TavoExternalLispCmdBaseManager::groupName() const
{
    return L"*APP(0x00000000)";
}

int TavoExternalLispCmdBaseManager::registerFunctionHandle(int (*)(), int)
{
    return RTERROR;
}

void TavoExternalLispCmdBaseManager::setBridgeToLisp(const TavoRegToLispNamespace *) {}

KtEdCommand *TavoExternalLispCmdBaseManager::findFuncCmd(const wchar_t *, const wchar_t *)
{
    return nullptr;
}

void TavoExternalLispCmdBaseManager::setTargetCmd(KtEdCommand *) {}

bool TavoExternalLispCmdBaseManager::checkValidForUndefine(const wchar_t *name)
{
    return findFuncCmd(groupName(), name) != nullptr;
}

Tavo::ErrorStatus TavoExternalLispCmdBaseManager::defineFunc(int, const wchar_t *, const wchar_t *,
                                                             bool)
{
    setTargetCmd(nullptr);
    return Tavo::eNotImplementedYet;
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
    if (app->arguments)
        (void)ktutRelRb(app->arguments);
    app->arguments = m_pSavedArgs;
    if (app->result && ktutRelRb(app->result) == RTNORM)
        app->result = nullptr;
    app->result = m_pSavedResult;
    app->resultType = m_savedResultType;
    --app->callDepth;
    if (m_pDocContext)
        (void)m_pDocContext->setRTExternalLispCmdModule(m_pSavedModule);
}
