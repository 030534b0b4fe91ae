// The input requester of a document: one question on the command line at a time.
#pragma once

#include "PvAppBaseExport.h"

#include <string>

class KtCmColor;

/// Asks the user of its document for input. The settings of one request (keywords, control
/// flags) are cleared by resetContext. Here nothing is read: the requests answer RTERROR; the
/// requester of a document overrides them.
class PVAPPBASE_EXPORT TavoAcquireInput
{
public:
    /// Control flags of a request.
    enum ContextFlag : unsigned {
        kCtxKeywordsActive = 0x10,   ///< a keyword list is active
        kCtxNullReplyAllowed = 0x20, ///< a null reply (Enter) is allowed
    };

    TavoAcquireInput() = default;
    virtual ~TavoAcquireInput();
    TavoAcquireInput(const TavoAcquireInput &) = delete;
    TavoAcquireInput &operator=(const TavoAcquireInput &) = delete;

    /// Clears the keywords and the control flags.
    virtual void resetContext();

    unsigned ctxFlags() const { return m_ctxFlags; }

    /// Sets the control flags directly; the caller announces the change with onCtxFlagChange.
    void setCtxFlags(unsigned flags) { m_ctxFlags = flags; }

    /// Reacts to a change of the control flags from oldFlags; nothing here.
    virtual void onCtxFlagChange(unsigned oldFlags);
    /// The keywords of the next request, local names first and "_" before the global ones;
    /// null clears them.
    virtual void setKeywordList(const wchar_t *keywords);

    const std::wstring &keywordList() const { return m_keywords; }

    /// The cursor kind of the next request.
    int cursor() const { return m_cursor; }

    virtual void setCursor(int kind) { m_cursor = kind; }

    /// Shows text as the prompt of the next request.
    virtual void prompt(const wchar_t *text);
    /// Reads a keyword into keyword (at most size characters with the terminator): RTNORM
    /// with the global name of the keyword chosen, RTNONE when the user pressed Enter, or
    /// another result code (RTCAN, RTERROR) with keyword untouched.
    virtual int getKeywordFromInput(wchar_t *keyword, int size);
    /// Reads a string into buffer (at most size characters with the terminator): RTNORM, RTNONE
    /// for an empty answer, RTCAN when cancelled; RTERROR here.
    virtual int getString(wchar_t *buffer, int size);
    /// Asks for a colour, color being the one offered and the answer; flags 1, 2 and 4 allow
    /// a colour index, a true colour and a colour-book colour. RTNORM with color set, RTCAN when
    /// cancelled, or another result code with color untouched; RTERROR here.
    virtual int getColor(KtCmColor &color, unsigned short flags);
    /// Whether the last answer was empty; false here.
    virtual bool wasNullInput() const;
    /// Whether the last request was cancelled; false here.
    virtual bool wasCanceled() const;

private:
    unsigned m_ctxFlags = 0;
    int m_cursor = 0;
    std::wstring m_keywords;
};
