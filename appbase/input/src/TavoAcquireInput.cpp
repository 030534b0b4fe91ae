// The input requester's settings of one request.

#include "TavoAcquireInput.h"

#include "TavoRtCodes.h"

#include <cwctype>
#include <string>

namespace {

TavoAcquireInput::Maker g_acquireInputMaker = nullptr;

bool acquireSameKeyword(const std::wstring &a, const wchar_t *b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != L'\0'; ++i) {
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    }
    return i == a.size() && b[i] == L'\0';
}

// The place of keyword among the blank-separated words of names, or -1.
int acquireKeywordIndex(const std::wstring &names, const wchar_t *keyword)
{
    int index = 0;
    std::size_t at = 0;
    while (at < names.size()) {
        const std::size_t start = names.find_first_not_of(L' ', at);
        if (start == std::wstring::npos)
            break;
        std::size_t end = names.find(L' ', start);
        if (end == std::wstring::npos)
            end = names.size();
        if (acquireSameKeyword(names.substr(start, end - start), keyword))
            return index;
        ++index;
        at = end;
    }
    return -1;
}

} // namespace

TavoAcquireInput::~TavoAcquireInput() = default;

TavoAcquireInput *TavoAcquireInput::create()
{
    TavoAcquireInput *input = g_acquireInputMaker ? g_acquireInputMaker() : nullptr;
    return input ? input : new TavoAcquireInput;
}

TavoAcquireInput::Maker TavoAcquireInput::setMaker(Maker maker)
{
    const Maker former = g_acquireInputMaker;
    g_acquireInputMaker = maker;
    return former;
}

void TavoAcquireInput::resetContext()
{
    m_ctxFlags = 0;
    m_keywords.clear();
}

void TavoAcquireInput::onCtxFlagChange(unsigned) {}

void TavoAcquireInput::setKeywordList(const wchar_t *keywords)
{
    m_keywords = keywords ? keywords : L"";
}

void TavoAcquireInput::prompt(const wchar_t *) {}

void TavoAcquireInput::setPrompt(const wchar_t *text)
{
    m_prompt = text ? text : L"";
}

int TavoAcquireInput::getDistance(double &)
{
    return RTERROR;
}

int TavoAcquireInput::getAngle(double &)
{
    return RTERROR;
}

int TavoAcquireInput::getKeywordAfterInput(wchar_t *, int)
{
    return RTERROR;
}

int TavoAcquireInput::getChosenIdxFromGivenKeywordList(const wchar_t *keyword, const wchar_t *list)
{
    if (!keyword || keyword[0] == L'\0' || !list || list[0] == L'\0')
        return -1;
    const std::wstring all(list);
    const std::size_t global = all.find(L'_');
    const int local = acquireKeywordIndex(all.substr(0, global), keyword);
    if (local >= 0 || global == std::wstring::npos)
        return local;
    return acquireKeywordIndex(all.substr(global + 1), keyword);
}

int TavoAcquireInput::getKeywordFromInput(wchar_t *, int)
{
    return RTERROR;
}

int TavoAcquireInput::getColor(KtCmColor &, unsigned short)
{
    return RTERROR;
}

bool TavoAcquireInput::wasNullInput() const
{
    return false;
}

bool TavoAcquireInput::wasCanceled() const
{
    return false;
}
