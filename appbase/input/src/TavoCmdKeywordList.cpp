// The keyword list of an input request and the matching of typed text against it.

#include "TavoCmdKeywordList.h"

#include "PvMorvaResource.h"
#include "TavoAcquireInput.h"
#include "TavoPromptStatus.h"

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

namespace {

bool kwIsLower(wchar_t c)
{
    return std::iswlower(static_cast<wint_t>(c)) != 0;
}

bool kwIsUpperCase(wchar_t c)
{
    return std::iswupper(static_cast<wint_t>(c)) != 0;
}

bool kwIsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

wchar_t kwLower(wchar_t c)
{
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// Letters of any script count: the local keywords are translated.
bool kwIsLetter(wchar_t c)
{
    if (std::iswalpha(static_cast<wint_t>(c)))
        return true;
    return c >= 0xC0 && c != 0xD7 && c != 0xF7 && !std::iswspace(static_cast<wint_t>(c))
           && !std::iswpunct(static_cast<wint_t>(c));
}

bool kwIsValidChar(wchar_t c)
{
    return kwIsLetter(c) || kwIsDigit(c) || c == L' ' || c == L'$' || c == L',' || c == L'-'
           || c == L'?' || c == L'_';
}

// A lower-case letter or "-": what a lead-in and the tail of a keyword are made of.
bool kwIsLowerOrDash(wchar_t c)
{
    return kwIsLower(c) || c == L'-';
}

std::size_t kwLength(const wchar_t *text, std::size_t limit)
{
    std::size_t n = 0;
    while (n < limit && text[n] != L'\0')
        ++n;
    return n;
}

// Copies text into out, cut to outSize - 1 characters and terminated.
void kwCopyOut(wchar_t *out, int outSize, const std::wstring &text)
{
    if (!out || outSize < 1)
        return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(outSize - 1));
    text.copy(out, n);
    out[n] = L'\0';
}

// Whether the first n characters of a and b are equal ignoring case, each string ending at its
// terminator (so a shorter string equals only where the other ends there as well).
bool kwEqualNoCase(const std::wstring &a, const std::wstring &b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t ca = i < a.size() ? kwLower(a[i]) : L'\0';
        const wchar_t cb = i < b.size() ? kwLower(b[i]) : L'\0';
        if (ca != cb)
            return false;
        if (ca == L'\0')
            return true;
    }
    return true;
}

bool kwStartsWithNoCase(const std::wstring &text, const std::wstring &prefix)
{
    return prefix.size() <= text.size()
           && kwEqualNoCase(text.substr(0, prefix.size()), prefix, prefix.size());
}

// The space-separated tokens of list.
std::vector<std::wstring> kwTokens(const wchar_t *list)
{
    std::vector<std::wstring> tokens;
    const wchar_t *cursor = list;
    while (cursor && *cursor) {
        while (*cursor == L' ')
            ++cursor;
        const wchar_t *start = cursor;
        while (*cursor && *cursor != L' ')
            ++cursor;
        if (cursor != start)
            tokens.emplace_back(start, cursor);
    }
    return tokens;
}

// One keyword of a list taken apart: the text from its first capital, digit or other character
// that cannot start a lead-in (main), the lower-case letters and "-" before it (leadIn), the
// text after a comma (second), and the length of its abbreviation (count).
struct KwAnalysis
{
    std::wstring main;
    std::wstring leadIn;
    std::wstring second;
    std::size_t count = 0;
    bool comma = false;
};

// The longest keyword text matched: further characters of a keyword are dropped.
constexpr std::size_t kKwMainLength = 130;

void kwAppendMain(std::wstring &main, wchar_t c)
{
    if (main.size() < kKwMainLength)
        main += c;
}

// Analyses the keyword at cursor and moves cursor past it. False when the list holds no further
// keyword.
bool kwAnalyse(const wchar_t *&cursor, KwAnalysis &out)
{
    out = KwAnalysis();
    while (*cursor == L' ')
        ++cursor;
    if (*cursor == L'\0')
        return false;
    for (; *cursor != L'\0'; ++cursor) {
        const wchar_t c = *cursor;
        if (c == L' ') {
            if (!out.main.empty() || !out.leadIn.empty()) {
                ++cursor;
                break;
            }
            continue;
        }
        if (c == L',') {
            out.comma = true;
            out.count = 0;
            continue;
        }
        if (out.comma) {
            out.second += c;
            ++out.count;
            continue;
        }
        if (kwIsLowerOrDash(c) && out.count == 0) {
            const wchar_t first = out.main.empty() ? L'\0' : out.main[0];
            if (kwIsUpperCase(first) || kwIsDigit(first)) {
                out.count = out.main.size();
                kwAppendMain(out.main, c);
            } else if (first == L'$') {
                kwAppendMain(out.main, c);
            } else {
                out.leadIn += c;
            }
            continue;
        }
        kwAppendMain(out.main, c);
    }
    return true;
}

