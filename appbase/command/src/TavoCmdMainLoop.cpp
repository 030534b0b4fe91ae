// The command main loop of a document fiber and the dispatch of typed names.

#include "TavoCmdMainLoop.h"

#include "ITavoCoreUserIO.h"
#include "KtApDocImpManager.h"
#include "KtApDocument.h"
#include "KtCmdAliasManager.h"
#include "KtDbDatabase.h"
#include "KtDbHostApplicationServices.h"
#include "KtEdCommand.h"
#include "KtEdCommandStack.h"
#include "KtEdInputPointManager.h"
#include "KtRxModuleGlobal.h"
#include "PvMorvaResource.h"
#include "PvSysvarAccess.h"
#include "PvSysvarValue.h"
#include "TavoActiveDocument.h"
#include "TavoCmdDemandLoader.h"
#include "TavoCmdLifecycleService.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCommandGlobal.h"
#include "TavoCommandStore.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoDocDataContext.h"
#include "TavoExternalLispCmdManager.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGraphics.h"
#include "TavoImpBuildInCommandContext.h"
#include "TavoInputParsing.h"
#include "TavoLispExprInteraction.h"
#include "TavoPickfirstProc.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoRxContext.h"
#include "TavoSaveDrawing.h"
#include "TavoScriptInput.h"
#include "TavoSelectSet.h"
#include "TavoUserInteraction.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>
#include <utility>

#include "TgStringFunctions.h"

