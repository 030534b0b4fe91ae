// The lifecycle of one command run: the base steps every kind shares, and the built-in,
// system-variable, plug-in and external-alias kinds.
#include "TavoCmdLifecycleService.h"

#include "ITavoBuildInCommandContext.h"
#include "KtApDocImpManager.h"
#include "KtApImpDocument.h"
#include "KtCmdAliasManager.h"
#include "KtEdCommandStack.h"
#include "KtEdInputPointManager.h"
#include "KtEditorImp.h"
#include "PvAfxResource.h"
#include "PvFiberLibrary.h"
#include "TavoActiveDocument.h"
#include "TavoAppHelpContext.h"
#include "TavoCommandGlobal.h"
#include "TavoCommandStore.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoExternalLispCmdManager.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGraphics.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoPickfirstProc.h"
#include "TavoRtCodes.h"
#include "TavoRxContext.h"
#include "TavoSelectSet.h"
#include "TavoUndoController.h"
#include "TavoUserInteraction.h"
#include "TavoUserPreference.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cxxabi.h>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A global name of this many characters or more is no help topic.
constexpr std::size_t kLifecycleMaxHelpTopic = 128;

// The undo flags of the commands whose records the undo controller treats apart.
constexpr int kLifecycleUndoPlain = 0x3;
constexpr int kLifecycleUndoUndo = 0x10043;
constexpr int kLifecycleUndoRedo = 0x10083;
constexpr int kLifecycleUndoDocument = 0x10003;

// The result codes of an external alias.
constexpr int kLifecycleAliasRan = 5100;
constexpr int kLifecycleAliasFailed = -5001;

TavoDocContext *lifecycleDocContext()
{
    return GetTavoAppCtxActiveDocContext();
}

TavoDocData *lifecycleDocData(TavoDocContext *context)
{
    return context ? ktedDocDataByDocContext(context) : nullptr;
}

// Whether the document's fiber data exchange context has one of flags.
bool lifecycleExchangeHas(TavoDocContext *context, unsigned char flags)
{
    const TavoFiberDataExchangeContext *exchange =
            context ? ktedGetFDEContextByDocContext(context) : nullptr;
    return exchange && exchange->hasFlag(flags);
}

// Whether the exchange runs a plug-in command or a LISP evaluation on its fiber: the command
// names then belong to the command that started it.
bool lifecycleExchangeBusy(TavoDocContext *context)
{
    return lifecycleExchangeHas(context, TavoFiberDataExchangeContext::kRxCmdActive
                                                 | TavoFiberDataExchangeContext::kLispEvalActive);
}

bool lifecycleExchangeRunsRxCmd(TavoDocContext *context)
{
    return lifecycleExchangeHas(context, TavoFiberDataExchangeContext::kRxCmdActive);
}

KtApDocument *lifecycleCurDocument()
{
    KtApDocImpManager *manager = getKtApDocImpManager();
    return manager ? manager->curDocument() : nullptr;
}

// The current document's undo controller: the installed active document's, else the
// document's own.
TavoUndoController *lifecycleUndoController()
{
    if (TavoUndoController *controller = curDocUndoController())
        return controller;
    KtApImpDocument *doc = KtApImpDocument::cast(lifecycleCurDocument());
    return doc ? doc->undoController() : nullptr;
}

KtEdInputPointManager *lifecycleInputPointManager()
{
    KtApDocument *doc = lifecycleCurDocument();
    return doc ? doc->inputPointManager() : nullptr;
}

void lifecyclePickfirstAction(int action)
{
    if (TavoPickfirstProc *process = tavoGetPickfirstProc())
        process->doAction(action);
}

// The plug-in commands whose function threw: their end is reported as a failure, which the
// fiber reported already, instead of as a normal end.
std::vector<const KtEdCommand *> &lifecycleFailedRxCmds()
{
    static std::vector<const KtEdCommand *> failed;
    return failed;
}

bool lifecycleTakeFailedRxCmd(const KtEdCommand *command)
{
    std::vector<const KtEdCommand *> &failed = lifecycleFailedRxCmds();
    auto found = std::find(failed.begin(), failed.end(), command);
    if (found == failed.end())
        return false;
    failed.erase(found);
    return true;
}

