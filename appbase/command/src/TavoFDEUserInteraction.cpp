// The document's input pump and the fiber data exchange's turn in it.

#include "TavoFDEUserInteraction.h"

#include "ITavoCoreUserIO.h"
#include "KtApDocument.h"
#include "TavoCmdLineDataSrc.h"
#include "TavoCoreUserInteractionCtx.h"
#include "TavoDocContext.h"
#include "TavoDocDataContext.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoGlobalVars.h"
#include "TavoLispExprInteraction.h"
#include "TavoMenuCmdInteraction.h"
#include "TavoRtCodes.h"
#include "TavoRuntimeContext.h"
#include "TavoScriptInput.h"
#include "TavoTickCount.h"

#include "CTavoDwgDoc.h"

namespace {

// Result-buffer types of the exchange's tokens that can end an acquisition.
constexpr short kPumpEntityNameType = 5006;
constexpr short kPumpSelectionSetType = 5007;

// Results of an acquisition the exchange ends without typed text.
constexpr int kPumpEntityPicked = 14;
constexpr int kPumpSelectionSetPicked = 15;
constexpr int kPumpNotTakenDirectly = 16;
constexpr int kPumpOtherToken = 1;

TavoCoreUserInteractionCtx *pumpRequestOf(ITavoCoreUIOContext *context)
{
    // Any other kind of context, or null, gives null, so each caller tests the request before
    // using it.
    return dynamic_cast<TavoCoreUserInteractionCtx *>(context);
}

TavoRuntimeContext *pumpRuntimeOf(TavoDocContext *docContext)
{
    return docContext ? docContext->tavoRuntimeContext() : nullptr;
}

} // namespace

// ---- The exchange's turn ----------------------------------------------------------------------

void TavoFDEInteraction::doCoreInput(TavoMiscInteractionContext &context)
{
    // The input comes from the request itself. A context of another class, or one without an
    // input, ends this turn with nothing queued or finished, and the pump goes on to its next
    // source.
    TavoCoreUserInteractionCtx *request = pumpRequestOf(context.inputContext);
    TavoFiberDataExchangeInput *input = request ? request->curFDEInput() : nullptr;
    // Typed input goes first.
    if (context.coreUserIO
        && context.coreUserIO->unhandledEventCount(TavoCoreUIO::kTypedInputClass) > 0)
        return;
    TavoFiberDataExchangeContext *exchange = input ? input->tavoFDEContext() : nullptr;
    if (!exchange || exchange->curFDEState() != ITavoFiberDataExchangeContext::kRunning)
        return;

    // Conversion depends on what this request accepts and posts into this user I/O, so both are
    // renewed before each acquisition.
    input->setCoreUIOContext(context.inputContext);
    input->setTavoCoreUserIO(context.coreUserIO);
    input->acquireFromFiberDataExchange(FDEAction::eGetCommand, true);
    bool produced = false;
    (void)input->praseDataFromFiberDataExchange(produced, m_bSuspended, FDEAction::eGetCommand);
    // produced is also true for a pause and for a conversion that made no text. The pump then
    // reads the event queue, and the token type below is not taken as an answer.
    if (produced) {
        context.markQueued();
        return;
    }

    // Nothing typed: the token itself is the answer.
    const TavoFDEBuffer *buffer = exchange->fdeBuffer();
    const short type = buffer ? buffer->tokenType() : 5000;
    const bool direct = request->hasRTFlag(TavoCoreUserInteractionCtx::kRTDirectPick);
    int result = kPumpOtherToken;
    // An entity token finishes the request with 14 if kRTDirectPick is set and with 16 if not; a
    // token of neither type finishes it with 1.
    if (type == kPumpEntityNameType)
        result = direct ? kPumpEntityPicked : kPumpNotTakenDirectly;
    else if (type == kPumpSelectionSetType)
        result = direct ? kPumpSelectionSetPicked : kPumpNotTakenDirectly;
    context.finish(result);
}