namespace {

// The dialog switch of ktedInitDialog and the count of commands dispatched since it was set.
bool g_loopUseDialog = false;
int g_loopDialogCounter = 0;

// The command-in-progress flags that a pass sets once it has read the next operation.
constexpr std::uint16_t kLoopPassProgressFlags = 1;

// The names after which a repeated command stops.
const wchar_t *const kLoopRepeatStopNames[] = {
        L"NEW",     L"QNEW",  L"OPEN",  L"SAVE",     L"QSAVE",          L"SAVEAS",
        L"RECOVER", L"DXFIN", L"CLOSE", L"CLOSEALL", L"PLOTTERMANAGER", L"STYLESMANAGER",
};

bool loopIsPrefix(wchar_t c)
{
    return c == L'\'' || c == L'_' || c == L'.';
}

// Converts character by character with towupper, so the length stays the same and the result
// follows the C locale.
std::wstring loopUpper(const std::wstring &text)
{
    std::wstring upper(text);
    for (wchar_t &c : upper)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return upper;
}

// The upper-cased name without its leading "'", "_" and "." characters.
std::wstring loopBareName(const wchar_t *text)
{
    if (!text)
        return std::wstring();
    while (*text && loopIsPrefix(*text))
        ++text;
    return loopUpper(text);
}

bool loopEqualNoCase(const wchar_t *a, const wchar_t *b)
{
    // A null name equals nothing, not even another null.
    if (!a || !b)
        return false;
    return loopUpper(a) == loopUpper(b);
}

TavoDocData *loopDocData(TavoDocContext *context)
{
    return context ? ktedDocDataByDocContext(context) : nullptr;
}

TavoFiberDataExchangeContext *loopExchange(TavoDocContext *context)
{
    TavoFiberDataExchangeInput *input = context ? context->tavoFDEInput() : nullptr;
    return input ? input->tavoFDEContext() : nullptr;
}

// Whether a plug-in command (4) or a LISP evaluation (8) drives the document's exchange.
bool loopExchangeBusy(TavoDocContext *context)
{
    const TavoFiberDataExchangeContext *exchange = loopExchange(context);
    return exchange
           && exchange->hasFlag(TavoFiberDataExchangeContext::kRxCmdActive
                                | TavoFiberDataExchangeContext::kLispEvalActive);
}

bool loopExchangeHasRxCmd(TavoDocContext *context)
{
    const TavoFiberDataExchangeContext *exchange = loopExchange(context);
    return exchange && exchange->hasFlag(TavoFiberDataExchangeContext::kRxCmdActive);
}

TavoGraphics *loopGraphics(TavoDocContext *context)
{
    TavoDocDataContext *data = context ? context->tavoDocDataContext() : nullptr;
    return data ? data->graphics() : nullptr;
}

KtEdInputPointManager *loopInputPointManager(TavoDocContext *context)
{
    KtApDocument *doc = context ? context->document() : nullptr;
    return doc ? doc->inputPointManager() : nullptr;
}

// No script runs, nothing is dragged, no command is active, no command is in progress, no LISP
// or input state is set and the exchange is idle. passFlags are command-in-progress flags that
// the loop's own pass has set since it came to rest, which do not count.
bool loopIsQuiescent(TavoDocContext *context, std::uint32_t passFlags = 0)
{
    if (!context)
        return false;
    TavoScriptInput *script = context->scriptInput();
    if (script && script->scriptWorking())
        return false;
    TavoDocData *data = loopDocData(context);
    if (data && data->GetDragEntitySSet())
        return false;
    if (context->cmdDepth() > 0)
        return false;
    // The mask takes out the flags the pass set itself: with flags 1 and passFlags 1 nothing
    // remains and the document counts as at rest, while flags 5 leave 4 and it does not.
    if (data && ((data->cmdInProgFlags() & ~passFlags) != 0 || data->_scriptCmdLineState != 0))
        return false;
    const TavoFiberDataExchangeContext *exchange = loopExchange(context);
    // A document without an exchange counts as idle.
    return !exchange || exchange->curFDEState() == ITavoFiberDataExchangeContext::kIdle;
}

void loopDropRepeatText(TavoDocData *data)
{
    if (!data)
        return;
    // The text comes from malloc in loopSetRepeatText, so it goes back through free, not delete[].
    std::free(data->_repeatText);
    data->_repeatText = nullptr;
    data->_repeatSkipEcho = 0;
}

// Replaces the repeat text by a copy of text.
void loopSetRepeatText(TavoDocData *data, const wchar_t *text)
{
    const std::size_t length = std::wcslen(text);
    // The new copy is made before the old text is freed, so a failed allocation leaves the old
    // repeat text in force.
    auto *copy = static_cast<wchar_t *>(std::malloc((length + 1) * sizeof(wchar_t)));
    if (!copy)
        return;
    std::wmemcpy(copy, text, length + 1);
    std::free(data->_repeatText);
    data->_repeatText = copy;
}

TavoUserInteraction *loopInteraction(TavoDocContext *context)
{
    return context ? ktedGetActiveUserInteraction(context) : nullptr;
}

TavoCmdDemandLoader *loopDemandLoader()
{
    TavoCommandGlobal *globals = TavoCommandGlobal::getInstance();
    return globals ? globals->demandLoader() : nullptr;
}

// A service for the name: the global names first, then the local ones.
TavoCmdLifecycleService *loopLookup(const std::wstring &name, unsigned char include)
{
    // The caller owns the service it gets and must run it through loopRunService or delete it. An
    // empty name finds nothing, which is how an empty line falls through the dispatch.
    TavoCmdDemandLoader *loader = loopDemandLoader();
    if (!loader || name.empty())
        return nullptr;
    TavoCmdLifecycleService *service = loader->lookupGlobal(name.c_str(), include);
    if (!service)
        service = loader->lookupLocal(name.c_str(), include);
    return service;
}

// Executes a service that began; a plug-in command still suspended in its fiber keeps the
// service in its context, which ends it later.
void loopExecuteAndEnd(TavoCmdLifecycleService *service)
{
    {
        TavoImpBuildInCommandContext context(nullptr);
        (void)service->executeCommand(&context);
    }
    // The active context is looked up after the command has run, since the command may have
    // switched documents.
    TavoDocContext *active = GetTavoAppCtxActiveDocContext();
    TavoRxCmdContext *rx = active ? active->rxCmdContext() : nullptr;
    if (rx && rx->isPending()) {
        // The service passes to the plug-in context here. Ending or deleting it now would pull it
        // away from a command that still has to resume.
        rx->setLastKtEdCmdLifeService(service);
        return;
    }
    service->endCommand();
    delete service;
}

// Runs a service from its beginning; a refusal counts as handled.
void loopRunService(TavoCmdLifecycleService *service)
{
    // A service that refused to begin is deleted without endCommand. The callers still report the
    // name as handled, so no further lookup is tried and no unknown-command message appears.
    if (!service->beginCommand()) {
        delete service;
        return;
    }
    loopExecuteAndEnd(service);
}

// A typed name of the variable table runs as the store's system-variable command, when the store
// has one.
bool loopTryAsSysVarCommand(const wchar_t *text)
{
    const std::wstring name = loopBareName(text);
    if (name.empty())
        return false;
    TavoCommandStoreImpl *store = TavoCommandStoreImpl::GetInstance();
    ITavoCommandFactory *factory = store ? store->sysVarCommandFactory() : nullptr;
    if (!factory)
        return false;
    // The name is searched bare and in upper case, so "'_osmode" is looked up as "OSMODE". The
    // service gets the table's own spelling in row->name.
    const PvSysvarLink *row = tavoFindSysvar(name.c_str());
    if (!row || !row->name)
        return false;
    loopRunService(new TavoSysVarCmdLifecycleService(factory, row->name));
    return true;
}

// A text system variable; empty when it cannot be read.
std::wstring loopReadTextVar(const wchar_t *name)
{
    const PvSysvarLink *row = tavoFindSysvar(name);
    if (!row)
        return std::wstring();
    // Zeroed first, so that after a failed read restype does not look like a string by accident
    // and nothing stray is freed.
    resbuf rb = {};
    const bool read = tavoGetSysvarValue(row, &rb);
    std::wstring value;
    if (read && rb.restype == RTSTR && rb.resval.rstring)
        value = rb.resval.rstring;
    // The string in the buffer was allocated for this call; it is freed once the value has been
    // copied.
    if (rb.restype == RTSTR)
        std::free(rb.resval.rstring);
    return value;
}

void loopPrintNoSuchCommand(TavoUserInteraction *interaction, const wchar_t *text)
{
    if (!interaction)
        return;
    const KtString format = pvGetMorvaResourceString(5313);
    const int formatLength = format.length();
    std::wstring shown(text);
    // Cuts the name so that format and name together keep to the limit. Were the limit 100 and the
    // format 30 long, a name of 69 characters would pass whole and one of 70 would shrink to 67
    // plus "...". The maximum with 0 covers a format that fills the limit alone.
    if (int(shown.size()) >= TavoCmdLoop::kMessageLimit - formatLength) {
        const int keep = std::max(0, TavoCmdLoop::kMessageLimit - 3 - formatLength);
        shown = shown.substr(0, std::size_t(keep)) + L"...";
    }
    interaction->printF(format.kwszPtr(), shown.c_str());
}

// The lock of the loop's own steps (regeneration, cancel): whether it was taken.
bool loopLockCurrentDocument()
{
    // A false answer covers a missing manager as well as a refused lock. Callers go on with their
    // work either way, but must unlock only after true.
    KtApDocImpManager *manager = getKtApDocImpManager();
    return manager
           && manager->lockCurDocument(nullptr, KtAp::kDocLockWrite, false, false) == Tavo::eOk;
}

void loopUnlockCurrentDocument()
{
    if (KtApDocImpManager *manager = getKtApDocImpManager())
        (void)manager->unlockCurDocument();
}

// A cancel typed while no command runs.
void loopHandleCancel(TavoDocContext *context)
{
    TavoDocData *data = loopDocData(context);
    if (data) {
        const std::uint32_t state = data->_scriptCmdLineState;
        // Two states ignore the cancel: bit 0x01 set, or bit 0x08 set without 0x10. A state of
        // 0x08 returns here, while 0x18 goes on.
        if ((state & 0x01) != 0 || (state & 0x18) == 0x08)
            return;
    }
    TavoScriptInput *script = context->scriptInput();
    if (script && script->scriptWorking())
        return;
    const bool locked = loopLockCurrentDocument();
    cancelActiveSelectionSet(context);
    if (locked)
        loopUnlockCurrentDocument();
}

TavoDocContext *loopContextOf(TavoWin32RuntimeContext *runtime)
{
    KtApDocument *doc = runtime ? runtime->document() : nullptr;
    return doc ? static_cast<TavoDocContext *>(doc->contextPtr()) : nullptr;
}

} // namespace

