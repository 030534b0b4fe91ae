// The keyword list of one input request: the keywords a command offers and how typed text picks
// one of them.
#pragma once

#include "PvAppBaseExport.h"

class TavoAcquireInput;

/// Which list of a keyword string.
enum KwListType : int {
    kKwListLocal = 0,  ///< the displayed (translatable) keywords
    kKwListGlobal = 1, ///< the language-independent keywords, after the "_"
    kKwListFull = 2,   ///< the whole string as it was set
};

/// A keyword string such as "Yes No Undo LType eXit ALL" or "No Yes _No Yes": local keywords,
/// then after the first "_" the global ones, the n-th of each being choice n. The capitals and
/// digits a keyword starts with are what must be typed at least ("LT" of "LType"); lower-case
/// letters before its first capital are a lead-in ("ex" of "eXit"); a comma gives a second form
/// ("Erase,X"). A plain value: copies copy all three lists.
class PVAPPBASE_EXPORT TavoCmdKeywordList
{
public:
    /// The longest whole string (kFullSize characters) and the longest local-only or
    /// global-only string (kPartSize characters); with both parts each holds at most
    /// kPartSize - 1. The lists keep a terminator besides.
    static constexpr int kFullSize = 512;
    static constexpr int kPartSize = 255;
    /// The longest input (and reply to an ambiguity question) matched, in characters.
    static constexpr int kMaxInput = 131;

    /// Null clears the lists (true); an empty text or one with a character outside letters,
    /// digits, space, "$", ",", "-", "?" and "_" answers false and keeps the lists; otherwise
    /// SetKeyWordList.
    bool InitKeyWordList(const wchar_t *text);
    /// Whether text is a valid keyword string (null is; empty is not). Changes nothing.
    static bool CheckKeyWordList(const wchar_t *text);
    /// Empties the lists and splits text into them without checking its characters. False
    /// (the lists stay empty) for a text of 513 characters or more, or a local or global part
    /// that does not fit its list; true for null.
    bool SetKeyWordList(const wchar_t *text);

    /// Copies the chosen list into out (at most outSize characters with the terminator);
    /// nothing for an unknown type, a null out or outSize < 1.
    void GetKeyWordList(wchar_t *out, KwListType type, int outSize = kFullSize) const;
    /// The chosen list, or null for an unknown type.
    const wchar_t *GetKeyWordList(KwListType type) const;

    /// The index (from 0) of the keyword input picks: "_"-prefixed input is matched against the
    /// global list, other input against the local one. -1 for no match, a null or empty input
    /// or one over kMaxInput characters. When input starts several keywords and requester is
    /// given, the candidates are shown and requester asks for a new text: -5002 when the user
    /// cancels that question.
    int GetKeyWordIndex(const wchar_t *input, TavoAcquireInput *requester = nullptr) const;
    /// The index of the first token of list that input starts (case ignored), accepted only when
    /// the token has no lower-case letter or has a comma, and, unless it is the last token,
    /// when input does not start with a digit. -1 for none or null or empty arguments.
    static int GetUpperKwIndex(const wchar_t *list, const wchar_t *input);
    /// Copies the index-th space-separated token of list into out (at most outSize characters
    /// with the terminator); out is emptied when list has fewer tokens, and left alone for a
    /// list of spaces only. Null arguments do nothing.
    static void GetStrFromIndex(const wchar_t *list, int index, wchar_t *out,
                                int outSize = kFullSize);
    /// The index-th keyword into out (at most outSize characters): the local token (type 0), the
    /// global token (1), or both joined by "_" (2); other types do nothing.
    void GetKeyWordFromIndex(wchar_t *out, int index, KwListType type,
                             int outSize = kFullSize) const;
    /// The global token of index into out, or, when that is empty and text has no "_", the
    /// local one. Nothing for a negative index or null arguments.
    void GetKeyWordFromIndex(wchar_t *out, int index, const wchar_t *text,
                             int outSize = kFullSize) const;

    /// Compares at most n characters of a and b lower-cased, stopping where either ends: -1, 0
    /// or 1; -1 for a null argument.
    static int CompareStrNoCase(const wchar_t *a, const wchar_t *b, int n);
    /// Copies n characters of src (stopping after a terminator) into dst and terminates it: the
    /// terminator written. Null for null arguments, n <= 0 or a source shorter than n.
    static wchar_t *StrnCopy(wchar_t *dst, const wchar_t *src, int n);

private:
    wchar_t m_full[kFullSize + 1] = {};
    wchar_t m_local[kPartSize + 1] = {};
    wchar_t m_global[kPartSize + 1] = {};
};

/// Whether text has no lower-case letter, or contains ",".
PVAPPBASE_EXPORT bool isUpper(const wchar_t *text);
/// Whether c is lower-case or "-" and d is a digit or upper-case.
PVAPPBASE_EXPORT bool IsAllUpper(wchar_t c, wchar_t d);
/// Whether c is lower-case or "-" and d is neither a digit nor upper-case.
PVAPPBASE_EXPORT bool HasUpperAndLower(wchar_t c, wchar_t d);