// Runs a plug-in command's function; an exception it throws stops it here, so that nothing
// crosses a fiber switch. The command is named on the command line and reported as failed.
void lifecycleRunRxFunction(KtEdCommand *command, KtRxFunctionPtr function)
{
    try {
        ExternalLispCmdExecCtxSwitcher call(command, nullptr, nullptr, RB_VOID);
        function();
        return;
    } catch (...) {
        if (pvIsFiberUnwinding())
            throw;
    }
    const wchar_t *name = command->globalName();
    if (!name)
        name = L"";
    if (TavoUserInteraction *interaction = ktedGetActiveUserInteraction())
        interaction->printF(L"\nCommand %ls stopped on an error.\n", name);
    lifecycleFailedRxCmds().push_back(command);
    ktedEditorCommandFailed(name);
}

// Makes a command's resource module current for the scope (none: the current one stays), also
// when the fiber's frames are unwound.
class LifecycleResourceScope
{
public:
    explicit LifecycleResourceScope(void *resources) : m_former(AfxGetResourceHandle())
    {
        if (resources)
            AfxSetResourceHandle(static_cast<HINSTANCE>(resources));
    }

    ~LifecycleResourceScope() { AfxSetResourceHandle(m_former); }

    LifecycleResourceScope(const LifecycleResourceScope &) = delete;
    LifecycleResourceScope &operator=(const LifecycleResourceScope &) = delete;

private:
    HINSTANCE m_former;
};

} // namespace

TavoCmdLifecycleService::~TavoCmdLifecycleService() = default;

KtAp::DocLockMode TavoCmdLifecycleService::lockModeForFlags(unsigned int flags)
{
    const bool notLocked = (flags & kCmdFlagReadLock) != 0;
    const bool exclusive = (flags & kCmdFlagExclusiveLock) != 0;
    if (notLocked)
        return exclusive ? KtAp::kLockRead : KtAp::kLockNotLocked;
    return exclusive ? KtAp::kLockExclusiveWrite : KtAp::kLockWrite;
}

int TavoCmdLifecycleService::undoFlagsForName(const wchar_t *name)
{
    if (!name)
        return kLifecycleUndoPlain;
    const std::wstring text(name);
    if (text == L"U" || text == L"UNDO")
        return kLifecycleUndoUndo;
    if (text == L"REDO" || text == L"MREDO")
        return kLifecycleUndoRedo;
    if (text == L"OPEN" || text == L"NEW" || text == L"QNEW" || text == L"CLOSE"
        || text == L"CLOSEALL")
        return kLifecycleUndoDocument;
    return kLifecycleUndoPlain;
}

bool TavoCmdLifecycleService::beginCommand()
{
    const wchar_t *name = commandName();
    KtApDocImpManager *manager = getKtApDocImpManager();
    if (!manager
        || manager->lockCurDocument(name, lockModeForFlags(commandFlags()), true, false)
                   != Tavo::eOk)
        return false;

    TavoUndoController *undo = lifecycleUndoController();
    TavoDocContext *context = lifecycleDocContext();
    if (context)
        context->setCmdDepth(context->cmdDepth() + 1);

    ktedEditorCommandWillStart(name);

    m_bUndoRecordOpen = undo && name && *name;
    if (m_bUndoRecordOpen)
        (void)undo->beginCommand(name, nullptr, false, undoFlagsForName(name));

    if (TavoDocData *data = lifecycleDocData(context)) {
        data->pushActiveCommand(name);
        if (!data->_transparentCommand && !lifecycleExchangeBusy(context))
            data->_currentCommand = name ? name : L"";
        TavoDocDataContext *dataContext = context->tavoDocDataContext();
        if (TavoGraphics *graphics = dataContext ? dataContext->graphics() : nullptr)
            graphics->clearHoverHL(true);
    }

    if (KtEdInputPointManager *points = lifecycleInputPointManager())
        points->endQuiescentState();
    return true;
}

int TavoCmdLifecycleService::executeCommand(ITavoBuildInCommandContext *)
{
    return -1;
}

void TavoCmdLifecycleService::endCommand()
{
    finishCommand(true);
}

