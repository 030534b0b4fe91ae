// The wide standard string.
#include "CStdStr.h"

#include "PvCrtShims.h"
#include "PvHeap.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <new>
#include <stdexcept>
#include <string_view>

namespace {

using Str = CStdStr<wchar_t>;

std::atomic<PvLoadStringHook> s_loadStringHook{nullptr};

// A block of `cap` characters from the project's heap, with an empty text and the last slot
// NUL. The rest is not cleared: GetBuffer clears what it hands out.
Str::Rep *allocRep(std::size_t cap)
{
    constexpr std::size_t maxCap = (SIZE_MAX - sizeof(Str::Rep)) / sizeof(wchar_t) - 1;
    if (cap > maxCap)
        throw std::length_error("CStdStr too long");
    void *block = _pvAllocate(sizeof(Str::Rep) + (cap + 1) * sizeof(wchar_t));
    if (!block)
        throw std::bad_alloc();
    auto *rep = static_cast<Str::Rep *>(block);
    rep->len = 0;
    rep->cap = cap;
    wchar_t *text = reinterpret_cast<wchar_t *>(rep + 1);
    text[0] = L'\0';
    text[cap] = L'\0';
    return rep;
}

wchar_t *chars(Str::Rep *rep)
{
    return reinterpret_cast<wchar_t *>(rep + 1);
}

std::size_t safeLength(const wchar_t *text)
{
    return text ? std::wcslen(text) : 0;
}

int compareCounted(const wchar_t *a, std::size_t na, const wchar_t *b, std::size_t nb, bool noCase)
{
    const std::size_t n = std::min(na, nb);
    if (!noCase) {
        const int c = n ? std::wmemcmp(a, b, n) : 0;
        if (c != 0)
            return c < 0 ? -1 : 1;
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            const wchar_t ca = pvTowLower(a[i]);
            const wchar_t cb = pvTowLower(b[i]);
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
    }
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

// Clamps a classic (int) index to [0, length].
std::size_t clampIndex(int index, std::size_t length)
{
    if (index <= 0)
        return 0;
    return std::min(static_cast<std::size_t>(index), length);
}

} // namespace

PvLoadStringHook pvSetLoadStringHook(PvLoadStringHook hook)
{
    return s_loadStringHook.exchange(hook);
}

PvLoadStringHook pvLoadStringHook()
{
    return s_loadStringHook.load();
}

// ---- Construction and assignment ----------------------------------------------------------------

CStdStr<wchar_t>::CStdStr(const CStdStr &other) : m_pRep(nullptr)
{
    assign(other.c_str(), other.size());
}

CStdStr<wchar_t>::CStdStr(const wchar_t *text) : m_pRep(nullptr)
{
    assign(text, safeLength(text));
}

CStdStr<wchar_t>::CStdStr(const wchar_t *text, size_type count) : m_pRep(nullptr)
{
    assign(text, text ? count : 0);
}

CStdStr<wchar_t>::CStdStr(size_type count, wchar_t ch) : m_pRep(nullptr)
{
    append(count, ch);
}

CStdStr<wchar_t>::CStdStr(const std::wstring &text) : m_pRep(nullptr)
{
    assign(text.c_str(), text.size());
}

CStdStr<wchar_t>::~CStdStr()
{
    _pvFree(m_pRep);
}

CStdStr<wchar_t> &CStdStr<wchar_t>::operator=(const CStdStr &other)
{
    if (this != &other)
        assign(other.c_str(), other.size());
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::operator=(CStdStr &&other) noexcept
{
    if (this != &other) {
        _pvFree(m_pRep);
        m_pRep = other.m_pRep;
        other.m_pRep = nullptr;
    }
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::operator=(const wchar_t *text)
{
    assign(text, safeLength(text));
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::operator=(wchar_t ch)
{
    assign(&ch, 1);
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::operator=(const std::wstring &text)
{
    assign(text.c_str(), text.size());
    return *this;
}

void CStdStr<wchar_t>::assign(const wchar_t *text, size_type count)
{
    if (m_pRep && m_pRep->cap >= count) {
        // The text may lie inside this string: move, do not copy.
        if (count)
            std::wmemmove(chars(m_pRep), text, count);
        m_pRep->len = count;
        chars(m_pRep)[count] = L'\0';
        return;
    }
    if (count == 0)
        return; // no block and nothing to hold
    Rep *rep = allocRep(count);
    std::wmemcpy(chars(rep), text, count);
    rep->len = count;
    chars(rep)[count] = L'\0';
    _pvFree(m_pRep);
    m_pRep = rep;
}

// Makes room for `minCapacity` characters, keeping the text; the old block is freed only
// after the copy, so callers may still read from it until this returns.
CStdStr<wchar_t>::Rep *CStdStr<wchar_t>::makeUnique(size_type minCapacity)
{
    if (m_pRep && m_pRep->cap >= minCapacity)
        return m_pRep;
    const size_type old = m_pRep ? m_pRep->cap : 0;
    Rep *rep = allocRep(std::max<size_type>({minCapacity, old + old / 2, 15}));
    if (m_pRep) {
        std::wmemcpy(chars(rep), chars(m_pRep), m_pRep->len);
        rep->len = m_pRep->len;
        chars(rep)[rep->len] = L'\0';
        _pvFree(m_pRep);
    }
    m_pRep = rep;
    return rep;
}

// ---- Core -----------------------------------------------------------------------------------------

wchar_t *CStdStr<wchar_t>::data()
{
    return chars(makeUnique(0));
}

void CStdStr<wchar_t>::clear() noexcept
{
    _pvFree(m_pRep);
    m_pRep = nullptr;
}

void CStdStr<wchar_t>::reserve(size_type count)
{
    makeUnique(count);
}

void CStdStr<wchar_t>::resize(size_type count, wchar_t ch)
{
    const size_type old = size();
    if (count > old) {
        append(count - old, ch);
    } else if (m_pRep) {
        m_pRep->len = count;
        chars(m_pRep)[count] = L'\0';
    }
}

CStdStr<wchar_t> &CStdStr<wchar_t>::append(const wchar_t *text, size_type count)
{
    if (!text || count == 0)
        return *this;
    const size_type old = size();
    if (count > SIZE_MAX / 2 - old)
        throw std::length_error("CStdStr too long");
    const size_type need = old + count;
    if (!m_pRep || m_pRep->cap < need) {
        // Built aside so that a text taken from this string stays readable.
        Rep *rep = allocRep(std::max<size_type>({need, capacity() + capacity() / 2, 15}));
        if (old)
            std::wmemcpy(chars(rep), chars(m_pRep), old);
        std::wmemcpy(chars(rep) + old, text, count);
        rep->len = need;
        chars(rep)[need] = L'\0';
        _pvFree(m_pRep);
        m_pRep = rep;
        return *this;
    }
    std::wmemmove(chars(m_pRep) + old, text, count);
    m_pRep->len = need;
    chars(m_pRep)[need] = L'\0';
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::append(const wchar_t *text)
{
    return append(text, safeLength(text));
}

CStdStr<wchar_t> &CStdStr<wchar_t>::append(size_type count, wchar_t ch)
{
    if (count == 0)
        return *this;
    const size_type old = size();
    if (count > SIZE_MAX / 2 - old)
        throw std::length_error("CStdStr too long");
    Rep *rep = makeUnique(old + count);
    std::wmemset(chars(rep) + old, ch, count);
    rep->len = old + count;
    chars(rep)[rep->len] = L'\0';
    return *this;
}

CStdStr<wchar_t>::size_type CStdStr<wchar_t>::find(wchar_t ch, size_type pos) const noexcept
{
    const size_type n = size();
    if (pos >= n)
        return npos;
    const wchar_t *s = c_str();
    const wchar_t *hit = std::wmemchr(s + pos, ch, n - pos);
    return hit ? size_type(hit - s) : npos;
}

CStdStr<wchar_t>::size_type CStdStr<wchar_t>::find(const wchar_t *text,
                                                   size_type pos) const noexcept
{
    if (!text)
        return npos;
    const size_type n = size();
    if (pos > n)
        return npos;
    return std::wstring_view(c_str(), n).find(text, pos, std::wcslen(text));
}

CStdStr<wchar_t>::size_type CStdStr<wchar_t>::rfind(wchar_t ch, size_type pos) const noexcept
{
    const size_type n = size();
    if (n == 0)
        return npos;
    const wchar_t *s = c_str();
    for (size_type i = std::min(pos, n - 1) + 1; i-- > 0;) {
        if (s[i] == ch)
            return i;
    }
    return npos;
}

CStdStr<wchar_t> CStdStr<wchar_t>::substr(size_type pos, size_type count) const
{
    const size_type n = size();
    if (pos >= n)
        return CStdStr();
    return CStdStr(c_str() + pos, std::min(count, n - pos));
}

// ---- Classic members ------------------------------------------------------------------------------

int CStdStr<wchar_t>::Find(wchar_t ch, int start) const noexcept
{
    if (start < 0)
        start = 0;
    const size_type i = find(ch, static_cast<size_type>(start));
    return i == npos ? -1 : static_cast<int>(i);
}

int CStdStr<wchar_t>::Find(const wchar_t *text, int start) const noexcept
{
    if (start < 0)
        start = 0;
    const size_type i = find(text, static_cast<size_type>(start));
    return i == npos ? -1 : static_cast<int>(i);
}

int CStdStr<wchar_t>::ReverseFind(wchar_t ch) const noexcept
{
    const size_type i = rfind(ch);
    return i == npos ? -1 : static_cast<int>(i);
}

int CStdStr<wchar_t>::FindOneOf(const wchar_t *set) const noexcept
{
    if (!set)
        return -1;
    const wchar_t *s = c_str();
    for (size_type i = 0, n = size(); i < n; ++i) {
        // wcschr finds the set's own terminator for a NUL, which is no member of the set.
        if (s[i] != L'\0' && std::wcschr(set, s[i]))
            return static_cast<int>(i);
    }
    return -1;
}

CStdStr<wchar_t> CStdStr<wchar_t>::Mid(int first) const
{
    return substr(clampIndex(first, size()));
}

CStdStr<wchar_t> CStdStr<wchar_t>::Mid(int first, int count) const
{
    if (count <= 0)
        return CStdStr();
    return substr(clampIndex(first, size()), static_cast<size_type>(count));
}

CStdStr<wchar_t> CStdStr<wchar_t>::Left(int count) const
{
    return substr(0, clampIndex(count, size()));
}

CStdStr<wchar_t> CStdStr<wchar_t>::Right(int count) const
{
    const size_type n = size(), k = clampIndex(count, n);
    return substr(n - k);
}

namespace {

template <typename Pred> void trimLeft(Str &s, Pred pred)
{
    const wchar_t *p = s.c_str();
    std::size_t i = 0, n = s.size();
    while (i < n && pred(p[i]))
        ++i;
    if (i)
        s = s.substr(i);
}

template <typename Pred> void trimRight(Str &s, Pred pred)
{
    const wchar_t *p = s.c_str();
    std::size_t n = s.size();
    while (n > 0 && pred(p[n - 1]))
        --n;
    if (n < s.size())
        s.resize(n);
}

bool inSet(const wchar_t *set, wchar_t ch)
{
    return ch != L'\0' && std::wcschr(set, ch);
}

} // namespace

CStdStr<wchar_t> &CStdStr<wchar_t>::Trim()
{
    return TrimRight().TrimLeft();
}

CStdStr<wchar_t> &CStdStr<wchar_t>::TrimLeft()
{
    trimLeft(*this, pvIswSpace);
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::TrimRight()
{
    trimRight(*this, pvIswSpace);
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::Trim(wchar_t ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CStdStr<wchar_t> &CStdStr<wchar_t>::TrimLeft(wchar_t ch)
{
    trimLeft(*this, [ch](wchar_t c) { return c == ch; });
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::TrimRight(wchar_t ch)
{
    trimRight(*this, [ch](wchar_t c) { return c == ch; });
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::TrimLeft(const wchar_t *set)
{
    if (set)
        trimLeft(*this, [set](wchar_t c) { return inSet(set, c); });
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::TrimRight(const wchar_t *set)
{
    if (set)
        trimRight(*this, [set](wchar_t c) { return inSet(set, c); });
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::MakeUpper()
{
    if (m_pRep)
        std::transform(chars(m_pRep), chars(m_pRep) + m_pRep->len, chars(m_pRep), pvTowUpper);
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::MakeLower()
{
    if (m_pRep)
        std::transform(chars(m_pRep), chars(m_pRep) + m_pRep->len, chars(m_pRep), pvTowLower);
    return *this;
}

CStdStr<wchar_t> &CStdStr<wchar_t>::MakeReverse()
{
    if (m_pRep)
        std::reverse(chars(m_pRep), chars(m_pRep) + m_pRep->len);
    return *this;
}

int CStdStr<wchar_t>::Replace(wchar_t from, wchar_t to)
{
    int count = 0;
    if (!m_pRep)
        return 0;
    wchar_t *p = chars(m_pRep);
    for (size_type i = 0; i < m_pRep->len; ++i) {
        if (p[i] == from) {
            p[i] = to;
            ++count;
        }
    }
    return count;
}

int CStdStr<wchar_t>::Replace(const wchar_t *from, const wchar_t *to)
{
    const size_type m = safeLength(from);
    if (m == 0)
        return 0;
    const size_type toLength = safeLength(to);
    CStdStr result;
    int count = 0;
    size_type start = 0;
    for (size_type i = find(from); i != npos; i = find(from, start)) {
        result.append(c_str() + start, i - start);
        result.append(to, toLength);
        start = i + m;
        ++count;
    }
    if (count) {
        result.append(c_str() + start, size() - start);
        *this = std::move(result);
    }
    return count;
}

int CStdStr<wchar_t>::Remove(wchar_t ch)
{
    if (!m_pRep)
        return 0;
    wchar_t *p = chars(m_pRep);
    wchar_t *end = std::remove(p, p + m_pRep->len, ch);
    const int removed = static_cast<int>(p + m_pRep->len - end);
    m_pRep->len = static_cast<size_type>(end - p);
    p[m_pRep->len] = L'\0';
    return removed;
}

int CStdStr<wchar_t>::Insert(int index, wchar_t ch)
{
    return Insert(index, CStdStr(1, ch));
}

int CStdStr<wchar_t>::Insert(int index, const wchar_t *text)
{
    const size_type at = clampIndex(index, size());
    const size_type m = safeLength(text);
    if (m) {
        CStdStr result(c_str(), at);
        result.append(text, m);
        result.append(c_str() + at, size() - at);
        *this = std::move(result);
    }
    return GetLength();
}

int CStdStr<wchar_t>::Delete(int index, int count)
{
    const size_type n = size();
    const size_type at = clampIndex(index, n);
    if (count > 0 && at < n) {
        const size_type k = std::min(static_cast<size_type>(count), n - at);
        wchar_t *p = chars(m_pRep);
        std::wmemmove(p + at, p + at + k, n - at - k);
        m_pRep->len = n - k;
        p[m_pRep->len] = L'\0';
    }
    return GetLength();
}

int CStdStr<wchar_t>::Compare(const wchar_t *text) const noexcept
{
    return compareCounted(c_str(), size(), text ? text : L"", safeLength(text), false);
}

int CStdStr<wchar_t>::CompareNoCase(const wchar_t *text) const noexcept
{
    return compareCounted(c_str(), size(), text ? text : L"", safeLength(text), true);
}

namespace {

bool formatInto(Str &out, const wchar_t *format, va_list args)
{
    va_list probe;
    va_copy(probe, args);
    const int total = _vscwprintf(format, probe);
    va_end(probe);
    if (total <= 0)
        return false;
    Str text;
    wchar_t *buf = text.GetBuffer(total - 1);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vswprintf(buf, static_cast<std::size_t>(total), format, copy);
    va_end(copy);
    if (n < 0)
        return false;
    text.ReleaseBuffer(n);
    out.append(text);
    return true;
}

} // namespace

bool CStdStr<wchar_t>::Format(const wchar_t *format, ...)
{
    CStdStr text;
    va_list args;
    va_start(args, format);
    const bool ok = formatInto(text, format, args);
    va_end(args);
    if (ok)
        *this = std::move(text);
    return ok;
}

bool CStdStr<wchar_t>::AppendFormat(const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    const bool ok = formatInto(*this, format, args);
    va_end(args);
    return ok;
}

wchar_t *CStdStr<wchar_t>::GetBuffer(int minLength)
{
    const size_type want = minLength > 0 ? static_cast<size_type>(minLength) : 0;
    Rep *rep = makeUnique(std::max(want, size()));
    // Cleared, so that ReleaseBuffer(-1) never reads beyond what the caller wrote.
    std::wmemset(chars(rep) + rep->len, L'\0', rep->cap - rep->len);
    return chars(rep);
}

void CStdStr<wchar_t>::ReleaseBuffer(int newLength)
{
    if (!m_pRep)
        return;
    wchar_t *p = chars(m_pRep);
    const size_type n = newLength < 0 ? wcsnlen(p, m_pRep->cap)
                                      : std::min(static_cast<size_type>(newLength), m_pRep->cap);
    m_pRep->len = n;
    p[n] = L'\0';
}

wchar_t *CStdStr<wchar_t>::GetBufferSetLength(int length)
{
    wchar_t *p = GetBuffer(length);
    ReleaseBuffer(length < 0 ? 0 : length);
    return p;
}

bool CStdStr<wchar_t>::LoadString(unsigned int id)
{
    // The text ends at its first NUL and the length follows it, so the loaded string
    // compares, measures and appends like any other.
    constexpr int kLimit = 1024;
    clear();
    const PvLoadStringHook hook = pvLoadStringHook();
    if (!hook)
        return false;
    wchar_t buffer[kLimit] = {};
    const int n = hook(id, buffer, kLimit);
    if (n <= 0)
        return false;
    const size_type limit = std::min(static_cast<size_type>(n), static_cast<size_type>(kLimit - 1));
    assign(buffer, wcsnlen(buffer, limit));
    return !empty();
}

// ---- Concatenation ----------------------------------------------------------------------------

CStdStr<wchar_t> operator+(const CStdStr<wchar_t> &a, const CStdStr<wchar_t> &b)
{
    CStdStr<wchar_t> r;
    r.reserve(a.size() + b.size());
    r.append(a).append(b);
    return r;
}

CStdStr<wchar_t> operator+(const CStdStr<wchar_t> &a, const wchar_t *b)
{
    CStdStr<wchar_t> r(a);
    r.append(b);
    return r;
}

CStdStr<wchar_t> operator+(const wchar_t *a, const CStdStr<wchar_t> &b)
{
    CStdStr<wchar_t> r(a);
    r.append(b);
    return r;
}

CStdStr<wchar_t> operator+(const CStdStr<wchar_t> &a, wchar_t b)
{
    CStdStr<wchar_t> r(a);
    r.append(1, b);
    return r;
}

CStdStr<wchar_t> operator+(wchar_t a, const CStdStr<wchar_t> &b)
{
    CStdStr<wchar_t> r(1, a);
    r.append(b);
    return r;
}
