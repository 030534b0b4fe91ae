// The wide string the application layers pass around, with the classic find, mid, trim and
// load-by-id members next to a std::wstring-like core.
#pragma once

#include "PvOsBaseExport.h"

#include <cstddef>
#include <cwchar>
#include <string>

template <typename CT> class CStdStr;

/// Loads the text of a string id from the current string-table module into `buffer`: at most
/// `size` - 1 characters and a terminator; returns the number of characters copied, 0 when the
/// id has no text. The module layer installs it; until then no id has a text.
using PvLoadStringHook = int (*)(unsigned int id, wchar_t *buffer, int size);

/// Installs the loader behind CStdStr<wchar_t>::LoadString (null removes it); returns the one
/// installed before. Not guarded: install it at start-up, on the UI thread.
PVOSBASE_EXPORT PvLoadStringHook pvSetLoadStringHook(PvLoadStringHook hook);

/// The loader installed now, or null.
PVOSBASE_EXPORT PvLoadStringHook pvLoadStringHook();

/// A wide string of counted characters (it may hold NULs; c_str() is always terminated).
///
/// The object is one pointer to a heap block, so the collections may move elements as raw
/// bytes: after a byte copy to new storage the old slot must be forgotten, not destroyed.
/// Indexes of the classic members are clamped the way callers of those members expect
/// (Mid of a start past the end is empty, a negative count is 0); operator[] and GetAt are
/// not checked.
template <> class PVOSBASE_EXPORT CStdStr<wchar_t>
{
public:
    using value_type = wchar_t;
    using size_type = std::size_t;
    static constexpr size_type npos = static_cast<size_type>(-1);

    CStdStr() noexcept : m_pRep(nullptr) {}

    CStdStr(const CStdStr &other);

    CStdStr(CStdStr &&other) noexcept : m_pRep(other.m_pRep) { other.m_pRep = nullptr; }

    /// A null text gives the empty string.
    CStdStr(const wchar_t *text);
    CStdStr(const wchar_t *text, size_type count);
    CStdStr(size_type count, wchar_t ch);
    CStdStr(const std::wstring &text);
    ~CStdStr();

    CStdStr &operator=(const CStdStr &other);
    CStdStr &operator=(CStdStr &&other) noexcept;
    /// A null text empties the string; a text inside this string is handled.
    CStdStr &operator=(const wchar_t *text);
    CStdStr &operator=(wchar_t ch);
    CStdStr &operator=(const std::wstring &text);

    // std::wstring-like core.
    size_type size() const noexcept { return m_pRep ? m_pRep->len : 0; }

    size_type length() const noexcept { return size(); }

    bool empty() const noexcept { return size() == 0; }

    size_type capacity() const noexcept { return m_pRep ? m_pRep->cap : 0; }

    const wchar_t *c_str() const noexcept
    {
        return m_pRep ? reinterpret_cast<const wchar_t *>(m_pRep + 1) : L"";
    }

    const wchar_t *data() const noexcept { return c_str(); }

    wchar_t *data();
    void clear() noexcept;
    void reserve(size_type count);
    void resize(size_type count, wchar_t ch = L'\0');

    wchar_t &operator[](size_type i) { return data()[i]; }

    const wchar_t &operator[](size_type i) const { return c_str()[i]; }

    const wchar_t *begin() const noexcept { return c_str(); }

    const wchar_t *end() const noexcept { return c_str() + size(); }

    CStdStr &append(const wchar_t *text, size_type count);
    CStdStr &append(const wchar_t *text);

    CStdStr &append(const CStdStr &text) { return append(text.c_str(), text.size()); }

    CStdStr &append(size_type count, wchar_t ch);

    CStdStr &operator+=(const CStdStr &text) { return append(text); }

    CStdStr &operator+=(const wchar_t *text) { return append(text); }

    CStdStr &operator+=(wchar_t ch)
    {
        if (m_pRep && m_pRep->len < m_pRep->cap) {
            wchar_t *text = reinterpret_cast<wchar_t *>(m_pRep + 1);
            text[m_pRep->len++] = ch;
            text[m_pRep->len] = L'\0';
            return *this;
        }
        return append(1, ch);
    }

    /// Positions and npos as std::wstring::find; the search covers embedded NULs.
    size_type find(wchar_t ch, size_type pos = 0) const noexcept;
    size_type find(const wchar_t *text, size_type pos = 0) const noexcept;
    size_type rfind(wchar_t ch, size_type pos = npos) const noexcept;
    /// A position past the end gives the empty string.
    CStdStr substr(size_type pos, size_type count = npos) const;

    std::wstring toStdWString() const { return std::wstring(c_str(), size()); }

    int compare(const CStdStr &other) const noexcept
    {
        const size_type na = size(), nb = other.size();
        const size_type n = na < nb ? na : nb;
        const int c = n ? std::wmemcmp(c_str(), other.c_str(), n) : 0;
        if (c != 0)
            return c < 0 ? -1 : 1;
        return na == nb ? 0 : (na < nb ? -1 : 1);
    }

    // Classic members.
    int GetLength() const noexcept { return static_cast<int>(size()); }

    bool IsEmpty() const noexcept { return empty(); }

    void Empty() noexcept { clear(); }

    wchar_t GetAt(int i) const { return c_str()[i]; }

    void SetAt(int i, wchar_t ch) { data()[i] = ch; }

    operator const wchar_t *() const noexcept { return c_str(); }

    /// Index of the first occurrence at or after `start`, or -1.
    int Find(wchar_t ch, int start = 0) const noexcept;
    int Find(const wchar_t *text, int start = 0) const noexcept;
    /// Index of the last occurrence, or -1.
    int ReverseFind(wchar_t ch) const noexcept;
    /// Index of the first character that is in `set`, or -1.
    int FindOneOf(const wchar_t *set) const noexcept;

    CStdStr Mid(int first) const;
    CStdStr Mid(int first, int count) const;
    CStdStr Left(int count) const;
    CStdStr Right(int count) const;

    /// White space is iswspace; the set forms trim every character of the set.
    CStdStr &Trim();
    CStdStr &TrimLeft();
    CStdStr &TrimRight();
    CStdStr &Trim(wchar_t ch);
    CStdStr &TrimLeft(wchar_t ch);
    CStdStr &TrimRight(wchar_t ch);
    CStdStr &TrimLeft(const wchar_t *set);
    CStdStr &TrimRight(const wchar_t *set);

    /// The C library's wide case mapping, character by character.
    CStdStr &MakeUpper();
    CStdStr &MakeLower();
    CStdStr &MakeReverse();

    /// The number of replacements; an empty or null `from` replaces nothing.
    int Replace(wchar_t from, wchar_t to);
    int Replace(const wchar_t *from, const wchar_t *to);
    /// Removes every `ch`; returns how many went.
    int Remove(wchar_t ch);
    /// Index past the end appends; returns the new length.
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t *text);
    /// Removes up to `count` characters at `index`; returns the new length.
    int Delete(int index, int count = 1);

    /// <0, 0, >0 by character value, over the whole counted text.
    int Compare(const wchar_t *text) const noexcept;
    /// As Compare after lower-casing both sides with the C library's wide case mapping.
    int CompareNoCase(const wchar_t *text) const noexcept;

    /// Formats with the C library's vswprintf ("%ls" for wide text). False, with the string
    /// left as it was, when the format fails or the text exceeds 524,287 characters.
    bool Format(const wchar_t *format, ...);
    bool AppendFormat(const wchar_t *format, ...);

    /// A writable buffer of at least `minLength` characters plus a terminator; the length
    /// does not change until ReleaseBuffer.
    wchar_t *GetBuffer(int minLength = 0);
    /// Sets the length to `newLength`, or with -1 to the text up to its first NUL (within
    /// the buffer); longer values are clamped to the buffer.
    void ReleaseBuffer(int newLength = -1);
    wchar_t *GetBufferSetLength(int length);

    /// Loads the text of a string id through the installed loader (pvSetLoadStringHook), at
    /// most 1023 characters. True when at least one character was loaded; otherwise, and
    /// always without a loader, the string is left empty.
    bool LoadString(unsigned int id);

    /// The heap block: this header, then capacity + 1 characters, the last always NUL.
    struct Rep
    {
        size_type len;
        size_type cap;
    };

