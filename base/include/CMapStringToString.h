// Map from wide strings to wide strings; on this platform every member is a stub.
#pragma once

#include "PvOsBaseExport.h"

#include <cstdint>

#include "CStdStr.h"
#include "CStringList.h"

/// Stores nothing: IsEmpty answers false, lookups find nothing, RemoveKey answers true and
/// operator[] returns an empty scratch string that is not stored. Callers must accept this.
class PVOSBASE_EXPORT CMapStringToString
{
public:
    struct CPair
    {
        CStdStr<wchar_t> key;
        CStdStr<wchar_t> value;
    };
    struct CAssoc;

    explicit CMapStringToString(std::int64_t blockSize = 10);
    ~CMapStringToString();
    CMapStringToString(const CMapStringToString &) = delete;
    CMapStringToString &operator=(const CMapStringToString &) = delete;

    std::int64_t GetCount() const;
    std::int64_t GetSize() const;
    bool IsEmpty() const;
    bool Lookup(const wchar_t *key, CStdStr<wchar_t> &value) const;
    bool LookupKey(const wchar_t *key, const wchar_t *&storedKey) const;
    const CPair *PLookup(const wchar_t *key) const;
    CPair *PLookup(const wchar_t *key);
    CStdStr<wchar_t> &operator[](const wchar_t *key);
    void SetAt(const wchar_t *key, const wchar_t *value);
    bool RemoveKey(const wchar_t *key);
    void RemoveAll();
    POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION &pos, CStdStr<wchar_t> &key, CStdStr<wchar_t> &value) const;
    const CPair *PGetFirstAssoc() const;
    CPair *PGetFirstAssoc();
    const CPair *PGetNextAssoc(const CPair *pair) const;
    CPair *PGetNextAssoc(const CPair *pair);
    std::uint32_t GetHashTableSize() const;
    void InitHashTable(std::uint32_t size, bool allocNow = true);
    std::uint32_t HashKey(const wchar_t *key) const;

protected:
    CAssoc *NewAssoc();
    void FreeAssoc(CAssoc *assoc);
    CAssoc *GetAssocAt(const wchar_t *key, std::uint32_t &bucket, std::uint32_t &hash) const;

private:
    CStdStr<wchar_t> m_scratch;
};
