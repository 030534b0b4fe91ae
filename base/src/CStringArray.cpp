// Growable array of wide strings.
#include "CStringArray.h"

#include "PvAssert.h"
#include "PvHeap.h"

#include <cstdint>
#include <new>
#include <utility>

namespace {
using Str = CStdStr<wchar_t>;

Str *allocateSlots(std::int64_t n)
{
    if (n <= 0 || static_cast<std::uint64_t>(n) > SIZE_MAX / sizeof(Str))
        throw std::bad_alloc();
    void *p = _pvAllocate(static_cast<std::size_t>(n) * sizeof(Str));
    if (!p)
        throw std::bad_alloc();
    return static_cast<Str *>(p);
}

void constructEmpty(Str *first, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i)
        new (first + i) Str();
}

void destroy(Str *first, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i)
        first[i].~Str();
}

// The string is one pointer, so moving it into new storage is as cheap as the byte copy the
// array was designed around, and it stays correct whatever the string holds.
void relocate(Str *to, Str *from, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) {
        new (to + i) Str(std::move(from[i]));
        from[i].~Str();
    }
}
} // namespace

CStringArray::CStringArray() = default;

CStringArray::~CStringArray()
{
    RemoveAll();
}

void CStringArray::SetSize(std::int64_t newSize, std::int64_t growBy)
{
    PV_ASSERT(newSize >= 0 && "negative array size");
    if (newSize < 0)
        return;
    if (growBy >= 0)
        m_nGrowBy = growBy;

    if (newSize == 0) {
        destroy(m_pData, m_nSize);
        _pvFree(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (!m_pData) {
        m_pData = allocateSlots(newSize);
        constructEmpty(m_pData, newSize);
        m_nSize = m_nMaxSize = newSize;
        return;
    }
    if (newSize <= m_nMaxSize) {
        if (newSize > m_nSize)
            constructEmpty(m_pData + m_nSize, newSize - m_nSize);
        else
            destroy(m_pData + newSize, m_nSize - newSize);
        m_nSize = newSize;
        return;
    }

    std::int64_t increment = m_nGrowBy;
    if (increment == 0) {
        // Small arrays grow by a few slots, large ones by at most 1024 at a time.
        if (m_nSize < 32)
            increment = 4;
        else if (m_nSize < 8200)
            increment = m_nSize / 8;
        else
            increment = 1024;
    }
    std::int64_t newMax = m_nMaxSize + increment;
    if (newMax < newSize)
        newMax = newSize;
    Str *data = allocateSlots(newMax);
    relocate(data, m_pData, m_nSize);
    constructEmpty(data + m_nSize, newSize - m_nSize);
    _pvFree(m_pData);
    m_pData = data;
    m_nSize = newSize;
    m_nMaxSize = newMax;
}

void CStringArray::SetAt(std::int64_t i, const Str &text)
{
    PV_ASSERT(i >= 0 && i < m_nSize && "index out of range");
    if (i < 0 || i >= m_nSize)
        return;
    m_pData[i] = text;
}

void CStringArray::SetAt(std::int64_t i, const wchar_t *text)
{
    SetAt(i, Str(text));
}

void CStringArray::SetAtGrow(std::int64_t i, const Str &text)
{
    PV_ASSERT(i >= 0 && "negative index");
    if (i < 0)
        return;
    if (i >= m_nSize) {
        Str copy(text); // text may be an element that the growth moves
        SetSize(i + 1);
        m_pData[i] = std::move(copy);
        return;
    }
    m_pData[i] = text;
}

void CStringArray::SetAtGrow(std::int64_t i, const wchar_t *text)
{
    SetAtGrow(i, Str(text));
}

std::int64_t CStringArray::Add(const Str &text)
{
    std::int64_t index = m_nSize;
    SetAtGrow(index, text);
    return index;
}

std::int64_t CStringArray::Add(const wchar_t *text)
{
    return Add(Str(text));
}

std::int64_t CStringArray::Append(const CStringArray &other)
{
    std::int64_t oldSize = m_nSize;
    std::int64_t n = other.m_nSize;
    if (n == 0)
        return oldSize;
    SetSize(oldSize + n);
    // Indexes, not pointers: other may be this array, whose storage SetSize may have moved.
    for (std::int64_t i = 0; i < n; ++i)
        m_pData[oldSize + i] = other.m_pData[i];
    return oldSize;
}

void CStringArray::Copy(const CStringArray &other)
{
    if (&other == this)
        return;
    SetSize(other.m_nSize);
    for (std::int64_t i = 0; i < m_nSize; ++i)
        m_pData[i] = other.m_pData[i];
}

void CStringArray::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    Str *data = nullptr;
    if (m_nSize > 0) {
        data = allocateSlots(m_nSize);
        relocate(data, m_pData, m_nSize);
    }
    _pvFree(m_pData);
    m_pData = data;
    m_nMaxSize = m_nSize;
}

void CStringArray::InsertEmpty(std::int64_t i, std::int64_t count)
{
    if (i >= m_nSize) {
        SetSize(i + count);
        return;
    }
    std::int64_t oldSize = m_nSize;
    SetSize(oldSize + count);
    for (std::int64_t k = oldSize - 1; k >= i; --k)
        m_pData[k + count] = std::move(m_pData[k]);
    for (std::int64_t k = i; k < i + count; ++k)
        m_pData[k].Empty();
}

void CStringArray::InsertAt(std::int64_t i, const Str &text, std::int64_t count)
{
    PV_ASSERT(i >= 0 && count >= 0 && "index or count out of range");
    if (i < 0 || count <= 0)
        return;
    Str copy(text);
    InsertEmpty(i, count);
    for (std::int64_t k = i; k < i + count; ++k)
        m_pData[k] = copy;
}

void CStringArray::InsertAt(std::int64_t i, const wchar_t *text, std::int64_t count)
{
    InsertAt(i, Str(text), count);
}

void CStringArray::InsertAt(std::int64_t i, const CStringArray *other)
{
    PV_ASSERT(i >= 0 && "negative index");
    if (!other || other->m_nSize == 0 || i < 0)
        return;
    if (other == this) {
        CStringArray copy;
        copy.Copy(*this);
        InsertAt(i, &copy);
        return;
    }
    std::int64_t n = other->m_nSize;
    InsertEmpty(i, n);
    for (std::int64_t k = 0; k < n; ++k)
        m_pData[i + k] = other->m_pData[k];
}

void CStringArray::RemoveAt(std::int64_t i, std::int64_t count)
{
    PV_ASSERT(i >= 0 && count >= 0 && i + count <= m_nSize && "range out of the array");
    if (i < 0 || count < 0 || count > m_nSize - i)
        return;
    for (std::int64_t k = i + count; k < m_nSize; ++k)
        m_pData[k - count] = std::move(m_pData[k]);
    destroy(m_pData + m_nSize - count, count);
    m_nSize -= count;
}

void CStringArray::RemoveAll()
{
    SetSize(0);
}
