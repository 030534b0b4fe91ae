// The state a document's fiber data exchange shares between its fibers.
#pragma once

#include "PvAppBaseExport.h"

#include <string>

class TavoDocContext;

/// The exchange state of one document: who is active on a nested fiber, the action under way and
/// the LISP expression to evaluate.
class PVAPPBASE_EXPORT TavoFiberDataExchangeContext
{
public:
    /// Flag bits.
    enum Flag : unsigned char {
        kHasCmdList = 0x01,
        kCancelRequested = 0x02,
        kRxCmdActive = 0x04,   ///< a plug-in command is active on its fiber
        kLispEvalActive = 0x08 ///< a LISP evaluation is active
    };

    TavoFiberDataExchangeContext() = default;
    virtual ~TavoFiberDataExchangeContext();

    unsigned char flags() const { return m_flags; }

    void setFlag(unsigned char flag) { m_flags = static_cast<unsigned char>(m_flags | flag); }

    void clearFlag(unsigned char flag) { m_flags = static_cast<unsigned char>(m_flags & ~flag); }

    /// The current action (9: evaluate the expression).
    int curAction() const { return m_curAction; }

    void setCurAction(int action) { m_curAction = action; }

    /// Keeps a copy of text (null: none) as the expression to evaluate.
    void setEvalExpr(const wchar_t *text);
    /// The expression to evaluate; null when none was set.
    const wchar_t *evalExpr() const;

private:
    unsigned char m_flags = 0;
    int m_curAction = 0;
    bool m_hasEvalText = false;
    std::wstring m_evalText;
};

/// The exchange context of a document context's exchange input; null without one.
PVAPPBASE_EXPORT TavoFiberDataExchangeContext *
ktedGetFDEContextByDocContext(TavoDocContext *context);
