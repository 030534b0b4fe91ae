#include "TavoRxContext.h"

#include "KtDbImpDatabase.h"
#include "KtDbLayoutManager.h"
#include "KtDbLock.h"
#include "KtDbSystemInternals.h"
#include "KtEdCommand.h"
#include "KtRxDynLoadModuleProxy.h"
#include "TavoAppHelpContext.h"
#include "TavoCmdLifecycleService.h"
#include "TavoExternalLispCmdManager.h"
#include "TavoFiberDataExchangeContext.h"

namespace {

// The lock of the working database, or null.
KtDbLock *currentDatabaseLock()
{
    KtDbDatabase *db = ktdbWorkingDatabase();
    KtDbImpDatabase *imp = db ? KtDbSystemInternals::getImpDatabase(db) : nullptr;
    return imp ? imp->lock() : nullptr;
}

const int kPvEvaluateExpressionAction = 9;

} // namespace

TavoRxContext::TavoRxContext(TavoDocContext *docContext) : m_pDocContext(docContext) {}

TavoRxContext::~TavoRxContext()
{
    deleteCmdFiber();
}

void TavoRxContext::deleteCmdFiber()
{
    // Deleting a suspended fiber unwinds its frames, which may still call on this context.
    void *fiber = m_pCmdFiber;
    if (!fiber)
        return;
    PvFiberLibrary::KtDeleteFiber(fiber);
    if (m_pCmdFiber == fiber)
        m_pCmdFiber = nullptr;
}

bool TavoRxContext::isRunning()
{
    return m_pCmdFiber && PvFiberLibrary::KtGetCurrentFiber() == m_pCmdFiber;
}

void *TavoRxContext::parentRTContext()
{
    return m_pParentFiber;
}

void *TavoRxContext::rxRTContext()
{
    return m_pCmdFiber;
}

void TavoRxContext::switchToCmdRTCtx()
{
    // A second call before the command fiber switched back keeps the fiber that started it.
    if (!m_pParentFiber)
        m_pParentFiber = PvFiberLibrary::KtGetCurrentFiber();
    transContextLock(m_pParentFiber, m_pCmdFiber);
    PvFiberLibrary::KtSwitchToFiber(m_pCmdFiber);
}

void TavoRxContext::switchBackToParentRTCtx()
{
    transContextLock(m_pCmdFiber, m_pParentFiber);
    void *parent = m_pParentFiber;
    m_pParentFiber = nullptr;
    PvFiberLibrary::KtSwitchToFiber(parent);
}

bool TavoRxContext::createCmdRTCtx(PvFiberEntry entry)
{
    // The fiber that runs cannot be replaced from inside; an earlier one that waits is unwound
    // rather than lost.
    if (m_pCmdFiber) {
        if (PvFiberLibrary::KtGetCurrentFiber() == m_pCmdFiber)
            return false;
        deleteCmdFiber();
        m_pParentFiber = nullptr;
    }
    m_pCmdFiber = PvFiberLibrary::KtCreateFiber(0, entry, this);
    return m_pCmdFiber != nullptr;
}

void TavoRxContext::transContextLock(void *fromFiber, void *toFiber)
{
    if (KtDbLock *lock = currentDatabaseLock())
        lock->innerTransContextLock(fromFiber, toFiber);
}

KtRxDynLoadModuleProxy *TavoRxContext::setRTExternalLispCmdModule(KtRxDynLoadModuleProxy *module)
{
    KtRxDynLoadModuleProxy *former = m_pExtLispModule;
    m_pExtLispModule = module;
    return former;
}

TavoRxCmdContext::TavoRxCmdContext(KtEdCommand *command, TavoDocContext *docContext)
    : TavoRxContext(docContext)
{
    pushNewCmd(command);
}

TavoRxCmdContext::~TavoRxCmdContext()
{
    // A command still suspended in its fiber is unwound while its stack and its service exist.
    deleteCmdFiber();
    popHelpContext();
    delete m_pLifeService;
}

void TavoRxCmdContext::pushNewCmd(KtEdCommand *command)
{
    if (!command)
        return;
    m_cmdStack.push_back({command->commandApp(), command, false});
}