void TavoCmdLifecycleService::finishCommand(bool reportEnded)
{
    const wchar_t *name = commandName();
    if (reportEnded)
        ktedEditorCommandEnded(name);

    TavoGraphics *graphics = GetActiveGraphics();
    if (graphics)
        graphics->repairScreenRect(nullptr);

    // Only the record this command opened is closed: an end without its beginning would close
    // the record of the command that runs this one.
    if (m_bUndoRecordOpen) {
        m_bUndoRecordOpen = false;
        if (TavoUndoController *undo = lifecycleUndoController())
            (void)undo->endCommand(false);
    }

    if (graphics) {
        graphics->snapshot();
        graphics->drawCursor();
    }

    TavoDocContext *context = lifecycleDocContext();
    if (TavoDocData *data = lifecycleDocData(context)) {
        if (data->activeCommandCount() > 0)
            data->popActiveCommand();
        if (!data->_transparentCommand && !lifecycleExchangeBusy(context)) {
            if ((commandFlags() & kCmdFlagNoRepeat) == 0 && !data->_currentCommand.empty())
                data->_lastCommand = data->_currentCommand;
            data->_currentCommand.clear();
        }
    }

    if (KtApDocImpManager *manager = getKtApDocImpManager())
        (void)manager->unlockCurDocument();
    if (context)
        context->setCmdDepth(context->cmdDepth() - 1);

    if (lifecycleExchangeRunsRxCmd(context))
        return;
    if (KtEdInputPointManager *points = lifecycleInputPointManager())
        points->beginQuiescentState();
}

const wchar_t *TavoCmdLifecycleService::commandName() const
{
    return nullptr;
}

unsigned int TavoCmdLifecycleService::commandFlags() const
{
    return 0;
}

void TavoCmdLifecycleService::processPickfirst(bool clear)
{
    if (clear || tavoGetUserPreference().PICKFIRST == 0)
        lifecyclePickfirstAction(TavoPickfirstProc::kClear);
    else
        lifecyclePickfirstAction(TavoPickfirstProc::kDehighlightWipeGrip);
}

void TavoCmdLifecycleService::processRedraw(bool redraw)
{
    lifecyclePickfirstAction(redraw ? TavoPickfirstProc::kHighlightAndDrawGrip
                                    : TavoPickfirstProc::kClear);
}

// Built-in commands.

TavoBuildInCmdLifecycleService::TavoBuildInCmdLifecycleService(ITavoCommandFactory *factory)
    : m_pFactory(factory)
{}

TavoBuildInCmdLifecycleService::~TavoBuildInCmdLifecycleService()
{
    // A command whose beginning was refused after its object was made never reaches its end.
    if (m_pCommand && m_pFactory)
        m_pFactory->release(m_pCommand);
}

bool TavoBuildInCmdLifecycleService::beginCommand()
{
    if (!m_pFactory)
        return false;
    if (!m_pCommand)
        m_pCommand = m_pFactory->create();
    if (!m_pCommand)
        return false;
    const TavoDocData *data = lifecycleDocData(lifecycleDocContext());
    if (!data || !data->_transparentCommand)
        processPickfirst((commandFlags() & kCmdFlagUsesPickfirst) == 0);
    return TavoCmdLifecycleService::beginCommand();
}

int TavoBuildInCmdLifecycleService::executeCommand(ITavoBuildInCommandContext *context)
{
    if (!m_pCommand)
        return -1;
    TavoCommandGlobal *globals = TavoCommandGlobal::getInstance();
    ITavoBuildInCommandContext *remembered = globals->curBuildInCmdCtx();
    if (context && context != remembered) {
        globals->setCurBuildInCmdCtx(context);
        globals->objectService()->setContext(context);
    }
    ITavoBuildInCommandContext *running = context ? context : remembered;
    const TavoDocData *data = running ? running->getDocData() : nullptr;
    int result;
    if (data && data->_transparentCommand) {
        result = m_pCommand->execute(running);
    } else {
        TavoBuildInCmdHelpContextSwitcher help(m_pFactory);
        result = m_pCommand->execute(running);
    }
    (void)globals->objectService()->close();
    globals->setCurBuildInCmdCtx(remembered);
    globals->objectService()->setContext(remembered);
    return result;
}

