// Queued LISP expressions as a document's input, and the LISP command a typed expression runs
// in. Only the shape the input pump calls is in place; no LISP engine ships, so nothing is
// evaluated yet.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoMiscInteraction.h"

/// The queue of LISP expressions waiting to be typed; empty so far.
class PVAPPBASE_EXPORT TavoLispExprInput
{};

/// The turn of queued LISP expressions in the input pump, and the LISP command of a typed
/// expression. Every operation does nothing here; beginLispCmd answers eNotImplementedYet.
class PVAPPBASE_EXPORT TavoLispExprInteraction : public TavoMiscInteractionBase
{
public:
    TavoLispExprInteraction() = default;
    ~TavoLispExprInteraction() override;

    /// Starts the LISP command of text for the document.
    virtual Tavo::ErrorStatus beginLispCmd(const wchar_t *text, TavoDocContext *docContext);
    /// Evaluates text through the document's fiber data exchange.
    virtual void doExecLispCmd(const wchar_t *text, ITavoCoreUIOContext *inputContext,
                               TavoDocContext *docContext);
    /// Ends the LISP command once its evaluation no longer waits for input.
    virtual void endLispCmd(TavoDocContext *docContext);

    /// The queued expressions; owned here.
    TavoLispExprInput *lispExprInput() { return &m_input; }

private:
    TavoLispExprInput m_input;
};