// No fiber is switched here: the flag waits for the next acquireFromFiberDataExchange, whose
// checkCancel turns that request into a cancel and drops the remaining tokens. An idle exchange is
// left alone, since a flag raised there would cancel the first request of a later list.
void TavoFDEInteraction::doCancel(TavoMiscInteractionContext &context)
{
    TavoFiberDataExchangeInput *input =
            context.userInteraction ? context.userInteraction->fdeInput() : nullptr;
    TavoFiberDataExchangeContext *exchange = input ? input->tavoFDEContext() : nullptr;
    if (exchange && exchange->curFDEState() != ITavoFiberDataExchangeContext::kIdle)
        exchange->setCancelCommand(true);
}

void TavoFDEInteraction::doCloseDoc(TavoMiscInteractionContext &) {}

// Answers RTNORM and ends the round when the exchange runs and its last token was keyboard data
// that made no event. A token marked as an event, or a pick that cleared kKeyboardData, leaves the
// result to the sources that follow.
bool TavoFDEInteraction::postRequireNextOperation(TavoMiscInteractionContext &context, int &result)
{
    TavoFiberDataExchangeInput *input =
            context.userInteraction ? context.userInteraction->fdeInput() : nullptr;
    TavoFiberDataExchangeContext *exchange = input ? input->tavoFDEContext() : nullptr;
    if (!exchange || exchange->curFDEState() != ITavoFiberDataExchangeContext::kRunning)
        return false;
    const TavoFDEBuffer *buffer = exchange->fdeBuffer();
    if ((buffer && buffer->toEvent())
        || !exchange->hasFlag(TavoFiberDataExchangeContext::kKeyboardData))
        return false;
    result = RTNORM;
    return true;
}

// ---- The user interaction ---------------------------------------------------------------------

TavoFDEUserInteraction::TavoFDEUserInteraction(TavoDocContext *docContext)
    : TavoUserInteraction(docContext)
{
    m_pScriptInput = new TavoScriptInput();
    m_pFDEInput = new TavoFiberDataExchangeInput(pumpRuntimeOf(docContext), docContext);
    initAppInteraction();
    m_createTickCount = tavoTickCount();
}

TavoFDEUserInteraction::~TavoFDEUserInteraction()
{
    // The sources are told of the closing while they and both inputs still exist, because the
    // context they receive leads back to this object and its inputs.
    postCloseDocument();
    destoryAppInteraction();
    delete m_pScriptInput;
    delete m_pFDEInput;
}

void TavoFDEUserInteraction::initAppInteraction()
{
    // Filling just the empty slots lets this run again without leaking a source or undoing one
    // that replaceMiscInteraction put in.
    if (!m_pMisc[kFDEInteraction])
        m_pMisc[kFDEInteraction] = new TavoFDEInteraction();
    if (!m_pMisc[kScriptInteraction])
        m_pMisc[kScriptInteraction] = new TavoScriptInteraction();
    if (!m_pMisc[kLispExprInteraction])
        m_pMisc[kLispExprInteraction] = new TavoLispExprInteraction();
    if (!m_pMisc[kMenuCmdInteraction])
        m_pMisc[kMenuCmdInteraction] = new TavoMenuCmdInteraction();
}

void TavoFDEUserInteraction::destoryAppInteraction()
{
    for (TavoMiscInteractionBase *&interaction : m_pMisc) {
        delete interaction;
        interaction = nullptr;
    }
}

TavoMiscInteractionBase *TavoFDEUserInteraction::miscInteraction(int index) const
{
    if (index < 0 || index >= kMiscInteractionCount)
        return nullptr;
    return m_pMisc[index];
}

// Ownership moves both ways: the slot takes the new source and the caller gets the former one. An
// index out of range hands the new source straight back, and a null source leaves an empty slot,
// which the loops over m_pMisc skip.
std::unique_ptr<TavoMiscInteractionBase>
TavoFDEUserInteraction::replaceMiscInteraction(int index,
                                               std::unique_ptr<TavoMiscInteractionBase> interaction)
{
    if (index < 0 || index >= kMiscInteractionCount)
        return interaction;
    std::unique_ptr<TavoMiscInteractionBase> former(m_pMisc[index]);
    m_pMisc[index] = interaction.release();
    return former;
}