void TavoBuildInCmdLifecycleService::endCommand()
{
    processRedraw((commandFlags() & kCmdFlagRedrawPickfirst) != 0);
    if (m_pCommand && m_pFactory)
        m_pFactory->release(m_pCommand);
    m_pCommand = nullptr;
    TavoCmdLifecycleService::endCommand();
}

const wchar_t *TavoBuildInCmdLifecycleService::commandName() const
{
    return m_pFactory ? m_pFactory->globalName() : nullptr;
}

unsigned int TavoBuildInCmdLifecycleService::commandFlags() const
{
    return m_pFactory ? m_pFactory->flags() : 0;
}

// System-variable commands.

TavoSysVarCmdLifecycleService::TavoSysVarCmdLifecycleService(ITavoCommandFactory *factory,
                                                             const wchar_t *varName)
    : TavoBuildInCmdLifecycleService(factory), m_pSysVarName(varName)
{}

int TavoSysVarCmdLifecycleService::executeCommand(ITavoBuildInCommandContext *context)
{
    ITavoBuildInCommandContext *target =
            context ? context : TavoCommandGlobal::getInstance()->curBuildInCmdCtx();
    if (auto *imp = dynamic_cast<TavoImpBuildInCommandContext *>(target))
        imp->setInputSystemVarName(m_pSysVarName);
    return TavoBuildInCmdLifecycleService::executeCommand(context);
}

const wchar_t *TavoSysVarCmdLifecycleService::commandName() const
{
    return m_pSysVarName;
}

// Plug-in commands.

TavoKrxCmdLifecycleService::TavoKrxCmdLifecycleService(KtEdCommand *command) : m_pCommand(command)
{}

bool TavoKrxCmdLifecycleService::beginCommand()
{
    const unsigned int flags = commandFlags();
    processPickfirst((flags & (kCmdFlagUsesPickfirst | kCmdFlagRedrawPickfirst)) == 0);
    TavoDocData *data = lifecycleDocData(lifecycleDocContext());
    const unsigned char formerMark = data ? data->_pluginCommand : 0;
    if (data)
        data->_pluginCommand = 1;
    if (TavoCmdLifecycleService::beginCommand())
        return true;
    // A refused lock runs nothing and reaches no end: the mark is taken back here.
    if (data)
        data->_pluginCommand = formerMark;
    return false;
}

int TavoKrxCmdLifecycleService::executeCommand(ITavoBuildInCommandContext *)
{
    TavoDocContext *docContext = lifecycleDocContext();
    if (!m_pCommand || !docContext)
        return 0;
    TavoRxCmdContext *context = docContext->pushNewRxCmd(m_pCommand);
    if (!context)
        return 0;
    context->setPending(false);

    // The mark alone cannot tell: a command started inside another finds it set already.
    const bool helpPushedBefore = context->isHelpContextPushed();
    const int helpDepthBefore = tavoHelpContextDepth();
    ktedSetKrxCmdHelpContext(m_pCommand, context);
    const bool helpPushedHere = tavoHelpContextDepth() > helpDepthBefore;

    if (context->cmdCount() <= 1 && (commandFlags() & kCmdFlagSameFiber) == 0) {
        TavoFiberDataExchangeContext *exchange = ktedGetFDEContextByDocContext(docContext);
        KrxFDEGuard::mark(exchange);
        if (context->createCmdRTCtx(krxDoCmd))
            context->switchToCmdRTCtx();
        if (context->isBusy()) {
            // The command waits for input in its fiber; its context ends it later.
            context->setPending(true);
            return 1;
        }
        if (context->isHelpContextPushed()) {
            PopHelpContext();
            context->setHelpContextPushed(false);
        }
        KrxFDEGuard::unmark(exchange);
        (void)docContext->popRxCmd(nullptr, false);
        return 0;
    }

    // A command started from inside another plug-in command, or one that asks for it, runs on
    // the current fiber.
    if (KtRxFunctionPtr function = m_pCommand->functionAddr()) {
        context->setBusy(true);
        lifecycleRunRxFunction(m_pCommand, function);
        context->setBusy(false);
    }
    if (helpPushedHere) {
        PopHelpContext();
        context->setHelpContextPushed(helpPushedBefore);
    }
    (void)docContext->popRxCmd(nullptr, false);
    return 0;
}

