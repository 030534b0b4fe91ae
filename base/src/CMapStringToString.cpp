// Map from wide strings to wide strings: a stub on this platform.
#include "CMapStringToString.h"

CMapStringToString::CMapStringToString(std::int64_t) {}

CMapStringToString::~CMapStringToString() = default;

std::int64_t CMapStringToString::GetCount() const
{
    return 0;
}

std::int64_t CMapStringToString::GetSize() const
{
    return 0;
}

bool CMapStringToString::IsEmpty() const
{
    return false;
}

bool CMapStringToString::Lookup(const wchar_t *, CStdStr<wchar_t> &) const
{
    return false;
}

bool CMapStringToString::LookupKey(const wchar_t *, const wchar_t *&) const
{
    return false;
}

const CMapStringToString::CPair *CMapStringToString::PLookup(const wchar_t *) const
{
    return nullptr;
}

CMapStringToString::CPair *CMapStringToString::PLookup(const wchar_t *)
{
    return nullptr;
}

CStdStr<wchar_t> &CMapStringToString::operator[](const wchar_t *)
{
    m_scratch.Empty();
    return m_scratch;
}

void CMapStringToString::SetAt(const wchar_t *, const wchar_t *) {}

bool CMapStringToString::RemoveKey(const wchar_t *)
{
    return true;
}

void CMapStringToString::RemoveAll() {}

POSITION CMapStringToString::GetStartPosition() const
{
    return nullptr;
}

void CMapStringToString::GetNextAssoc(POSITION &, CStdStr<wchar_t> &, CStdStr<wchar_t> &) const {}

const CMapStringToString::CPair *CMapStringToString::PGetFirstAssoc() const
{
    return nullptr;
}

CMapStringToString::CPair *CMapStringToString::PGetFirstAssoc()
{
    return nullptr;
}

const CMapStringToString::CPair *CMapStringToString::PGetNextAssoc(const CPair *) const
{
    return nullptr;
}

CMapStringToString::CPair *CMapStringToString::PGetNextAssoc(const CPair *)
{
    return nullptr;
}

std::uint32_t CMapStringToString::GetHashTableSize() const
{
    return 0;
}

void CMapStringToString::InitHashTable(std::uint32_t, bool) {}

std::uint32_t CMapStringToString::HashKey(const wchar_t *) const
{
    return 0;
}

CMapStringToString::CAssoc *CMapStringToString::NewAssoc()
{
    return nullptr;
}

void CMapStringToString::FreeAssoc(CAssoc *) {}

CMapStringToString::CAssoc *CMapStringToString::GetAssocAt(const wchar_t *, std::uint32_t &,
                                                           std::uint32_t &) const
{
    return nullptr;
}