// Runs for the whole life of the document fiber and does not return, so runtime must be valid. The
// pointers fetched up front serve each pass; the dispatch looks up the active document for itself,
// because a command may change it. A pass tidies up after the last command, then either replays
// the repeat text or waits for input, and dispatches the result.
void cmdMainLoop(TavoWin32RuntimeContext *runtime)
{
    TavoDocContext *context = loopContextOf(runtime);
    TavoDocDataContext *dataContext = context ? context->tavoDocDataContext() : nullptr;
    ITavoCoreUserIO *io = context ? context->coreUserIO() : nullptr;
    TavoTextEditorBuffer *buffer = io ? io->textBuffer() : nullptr;
    TavoDocData *data = loopDocData(context);
    TavoUserInteraction *interaction = loopInteraction(context);
    if (!context || !dataContext || !buffer || !data || !interaction) {
        // Nothing to run commands for: the fiber only waits in the application fiber.
        for (;;)
            runtime->switchToAppContext();
    }
    data->ResetPrevAutSaveTime();
    g_loopDialogCounter = 0;

    for (;;) {
        // Between commands: the drawing may be due for its autosave.
        AutoSaveTest(false);
        // While a plug-in command or LISP evaluation drives the exchange, its command is still in
        // progress although the loop has come round, so the flags stay.
        if (!loopExchangeBusy(context))
            data->setCmdInProgFlags(0, false);
        // Rest is announced before the loop waits for input; handleScreenPointPick ends it when a
        // pick arrives.
        if (loopIsQuiescent(context) && !loopExchangeHasRxCmd(context)) {
            if (KtEdInputPointManager *points = loopInputPointManager(context))
                points->beginQuiescentState();
        }
        // Text left from the previous command would otherwise be taken for new input.
        buffer->clear();
        TavoGraphics *graphics = loopGraphics(context);
        if (graphics && graphics->hasDrawableNeedRegen()) {
            // The repair runs even if the lock was refused; the result is kept so that the unlock
            // matches a lock really taken.
            const bool locked = loopLockCurrentDocument();
            graphics->repairScreenRect(nullptr);
            if (locked)
                loopUnlockCurrentDocument();
        }
        if (graphics)
            graphics->applySysOsMode();

        // Repeating skips the input altogether. The loop comes back here until the dispatch drops
        // the text after a cancel, a stop name or an unknown name. The skip flag suppresses a
        // single echo.
        if (data->_repeatText) {
            if (data->_repeatSkipEcho)
                data->_repeatSkipEcho = 0;
            else
                interaction->displayText(data->_repeatText, -1);
            // The dispatch may drop the repeat text: it works on a copy.
            const std::wstring text(data->_repeatText);
            tavoDispatchCommandText(text.c_str());
            continue;
        }

        const int result = interaction->requireNextOperation();
        // Set as soon as the read is over, so that AutoSaveTest(true) stays away while the
        // operation is carried out.
        data->setCmdInProgFlags(kLoopPassProgressFlags, false);
        if (result == TavoCmdLoop::kScreenPick) {
            handleScreenPointPick(interaction, context);
            continue;
        }
        if (result == TavoCmdLoop::kCancel) {
            loopHandleCancel(context);
            continue;
        }
        if (result == TavoCmdLoop::kInputError) {
            interaction->displayText(L"ERROR!!!???\n", -1);
            if (TavoScriptInput *script = context->scriptInput())
                (void)script->doAction(4);
            continue;
        }
        // A lone "_" or "." repeats the last command, and so does an empty input unless an
        // exchange is running. The helper puts the name into the buffer, from where the normal
        // dispatch below takes it.
        if ((result == TavoCmdLoop::kTextEntered
             && (loopEqualNoCase(buffer->text, L"_") || loopEqualNoCase(buffer->text, L".")))
            || (result == TavoCmdLoop::kEmptyInput && !ktedCurFDERunning()))
            prepareLastCommandToRun(buffer, interaction, data);
        // The command may use the same buffer for its own input, so its name is copied out first.
        const std::wstring text(buffer->text);
        tavoDispatchCommandText(text.c_str());
    }
}

