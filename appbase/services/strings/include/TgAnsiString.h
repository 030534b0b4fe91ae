// The narrow string of the string library: bytes with the code page they are written in.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdarg>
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
/// null pointer (see the constructor from nullptr). Positions and counts are bytes; out-of-range
/// positions are clamped and a failed search gives -1. A failed allocation throws the wide text
/// "TgString: Insufficient memory." (a const wchar_t *).
///
/// The code page travels with the bytes: a block made for writing the string's own bytes
/// (copy-before-write, getBuffer, freeExtra, insert, a growing replace or append of one byte)
/// and a non-empty mid, left, right or span keep it; the blocks of assignments, of operator+ and
/// of appending a text or string that does not fit have code page 0.
class PVAPPBASE_EXPORT TgAnsiString
{
public:
    /// The empty string.
    TgAnsiString();

    /// No text at all: the missing narrow form of a TgString.
    constexpr explicit TgAnsiString(std::nullptr_t) : m_pchData(nullptr) {}

    /// A copy of the text recording the code page; null or empty gives the empty string.
    TgAnsiString(const char *text, TgCodePageId codepage = 0);
    /// Exactly count bytes recording the code page (0 for none); 0 bytes give the empty string,
    /// which carries no code page. count must not be negative.
    TgAnsiString(const char *bytes, int count, TgCodePageId codepage);
    /// repeat copies of ch; empty for a count below 1.
    TgAnsiString(char ch, int repeat);
    /// Shares the narrow form of text when its code page is codepage (or either is 0); otherwise
    /// the wide text converted, code page 0.
    TgAnsiString(const TgString &text, TgCodePageId codepage);
    TgAnsiString(const TgAnsiString &other);
    ~TgAnsiString();

    /// Shares the other block; copies its bytes when either block is locked.
    TgAnsiString &operator=(const TgAnsiString &other);
    /// Null gives the empty string.
    TgAnsiString &operator=(const char *text);
    TgAnsiString &operator=(char ch);
    /// Shares the narrow form of text, or converts its wide text with code page 45.
    TgAnsiString &operator=(const TgString &text);

    TgAnsiString &operator+=(const char *text);
    TgAnsiString &operator+=(const TgAnsiString &text);
    TgAnsiString &operator+=(char ch);

    friend PVAPPBASE_EXPORT TgAnsiString operator+(const TgAnsiString &a, const TgAnsiString &b);
    friend PVAPPBASE_EXPORT TgAnsiString operator+(const TgAnsiString &a, const char *b);
    friend PVAPPBASE_EXPORT TgAnsiString operator+(const char *a, const TgAnsiString &b);
    friend PVAPPBASE_EXPORT TgAnsiString operator+(const TgAnsiString &a, char b);
    friend PVAPPBASE_EXPORT TgAnsiString operator+(char a, const TgAnsiString &b);

    /// False for the missing narrow form of a TgString.
    bool hasText() const { return m_pchData != nullptr; }

    /// Bytes, terminator not counted; 0 when there is no text.
    int getLength() const { return m_pchData ? getData()->nDataLength : 0; }

    bool isEmpty() const { return getLength() == 0; }

    int getAllocLength() const { return m_pchData ? getData()->nAllocLength : 0; }

    char getAt(int index) const { return m_pchData[index]; }

    char operator[](int index) const { return getAt(index); }

    /// The code page of the bytes; 0 when none was given.
    TgCodePageId getCodepage() const { return m_pchData ? getData()->codepage : 0; }

    /// Records a code page; an empty string gets a private empty block first, and a shared block
    /// is copied first, so that the sharers keep theirs.
    void setCodepage(TgCodePageId codepage);

    /// The bytes; null only when there is no text.
    operator const char *() const { return m_pchData; }

    /// Releases the block and holds no text: how a TgString drops its narrow form.
    void releaseToNone();

