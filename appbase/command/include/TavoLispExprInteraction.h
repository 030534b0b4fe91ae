// Queued LISP expressions as a document's input, and the LISP command a typed expression runs
// in. Only the shape the input pump calls is in place; no LISP engine ships, so nothing is
// evaluated here.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"
#include "TavoMiscInteraction.h"

#include <deque>
#include <string>

/// One LISP expression waiting to be evaluated.
class PVAPPBASE_EXPORT TavoLispExprItem
{
public:
    explicit TavoLispExprItem(const wchar_t *expression)
        : m_expression(expression ? expression : L"")
    {}

    const std::wstring &expression() const { return m_expression; }

private:
    std::wstring m_expression;
};

/// The queue of LISP expressions waiting to be typed, oldest first. The input pump's LISP turn
/// does not evaluate them: they stay queued until taken or cleared.
class PVAPPBASE_EXPORT TavoLispExprInput
{
public:
    TavoLispExprInput();
    ~TavoLispExprInput();
    TavoLispExprInput(const TavoLispExprInput &) = delete;
    TavoLispExprInput &operator=(const TavoLispExprInput &) = delete;

    /// Queues item (owned; null is ignored), at the front when first.
    void queueExpr(TavoLispExprItem *item, bool first);

    int count() const { return int(m_items.size()); }

    /// The oldest item, still owned here; null when none waits.
    const TavoLispExprItem *front() const;
    /// Takes the oldest item (the caller owns it); null when none waits.
    TavoLispExprItem *takeFront();
    /// Frees every waiting item.
    void clear();

private:
    std::deque<TavoLispExprItem *> m_items; // owned
};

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