// Tries the text as a command, a system variable, an alias and a LISP command, in that order; the
// first match wins, so a command hides a variable of the same name. The outer loop serves plug-in
// commands that hand over another command while suspended, which avoids nesting dispatches.
void tavoDispatchCommandText(const wchar_t *dispatched)
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    std::wstring text(dispatched ? dispatched : L"");
    for (;;) {
        TavoDocData *data = loopDocData(context);
        if (data)
            data->setCmdInProgFlags(1, false);
        // The dialog switch lasts for one dispatched command. After ktedInitDialog(true) the next
        // dispatch counts 1 and keeps it; the one after counts 2 and turns it off before its
        // command is looked up.
        if (g_loopUseDialog)
            ++g_loopDialogCounter;
        else
            g_loopDialogCounter = 0;
        if (g_loopDialogCounter >= 2)
            ktedInitDialog(false);

        bool handled = TryToParseExecuteAsACommand(text.c_str());
        if (!handled)
            handled = loopTryAsSysVarCommand(text.c_str());
        if (!handled)
            handled = TryToParseExecuteAsAliasCmdName(text.c_str(), context);
        bool lisp = false;
        if (!handled) {
            // A name that is no command, variable or alias ends the repetition, even if LISP knows
            // it. An empty text fails silently, since a message would have no name to show.
            lisp = TryToPraseExecuteAsLispExternalCmdName(text.c_str());
            loopDropRepeatText(loopDocData(context));
            if (!lisp && !text.empty())
                loopPrintNoSuchCommand(loopInteraction(context), text.c_str());
        }
        // The command may have switched documents.
        context = GetTavoAppCtxActiveDocContext();
        // The old data pointer may belong to the document that was left, so it is fetched again
        // before the repeat text is judged.
        data = loopDocData(context);
        if (!lisp && data && data->_repeatText) {
            TavoUserInteraction *interaction = loopInteraction(context);
            // userBreak is asked only if the interaction reports no cancel itself.
            const bool cancelled = (interaction && interaction->wasCanceled())
                                   || (s_pServices && s_pServices->userBreak(true));
            if (cancelled || !isSupportForMultipleCmd(text.c_str()))
                loopDropRepeatText(data);
        }

        TavoRxCmdContext *rx = context ? context->rxCmdContext() : nullptr;
        if (!rx || !rx->isPending())
            return;
        // The mark is cleared before the next text is fetched, so that a later pass stops unless
        // the new command is suspended in its turn.
        rx->setPending(false);
        ITavoCoreUserIO *io = context->coreUserIO();
        TavoTextEditorBuffer *buffer = io ? io->textBuffer() : nullptr;
        TavoFiberDataExchangeInput *input = context->tavoFDEInput();
        if (!buffer || !input)
            return;
        // Emptied first, so that if the exchange supplies nothing the next pass sees an empty text
        // and not the previous name.
        buffer->clear();
        (void)input->syncFirstKtEdCmdFromFDE();
        text.assign(buffer->text);
    }
}

