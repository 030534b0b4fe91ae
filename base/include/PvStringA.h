// Copy-on-write 8-bit string that remembers the code page of its bytes.
#pragma once

#include "PvHeap.h"
#include "PvOsBaseExport.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <string>

/// The block header in front of the elements of a PvMemData, in the same allocation. Headers are
/// plain aggregates so that the shared empty headers are constant-initialised: no string built
/// during another object's static initialisation can see them unset.
struct PVOSBASE_EXPORT PvMemDataHeader
{
    /// Changed and read atomically; -1 marks a header that is never freed.
    std::atomic<std::int32_t> m_refCount;
    /// Elements in use, the terminating NUL included; 0 means empty.
    std::uint64_t m_usedSize;
    /// Elements of room after the header.
    std::uint64_t m_capacity;
    /// Rounding step of a fresh private block; copied into every new header.
    std::uint64_t m_growStep;

    /// Shared by every empty PvMemData that is not a string. Its own count of 1 is never
    /// released, so it lives for the process.
    static PvMemDataHeader sm_EmptyHeader;

    static PvMemDataHeader *emptyHeader() { return &sm_EmptyHeader; }

    /// Carries the settings of a header over to the header that replaces it.
    void copyAttributesFrom(const PvMemDataHeader &other) { m_growStep = other.m_growStep; }
};

/// The header of a PvStringA: a PvMemDataHeader followed by the code page of the bytes.
struct PVOSBASE_EXPORT PvStrHeaderA : PvMemDataHeader
{
    /// Windows code-page number of the bytes.
    std::int32_t m_codePage;

    /// Shared by every empty PvStringA (code page 0); lives for the process.
    static PvStrHeaderA sm_EmptyStrA;

    static PvStrHeaderA *emptyHeader() { return &sm_EmptyStrA; }

    void copyAttributesFrom(const PvStrHeaderA &other)
    {
        PvMemDataHeader::copyAttributesFrom(other);
        m_codePage = other.m_codePage;
    }
};

/// Blocks of PvMemData come from the system heap.
struct PvMemDataAllocator
{
    static void *allocate(size_t bytes) { return _pvMalloc(bytes); }

    static void deallocate(void *p) { _pvFree(p); }
};

/// Moves plain elements as raw memory.
template <class T> struct PvPodReallocator
{
    static void copy(T *dst, const T *src, size_t count)
    {
        if (count != 0)
            std::memmove(dst, src, count * sizeof(T));
    }
};

/// Storage of a copy-on-write sequence: one pointer to the first element, with a reference-counted
/// Header right in front of it. Copies share the block; a write through a shared block first gives
/// the writer a private one. An empty sequence points just behind Header::emptyHeader() and never
/// reads the bytes there. Only the count is atomic: one object must not change on two threads.
template <class T, class Header, class Allocator, class Reallocator> class PvMemData
{
public:
    PvMemData() : m_pData(dataOf(Header::emptyHeader())) { addRef(header()); }

    PvMemData(const PvMemData &other) : m_pData(other.m_pData) { addRef(header()); }

    PvMemData(PvMemData &&other) noexcept : m_pData(other.m_pData)
    {
        other.m_pData = dataOf(Header::emptyHeader());
        addRef(other.header());
    }

    PvMemData &operator=(const PvMemData &other)
    {
        if (m_pData != other.m_pData) {
            Header *old = header();
            m_pData = other.m_pData;
            addRef(header());
            release(old);
        }
        return *this;
    }

    PvMemData &operator=(PvMemData &&other) noexcept
    {
        if (this != &other)
            std::swap(m_pData, other.m_pData);
        return *this;
    }

    ~PvMemData() { release(header()); }

    Header *header() const
    {
        return reinterpret_cast<Header *>(reinterpret_cast<char *>(m_pData) - sizeof(Header));
    }

    std::uint64_t usedSize() const { return header()->m_usedSize; }

    std::uint64_t capacity() const { return header()->m_capacity; }

    std::int32_t refCount() const { return header()->m_refCount.load(); }

    /// True when a write must not touch the block: other holders share it, or it is never freed
    /// (such a header may be a static that every user shares).
    bool isShared() const
    {
        const std::int32_t count = refCount();
        return count >= 2 || count == -1;
    }

    /// Prepares a private block whose used size is n elements, keeping the first elements. False
    /// when memory is exhausted; the block is then left exactly as it was, so the caller must not
    /// write the n elements.
    bool copyBeforeWrite(size_t n)
    {
        Header *h = header();
        if (isShared()) {
            const size_t step = h->m_growStep != 0 ? size_t(h->m_growStep) : 1;
            if (n > std::numeric_limits<size_t>::max() - (step - 1))
                return false;
            return reallocData(n, (n + step - 1) / step * step);
        }
        if (h->m_usedSize < n) {
            if (h->m_capacity < n) {
                const size_t cap = size_t(h->m_capacity);
                const size_t grow = std::max({std::min<size_t>(cap, 65536), size_t(h->m_growStep),
                                              n - size_t(h->m_usedSize)});
                if (grow > std::numeric_limits<size_t>::max() - cap)
                    return false;
                if (!reallocData(size_t(h->m_usedSize), std::max(cap + grow, n)))
                    return false;
                h = header();
            }
            h->m_usedSize = n;
        } else if (h->m_usedSize > n) {
            h->m_usedSize = n;
        }
        return true;
    }

    /// Moves the first keep elements into a new private block with room for capacity elements (at
    /// least keep); its used size becomes keep. False when memory is exhausted, with nothing
    /// changed.
    bool reallocData(size_t keep, size_t capacity)
    {
        const size_t room = std::max(keep, capacity);
        if (room > (std::numeric_limits<size_t>::max() - sizeof(Header)) / sizeof(T))
            return false;
        void *raw = Allocator::allocate(sizeof(Header) + room * sizeof(T));
        if (raw == nullptr)
            return false;
        Header *fresh = ::new (raw) Header{};
        Header *old = header();
        Reallocator::copy(dataOf(fresh), m_pData, std::min(size_t(old->m_usedSize), keep));
        fresh->copyAttributesFrom(*old);
        fresh->m_usedSize = keep;
        fresh->m_capacity = room;
        fresh->m_refCount.store(1);
        m_pData = dataOf(fresh);
        release(old);
        return true;
    }

protected:
    static T *dataOf(Header *h)
    {
        return reinterpret_cast<T *>(reinterpret_cast<char *>(h) + sizeof(Header));
    }

    static void addRef(Header *h)
    {
        if (h->m_refCount.load() != -1)
            h->m_refCount.fetch_add(1);
    }

    static void release(Header *h)
    {
        if (h->m_refCount.load() == -1)
            return;
        if (h->m_refCount.fetch_sub(1) == 1)
            Allocator::deallocate(h);
    }

    /// True when p points into this object's block, so that a write must keep the block alive
    /// until the copy from p is done.
    bool pointsIntoBlock(const T *p) const
    {
        std::less<const T *> before;
        return !before(p, m_pData) && before(p, m_pData + header()->m_capacity);
    }

    T *m_pData;
};

