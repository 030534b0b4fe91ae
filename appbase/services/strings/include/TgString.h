// The wide string of the application layers, with its narrow form cached beside it.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdarg>

#include "TgAnsiString.h"

/// The shared header of a TgString.
struct PVAPPBASE_EXPORT TgStringData
{
    int nRefs;           // sharers; -1 locked or the shared empty header; -2 borrowed text
    int nDataLength;     // wide characters, terminator not counted; only while pchData exists
    int nAllocLength;    // capacity of pchData, terminator not counted
    wchar_t *pchData;    // _pvMalloc block, or null while the text exists only narrow
    TgAnsiString narrow; // the narrow form, or no text

    wchar_t *data() { return pchData; }
};

/// A reference-counted, copy-on-write string of wide characters that keeps the same text in a
/// narrow form too: narrow text stays narrow until wide characters are asked for, and a narrow
/// form asked for is built once and cached in the shared header. Positions and counts are
/// characters; out-of-range positions are clamped and a failed search gives -1. A failed
/// allocation throws the wide text "TgString: Insufficient memory." (a const wchar_t *).
class PVAPPBASE_EXPORT TgString
{
public:
    /// The code page of narrow text when no particular one is meant.
    enum { kDefaultCodePage = 45 };

    constexpr TgString() : m_pData(&kEmptyData) {}

    TgString(const TgString &other);
    /// Narrow text recording the code page; null gives the empty string.
    TgString(const char *text, TgCodePageId codepage = kDefaultCodePage);
    /// Exactly count bytes; null gives the empty string, a count of 0 an empty text. The code
    /// page has no default, since a code page is a number too.
    TgString(const char *bytes, int count, TgCodePageId codepage);
    /// Shares the narrow form; empty when its length is 0.
    TgString(const TgAnsiString &text);
    TgString(const wchar_t *text);
    /// Exactly count characters as they are, embedded NULs included.
    TgString(const wchar_t *text, int count);
    /// count copies of ch; empty for a count of 0 or less.
    TgString(wchar_t ch, int count = 1);
    /// Adopts the header without touching its count.
    explicit TgString(TgStringData *data);
    ~TgString();

    TgString &operator=(const TgString &other);
    TgString &operator=(const wchar_t *text);
    TgString &operator=(wchar_t ch);
    TgString &operator=(const char *text);
    TgString &operator=(const TgAnsiString &text);

    TgString &operator+=(const TgString &text);
    TgString &operator+=(const wchar_t *text);
    /// A NUL appends nothing.
    TgString &operator+=(wchar_t ch);
    TgString &operator+=(const char *text);

    friend PVAPPBASE_EXPORT TgString operator+(const TgString &a, const TgString &b);
    friend PVAPPBASE_EXPORT TgString operator+(const TgString &a, const wchar_t *b);
    friend PVAPPBASE_EXPORT TgString operator+(const wchar_t *a, const TgString &b);
    friend PVAPPBASE_EXPORT TgString operator+(const TgString &a, wchar_t b);
    friend PVAPPBASE_EXPORT TgString operator+(wchar_t a, const TgString &b);

    /// The wide text, built from the narrow form first when needed; never null.
    const wchar_t *c_str() const;

    operator const wchar_t *() const { return c_str(); }

    /// The narrow form, built with code page 45 and cached when needed; never null.
    operator const char *() const;
    int getLength() const;
    bool isEmpty() const;
    /// Bytes of the narrow form, building it as the conversion to const char * does.
    int getLengthA() const;

    int getAllocLength() const { return m_pData->nAllocLength; }

    wchar_t getAt(int index) const { return c_str()[index]; }

    wchar_t operator[](int index) const { return getAt(index); }

    /// Stores one character; index must lie inside the text.
    void setAt(int index, wchar_t ch);

    /// wcscmp order.
    int compare(const wchar_t *text) const;
    /// strcmp order of the narrow form.
    int compare(const char *text) const;
    /// Tg_stricmp order.
    int compareNoCase(const wchar_t *text) const;
    /// h = 5381, then h * 33 + c for each character.
    unsigned int hashCode() const;

