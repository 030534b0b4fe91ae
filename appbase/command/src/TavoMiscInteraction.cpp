// The input sources of the input pump: the script, LISP expressions and menu macros. Their
// turns do nothing here; the LISP expression queue holds what the command line queues.

#include "TavoMiscInteraction.h"

#include "TavoLispExprInteraction.h"
#include "TavoMenuCmdInteraction.h"
#include "TavoScriptInput.h"

TavoMiscInteractionBase::~TavoMiscInteractionBase() = default;

void TavoMiscInteractionBase::doCancel(TavoMiscInteractionContext &) {}

void TavoMiscInteractionBase::doCloseDoc(TavoMiscInteractionContext &) {}

void TavoMiscInteractionBase::doCoreInput(TavoMiscInteractionContext &) {}

bool TavoMiscInteractionBase::postRequireNextOperation(TavoMiscInteractionContext &, int &)
{
    return false;
}

ITavoScriptInput::~ITavoScriptInput() = default;

TavoScriptInput::~TavoScriptInput() = default;

bool TavoScriptInput::scriptCharacter(wchar_t &, bool)
{
    return false;
}

bool TavoScriptInput::scriptIdentifier(KtString &, bool *)
{
    return false;
}

TavoScriptDesc *TavoScriptInput::scriptDesc()
{
    return &m_desc;
}

bool TavoScriptInput::doAction(int)
{
    return false;
}

bool TavoScriptInput::scriptWorking()
{
    return m_desc.scriptWorking() && (m_desc.flags() & TavoScriptDesc::kHandedToApp) == 0;
}

bool TavoScriptInput::appScriptWorking()
{
    return false;
}

TavoLispExprInput::TavoLispExprInput() = default;

TavoLispExprInput::~TavoLispExprInput()
{
    clear();
}

void TavoLispExprInput::queueExpr(TavoLispExprItem *item, bool first)
{
    if (!item)
        return;
    if (first)
        m_items.push_front(item);
    else
        m_items.push_back(item);
}

const TavoLispExprItem *TavoLispExprInput::front() const
{
    return m_items.empty() ? nullptr : m_items.front();
}

TavoLispExprItem *TavoLispExprInput::takeFront()
{
    if (m_items.empty())
        return nullptr;
    TavoLispExprItem *item = m_items.front();
    m_items.pop_front();
    return item;
}

void TavoLispExprInput::clear()
{
    for (TavoLispExprItem *item : m_items)
        delete item;
    m_items.clear();
}

TavoLispExprInteraction::~TavoLispExprInteraction() = default;

Tavo::ErrorStatus TavoLispExprInteraction::beginLispCmd(const wchar_t *, TavoDocContext *)
{
    return Tavo::eNotImplementedYet;
}

void TavoLispExprInteraction::doExecLispCmd(const wchar_t *, ITavoCoreUIOContext *,
                                            TavoDocContext *)
{}

void TavoLispExprInteraction::endLispCmd(TavoDocContext *) {}
