// Queued LISP expressions as a document's input, and the LISP command a typed expression runs
// in: its undo record, its events and its evaluation through the fiber data exchange.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoMiscInteraction.h"

#include <cstdint>
#include <deque>
#include <memory>

class TavoUndoForDummyCmd;

/// One LISP expression waiting to be typed.
class PVAPPBASE_EXPORT TavoLispExprItem
{
public:
    explicit TavoLispExprItem(const wchar_t *expression) : m_expression(expression) {}

    const KtString &expression() const { return m_expression; }

    KtString &expression() { return m_expression; }

private:
    KtString m_expression;
};

/// The LISP expressions waiting to be typed, first in first out, and the one being typed.
class PVAPPBASE_EXPORT TavoLispExprInput
{
public:
    TavoLispExprInput();
    ~TavoLispExprInput();
    TavoLispExprInput(const TavoLispExprInput &) = delete;
    TavoLispExprInput &operator=(const TavoLispExprInput &) = delete;

    /// Appends a copy of item's text; true.
    bool queueExpr(const TavoLispExprItem &item);
    /// Appends a copy of item when copy, else item itself, which is then owned here. Whether
    /// something was appended (false for null).
    bool queueExpr(const TavoLispExprItem *item, bool copy);
    /// Releases the current expression; the first queued one becomes current. False when none
    /// is queued.
    bool unqueueExpr();
    void releaseCurrentExpr();

    /// The current expression; null when none.
    const KtString *currentExpr() const;

    /// Expressions queued, the current one not counted.
    int count() const { return int(m_items.size()); }

    /// Frees the queued expressions and the current one.
    void clear();

private:
    std::deque<TavoLispExprItem *> m_items; // owned
    TavoLispExprItem *m_pCurrent = nullptr; // owned
};

/// The turn of queued LISP expressions in the input pump, and the LISP command of a typed
/// expression.
class PVAPPBASE_EXPORT TavoLispExprInteraction : public TavoMiscInteractionBase
{
public:
    TavoLispExprInteraction();
    ~TavoLispExprInteraction() override;

    /// Ends a pending LISP command, then types the next queued expression followed by Enter.
    void doCoreInput(TavoMiscInteractionContext &context) override;

    /// Starts the LISP command of text for the document: its undo record and the LISP start
    /// event. eCommandWasInProgress while one runs; the record's status when it fails.
    virtual Tavo::ErrorStatus beginLispCmd(const wchar_t *text, TavoDocContext *docContext);
    /// Evaluates text through the document's fiber data exchange and types what it delivered;
    /// the command ends at once unless the evaluation waits for input.
    virtual void doExecLispCmd(const wchar_t *text, ITavoCoreUIOContext *inputContext,
                               TavoDocContext *docContext);
    /// Ends the LISP command once its evaluation no longer runs: the events and the undo record.
    virtual void endLispCmd(TavoDocContext *docContext);

    /// The queued expressions; owned here.
    TavoLispExprInput *lispExprInput() { return &m_input; }

    /// Whether an evaluation waits for input and its command is still to be ended.
    bool endPending() const { return m_endPending; }

    /// Whether a LISP command is begun and not ended.
    bool lispCmdActive() const { return m_pUndo != nullptr; }

private:
    // The end of an evaluation: the state word, the in-command state and the last command.
    void finishEvaluation(TavoDocContext *docContext);

    bool m_endPending = false;
    std::int16_t m_savedInCmd = 0;
    TavoLispExprInput m_input;
    std::unique_ptr<TavoUndoForDummyCmd> m_pUndo;
};