    /// Both return the new length.
    int insert(int index, wchar_t ch);
    int insert(int index, const wchar_t *text);
    int deleteChars(int index, int count = 1);
    /// Both return the number of occurrences replaced.
    int replace(wchar_t oldCh, wchar_t newCh);
    /// A null or empty old text gives 0; a null new text deletes.
    int replace(const wchar_t *oldText, const wchar_t *newText);
    /// Deletes every ch; returns how many went.
    int remove(wchar_t ch);
    void makeUpper();
    void makeLower();
    void makeReverse();
    /// Without argument blanks (U+0020) only.
    void trimRight();
    void trimRight(wchar_t ch);
    void trimRight(const wchar_t *set);
    void trimLeft();
    void trimLeft(wchar_t ch);
    void trimLeft(const wchar_t *set);
    void empty();

    TgString mid(int first) const;
    TgString mid(int first, int count) const;
    TgString left(int count) const;
    TgString right(int count) const;
    TgString spanIncluding(const wchar_t *set) const;
    TgString spanExcluding(const wchar_t *set) const;

    int find(const wchar_t *text) const;
    int find(const wchar_t *text, int start) const;
    int find(wchar_t ch) const;
    int find(wchar_t ch, int start) const;
    int reverseFind(wchar_t ch) const;
    int findOneOf(const wchar_t *set) const;

    /// The private buffer with room for at least minLength characters, for writing.
    wchar_t *getBuffer(int minLength);
    /// Sets the length to newLength, or to wcslen of the buffer for -1.
    void releaseBuffer(int newLength = -1);
    wchar_t *getBufferSetLength(int newLength);
    /// getBuffer(0), after which copies copy instead of sharing until unlockBuffer.
    wchar_t *lockBuffer();
    void unlockBuffer();
    void freeExtra();

    /// Replaces the text with the output of the C library's wide formatting ("%ls" for wide
    /// text, "%s" for narrow), numbers by the "C" rules whatever the locale. The buffer grows
    /// until the whole output fits; a format the library refuses gives the empty string.
    TgString &format(const wchar_t *format, ...);
    TgString &formatV(const wchar_t *format, va_list args);

    // The internal protocol, shared with the interface-layer string.
    void init() { m_pData = &kEmptyData; }

    void allocBuffer(int length, bool force = false);
    void allocBeforeWrite(int length);
    void copyBeforeWrite();
    void assignCopy(int count, const wchar_t *text);
    void concatCopy(int count1, const wchar_t *text1, int count2, const wchar_t *text2);
    void concatInPlace(int count, const wchar_t *text);
    void allocCopy(TgString &dest, int count, int index, int extra) const;
    void release();
    static void release(TgStringData *data);
    static void freeData(TgStringData *data);
    void syncUnicode() const;
    void freeAnsiString();

    TgStringData *getData() const { return m_pData; }

    static TgStringData kEmptyData;
    static const TgString kEmpty;

protected:
    friend struct TgStringOps;

    const wchar_t *readText() const { return c_str(); }

    wchar_t *ownText() { return m_pData->pchData; }

    void setOwnLength(int length);
    [[noreturn]] static void throwNoMemory();

    bool isBorrowed() const;
    /// Points at the empty header without releasing a borrowed text.
    void dropBorrowed();

    TgStringData *m_pData;
};

/// A TgString that borrows the caller's wide text instead of copying it; the text must outlive
/// it. The first write gives the string its own copy.
class PVAPPBASE_EXPORT TgConstString : public TgString
{
public:
    TgConstString(const wchar_t *text);
    TgConstString(const TgConstString &other);
    ~TgConstString();

    TgConstString &operator=(const TgConstString &other);
    TgConstString &operator=(const TgString &other);
    /// Borrows the new text.
    TgConstString &operator=(const wchar_t *text);
    /// An own one-character buffer.
    TgConstString &operator=(wchar_t ch);
    TgConstString &operator=(const TgAnsiString &text);
    TgConstString &operator=(const char *text);

    /// Null when the header holds neither a wide nor a narrow form.
    operator const wchar_t *() const;

private:
    void borrow(const wchar_t *text);

    TgStringData m_constData;
};