    /// Stores one byte; index must lie inside the text.
    void setAt(int index, char ch);
    /// Both return the new length.
    int insert(int index, char ch);
    int insert(int index, const char *text);
    /// The count is cut to the bytes behind index.
    int deleteChars(int index, int count = 1);
    /// Both return the number of occurrences replaced.
    int replace(char oldCh, char newCh);
    /// A null or empty old text gives 0; a null new text deletes.
    int replace(const char *oldText, const char *newText);
    /// Deletes every ch; returns how many went.
    int remove(char ch);
    /// Only ASCII letters change case.
    void makeUpper();
    void makeLower();
    void makeReverse();
    /// Without argument blanks only; a null or empty set removes nothing.
    void trimRight();
    void trimRight(char ch);
    void trimRight(const char *set);
    void trimLeft();
    void trimLeft(char ch);
    void trimLeft(const char *set);
    /// A string of length 0 is left as it is, whatever block it holds.
    void empty();

    TgAnsiString mid(int first) const;
    TgAnsiString mid(int first, int count) const;
    TgAnsiString left(int count) const;
    TgAnsiString right(int count) const;
    TgAnsiString spanIncluding(const char *set) const;
    TgAnsiString spanExcluding(const char *set) const;

    int find(const char *text) const;
    int find(const char *text, int start) const;
    int find(char ch) const;
    int find(char ch, int start) const;
    int reverseFind(char ch) const;
    int findOneOf(const char *set) const;

    /// The private buffer with room for at least minLength bytes, for writing.
    char *getBuffer(int minLength);
    /// Sets the length to newLength, or to strlen of the buffer for -1; returns it.
    int releaseBuffer(int newLength = -1);
    char *getBufferSetLength(int newLength);
    /// getBuffer(0), after which copies copy instead of sharing until unlockBuffer.
    char *lockBuffer();
    void unlockBuffer();
    /// Gives the string an exact-size block, also when the block is shared.
    void freeExtra();

    /// Replaces the text with the output of the C library's narrow formatting ("%s" for narrow
    /// text, "%ls" for wide), numbers by the "C" rules whatever the locale. The buffer grows
    /// until the whole output fits; a format the library refuses gives the empty string.
    TgAnsiString &format(const char *format, ...);
    TgAnsiString &formatV(const char *format, va_list args);

    // The internal protocol.
    void init() { m_pchData = kEmptyData.text; }

    /// A new block of length bytes, or the empty header for 0.
    void allocBuffer(int length, TgCodePageId codepage = 0);
    void allocBeforeWrite(int length);
    void copyBeforeWrite();
    void assignCopy(int count, const char *text);
    void concatCopy(int count1, const char *text1, int count2, const char *text2);
    void concatInPlace(int count, const char *text);
    void allocCopy(TgAnsiString &dest, int count, int index, int extra) const;
    void release();
    static void release(TgStringDataA *data);
    static void freeData(TgStringDataA *data);

    static TgStringDataAEmpty kEmptyData;

private:
    friend struct TgStringOps;

    TgStringDataA *getData() const { return reinterpret_cast<TgStringDataA *>(m_pchData) - 1; }

    bool isEmptyHeader() const { return m_pchData == kEmptyData.text; }

    const char *readText() const { return m_pchData ? m_pchData : kEmptyData.text; }

    char *ownText() { return m_pchData; }

    void setOwnLength(int length);
    /// A new block holding the bytes with the code page of this one, empty or not.
    void reallocKeepingCodepage(int length, int capacity);
    static void releaseData(char *text);
    [[noreturn]] static void throwNoMemory();

    char *m_pchData;
};

/// The header of the string library's reference-counted array; the elements follow it.
struct PVAPPBASE_EXPORT ArrayData
{
    enum { DefaultArrayGrow = 50 };

    int nRefs; // atomic
    int nGrowBy;
    int nMaxLength; // capacity in elements
    int nLength;    // elements in use

    /// Count 1, grow length 50, both lengths 0.
    constexpr ArrayData() : nRefs(1), nGrowBy(DefaultArrayGrow), nMaxLength(0), nLength(0) {}

    /// The address just behind the header.
    void *arrayPtr() { return this + 1; }

    /// The header in front of the elements; null for null.
    static ArrayData *dataPtr(void *elements);
    /// Both answer the count read afterwards; freeing is the array's business.
    int addRef();
    int release();
    static ArrayData *emptyArrayData();

    static ArrayData EmptyArrayData;
};