private:
    void assign(const wchar_t *text, size_type count);
    Rep *makeUnique(size_type minCapacity);

    Rep *m_pRep; // null for the empty string
};

using CStdStrW = CStdStr<wchar_t>;

PVOSBASE_EXPORT CStdStr<wchar_t> operator+(const CStdStr<wchar_t> &a, const CStdStr<wchar_t> &b);
PVOSBASE_EXPORT CStdStr<wchar_t> operator+(const CStdStr<wchar_t> &a, const wchar_t *b);
PVOSBASE_EXPORT CStdStr<wchar_t> operator+(const wchar_t *a, const CStdStr<wchar_t> &b);
PVOSBASE_EXPORT CStdStr<wchar_t> operator+(const CStdStr<wchar_t> &a, wchar_t b);
PVOSBASE_EXPORT CStdStr<wchar_t> operator+(wchar_t a, const CStdStr<wchar_t> &b);

// Comparisons use the counted text; a null pointer compares as the empty string.
inline bool operator==(const CStdStr<wchar_t> &a, const CStdStr<wchar_t> &b)
{
    const std::size_t n = a.size();
    return n == b.size() && (n == 0 || std::wmemcmp(a.c_str(), b.c_str(), n) == 0);
}

inline bool operator!=(const CStdStr<wchar_t> &a, const CStdStr<wchar_t> &b)
{
    return !(a == b);
}

inline bool operator<(const CStdStr<wchar_t> &a, const CStdStr<wchar_t> &b)
{
    return a.compare(b) < 0;
}

inline bool operator>(const CStdStr<wchar_t> &a, const CStdStr<wchar_t> &b)
{
    return b < a;
}

inline bool operator<=(const CStdStr<wchar_t> &a, const CStdStr<wchar_t> &b)
{
    return !(b < a);
}

inline bool operator>=(const CStdStr<wchar_t> &a, const CStdStr<wchar_t> &b)
{
    return !(a < b);
}

inline bool operator==(const CStdStr<wchar_t> &a, const wchar_t *b)
{
    return a.Compare(b) == 0;
}

inline bool operator==(const wchar_t *a, const CStdStr<wchar_t> &b)
{
    return b.Compare(a) == 0;
}

inline bool operator!=(const CStdStr<wchar_t> &a, const wchar_t *b)
{
    return a.Compare(b) != 0;
}

inline bool operator!=(const wchar_t *a, const CStdStr<wchar_t> &b)
{
    return b.Compare(a) != 0;
}

inline bool operator<(const CStdStr<wchar_t> &a, const wchar_t *b)
{
    return a.Compare(b) < 0;
}

inline bool operator<(const wchar_t *a, const CStdStr<wchar_t> &b)
{
    return b.Compare(a) > 0;
}