/// A copy-on-write NUL-terminated string of CharT with a Header of the PvStrHeaderA kind. The text
/// of a string whose used size is 0 is always kEmptyStr.
template <class CharT, class Header>
class PvStringT : public PvMemData<CharT, Header, PvMemDataAllocator, PvPodReallocator<CharT>>
{
    using Base = PvMemData<CharT, Header, PvMemDataAllocator, PvPodReallocator<CharT>>;
    using Traits = std::char_traits<CharT>;

public:
    /// The text of every empty string; defined once in the library that owns the empty header.
    static const CharT kEmptyStr[1];

    PvStringT() = default;

    /// The text, never null.
    const CharT *c_str() const { return this->usedSize() == 0 ? kEmptyStr : this->m_pData; }

    operator const CharT *() const { return c_str(); }

    /// Characters before the terminating NUL.
    size_t length() const
    {
        const std::uint64_t used = this->usedSize();
        return used == 0 ? 0 : size_t(used - 1);
    }

    bool isEmpty() const { return length() == 0; }

    /// Windows code-page number of the bytes.
    std::int32_t codePage() const { return this->header()->m_codePage; }

    /// False when memory is exhausted; the string is then unchanged.
    bool setCodePage(std::int32_t cp)
    {
        if (!makePrivate())
            return false;
        this->header()->m_codePage = cp;
        return true;
    }

    /// Gives the string a block of its own, keeping text and code page.
    bool makePrivate()
    {
        return !this->isShared() || this->copyBeforeWrite(size_t(this->usedSize()));
    }

    /// Copies text with its NUL. A null or empty text makes the string the shared empty string
    /// unless it is already empty. On exhausted memory the string keeps its old text.
    void assign(const CharT *text)
    {
        if (text == nullptr || text[0] == CharT(0)) {
            if (this->usedSize() != 0)
                *static_cast<Base *>(this) = Base();
            return;
        }
        assign(text, Traits::length(text));
    }

    /// Copies count characters from text and terminates them; count 0 empties the string as
    /// assign("") does.
    void assign(const CharT *text, size_t count)
    {
        if (text == nullptr || count == 0) {
            assign(static_cast<const CharT *>(nullptr));
            return;
        }
        if (count == std::numeric_limits<size_t>::max())
            return;
        // Keeps the old block alive when text lies in it and the write moves the string.
        PvStringT keep;
        if (this->pointsIntoBlock(text))
            keep = *this;
        if (!this->copyBeforeWrite(count + 1))
            return;
        PvPodReallocator<CharT>::copy(this->m_pData, text, count);
        this->m_pData[count] = CharT(0);
    }

    PvStringT &operator=(const CharT *text)
    {
        assign(text);
        return *this;
    }

