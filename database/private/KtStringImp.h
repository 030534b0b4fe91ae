#pragma once

// Not public: the storage functions KtString is built on.

#include "KtString.h"
#include "PvCodePage.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"

#include <cstddef>
#include <cstdint>

/// Static functions that store, convert and append the text of a KtString. The storing
/// functions do not free the old text: callers release it first or work on a fresh string.
class PVDATABASE_EXPORT KtStringImp
{
public:
    KtStringImp() = delete;

    /// The storage kinds of a KtString.
    enum Kind : unsigned char {
        kEmpty = 0,
        kNarrowInline = 1,
        kWideInline = 2,
        kNarrowHeap = 3,
        kWideHeap = 4,
        kBothForms = 5
    };

    static const char kEmptyStrA[1];
    static const wchar_t kEmptyStrW[1];

    static Kind kind(const KtString &s) { return static_cast<Kind>(s.m_data[0]); }

    /// True while the string has no wide form (narrow-only kinds).
    static bool isUnicodeNotInSync(const KtString &s);
    static bool isWideOnly(const KtString &s);
    /// True when a and b are stored alike (same kind, same text), so that assigning one to the
    /// other would change nothing; false for the two-form kind, which is never compared.
    static bool storedAlike(const KtString &a, const KtString &b);

    /// The code-page id of the process's ANSI code page.
    static code_page_id systemCodePage();

    static int GetMBCSLenInBytes(const char *text);
    static int GetWCSLenInBytes(const wchar_t *text);

    /// Skips up to skip bytes, then takes count characters (-1: the rest). False for null text
    /// or when memory is exhausted; the string is then unchanged.
    static bool SetFromMBCS(KtString &s, const char *text, int skip, int count);
    /// As SetFromMBCS on wide text, in characters.
    static bool SetFromWCS(KtString &s, const wchar_t *text, int skip, int count);
    /// kind 2 or 3: decimal digits; 4: lower-case hexadecimal; other kinds: empty.
    static void SetFromInteger(KtString &s, std::uint32_t value, int kind);
    static void setFromKtDbHandle(KtString &s, const KtDbHandle &handle);
    /// Frees every buffer; the string becomes empty.
    static void ReleaseString(KtString &s);

    static void *AllocateStrBuf(std::size_t bytes);
    static void FreeStrBuf(void *p);

    /// Appends narrow text; escapes is true when the text is the narrow form of a string (its
    /// escapes are decoded when it joins a wide form), false for raw text.
    static bool AppendMBCS(KtString &s, const char *text, bool escapes);
    static bool AppendWcharBuffer(KtString &s, const wchar_t *text);
    /// New heap texts holding both arguments; null when memory is exhausted.
    static char *ConcatMBCSWithMBCS(const char *a, const char *b);
    static wchar_t *ConcatWcharWithMBCS(const wchar_t *a, const char *b);
    /// Inline kind only: appends count bytes when the result still fits inline.
    static bool AppendMBCSArray(KtString &s, const char *text, int count);
    static bool AppendMBCSArrayToWchar(KtString &s, const char *text, int count);
    /// Inline kind only: moves the inline text to the heap followed by count bytes of text.
    static bool MoveMBCSArrAppendMBCSPtr(KtString &s, const char *text, int count);
    static bool MoveWcharArrAppendMBCSPtr(KtString &s, const char *text, int count);
    static int GetMBCSArrayBytesLeft(const KtString &s);
    static bool MBCSArrayHasEnoughSpaceToPut(const KtString &s, int count);

    /// Narrow to wide, decoding \U+XXXX and \M+nXXXX escapes. A negative length reads to the NUL.
    /// out ends with a zero element.
    static void decodeNarrow(const char *text, int length, PvVector<wchar_t> &out);
    /// Narrow to wide byte by byte, escapes kept as they stand. out ends with a zero element.
    static void widenPlain(const char *text, int length, PvVector<wchar_t> &out);

    // Comparison (-1, 0, 1) and matching (count of agreeing leading characters).
    static int CompareMBCSToMBCS(const char *a, const char *b, bool noCase);
    static int CompareWCSToWCS(const wchar_t *a, const wchar_t *b, bool noCase);
    static int CompareWCSToMBCS(const wchar_t *a, const char *b, bool noCase);
    static int MatchMBCSToMBCS(const char *a, const char *b, bool noCase);
    static int MatchWCSToWCS(const wchar_t *a, const wchar_t *b, bool noCase);
    static int MatchMBCSToWCS(const char *a, const wchar_t *b, bool noCase);

    /// The text of s as a number; see KtString::asDeci for the flags.
    static std::uint32_t stringToDigit(const KtString &s, bool hex, bool isUnsigned, int flags);
    static std::uint64_t stringToDigit64(const KtString &s, bool hex, bool isUnsigned, int flags);

    /// Decodes \U+XXXX and \M+nXXXX escapes of wide text in place; answers the new length minus
    /// the old one. Null text answers 0.
    static int MIFCIFStrToUniStr(wchar_t *text);

private:
    friend class KtString;

    static void setKind(KtString &s, Kind k) { s.m_data[0] = k; }

    static char *narrowInline(const KtString &s) { return reinterpret_cast<char *>(s.m_data + 1); }

    static wchar_t *wideInline(const KtString &s)
    {
        return reinterpret_cast<wchar_t *>(s.m_data + 4);
    }

    static void *heapPtr(const KtString &s);
    static void setHeapPtr(KtString &s, void *p);
    static wchar_t *blockWide(const KtString &s);
    static char *blockNarrow(const KtString &s);
    /// Releases dst, then moves src's storage into it; src becomes empty.
    static void moveInto(KtString &dst, KtString &src);
    /// Makes s hold exactly the given wide characters (kind 0, 2 or 4). False when memory is
    /// exhausted; s is then unchanged.
    static bool storeWide(KtString &s, const wchar_t *text, std::size_t count);
    static bool storeNarrow(KtString &s, const char *text, std::size_t count);
};
