// Hash map from wide strings to pointers.
#pragma once

#include "PvOsBaseExport.h"

#include <cstdint>

#include "CStdStr.h"
#include "CStringList.h"

/// Keys compare exactly and hold at most kMaxKeyLength characters. A longer key is never
/// stored: lookups of it fail, SetAt ignores it and operator[] hands out a scratch value that
/// belongs to no key. Associations come from blocks that stay allocated until the map is empty.
class PVOSBASE_EXPORT CMapStringToPtr
{
public:
    static constexpr int kMaxKeyLength = 511;

    struct CAssoc
    {
        CAssoc *pNext;
        std::uint32_t nHashValue; ///< the bucket index
        wchar_t key[kMaxKeyLength + 1];
        void *value;
    };

    explicit CMapStringToPtr(std::int64_t blockSize = 10);
    ~CMapStringToPtr();
    CMapStringToPtr(const CMapStringToPtr &) = delete;
    CMapStringToPtr &operator=(const CMapStringToPtr &) = delete;

    std::int64_t GetCount() const { return m_nCount; }

    std::int64_t GetSize() const { return m_nCount; }

    bool IsEmpty() const { return m_nCount == 0; }

    std::uint32_t GetHashTableSize() const { return m_nHashTableSize; }

    bool Lookup(const wchar_t *key, void *&value) const;
    /// A pointer to the stored key, valid while the key stays in the map.
    bool LookupKey(const wchar_t *key, const wchar_t *&storedKey) const;
    /// The key's association or null; bucket receives the key's bucket index.
    CAssoc *GetAssocAt(const wchar_t *key, std::uint32_t &bucket, std::uint32_t &hash) const;
    /// Adds the key with a null value when absent.
    void *&operator[](const wchar_t *key);
    void SetAt(const wchar_t *key, void *value);
    bool RemoveKey(const wchar_t *key);
    void RemoveAll();
    /// Meant for an empty map: frees the table and sets its size (0 counts as 1).
    void InitHashTable(std::uint32_t size, bool allocNow = true);

    /// The position before the first association, or null for an empty map.
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION &pos, CStdStr<wchar_t> &key, void *&value) const;

    /// h = h * 33 + c over the key's characters, in 32-bit unsigned arithmetic.
    static std::uint32_t HashKey(const wchar_t *key);

    /// Whether the map holds any association block.
    bool hasBlocks() const { return m_pBlocks != nullptr; }

protected:
    CAssoc *NewAssoc();
    void FreeAssoc(CAssoc *assoc);

private:
    CAssoc **m_pHashTable = nullptr;
    std::uint32_t m_nHashTableSize = 17;
    std::int64_t m_nCount = 0;
    CAssoc *m_pFreeList = nullptr;
    struct CPlex *m_pBlocks = nullptr;
    std::int64_t m_nBlockSize;
    void *m_scratchValue = nullptr; // handed out by operator[] for keys too long to store
};