TavoFDEInteraction *TavoFDEUserInteraction::fdeInteraction() const
{
    // After a replacement the slot can hold another class, for which the cast gives null. The LISP
    // and menu getters below work the same way.
    return dynamic_cast<TavoFDEInteraction *>(m_pMisc[kFDEInteraction]);
}

TavoLispExprInteraction *TavoFDEUserInteraction::tavoLispExprInteraction() const
{
    return dynamic_cast<TavoLispExprInteraction *>(m_pMisc[kLispExprInteraction]);
}

TavoLispExprInput *TavoFDEUserInteraction::tavoLispExprInput() const
{
    TavoLispExprInteraction *lisp = tavoLispExprInteraction();
    return lisp ? lisp->lispExprInput() : nullptr;
}

TavoMenuCmdInteraction *TavoFDEUserInteraction::tavoMenuCmdInput() const
{
    return dynamic_cast<TavoMenuCmdInteraction *>(m_pMisc[kMenuCmdInteraction]);
}

ITavoCoreUserIO *TavoFDEUserInteraction::coreUserIO() const
{
    return docContext() ? docContext()->coreUserIO() : nullptr;
}

// Each pass lets the sources act in slot order until one finishes the request or queues input,
// then reads one event, whose result decides between another pass and the answer.
int TavoFDEUserInteraction::getCoreInput(ITavoCoreUIOContext *context)
{
    // A document that is not the active one reads nothing.
    if (docContext() && !_isActiveDocument())
        return -5001;
    ITavoCoreUserIO *io = coreUserIO();
    TavoMiscInteractionContext misc(context, io, this, docContext());
    // A cancel found during a script is raised before the first pass, so the sources can see it
    // there. It is lowered after the pass, before the next event is read.
    if (checkScriptCancel(context) && io)
        io->setCancelRequest(true);

    int start = kFDEInteraction;
    for (;;) {
        misc.reset();
        for (int index = start; index < kMiscInteractionCount; ++index) {
            TavoMiscInteractionBase *interaction = m_pMisc[index];
            if (!interaction)
                continue;
            interaction->doCoreInput(misc);
            if (misc.isDone())
                return misc.result;
            if (misc.hasQueued()) {
                // The sources after this one wait for the next pass.
                if (io)
                    io->notifyInputQueued();
                break;
            }
        }
        if (io && io->isCancelRequested())
            io->setCancelRequest(false);

        const int result = readNextEvent(context);
        // A restart begins again at the exchange's slot. kLispExprStarted begins at the LISP slot,
        // so sources with a lower index are passed over until a restart comes. Any other code is
        // the answer.
        if (result == kInputRestarted)
            start = kFDEInteraction;
        else if (result == kLispExprStarted)
            start = kLispExprInteraction;
        else
            return result;
    }
}

// The base class gives the first answer, and a source may overwrite it; the first one that returns
// true ends the round. kInRequireNextOp is up during the loop because syncCmdInProcFlags does its
// work only while it is.
int TavoFDEUserInteraction::requireNextOperation()
{
    int result = TavoUserInteraction::requireNextOperation();
    TavoMiscInteractionContext misc(nullptr, coreUserIO(), this, docContext());
    TavoFiberDataExchangeContext *exchange = m_pFDEInput ? m_pFDEInput->tavoFDEContext() : nullptr;
    if (exchange)
        exchange->setFlag(TavoFiberDataExchangeContext::kInRequireNextOp);
    for (TavoMiscInteractionBase *interaction : m_pMisc) {
        if (interaction && interaction->postRequireNextOperation(misc, result))
            break;
    }
    if (exchange)
        exchange->clearFlag(TavoFiberDataExchangeContext::kInRequireNextOp);
    return result;
}

// False means there was no document fiber to leave, so nothing was waited for. True comes after
// the switch to the application context has returned.
bool TavoFDEUserInteraction::waitForInput()
{
    TavoWin32RuntimeContext *runtime = docContext() ? docContext()->tavoRuntimeContext() : nullptr;
    if (!runtime || !runtime->isInDocContext())
        return false;
    runtime->switchToAppContext();
    return true;
}