// Matches input against one list as its keywords say; the answer, or -1 with the candidates
// (keywords input starts) appended to candidates.
int kwMatchList(const wchar_t *list, const std::wstring &input, std::wstring &candidates,
                int &candidateCount)
{
    const std::vector<std::wstring> tokens = kwTokens(list);
    const wchar_t *cursor = list;
    KwAnalysis kw;
    for (int n = 0; kwAnalyse(cursor, kw); ++n) {
        if (kw.count == 0)
            kw.count = kw.main.size();
        if (kw.comma && !kw.main.empty() && !kw.second.empty()
            && kwLower(kw.main[0]) != kwLower(kw.second[0])) {
            const std::size_t at = kw.main.find(kw.second);
            if (at != std::wstring::npos) {
                kw.leadIn = kw.main.substr(0, at);
                kw.main.erase(0, at);
            } else {
                if (input.size() == kw.second.size()
                    && kwEqualNoCase(input, kw.second, input.size()))
                    return n;
                kw.leadIn = kw.main;
                kw.main.clear();
            }
        }
        const std::size_t m = std::max(kw.count, input.size());
        if (kwEqualNoCase(input, kw.main, m) && (input.empty() || input[0] != L'$'))
            return n;
        if (!kw.leadIn.empty()) {
            const std::wstring whole = kw.leadIn + kw.main;
            bool listed = false;
            for (const std::wstring &token : tokens)
                listed = listed || kwStartsWithNoCase(token, whole);
            if (listed
                && kwEqualNoCase(input, whole, std::max(kw.leadIn.size() + kw.count, input.size())))
                return n;
        }
        if (kwStartsWithNoCase(kw.main, input)) {
            if (!candidates.empty())
                candidates += pvGetMorvaResourceString(2505).kwszPtr();
            candidates += kw.main;
            ++candidateCount;
        }
    }
    return -1;
}

} // namespace

bool TavoCmdKeywordList::CheckKeyWordList(const wchar_t *text)
{
    if (!text)
        return true;
    if (!*text)
        return false;
    for (const wchar_t *c = text; *c; ++c)
        if (!kwIsValidChar(*c))
            return false;
    return true;
}

bool TavoCmdKeywordList::InitKeyWordList(const wchar_t *text)
{
    if (!text)
        return SetKeyWordList(nullptr);
    if (!*text || !CheckKeyWordList(text))
        return false;
    return SetKeyWordList(text);
}

bool TavoCmdKeywordList::SetKeyWordList(const wchar_t *text)
{
    m_full[0] = m_local[0] = m_global[0] = L'\0';
    if (!text)
        return true;
    const std::size_t length = kwLength(text, kFullSize + 1);
    if (length >= kFullSize + 1)
        return false;
    const wchar_t *underscore = std::wcschr(text, L'_');
    bool fits = true;
    if (!underscore) {
        fits = length < kPartSize + 1;
    } else if (underscore == text) {
        fits = length < kPartSize + 1;
    } else {
        const std::size_t localLength = static_cast<std::size_t>(underscore - text);
        fits = localLength >= 1 && localLength <= kPartSize - 1
               && length - localLength - 1 <= kPartSize - 1;
    }
    if (!fits)
        return false;
    kwCopyOut(m_full, kFullSize + 1, std::wstring(text, length));
    if (!underscore) {
        kwCopyOut(m_local, kPartSize + 1, std::wstring(text, length));
    } else {
        const std::size_t localLength = static_cast<std::size_t>(underscore - text);
        kwCopyOut(m_local, kPartSize + 1, std::wstring(text, localLength));
        kwCopyOut(m_global, kPartSize + 1, std::wstring(underscore + 1));
    }
    return true;
}

void TavoCmdKeywordList::GetKeyWordList(wchar_t *out, KwListType type, int outSize) const
{
    if (const wchar_t *list = GetKeyWordList(type))
        kwCopyOut(out, outSize, list);
}

const wchar_t *TavoCmdKeywordList::GetKeyWordList(KwListType type) const
{
    switch (type) {
    case kKwListLocal:
        return m_local;
    case kKwListGlobal:
        return m_global;
    case kKwListFull:
        return m_full;
    }
    return nullptr;
}

