#include "KtWildcardExpr.h"

#include <cctype>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <string>

namespace {

// Outcomes of one step, as compare_step answers them.
constexpr int kWildStepGoOn = -1;
constexpr int kWildStepFailed = 0;
constexpr int kWildStepRestMatched = 1;

bool wildIsBlank(wchar_t c)
{
    return c == L' ';
}

bool wildIsDigit(wchar_t c)
{
    // The narrow classification takes only byte values.
    return c >= 0 && c <= 255 && std::isdigit(static_cast<int>(c));
}

// Matching one step. A "*" that has tried every start without success sets exhausted: each
// step consumes more text the later it starts, so a later start of an enclosing "*" would reach
// this one no earlier and fail the same way. Stopping there keeps patterns with many stars
// linear in the text instead of exponential.
bool wildInterval(const wchar_t *&pattern, const wchar_t *&text);
void wildBlanks(const wchar_t *&pattern, const wchar_t *&text);

int wildStep(const wchar_t *&p, const wchar_t *&t, bool &exhausted)
{
    switch (*p) {
    case L' ':
        if (!wildIsBlank(*t))
            return kWildStepFailed;
        wildBlanks(p, t);
        return kWildStepGoOn;
    case L'#':
        if (!wildIsDigit(*t))
            return kWildStepFailed;
        break;
    case L'@':
        if (!std::iswalpha(static_cast<wint_t>(*t)))
            return kWildStepFailed;
        break;
    case L'.':
        if (std::iswalnum(static_cast<wint_t>(*t)))
            return kWildStepFailed;
        break;
    case L'?':
        break;
    case L'[':
        ++p;
        return wildInterval(p, t) ? kWildStepGoOn : kWildStepFailed;
    case L'`':
        // The escaped character compares literally; a pattern ending in the backquote meets
        // its NUL here, which never equals a text character.
        ++p;
        if (*p != *t)
            return kWildStepFailed;
        break;
    case L'*': {
        const wchar_t *rest = p + 1;
        if (!*rest) {
            p = rest;
            while (*t)
                ++t;
            return kWildStepRestMatched;
        }
        for (const wchar_t *start = t; *start; ++start) {
            const wchar_t *pp = rest;
            const wchar_t *tt = start;
            int step = kWildStepGoOn;
            while (*pp && *tt) {
                step = wildStep(pp, tt, exhausted);
                if (step != kWildStepGoOn)
                    break;
            }
            if (step == kWildStepRestMatched) {
                p = pp;
                t = tt;
                return kWildStepRestMatched;
            }
            if (step == kWildStepFailed) {
                if (exhausted)
                    return kWildStepFailed;
                continue;
            }
            if (!*tt) {
                while (*pp == L'*')
                    ++pp;
                if (!*pp) {
                    p = pp;
                    t = tt;
                    return kWildStepRestMatched;
                }
            }
            // Otherwise the alternative ended before the text: try the next start.
        }
        exhausted = true;
        return kWildStepFailed;
    }
    default:
        if (*p != *t)
            return kWildStepFailed;
        break;
    }
    ++p;
    ++t;
    return kWildStepGoOn;
}

bool wildInterval(const wchar_t *&pattern, const wchar_t *&text)
{
    const wchar_t *p = pattern;
    if (!*p)
        return false;
    const bool excluded = *p == L'~';
    if (excluded)
        ++p;
    const wchar_t *const first = p;
    const wchar_t c = *text;
    bool found = false;
    for (;; ++p) {
        if (!*p)
            return false; // no closing bracket
        if (*p == L']' && p != first)
            break;
        if (*p == L'-' && p != first && p[1] && p[1] != L']') {
            if (p[-1] <= c && c <= p[1]) {
                found = true;
                break;
            }
            continue;
        }
        if (*p == c) {
            found = true;
            break;
        }
    }
    if (found == excluded)
        return false;
    // A hit stops the scan inside the set: find its end, past the member that hit.
    if (found) {
        ++p;
        while (*p && *p != L']')
            ++p;
        if (!*p)
            return false;
    }
    pattern = p + 1;
    ++text;
    return true;
}

void wildBlanks(const wchar_t *&pattern, const wchar_t *&text)
{
    if (!wildIsBlank(*pattern) || !wildIsBlank(*text))
        return;
    while (wildIsBlank(pattern[1]) && wildIsBlank(text[1])) {
        ++pattern;
        ++text;
    }
    while (wildIsBlank(text[1]))
        ++text;
    ++pattern;
    ++text;
}

bool wildCompare(const wchar_t *&pattern, const wchar_t *&text)
{
    for (;;) {
        if (!*pattern)
            return !*text;
        if (!*text) {
            while (*pattern == L'*')
                ++pattern;
            return !*pattern;
        }
        bool exhausted = false;
        const int step = wildStep(pattern, text, exhausted);
        if (step == kWildStepFailed)
            return false;
        if (step == kWildStepRestMatched)
            return true;
    }
}

// One alternative, its negation mark included, against the whole text.
bool wildElement(const wchar_t *element, const wchar_t *text)
{
    const bool negated = *element == L'~';
    if (negated)
        ++element;
    return wildCompare(element, text) != negated;
}

void wildUpperCaseInPlace(std::wstring &s)
{
    for (wchar_t &c : s)
        c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

// What KtWildcardExpr(pattern).match(text) answers, without building the expression: the
// alternatives are cut apart in one scratch copy of the pattern instead of one string each,
// which would be most of the work for short names.
bool wildMatchPattern(const wchar_t *text, const wchar_t *pattern, bool noCase)
{
    thread_local std::wstring scratchPattern;
    thread_local std::wstring scratchText;
    if (noCase) {
        // Most of the time goes into towupper, and one pattern is usually tried against many
        // names: keep its upper-case form for as long as the pattern and the locale stay.
        thread_local std::wstring cachedPattern;
        thread_local std::wstring cachedUpper;
        thread_local std::string cachedCtype;
        thread_local locale_t cachedLocale = nullptr;
        const char *ctype = std::setlocale(LC_CTYPE, nullptr);
        const locale_t locale = uselocale(nullptr);
        if (cachedPattern != pattern || cachedLocale != locale || !ctype || cachedCtype != ctype) {
            cachedPattern.assign(pattern);
            cachedUpper.assign(pattern);
            wildUpperCaseInPlace(cachedUpper);
            cachedCtype.assign(ctype ? ctype : "");
            cachedLocale = locale;
        }
        scratchPattern.assign(cachedUpper);
        scratchText.assign(text);
        wildUpperCaseInPlace(scratchText);
        text = scratchText.c_str();
    } else {
        scratchPattern.assign(pattern);
    }
    wchar_t *const s = &scratchPattern[0];
    const std::size_t n = scratchPattern.size();
    const wchar_t *element = s;
    for (std::size_t i = 0; i < n; ++i) {
        if (s[i] != L',' || (i > 0 && s[i - 1] == L'`'))
            continue;
        s[i] = L'\0';
        if (wildElement(element, text))
            return true;
        element = s + i + 1;
    }
    // A pattern ending in a comma has no empty last alternative.
    return *element && wildElement(element, text);
}

} // namespace

KtWildcardExpr::KtWildcardExpr(const KtString &pattern)
{
    const wchar_t *const text = pattern.kwszPtr();
    if (!text || !*text)
        return;
    // Two passes: count the alternatives, then size the array once.
    for (int pass = 0; pass < 2; ++pass) {
        int count = 0;
        const wchar_t *elementStart = text;
        const wchar_t *c = text;
        for (; *c; ++c) {
            if (*c != L',' || (c > text && c[-1] == L'`'))
                continue;
            if (pass == 1)
                m_elements.append(KtString(std::wstring(elementStart, c).c_str()));
            ++count;
            elementStart = c + 1;
        }
        if (*elementStart) {
            if (pass == 1)
                m_elements.append(KtString(elementStart));
            ++count;
        }
        if (pass == 0)
            m_elements.setPhysicalLength(count);
    }
}

bool KtWildcardExpr::match(const KtString &text) const
{
    const KtWatchMatch matcher(text);
    for (const KtString &element : m_elements) {
        if (matcher(element))
            return true;
    }
    return false;
}

KtWatchMatch::KtWatchMatch(const KtString &text) : KtString(text) {}

bool KtWatchMatch::operator()(const KtString &element) const
{
    return wildElement(element.kwszPtr(), kwszPtr());
}

int KtWatchMatch::compare_step(const wchar_t *&pattern, const wchar_t *&text) const
{
    bool exhausted = false;
    return wildStep(pattern, text, exhausted);
}

bool KtWatchMatch::compare_interval(const wchar_t *&pattern, const wchar_t *&text) const
{
    return wildInterval(pattern, text);
}

void KtWatchMatch::compare_blankspace(const wchar_t *&pattern, const wchar_t *&text) const
{
    wildBlanks(pattern, text);
}

bool KtWatchMatch::compare(const wchar_t *&pattern, const wchar_t *&text) const
{
    return wildCompare(pattern, text);
}

bool watchMatch(const KtString &text, const KtString &pattern)
{
    const wchar_t *t = text.kwszPtr();
    const wchar_t *p = pattern.kwszPtr();
    if (!*t && !*p)
        return true;
    return wildMatchPattern(t, p, false);
}

bool watchMatchNoCase(const KtString &text, const KtString &pattern)
{
    // Upper-casing keeps empty texts empty, so the empty case is the same as watchMatch's.
    const wchar_t *t = text.kwszPtr();
    const wchar_t *p = pattern.kwszPtr();
    if (!*t && !*p)
        return true;
    return wildMatchPattern(t, p, true);
}
