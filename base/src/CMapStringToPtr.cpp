// Hash map from wide strings to pointers.
#include "CMapStringToPtr.h"

#include "PvAssert.h"
#include "PvHeap.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "CPlex.h"

namespace {
// The position before the first association.
const POSITION kBeforeStart = reinterpret_cast<POSITION>(~std::uintptr_t(0));

inline const wchar_t *orEmpty(const wchar_t *key)
{
    return key ? key : L"";
}

// A key is stored in a fixed array; a longer one must never be copied into it.
inline bool fitsKeyBuffer(const wchar_t *key)
{
    return std::wcslen(key) <= static_cast<std::size_t>(CMapStringToPtr::kMaxKeyLength);
}
} // namespace

CMapStringToPtr::CMapStringToPtr(std::int64_t blockSize)
    : m_nBlockSize(blockSize > 0 ? blockSize : 10)
{
    PV_ASSERT(blockSize > 0 && "block size must be positive");
}

CMapStringToPtr::~CMapStringToPtr()
{
    RemoveAll();
}

std::uint32_t CMapStringToPtr::HashKey(const wchar_t *key)
{
    std::uint32_t h = 0;
    for (const wchar_t *p = orEmpty(key); *p; ++p)
        h = h * 33u + static_cast<std::uint32_t>(*p);
    return h;
}

void CMapStringToPtr::InitHashTable(std::uint32_t size, bool allocNow)
{
    // Dropping the table of a filled map would lose its associations.
    PV_ASSERT(m_nCount == 0 && "InitHashTable on a filled map");
    if (m_nCount != 0)
        return;
    _pvFree(m_pHashTable);
    m_pHashTable = nullptr;
    m_nHashTableSize = size ? size : 1;
    if (allocNow) {
        std::size_t bytes = sizeof(CAssoc *) * m_nHashTableSize;
        m_pHashTable = static_cast<CAssoc **>(_pvAllocate(bytes));
        if (!m_pHashTable)
            throw std::bad_alloc();
        std::memset(m_pHashTable, 0, bytes);
    }
}

void CMapStringToPtr::RemoveAll()
{
    _pvFree(m_pHashTable);
    m_pHashTable = nullptr;
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

CMapStringToPtr::CAssoc *CMapStringToPtr::NewAssoc()
{
    if (!m_pFreeList) {
        CPlex *block =
                CPlex::Create(m_pBlocks, static_cast<std::size_t>(m_nBlockSize), sizeof(CAssoc));
        if (!block)
            throw std::bad_alloc();
        CAssoc *assoc = static_cast<CAssoc *>(block->data()) + (m_nBlockSize - 1);
        for (std::int64_t i = m_nBlockSize - 1; i >= 0; --i, --assoc) {
            assoc->pNext = m_pFreeList;
            m_pFreeList = assoc;
        }
    }
    CAssoc *assoc = m_pFreeList;
    m_pFreeList = m_pFreeList->pNext;
    ++m_nCount;
    assoc->pNext = nullptr;
    assoc->nHashValue = 0;
    assoc->key[0] = L'\0';
    assoc->value = nullptr;
    return assoc;
}

void CMapStringToPtr::FreeAssoc(CAssoc *assoc)
{
    assoc->pNext = m_pFreeList;
    m_pFreeList = assoc;
    --m_nCount;
    if (m_nCount == 0)
        RemoveAll();
}

CMapStringToPtr::CAssoc *CMapStringToPtr::GetAssocAt(const wchar_t *key, std::uint32_t &bucket,
                                                     std::uint32_t &hash) const
{
    key = orEmpty(key);
    hash = HashKey(key);
    bucket = hash % m_nHashTableSize;
    if (!m_pHashTable)
        return nullptr;
    for (CAssoc *assoc = m_pHashTable[bucket]; assoc; assoc = assoc->pNext) {
        if (std::wcscmp(assoc->key, key) == 0)
            return assoc;
    }
    return nullptr;
}

bool CMapStringToPtr::Lookup(const wchar_t *key, void *&value) const
{
    std::uint32_t bucket, hash;
    CAssoc *assoc = GetAssocAt(key, bucket, hash);
    if (!assoc)
        return false;
    value = assoc->value;
    return true;
}

bool CMapStringToPtr::LookupKey(const wchar_t *key, const wchar_t *&storedKey) const
{
    std::uint32_t bucket, hash;
    CAssoc *assoc = GetAssocAt(key, bucket, hash);
    if (!assoc)
        return false;
    storedKey = assoc->key;
    return true;
}

void *&CMapStringToPtr::operator[](const wchar_t *key)
{
    key = orEmpty(key);
    if (!fitsKeyBuffer(key)) {
        PV_ASSERT(!"map key longer than 511 characters");
        m_scratchValue = nullptr;
        return m_scratchValue;
    }
    std::uint32_t bucket, hash;
    CAssoc *assoc = GetAssocAt(key, bucket, hash);
    if (assoc)
        return assoc->value;
    if (!m_pHashTable)
        InitHashTable(m_nHashTableSize, true);
    assoc = NewAssoc();
    assoc->nHashValue = bucket;
    std::wcscpy(assoc->key, key);
    assoc->pNext = m_pHashTable[bucket];
    m_pHashTable[bucket] = assoc;
    return assoc->value;
}

void CMapStringToPtr::SetAt(const wchar_t *key, void *value)
{
    (*this)[key] = value;
}

bool CMapStringToPtr::RemoveKey(const wchar_t *key)
{
    if (!m_pHashTable)
        return false;
    key = orEmpty(key);
    CAssoc **link = &m_pHashTable[HashKey(key) % m_nHashTableSize];
    for (CAssoc *assoc = *link; assoc; link = &assoc->pNext, assoc = assoc->pNext) {
        if (std::wcscmp(assoc->key, key) == 0) {
            *link = assoc->pNext;
            FreeAssoc(assoc);
            return true;
        }
    }
    return false;
}

POSITION CMapStringToPtr::GetStartPosition() const
{
    return m_nCount == 0 ? nullptr : kBeforeStart;
}

void CMapStringToPtr::GetNextAssoc(POSITION &pos, CStdStr<wchar_t> &key, void *&value) const
{
    PV_ASSERT(pos && m_pHashTable && "GetNextAssoc past the end");
    if (!pos || !m_pHashTable) {
        pos = nullptr;
        return;
    }
    CAssoc *assoc = reinterpret_cast<CAssoc *>(pos);
    if (pos == kBeforeStart) {
        assoc = nullptr;
        for (std::uint32_t b = 0; b < m_nHashTableSize && !assoc; ++b)
            assoc = m_pHashTable[b];
        if (!assoc) {
            pos = nullptr;
            return;
        }
    }
    key = assoc->key;
    value = assoc->value;

    CAssoc *next = assoc->pNext;
    for (std::uint32_t b = assoc->nHashValue + 1; !next && b < m_nHashTableSize; ++b)
        next = m_pHashTable[b];
    pos = reinterpret_cast<POSITION>(next);
}
