// Queued LISP expressions typed into a document, and the LISP command a typed expression runs in.

#include "TavoLispExprInteraction.h"

#include "ITavoCoreUserIO.h"
#include "KtApImpDocument.h"
#include "KtEditorImp.h"
#include "TavoDocContext.h"
#include "TavoDocData.h"
#include "TavoFDEUserInteraction.h"
#include "TavoFiberDataExchangeContext.h"
#include "TavoRxContext.h"
#include "TavoUndoController.h"

namespace {

constexpr int kLispEnter = 13;
// Bit of the document data's script and command-line state word while an expression is
// evaluated.
constexpr std::uint32_t kLispEvaluating = 0x01;

TavoFiberDataExchangeContext *lispExchangeOf(TavoDocContext *docContext)
{
    TavoFiberDataExchangeInput *input = docContext ? docContext->tavoFDEInput() : nullptr;
    return input ? input->tavoFDEContext() : nullptr;
}

} // namespace

// ---- The queue ----

TavoLispExprInput::TavoLispExprInput() = default;

TavoLispExprInput::~TavoLispExprInput()
{
    clear();
}

bool TavoLispExprInput::queueExpr(const TavoLispExprItem &item)
{
    m_items.push_back(new TavoLispExprItem(item));
    return true;
}

bool TavoLispExprInput::queueExpr(const TavoLispExprItem *item, bool copy)
{
    if (!item)
        return false;
    m_items.push_back(copy ? new TavoLispExprItem(*item) : const_cast<TavoLispExprItem *>(item));
    return true;
}

bool TavoLispExprInput::unqueueExpr()
{
    releaseCurrentExpr();
    if (m_items.empty())
        return false;
    m_pCurrent = m_items.front();
    m_items.pop_front();
    return true;
}

void TavoLispExprInput::releaseCurrentExpr()
{
    delete m_pCurrent;
    m_pCurrent = nullptr;
}

const KtString *TavoLispExprInput::currentExpr() const
{
    return m_pCurrent ? &m_pCurrent->expression() : nullptr;
}

void TavoLispExprInput::clear()
{
    for (TavoLispExprItem *item : m_items)
        delete item;
    m_items.clear();
    releaseCurrentExpr();
}

// ---- The LISP command ----

TavoLispExprInteraction::TavoLispExprInteraction() = default;

TavoLispExprInteraction::~TavoLispExprInteraction() = default;

void TavoLispExprInteraction::doCoreInput(TavoMiscInteractionContext &context)
{
    endLispCmd(context.docContext);
    if (m_input.count() == 0 || !m_input.unqueueExpr())
        return;
    const KtString *expression = m_input.currentExpr();
    ITavoCoreUserIO *io = context.coreUserIO;
    if (!expression || expression->isEmpty() || !io)
        return;
    TavoCoreUIO::InputEvent record;
    record.kind = TavoCoreUIO::kLispText;
    if (!io->postInputText(&record, expression->kwszPtr(), expression->length()))
        return;
    record.value = kLispEnter;
    (void)io->postKeyAfterText(&record);
    context.markQueued();
}

Tavo::ErrorStatus TavoLispExprInteraction::beginLispCmd(const wchar_t *text,
                                                        TavoDocContext *docContext)
{
    if (m_pUndo)
        return Tavo::eCommandWasInProgress;
    const wchar_t *name = text ? text : L"";
    auto *document = dynamic_cast<KtApImpDocument *>(docContext ? docContext->document() : nullptr);
    TavoUndoController *controller = document ? document->undoController() : nullptr;
    m_pUndo.reset(new TavoUndoForDummyCmd(name, name, controller, KtAp::kLockWrite));
    if (m_pUndo->status() != Tavo::eOk)
        return m_pUndo->status();
    ktedEditorLispWillStart(name);
    return Tavo::eOk;
}

void TavoLispExprInteraction::finishEvaluation(TavoDocContext *docContext)
{
    TavoDocData *data = ktedDocDataByDocContext(docContext);
    if (data)
        data->_scriptCmdLineState &= ~kLispEvaluating;
    (void)tavoSetInCmd(static_cast<std::uint16_t>(m_savedInCmd), true);
    const TavoFiberDataExchangeContext *exchange = lispExchangeOf(docContext);
    const bool nested = exchange
                        && exchange->hasFlag(TavoFiberDataExchangeContext::kRxCmdActive
                                             | TavoFiberDataExchangeContext::kLispEvalActive);
    if (data && !data->_transparentCommand && !nested) {
        if (!data->_currentCommand.empty())
            data->_lastCommand = data->_currentCommand;
        data->_currentCommand.clear();
    }
}

void TavoLispExprInteraction::doExecLispCmd(const wchar_t *text, ITavoCoreUIOContext *inputContext,
                                            TavoDocContext *docContext)
{
    TavoFiberDataExchangeInput *input = docContext ? docContext->tavoFDEInput() : nullptr;
    TavoFiberDataExchangeContext *exchange = input ? input->tavoFDEContext() : nullptr;
    if (!exchange)
        return;
    exchange->setEvalExpr(text);
    input->setCoreUIOContext(inputContext);
    input->setTavoCoreUserIO(docContext->coreUserIO());

    TavoDocData *data = ktedDocDataByDocContext(docContext);
    if (data)
        data->_scriptCmdLineState |= kLispEvaluating;
    const std::uint16_t inProgress = data ? data->cmdInProgFlags() : 0;
    m_savedInCmd = static_cast<std::int16_t>(tavoSetInCmd(1, false));

    input->acquireFromFiberDataExchange(FDEAction::eLispEval, inProgress == 0);

    TavoRxLispContext *lisp = docContext->lispContext();
    if (lisp && lisp->isBusy())
        m_endPending = true;
    else
        finishEvaluation(docContext);

    bool produced = false;
    bool suspended = false;
    (void)input->praseDataFromFiberDataExchange(produced, suspended, exchange->curAction());
    TavoFDEUserInteraction *ui = docContext->userInteraction();
    if (TavoFDEInteraction *fde = ui ? ui->fdeInteraction() : nullptr)
        fde->setSuspended(suspended);
}

void TavoLispExprInteraction::endLispCmd(TavoDocContext *docContext)
{
    if (!m_pUndo)
        return;
    const TavoFiberDataExchangeContext *exchange = lispExchangeOf(docContext);
    if (exchange
        && (exchange->curFDEState() != ITavoFiberDataExchangeContext::kIdle
            || exchange->hasFlag(TavoFiberDataExchangeContext::kExtLispRunning)))
        return;
    if (m_endPending) {
        m_endPending = false;
        finishEvaluation(docContext);
    }
    if (exchange && exchange->hasFlag(TavoFiberDataExchangeContext::kLispCmdCancelled))
        ktedEditorLispCancelled();
    ktedEditorLispEnded();
    m_pUndo.reset();
}