// True means that the name was found, not that the command succeeded: a service that refuses to
// begin also counts.
bool TryToParseExecuteAsACommand(const wchar_t *text)
{
    if (!text)
        return false;
    // Read from the text as typed, because loopBareName strips the "." before the lookup.
    const unsigned char include = text[0] == L'.' ? 1 : 0;
    TavoCmdLifecycleService *service = loopLookup(loopBareName(text), include);
    if (!service)
        return false;
    loopRunService(service);
    return true;
}

// External aliases are tried before command aliases. A command alias is followed once: its target
// has to be a command, not another alias.
bool TryToParseExecuteAsAliasCmdName(const wchar_t *text, TavoDocContext *docContext)
{
    if (!text)
        return false;
    KtCmdAliasManager *aliases = ktCmdAliasManagerPtr();
    if (!aliases)
        return false;
    if (AliasData *external = aliases->findAliasName(text, false)) {
        TavoShellCmdLifecycleService service(external);
        if (!service.beginCommand())
            return false;
        const int result = service.executeCommand(nullptr);
        service.endCommand();
        // Any other result leaves the text unhandled, and the dispatch goes on to LISP.
        return result == 5100;
    }
    AliasData *alias = aliases->findAliasName(text, true);
    if (!alias)
        return false;
    // Copied, so that the name stays valid if the command changes the alias table.
    const std::wstring command(alias->target.kwszPtr());
    TavoDocData *data = loopDocData(docContext);
    // With the target as repeat text, later passes find the command directly. If "L" stands for
    // "LINE", the first pass resolves "L" and the following ones dispatch "LINE".
    if (data && data->_repeatText && command != data->_repeatText)
        loopSetRepeatText(data, command.c_str());
    return TryToParseExecuteAsACommand(command.c_str());
}

