// The narrow string of the string library: bytes with the code page they are written in.
#pragma once

#include "PvAppBaseExport.h"

#include <cstddef>

class TgString;

/// The code-page number of narrow text (declared with the code-page registry too).
typedef int TgCodePageId;

/// The header in front of the bytes of a TgAnsiString, in the same block.
struct TgStringDataA
{
    int nRefs;        // sharers; -1 for a locked block or the shared empty header
    int nDataLength;  // bytes, terminator not counted
    int nAllocLength; // capacity, terminator not counted
    TgCodePageId codepage;

    char *data() { return reinterpret_cast<char *>(this + 1); }
};

/// The shared empty header and the NUL behind it.
struct TgStringDataAEmpty
{
    TgStringDataA header;
    char text[sizeof(TgStringDataA)];
};

/// A reference-counted, copy-on-write byte string whose block records the code page of its bytes.
/// It is also the narrow form inside a TgString, where a string without a narrow form holds a
/// null pointer (see the constructor from nullptr). A failed allocation throws the wide text
/// "TgString: Insufficient memory.".
class PVAPPBASE_EXPORT TgAnsiString
{
public:
    /// The empty string.
    TgAnsiString();

    /// No text at all: the missing narrow form of a TgString.
    constexpr explicit TgAnsiString(std::nullptr_t) : m_pchData(nullptr) {}

    /// A copy of the text recording the code page; null or empty gives the empty string.
    TgAnsiString(const char *text, TgCodePageId codepage);
    /// Exactly count bytes recording the code page; 0 gives the empty string carrying the code
    /// page. count must not be negative.
    TgAnsiString(const char *bytes, int count, TgCodePageId codepage);
    /// Shares the narrow form of text when its code page is codepage (or either is 0); otherwise
    /// the wide text converted, code page 0.
    TgAnsiString(const TgString &text, TgCodePageId codepage);
    TgAnsiString(const TgAnsiString &other);
    ~TgAnsiString();
    TgAnsiString &operator=(const TgAnsiString &other);

    /// False for the missing narrow form of a TgString.
    bool hasText() const { return m_pchData != nullptr; }

    /// Bytes, terminator not counted; 0 when there is no text.
    int getLength() const { return m_pchData ? getData()->nDataLength : 0; }

    /// The code page of the bytes; 0 when none was given.
    TgCodePageId getCodepage() const { return m_pchData ? getData()->codepage : 0; }

    /// Records a code page; an empty string gets a private empty block first.
    void setCodepage(TgCodePageId codepage);

    /// The bytes; null only when there is no text.
    operator const char *() const { return m_pchData; }

    /// Releases the block and holds no text: how a TgString drops its narrow form.
    void releaseToNone();

    static TgStringDataAEmpty kEmptyData;

private:
    TgStringDataA *getData() const { return reinterpret_cast<TgStringDataA *>(m_pchData) - 1; }

    bool isEmptyHeader() const { return m_pchData == kEmptyData.text; }

    void allocBuffer(int length, TgCodePageId codepage);
    static void releaseData(char *text);

    char *m_pchData;
};
