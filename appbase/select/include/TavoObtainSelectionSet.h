// Selection by a mode string, points and a filter list: the engine of the function interface's
// selection calls.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "TavoSelectSet.h"
#include "TavoSelectorParamsEx.h"

#include <map>
#include <string>

struct resbuf;

/// One argument of a mode-string selection together with what it holds. The flat interface
/// hands raw pointers, whose form the mode string decides: three doubles for a point, a resbuf
/// list for everything else (the points of a polygon or fence, the two strings of ":$", the
/// keyword string of ":K"). Other callers say what they give. Text is copied; pointers are
/// not owned.
class PVAPPBASE_EXPORT TavoSSGetArgument
{
public:
    enum Kind { kNone, kRaw, kPoint, kList, kPromptPair, kText };

    TavoSSGetArgument() = default;
    /// A raw pointer of the flat interface; null gives an absent argument.
    static TavoSSGetArgument raw(const void *pointer);
    /// Three doubles; null gives an absent argument.
    static TavoSSGetArgument point(const double *point);
    /// A resbuf list; null gives an absent argument.
    static TavoSSGetArgument list(const resbuf *list);
    /// The add and remove prompts of ":$".
    static TavoSSGetArgument prompts(const std::wstring &addPrompt,
                                     const std::wstring &removePrompt);
    /// The keyword list of ":K".
    static TavoSSGetArgument text(const std::wstring &text);

    Kind kind() const { return m_kind; }

    bool isPresent() const { return m_kind != kNone; }

    /// The three doubles of a point or raw argument; null for any other.
    const double *asPoint() const;
    /// The list of a list or raw argument; null for any other.
    const resbuf *asList() const;
    /// The prompts of a prompt-pair argument, or of a list (or raw) argument whose first two
    /// items are strings; false for any other.
    bool asPromptPair(std::wstring &addPrompt, std::wstring &removePrompt) const;
    /// The text of a text argument, or of a list (or raw) argument whose first item is a
    /// string; false for any other.
    bool asText(std::wstring &result) const;

private:
    Kind m_kind = kNone;
    const void *m_pointer = nullptr;
    std::wstring m_first;
    std::wstring m_second;
};

/// Runs one mode-string selection: parses the mode string into a mark, flags, prompts,
/// keywords and disabled keywords, and runs the selection loop once with them. One object
/// serves one call; a second run starts again from the initial exclusion flags.
class PVAPPBASE_EXPORT TavoObtainSelectionSet
{
public:
    /// One option of the mode table: its local name (from the string module) and its global
    /// literal.
    struct _MarkMapItem
    {
        KtString localName;
        KtString globalLiteral;
    };

    TavoObtainSelectionSet();
    /// mode (null: none) and filter are not owned and must outlive the run.
    TavoObtainSelectionSet(const TavoSSGetArgument &firstArgument,
                           const TavoSSGetArgument &secondArgument, const wchar_t *mode,
                           const resbuf *filter);
    TavoObtainSelectionSet(const TavoObtainSelectionSet &) = delete;
    TavoObtainSelectionSet &operator=(const TavoObtainSelectionSet &) = delete;
    ~TavoObtainSelectionSet();

    /// Adds flags (when not 0) to the initial and the current exclusion flags; the previous
    /// exclusion flags.
    int addInitRejectFlag(int flags);
    /// The initial exclusion flags, which become 0.
    int resetInitRejectFlag();

    /// RTNORM with the result filled; RTNONE when the user ended with Enter and nothing was
    /// selected; RTERROR for a mode string, point or filter the call cannot use, or an empty
    /// selection; RTCAN when the user cancelled; RTREJ during a drag or for a malformed mode
    /// string.
    int doObtainSelectionSet();
    /// Selects one object after prompt: RTNORM with its entity name and the pick point (UCS),
    /// RTNONE on a null input, RTKWORD for a keyword, RTCAN on cancel, RTERROR when nothing was
    /// found, RTREJ during a drag. ERRNO tells 7 (nothing found) or 52 (cancel, null input).
    int doSingleSelectionSet(const wchar_t *prompt, long long entityName[2], double pickPoint[3]);

    /// The selected entities of the last RTNORM run.
    const TavoSelectSet &result() const { return m_result; }

    const TavoSelectorParamsEx &params() const { return m_params; }

    int modeFlags() const { return m_modeFlags; }

    int disabledMask() const { return m_disabledMask; }

    int excludeFlags() const { return m_excludeFlags; }

    const KtString &addPrompt() const { return m_addPrompt; }

    const KtString &removePrompt() const { return m_removePrompt; }

    const KtString &keywords() const { return m_keywords; }

    int pointSelectionType() const { return m_pointSelType; }

    /// The steps of a run, public for callers that parse without selecting. initData resets
    /// the state; getSelModeByStrParams reads the filter, the mode string and the arguments
    /// (RTNORM, or the failure status of the run).
    void initData();
    int getSelModeByStrParams();
    int processCurSelectMode(int &length);
    int processGlobalOption(const KtString &option);
    int processColonGlobalOption(const KtString &option);
    int processAddKeywordGlobalOption(const KtString &option);
    int processRemoveKeywordGlobalOption(const KtString &option);
    int processPresetKeywordGlobalOption(const KtString &option);
    int postObtainSelectionSet();
    void acquireForbidFlag();
    int processRbFilter();
    /// Deletes the first occurrence of each of characters from text.
    static void deleteSSOptionChars(std::wstring &text, const std::wstring &characters);

private:
    void initSSGetOptionMarks();
    void freeConvertedFilter();
    /// Whether the selection loop can answer the mark: its literal is an offered keyword or
    /// the loop answers it without one.
    bool markIsOffered() const;

    TavoSSGetArgument m_firstArgument;
    TavoSSGetArgument m_secondArgument;
    const wchar_t *m_mode = nullptr;
    std::size_t m_cursor = 0;
    std::size_t m_optionStart = 0; // where the option at the cursor begins, after its sign
    const resbuf *m_filter = nullptr;
    int m_modeFlags = 0;
    int m_disabledMask = 1;
    int m_excludeFlags = 0;
    KtString m_addPrompt;
    KtString m_removePrompt;
    KtString m_keywords;
    TavoSelectorParamsEx m_params;
    int m_pointSelType = 3;
    int m_expectedPoints = 0;
    std::wstring m_forbid;
    wchar_t m_sign = 0;
    bool m_useGlobalNames = false;
    bool m_optionSyntax = false;
    TavoSelectSet m_result;
    int m_initExcludeFlags = 0;
    std::map<int, _MarkMapItem> m_marks;
};