    /// Appends count characters of text; on exhausted memory the string is unchanged.
    PvStringT &concat(const CharT *text, size_t count)
    {
        if (text == nullptr || count == 0)
            return *this;
        const size_t len = length();
        if (count > std::numeric_limits<size_t>::max() - len - 1)
            return *this;
        PvStringT keep;
        if (this->pointsIntoBlock(text))
            keep = *this;
        if (!this->copyBeforeWrite(len + count + 1))
            return *this;
        PvPodReallocator<CharT>::copy(this->m_pData + len, text, count);
        this->m_pData[len + count] = CharT(0);
        return *this;
    }

    PvStringT &concat(const CharT *text)
    {
        return text == nullptr ? *this : concat(text, Traits::length(text));
    }

    PvStringT &concat(CharT c) { return concat(&c, 1); }

    PvStringT &concat(const PvStringT &other) { return concat(other.c_str(), other.length()); }

    PvStringT &operator+=(const CharT *text) { return concat(text); }

    PvStringT &operator+=(CharT c) { return concat(c); }

    PvStringT &operator+=(const PvStringT &other) { return concat(other); }

    /// A private buffer with room for at least minLength characters and a NUL, holding the
    /// current text, for a direct write that releaseBuffer ends. Null when memory is exhausted.
    CharT *getBuffer(size_t minLength)
    {
        if (minLength == std::numeric_limits<size_t>::max())
            return nullptr;
        const size_t used = size_t(this->usedSize());
        const size_t need = std::max(used, minLength + 1);
        if (!this->copyBeforeWrite(need))
            return nullptr;
        if (used == 0)
            this->m_pData[0] = CharT(0);
        this->m_pData[need - 1] = CharT(0);
        return this->m_pData;
    }

    /// Ends a direct write into the buffer: n = -1 (or any negative n) takes the length from the
    /// NUL, n = 0 empties the string (keeping its block and code page), otherwise the length
    /// becomes n. The length never runs past the block: a length beyond it, or a buffer without
    /// a NUL, is cut at the last element of the block.
    void releaseBuffer(int n = -1)
    {
        if (!makePrivate())
            return;
        Header *h = this->header();
        const size_t cap = size_t(h->m_capacity);
        if (n == 0 || cap == 0) {
            h->m_usedSize = 0;
            return;
        }
        size_t len;
        if (n < 0) {
            len = 0;
            while (len < cap - 1 && this->m_pData[len] != CharT(0))
                ++len;
        } else {
            len = std::min(size_t(n), cap - 1);
        }
        this->m_pData[len] = CharT(0);
        h->m_usedSize = len + 1;
    }

    /// Ordinal comparison of the characters (as unsigned values for char), shorter text first.
    int compare(const CharT *text, size_t count) const
    {
        const size_t len = length();
        const int r = Traits::compare(c_str(), text, std::min(len, count));
        if (r != 0)
            return r;
        return len < count ? -1 : (len > count ? 1 : 0);
    }

    int compare(const CharT *text) const
    {
        return text == nullptr ? (isEmpty() ? 0 : 1) : compare(text, Traits::length(text));
    }

    int compare(const PvStringT &other) const { return compare(other.c_str(), other.length()); }

    friend bool operator==(const PvStringT &a, const PvStringT &b) { return a.compare(b) == 0; }

    friend bool operator!=(const PvStringT &a, const PvStringT &b) { return a.compare(b) != 0; }

    friend bool operator<(const PvStringT &a, const PvStringT &b) { return a.compare(b) < 0; }

    friend bool operator==(const PvStringT &a, const CharT *b) { return a.compare(b) == 0; }

    friend bool operator!=(const PvStringT &a, const CharT *b) { return a.compare(b) != 0; }
};

// The empty text lives in the base library alone, like the empty header it goes with.
template <> PVOSBASE_EXPORT const char PvStringT<char, PvStrHeaderA>::kEmptyStr[1];

/// The base layer's 8-bit string: copy-on-write bytes plus the Windows code page they are in.
/// Copies share one block until one of them writes.
class PVOSBASE_EXPORT PvStringA : public PvStringT<char, PvStrHeaderA>
{
public:
    /// The shared empty string (code page 0).
    PvStringA() = default;

    /// A private copy of text (null reads as empty) in the process's ANSI code page (GetACP).
    /// On exhausted memory the string stays the shared empty string.
    PvStringA(const char *text);

    /// A private copy of count bytes of text, terminated, in the process's ANSI code page.
    PvStringA(const char *text, size_t count);

    /// Wide text as UTF-8, whatever the process locale; a value that is no Unicode character (a
    /// surrogate, or above U+10FFFF) becomes U+FFFD. Code page as above.
    explicit PvStringA(const wchar_t *text);

    /// The text as wide characters, decoded as UTF-8 whatever the process locale; a byte that
    /// starts no well-formed sequence gives the character of the same value. Ends at a NUL.
    std::wstring toWideString() const;

    using PvStringT<char, PvStrHeaderA>::operator=;
};