// Queues an expression instead of evaluating it, so true means accepted, not finished. The
// exchange must be idle, as a running evaluation or plug-in command would be using it.
bool TryToPraseExecuteAsLispExternalCmdName(const wchar_t *text)
{
    if (!text || !*text || ktedCurFDEState() != 0)
        return false;
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoLispExprInput *expressions = context ? tavoLispExprInput(context) : nullptr;
    if (!expressions)
        return false;
    int bits = 0;
    const wchar_t *bare = tavoGetCmdStrPrefixStates(text, &bits);
    if ((bits & 8) != 0) {
        // An expression the queue typed and the editor could not start is not queued again:
        // it would come back for ever.
        ITavoCoreUserIO *io = context->coreUserIO();
        int lineFlags = 0;
        if (io && io->readLineFlags(&lineFlags) == 0
            && (lineFlags & TavoCoreUIO::kLineNotEchoed) != 0)
            return false;
        expressions->queueExpr(new TavoLispExprItem(text), false);
        return true;
    }
    // For a bare name FOO this starts as "(C:FOO". The lookup skips the parenthesis and asks for
    // "C:FOO"; the closing one is added after a hit to give the call "(C:FOO)".
    std::wstring call = std::wstring(L"(C:") + bare;
    TavoExternalLispCmdBaseManager *manager = ktedExtenalLispCmdManager();
    if (!manager || !manager->findFuncCmd(manager->groupName(), call.c_str() + 1))
        return false;
    call += L")";
    expressions->queueExpr(new TavoLispExprItem(call.c_str()), false);
    TavoDocData *data = loopDocData(context);
    // Inside a transparent command or a busy exchange the current command stays that of the outer
    // command, which is still to be resumed.
    if (data && !data->_transparentCommand && !loopExchangeBusy(context))
        data->_currentCommand = bare;
    return true;
}

// Runs a command inside the prompt of another one and then rebuilds that prompt. The checks come
// first, and each refusal after the lookup deletes the service, which has not begun. Nesting stops
// at one level, as _transparentCommand turns down a second call.
bool TryToParseExecuteAsATransparentCmd(const wchar_t *name)
{
    TavoDocContext *context = GetTavoAppCtxActiveDocContext();
    TavoDocData *data = loopDocData(context);
    if (!name || !context || !data || data->_transparentCommand)
        return false;
    const std::wstring bare = loopBareName(name);
    TavoCmdLifecycleService *service = loopLookup(bare, 0);
    if (!service) {
        KtCmdAliasManager *aliases = ktCmdAliasManagerPtr();
        AliasData *alias = aliases ? aliases->findAliasName(bare.c_str(), true) : nullptr;
        if (alias)
            service = loopLookup(loopUpper(alias->target.kwszPtr()), 0);
    }
    if (!service)
        return false;
    // Besides lacking the transparent flag, a command is refused when CMDNAMES holds exactly its
    // name, which keeps it from running inside itself.
    const unsigned int flags = service->commandFlags();
    if ((flags & kCmdFlagTransparent) == 0
        || loopEqualNoCase(loopReadTextVar(L"CMDNAMES").c_str(), service->commandName())) {
        delete service;
        return false;
    }
    TavoUserInteraction *interaction = loopInteraction(context);
    TavoDocDataContext *dataContext = context->tavoDocDataContext();
    if ((flags & kCmdFlagNotInModelTab) != 0) {
        KtDbDatabase *db = dataContext ? dataContext->currentDatabase() : nullptr;
        // The refusal needs a database that says it is in the model tab; if none can be reached,
        // the command goes ahead.
        if (dataContext && dataContext->headerVar() && db && db->tilemode()) {
            if (interaction)
                interaction->displayText(L"\nCommand not allowed in Model Tab\n", -1);
            delete service;
            return false;
        }
    }
    if ((flags & kCmdFlagNotInPerspective) != 0) {
        TavoGraphics *graphics = loopGraphics(context);
        if (graphics && graphics->isActiveViewPerspective()) {
            if (interaction)
                interaction->displayText(L"\nCommand may not be invoked in a perspective view!\n",
                                         -1);
            delete service;
            return false;
        }
    }

    data->_transparentCommand = true;
    TavoAcquireInput *input = context->acquireInput();
    // The inner command uses the same input object, so the outer prompt's flags, keywords, cursor,
    // last prompt and last point are saved before it runs. The prompt text has to be copied,
    // because recordLastPrompt frees the original at the inner command's first prompt.
    CTransCmdCtxRecover saved;
    saved.acquireFlags = input->ctxFlags();
    saved.keywords = input->keywordList();
    if (TavoCmdLineDataSrc *source = dataContext ? dataContext->cmdLineDataSrc() : nullptr) {
        if (const wchar_t *prompt = source->GetLastPrompt()) {
            saved.lastPrompt = prompt;
            saved.hasLastPrompt = true;
        }
    }
    saved.cursorKind = input->cursor();
    saved.lastPoint = data->_currentLastX().lastPoint;

    loopRunService(service);
    // Fetched again, since running the command may have changed the document's data.
    data = loopDocData(context);
    if (data)
        data->_transparentCommand = false;

    if (interaction)
        interaction->promptf(pvGetMorvaResourceString(5309).kwszPtr(),
                             data ? data->_currentCommand.c_str() : L"");
    // The old flags are read before the new ones are set, because onCtxFlagChange needs them to
    // tell what changed. Bits 0x100000 and 0x200000 are added whether or not they were saved.
    const unsigned before = input->ctxFlags();
    input->setCtxFlags(saved.acquireFlags | 0x100000u | 0x200000u);
    input->onCtxFlagChange(before);
    input->setKeywordList(saved.keywords.empty() ? nullptr : saved.keywords.c_str());
    input->setCursor(saved.cursorKind);
    // Prompting comes after the keywords and flags are back. hasLastPrompt tells an empty prompt
    // from none at all.
    if (saved.hasLastPrompt && interaction)
        interaction->prompt(saved.lastPrompt.c_str());
    if (data)
        data->_currentLastX().lastPoint = saved.lastPoint;
    return true;
}