void TavoFDEUserInteraction::doCancel(ITavoCoreUIOContext *context)
{
    TavoMiscInteractionContext misc(context, coreUserIO(), this, docContext());
    for (TavoMiscInteractionBase *interaction : m_pMisc) {
        if (interaction)
            interaction->doCancel(misc);
    }
}

void TavoFDEUserInteraction::postCloseDocument()
{
    TavoMiscInteractionContext misc(nullptr, nullptr, this, nullptr);
    for (TavoMiscInteractionBase *interaction : m_pMisc) {
        if (interaction)
            interaction->doCloseDoc(misc);
    }
}

// Tells whether a running script should stop. A cancel request already raised is enough; otherwise
// one event is polled for, and only a backspace, character 8, counts.
bool TavoFDEUserInteraction::checkScriptCancel(ITavoCoreUIOContext *context)
{
    if (!m_pScriptInput || !m_pScriptInput->scriptWorking())
        return false;
    ITavoCoreUserIO *io = coreUserIO();
    if (!io)
        return false;
    if (io->isCancelRequested())
        return true;

    // Look for a backspace without waiting and without editing it into the typed text.
    TavoCoreUserInteractionCtx *request = pumpRequestOf(context);
    const bool acceptedCharacters = request && request->inputCharacterIsOk();
    if (request)
        request->setInputCharacterIsOk(true);
    // The settings changed for this one read are put back in reverse order. A return added between
    // here and the restoring lines would leave polling and the text option switched on.
    const int leftAlone = io->setOption(TavoCoreUIO::kOptionLeaveTextAlone, 1);
    io->enterPolling(1);
    const int result = readNextEvent(context);
    io->leavePolling(1);
    (void)io->setOption(TavoCoreUIO::kOptionLeaveTextAlone, leftAlone);
    if (request)
        request->setInputCharacterIsOk(acceptedCharacters);
    return result == kBackspaceAsInput && lastCharacter() == 8;
}

Tavo::ErrorStatus TavoFDEUserInteraction::beginLispCmd(const wchar_t *text)
{
    TavoLispExprInteraction *lisp = tavoLispExprInteraction();
    return lisp ? lisp->beginLispCmd(text, docContext()) : Tavo::eNotApplicable;
}

int TavoFDEUserInteraction::endLispCmd()
{
    if (TavoLispExprInteraction *lisp = tavoLispExprInteraction())
        lisp->endLispCmd(docContext());
    return 0;
}

void TavoFDEUserInteraction::doExecLispCmd(const wchar_t *text, ITavoCoreUIOContext *context)
{
    if (TavoLispExprInteraction *lisp = tavoLispExprInteraction())
        lisp->doExecLispCmd(text, context, docContext());
}

// ---- Filling the event queue from the message pump --------------------------------------------

AutoProtectFillEventContext::AutoProtectFillEventContext(TavoDocContext *docContext)
    : m_pActivationState(tavoGetGlobalVars())
{
    // Both old values are saved before the runtime is tested, because the destructor restores them
    // whether or not they were changed. The changes apply only in the application context: the
    // document is marked as read from there, and multiple-document activation is turned off until
    // this object goes.
    KtApDocument *doc = docContext ? docContext->document() : nullptr;
    m_pDwgDoc = doc ? doc->cDoc() : nullptr;
    if (m_pDwgDoc)
        m_bSavedReadInputInApp = m_pDwgDoc->readInputInAppRTContext();
    if (m_pActivationState)
        m_bSavedMultiDocActivation = m_pActivationState->multiDocumentActivation();
    TavoRuntimeContext *runtime = pumpRuntimeOf(docContext);
    if (!runtime || !runtime->isInAppContext())
        return;
    if (m_pDwgDoc)
        m_pDwgDoc->setReadInputInAppRTContext(true);
    if (m_pActivationState)
        m_pActivationState->setMultiDocumentActivation(false);
}

AutoProtectFillEventContext::~AutoProtectFillEventContext()
{
    // This pointer was taken in the constructor, so the document must outlive the object.
    if (m_pDwgDoc)
        m_pDwgDoc->setReadInputInAppRTContext(m_bSavedReadInputInApp);
    if (m_pActivationState)
        m_pActivationState->setMultiDocumentActivation(m_bSavedMultiDocActivation);
}
