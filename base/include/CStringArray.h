// Growable array of wide strings.
#pragma once

#include "PvOsBaseExport.h"

#include <cstdint>

#include "CStdStr.h"

/// Indexes are not checked. Growth without a set grow-by adds 4 elements below size 32,
/// size / 8 up to 8199 and 1024 from 8200 on.
class PVOSBASE_EXPORT CStringArray
{
public:
    CStringArray();
    ~CStringArray();
    CStringArray(const CStringArray &) = delete;
    CStringArray &operator=(const CStringArray &) = delete;

    std::int64_t GetSize() const { return m_nSize; }

    std::int64_t GetCount() const { return m_nSize; }

    bool IsEmpty() const { return m_nSize == 0; }

    std::int64_t GetUpperBound() const { return m_nSize - 1; }

    /// The number of element slots allocated.
    std::int64_t GetAllocSize() const { return m_nMaxSize; }

    const CStdStr<wchar_t> &GetAt(std::int64_t i) const { return m_pData[i]; }

    CStdStr<wchar_t> &ElementAt(std::int64_t i) { return m_pData[i]; }

    const CStdStr<wchar_t> &operator[](std::int64_t i) const { return m_pData[i]; }

    CStdStr<wchar_t> &operator[](std::int64_t i) { return m_pData[i]; }

    const CStdStr<wchar_t> *GetData() const { return m_pData; }

    void SetAt(std::int64_t i, const CStdStr<wchar_t> &text);
    void SetAt(std::int64_t i, const wchar_t *text);
    void SetAtGrow(std::int64_t i, const CStdStr<wchar_t> &text);
    void SetAtGrow(std::int64_t i, const wchar_t *text);
    /// Returns the new element's index.
    std::int64_t Add(const CStdStr<wchar_t> &text);
    std::int64_t Add(const wchar_t *text);
    /// A growBy of 0 or more replaces the stored one (0: computed growth).
    void SetSize(std::int64_t newSize, std::int64_t growBy = -1);
    /// Appends copies of other's elements; returns the old size.
    std::int64_t Append(const CStringArray &other);
    void Copy(const CStringArray &other);
    void FreeExtra();
    void InsertAt(std::int64_t i, const CStdStr<wchar_t> &text, std::int64_t count = 1);
    void InsertAt(std::int64_t i, const wchar_t *text, std::int64_t count = 1);
    void InsertAt(std::int64_t i, const CStringArray *other);
    void RemoveAt(std::int64_t i, std::int64_t count = 1);
    void RemoveAll();

private:
    void InsertEmpty(std::int64_t i, std::int64_t count);

    CStdStr<wchar_t> *m_pData = nullptr;
    std::int64_t m_nSize = 0;
    std::int64_t m_nMaxSize = 0;
    std::int64_t m_nGrowBy = 0;
};