// Looks at registered commands alone, without variables, aliases or LISP. The name is upper-cased
// but keeps its prefix characters. A command that refuses to begin still answers true, since the
// name was found.
bool TryToParseExecuteOnlyAsRegCmd(const wchar_t *text)
{
    KtEdCommandStack *stack = ktedRegisteredCommandStack();
    if (!text || !stack)
        return false;
    const std::wstring name = loopUpper(text);
    KtEdCommand *command = stack->lookupCmd(name.c_str(), true, true, true);
    if (!command)
        command = stack->lookupCmd(name.c_str(), false, true, true);
    if (!command)
        return false;
    TavoKrxCmdLifecycleService service(command);
    if (service.beginCommand()) {
        TavoImpBuildInCommandContext context(nullptr);
        (void)service.executeCommand(&context);
        service.endCommand();
    }
    return true;
}

// Compares the whole text without regard to case: "qsave" answers false and ends the repetition,
// "LINE" answers true. A null text answers false.
bool isSupportForMultipleCmd(const wchar_t *text)
{
    if (!text)
        return false;
    for (const wchar_t *name : kLoopRepeatStopNames) {
        if (loopEqualNoCase(text, name))
            return false;
    }
    return true;
}

// Fills the buffer as if the user had typed the last command, and echoes it. Without a last
// command the buffer is left empty, so the dispatch that follows does nothing.
void prepareLastCommandToRun(TavoTextEditorBuffer *buffer, TavoUserInteraction *interaction,
                             TavoDocData *docData)
{
    if (!buffer)
        return;
    buffer->clear();
    const std::wstring last = docData ? docData->_lastCommand : std::wstring();
    if (!last.empty()) {
        // The selection between caret and anchor gives way to the inserted text.
        int from = std::min<int>(buffer->selStart, buffer->selEnd);
        int to = std::max<int>(buffer->selStart, buffer->selEnd);
        // The buffer's length counts the terminator, so the text itself is one shorter. For an
        // empty buffer of length 1 and "LINE", from is 0, the terminator moves to index 4, the
        // length becomes 5 and the caret 4.
        const int textLength = buffer->length - 1;
        from = std::min(from, textLength);
        to = std::min(to, textLength);
        if (to > from) {
            std::wmemmove(buffer->text + from, buffer->text + to, std::size_t(buffer->length - to));
            buffer->length -= to - from;
        }
        // The terminator is already part of the length, so a name longer than the room is cut and
        // the text stays terminated.
        const int room = TavoTextEditorBuffer::kCapacity - buffer->length;
        const int count = std::min<int>(int(last.size()), room);
        // The tail, terminator included, moves before the name is copied; in the other order the
        // name would overwrite it. wmemmove is needed as the ranges can overlap.
        std::wmemmove(buffer->text + from + count, buffer->text + from,
                      std::size_t(buffer->length - from));
        std::wmemcpy(buffer->text + from, last.c_str(), std::size_t(count));
        buffer->length += count;
        const int caret = std::min(from + count, buffer->length - 1);
        buffer->selStart = buffer->selEnd = static_cast<std::uint16_t>(caret);
        buffer->modified = 1;
    }
    if (interaction && docData && !last.empty())
        interaction->displayText(last.c_str(), -1);
}