KtEdCommand *TavoRxCmdContext::popCmd()
{
    if (m_cmdStack.empty())
        return nullptr;
    KtEdCommand *command = m_cmdStack.back().command;
    m_cmdStack.pop_back();
    return command;
}

KtEdCommand *TavoRxCmdContext::topCmd() const
{
    return m_cmdStack.empty() ? nullptr : m_cmdStack.back().command;
}

bool TavoRxCmdContext::isBusy()
{
    return !m_cmdStack.empty() && m_cmdStack.back().busy;
}

void TavoRxCmdContext::setBusy(bool busy)
{
    if (m_cmdStack.empty())
        return;
    CmdRecord &top = m_cmdStack.back();
    top.busy = busy;
    if (top.module)
        top.module->setBusy(busy);
}

bool TavoRxCmdContext::isKtEdCmd()
{
    return m_bKtEdCmd;
}

void TavoRxCmdContext::setKtEdCmd(bool handedOver)
{
    m_bKtEdCmd = handedOver;
}

const wchar_t *TavoRxCmdContext::appName() const
{
    if (m_cmdStack.empty())
        return nullptr;
    const KtRxDynLoadModuleProxy *module = m_cmdStack.back().module;
    return module ? module->appName() : nullptr;
}

void TavoRxCmdContext::setLastKtEdCmdLifeService(TavoCmdLifecycleService *service)
{
    // A service stored before and not ended would otherwise be lost.
    if (m_pLifeService != service)
        delete m_pLifeService;
    m_pLifeService = service;
    m_lastKtEdCmdIndex = cmdCount();
    if (service && !m_cmdStack.empty() && m_cmdStack.back().module)
        m_cmdStack.back().module->setBusy(true);
}

void TavoRxCmdContext::endLastKtEdCmd()
{
    if (m_pLifeService) {
        if (!m_cmdStack.empty() && m_cmdStack.back().module)
            m_cmdStack.back().module->setBusy(false);
        m_pLifeService->endCommand();
        m_lastKtEdCmdIndex = -1;
        delete m_pLifeService;
        m_pLifeService = nullptr;
    }
    popHelpContext();
}

void TavoRxCmdContext::popHelpContext()
{
    if (!m_bHelpContextPushed)
        return;
    PopHelpContext();
    m_bHelpContextPushed = false;
}

TavoRxLispContext::TavoRxLispContext(TavoDocContext *docContext) : TavoRxContext(docContext) {}

bool TavoRxLispContext::isBusy()
{
    return (m_flags & kBusy) != 0;
}

void TavoRxLispContext::setBusy(bool busy)
{
    m_flags = static_cast<unsigned char>(busy ? m_flags | kBusy : m_flags & ~kBusy);
}

bool TavoRxLispContext::isKtEdCmd()
{
    return (m_flags & kKtEdCmd) != 0;
}

void TavoRxLispContext::setKtEdCmd(bool handedOver)
{
    m_flags = static_cast<unsigned char>(handedOver ? m_flags | kKtEdCmd : m_flags & ~kKtEdCmd);
}

void TavoRxLispContext::createLispRuntimeContext()
{
    if (!m_pCmdFiber)
        (void)createCmdRTCtx(TavoLispContextEntryPoint);
}

void TavoLispContextEntryPoint(void *data)
{
    auto *context = static_cast<TavoRxLispContext *>(data);
    if (!context)
        throw L"TavoLispContextEntryPoint Is Null";
    TavoFiberDataExchangeContext *exchange = ktedGetFDEContextByDocContext(context->docContext());
    for (;;) {
        context->setBusy(true);
        if (exchange && exchange->curAction() == kPvEvaluateExpressionAction) {
            // The manager leaves the value in the exchange context as its result.
            if (TavoExternalLispCmdBaseManager *manager = ktedExtenalLispCmdManager())
                (void)manager->invoke(exchange->evalExpr(), exchange);
        }
        context->setBusy(false);
        context->switchBackToParentRTCtx();
    }
}

void KrxFDEGuard::mark(TavoFiberDataExchangeContext *context)
{
    if (context)
        context->setFlag(TavoFiberDataExchangeContext::kRxCmdActive);
}

void KrxFDEGuard::unmark(TavoFiberDataExchangeContext *context)
{
    if (context)
        context->clearFlag(TavoFiberDataExchangeContext::kRxCmdActive);
}