void TavoKrxCmdLifecycleService::endCommand()
{
    const TavoSelectSet *set = GetActiveSelectionSet();
    if (set && set->length() > 0) {
        if (TavoGraphics *graphics = GetActiveGraphics())
            graphics->highlightSelectionSet(set, false);
    }
    processRedraw((commandFlags() & kCmdFlagRedrawPickfirst) != 0);
    finishCommand(!lifecycleTakeFailedRxCmd(m_pCommand));
    TavoDocData *data = lifecycleDocData(lifecycleDocContext());
    if (data && data->_pluginCommand)
        data->_pluginCommand = 0;
}

const wchar_t *TavoKrxCmdLifecycleService::commandName() const
{
    return m_pCommand ? m_pCommand->globalName() : nullptr;
}

unsigned int TavoKrxCmdLifecycleService::commandFlags() const
{
    return m_pCommand ? static_cast<unsigned int>(m_pCommand->commandFlags()) : 0;
}

// External aliases.

TavoShellCmdLifecycleService::TavoShellCmdLifecycleService(AliasData *alias) : m_pAlias(alias) {}

bool TavoShellCmdLifecycleService::beginCommand()
{
    processPickfirst(true);
    return TavoCmdLifecycleService::beginCommand();
}

int TavoShellCmdLifecycleService::executeCommand(ITavoBuildInCommandContext *)
{
    KtCmdAliasManager *aliases = ktCmdAliasManagerPtr();
    return aliases && aliases->excuteAsExType(m_pAlias) ? kLifecycleAliasRan
                                                        : kLifecycleAliasFailed;
}

void TavoShellCmdLifecycleService::endCommand()
{
    TavoCmdLifecycleService::endCommand();
}

const wchar_t *TavoShellCmdLifecycleService::commandName() const
{
    return m_pAlias ? m_pAlias->name.kwszPtr() : nullptr;
}

unsigned int TavoShellCmdLifecycleService::commandFlags() const
{
    return kCmdFlagTransparent;
}

// Help contexts.

TavoBuildInCmdHelpContextSwitcher::TavoBuildInCmdHelpContextSwitcher(ITavoCommandFactory *factory)
{
    if (!factory)
        return;
    const wchar_t *topic = factory->helpTopicOverride();
    std::wstring copy;
    if (!topic || !*topic) {
        const wchar_t *name = factory->globalName();
        if (!name || !*name || std::wcslen(name) >= kLifecycleMaxHelpTopic)
            return;
        copy = name;
        topic = copy.c_str();
    }
    PushHelpContext(nullptr, topic, 0);
    m_bPushed = true;
}

TavoBuildInCmdHelpContextSwitcher::~TavoBuildInCmdHelpContextSwitcher()
{
    if (m_bPushed)
        PopHelpContext();
}

void ktedSetKrxCmdHelpContext(KtEdCommand *command, TavoRxCmdContext *context)
{
    const auto *imp = dynamic_cast<const KtEdImpCommand *>(command);
    const KtEdCommandHelpContext *help = imp ? imp->helpContext() : nullptr;
    if (!help)
        return;
    const wchar_t *file = help->helpFile();
    const wchar_t *topic = help->helpTopic();
    const int number = help->helpNumber();
    if (!file && !topic && number == 0)
        return;
    PushHelpContext(file, topic, number);
    if (context)
        context->setHelpContextPushed(true);
}

void ktedResetKrxCmdHelpContext()
{
    PopHelpContext();
}

void krxDoCmd(void *data)
{
    auto *context = static_cast<TavoRxCmdContext *>(data);
    if (!context)
        return;
    KtEdCommand *command = context->topCmd();
    KtRxFunctionPtr function = command ? command->functionAddr() : nullptr;
    if (function) {
        context->setBusy(true);
        {
            LifecycleResourceScope resources(command->resourceHandle());
            lifecycleRunRxFunction(command, function);
        }
        context->setBusy(false);
    }
    context->switchBackToParentRTCtx();
}