// Handles a pick made while no command runs: it records the point, ends the resting state, and
// starts a selection unless a grip was hit.
void handleScreenPointPick(TavoUserInteraction *interaction, TavoDocContext *docContext)
{
    if (!interaction)
        return;
    KtGePoint3d point;
    if (!docContext || !interaction->getInputPoint(point)) {
        interaction->displayText(L"Pick entity or selection window is not functional now!\n", -1);
        return;
    }
    TavoGraphics *graphics = loopGraphics(docContext);
    TavoViewport *viewport = graphics ? graphics->activeTavoViewport() : nullptr;
    // The last point is kept in world coordinates, while pickfirstSelect below gets the point as
    // it was entered. Without a viewport the point is taken unchanged.
    const KtGePoint3d world = viewport ? viewport->ucs2wcs(std::as_const(point)) : point;
    if (TavoDocData *data = loopDocData(docContext))
        data->_currentLastX().lastPoint = world;
    // The pass marked the command in progress once the pick was read: the document was at rest
    // when it asked, and the pick ends that state.
    if (loopIsQuiescent(docContext, kLoopPassProgressFlags)) {
        if (KtEdInputPointManager *points = loopInputPointManager(docContext))
            points->endQuiescentState();
    }
    short gripSize = 0;
    // Half the grip size, rounded down, reaches out on either side of the pick: GRIPSIZE 5 gives 2
    // and 10 gives 5. If the variable cannot be read, 2 is used.
    const int aperture = tavoGetShortSysvar(L"GRIPSIZE", gripSize) ? gripSize / 2 : 2;
    int hits = 0;
    if (graphics)
        hits = graphics->hitTestGrips(graphics->activeGsView(), double(interaction->screenX()),
                                      double(interaction->screenY()), aperture);
    // A pick on a grip belongs to the grip, so it must not change the selection. Without graphics
    // the count stays 0 and the selection goes ahead.
    if (hits != 0)
        return;
    if (TavoPickfirstProc *pickfirst = docContext->pickfirstProc())
        pickfirst->pickfirstSelect(point, docContext->acquireInput());
}

void cancelActiveSelectionSet(TavoDocContext *docContext)
{
    if (!docContext)
        return;
    int pickfirstCount = 0;
    if (TavoPickfirstProc *pickfirst = docContext->pickfirstProc()) {
        const TavoSelectSet *set = pickfirst->getPickfirst();
        // Counted before the clear, which would leave nothing to count; the number decides below
        // whether a redraw is needed.
        pickfirstCount = set ? set->length() : 0;
        pickfirst->doAction(TavoPickfirstProc::kClear);
    }
    const TavoSelectSet *active = GetActiveSelectionSet(docContext);
    const int activeCount = active ? active->length() : 0;
    if (TavoGraphics *graphics = loopGraphics(docContext)) {
        graphics->clearGrips();
        // Grips are cleared in any case, but the view is invalidated only if something was
        // selected, which spares a redraw for a cancel with no selection.
        if (pickfirstCount > 0 || activeCount > 0)
            graphics->invalidate(true, true, true);
    }
}

const wchar_t *tavoGetCmdStrPrefixStates(const wchar_t *text, int *bits)
{
    std::uint8_t states = 0;
    // Passing a std::uint8_t selects the other overload, so this is no recursion. The wrapper
    // widens the states to int and lets callers pass null for bits.
    const wchar_t *rest = tavoGetCmdStrPrefixStates(text, states);
    if (bits)
        *bits = states;
    return rest;
}

// Answers the previous setting, so that a caller can restore it later. tavoDispatchCommandText
// also turns the switch off by itself.
bool ktedInitDialog(bool useDialog)
{
    const bool previous = g_loopUseDialog;
    g_loopUseDialog = useDialog;
    return previous;
}

bool ktedIsDialogInitialized()
{
    return g_loopUseDialog;
}

void TavoLspContextEntryPoint(void *runtimeContext)
{
    if (!runtimeContext)
        throw L"TavoWin32RuntimeContext Is Null";
}

void LspEntryPoint(void *) {}

int ktedIsCancel()
{
    return 0;
}

// cmdMainLoop calls this with false before it clears the flags of the last pass; testing them
// there could block a save that is due, so the test is kept to idle calls.
void AutoSaveTest(bool idle)
{
    // While idle the document fiber may wait inside a command's prompt: the drawing is saved
    // only between commands.
    if (idle) {
        const TavoDocData *data = GetTavoAppCtxActiveDocData();
        if (!data || data->cmdInProgFlags() != 0)
            return;
    }
    (void)tavoAutoSaveIfDue();
}