int TavoCmdKeywordList::GetKeyWordIndex(const wchar_t *input, TavoAcquireInput *requester) const
{
    std::wstring typed = input ? std::wstring(input, kwLength(input, kMaxInput + 1)) : L"";
    // The reply to an ambiguity question is matched again, as often as the user answers.
    for (;;) {
        if (typed.empty() || typed.size() > kMaxInput)
            return -1;
        const bool global = typed[0] == L'_';
        const wchar_t *list = global ? m_global : m_local;
        const std::wstring text = global ? typed.substr(1) : typed;
        std::wstring candidates;
        int candidateCount = 0;
        const int index = kwMatchList(list, text, candidates, candidateCount);
        if (index >= 0)
            return index;
        if (candidateCount < 2 || !requester)
            return GetUpperKwIndex(list, text.c_str());

        candidates += L"?";
        // The refusal comes from the string module current now, the candidates after it.
        requester->badInput(false, 2443u);
        requester->badInput(false, candidates.c_str());
        for (;;) {
            wchar_t reply[kMaxInput + 1] = {};
            const int status = requester->getString(reply, kMaxInput + 1);
            if (status == Tavo::RTCANCELLED)
                return Tavo::RTCANCELLED;
            if (status == Tavo::RTNONE || (status == Tavo::RTNORMAL && reply[0] == L'\0')) {
                requester->badInput(true, 2430u);
                continue;
            }
            if (status != Tavo::RTNORMAL)
                return -1;
            typed.assign(reply, kwLength(reply, kMaxInput));
            break;
        }
    }
}

int TavoCmdKeywordList::GetUpperKwIndex(const wchar_t *list, const wchar_t *input)
{
    if (!list || !*list || !input || !*input)
        return -1;
    const std::wstring typed = input;
    const std::vector<std::wstring> tokens = kwTokens(list);
    for (std::size_t n = 0; n < tokens.size(); ++n) {
        const std::wstring &token = tokens[n];
        if (!kwStartsWithNoCase(token, typed))
            continue;
        bool lower = false;
        for (const wchar_t c : token)
            lower = lower || kwIsLower(c);
        if (lower && token.find(L',') == std::wstring::npos)
            continue;
        if (n + 1 < tokens.size() && kwIsDigit(typed[0]))
            continue;
        return static_cast<int>(n);
    }
    return -1;
}

void TavoCmdKeywordList::GetStrFromIndex(const wchar_t *list, int index, wchar_t *out, int outSize)
{
    if (!list || !out || outSize < 1)
        return;
    const std::vector<std::wstring> tokens = kwTokens(list);
    if (tokens.empty())
        return;
    if (index < 0 || static_cast<std::size_t>(index) >= tokens.size())
        out[0] = L'\0';
    else
        kwCopyOut(out, outSize, tokens[static_cast<std::size_t>(index)]);
}

void TavoCmdKeywordList::GetKeyWordFromIndex(wchar_t *out, int index, KwListType type,
                                             int outSize) const
{
    if (!out || outSize < 1)
        return;
    if (type != kKwListLocal && type != kKwListGlobal && type != kKwListFull)
        return;
    std::wstring local(kPartSize + 1, L'\0');
    std::wstring global(kPartSize + 1, L'\0');
    GetStrFromIndex(m_local, index, &local[0], kPartSize + 1);
    GetStrFromIndex(m_global, index, &global[0], kPartSize + 1);
    local.resize(kwLength(local.c_str(), local.size()));
    global.resize(kwLength(global.c_str(), global.size()));
    if (type == kKwListLocal)
        kwCopyOut(out, outSize, local);
    else if (type == kKwListGlobal)
        kwCopyOut(out, outSize, global);
    else
        kwCopyOut(out, outSize, local + L"_" + global);
}

void TavoCmdKeywordList::GetKeyWordFromIndex(wchar_t *out, int index, const wchar_t *text,
                                             int outSize) const
{
    if (index < 0 || !out || !text || outSize < 1)
        return;
    GetKeyWordFromIndex(out, index, kKwListGlobal, outSize);
    if (out[0] == L'\0' && !std::wcschr(text, L'_'))
        GetKeyWordFromIndex(out, index, kKwListLocal, outSize);
}

int TavoCmdKeywordList::CompareStrNoCase(const wchar_t *a, const wchar_t *b, int n)
{
    if (!a || !b)
        return -1;
    for (int i = 0; i < n; ++i) {
        const wchar_t ca = kwLower(a[i]);
        const wchar_t cb = kwLower(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == L'\0')
            return 0;
    }
    return 0;
}

wchar_t *TavoCmdKeywordList::StrnCopy(wchar_t *dst, const wchar_t *src, int n)
{
    if (!dst || !src || n <= 0)
        return nullptr;
    if (kwLength(src, static_cast<std::size_t>(n)) < static_cast<std::size_t>(n))
        return nullptr;
    std::wmemcpy(dst, src, static_cast<std::size_t>(n));
    dst[n] = L'\0';
    return dst + n;
}

bool isUpper(const wchar_t *text)
{
    if (!text)
        return false;
    if (std::wcschr(text, L','))
        return true;
    for (const wchar_t *c = text; *c; ++c)
        if (kwIsLower(*c))
            return false;
    return true;
}

bool IsAllUpper(wchar_t c, wchar_t d)
{
    return kwIsLowerOrDash(c) && (kwIsDigit(d) || kwIsUpperCase(d));
}

bool HasUpperAndLower(wchar_t c, wchar_t d)
{
    return kwIsLowerOrDash(c) && !kwIsDigit(d) && !kwIsUpperCase(d);
}
