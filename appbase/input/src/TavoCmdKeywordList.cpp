// The keyword list of an input request and the matching of typed text against it.

#include "TavoCmdKeywordList.h"

bool TavoCmdKeywordList::InitKeyWordList(const wchar_t *)
{
    return false;
}

bool TavoCmdKeywordList::CheckKeyWordList(const wchar_t *)
{
    return true;
}

bool TavoCmdKeywordList::SetKeyWordList(const wchar_t *)
{
    return false;
}

void TavoCmdKeywordList::GetKeyWordList(wchar_t *, KwListType, int) const {}

const wchar_t *TavoCmdKeywordList::GetKeyWordList(KwListType) const
{
    return nullptr;
}

int TavoCmdKeywordList::GetKeyWordIndex(const wchar_t *, TavoAcquireInput *) const
{
    return -1;
}

int TavoCmdKeywordList::GetUpperKwIndex(const wchar_t *, const wchar_t *)
{
    return -1;
}

void TavoCmdKeywordList::GetStrFromIndex(const wchar_t *, int, wchar_t *, int) {}

void TavoCmdKeywordList::GetKeyWordFromIndex(wchar_t *, int, KwListType, int) const {}

void TavoCmdKeywordList::GetKeyWordFromIndex(wchar_t *, int, const wchar_t *, int) const {}

int TavoCmdKeywordList::CompareStrNoCase(const wchar_t *, const wchar_t *, int)
{
    return -1;
}

wchar_t *TavoCmdKeywordList::StrnCopy(wchar_t *, const wchar_t *, int)
{
    return nullptr;
}

bool isUpper(const wchar_t *)
{
    return false;
}

bool IsAllUpper(wchar_t, wchar_t)
{
    return false;
}

bool HasUpperAndLower(wchar_t, wchar_t)
{
    return false;
}
